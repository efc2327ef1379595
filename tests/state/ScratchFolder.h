#pragma once

#include <juce_core/juce_core.h>

/** A fresh empty directory under the system temporary folder, deleted with its content afterwards. */
class ScratchFolder
{
public:
    ScratchFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("brixolan-tests")
                      .getChildFile (juce::Uuid().toDashedString()))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    const juce::File& get() const noexcept { return folder; }
    juce::File operator/ (const juce::String& name) const { return folder.getChildFile (name); }

    /** Names of the entries directly inside a folder (hidden ones included), sorted. */
    static juce::StringArray entriesOf (const juce::File& dir)
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (dir, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());
        names.sort (false);
        return names;
    }

private:
    juce::File folder;
};

#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** The three operating-system folders under which the plug-in keeps its files.

    Everything that resolves a data folder asks this layer, so a test can point the whole plug-in at a
    scratch directory and never touch the real user or machine-wide folders.
*/
struct DataFolderRoots
{
    juce::File userApplicationData;   // per-user application data
    juce::File commonApplicationData; // machine-wide application data
    juce::File temporary;             // temporary files

    /** The override when one is set, otherwise the system's folders (fromSpecialLocations). */
    static DataFolderRoots current();

    /** The system's folders through JUCE's special locations. On macOS these name the Library folders, in which
        application data lives under "Application Support".
    */
    static DataFolderRoots fromSpecialLocations (bool macOS);

    /** Makes current() return user/, common/ and temp/ inside the given folder (created when missing). */
    static void setOverride (const juce::File& baseFolder);
    static void clearOverride();
    /** The base folder of the override, or an empty File when none is set. */
    static juce::File getOverride();
};

/** Sets a root override for its lifetime and then puts back the one that was set before (tests). */
class ScopedDataFolderRoots
{
public:
    explicit ScopedDataFolderRoots (const juce::File& baseFolder)
        : previous (DataFolderRoots::getOverride())
    {
        DataFolderRoots::setOverride (baseFolder);
    }

    ~ScopedDataFolderRoots()
    {
        if (previous == juce::File())
            DataFolderRoots::clearOverride();
        else
            DataFolderRoots::setOverride (previous);
    }

private:
    juce::File previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedDataFolderRoots)
};

/** One plug-in instance's data folders and its registry of named folders.

    The per-user and machine-wide folders are <root>/<company>/<product>; when that folder holds a
    subfolder named after the build's source revision, the subfolder is used instead, so a development build
    can keep its files apart. The per-instance temporary folder is <temp>/<company>/<product>/<UUID>; it is
    created here and deleted with its content when this object is destroyed.
*/
class DataFolders
{
public:
    static constexpr const char* companyFolderName = "Q7R Group";

    DataFolders (const juce::String& productName, const juce::String& revision);
    ~DataFolders();

    const juce::File& getUserDataFolder() const noexcept { return userDataFolder; }
    const juce::File& getAppDataFolder() const noexcept { return appDataFolder; }
    const juce::File& getTempFolder() const noexcept { return tempFolder; }

    /** Enters the folder under the name unless the name is taken (the first registration wins).
        With createWhenMissing the folder is created when it is not a directory; a failure to create it is
        not reported here, later file operations in it fail on their own. Returns false when the name was taken.
    */
    bool registerFolder (const juce::String& name, const juce::File& folder, bool createWhenMissing);

    /** The registered folder, or an empty File when the name is unknown. */
    juce::File getFolder (const juce::String& name) const;

private:
    static juce::File withRevisionOverride (const juce::File& folder, const juce::String& revision);

    juce::File userDataFolder, appDataFolder, tempFolder;
    std::map<juce::String, juce::File> namedFolders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DataFolders)
};

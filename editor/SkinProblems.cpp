/*
 * Records why the editor got no skin and turns it into the text it shows. startSearch clears old
 * refusals and stores the folders of a new search. addRefusal keeps one reason per package file.
 * diagnose names the first check a package fails. getText lists each folder with a fresh count of
 * its packages, then each refusal.
 */
#include "editor/SkinProblems.h"

#include "core/SignedPackage.h"
#include "skin/SkinsFolder.h"

#include <algorithm>

const char* const SkinProblems::headline = "No skin could be loaded";

void SkinProblems::startSearch (const juce::Array<juce::File>& skinsFolders)
{
    searchedFolders = skinsFolders;
    refusals.clear();
}

void SkinProblems::addRefusal (const juce::File& file, const juce::String& reason)
{
    // A second refusal of the same file is dropped, so its first reason stands.
    if (!isRefused (file))
        refusals.push_back ({file, reason});
}

bool SkinProblems::isRefused (const juce::File& file) const
{
    return std::any_of (refusals.begin(), refusals.end(), [&file] (const Refusal& r) { return r.file == file; });
}

juce::String SkinProblems::diagnose (const juce::File& file, const juce::String& skinError)
{
    // Checks run from the outside in, and the first failure is returned. The skin's own error is
    // only reported once the package is known to be signed and valid.
    if (!file.existsAsFile())
        return "missing";

    juce::ZipFile archive (file);

    if (archive.getNumEntries() == 0)
        return "damaged: not a readable package";

    if (archive.getEntry ("hash") == nullptr || archive.getEntry ("content") == nullptr)
        return "damaged: not a signed package";

    if (!SignedPackage (file).isValid())
        return "bad signature: not signed with this build's key, or changed since it was signed";

    if (skinError.isNotEmpty())
        return skinError.trimEnd();

    // Every check passed and the skin gave no error of its own, yet no editor was built.
    return "damaged: no usable GUI document";
}

juce::String SkinProblems::getText() const
{
    juce::String text;
    text << headline << ".\n\nSkins folders searched:\n";

    for (auto& folder : searchedFolders)
    {
        // Each folder is scanned again here, so the counts show what it holds now. For example,
        // three packages read "(3 skin packages)".
        const auto found = SkinsFolder::findSkins (folder).size();
        text << "    " << folder.getFullPathName() << "  ("
             << (!folder.isDirectory() ? juce::String ("missing")
                 : found == 0          ? juce::String ("no skin packages")
                 : found == 1          ? juce::String ("1 skin package")
                                       : juce::String (found) + " skin packages")
             << ")\n";
    }

    if (!refusals.empty())
    {
        text << "\nSkin packages refused:\n";

        for (auto& refusal : refusals)
            text << "    " << refusal.file.getFullPathName() << ": " << refusal.reason << "\n";
    }

    text << "\nReinstall the plug-in, or put skin packages (\".q7rskin\") into one of these folders, then press "
            "Retry.";
    return text;
}

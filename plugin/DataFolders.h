#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** The three operating-system folders under which the plug-in keeps its files, and the file of the plug-in's
    own loaded module, beside which its bundled content lies.

    Everything that resolves a data folder asks this layer, so a test can point the whole plug-in at a
    scratch directory and never touch the real user or machine-wide folders, nor see content shipped beside
    the test program.
*/
struct DataFolderRoots
{
    juce::File userApplicationData;   // per-user application data
    juce::File commonApplicationData; // machine-wide application data
    juce::File temporary;             // temporary files
    juce::File module;                // the shared library of a plug-in format, or the program itself

    /** The override when one is set, otherwise the system's folders (fromSpecialLocations). */
    static DataFolderRoots current();

    /** The system's folders through JUCE's special locations. On macOS these name the Library folders, in which
        application data lives under "Application Support".
    */
    static DataFolderRoots fromSpecialLocations (bool macOS);

    /** The file of the module that holds this code, found from the address of one of its own functions (not from
        the working folder nor from the host program), with symbolic links resolved. */
    static juce::File findLoadedModule();

    /** Makes current() return user/, common/ and temp/ inside the given folder (created when missing), and
        module/plugin as the module, so that bundled content is found in module/Resources. */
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
    /** The folder inside a bundle, or beside a program, that holds the content shipped with it. */
    static constexpr const char* bundledContentFolderName = "Resources";

    DataFolders (const juce::String& productName, const juce::String& revision);
    ~DataFolders();

    const juce::File& getUserDataFolder() const noexcept { return userDataFolder; }
    const juce::File& getAppDataFolder() const noexcept { return appDataFolder; }
    const juce::File& getTempFolder() const noexcept { return tempFolder; }

    /** The content shipped with the plug-in (factory presets, skins): the first existing folder among the
        module's candidates (getBundledContentCandidates), or an empty File when none exists. Looked up at each
        call, so content installed while the plug-in runs is found. */
    juce::File getBundledContentFolder() const;

    /** Where content ("Presets", "Skins") is looked for, first match first: the per-user data folder, the
        machine-wide data folder, then the bundled content; when the bundle has none, every candidate for it,
        so that what was searched can be reported. A user's or an administrator's files thus add to or override
        what the bundle carries. */
    juce::Array<juce::File> getContentFolders() const;

    /** Where a module's bundled content may lie, in the order looked at: "Resources" beside the module (an LV2
        bundle, the folder of a program), "Resources" beside the module's folder (a VST3 bundle, whose library
        sits in Contents/<architecture>), and share/<product in lower case> beside the module's folder (a
        program installed in a bin folder). */
    static juce::Array<juce::File> getBundledContentCandidates (const juce::File& module,
                                                                const juce::String& productName);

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
    juce::Array<juce::File> bundledContentCandidates;
    std::map<juce::String, juce::File> namedFolders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DataFolders)
};

/*
 * Works out where the plug-in keeps its files: three system data roots plus the file of its own
 * loaded module, taken either from the system or from a process-wide test override kept behind a
 * spin lock. Each DataFolders object reads these roots once when it is built. It derives the
 * per-user, machine-wide and per-instance temporary folders from them, and the list of candidate
 * folders for bundled content. It also keeps a registry of named folders, in which the first
 * registration of a name wins, and it deletes its temporary folder when it is destroyed.
 */
#include "plugin/DataFolders.h"

#if !JUCE_WINDOWS
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#endif

namespace
{
// Every read and write of overrideBase takes this lock and copies the File, so no caller holds a
// reference to it across a change.
juce::SpinLock overrideLock;
juce::File overrideBase;
} // namespace

DataFolderRoots DataFolderRoots::current()
{
    juce::File base;
    {
        const juce::SpinLock::ScopedLockType lock (overrideLock);
        base = overrideBase;
    }

    // An empty base means no override is set.
    if (base != juce::File())
        return {base.getChildFile ("user"),
                base.getChildFile ("common"),
                base.getChildFile ("temp"),
                base.getChildFile ("module").getChildFile ("plugin")};

#if JUCE_MAC
    return fromSpecialLocations (true);
#else
    return fromSpecialLocations (false);
#endif
}

DataFolderRoots DataFolderRoots::fromSpecialLocations (bool macOS)
{
    // On macOS "Application Support" is appended to both application-data locations; the temporary
    // folder is never changed.
    const auto applicationData = [macOS] (juce::File::SpecialLocationType type)
    {
        const auto location = juce::File::getSpecialLocation (type);
        return macOS ? location.getChildFile ("Application Support") : location;
    };

    return {applicationData (juce::File::userApplicationDataDirectory),
            applicationData (juce::File::commonApplicationDataDirectory),
            juce::File::getSpecialLocation (juce::File::tempDirectory),
            findLoadedModule()};
}

juce::File DataFolderRoots::findLoadedModule()
{
#if JUCE_WINDOWS
    // JUCE finds the module that holds its own code, which is ours: the plug-in links JUCE statically.
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile);
#else
    // A host loads a plug-in from wherever its bundle is, and starts a program from any working folder: only
    // the address of our own code says which file it came from.
    Dl_info info{};
    juce::String name;

    // A non-zero result means dladdr found the module holding this function; when it fails, the
    // name stays empty and the next step replaces it.
    if (dladdr (reinterpret_cast<const void*> (&DataFolderRoots::findLoadedModule), &info) != 0
        && info.dli_fname != nullptr)
        name = juce::CharPointer_UTF8 (info.dli_fname);

    // For the program itself the loader reports its argv[0], which may be relative or a bare name found on the
    // PATH; the kernel knows the program's real file.
    if (!juce::File::isAbsolutePath (name))
        name = "/proc/self/exe";

    char resolved[PATH_MAX];

    // realpath resolves symbolic links; when it fails, the unresolved absolute name is returned,
    // or an empty File when the name is not absolute.
    if (realpath (name.toRawUTF8(), resolved) != nullptr)
        return juce::File (juce::CharPointer_UTF8 (resolved));

    return juce::File::isAbsolutePath (name) ? juce::File (name) : juce::File();
#endif
}

void DataFolderRoots::setOverride (const juce::File& baseFolder)
{
    // An empty folder would read as "no override" in current().
    jassert (baseFolder != juce::File());

    // Only these three subfolders are created; module/plugin is used only as a path.
    for (auto* child : {"user", "common", "temp"})
        baseFolder.getChildFile (child).createDirectory();

    const juce::SpinLock::ScopedLockType lock (overrideLock);
    overrideBase = baseFolder;
}

juce::File DataFolderRoots::getOverride()
{
    const juce::SpinLock::ScopedLockType lock (overrideLock);
    return overrideBase;
}

void DataFolderRoots::clearOverride()
{
    const juce::SpinLock::ScopedLockType lock (overrideLock);
    overrideBase = juce::File();
}

//==============================================================================
DataFolders::DataFolders (const juce::String& productName, const juce::String& revision)
{
    // The roots are read once, so an override set or cleared later does not move an existing
    // instance's folders.
    const auto roots = DataFolderRoots::current();

    appDataFolder = roots.commonApplicationData.getChildFile (companyFolderName).getChildFile (productName);
    userDataFolder = roots.userApplicationData.getChildFile (companyFolderName).getChildFile (productName);

    // A fresh UUID gives each instance its own temporary folder, so instances never delete each
    // other's files.
    tempFolder = roots.temporary.getChildFile (companyFolderName)
                     .getChildFile (productName)
                     .getChildFile (juce::Uuid().toDashedString());
    tempFolder.createDirectory();

    // The revision subfolder applies to the user and machine-wide folders only; the temporary
    // folder is not affected.
    userDataFolder = withRevisionOverride (userDataFolder, revision);
    appDataFolder = withRevisionOverride (appDataFolder, revision);

    // The candidates are fixed here, but their existence is checked at each lookup.
    bundledContentCandidates = getBundledContentCandidates (roots.module, productName);

    // AppData is only recorded and never created; UserData and UserStore are created. UserStore is
    // built from the registered UserData, so it follows any revision subfolder.
    registerFolder ("AppData", appDataFolder, false);
    registerFolder ("UserData", userDataFolder, true);
    registerFolder ("UserStore", getFolder ("UserData").getChildFile ("UserStore"), true);
}

DataFolders::~DataFolders()
{
    if (tempFolder.isDirectory())
        tempFolder.deleteRecursively();
}

juce::File DataFolders::getBundledContentFolder() const
{
    for (auto& candidate : bundledContentCandidates)
        if (candidate.isDirectory())
            return candidate;

    return {};
}

juce::Array<juce::File> DataFolders::getContentFolders() const
{
    juce::Array<juce::File> folders{userDataFolder, appDataFolder};
    const auto bundled = getBundledContentFolder();

    // With no existing bundled folder, all candidates are listed; with an empty module there are
    // none, leaving only the two data folders.
    if (bundled != juce::File())
        folders.add (bundled);
    else
        folders.addArray (bundledContentCandidates);

    return folders;
}

juce::Array<juce::File> DataFolders::getBundledContentCandidates (const juce::File& module,
                                                                  const juce::String& productName)
{
    if (module == juce::File())
        return {};

    // e.g. a module /usr/bin/prog gives /usr/bin/Resources, /usr/Resources and /usr/share/<product
    // in lower case>.
    const auto folder = module.getParentDirectory();
    const auto above = folder.getParentDirectory();
    return {folder.getChildFile (bundledContentFolderName),
            above.getChildFile (bundledContentFolderName),
            above.getChildFile ("share").getChildFile (productName.toLowerCase())};
}

juce::File DataFolders::withRevisionOverride (const juce::File& folder, const juce::String& revision)
{
    // An empty revision, or a revision subfolder that does not exist, leaves the folder unchanged.
    if (revision.isNotEmpty())
    {
        auto revisionFolder = folder.getChildFile (revision);

        if (revisionFolder.isDirectory())
            return revisionFolder;
    }

    return folder;
}

bool DataFolders::registerFolder (const juce::String& name, const juce::File& folder, bool createWhenMissing)
{
    // A duplicate name returns false without replacing the entry and without creating anything.
    if (namedFolders.find (name) != namedFolders.end())
        return false;

    namedFolders.emplace (name, folder);

    if (createWhenMissing && !folder.isDirectory())
        folder.createDirectory();

    return true;
}

juce::File DataFolders::getFolder (const juce::String& name) const
{
    auto found = namedFolders.find (name);
    // An unknown name yields an empty File.
    return found != namedFolders.end() ? found->second : juce::File();
}

#include "plugin/DataFolders.h"

namespace
{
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

    if (base != juce::File())
        return {base.getChildFile ("user"), base.getChildFile ("common"), base.getChildFile ("temp")};

#if JUCE_MAC
    return fromSpecialLocations (true);
#else
    return fromSpecialLocations (false);
#endif
}

DataFolderRoots DataFolderRoots::fromSpecialLocations (bool macOS)
{
    const auto applicationData = [macOS] (juce::File::SpecialLocationType type)
    {
        const auto location = juce::File::getSpecialLocation (type);
        return macOS ? location.getChildFile ("Application Support") : location;
    };

    return {applicationData (juce::File::userApplicationDataDirectory),
            applicationData (juce::File::commonApplicationDataDirectory),
            juce::File::getSpecialLocation (juce::File::tempDirectory)};
}

void DataFolderRoots::setOverride (const juce::File& baseFolder)
{
    jassert (baseFolder != juce::File());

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
    const auto roots = DataFolderRoots::current();

    appDataFolder = roots.commonApplicationData.getChildFile (companyFolderName).getChildFile (productName);
    userDataFolder = roots.userApplicationData.getChildFile (companyFolderName).getChildFile (productName);

    tempFolder = roots.temporary.getChildFile (companyFolderName)
                     .getChildFile (productName)
                     .getChildFile (juce::Uuid().toDashedString());
    tempFolder.createDirectory();

    userDataFolder = withRevisionOverride (userDataFolder, revision);
    appDataFolder = withRevisionOverride (appDataFolder, revision);

    registerFolder ("AppData", appDataFolder, false);
    registerFolder ("UserData", userDataFolder, true);
    registerFolder ("UserStore", getFolder ("UserData").getChildFile ("UserStore"), true);
}

DataFolders::~DataFolders()
{
    if (tempFolder.isDirectory())
        tempFolder.deleteRecursively();
}

juce::File DataFolders::withRevisionOverride (const juce::File& folder, const juce::String& revision)
{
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
    return found != namedFolders.end() ? found->second : juce::File();
}

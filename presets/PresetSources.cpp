/*
 * Chooses the factory preset package and builds the preset sources. findFactoryPackage searches
 * one Presets folder. chooseFactoryPackage walks the host's content folders in order and returns
 * the first package that passes SignedPackage::isValid; if none does, it returns the first one
 * found. create always adds the "User" folder source and adds "Factory" only when some package
 * file was found.
 */
#include "presets/PresetSources.h"
#include "presets/PresetsContent.h"
#include "core/SignedPackage.h"

namespace PresetSources
{
juce::File findFactoryPackage (const juce::File& presetsFolder)
{
    // The exact name wins over any wildcard match.
    const auto named = presetsFolder.getChildFile (juce::String (factoryPackageName) + packageExtension);

    if (named.existsAsFile())
        return named;

    // Only files directly in the folder are searched, not subfolders.
    auto candidates =
        presetsFolder.findChildFiles (juce::File::findFiles, false, juce::String ("*Factory*") + packageExtension);
    // Directory order differs between systems: take the first by name so the choice is the same everywhere.
    std::sort (candidates.begin(), candidates.end());
    return candidates.isEmpty() ? juce::File() : candidates.getFirst();
}

juce::File chooseFactoryPackage (const juce::Array<juce::File>& contentFolders)
{
    juce::File chosen;

    for (auto& folder : contentFolders)
    {
        const auto found = findFactoryPackage (folder.getChildFile ("Presets"));

        if (found == juce::File())
            continue;

        // The first package found is kept as the fallback when none proves valid.
        if (chosen == juce::File())
            chosen = found;

        // Validity is checked per folder in order, so the first valid package returns at once and
        // later folders are not searched.
        if (SignedPackage (found).isValid())
            return found;
    }

    return chosen;
}

std::vector<std::unique_ptr<ContentSource>> create (PresetHost& host)
{
    std::vector<std::unique_ptr<ContentSource>> sources;
    constexpr int contentType = 0;

    // Created whatever getFolder returns, even an empty File for an unregistered name.
    sources.push_back (std::make_unique<PresetsDirectoryContent<Preset>> (host,
                                                                          "User",
                                                                          contentType,
                                                                          host.getFolder ("UserPresets"),
                                                                          presetExtension));

    const auto package = chooseFactoryPackage (host.getContentFolders());

    // Without a package file no "Factory" source exists at all; with an invalid one it is still
    // created.
    if (package != juce::File())
        sources.push_back (std::make_unique<PresetsPackageContent<Preset>> (host,
                                                                            "Factory",
                                                                            package,
                                                                            contentType,
                                                                            presetExtension,
                                                                            true,
                                                                            true));

    return sources;
}
} // namespace PresetSources

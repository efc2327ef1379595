#include "presets/PresetSources.h"
#include "presets/PresetsContent.h"

namespace PresetSources
{
juce::File findFactoryPackage (const juce::File& presetsFolder)
{
    const auto named = presetsFolder.getChildFile (juce::String (factoryPackageName) + packageExtension);

    if (named.existsAsFile())
        return named;

    auto candidates =
        presetsFolder.findChildFiles (juce::File::findFiles, false, juce::String ("*Factory*") + packageExtension);
    // Directory order differs between systems: take the first by name so the choice is the same everywhere.
    std::sort (candidates.begin(), candidates.end());
    return candidates.isEmpty() ? juce::File() : candidates.getFirst();
}

std::vector<std::unique_ptr<ContentSource>> create (BasePlugin& plugin)
{
    std::vector<std::unique_ptr<ContentSource>> sources;
    constexpr int contentType = 0;

    sources.push_back (std::make_unique<PresetsDirectoryContent<Preset>> (plugin,
                                                                          "User",
                                                                          contentType,
                                                                          plugin.getFolder ("UserPresets"),
                                                                          presetExtension));

    // The first content folder that holds a factory package wins: a user's or an administrator's copy
    // replaces the one bundled with the plug-in.
    juce::File package;

    for (auto& folder : plugin.getContentFolders())
        if ((package = findFactoryPackage (folder.getChildFile ("Presets"))) != juce::File())
            break;

    if (package != juce::File())
        sources.push_back (std::make_unique<PresetsPackageContent<Preset>> (plugin,
                                                                            "Factory",
                                                                            package,
                                                                            contentType,
                                                                            presetExtension,
                                                                            true,
                                                                            true));

    return sources;
}
} // namespace PresetSources

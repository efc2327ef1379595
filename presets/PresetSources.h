#pragma once

#include "presets/ContentSource.h"
#include "presets/PresetHost.h"

#include <memory>
#include <vector>

/** The product's preset sources: "User", the folder registered as "UserPresets", and "Factory", the factory
    package in the "Presets" folder of the first content folder that has one (per-user, machine-wide, then the
    content bundled with the plug-in). */
namespace PresetSources
{
/** Base name of the factory package of the product's presets (content type 0). */
constexpr const char* factoryPackageName = "Presets";
constexpr const char* packageExtension = ".q7rpkg";
constexpr const char* presetExtension = ".bxprs";

/** folder/Presets.q7rpkg when it exists, else the first "*Factory*.q7rpkg" directly in the folder, else an
    empty file. */
juce::File findFactoryPackage (const juce::File& presetsFolder);

/** The factory package of the first content folder (its "Presets" folder) whose package's signature holds: a
    user's or an administrator's copy replaces the one bundled with the plug-in, but a damaged or foreign one
    does not hide it. With none valid, the first found (the browser then shows an empty "Factory"); an empty File
    when there is none. */
juce::File chooseFactoryPackage (const juce::Array<juce::File>& contentFolders);

/** Creates "User" and, when a factory package is installed, "Factory", both for content type 0. */
std::vector<std::unique_ptr<ContentSource>> create (PresetHost& host);
} // namespace PresetSources

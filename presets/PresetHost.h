#pragma once

#include <juce_core/juce_core.h>

class ParameterManager;
class Preset;

/** What the preset sources need of the plug-in they serve: its parameters, its folders, and applying, capturing
    and reading the current preset of a preset parameter set. The plug-in implements it, so that this folder
    depends on nothing above it.
*/
class PresetHost
{
public:
    virtual ~PresetHost() = default;

    virtual ParameterManager& getParameterManager() const noexcept = 0;
    /** A registered folder by name ("UserPresets"), or an empty File for an unknown name. */
    virtual juce::File getFolder (const juce::String& name) const = 0;
    /** Where shipped content ("Presets", "Skins") is looked for, first match first. */
    virtual juce::Array<juce::File> getContentFolders() const = 0;
    /** Applies the preset to the set's parameters; with recapture the set's current preset is taken again. */
    virtual void loadPreset (const Preset* preset, int set, bool recapture) = 0;
    /** Values and metadata of the preset last applied or captured, or null. */
    virtual Preset* getCurrentPreset (int set) const = 0;
    /** Fills the preset with the set's current values and name and the current preset's metadata. */
    virtual void capturePreset (Preset& preset, int set) const = 0;
};

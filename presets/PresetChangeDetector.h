#pragma once

#include <juce_events/juce_events.h>

#include "parameters/Parameter.h"
#include "presets/Preset.h"

#include <atomic>

class ParameterManager;
class StringParameter;

/** Marks the current preset as modified: the first change of an unlocked preset parameter after a preset was
    applied puts a "*" in front of the name parameter's text.

    Changes may arrive on any thread (automation, MIDI control); the marking itself happens on the message
    thread. While a preset is being applied the detector is suspended.
*/
class PresetChangeDetector : public Parameter::Listener, private juce::AsyncUpdater
{
public:
    PresetChangeDetector (const Preset::IndexRanges& ranges, int nameParameterIndex, ParameterManager& manager);
    ~PresetChangeDetector() override;

    void parameterChanged (Parameter& parameter) override;

    void suspend() noexcept { suspended.exchange (1); }
    void reset() noexcept;

    bool isChanged() const noexcept { return changed.load() != 0; }

private:
    void handleAsyncUpdate() override;

    ParameterManager* manager;
    StringParameter* nameParameter = nullptr;
    std::atomic<int> changed{0};
    std::atomic<int> suspended{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetChangeDetector)
};

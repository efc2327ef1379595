#pragma once

#include "engine/MarbleWaveEffectCore.h"
#include "plugin/BasePlugin.h"

/** Effect-family layer: owns the engine core, feeds it the host's audio in sub-blocks cut at MIDI event
    positions, and follows the host's tempo.
*/
class MarbleWaveEffect : public BasePlugin
{
public:
    explicit MarbleWaveEffect (ParameterManager* managerToOwn);
    ~MarbleWaveEffect() override;

    void parameterChanged (Parameter& parameter) override;

    void initialiseCore() override;
    BasePluginCore* getCore() const override { return core.get(); }
    MarbleWaveEffectCore* getEffectCore() const noexcept { return core.get(); }
    void prepareCore (bool sampleRateChanged, bool blockSizeChanged) override;
    void process (ProcessContext& context) override;

    double getHostTempo() const noexcept { return hostTempo.load(); }

protected:
    /** Processes the samples collected since the last sub-block, under the core lock. */
    void processPendingSamples (bool bypassed);

    std::unique_ptr<MarbleWaveEffectCore> core;
    std::atomic<float> hostTempo{120.0f};

private:
    bool stereoInput = false;
    bool stereoOutput = false;
    float* channelPointers[2] = {nullptr, nullptr};
    int pendingSamples = 0;
    juce::int64 samplesDone = 0;
    MidiEventCursor midiInput;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarbleWaveEffect)
};

#pragma once

#include "engine/SampleRateContext.h"
#include "parameters/Parameter.h"
#include "plugin/MidiEventCursor.h"
#include "plugin/ProcessContext.h"
#include "plugin/SoftwareDesignation.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

class BasePluginCore;
class EnumParameter;
class ParameterManager;
class PluginAudioProcessor;

/** Framework layer of a plug-in: owns the parameter manager, maps parameters to host slots, keeps the
    processing-quality copies, runs the block loop's framework steps and serialises all access to the engine
    core through the core lock.
*/
class BasePlugin : public Parameter::Listener, public SoftwareDesignation
{
public:
    using IndexRanges = std::vector<std::pair<int, int>>; // [start, end) pairs

    static constexpr int maxHostParameters = 256;
    static constexpr int maxPresetParameterSets = 16;
    static constexpr int realtimeQualityIndex = 100009;
    static constexpr int offlineQualityIndex = 100010;

    struct PresetParameterSet
    {
        int id = 0;
        IndexRanges ranges;
        juce::String name;
    };

    /** Takes ownership of the manager; the product layer creates it. */
    explicit BasePlugin (ParameterManager* managerToOwn);
    ~BasePlugin() override;

    void setProcessor (PluginAudioProcessor* owner) noexcept { processor = owner; }
    PluginAudioProcessor* getProcessor() const noexcept { return processor; }

    /** Resolves folders, registers preset parameter set 0, records the baseline and fills the host slots. */
    virtual void initialise();

    ParameterManager& getParameterManager() const noexcept { return *parameterManager; }

    //==============================================================================
    // Host parameter slots
    int getNumHostParameters() const noexcept { return hostParameterCount; }
    Parameter* getHostParameter (int slot) const;
    int getHostSlotOf (int parameterIndex) const;
    float getHostValue (int slot) const;
    /** A value from the host: applied to the parameter without being echoed back to the host. */
    void setHostValue (int slot, float normalisedValue);
    float getHostDefaultValue (int slot) const;
    /** The name the host shows for a parameter. */
    virtual juce::String getHostParameterName (const Parameter& parameter) const;

    //==============================================================================
    // Parameter::Listener: every parameter change passes here, on the thread that made it.
    void parameterChanged (Parameter& parameter) override;
    void parameterGestureBegan (Parameter& parameter) override;
    void parameterGestureEnded (Parameter& parameter) override;

    //==============================================================================
    // Host processing
    void prepare (double sampleRate, int maximumBlockSize);
    void release();
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed);

    virtual bool isBusesLayoutSupported (const juce::AudioProcessor::BusesLayout& layout) const;
    virtual bool supportsMonoOutput() const { return false; }
    virtual int getLatencySamples() const { return 0; }
    virtual bool producesMidi() const { return false; }

    //==============================================================================
    // Engine core
    virtual void initialiseCore() {}
    virtual BasePluginCore* createCore() { return nullptr; }
    virtual BasePluginCore* getCore() const { return nullptr; }
    virtual void prepareCore (bool /*sampleRateChanged*/, bool /*blockSizeChanged*/) {}
    virtual void releaseCore() {}
    virtual void process (ProcessContext& /*context*/) {}
    virtual bool wantsHostTempo() const { return false; }
    virtual void hostTempoChanged (double /*newTempo*/, double /*oldTempo*/) {}
    virtual void presetLoadStarting (int presetParameterSet);
    virtual void presetLoadFinished (int presetParameterSet);

    /** Receives every MIDI controller message of a block at its sample position (audio thread). */
    virtual void handleMidiController (const juce::MidiMessage& /*message*/) {}

    std::mutex& getCoreLock() noexcept { return coreLock; }

    //==============================================================================
    // Preset parameter sets
    /** Number of leading parameter indices that presets store; 0 when the product has no presets. */
    virtual int getPresetParameterCount() const = 0;
    int getNumPresetParameterSets() const noexcept { return (int)presetParameterSets.size(); }
    const PresetParameterSet* getPresetParameterSet (int set) const;
    /** The preset parameter set whose ranges contain the index, or -1. */
    int findPresetParameterSetOf (int parameterIndex) const;
    int getPresetLoadSlot() const noexcept { return presetLoadSlot.load(); }

    //==============================================================================
    // Host state (serialised by the state document)
    virtual void getStateInformation (juce::MemoryBlock& destination);
    virtual void setStateInformation (const void* data, int sizeInBytes);

    //==============================================================================
    const SampleRateContext& getSampleRateContext() const noexcept { return sampleRateContext; }
    SampleRateContext& getSampleRateContext() noexcept { return sampleRateContext; }
    int getBlockSize() const noexcept { return blockSize; }
    bool isActive() const noexcept { return active.load() != 0; }
    bool isNonRealtime() const noexcept { return nonRealtime.load() != 0; }
    EnumParameter* getQualityParameter() const noexcept { return qualityParameter; }
    EnumParameter* getRealtimeQualityParameter() const noexcept { return realtimeQualityParameter; }
    EnumParameter* getOfflineQualityParameter() const noexcept { return offlineQualityParameter; }

    void setShuttingDown() noexcept { shuttingDown = true; }
    bool isShuttingDown() const noexcept { return shuttingDown; }

protected:
    void addPresetParameterSet (int id, IndexRanges ranges, const juce::String& name);
    void registerHostParameters();
    void reportLatency();
    /** Copies the quality copy of the current mode (offline or real-time) into "Processing Quality". */
    void applyModeQuality();

    PluginAudioProcessor* processor = nullptr;
    std::unique_ptr<ParameterManager> parameterManager;

    ProcessContext context;
    SampleRateContext sampleRateContext;

private:
    mutable std::mutex hostParametersLock;
    std::array<Parameter*, maxHostParameters> hostParameters{};
    mutable std::mutex hostSlotLock;
    std::unordered_map<int, int> hostSlotOfParameter;
    int hostParameterCount = 0;
    std::array<std::atomic<float>, maxHostParameters> hostValueCache{};
    std::array<std::atomic<int>, maxHostParameters> hostChangeInProgress{};

    std::vector<PresetParameterSet> presetParameterSets;
    std::atomic<int> presetLoadSlot{-1};

    std::mutex coreLock;

    int blockSize = 0;
    bool preparedOnce = false;
    std::atomic<int> nonRealtime{0};
    std::atomic<int> active{0};

    EnumParameter* qualityParameter = nullptr;
    EnumParameter* realtimeQualityParameter = nullptr;
    EnumParameter* offlineQualityParameter = nullptr;

    bool listening = false;
    bool shuttingDown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasePlugin)
};

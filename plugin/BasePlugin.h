#pragma once

#include "engine/SampleRateContext.h"
#include "parameters/MidiControlMap.h"
#include "parameters/Parameter.h"
#include "plugin/DataFolders.h"
#include "plugin/EditHistory.h"
#include "plugin/MidiEventCursor.h"
#include "plugin/ProcessContext.h"
#include "plugin/SoftwareDesignation.h"
#include "presets/ContentSource.h"
#include "presets/Preset.h"
#include "presets/PresetChangeDetector.h"
#include "presets/PresetHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

class BasePluginCore;
class BasePluginEditor;
class EnumParameter;
class ParameterManager;
class PluginAudioProcessor;

/** Framework layer of a plug-in: owns the parameter manager, maps parameters to host slots, keeps the
    processing-quality copies, runs the block loop's framework steps and serialises all access to the engine
    core through the core lock.
*/
class BasePlugin : public Parameter::Listener, public SoftwareDesignation, public PresetHost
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

    ParameterManager& getParameterManager() const noexcept final { return *parameterManager; }

    //==============================================================================
    // Host parameter slots
    int getNumHostParameters() const noexcept { return hostParameterCount; }
    Parameter* getHostParameter (int slot) const;
    int getHostSlotOf (int parameterIndex) const;
    float getHostValue (int slot) const;
    /** A value from the host: applied to the parameter without being echoed back to the host. */
    void setHostValue (int slot, float normalisedValue);
    /** A value from the host in the parameter's own units (switches and choices as whole numbers, rounded):
        applied without being echoed back to the host. Hosts that speak in plain values use it, so that a value
        read from the parameter comes back unchanged rather than through the normalised curve.
    */
    void setHostPlainValue (int slot, float plainValue);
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
    /** How long the output may go on sounding after the input stops; infinity for ever. */
    virtual double getTailSeconds() const { return 0.0; }
    virtual bool producesMidi() const { return false; }

    //==============================================================================
    // Engine core
    /** Whether the engine core reads the parameter. Changes of the others (the meters the editor writes many
        times a second) never take the core lock that the audio thread holds while it processes. All by
        default. */
    virtual bool isEngineParameter (int /*index*/) const { return true; }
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

    /** Receives every MIDI controller message of a block at its sample position (audio thread); hands it to
        the MIDI controller map.
    */
    virtual void handleMidiController (const juce::MidiMessage& message);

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
    // Data folders (resolved first thing in initialise) and the registry of named folders
    const juce::File& getUserDataFolder() const noexcept;
    const juce::File& getAppDataFolder() const noexcept;
    const juce::File& getTempFolder() const noexcept;
    /** Where "Presets" and "Skins" are looked for, first match first: per-user, machine-wide, then the content
        bundled with the plug-in (see DataFolders::getContentFolders). */
    juce::Array<juce::File> getContentFolders() const override;
    /** The content bundled with the plug-in, or an empty File when its bundle carries none. */
    juce::File getBundledContentFolder() const;
    /** The first registration registration of a name wins; false when the name was taken. */
    bool registerFolder (const juce::String& name, const juce::File& folder, bool createWhenMissing);
    /** The registered folder, or an empty File for an unknown name. */
    juce::File getFolder (const juce::String& name) const override;

    //==============================================================================
    // Presets of the preset parameter sets
    /** Applies the preset to the set's parameters (locked ones excepted) between the core's preset-load hooks;
        with recapture the set's current-preset record is taken again from the parameters afterwards.
    */
    void loadPreset (const Preset* preset, int set, bool recapture) override;
    /** The current-preset record: values and metadata of the preset last applied or captured (set 0 only). */
    Preset* getCurrentPreset (int set) const override;
    void reloadCurrentPreset (int set);
    /** Gives the parameter its value in the current preset, unless it is locked or the preset has none. */
    void resetParameterToPreset (int index);
    /** Fills the preset with the set's current values and name and the current preset's metadata. */
    void capturePreset (Preset& preset, int set) const override;

    // Preset sources ("User" and, when the factory package is installed, "Factory")
    const std::vector<std::unique_ptr<ContentSource>>& getContentSources() const noexcept { return contentSources; }
    /** The source of that name, or null. */
    ContentSource* getContentSource (const juce::String& name) const;

    // Preset browsers: browser 0 ("Presets") shows the factory package and the user's folder.
    virtual int getNumBrowsers() const { return getPresetParameterCount() > 0 ? 1 : 0; }
    /** The browser's name, which also names its state; empty for an unknown index. */
    virtual juce::String getBrowserName (int browserIndex) const;
    /** The index of the browser of that name, or -1. */
    int getBrowserIndex (const juce::String& browserName) const;
    /** The read-only source the browser is built around (its package carries the filter design), or null. */
    virtual ContentSource* getBrowserMainSource (int browserIndex) const;
    /** The source the browser saves into and imports into, or null. */
    virtual ContentSource* getBrowserUserSource (int browserIndex) const;
    /** Where the browser keeps the user's filter design. */
    virtual juce::File getBrowserFilterFolder (int browserIndex) const;

    MidiControlMap& getMidiControlMap() noexcept { return midiControlMap; }

    //==============================================================================
    // Undo history and A/B compare of preset parameter set 0 (message thread)
    /** The user's edits of the preset parameters; null for a product without presets. */
    EditHistory* getEditHistory() const noexcept { return editHistory.get(); }

    /** Two complete sets of the preset parameters: the active one is what the parameters hold, the other one
        waits. Loading a preset changes the active one only. */
    enum CompareSlot
    {
        compareA = 0,
        compareB = 1
    };
    CompareSlot getActiveCompareSlot() const noexcept { return activeCompareSlot; }
    /** Makes the other slot the active one (one undo step); its values glide in as any change does. */
    void switchCompareSlot();
    /** Copies the active slot into the other one (one undo step). */
    void copyCompareSlot();
    /** The stored value text of the waiting slot, or null. */
    const juce::String* findWaitingSlotValue (int parameterIndex) const;
    static juce::String getCompareSlotName (CompareSlot slot) { return slot == compareA ? "A" : "B"; }

    //==============================================================================
    // Rules of the internal parameters: they run on the message thread whether or not a window was ever opened;
    // the editor only shows their results.
    /** Asks the host to refresh what it shows of the plug-in (latency, parameter texts, program). */
    void updateHostDisplay();
    /** Loads the init preset by name from the main source (the factory library), else from the user's;
        whether it loaded. */
    bool loadInitPreset();
    /** Loads the preset delta places away from the current one in the presets of every source, each source's
        by name (clamped at the ends, as the browser's arrows are); whether another one loaded. */
    bool stepThroughPresets (int delta);
    /** The name of the init preset. */
    virtual juce::String getInitPresetName() const { return "- Bypass -"; }

    //==============================================================================
    // Plug-in state document, default states and host chunk
    virtual std::unique_ptr<juce::XmlElement> createState (bool forDefaultFile);
    virtual void loadState (const juce::XmlElement* state);
    bool isStateDocument (const juce::XmlElement* element) const;

    /** The embedded factory default state: UTF-8 text and its size in bytes. */
    virtual std::pair<const char*, int> getEmbeddedDefaultState() const;
    juce::File getDefaultStateFile() const;
    juce::File getStateDumpFile() const;
    void loadFactoryDefaultState();
    /** Loads the user's default state file when there is one. */
    void loadUserDefaultState();
    /** Writes the current state as the user's default; false when the file could not be written. */
    bool saveDefaultState();
    /** Deletes the user's default state file and loads the factory default. */
    void restoreFactoryDefaultState();
    void loadStateDump();
    bool saveStateDump();
    /** Whether the host keeps a state dump next to the default state (the "host.exe" host). */
    static bool isStateDumpHost();

    virtual void getStateInformation (juce::MemoryBlock& destination);
    virtual void setStateInformation (const void* data, int sizeInBytes);
    int getStateRequests() const noexcept { return stateRequests.load(); }
    int getStateRestores() const noexcept { return stateRestores.load(); }

    /** Loads the factory default state, then the user's default state file when there is one. */
    void loadDefaultStates();
    /** Records the current values of set 0 as the current preset. */
    void initialiseCurrentPreset();

    //==============================================================================
    const SampleRateContext& getSampleRateContext() const noexcept { return sampleRateContext; }
    SampleRateContext& getSampleRateContext() noexcept { return sampleRateContext; }
    int getBlockSize() const noexcept { return blockSize; }
    bool isActive() const noexcept { return active.load() != 0; }
    bool isNonRealtime() const noexcept { return nonRealtime.load() != 0; }
    EnumParameter* getQualityParameter() const noexcept { return qualityParameter; }
    EnumParameter* getRealtimeQualityParameter() const noexcept { return realtimeQualityParameter; }
    EnumParameter* getOfflineQualityParameter() const noexcept { return offlineQualityParameter; }

    //==============================================================================
    // Editor
    /** The editor component, created on the first request (message thread) and kept until the plug-in goes;
        null for a product without one. A plug-in used without a window never builds a GUI. */
    BasePluginEditor* getEditor();
    BasePluginEditor* findEditor() const noexcept { return editor.get(); }
    /** Deletes the editor (before the rest of the plug-in goes). */
    void deleteEditor();

    void setShuttingDown() noexcept { shuttingDown = true; }
    bool isShuttingDown() const noexcept { return shuttingDown; }

protected:
    // Hooks for the product and the editor's part of the state document.
    virtual void factoryDefaultStateLoaded() {}
    virtual void userDefaultStateLoaded() {}
    /** The editor's element of the state: from the editor, or the element last loaded while there was none. */
    virtual std::unique_ptr<juce::XmlElement> createEditorState (bool forDefaultFile);
    virtual juce::String getEditorStateTagName() const { return "Editor"; }
    /** Hands the element to the editor, or keeps it for the editor to come. */
    virtual void loadEditorState (const juce::XmlElement& editorState);
    /** Creates the product's editor; none by default. */
    virtual std::unique_ptr<BasePluginEditor> createEditorComponent();

    /** A parameter changed, heard on the message thread: the host is told of state it cannot see, the
        "About" and preset actions are carried out. Products add their own rules. */
    virtual void applyParameterRules (Parameter& parameter);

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

    /** Hears every parameter on the message thread and hands it to applyParameterRules. */
    struct RuleListener : public Parameter::Listener
    {
        explicit RuleListener (BasePlugin& p)
            : plugin (p)
        {
        }
        void parameterChanged (Parameter& parameter) override { plugin.applyParameterRules (parameter); }
        BasePlugin& plugin;
    };

    RuleListener ruleListener{*this};
    juce::PluginHostType hostType;

    //==============================================================================
    // Folders, presets, MIDI map and state. Declared last so that they go before the parameter manager.
    void resolveDataFolders();
    void initialisePresetSupport();
    void applyPreset (const Preset& preset, int set, bool recapture);
    /** Whether a change made now on this thread to a parameter of the history is the user's. */
    bool isUserChange (const Parameter& parameter) const;

    /** A slot of the A/B compare: the values as text (with the name and metadata), the exact values when the
        slot was taken from the parameters (none after a state load), and its current-preset record. */
    struct CompareSlotValues
    {
        std::shared_ptr<Preset> preset;
        std::vector<float> exactValues;
        std::shared_ptr<Preset> record;
    };
    CompareSlotValues captureCompareSlot();
    void applyCompareSlot (const CompareSlotValues& slot);
    void loadCompareState (const juce::XmlElement& state);
    /** Whether the waiting slot holds the values and the name of the captured active one. */
    bool isWaitingSlotLikeActive (const Preset& active) const;
    std::unique_ptr<Preset> copyPreset (Preset& preset) const;

    std::unique_ptr<DataFolders> dataFolders;
    std::array<std::unique_ptr<Preset>, maxPresetParameterSets> currentPresets;
    std::array<std::unique_ptr<PresetChangeDetector>, maxPresetParameterSets> presetChangeDetectors;
    // After the detectors: the sources go first, writing the user's favourites and tags.
    std::vector<std::unique_ptr<ContentSource>> contentSources;
    MidiControlMap midiControlMap{*parameterManager};
    std::atomic<int> stateRequests{0};
    std::atomic<int> stateRestores{0};

    // Before the parameter manager, whose parameters it listens to; after the sources, whose loads it records.
    std::unique_ptr<EditHistory> editHistory;
    CompareSlot activeCompareSlot = compareA;
    CompareSlotValues waitingCompareSlot;

    // Declared last: the editor listens to the parameters and goes first.
    std::unique_ptr<juce::XmlElement> pendingEditorState;
    std::unique_ptr<BasePluginEditor> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasePlugin)
};

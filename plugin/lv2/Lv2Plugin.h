#pragma once

#include "plugin/lv2/Lv2MessageLoop.h"
#include "plugin/lv2/Lv2PortTable.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <memory>
#include <optional>
#include <vector>

class PluginAudioProcessor;

/** One instance of the LV2 plug-in: the host's ports in front of the plug-in's processor.

    Every host parameter is a control input port in its own units (Lv2PortTable). A port value reaches the
    parameter only when it differs from the value the port had at the previous run, so that values the plug-in
    set itself (its editor, MIDI controllers, a restored state) are not overwritten by what the host last wrote.
    After a state restore the host's port values are taken as they are, without applying them: the state is the
    plug-in's own account of its values.

    The atom input carries MIDI and the host's time position, which becomes the processor's play head. The state
    is the processor's chunk, base64 encoded under the same key the plug-in has always used.
*/
class Lv2Plugin
{
public:
    /** The block length used when the host tells none. */
    static constexpr int defaultMaximumBlockLength = 4096;

    /** Null when the host lacks a required feature (URID mapping). */
    static std::unique_ptr<Lv2Plugin> create (double sampleRate, const LV2_Feature* const* features);
    ~Lv2Plugin();

    void connectPort (uint32_t port, void* data);
    void activate();
    void deactivate();
    void run (uint32_t numSamples);

    LV2_State_Status store (LV2_State_Store_Function storeValue, LV2_State_Handle handle);
    /** Restores a stored state, or loads the factory preset a preset of the bundle names. */
    LV2_State_Status restore (LV2_State_Retrieve_Function retrieveValue, LV2_State_Handle handle);

    PluginAudioProcessor& getProcessor() const noexcept { return *processor; }
    const Lv2PortTable& getPortTable() const noexcept { return *portTable; }

    /** The maximum block length among the host's options: an atom:Int of 4 or 8 bytes (hosts differ) or an
        atom:Long; the nominal length when no maximum is given. Empty when the options tell neither.
    */
    static std::optional<int> readBlockLengthOption (const LV2_Feature* const* features, const LV2_URID_Map& map);

private:
    Lv2Plugin (double sampleRate, const LV2_URID_Map& map, int maximumBlockLength);

    /** The host's time position as the processor's play head. */
    class PlayHead : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override;

        PositionInfo info;
        bool known = false;
    };

    struct Urids
    {
        explicit Urids (const LV2_URID_Map& map);

        LV2_URID atomString, atomInt, atomLong, atomFloat, atomDouble, atomObject, atomBlank;
        LV2_URID midiEvent, timePosition, timeFrame, timeSpeed, timeBar, timeBarBeat, timeBeatUnit, timeBeatsPerBar,
            timeBeatsPerMinute, stateString, factoryPreset;
    };

    LV2_State_Status restoreFactoryPreset (LV2_State_Retrieve_Function retrieveValue, LV2_State_Handle handle);
    void applyControlPorts();
    void readEvents();
    void readTimePosition (const LV2_Atom_Object& position);
    void processChunk (uint32_t offset, int numSamples);
    void advancePlayHead (uint32_t numSamples);

    // Declared first: JUCE and its message loop must exist before the processor and go after it.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::SharedResourcePointer<Lv2MessageThread> messageThread;

    double sampleRate;
    int maximumBlockLength;
    Urids urids;
    std::unique_ptr<PluginAudioProcessor> processor;
    std::unique_ptr<Lv2PortTable> portTable;
    std::vector<Parameter*> slotParameters;

    const float* audioIn[2] = {};
    float* audioOut[2] = {};
    const LV2_Atom_Sequence* events = nullptr;
    const float* freeWheeling = nullptr;
    std::vector<const float*> controlPorts;
    std::vector<float> lastPortValues;
    std::atomic<bool> adoptPortValues{false};

    PlayHead playHead;
    juce::AudioBuffer<float> scratch;
    juce::MidiBuffer blockMidi, chunkMidi;
    int blockMidiBytes = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lv2Plugin)
};

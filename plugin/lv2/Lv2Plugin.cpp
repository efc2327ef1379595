/*
 * Runs one LV2 instance around the plug-in's processor. create finds the URID map and the block
 * length among the host's features, and the constructor builds the processor, the port table and a
 * record of each control port's last value. Each run applies changed control port values, gathers
 * the block's MIDI and time position from the atom sequence, then processes chunks of at most the
 * maximum block length through a scratch buffer and advances the play head by the block. store and
 * restore move the processor's chunk as base64 text, falling back to a named factory preset when
 * no chunk is stored.
 */
#include "plugin/lv2/Lv2Plugin.h"

#include "plugin/BasePlugin.h"
#include "plugin/PluginAudioProcessor.h"

#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/time/time.h>

#include <cmath>
#include <cstring>

namespace
{
/** Room for the MIDI events of one block: far more than any controller stream a host delivers in a block. */
constexpr int midiCapacityBytes = 32768;
/** Bytes a MIDI buffer spends on an event besides its data: its sample position and its size. */
constexpr int midiEventOverhead = (int)(sizeof (int32_t) + sizeof (uint16_t));

// Walks the host's null-terminated feature array and returns the data of the first feature whose
// URI matches; null when the array is null or no feature matches.
const void* findFeature (const LV2_Feature* const* features, const char* uri)
{
    if (features == nullptr)
        return nullptr;

    for (auto feature = features; *feature != nullptr; ++feature)
        if (std::strcmp ((*feature)->URI, uri) == 0)
            return (*feature)->data;

    return nullptr;
}

// The state property key is the plug-in's LV2 URI followed by ":StateString"; store writes under
// it and restore reads it back, so changing it leaves saved states unreadable.
juce::String stateKey() { return juce::String (JucePlugin_LV2URI) + ":StateString"; }
// The property of a factory preset of the bundle: the preset's name, which the plug-in loads as its browser does.
juce::String factoryPresetKey() { return juce::String (JucePlugin_LV2URI) + ":FactoryPreset"; }
} // namespace

//==============================================================================
Lv2Plugin::Urids::Urids (const LV2_URID_Map& map)
{
    // Every URI is mapped once here, so the per-block checks in readEvents and readTimePosition
    // are plain integer comparisons.
    const auto m = [&map] (const char* uri) { return map.map (map.handle, uri); };
    atomString = m (LV2_ATOM__String);
    atomInt = m (LV2_ATOM__Int);
    atomLong = m (LV2_ATOM__Long);
    atomFloat = m (LV2_ATOM__Float);
    atomDouble = m (LV2_ATOM__Double);
    atomObject = m (LV2_ATOM__Object);
    atomBlank = m (LV2_ATOM__Blank);
    midiEvent = m (LV2_MIDI__MidiEvent);
    timePosition = m (LV2_TIME__Position);
    timeFrame = m (LV2_TIME__frame);
    timeSpeed = m (LV2_TIME__speed);
    timeBar = m (LV2_TIME__bar);
    timeBarBeat = m (LV2_TIME__barBeat);
    timeBeatUnit = m (LV2_TIME__beatUnit);
    timeBeatsPerBar = m (LV2_TIME__beatsPerBar);
    timeBeatsPerMinute = m (LV2_TIME__beatsPerMinute);
    // The plug-in's own keys for the state chunk and the factory preset name, mapped like the
    // standard URIs.
    stateString = m (stateKey().toRawUTF8());
    factoryPreset = m (factoryPresetKey().toRawUTF8());
}

juce::Optional<juce::AudioPlayHead::PositionInfo> Lv2Plugin::PlayHead::getPosition() const
{
    // Until readTimePosition has seen a time position, the processor gets no position at all
    // rather than made-up values.
    if (!known)
        return {};

    return info;
}

//==============================================================================
std::optional<int> Lv2Plugin::readBlockLengthOption (const LV2_Feature* const* features, const LV2_URID_Map& map)
{
    // The options array ends with an entry whose key is zero and whose value is null, which ends
    // the loop below.
    const auto* options = static_cast<const LV2_Options_Option*> (findFeature (features, LV2_OPTIONS__options));

    if (options == nullptr)
        return {};

    const auto maximumKey = map.map (map.handle, LV2_BUF_SIZE__maxBlockLength);
    const auto nominalKey = map.map (map.handle, LV2_BUF_SIZE__nominalBlockLength);
    const auto intType = map.map (map.handle, LV2_ATOM__Int);
    const auto longType = map.map (map.handle, LV2_ATOM__Long);
    std::optional<int> maximum, nominal;

    for (auto* option = options; option->key != 0 || option->value != nullptr; ++option)
    {
        // Only instance options for either block-length key are read; other keys, other contexts
        // and missing values are skipped.
        if (option->context != LV2_OPTIONS_INSTANCE || option->value == nullptr
            || (option->key != maximumKey && option->key != nominalKey))
            continue;

        // Hosts disagree on the size of an atom:Int option: some pass the 4 bytes of the type, others a size_t.
        std::optional<int64_t> value;

        // Example: an atom:Int option of size 8 is read as int64_t and one of size 4 as int32_t;
        // an atom:Long of size 4, or any other size, is not read.
        if ((option->type == intType || option->type == longType) && option->size == sizeof (int64_t))
            value = juce::readUnaligned<int64_t> (option->value);
        else if (option->type == intType && option->size == sizeof (int32_t))
            value = juce::readUnaligned<int32_t> (option->value);

        // Lengths outside 1 to 16777216 (1 << 24) are ignored, so a zero, negative or huge option
        // leaves that length unset.
        if (!value.has_value() || *value <= 0 || *value > (1 << 24))
            continue;

        (option->key == maximumKey ? maximum : nominal) = (int)*value;
    }

    // A maximum wins over a nominal length whatever their order; with only a nominal 512 the
    // result is 512, and with neither it is empty.
    return maximum.has_value() ? maximum : nominal;
}

std::unique_ptr<Lv2Plugin> Lv2Plugin::create (double sampleRate, const LV2_Feature* const* features)
{
    // Without URID mapping no instance is made: the Urids, the time reading and the state keys all
    // need it.
    const auto* map = static_cast<const LV2_URID_Map*> (findFeature (features, LV2_URID__map));

    if (map == nullptr)
        return nullptr;

    // Example: a host that gives no block-length option gets 4096.
    const auto blockLength = readBlockLengthOption (features, *map).value_or (defaultMaximumBlockLength);
    return std::unique_ptr<Lv2Plugin> (new Lv2Plugin (sampleRate, *map, blockLength));
}

Lv2Plugin::Lv2Plugin (double rate, const LV2_URID_Map& map, int blockLength)
    : sampleRate (rate)
    , maximumBlockLength (blockLength)
    , urids (map)
{
    // The wrapper type is set only for this construction and reset right after, so processors made
    // later in the process are not marked as LV2.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
    processor = std::make_unique<PluginAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    processor->setPlayHead (&playHead);

    auto& plugin = processor->getPlugin();
    portTable = std::make_unique<Lv2PortTable> (plugin);

    // slotParameters, lastPortValues and controlPorts share one index, the control port's position
    // in the table.
    for (const auto& port : portTable->getControlPorts())
    {
        slotParameters.push_back (plugin.getHostParameter (port.slot));
        // A port the host never writes keeps the default of the description, which the plug-in need not
        // follow (a saved default state of the user differs from it).
        lastPortValues.push_back (port.defaultValue);
    }

    // Every entry starts null; a control port the host never connects is skipped by
    // applyControlPorts.
    controlPorts.resize (slotParameters.size(), nullptr);
    // Two channels of maximumBlockLength samples are enough because run never passes a longer
    // chunk; the MIDI buffers are reserved up front so that filling them in run, held to that many
    // bytes by readEvents, does not allocate.
    scratch.setSize (2, maximumBlockLength);
    blockMidi.ensureSize ((size_t)midiCapacityBytes);
    chunkMidi.ensureSize ((size_t)midiCapacityBytes);
}

Lv2Plugin::~Lv2Plugin()
{
    // The processor is destroyed in the body, before the port table, play head, message thread and
    // JUCE initialiser members go.
    processor->setPlayHead (nullptr);
    processor.reset();
}

void Lv2Plugin::connectPort (uint32_t port, void* data)
{
    // Fixed ports are stored by role; any other index is a control port.
    switch (port)
    {
        case Lv2PortTable::audioInLeftPort:
        case Lv2PortTable::audioInRightPort:
            audioIn[port - Lv2PortTable::audioInLeftPort] = static_cast<const float*> (data);
            return;
        case Lv2PortTable::audioOutLeftPort:
        case Lv2PortTable::audioOutRightPort:
            audioOut[port - Lv2PortTable::audioOutLeftPort] = static_cast<float*> (data);
            return;
        case Lv2PortTable::eventsPort:
            events = static_cast<const LV2_Atom_Sequence*> (data);
            return;
        case Lv2PortTable::freeWheelingPort:
            freeWheeling = static_cast<const float*> (data);
            return;
        default:
            break;
    }

    // Example: firstControlPort is 6, so port 9 lands at index 3 when there are more than three
    // control ports; indices past the table are ignored.
    const auto index = (size_t)(port - Lv2PortTable::firstControlPort);

    if (port >= Lv2PortTable::firstControlPort && index < controlPorts.size())
        controlPorts[index] = static_cast<const float*> (data);
}

void Lv2Plugin::activate()
{
    processor->setRateAndBufferSizeDetails (sampleRate, maximumBlockLength);
    processor->prepareToPlay (sampleRate, maximumBlockLength);
}

void Lv2Plugin::deactivate() { processor->releaseResources(); }

//==============================================================================
void Lv2Plugin::run (uint32_t numSamples)
{
    // A free-wheeling value above 0.5 means non-realtime rendering; it is read every run, so the
    // host may switch it at any block.
    if (freeWheeling != nullptr)
        processor->setNonRealtime (*freeWheeling > 0.5f);

    // Parameters are brought up to date before any audio, and the whole block's events are read
    // before chunking because processChunk selects MIDI by position.
    applyControlPorts();
    readEvents();

    for (uint32_t done = 0; done < numSamples;)
    {
        // Example: a maximum of 4096 and 10000 samples give chunks of 4096, 4096 and 1808 at
        // offsets 0, 4096 and 8192.
        const auto chunk = (int)std::min<uint32_t> (numSamples - done, (uint32_t)maximumBlockLength);
        processChunk (done, chunk);
        done += (uint32_t)chunk;
    }

    // The play head moves only after all chunks, so every chunk of this block sees the position
    // for the block start.
    advancePlayHead (numSamples);
}

void Lv2Plugin::applyControlPorts()
{
    // After a restore, the first run only records the ports' current values, keeping the restored
    // state instead of writing the ports over it.
    const bool adopt = adoptPortValues.exchange (false);
    auto& plugin = processor->getPlugin();

    for (size_t i = 0; i < controlPorts.size(); ++i)
    {
        if (controlPorts[i] == nullptr)
            continue;

        const auto value = *controlPorts[i];

        // Only a change since the previous run counts, so a host repeating its last value does not
        // undo changes the plug-in made itself; NaN and infinite values are neither applied nor
        // recorded.
        if (value == lastPortValues[i] || !std::isfinite (value))
            continue;

        lastPortValues[i] = value;

        // The parameter is set only when its own port value differs from the new one.
        if (!adopt && slotParameters[i] != nullptr && value != Lv2PortTable::portValueOf (*slotParameters[i]))
            plugin.setHostPlainValue (portTable->getControlPorts()[i].slot, value);
    }
}

void Lv2Plugin::readEvents()
{
    // Cleared every block; without a connected atom port the block has no MIDI and the play head
    // keeps its last state.
    blockMidi.clear();
    blockMidiBytes = 0;

    if (events == nullptr)
        return;

    LV2_ATOM_SEQUENCE_FOREACH (events, event)
    {
        const auto& body = event->body;
        // The event's frame within the block; a negative one is moved to 0.
        const auto frame = (int)event->time.frames;

        if (body.type == urids.midiEvent)
        {
            const auto bytes = midiEventOverhead + (int)body.size;

            // Empty events are skipped and events that would pass midiCapacityBytes are dropped
            // whole. Example: a 3-byte note costs 3 + 6 = 9 bytes, so about 3640 fit in a block.
            if (body.size > 0 && blockMidiBytes + bytes <= midiCapacityBytes)
            {
                blockMidi.addEvent (LV2_ATOM_BODY_CONST (&body), (int)body.size, juce::jmax (0, frame));
                blockMidiBytes += bytes;
            }
        }
        else if (body.type == urids.atomObject || body.type == urids.atomBlank)
        {
            // Object and Blank atoms share one layout; only time:Position objects are read, any
            // other object is ignored.
            const auto& object = *reinterpret_cast<const LV2_Atom_Object*> (&body);

            if (object.body.otype == urids.timePosition)
                readTimePosition (object);
        }
    }
}

void Lv2Plugin::readTimePosition (const LV2_Atom_Object& position)
{
    const LV2_Atom *frame = nullptr, *speed = nullptr, *bar = nullptr, *barBeat = nullptr, *beatUnit = nullptr,
                   *beatsPerBar = nullptr, *beatsPerMinute = nullptr;
    // Each pointer is filled for a key the object has and stays null otherwise; the list of key
    // and pointer pairs ends with 0.
    lv2_atom_object_get (&position,
                         urids.timeFrame,
                         &frame,
                         urids.timeSpeed,
                         &speed,
                         urids.timeBar,
                         &bar,
                         urids.timeBarBeat,
                         &barBeat,
                         urids.timeBeatUnit,
                         &beatUnit,
                         urids.timeBeatsPerBar,
                         &beatsPerBar,
                         urids.timeBeatsPerMinute,
                         &beatsPerMinute,
                         0);

    // Numbers come typed as the host likes; each is read by its own type.
    const auto number = [this] (const LV2_Atom* atom) -> std::optional<double>
    {
        if (atom == nullptr)
            return {};
        if (atom->type == urids.atomFloat)
            return (double)reinterpret_cast<const LV2_Atom_Float*> (atom)->body;
        if (atom->type == urids.atomDouble)
            return reinterpret_cast<const LV2_Atom_Double*> (atom)->body;
        if (atom->type == urids.atomInt)
            return (double)reinterpret_cast<const LV2_Atom_Int*> (atom)->body;
        if (atom->type == urids.atomLong)
            return (double)reinterpret_cast<const LV2_Atom_Long*> (atom)->body;
        return {};
    };

    auto& info = playHead.info;

    // Each field is updated only when present (tempo only when positive), so a position that omits
    // a field keeps its earlier value.
    if (const auto bpm = number (beatsPerMinute); bpm.has_value() && *bpm > 0.0)
        info.setBpm (*bpm);
    if (const auto moving = number (speed))
        info.setIsPlaying (*moving != 0.0);
    if (const auto samples = number (frame))
        info.setTimeInSamples ((int64_t)*samples);

    const auto numerator = number (beatsPerBar);
    const auto denominator = number (beatUnit);

    // The time signature is set only when both parts are positive; fractional parts are cut off.
    if (numerator.has_value() && denominator.has_value() && *numerator > 0.0 && *denominator > 0.0)
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature{(int)*numerator, (int)*denominator});

    const auto barNumber = number (bar);
    const auto beatInBar = number (barBeat);

    // Example: bar 2, barBeat 1.5 in 6/8 give 0.5 quarters per beat, a bar start at 2 * 6 * 0.5 =
    // 6 quarters and a position of 6 + 1.5 * 0.5 = 6.75.
    if (barNumber.has_value() && beatInBar.has_value() && numerator.has_value() && denominator.has_value()
        && *denominator > 0.0)
    {
        const auto quartersPerBeat = 4.0 / *denominator;
        const auto barStart = *barNumber * *numerator * quartersPerBeat;
        info.setBarCount ((int64_t)*barNumber);
        info.setPpqPositionOfLastBarStart (barStart);
        info.setPpqPosition (barStart + *beatInBar * quartersPerBeat);
    }

    // Any time position marks the play head as known, even one without a readable field.
    playHead.known = true;
}

void Lv2Plugin::advancePlayHead (uint32_t numSamples)
{
    auto& info = playHead.info;

    // The position moves only while playing; when stopped or unknown it waits for the next host
    // position.
    if (!playHead.known || !info.getIsPlaying())
        return;

    if (const auto samples = info.getTimeInSamples())
        info.setTimeInSamples (*samples + (int64_t)numSamples);

    // Example: 120 bpm at 48000 Hz over 512 samples adds 512 * 120 / 2880000, about 0.0213
    // quarters.
    if (const auto bpm = info.getBpm())
        if (const auto ppq = info.getPpqPosition())
            info.setPpqPosition (*ppq + (double)numSamples * *bpm / (60.0 * sampleRate));
}

void Lv2Plugin::processChunk (uint32_t offset, int numSamples)
{
    // An unconnected input channel is processed as silence.
    for (int channel = 0; channel < 2; ++channel)
    {
        if (audioIn[channel] != nullptr)
            scratch.copyFrom (channel, 0, audioIn[channel] + offset, numSamples);
        else
            scratch.clear (channel, 0, numSamples);
    }

    // A view of the scratch channels with this chunk's length: no allocation, unlike resizing the buffer.
    float* channels[2] = {scratch.getWritePointer (0), scratch.getWritePointer (1)};
    juce::AudioBuffer<float> block (channels, 2, numSamples);

    chunkMidi.clear();

    // blockMidi positions count from the block start; each chunk takes the events within its range
    // and rebases them. Example: an event at 5000 with 4096-sample chunks goes to the second chunk
    // at 904.
    for (const auto metadata : blockMidi)
        if (metadata.samplePosition >= (int)offset && metadata.samplePosition < (int)offset + numSamples)
            chunkMidi.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition - (int)offset);

    processor->processBlock (block, chunkMidi);

    // Processing happens in place in scratch, then the result is copied to each connected output;
    // an unconnected output is skipped.
    for (int channel = 0; channel < 2; ++channel)
        if (audioOut[channel] != nullptr)
            std::memcpy (audioOut[channel] + offset,
                         scratch.getReadPointer (channel),
                         sizeof (float) * (size_t)numSamples);
}

//==============================================================================
LV2_State_Status Lv2Plugin::store (LV2_State_Store_Function storeValue, LV2_State_Handle handle)
{
    // The chunk is stored as base64 text, a plain string whose stored size counts its terminating
    // zero.
    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);
    const auto text = chunk.toBase64Encoding();

    return storeValue (handle,
                       urids.stateString,
                       text.toRawUTF8(),
                       text.getNumBytesAsUTF8() + 1,
                       urids.atomString,
                       LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status Lv2Plugin::restore (LV2_State_Retrieve_Function retrieveValue, LV2_State_Handle handle)
{
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    // A state without a chunk is treated as a preset of the bundle, which names a factory preset
    // instead.
    const auto* data = retrieveValue (handle, urids.stateString, &size, &type, &flags);

    if (data == nullptr)
        return restoreFactoryPreset (retrieveValue, handle);

    if (type != urids.atomString)
        return LV2_STATE_ERR_BAD_TYPE;

    // The stored string ends with its terminating zero; a host may or may not count it.
    const auto* text = static_cast<const char*> (data);
    // Example: size 9 with a final zero gives 8 characters; size 8 with no final zero keeps all 8.
    const auto length = size > 0 && text[size - 1] == '\0' ? size - 1 : size;
    juce::MemoryBlock chunk;

    // Text that does not decode fails the restore without touching the processor.
    if (!chunk.fromBase64Encoding (juce::String::fromUTF8 (text, (int)length)))
        return LV2_STATE_ERR_UNKNOWN;

    processor->setStateInformation (chunk.getData(), (int)chunk.getSize());
    // The next run takes the host's port values as they are instead of applying them over the
    // restored state.
    adoptPortValues = true;
    return LV2_STATE_SUCCESS;
}

LV2_State_Status Lv2Plugin::restoreFactoryPreset (LV2_State_Retrieve_Function retrieveValue, LV2_State_Handle handle)
{
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const auto* data = retrieveValue (handle, urids.factoryPreset, &size, &type, &flags);

    if (data == nullptr)
        return LV2_STATE_ERR_NO_PROPERTY;

    if (type != urids.atomString)
        return LV2_STATE_ERR_BAD_TYPE;

    const auto* text = static_cast<const char*> (data);
    // strnlen stops at the first zero or at size, so a name with or without its terminator reads
    // the same.
    const auto name = juce::String::fromUTF8 (text, (int)strnlen (text, size));

    // The host has set the preset's values through the control ports already; the preset loads as the browser
    // loads it (name, metadata, an undo step) through the host program of that name.
    for (int program = 0; program < processor->getNumPrograms(); ++program)
    {
        // The first program whose name matches exactly is loaded; no match gives an unknown error.
        if (processor->getProgramName (program) == name)
        {
            processor->setCurrentProgram (program);
            return LV2_STATE_SUCCESS;
        }
    }

    return LV2_STATE_ERR_UNKNOWN;
}

// Drives the host processor the way a DAW does: buses, blocks with MIDI, automation, offline rendering.

#include <gtest/gtest.h>

#include "engine/MarbleWaveEffectCore.h"
#include "parameters/MessagePump.h"
#include "parameters/ParameterManager.h"
#include "parameters/ParameterTypes.h"
#include "plugin/Brixolan.h"
#include "plugin/PluginAudioProcessor.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
/** Records what the plug-in hands to its engine. */
struct RecordingCore : public MarbleWaveEffectCore
{
    using MarbleWaveEffectCore::MarbleWaveEffectCore;

    // Passes each input sample straight to the output, so the test sees exactly what the plug-in
    // handed the engine. Each call is one sub-block. The trailing bool is ignored.
    void processStereo (float* inLeft, float* inRight, float* outLeft, float* outRight, int numSamples, bool) override
    {
        // One entry per call, so the vector lists the sub-block lengths the host block was cut
        // into, in order.
        subBlocks.push_back (numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            const float left = inLeft[i], right = inRight[i];
            outLeft[i] = left;
            outRight[i] = right;
            // This grows by numSamples on every call and is never reset here, so a count check
            // needs a fresh Host or a cleared vector.
            inputsSeen.push_back ({left, right});
        }
    }

    std::vector<int> subBlocks;
    std::vector<std::pair<float, float>> inputsSeen;
};

struct InstrumentedBrixolan : public Brixolan
{
    // Keeps the created core in recorder as well as returning it. core() dereferences recorder
    // without a check, so the plug-in must have called createCore before a test calls core().
    BasePluginCore* createCore() override
    {
        return recorder = new RecordingCore (parameterManager.get(), &sampleRateContext, this);
    }

    RecordingCore* recorder = nullptr;
};

// Always reports the transport as playing at bpm. A test can change bpm between blocks, and the
// next getPosition returns the new tempo.
struct FixedPlayHead : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (true);
        return info;
    }

    double bpm = 120.0;
};

// Collects the parameter indices and change reports a host would receive. onMessageThread starts
// true and stays false once any report arrives on another thread.
struct HostListener : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        changed.push_back (index);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        reported.push_back (details);
        onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
    }

    std::vector<int> changed;
    std::vector<ChangeDetails> reported;
    bool onMessageThread = true;
};

// Builds the instrumented product and hands it to the processor, keeping a raw pointer to it. That
// pointer is valid only while processor is alive.
struct Host
{
    Host()
    {
        auto product = std::make_unique<InstrumentedBrixolan>();
        plugin = product.get();
        processor = std::make_unique<PluginAudioProcessor> (std::move (product));
    }

    // A count of 1 means mono and any other count means stereo. The layout is set before the rate
    // and prepareToPlay, and a rejected layout is recorded as a test failure.
    void prepare (int inputs, int outputs, int blockSize = 128)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (inputs == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
        layout.outputBuses.add (outputs == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
        EXPECT_TRUE (processor->setBusesLayout (layout));
        processor->setRateAndBufferSizeDetails (48000.0, blockSize);
        processor->prepareToPlay (48000.0, blockSize);
    }

    ParameterManager& parameters() { return plugin->getParameterManager(); }
    RecordingCore& core() { return *plugin->recorder; }

    InstrumentedBrixolan* plugin = nullptr;
    std::unique_ptr<PluginAudioProcessor> processor;
};
} // namespace

// A 128-sample block carries controller events at 0, 0, 17 and 64. Splits fall only at 17 and 64:
// the event at 0 makes no empty sub-block, and its duplicate adds no second split.
TEST (PluginHost, MidiEventsCutTheBlockIntoSubBlocks)
{
    Host host;
    host.prepare (2, 2);

    juce::AudioBuffer<float> buffer (2, 128);
    buffer.clear();
    juce::MidiBuffer midi;
    for (int position : {0, 0, 17, 64})
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 64), position);

    host.processor->processBlock (buffer, midi);

    // The three sub-blocks are 0 to 17, 17 to 64 (47 samples) and 64 to 128 (64 samples).
    EXPECT_EQ (host.core().subBlocks, (std::vector<int>{17, 47, 64}));
}

TEST (PluginHost, BlockWithoutMidiIsOneSubBlock)
{
    Host host;
    host.prepare (2, 2, 512);

    // A zero-length block never reaches the engine, so nothing is expected. A block of 1 or 512
    // samples arrives as exactly one call.
    for (int numSamples : {0, 1, 512})
    {
        // The same core collects entries across all three iterations, so its record is emptied
        // before each block.
        host.core().subBlocks.clear();
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        juce::MidiBuffer midi;
        host.processor->processBlock (buffer, midi);
        EXPECT_EQ (host.core().subBlocks, numSamples > 0 ? std::vector<int>{numSamples} : std::vector<int>{});
    }
}

TEST (PluginHost, MonoInputFeedsChannelZeroToBothEngineInputs)
{
    Host host;
    // The block still has two channels because the output is stereo. Only channel 0 carries input.
    host.prepare (1, 2, 4);

    juce::AudioBuffer<float> buffer (2, 4);
    for (int i = 0; i < 4; ++i)
    {
        buffer.setSample (0, i, 0.25f * (float)(i + 1));
        buffer.setSample (1, i, 9.0f); // garbage in the extra output channel must not reach the engine
    }
    juce::MidiBuffer midi;
    host.processor->processBlock (buffer, midi);

    // There is one recorded frame per sample: 0.25, 0.5, 0.75 and 1.0, each on both engine inputs.
    ASSERT_EQ (host.core().inputsSeen.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (host.core().inputsSeen[(size_t)i].first, 0.25f * (float)(i + 1));
        EXPECT_EQ (host.core().inputsSeen[(size_t)i].second, 0.25f * (float)(i + 1));
    }
}

// For each settings case, a mono-input render must equal, bit for bit, a stereo render whose two
// inputs carry the same signal.
TEST (PluginHost, MonoInputSoundsLikeTheSameSignalOnBothStereoChannels)
{
    using Settings = std::vector<std::pair<const char*, const char*>>;
    const Settings pannedTaps{{"Tap 2 Volume", "80"},
                              {"Tap 2 Panning", "-100"},
                              {"Tap 6 Volume", "60"},
                              {"Tap 6 Panning", "70"},
                              {"Tap 6 Stereo Spread", "-40"}};
    Settings loud = pannedTaps;
    loud.insert (loud.end(), {{"FX", "50"}, {"Output Volume", "7"}});

    struct Case
    {
        const char* name;
        Settings settings;
    };
    // The cases are the default state, panned taps with spread, and the panned taps again with FX
    // at 50 and output gain of +7 dB.
    const Case cases[] = {{"factory default", {}}, {"panned taps", pannedTaps}, {"FX 50 %, +7 dB", loud}};

    constexpr int blockSize = 256, numBlocks = 120;
    juce::Random random (11);
    std::vector<float> signal ((size_t)(blockSize * numBlocks));
    for (size_t i = 0; i < signal.size(); ++i) // sparse clicks over quiet noise
        signal[i] = (i % 5000 < 32 ? 0.8f : 0.0f) + 0.05f * (random.nextFloat() - 0.5f);

    /** Both output channels, rendered with the signal on one input channel or duplicated on two. */
    auto render = [&] (const Settings& settings, int inputs)
    {
        PluginAudioProcessor processor;
        auto& manager = processor.getPlugin().getParameterManager();
        for (const auto& [name, text] : settings)
            manager.getParameter (name)->setText (text, true);

        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (inputs));
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        EXPECT_TRUE (processor.setBusesLayout (layout));
        processor.setRateAndBufferSizeDetails (48000.0, blockSize);
        processor.prepareToPlay (48000.0, blockSize);

        juce::AudioBuffer<float> output (2, (int)signal.size());
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;

        for (int b = 0; b < numBlocks; ++b)
        {
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, signal.data() + b * blockSize, blockSize);
            if (inputs == 1)
                block.applyGain (1, 0, blockSize, 7.0f); // what a host leaves in an output-only channel

            // A controller cuts the block into sub-blocks.
            midi.clear();
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 0), 100);
            processor.processBlock (block, midi);

            for (int channel = 0; channel < 2; ++channel)
                output.copyFrom (channel, b * blockSize, block, channel, 0, blockSize);
        }
        return output;
    };

    for (const auto& c : cases)
    {
        // Each call builds a separate processor with the same settings. Any difference between the
        // two renders can come only from the input layout.
        const auto mono = render (c.settings, 1);
        const auto stereo = render (c.settings, 2);

        for (int channel = 0; channel < 2; ++channel)
        {
            int firstDifference = -1;
            // Compares with exact equality, not a tolerance. The search stops at the first
            // differing sample.
            for (int i = 0; i < mono.getNumSamples() && firstDifference < 0; ++i)
                if (mono.getSample (channel, i) != stereo.getSample (channel, i))
                    firstDifference = i;

            EXPECT_EQ (firstDifference, -1) << c.name << ", channel " << channel << ": "
                                            << mono.getSample (channel, juce::jmax (0, firstDifference)) << " vs "
                                            << stereo.getSample (channel, juce::jmax (0, firstDifference));
        }
        // Stops the check from passing on two silent renders: the stereo render's right channel
        // must have a peak above 0.1.
        EXPECT_GT (stereo.getMagnitude (1, 0, stereo.getNumSamples()), 0.1f) << c.name;
    }
}

// Only a mono or stereo input into a stereo output is accepted. A mono output, the three-channel
// and four-channel sets, and a disabled input are all rejected.
TEST (PluginHost, BusLayouts)
{
    PluginAudioProcessor processor;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    struct Case
    {
        juce::AudioChannelSet in, out;
        bool supported;
    };
    const Case cases[] = {{mono, stereo, true},
                          {stereo, stereo, true},
                          {mono, mono, false},
                          {stereo, mono, false},
                          {juce::AudioChannelSet::createLCR(), stereo, false},
                          {stereo, juce::AudioChannelSet::quadraphonic(), false},
                          {juce::AudioChannelSet::disabled(), stereo, false}};

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

// There are 172 host slots. Slot n is parameter-manager index n and has the identifier "p"
// followed by n. Indices 172 to 207 have no slot and report -1.
TEST (PluginHost, HostSlotsAreThePresetParametersInGroups)
{
    PluginAudioProcessor processor;
    const auto& hostParameters = processor.getParameters();
    auto& manager = processor.getPlugin().getParameterManager();

    ASSERT_EQ (hostParameters.size(), 172);
    for (int slot = 0; slot < 172; ++slot)
    {
        EXPECT_EQ (hostParameters[slot]->getName (100), manager.getNameOf (slot));
        EXPECT_EQ (processor.getPlugin().getHostSlotOf (slot), slot);

        // Stable, unique identifiers: LV2 and VST3 address parameters by them.
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (hostParameters[slot]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), "p" + juce::String (slot));
    }
    for (int index = 172; index <= 207; ++index)
        EXPECT_EQ (processor.getPlugin().getHostSlotOf (index), -1) << index;

    const auto groups = processor.getParameterTree().getSubgroups (false);
    // There are thirteen parameter groups. The first has the ID "g0" and the name Inputs, and the
    // last, Master Section, holds two parameters.
    ASSERT_EQ (groups.size(), 13);
    EXPECT_EQ (groups[0]->getID(), "g0");
    EXPECT_EQ (groups[0]->getName(), "Inputs");
    EXPECT_EQ (groups[12]->getName(), "Master Section");
    EXPECT_EQ (groups[12]->getParameters (false).size(), 2);

    EXPECT_EQ (hostParameters[161]->getName (6), "Master");
    // Texts describe the value asked about, not the current one.
    ASSERT_NE (manager.getParameter (170)->getNormalisedValue(), 0.5f);
    EXPECT_EQ (hostParameters[170]->getText (0.5f, 0), "50/50% (Dry/Wet)");
}

TEST (PluginHost, HostAutomationIsNotEchoedButEditorChangesAre)
{
    PluginAudioProcessor processor;
    HostListener listener;
    processor.addListener (&listener);
    auto& manager = processor.getPlugin().getParameterManager();

    processor.getParameters()[66]->setValue (0.5f); // "Tap 3 Feedback" from host automation
    // A value set by the host reaches the manager but is not reported back to the host listener.
    EXPECT_TRUE (listener.changed.empty());
    EXPECT_FLOAT_EQ (manager.getParameter (66)->getNormalisedValue(), 0.5f);

    manager.getParameter (66)->setNormalisedValue (0.25f, true); // the same parameter from the editor
    // A change marked as coming from the editor (second argument true) is reported, exactly once,
    // with its index.
    EXPECT_EQ (listener.changed, std::vector<int>{66});

    listener.changed.clear();
    // Flips each internal parameter without a host slot to the opposite end of its range. None of
    // them may notify the host. The null check skips indices that have no parameter.
    for (int index = 172; index <= 207; ++index)
        if (auto* parameter = manager.getParameter (index))
            parameter->setNormalisedValue (parameter->getNormalisedValue() > 0.5f ? 0.0f : 1.0f, true);
    EXPECT_TRUE (listener.changed.empty());

    processor.removeListener (&listener);
}

// "Processing Quality" follows the real-time or the offline quality, depending on setNonRealtime.
// The new choice shows after the next processed block.
TEST (PluginHost, OfflineRenderingUsesTheOfflineQuality)
{
    Host host;
    auto& manager = host.parameters();
    manager.getParameter (BasePlugin::realtimeQualityIndex)->setText ("Normal", true);
    manager.getParameter (BasePlugin::offlineQualityIndex)->setText ("Ultra", true);
    host.prepare (2, 2);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    auto quality = [&] { return manager.getParameter ("Processing Quality")->getText(); };

    host.processor->processBlock (buffer, midi);
    EXPECT_EQ (quality(), "Normal");

    host.processor->setNonRealtime (true);
    host.processor->processBlock (buffer, midi);
    EXPECT_EQ (quality(), "Ultra");

    host.processor->setNonRealtime (false);
    host.processor->processBlock (buffer, midi);
    EXPECT_EQ (quality(), "Normal");

    // A new real-time quality takes effect at once while rendering in real time.
    manager.getParameter (BasePlugin::realtimeQualityIndex)->setText ("High", true);
    EXPECT_EQ (quality(), "High");
}

TEST (PluginHost, GridTimeFollowsTempoNoteAndScale)
{
    Host host;
    auto& manager = host.parameters();
    FixedPlayHead playHead;
    host.processor->setPlayHead (&playHead);
    host.prepare (2, 2);

    manager.setText (Brixolan::delayTimeSyncIndex, "On");
    manager.setText (Brixolan::noteDurationIndex, "1/16");

    struct Case
    {
        const char* scale;
        double bpm, seconds;
    };
    const Case cases[] = {{"Full", 120.0, 0.125},
                          {"Dotted", 120.0, 0.1875},
                          {"Triplet", 120.0, 0.125 / 1.5},
                          {"Full", 90.0, 60.0 / (90.0 * 4.0)}};

    for (const auto& c : cases)
    {
        playHead.bpm = c.bpm;
        juce::AudioBuffer<float> buffer (2, 16);
        juce::MidiBuffer midi;
        // A block is processed after each tempo change, so the plug-in has seen the play head's
        // new tempo before the grid time is asked for.
        host.processor->processBlock (buffer, midi);
        manager.setText (Brixolan::noteScaleIndex, c.scale);
        EXPECT_NEAR (host.plugin->computeGridTime(), c.seconds, 1e-12) << c.scale << " at " << c.bpm;
    }

    // With sync off, the grid is the delay time in milliseconds: 250 gives 0.25 s.
    manager.setText (Brixolan::delayTimeSyncIndex, "Off");
    manager.setText (Brixolan::delayTimeIndex, "250");
    EXPECT_NEAR (host.plugin->computeGridTime(), 0.25, 1e-6);
}

// No play head is set and no block is processed, so the tempo is 120 BPM and a full 1/16 lasts
// 0.125 s.
TEST (PluginHost, SyncWithoutTempoFromTheHostUses120Bpm)
{
    PluginAudioProcessor processor;
    auto& plugin = static_cast<Brixolan&> (processor.getPlugin());
    plugin.getParameterManager().setText (Brixolan::delayTimeSyncIndex, "On");
    plugin.getParameterManager().setText (Brixolan::noteDurationIndex, "1/16");
    plugin.getParameterManager().setText (Brixolan::noteScaleIndex, "Full");
    EXPECT_DOUBLE_EQ (plugin.computeGridTime(), 0.125);
}

TEST (PluginHost, IdentityAndHostFacts)
{
    PluginAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Brixolan");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    // The factory default, then the factory library where it is installed (HostProgramsTest).
    EXPECT_GE (processor.getNumPrograms(), 1);
    // The plug-in offers the host no bypass parameter of its own.
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_STREQ (JucePlugin_Manufacturer, "Q7R Group Audio Software");
    EXPECT_STREQ (JucePlugin_Desc, "Multitap Sequenced Delay");
    EXPECT_STREQ (JucePlugin_VersionString, "1.2.2");
    EXPECT_EQ (JucePlugin_ManufacturerCode, 0x71377267); // 'q7rg'
    EXPECT_EQ (JucePlugin_PluginCode, 0x42583734);       // 'BX74'
    EXPECT_TRUE (juce::String (JucePlugin_LV2URI).startsWith ("http://"));
    // AAX's delay category is the bit 0x10 (ePlugInCategory_Delay); a bare word would not compile in an AAX build.
    EXPECT_STREQ (JUCE_STRINGIFY (JucePlugin_AAXCategory), "16");
}

namespace
{
// A Brixolan whose parameter manager is built and loaded from the given definition text. The text
// length comes from strlen, so the empty document has length zero.
struct ProductWithDefinitions : public Brixolan
{
    static ParameterManager* load (const char* text)
    {
        auto* manager = new ParameterManager (text, (int)std::strlen (text));
        manager->loadDefinitions();
        return manager;
    }

    explicit ProductWithDefinitions (const char* text)
        : Brixolan (load (text))
    {
    }
};
} // namespace

// The four documents are empty, truncated, wrapped in a different root element, or carrying an
// oddly spelled type and an unknown subtype. Each must still give a processor with no host
// parameters, a "Preset Name" parameter and no quality parameter.
TEST (PluginHost, DamagedDefinitionDocumentLeavesAWorkingPlugin)
{
    const char* documents[] = {
        "",
        "<PluginParameters application=\"Brixolan\"><param index=\"0\" name=\"Tap",
        "<Other><param index=\"0\" name=\"Tap 1 Input\" type=\"state\" auto=\"1\"/></Other>",
        "<PluginParameters><param index=\"3\" name=\"A\" type=\"Float\" auto=\"1\"/>"
        "<param index=\"4\" name=\"B\" type=\"float\" subtype=\"Nope\" auto=\"1\"/></PluginParameters>",
    };

    for (const char* document : documents)
    {
        PluginAudioProcessor processor (std::make_unique<ProductWithDefinitions> (document));
        auto& manager = processor.getPlugin().getParameterManager();

        EXPECT_EQ (processor.getParameters().size(), 0) << document;
        EXPECT_NE (manager.getParameter ("Preset Name"), nullptr);
        EXPECT_EQ (processor.getPlugin().getQualityParameter(), nullptr);

        processor.setRateAndBufferSizeDetails (44100.0, 64);
        processor.prepareToPlay (44100.0, 64);
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        // An impulse at sample 3 and a controller at sample 10 drive both the signal path and a
        // sub-block split. Every output sample must be finite.
        buffer.setSample (0, 3, 0.5f);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 1), 10);
        processor.processBlock (buffer, midi);
        for (int i = 0; i < 64; ++i)
            EXPECT_TRUE (std::isfinite (buffer.getSample (0, i)) && std::isfinite (buffer.getSample (1, i)));
    }
}

// The tail is the time of the last echo plus half a second of decay. Tail changes reach the host
// as a change report with latencyChanged set, delivered on the message thread.
TEST (PluginHost, TailLastsUntilTheLongestEchoDiesAwayAndTheHostIsToldWhenItChanges)
{
    PluginAudioProcessor processor;
    HostListener listener;
    processor.addListener (&listener);
    auto& manager = processor.getPlugin().getParameterManager();
    pumpMessages (100); // what the construction itself set in motion
    listener.reported.clear();

    // The factory default at 120 BPM (the tempo before a host gives one): no feedback, so the last sound is tap
    // 8's own, 7 steps of 1/16 in, plus half a second for its decay.
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 7 * 0.125 + 0.5);

    struct Case
    {
        const char* name;
        const char* text;
        double tail;
        bool told;
    };

    // The cases run in sequence on one processor, so each starts from the settings the earlier
    // ones left. For example, with tap 8's output off the latest remaining sound is 4 steps in: 4
    // × 0.125 + 0.5 = 1.0 s.
    const Case cases[] = {
        {"Tap 8 Panning", "-50", 7 * 0.125 + 0.5, false}, // moves nothing in time
        {"Tap 8 Output", "Off", 4 * 0.125 + 0.5, true},
        // Tap 1 (its direct signal muted) repeats every step at 1.2 x 100 % x 50 % = 0.6: 14 repeats fall by 60 dB.
        {"Master Feedback", "50", 14 * 0.125 + 0.5, true},
        // Tap 5 repeats every 5 steps at 1.2 x 50 % x 50 % = 0.3: 6 repeats fall by 60 dB.
        {"Tap 5 Feedback", "50", (4 + 5 * 6) * 0.125 + 0.5, true},
        // Tap 1 repeats at a loop gain of 1.2: the echoes never end.
        {"Master Feedback", "100", std::numeric_limits<double>::infinity(), true},
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (juce::String (testCase.name) + " " + testCase.text);
        manager.getParameter (testCase.name)->setText (testCase.text, true);
        // Hosts that read the tail while it changes get the new one at once; they are told on the message thread
        // within a poll of the tail watch.
        EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), testCase.tail);
        // The host is not told synchronously. The report arrives only once messages are pumped.
        EXPECT_TRUE (listener.reported.empty());
        pumpMessages (100);

        // A case that changes the tail produces exactly one report. The panning change, which
        // moves nothing in time, produces none.
        ASSERT_EQ (listener.reported.size(), testCase.told ? 1u : 0u);

        if (testCase.told)
            EXPECT_TRUE (listener.reported[0].latencyChanged);

        listener.reported.clear();
    }

    // A synchronised grid follows the host's tempo, from the audio thread; the host hears of it afterwards.
    manager.getParameter ("Master Feedback")->setText ("0", true);
    // Delivers and then discards the report for the feedback change, so the count below covers
    // only the tempo change.
    pumpMessages (100);
    listener.reported.clear();
    FixedPlayHead playHead;
    playHead.bpm = 60.0;
    processor.setPlayHead (&playHead);
    // At 60 BPM a 1/16 lasts 0.25 s. With the same 4-step last sound, the tail becomes 4 × 0.25 +
    // 0.5 = 1.5 s once a block has been processed.
    processor.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 4 * 0.25 + 0.5);
    pumpMessages (100);
    EXPECT_EQ (listener.reported.size(), 1u);
    // The tempo change was seen on the audio thread, but its report still reached the listener on
    // the message thread.
    EXPECT_TRUE (listener.onMessageThread);

    // playHead was declared after processor, so it is destroyed first. Clearing it here keeps the
    // processor from holding a pointer to a destroyed object.
    processor.setPlayHead (nullptr);
    processor.removeListener (&listener);
}

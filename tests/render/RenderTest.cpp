// Renders run in-process through the Renderer: what the plug-in hears and what comes out.

#include <gtest/gtest.h>

#include "DemoPhrase.h"
#include "MidiFileSchedule.h"
#include "RenderTestHelpers.h"
#include "Renderer.h"
#include "SessionSetup.h"
#include "plugin/PluginAudioProcessor.h"

using namespace RenderTestHelpers;

namespace
{
juce::Result renderWith (const juce::StringArray& arguments, const juce::File& folder, Renderer::Summary& summary)
{
    RenderOptions options;

    if (auto r = RenderOptions::parse (arguments, folder, options); r.failed())
        return r;

    juce::StringArray warnings;
    return Renderer::render (options, summary, warnings);
}

/** A MIDI file of one track at 480 ticks per quarter note holding the given events. */
juce::MidiFile midiFileWith (const std::vector<juce::MidiMessage>& events)
{
    juce::MidiMessageSequence track;

    for (const auto& event : events)
        track.addEvent (event);

    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    file.addTrack (track);
    return file;
}

bool writeMidiFile (const juce::File& file, const juce::MidiFile& midi)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && midi.writeTo (stream);
}

juce::MidiMessage controllerAt (double tick, int controller, int value)
{
    auto message = juce::MidiMessage::controllerEvent (1, controller, value);
    message.setTimeStamp (tick);
    return message;
}
} // namespace

TEST (RenderMidiSchedule, PlacesMessagesAtTheirSamples)
{
    auto tempoEvent = juce::MidiMessage::tempoMetaEvent (1000000); // 60 BPM
    tempoEvent.setTimeStamp (0.0);
    auto note = juce::MidiMessage::noteOn (1, 60, (juce::uint8)100);
    note.setTimeStamp (48.0);

    struct Case
    {
        const char* what;
        juce::MidiFile file;
        double tempo;
        juce::int64 expectedPosition; // of the controller at tick 96 (a fifth of a quarter note)
    };

    const Case cases[] = {
        {"no tempo in the file: the render's 120 BPM", midiFileWith ({controllerAt (96, 1, 64)}), 120.0, 4410},
        {"no tempo in the file: the render's 60 BPM", midiFileWith ({controllerAt (96, 1, 64)}), 60.0, 8820},
        {"the file's own 60 BPM wins", midiFileWith ({tempoEvent, controllerAt (96, 1, 64)}), 120.0, 8820},
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.what);
        const auto messages = MidiFileSchedule::schedule (testCase.file, 44100.0, testCase.tempo);

        ASSERT_EQ (messages.size(), 1u); // the tempo event is not passed on
        EXPECT_TRUE (messages[0].message.isControllerOfType (1));
        EXPECT_EQ (messages[0].samplePosition, testCase.expectedPosition);
    }

    // Events keep their order and every channel message is passed on.
    const auto both = MidiFileSchedule::schedule (midiFileWith ({controllerAt (96, 7, 1), note}), 44100.0, 120.0);
    ASSERT_EQ (both.size(), 2u);
    EXPECT_TRUE (both[0].message.isNoteOn());
    EXPECT_EQ (both[0].samplePosition, 2205);
    EXPECT_EQ (both[1].samplePosition, 4410);
}

TEST (RenderSession, PresetStateAndValuesReachThePlugin)
{
    ScratchFolder scratch;

    // A state whose MIDI map binds controller 5 to "Shuffle" and whose preset sets "Shuffle" and "FX".
    PluginAudioProcessor source;
    auto state = SessionSetup::readState (source);
    ASSERT_NE (state, nullptr);
    auto* map = state->getChildByName ("MidiControlMap");
    ASSERT_NE (map, nullptr);
    auto* assign = map->createNewChildElement ("assign");
    assign->setAttribute ("CC", 5);
    assign->setAttribute ("param", "Shuffle");
    state->writeTo (scratch["state.xml"]);

    scratch["preset.bxprs"].replaceWithText (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Preset author=\"Test\">\r\n  <Parameters>\r\n"
        "    <param name=\"FX\" value=\"80\"/>\r\n    <param name=\"Tap 2 Volume\" value=\"40\"/>\r\n"
        "    <param name=\"No Such Knob\" value=\"1\"/>\r\n  </Parameters>\r\n</Preset>\r\n");

    RenderOptions options;
    ASSERT_TRUE (RenderOptions::parse ({"--state",
                                        "state.xml",
                                        "--preset",
                                        "preset.bxprs",
                                        "--set",
                                        "tap 2 volume=55",
                                        "--quality",
                                        "ultra",
                                        "--cc",
                                        "1=FX"},
                                       scratch.folder,
                                       options)
                     .wasOk());

    PluginAudioProcessor processor;
    juce::StringArray warnings;
    const auto applied = SessionSetup::apply (processor, options, warnings);
    ASSERT_TRUE (applied.wasOk()) << applied.getErrorMessage();

    auto result = SessionSetup::readState (processor);
    ASSERT_NE (result, nullptr);
    const auto values = SessionSetup::parameterValues (*result);

    EXPECT_EQ (values["FX"], "80");           // from the preset
    EXPECT_EQ (values["Tap 2 Volume"], "55"); // --set after the preset, name matched ignoring case
    EXPECT_EQ (values["Real-time Processing Quality"], "Ultra");
    EXPECT_EQ (values["Offline Processing Quality"], "Ultra");
    EXPECT_EQ (warnings.size(), 1);
    EXPECT_TRUE (warnings[0].contains ("No Such Knob")) << warnings[0];

    // Both bindings: the state's and --cc's.
    juce::StringArray bindings;

    for (auto* entry : result->getChildByName ("MidiControlMap")->getChildWithTagNameIterator ("assign"))
        bindings.add (entry->getStringAttribute ("CC") + "=" + entry->getStringAttribute ("param"));

    EXPECT_EQ (bindings.joinIntoString (";"), "1=FX;5=Shuffle");
}

TEST (RenderDemo, IsNotSilentAndEchoesOnTheSixteenthGrid)
{
    ScratchFolder scratch;
    Renderer::Summary wetSummary, drySummary;

    // The factory default at 120 BPM, and the same with "FX" at 0 %: the dry gain is 1 at both settings, so
    // their difference is the echoes alone.
    ASSERT_TRUE (renderWith ({"--quiet"}, scratch.folder, wetSummary).wasOk());
    scratch["brixolan-demo.wav"].moveFileTo (scratch["wet.wav"]);
    ASSERT_TRUE (renderWith ({"--quiet", "--tail", juce::String (wetSummary.tailSeconds), "--set", "FX=0"},
                             scratch.folder,
                             drySummary)
                     .wasOk());

    const auto wet = readAudio (scratch["wet.wav"]);
    const auto dry = readAudio (scratch["brixolan-demo.wav"]);
    ASSERT_EQ (wet.getNumSamples(), dry.getNumSamples());
    EXPECT_GT (wetSummary.peak[0], 0.01f);
    EXPECT_GT (wetSummary.rms[1], 0.001);

    // Preparing and processing are timed apart; both lie within the render, beside reading and writing.
    EXPECT_GT (wetSummary.prepareSeconds, 0.0);
    EXPECT_GT (wetSummary.processSeconds, 0.0);
    EXPECT_LE (wetSummary.prepareSeconds + wetSummary.processSeconds, wetSummary.renderSeconds);

    juce::AudioBuffer<float> echoes (wet);

    for (int channel = 0; channel < 2; ++channel)
        echoes.addFrom (channel, 0, dry, channel, 0, dry.getNumSamples(), -1.0f);

    auto energy = [&echoes] (double from, double to)
    {
        const auto start = (int)(from * DemoPhrase::sampleRate);
        const auto end = (int)(to * DemoPhrase::sampleRate);
        return rms (echoes, 0, start, end) + rms (echoes, 1, start, end);
    };

    // The first hit stands alone for five sixteenths (0.125 s each at 120 BPM). The factory default has no
    // feedback, so its echoes are the taps with a level: taps 3, 4 and 5 at two, three and four steps (tap 8's
    // at seven steps falls on the next hit). Every echo starts on the grid.
    const double step = DemoPhrase::sixteenthSeconds (120.0);
    ASSERT_EQ (DemoPhrase::hitSteps()[1], 6);
    // A new instance's delays rise from 0 to their grid positions when it first starts, so the first hit's
    // echoes sweep in from shorter delays: a faint trace before the grid, far below the echoes themselves.
    EXPECT_LT (energy (0.0, 2 * step - 0.002), 1.0e-3);

    for (int k = 2; k <= 4; ++k)
    {
        SCOPED_TRACE ("sixteenth " + juce::String (k));
        const double onGrid = energy (k * step, k * step + 0.02);
        const double justBefore = energy (k * step - 0.025, k * step - 0.002);
        EXPECT_GT (onGrid, 1.0e-3);
        EXPECT_GT (onGrid, 2.0 * justBefore);
    }
}

TEST (RenderMidi, ControllerMovesFxAtItsSample)
{
    ScratchFolder scratch;
    constexpr double sampleRate = 44100.0;

    // A constant input; every tap silent, so the output is the dry signal times the dry gain. "FX" at 0 % has a
    // dry gain of 1, at 100 % (controller value 127) a dry gain of 0.
    const auto input = makeSignal (2, 22050, [] (int, int) { return 0.5f; });
    ASSERT_TRUE (writeFloatWav (scratch["in.wav"], input, sampleRate));
    ASSERT_TRUE (writeMidiFile (scratch["fx.mid"], midiFileWith ({controllerAt (96, 1, 127)})));
    const int expectedSample = 4410; // tick 96 of 480 per quarter note at 120 BPM

    juce::StringArray arguments{"--quiet", "--tail", "0", "--cc", "1=FX", "--set", "FX=0", "--midi", "fx.mid"};

    for (int tap = 1; tap <= 16; ++tap)
        arguments.addArray ({"--set", "Tap " + juce::String (tap) + " Volume=0"});

    for (const int blockSize : {512, 4410, 1})
    {
        SCOPED_TRACE ("block size " + juce::String (blockSize));
        auto withBlocks = arguments;
        withBlocks.addArray ({"--block-size", juce::String (blockSize), "in.wav", "out.wav"});
        Renderer::Summary summary;
        const auto result = renderWith (withBlocks, scratch.folder, summary);
        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        EXPECT_EQ (summary.midiMessages, 1);

        const auto output = readAudio (scratch["out.wav"]);
        ASSERT_EQ (output.getNumSamples(), input.getNumSamples());

        // The dry gain leaves 1 at the controller's sample and glides to 0, which it reaches exactly.
        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_EQ (output.getSample (channel, expectedSample - 1), 0.5f);
            EXPECT_LT (output.getSample (channel, expectedSample), 0.5f);
            EXPECT_GT (output.getSample (channel, expectedSample), 0.49f);
            EXPECT_EQ (output.getSample (channel, output.getNumSamples() - 1), 0.0f);
        }
    }
}

TEST (RenderBlocks, BlockSizeOneAndFourThousandAreIdentical)
{
    ScratchFolder scratch;
    constexpr double sampleRate = 44100.0;
    ASSERT_TRUE (writeFloatWav (scratch["in.wav"], neverSilent (2, 44100, sampleRate), sampleRate));
    const juce::StringArray common{"--quiet",
                                   "--quality",
                                   "Ultra",
                                   "--set",
                                   "Master Feedback=60",
                                   "--set",
                                   "Shuffle=35",
                                   "--set",
                                   "Tap 2 Volume=80",
                                   "--set",
                                   "Tap 6 Volume=50",
                                   "--set",
                                   "Tap 6 Feedback=70",
                                   "--set",
                                   "Tap 6 Filter Type=LP",
                                   "--tail",
                                   "1",
                                   "in.wav"};

    for (const int blockSize : {1, 4096})
    {
        auto arguments = common;
        arguments.addArray ({"out-" + juce::String (blockSize) + ".wav", "--block-size", juce::String (blockSize)});
        Renderer::Summary summary;
        const auto result = renderWith (arguments, scratch.folder, summary);
        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    }

    const auto small = readAudio (scratch["out-1.wav"]);
    const auto large = readAudio (scratch["out-4096.wav"]);
    ASSERT_EQ (small.getNumSamples(), large.getNumSamples());
    ASSERT_GT (small.getNumSamples(), 0);

    for (int channel = 0; channel < 2; ++channel)
    {
        int firstDifference = -1;

        for (int i = 0; i < small.getNumSamples() && firstDifference < 0; ++i)
            if (small.getSample (channel, i) != large.getSample (channel, i))
                firstDifference = i;

        EXPECT_EQ (firstDifference, -1) << "channel " << channel;
    }
}

TEST (RenderTail, DefaultLastsUntilTheLongestEchoDiesAway)
{
    struct Case
    {
        juce::StringArray settings;
        double tempo;
        double expectedSeconds;
    };

    // The factory default's levels, feedback and grid, so the cases do not depend on how the defaults reach the
    // plug-in: at 120 BPM without feedback (master feedback 0 %) the last sound is tap 8's own at 7 steps of
    // 0.125 s, plus half a second for its decay.
    const juce::StringArray factoryDefault{"Tap 1 Volume=100",
                                           "Tap 3 Volume=21",
                                           "Tap 4 Volume=51",
                                           "Tap 5 Volume=100",
                                           "Tap 8 Volume=66",
                                           "Tap 1 Feedback=100",
                                           "Master Feedback=0",
                                           "Mute Tap 1 Direct Signal=On",
                                           "Shuffle=0",
                                           "Delay Time Sync=On",
                                           "Delay Time Duration=1/16",
                                           "Delay Time Note Scale=Full"};

    const Case cases[] = {
        {{}, 120.0, 7 * 0.125 + 0.5},
        {{}, 60.0, 7 * 0.25 + 0.5},
        {{"Tap 8 Volume=0"}, 120.0, 4 * 0.125 + 0.5},
        {{"Tap 8 Output=Off"}, 120.0, 4 * 0.125 + 0.5},
        {{"Shuffle=100", "Tap 5 Volume=0", "Tap 8 Volume=0"}, 120.0, (3 + 0.375) * 0.125 + 0.5},
        // Repeats of tap 8 every 8 steps at 1.2 x 50 % x 50 % = 0.3 each: 6 repeats fall by 60 dB.
        {{"Master Feedback=50", "Tap 8 Feedback=50"}, 120.0, (7 + 8 * 6) * 0.125 + 0.5},
        {{"Master Feedback=100", "Tap 1 Feedback=100"}, 120.0, SessionSetup::maximumDefaultTail},
        {{"Delay Time Sync=Off", "Delay Time=200"}, 120.0, 7 * 0.2 + 0.5},
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.settings.joinIntoString (", ").toStdString());
        RenderOptions options;
        options.parameterSettings = factoryDefault;
        options.parameterSettings.addArray (testCase.settings);

        PluginAudioProcessor processor;
        juce::StringArray warnings;
        ASSERT_TRUE (SessionSetup::apply (processor, options, warnings).wasOk());
        EXPECT_NEAR (SessionSetup::suggestTailSeconds (processor, testCase.tempo), testCase.expectedSeconds, 1.0e-9);
    }
}

// brixolan-render as a user meets it: the built program, its options, its files and its errors.

#include <gtest/gtest.h>

#include "RenderTestHelpers.h"

using namespace RenderTestHelpers;

namespace
{
// Text that no render produces, so outputKept can tell an untouched out.wav from anything a
// renderer wrote; as text rather than audio, it can be compared as a whole string.
const juce::String keptContent ("an earlier render the user wants to keep");

/** The files every case can refer to by name, in a scratch folder that is the program's working folder. */
struct Fixture
{
    // Builds every input once; all cases of a test then share this folder, and only out.wav is
    // reset between them.
    Fixture()
    {
        // Stereo, 22050 samples at 44100 Hz (half a second); the format test expects its output to
        // be this length plus the tail.
        writeFloatWav (scratch["in.wav"], neverSilent (2, 22050, 44100.0), 44100.0);
        // Mono at another rate, 14400 samples at 48000 Hz (0.3 s), so the format test can check
        // that the output rate follows the input and that a mono input still gives two channels.
        writeFloatWav (scratch["mono.wav"], neverSilent (1, 14400, 48000.0), 48000.0);
        // An audio extension over text content, so rejecting it ("cannot read") depends on the
        // file's bytes, not its name.
        scratch["text.wav"].replaceWithText ("this is not audio");
        scratch["notmidi.mid"].replaceWithText ("this is not MIDI");
        // Serves as a wrong input, a wrong output, and a path step in "sub/../in.wav", which must
        // still be recognised as the input.
        scratch["sub"].createDirectory();
        // link.wav points at in.wav, so writing to link.wav must be refused as overwriting the
        // input although the names differ.
        scratch["in.wav"].createSymbolicLink (scratch["link.wav"], true);
        scratch["preset.bxprs"].replaceWithText (
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<Preset><Parameters><param name=\"FX\" value=\"80\"/></Parameters></Preset>\r\n");
        // This and the next two have plausible extensions but the wrong root element or
        // application attribute; the cases expect "is not a preset" or "is not a Brixolan state
        // document".
        scratch["state-as-preset.bxprs"].replaceWithText ("<PluginState application=\"Brixolan\"/>");
        scratch["preset-as-state.xml"].replaceWithText ("<Preset><Parameters/></Preset>");
        scratch["other-product.xml"].replaceWithText ("<PluginState application=\"Other\"/>");
    }

    /** Writes out.wav with content that no failed render may touch. */
    void resetOutput() const { scratch["out.wav"].replaceWithText (keptContent); }

    // A missing file loads as empty text, so a deleted out.wav fails this check as surely as a
    // rewritten one.
    bool outputKept() const { return scratch["out.wav"].loadFileAsString() == keptContent; }

    /** Temporary files of an unfinished render (JUCE names them "<name>_temp<number>"). */
    juce::StringArray leftovers() const
    {
        juce::StringArray names;

        // Lists files only, without descending or following links; any name containing "_temp"
        // counts as a leftover.
        for (const auto& entry : juce::RangedDirectoryIterator (scratch.folder,
                                                                false,
                                                                "*",
                                                                juce::File::findFiles,
                                                                juce::File::FollowSymlinks::no))
            if (entry.getFile().getFileName().contains ("_temp"))
                names.add (entry.getFile().getFileName());

        return names;
    }

    // The relative names in every case resolve here, because this folder is also the program's
    // working folder.
    ScratchFolder scratch;
};

struct FailureCase
{
    juce::StringArray arguments;
    int exitCode;
    // Matched with contains, so a fragment such as "--block-size needs" accepts any message that
    // includes it.
    const char* message;
};
} // namespace

TEST (RenderCommandLine, BadInputStopsWithAMessageAndLeavesTheOutputAlone)
{
    // Status 2 is for a command line that cannot be parsed; status 1 for one that parses but whose
    // files or parameter values are refused.
    const FailureCase cases[] = {
        // Mistakes in the command line itself: exit status 2.
        {{"--bogus", "in.wav", "out.wav"}, 2, "unknown option \"--bogus\""},
        {{"--offline=yes", "in.wav", "out.wav"}, 2, "unknown option"},
        {{"in.wav"}, 2, "both an input and an output"},
        {{"in.wav", "out.wav", "more.wav"}, 2, "too many file names"},
        {{"--preset"}, 2, "--preset needs a value"},
        {{"--tempo", "0", "in.wav", "out.wav"}, 2, "--tempo needs beats per minute"},
        {{"--tempo", "fast", "in.wav", "out.wav"}, 2, "--tempo needs beats per minute"},
        {{"--block-size", "0", "in.wav", "out.wav"}, 2, "--block-size needs"},
        {{"--block-size", "12.5", "in.wav", "out.wav"}, 2, "--block-size needs"},
        {{"--quality", "Best", "in.wav", "out.wav"}, 2, "--quality needs Draft, Normal, High or Ultra"},
        {{"--tail", "-1", "in.wav", "out.wav"}, 2, "--tail needs seconds"},
        {{"--set", "FX", "in.wav", "out.wav"}, 2, "--set needs \"Parameter Name=value\""},
        {{"--cc", "128=FX", "in.wav", "out.wav"}, 2, "--cc needs"},

        // Files.
        {{"missing.wav", "out.wav"}, 1, "input file not found"},
        {{"text.wav", "out.wav"}, 1, "cannot read"},
        {{"sub", "out.wav"}, 1, "is a folder"},
        {{"in.wav", "in.wav"}, 1, "would overwrite the input"},
        {{"in.wav", "sub/../in.wav"}, 1, "would overwrite the input"},
        {{"in.wav", "link.wav"}, 1, "would overwrite the input"},
        {{"--midi", "notmidi.mid", "in.wav", "notmidi.mid"}, 1, "would overwrite the MIDI file"},
        {{"in.wav", "nowhere/out.wav"}, 1, "output folder does not exist"},
        {{"in.wav", "sub"}, 1, "output is a folder"},
        {{"in.wav", "out.mp3"}, 1, "cannot write \".mp3\" files"},
        {{"--midi", "missing.mid", "in.wav", "out.wav"}, 1, "MIDI file not found"},
        {{"--midi", "notmidi.mid", "in.wav", "out.wav"}, 1, "not a standard MIDI file"},
        {{"--preset", "missing.bxprs", "in.wav", "out.wav"}, 1, "preset file not found"},
        {{"--preset", "state-as-preset.bxprs", "in.wav", "out.wav"}, 1, "is not a preset"},
        {{"--state", "missing.xml", "in.wav", "out.wav"}, 1, "state file not found"},
        {{"--state", "preset-as-state.xml", "in.wav", "out.wav"}, 1, "is not a Brixolan state document"},
        {{"--state", "other-product.xml", "in.wav", "out.wav"}, 1, "is not a Brixolan state document"},

        // Parameters: names as the plug-in shows them, values by the parameter's own text rules.
        {{"--set", "No Such Knob=3", "in.wav", "out.wav"}, 1, "unknown parameter \"No Such Knob\""},
        {{"--set", "FX=", "in.wav", "out.wav"}, 1, "no value for \"FX\""},
        {{"--set", "FX=150", "in.wav", "out.wav"}, 1, "\"FX\" cannot be \"150\""},
        {{"--set", "Tap 3 Delay=x20", "in.wav", "out.wav"}, 1, "\"Tap 3 Delay\" cannot be \"x20\""},
        {{"--set", "Tap 3 Input=maybe", "in.wav", "out.wav"}, 1, "\"Tap 3 Input\" cannot be \"maybe\""},
        {{"--set", "Delay Time Duration=1/3", "in.wav", "out.wav"}, 1, "cannot be \"1/3\""},
        {{"--set", "Processing Quality=Best", "in.wav", "out.wav"}, 1, "cannot be \"Best\""},
        {{"--cc", "1=No Such Knob", "in.wav", "out.wav"}, 1, "unknown parameter \"No Such Knob\""},
    };

    Fixture fixture;

    // Each case must leave the shared files as it found them, since the next case reuses them.
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.arguments.joinIntoString (" ").toStdString());
        // Reset before every case so that a case which did write out.wav cannot decide the next
        // case's check.
        fixture.resetOutput();
        juce::String output;

        EXPECT_EQ (runRenderer (testCase.arguments, fixture.scratch.folder, output), testCase.exitCode) << output;
        EXPECT_TRUE (output.contains (testCase.message)) << output;
        EXPECT_TRUE (fixture.outputKept());
        // Checked per case, so a temporary file is blamed on the case that left it rather than on
        // a later one.
        EXPECT_TRUE (fixture.leftovers().isEmpty()) << fixture.leftovers().joinIntoString (", ");
    }
}

// The output's extension chooses container and sample format, and the program names its choice; a
// name with no extension gets WAV.
TEST (RenderCommandLine, WritesTheFormatTheOutputNameAsksFor)
{
    struct Case
    {
        const char* input;
        const char* output;
        double sampleRate;
        const char* description;
    };

    const Case cases[] = {
        {"in.wav", "out.wav", 44100.0, "WAV, 32-bit float"},
        {"in.wav", "no-extension", 44100.0, "WAV, 32-bit float"},
        {"in.wav", "out.aiff", 44100.0, "AIFF, 24-bit"},
        {"mono.wav", "out.flac", 48000.0, "FLAC, 24-bit"},
        {"mono.wav", "out.ogg", 48000.0, "Ogg Vorbis"},
    };

    Fixture fixture;

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.output);
        fixture.resetOutput();
        juce::String output;

        // A 0.25 s tail gives an exact expected length: 22050 + round(0.25 × 44100) = 33075
        // samples for in.wav, and 14400 + 12000 = 26400 for mono.wav; ASSERT_EQ ends the test
        // here, since there would be no file to read.
        ASSERT_EQ (runRenderer ({"--tail", "0.25", testCase.input, testCase.output}, fixture.scratch.folder, output), 0)
            << output;
        EXPECT_TRUE (output.contains (testCase.description)) << output;
        EXPECT_TRUE (output.contains ("real-time factor")) << output;
        EXPECT_TRUE (fixture.leftovers().isEmpty());

        // Filled by readAudio with the rate stored in the rendered file.
        double sampleRate = 0.0;
        const auto input = readAudio (fixture.scratch[testCase.input]);
        const auto rendered = readAudio (fixture.scratch[testCase.output], &sampleRate);

        // The rate follows the input; the output is stereo even for a mono input, because the echoes are
        // placed across the stereo field.
        EXPECT_EQ (sampleRate, testCase.sampleRate);
        EXPECT_EQ (rendered.getNumChannels(), 2);

        // For Ogg only a lower bound is checked; every other format must match the input length
        // plus the tail exactly.
        if (juce::String (testCase.output).endsWith (".ogg"))
            EXPECT_GE (rendered.getNumSamples(), input.getNumSamples()); // Vorbis may pad its last page
        else
            EXPECT_EQ (rendered.getNumSamples(), input.getNumSamples() + juce::roundToInt (0.25 * testCase.sampleRate));
    }
}

// With no arguments the program renders a built-in demo to brixolan-demo.wav in the working
// folder; --help alone prints usage and writes nothing.
TEST (RenderCommandLine, HelpAndDemoNeedNoFiles)
{
    Fixture fixture;
    juce::String output;

    ASSERT_EQ (runRenderer ({"--help"}, fixture.scratch.folder, output), 0);
    EXPECT_TRUE (output.contains ("Usage:"));
    EXPECT_TRUE (output.contains ("--preset FILE"));
    // Checked before the no-argument run, which is the one that creates this file.
    EXPECT_FALSE (fixture.scratch["brixolan-demo.wav"].exists());

    ASSERT_EQ (runRenderer ({}, fixture.scratch.folder, output), 0) << output;
    EXPECT_TRUE (output.contains ("brixolan-demo.wav"));
    // The demo reports levels (peak, RMS) and timings (preparation time, real-time factor) besides
    // the file name.
    EXPECT_TRUE (output.contains ("peak"));
    EXPECT_TRUE (output.contains ("RMS"));
    EXPECT_TRUE (output.contains ("prepared in"));
    EXPECT_TRUE (output.contains ("real-time factor"));
    // Stereo like every other render here, whatever the source.
    EXPECT_EQ (readAudio (fixture.scratch["brixolan-demo.wav"]).getNumChannels(), 2);
}

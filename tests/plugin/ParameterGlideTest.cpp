// Parameter moves through the whole plug-in, the way a host plays them: controller moves at their exact samples
// and automation once per host block, at several block sizes. A move must glide, never jump or step.

#include <gtest/gtest.h>

#include "parameters/ParameterManager.h"
#include "plugin/Brixolan.h"
#include "plugin/PluginAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using Settings = std::vector<std::pair<const char*, const char*>>;

struct ControllerMove
{
    int sample;
    int value;
};

constexpr int movedController = 1;
constexpr int blockSizes[] = {1, 61, 512, 4096};

/** A fresh plug-in on stereo buses, with the settings applied before its first block and the moved parameter on
    controller 1.
*/
struct HostedPlugin
{
    HostedPlugin (double sampleRate, int blockSize, const Settings& settings, const char* moved)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        EXPECT_TRUE (processor.setBusesLayout (layout));
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        for (const auto& [name, text] : settings)
            setText (name, text);

        if (moved != nullptr)
            if (auto* parameter = parameters().getParameter (moved))
                processor.getPlugin().getMidiControlMap().assign (parameter, movedController);
    }

    ParameterManager& parameters() { return processor.getPlugin().getParameterManager(); }

    void setText (const char* name, const char* text)
    {
        auto* parameter = parameters().getParameter (name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setText (text, true);
    }

    /** The left output for the input on both channels, in host blocks of blockSize samples. */
    std::vector<float> play (const std::vector<float>& input, int blockSize, const std::vector<ControllerMove>& moves)
    {
        const int total = (int)input.size();
        std::vector<float> output ((size_t)total);
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int start = 0; start < total; start += blockSize)
        {
            const int count = std::min (blockSize, total - start);
            buffer.setSize (2, count, false, false, true);

            for (int channel = 0; channel < 2; ++channel)
                std::copy (input.begin() + start, input.begin() + start + count, buffer.getWritePointer (channel));

            juce::MidiBuffer midi;

            for (const auto& move : moves)
                if (move.sample >= start && move.sample < start + count)
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, movedController, move.value),
                                   move.sample - start);

            processor.processBlock (buffer, midi);
            std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + count, output.begin() + start);
        }

        return output;
    }

    PluginAudioProcessor processor;
};

std::vector<float> sine (double sampleRate, int count, float amplitude)
{
    std::vector<float> samples ((size_t)count);

    for (int i = 0; i < count; ++i)
        samples[(size_t)i] =
            amplitude * (float)std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / sampleRate);

    return samples;
}

float largestStep (const std::vector<float>& samples, int from = 1)
{
    float largest = 0.0f;

    for (size_t i = (size_t)std::max (from, 1); i < samples.size(); ++i)
        largest = std::max (largest, std::abs (samples[i] - samples[i - 1]));

    return largest;
}

Settings silentTaps()
{
    Settings settings;

    for (const char* name : {"Tap 1 Volume",
                             "Tap 2 Volume",
                             "Tap 3 Volume",
                             "Tap 4 Volume",
                             "Tap 5 Volume",
                             "Tap 6 Volume",
                             "Tap 7 Volume",
                             "Tap 8 Volume",
                             "Tap 9 Volume",
                             "Tap 10 Volume",
                             "Tap 11 Volume",
                             "Tap 12 Volume",
                             "Tap 13 Volume",
                             "Tap 14 Volume",
                             "Tap 15 Volume",
                             "Tap 16 Volume"})
        settings.push_back ({name, "0"});

    return settings;
}

Settings with (Settings settings, const Settings& more)
{
    settings.insert (settings.end(), more.begin(), more.end());
    return settings;
}

/** Only tap 1 sounds, wet only, without repeats: what the tap does is all that is heard. */
Settings tapOneAlone (const Settings& more)
{
    return with (with (silentTaps(),
                       {{"Tap 1 Volume", "100"},
                        {"Tap 1 Panning", "0"},
                        {"Tap 1 Filter Type", "Off"},
                        {"FX", "100"},
                        {"Master Feedback", "0"}}),
                 more);
}
} // namespace

// A move at one sample from a setting to another and back, on a 1 kHz sine: with the glide no sample-to-sample
// jump exceeds the larger of the two settings' own largest steps by more than 1 % of full scale. An instant
// switch jumps by the difference between the two sounds at once.
TEST (ParameterGlide, StepsGlideWithoutAJumpAtEveryBlockSize)
{
    struct Case
    {
        const char* name;
        Settings settings;
        const char* moved;
        int away; // controller value from the first move to the second
        int back;
    };

    const Case cases[] = {
        // From 0 dB to the minimum and back (controller 64 is +0.14 dB); the taps are silent, FX 0 % is dry only.
        {"Output Volume", with (silentTaps(), {{"FX", "0"}, {"Output Volume", "0"}}), "Output Volume", 0, 64},
        // From the dry sine to the factory taps alone, and back.
        {"FX", {{"FX", "0"}}, "FX", 127, 0},
        // Tap 1 without its direct signal has nothing to repeat (no feedback): silence, then the sine, then silence.
        {"Mute Tap 1 Direct Signal",
         tapOneAlone ({{"Mute Tap 1 Direct Signal", "On"}}),
         "Mute Tap 1 Direct Signal",
         0,
         127},
        // A low-pass at 200 Hz switched out and back in.
        {"Tap 1 Filter Type",
         tapOneAlone (
             {{"Mute Tap 1 Direct Signal", "Off"}, {"Tap 1 Filter Type", "LP"}, {"Master Filter Cutoff", "200"}}),
         "Tap 1 Filter Type",
         0,
         32},
        // The same through the master filter; turning it off also clears every tap's filter.
        {"Master Filter Type",
         tapOneAlone ({{"Mute Tap 1 Direct Signal", "Off"},
                       {"Tap 1 Filter Type", "Master Filter"},
                       {"Master Filter Type", "LP"},
                       {"Master Filter Cutoff", "200"}}),
         "Master Filter Type",
         0,
         42},
    };

    constexpr double sampleRate = 44100.0;
    constexpr int length = 11025;
    const std::vector<ControllerMove> moves{{3000, 0}, {7000, 0}};
    const auto input = sine (sampleRate, length, 0.5f);

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        const std::vector<ControllerMove> caseMoves{{moves[0].sample, testCase.away}, {moves[1].sample, testCase.back}};

        // Each setting held throughout, from a fresh start: the sounds the move goes between.
        float ownStep = 0.0f;

        for (const int value : {-1, testCase.away, testCase.back})
        {
            HostedPlugin held (sampleRate, 512, testCase.settings, nullptr);

            if (value >= 0)
                held.parameters().getParameter (testCase.moved)->setNormalisedValue ((float)value / 127.0f, true);

            // The first samples are the taps' own start (their lines begin empty), not part of any move.
            ownStep = std::max (ownStep, largestStep (held.play (input, 512, {}), 2000));
        }

        ASSERT_GT (ownStep, 0.0f);

        for (const int blockSize : blockSizes)
        {
            SCOPED_TRACE ("block size " + std::to_string (blockSize));
            HostedPlugin plugin (sampleRate, blockSize, testCase.settings, testCase.moved);
            const auto output = plugin.play (input, blockSize, caseMoves);
            EXPECT_LE (largestStep (output, 2000), ownStep + 0.01f);
        }
    }
}

// A 20 ms controller ramp (one controller step every 14 samples) on a constant input: the gain that reaches the
// output changes smoothly, its second difference small at every sample; and since controller moves land at their
// samples, every host block size gives the same output.
TEST (ParameterGlide, RampsHaveNoStepsAndDoNotDependOnTheBlockSize)
{
    struct Case
    {
        const char* name;
        Settings settings;
        int from;
        int to;
    };

    // Taps silent, so the output is the input times the dry gain times the output gain.
    const Case cases[] = {
        {"Output Volume", with (silentTaps(), {{"FX", "0"}}), 64, 0},
        {"FX", with (silentTaps(), {{"FX", "0"}}), 0, 127},
    };

    constexpr double sampleRate = 44100.0;
    constexpr float level = 0.5f;
    const std::vector<float> input (8820, level);
    const int rampStart = 2000;
    const int rampLength = (int)(0.02 * sampleRate);

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        std::vector<ControllerMove> ramp;
        const int steps = std::abs (testCase.to - testCase.from);

        for (int k = 0; k <= steps; ++k)
            ramp.push_back (
                {rampStart + k * rampLength / steps, testCase.from + (testCase.to > testCase.from ? k : -k)});

        std::vector<float> reference;

        for (const int blockSize : blockSizes)
        {
            SCOPED_TRACE ("block size " + std::to_string (blockSize));
            HostedPlugin plugin (sampleRate, blockSize, testCase.settings, testCase.name);
            const auto output = plugin.play (input, blockSize, ramp);

            float largestBend = 0.0f;

            for (size_t i = (size_t)rampStart; i < output.size(); ++i)
                largestBend =
                    std::max (largestBend, std::abs (output[i] - 2.0f * output[i - 1] + output[i - 2]) / level);

            // A controller step moves a gain by up to 0.03; one sample of the glide passes on under 0.5 % of it.
            EXPECT_LT (largestBend, 1.0e-3f);
            EXPECT_EQ (output.back(), 0.0f); // both ramps end at no gain, and the glide ends on its target

            if (reference.empty())
                reference = output;
            else
                EXPECT_EQ (output, reference);
        }
    }
}

// The glide takes the same time at every rate: 5 ms after a step the gain has gone 1 - 1/e of the way, 15 ms
// after it 1 - 1/e^3.
TEST (ParameterGlide, GlideHasTheSameShapeAtEveryRate)
{
    for (const double sampleRate : {22050.0, 44100.0, 96000.0, 192000.0})
    {
        SCOPED_TRACE (sampleRate);
        const int step = (int)(0.05 * sampleRate);
        HostedPlugin plugin (sampleRate,
                             512,
                             with (silentTaps(), {{"FX", "0"}, {"Output Volume", "0"}}),
                             "Output Volume");
        const auto output = plugin.play (std::vector<float> ((size_t)(0.15 * sampleRate), 1.0f), 512, {{step, 0}});

        EXPECT_FLOAT_EQ (output[(size_t)step - 1], 1.0f);
        EXPECT_NEAR (output[(size_t)step + (size_t)std::lround (0.005 * sampleRate) - 1], std::exp (-1.0f), 0.01f);
        EXPECT_NEAR (output[(size_t)step + (size_t)std::lround (0.015 * sampleRate) - 1], std::exp (-3.0f), 0.01f);
        EXPECT_EQ (output.back(), 0.0f); // the glide ends on its target
    }
}

// A new instance plays its settings from its first sample, and so does one that the host prepares again: only
// moves while it plays glide.
TEST (ParameterGlide, FreshStartPlaysTheSettingsAtOnce)
{
    struct Case
    {
        const char* name;
        Settings settings;
        float gain;
        float tolerance; // the gain that a text gives is not always a round number
    };

    const Case cases[] = {
        {"Output Volume -inf", with (silentTaps(), {{"FX", "0"}, {"Output Volume", "-320"}}), 0.0f, 1.0e-6f},
        {"Output Volume +12 dB", with (silentTaps(), {{"FX", "0"}, {"Output Volume", "12"}}), 4.0f, 0.02f},
        {"FX 100 %", with (silentTaps(), {{"FX", "100"}}), 0.0f, 0.0f},
        {"FX 75 %", with (silentTaps(), {{"FX", "75"}}), 0.5f, 1.0e-6f},
        {"Tap 1 direct", tapOneAlone ({{"Mute Tap 1 Direct Signal", "Off"}}), 1.0f, 0.0f},
    };

    const std::vector<float> input (64, 0.5f);

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        HostedPlugin plugin (44100.0, 64, testCase.settings, nullptr);
        const auto first = plugin.play (input, 64, {});
        EXPECT_NEAR (first[0], 0.5f * testCase.gain, testCase.tolerance);
        EXPECT_EQ (first[0], first[63]);

        // Settings changed while the host has the plug-in stopped, then prepared again.
        plugin.processor.releaseResources();
        plugin.setText ("Output Volume", "-6");
        plugin.processor.prepareToPlay (44100.0, 64);
        EXPECT_EQ (plugin.play (input, 64, {})[0], plugin.play (input, 64, {})[63]);
    }
}

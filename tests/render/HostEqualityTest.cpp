// The built VST3 and LV2 plug-ins, loaded through JUCE's own plug-in hosting (not through our classes), must
// present the same host parameters as the processor and render exactly what brixolan-render renders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BlockHost.h"
#include "RenderTestHelpers.h"
#include "RenderOptions.h"
#include "SessionSetup.h"
#include "plugin/lv2/Lv2PortTable.h"
#include "plugin/BasePlugin.h"
#include "plugin/PluginAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

using namespace RenderTestHelpers;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr double tempo = 100.0;
constexpr double tailSeconds = 1.0;

const juce::StringArray renderArguments{"--block-size",
                                        juce::String (blockSize),
                                        "--tempo",
                                        juce::String (tempo),
                                        "--quality",
                                        "High",
                                        "--set",
                                        "Master Feedback=55",
                                        "--set",
                                        "Shuffle=40",
                                        "--set",
                                        "Tap 2 Volume=70",
                                        "--set",
                                        "Tap 2 Panning=60",
                                        "--tail",
                                        juce::String (tailSeconds),
                                        "--quiet"};

/** The state chunk of our own processor after the same settings as the render's command line. */
juce::MemoryBlock referenceChunk()
{
    RenderOptions options;
    juce::StringArray warnings;
    EXPECT_TRUE (RenderOptions::parse (renderArguments, juce::File::getCurrentWorkingDirectory(), options).wasOk());

    PluginAudioProcessor processor;
    const auto applied = SessionSetup::apply (processor, options, warnings);
    EXPECT_TRUE (applied.wasOk()) << applied.getErrorMessage();

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

/** Hands our chunk to a hosted plug-in through its format's own state container. */
void restoreChunk (juce::AudioPluginInstance& instance, const juce::String& formatName, const juce::MemoryBlock& chunk)
{
    if (formatName == "VST3")
    {
        // JUCE's VST3 host keeps the component's state stream, base64 encoded, in its own XML.
        juce::XmlElement state ("VST3PluginState");
        state.createNewChildElement ("IComponent")->addTextElement (chunk.toBase64Encoding());
        juce::MemoryBlock data;
        juce::AudioProcessor::copyXmlToBinary (state, data);
        instance.setStateInformation (data.getData(), (int)data.getSize());
        return;
    }

    // JUCE's LV2 host keeps a Turtle document; the plug-in stores its chunk, base64 encoded, as its
    // "StateString" property. Put ours there in the plug-in's own current document.
    juce::MemoryBlock current;
    instance.getStateInformation (current);
    auto turtle = current.toString();
    const juce::String property = juce::String (JucePlugin_LV2URI) + ":StateString";
    auto start = turtle.indexOf (property);
    ASSERT_GE (start, 0) << turtle;
    start = turtle.indexOfChar (start, '"') + 1;
    const auto end = turtle.indexOfChar (start, '"');
    ASSERT_GT (end, start) << turtle;
    turtle = turtle.replaceSection (start, end - start, chunk.toBase64Encoding());
    instance.setStateInformation (turtle.toRawUTF8(), (int)turtle.getNumBytesAsUTF8());
}

juce::AudioBuffer<float>
    renderHosted (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input, juce::int64 totalSamples)
{
    BlockHost::Settings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = blockSize;
    settings.tempo = tempo;
    BlockHost host (settings);
    juce::AudioBuffer<float> output (2, (int)totalSamples);
    int written = 0;

    const auto prepared = host.prepare (instance);
    EXPECT_TRUE (prepared.wasOk()) << prepared.getErrorMessage();

    const auto rendered = host.render (
        instance,
        totalSamples,
        {},
        [&] (juce::AudioBuffer<float>& block, juce::int64 position, int numSamples)
        {
            const auto available = juce::jlimit (0, numSamples, input.getNumSamples() - (int)position);

            for (int channel = 0; channel < block.getNumChannels() && available > 0; ++channel)
                block.copyFrom (channel, 0, input, channel, (int)position, available);
        },
        [&] (const juce::AudioBuffer<float>& block, int numSamples)
        {
            for (int channel = 0; channel < 2; ++channel)
                output.copyFrom (channel, written, block, channel, 0, numSamples);

            written += numSamples;
            return true;
        });
    EXPECT_TRUE (rendered.wasOk()) << rendered.getErrorMessage();
    return output;
}

struct FormatCase
{
    const char* name;
    std::function<std::unique_ptr<juce::AudioPluginFormat>()> createFormat;
    juce::String identifier;
    juce::File searchFolder; // empty when the format finds the plug-in by file
};

std::vector<FormatCase> formatCases()
{
    return {
        {"VST3",
         [] { return std::make_unique<juce::VST3PluginFormat>(); },
         juce::File (BRIXOLAN_VST3_LIBRARY)
             .getParentDirectory()
             .getParentDirectory()
             .getParentDirectory()
             .getFullPathName(),
         {}},
        {"LV2",
         [] { return std::make_unique<juce::LV2PluginFormat>(); },
         JucePlugin_LV2URI,
         juce::File (BRIXOLAN_LV2_BUNDLE).getParentDirectory()},
    };
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::AudioPluginFormat& format, const FormatCase& formatCase)
{
    if (formatCase.searchFolder != juce::File())
        format.searchPathsForPlugins (juce::FileSearchPath (formatCase.searchFolder.getFullPathName()), true, false);

    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, formatCase.identifier);

    if (found.isEmpty())
    {
        ADD_FAILURE() << formatCase.name << ": no plug-in found at " << formatCase.identifier;
        return nullptr;
    }

    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
    EXPECT_NE (instance, nullptr) << formatCase.name << ": " << error;
    return instance;
}
} // namespace

TEST (RenderHostEquality, VST3AndLV2ShowTheHostParameters)
{
    PluginAudioProcessor reference;
    const auto& expected = reference.getParameters();
    ASSERT_EQ (expected.size(), 172);
    const Lv2PortTable ports (reference.getPlugin());
    ASSERT_EQ (ports.getControlPorts().size(), 172u);

    for (const auto& formatCase : formatCases())
    {
        SCOPED_TRACE (formatCase.name);
        auto format = formatCase.createFormat();
        auto instance = loadPlugin (*format, formatCase);
        ASSERT_NE (instance, nullptr);

        // The wrappers add a bypass parameter of their own, and the VST3 wrapper one hidden "MIDI CC" parameter
        // per channel and controller (VST3 delivers controllers to plug-ins that way) and the "Program" parameter
        // of its program list; the host parameters are all the others.
        juce::Array<juce::AudioProcessorParameter*> hosted;

        for (auto* parameter : instance->getParameters())
        {
            const bool isMidiController =
                parameter->getName (256).startsWith ("MIDI CC ") && !parameter->isAutomatable();
            const bool isProgramList = parameter->getName (256) == "Program";

            if (parameter != instance->getBypassParameter() && !isMidiController && !isProgramList)
                hosted.add (parameter);
        }

        ASSERT_EQ (hosted.size(), expected.size());

        // VST3 keeps the host slot order; LV2 identifies parameters by URI and JUCE's LV2 host lists them sorted
        // by it, so there each one is found by name.
        std::map<juce::String, juce::AudioProcessorParameter*> hostedByName;

        for (auto* parameter : hosted)
            hostedByName[parameter->getName (256)] = parameter;

        EXPECT_EQ (hostedByName.size(), hosted.size()) << "names repeat";

        for (int i = 0; i < expected.size(); ++i)
        {
            const auto name = expected[i]->getName (256);

            if (juce::String (formatCase.name) == "VST3")
            {
                EXPECT_EQ (hosted[i]->getName (256), name) << "host slot " << i;
            }

            auto found = hostedByName.find (name);

            if (found == hostedByName.end())
            {
                ADD_FAILURE() << "no parameter \"" << name << "\"";
                continue;
            }

            if (juce::String (formatCase.name) == "VST3")
            {
                EXPECT_NEAR (found->second->getDefaultValue(), expected[i]->getDefaultValue(), 1.0e-6) << name;
                continue;
            }

            // The LV2 carries plain values in control ports; JUCE's host spreads each port's range evenly over
            // 0..1, so its default is the port default's place in the port range.
            const auto& port = ports.getControlPorts()[(size_t)i];
            EXPECT_NEAR (found->second->getDefaultValue(),
                         (port.defaultValue - port.minimum) / (port.maximum - port.minimum),
                         1.0e-6)
                << name;
        }
    }
}

TEST (RenderHostEquality, VST3AndLV2RenderWhatTheRendererRenders)
{
    ScratchFolder scratch;
    const auto inputFile = scratch["input.wav"];
    const auto outputFile = scratch["rendered.wav"];
    const auto input = neverSilent (2, (int)(1.5 * sampleRate), sampleRate);
    ASSERT_TRUE (writeFloatWav (inputFile, input, sampleRate));

    auto arguments = renderArguments;
    arguments.add (inputFile.getFullPathName());
    arguments.add (outputFile.getFullPathName());
    juce::String programOutput;
    ASSERT_EQ (runRenderer (arguments, scratch.folder, programOutput), 0) << programOutput;

    const auto rendered = readAudio (outputFile);
    const auto totalSamples = (juce::int64)input.getNumSamples() + (juce::int64)std::llround (tailSeconds * sampleRate);
    ASSERT_EQ (rendered.getNumChannels(), 2);
    ASSERT_EQ ((juce::int64)rendered.getNumSamples(), totalSamples);

    const auto chunk = referenceChunk();

    for (const auto& formatCase : formatCases())
    {
        SCOPED_TRACE (formatCase.name);
        auto format = formatCase.createFormat();
        auto instance = loadPlugin (*format, formatCase);
        ASSERT_NE (instance, nullptr);

        restoreChunk (*instance, formatCase.name, chunk);
        const auto hosted = renderHosted (*instance, input, totalSamples);

        // Both must be identical to the sample: the state carries the values themselves, and the LV2's
        // control ports, which the host leaves as they are, do not touch them.
        for (int channel = 0; channel < 2; ++channel)
        {
            int firstDifference = -1;
            float largestDifference = 0.0f;

            for (int i = 0; i < rendered.getNumSamples(); ++i)
            {
                const float difference = std::abs (hosted.getSample (channel, i) - rendered.getSample (channel, i));
                largestDifference = std::max (largestDifference, difference);

                if (difference != 0.0f && firstDifference < 0)
                    firstDifference = i;
            }

            EXPECT_EQ (firstDifference, -1)
                << "channel " << channel << " differs first at sample " << firstDifference << " (largest difference "
                << largestDifference << "): " << hosted.getSample (channel, juce::jmax (0, firstDifference)) << " vs "
                << rendered.getSample (channel, juce::jmax (0, firstDifference));
        }
    }
}

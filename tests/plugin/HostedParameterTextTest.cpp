// What a host shows and reads for the plug-in's parameters, asked through the built VST3 loaded by JUCE's own
// plug-in hosting: value texts of any value, typed-in texts, and the steps and items of discrete parameters.

#include <gtest/gtest.h>

#include "plugin/PluginAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

#ifdef BRIXOLAN_VST3_LIBRARY

namespace
{
// Loads the built VST3 through JUCE's VST3 hosting, as a host would, and keeps its parameters by
// their hosted names, so each test asks the plug-in's parameters across the VST3 boundary rather
// than in-process.
struct HostedParameters : ::testing::Test
{
    void SetUp() override
    {
        // On Linux the bundle is the folder three levels above its shared library.
        const auto bundle =
            juce::File (BRIXOLAN_VST3_LIBRARY).getParentDirectory().getParentDirectory().getParentDirectory();
        // findAllTypesForFile adds one description per plug-in it finds in the bundle; only the
        // first is instantiated.
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundle.getFullPathName());
        // A fatal failure in SetUp ends SetUp, and gtest then skips the test body, so the tests
        // never run without an instance.
        ASSERT_FALSE (found.isEmpty()) << "no plug-in in " << bundle.getFullPathName();

        juce::String error;
        // The sample rate and block size are those the instance is created for; the text tests do
        // not depend on them.
        instance = format.createInstanceFromDescription (*found[0], 48000.0, 256, error);
        ASSERT_NE (instance, nullptr) << error;

        // Names are cut at 256 characters, and a later parameter with the same name would replace
        // an earlier one in the map.
        for (auto* parameter : instance->getParameters())
            byName[parameter->getName (256)] = parameter;
    }

    // Returns a reference, so an unknown name cannot yield null: it records a non-fatal failure
    // and hands back the first hosted parameter, letting the remaining cases still run and report.
    juce::AudioProcessorParameter& hosted (const juce::String& name)
    {
        const auto found = byName.find (name);

        if (found == byName.end())
        {
            ADD_FAILURE() << "no hosted parameter \"" << name << "\"";
            return *instance->getParameters()[0];
        }

        return *found->second;
    }

    // Declared before instance, so it is destroyed after the instance it created.
    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::map<juce::String, juce::AudioProcessorParameter*> byName;
};
} // namespace

// Each case parses the typed text and shows the resulting value again, so it passes when the parse
// lands on a value whose text is the expected one; e.g. "-6", "-6 dB" and "-6dB" all show
// "-6.0dB", and FX "30 %" gives the value shown as "70/30% (Dry/Wet)".
TEST_F (HostedParameters, TypedTextsSetTheValueTheyName)
{
    struct Case
    {
        const char* parameter;
        const char* typed;
        const char* shown; // the hosted text of the value the typed text gives
    };
    const Case cases[] = {
        {"Output Volume", "0", "0dB"},
        {"Output Volume", "-6", "-6.0dB"},
        {"Output Volume", "-6 dB", "-6.0dB"},
        {"Output Volume", "-6dB", "-6.0dB"},
        {"Output Volume", "+7.0dB", "+7.0dB"},
        {"Output Volume", "-inf.", "-inf."},
        {"FX", "50", "50/50% (Dry/Wet)"},
        {"FX", "30 %", "70/30% (Dry/Wet)"},
        {"FX", "25/75% (Dry/Wet)", "25/75% (Dry/Wet)"},
        {"Delay Time", "250", "250.0ms"},
        {"Delay Time", " 12.5 ms ", "12.5ms"},
        {"Master Filter Cutoff", "2000", "2000Hz"},
        {"Master Filter Cutoff", "2000 Hz", "2000Hz"},
        {"Master Feedback", "40%", "40%"},
        {"Tap 3 Volume", "42", "42"},
        {"Tap 5 Panning", "-100", "-100"},
        {"Tap 5 Panning", "37", "37"},
        {"Tap 1 Delay", "x3", "x3"},
        {"Tap 1 Delay", "x16", "x16"},
        {"Delay Time Duration", "1/16", "1/16"},
        {"Delay Time Duration", "1/64", "1/64"},
        {"Delay Time Note Scale", "Dotted", "Dotted"},
        {"Tap 1 Filter Type", "LP", "LP"},
        {"Tap 1 Filter Type", "Master Filter", "Master Filter"},
        {"Tap 4 Input", "On", "On"},
        {"Tap 4 Input", "off", "Off"},
        {"Delay Time Sync", "Off", "Off"},
    };

    for (const auto& c : cases)
    {
        auto& parameter = hosted (c.parameter);
        // getValueForText returns a normalised value, which getText takes back as its first
        // argument.
        const auto value = parameter.getValueForText (c.typed);
        EXPECT_EQ (parameter.getText (value, 256), c.shown) << c.parameter << " typed \"" << c.typed << "\"";
    }
}

TEST_F (HostedParameters, TextsDescribeTheValueAskedAbout)
{
    struct Case
    {
        const char* parameter;
        float value;
        const char* shown;
    };
    const Case cases[] = {{"FX", 0.25f, "75/25% (Dry/Wet)"},
                          {"FX", 1.0f, "0/100% (Dry/Wet)"},
                          {"Output Volume", 0.0f, "-inf."},
                          {"Tap 2 Volume", 0.5f, "50"},
                          {"Tap 2 Volume", 1.0f, "100"},
                          {"Tap 1 Filter Type", 0.25f, "LP"},
                          {"Tap 1 Filter Type", 1.0f, "Master Filter"},
                          {"Delay Time Sync", 0.0f, "Off"},
                          {"Delay Time Sync", 1.0f, "On"},
                          {"Delay Time", 0.0f, "1.0ms"},
                          {"Delay Time", 1.0f, "500.0ms"}};

    for (const auto& c : cases)
        EXPECT_EQ (hosted (c.parameter).getText (c.value, 256), c.shown) << c.parameter << " at " << c.value;

    // Every host parameter reads its own texts back: a text of any value names that value again.
    PluginAudioProcessor reference;

    // Every parameter of an in-process processor is looked up on the hosted side by name, so any
    // parameter missing from the host fails here. Each is sampled at 21 normalised values, 0,
    // 0.05, up to 1. The text of each must parse back to a value showing the same text, not
    // necessarily the same value, so steps and rounding that map several values to one text still
    // pass.
    for (auto* expected : reference.getParameters())
    {
        auto& parameter = hosted (expected->getName (256));

        for (int step = 0; step <= 20; ++step)
        {
            const auto text = parameter.getText ((float)step / 20.0f, 256);
            EXPECT_EQ (parameter.getText (parameter.getValueForText (text), 256), text)
                << expected->getName (256) << " at " << step << "/20";
        }
    }
}

TEST_F (HostedParameters, EnumerationsAndSwitchesAreDiscreteWithTheirItems)
{
    struct Case
    {
        const char* parameter;
        juce::StringArray items; // empty for a continuous parameter
        bool boolean;
    };
    const Case cases[] = {
        {"Tap 1 Delay",
         juce::StringArray::fromTokens ("x1 x2 x3 x4 x5 x6 x7 x8 x9 x10 x11 x12 x13 x14 x15 x16", false),
         false},
        {"Tap 7 Filter Type", {"Off", "LP", "BP", "HP", "Master Filter"}, false},
        {"Master Filter Type", {"Off", "LP", "BP", "HP"}, false},
        {"Delay Time Note Scale", {"Triplet", "Dotted", "Full"}, false},
        {"Delay Time Duration", {"1/8", "1/16", "1/32", "1/64"}, false},
        {"Tap 1 Input", {"Off", "On"}, true},
        {"Tap 16 Output", {"Off", "On"}, true},
        {"Mute Tap 1 Direct Signal", {"Off", "On"}, true},
        {"Delay Time Sync", {"Off", "On"}, true},
        {"Tap 1 Volume", {}, false},
        {"FX", {}, false},
        {"Output Volume", {}, false},
        {"Master Filter Cutoff", {}, false},
    };

    PluginAudioProcessor reference;
    std::map<juce::String, juce::AudioProcessorParameter*> referenceByName;
    for (auto* parameter : reference.getParameters())
        referenceByName[parameter->getName (256)] = parameter;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameter);
        auto& parameter = hosted (c.parameter);
        auto& own = *referenceByName.at (c.parameter);
        // An empty item list in a case marks the parameter as continuous.
        const bool discrete = !c.items.isEmpty();

        // Only discreteness is checked on both sides; isBoolean and the value strings are checked
        // on the in-process parameter alone.
        EXPECT_EQ (parameter.isDiscrete(), discrete);
        EXPECT_EQ (own.isDiscrete(), discrete);
        EXPECT_EQ (own.isBoolean(), c.boolean);
        EXPECT_EQ (own.getAllValueStrings(), c.items);

        if (!discrete)
            continue;

        // The hosted step count equals the item count, and item i sits at i/(n-1); e.g. Tap 7
        // Filter Type has 5 items, so 0.25 reads "LP" and 1.0 reads "Master Filter". Every
        // discrete case has at least two items, so the divisor is never zero.
        ASSERT_EQ (parameter.getNumSteps(), c.items.size());
        for (int i = 0; i < c.items.size(); ++i)
            EXPECT_EQ (parameter.getText ((float)i / (float)(c.items.size() - 1), 256), c.items[i]);
    }

    // Whole numbers step through their range without being a list.
    EXPECT_EQ (referenceByName.at ("Tap 1 Panning")->getNumSteps(), 201);
}

#endif

// The factory presets as host programs: listed and chosen through the built VST3 loaded by JUCE's own plug-in
// hosting, compared with the same presets applied directly in a processor of the test's own; and a choice a host
// makes on another thread than the message thread.

#include <gtest/gtest.h>

#include "parameters/MessagePump.h"
#include "parameters/ParameterManager.h"
#include "plugin/BasePlugin.h"
#include "plugin/PluginAudioProcessor.h"
#include "presets/Preset.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <thread>

namespace
{
const juce::File sourceDir (BRIXOLAN_TEST_SOURCE_DIR);

/** The factory presets' names in the browser's order. */
juce::StringArray factoryPresetNames()
{
    juce::StringArray names;

    for (const auto& file :
         sourceDir.getChildFile ("resources/factory-presets").findChildFiles (juce::File::findFiles, false, "*.bxprs"))
        names.add (file.getFileNameWithoutExtension());

    std::sort (names.begin(),
               names.end(),
               [] (const juce::String& a, const juce::String& b) { return a.compareNatural (b) < 0; });
    return names;
}

/** The preset element of the embedded factory default state's parameters. */
std::unique_ptr<juce::XmlElement> factoryDefaultPreset()
{
    auto state = juce::parseXML (sourceDir.getChildFile ("resources/FactoryDefaultState.xml"));
    auto* preset = state != nullptr ? state->getChildByName ("ParametersState") : nullptr;
    preset = preset != nullptr ? preset->getChildByName ("Preset") : nullptr;
    return preset != nullptr ? std::make_unique<juce::XmlElement> (*preset) : nullptr;
}

/** The host parameters' normalised values by name after the preset is applied directly, as the browser's load
    applies it. */
std::map<juce::String, float> valuesAfterDirectLoad (const juce::XmlElement& presetElement)
{
    PluginAudioProcessor processor;
    auto& plugin = processor.getPlugin();
    Preset preset;
    preset.readFromXml (&presetElement, plugin.getParameterManager(), false);
    plugin.loadPreset (&preset, 0, true);

    std::map<juce::String, float> values;

    for (auto* parameter : processor.getParameters())
        values[parameter->getName (256)] = parameter->getValue();

    return values;
}
} // namespace

#ifdef BRIXOLAN_VST3_LIBRARY

TEST (HostPrograms, TheHostedVst3ListsAndLoadsTheFactoryPresets)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    // On Linux the bundle is the folder three levels above its shared library.
    format.findAllTypesForFile (found,
                                juce::File (BRIXOLAN_VST3_LIBRARY)
                                    .getParentDirectory()
                                    .getParentDirectory()
                                    .getParentDirectory()
                                    .getFullPathName());
    ASSERT_FALSE (found.isEmpty());
    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], 48000.0, 256, error);
    ASSERT_NE (instance, nullptr) << error;

    const auto names = factoryPresetNames();
    const auto defaultPreset = factoryDefaultPreset();
    ASSERT_EQ (names.size(), 71);
    ASSERT_NE (defaultPreset, nullptr);

    ASSERT_EQ (instance->getNumPrograms(), names.size() + 1);
    EXPECT_EQ (instance->getProgramName (0), defaultPreset->getStringAttribute ("name"));

    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ (instance->getProgramName (i + 1), names[i]) << "program " << i + 1;

    // Chosen through the host's program list, a program gives the values of its preset loaded directly; the
    // factory default last, after another program changed the values.
    for (const juce::String name : {"Acid Sequence", "- Bypass -", "Wide Ping-Pong Dub", ""})
    {
        SCOPED_TRACE (name.isEmpty() ? juce::String ("factory default") : name);
        const auto program = name.isEmpty() ? 0 : names.indexOf (name) + 1;
        ASSERT_GE (program, 0);

        const auto presetElement =
            name.isEmpty() ? std::make_unique<juce::XmlElement> (*defaultPreset)
                           : juce::parseXML (sourceDir.getChildFile ("resources/factory-presets/" + name + ".bxprs"));
        ASSERT_NE (presetElement, nullptr);
        const auto expected = valuesAfterDirectLoad (*presetElement);

        instance->setCurrentProgram (program);
        // The plug-in's wrapper tells the host of the changed values from the message thread.
        pumpMessages (300);
        EXPECT_EQ (instance->getCurrentProgram(), program);
        int compared = 0;

        for (auto* parameter : instance->getParameters())
        {
            const auto it = expected.find (parameter->getName (256));

            if (it == expected.end())
                continue; // the host's own (bypass, program)

            EXPECT_NEAR (parameter->getValue(), it->second, 1.0e-6f) << parameter->getName (256);
            ++compared;
        }

        EXPECT_EQ (compared, 172);
    }

    // A state saved after a program was chosen and then edited comes back edited: hosts set their program
    // parameter back after restoring the state, which must not load the program over it.
    const auto acid = names.indexOf ("Acid Sequence") + 1;
    instance->setCurrentProgram (acid);
    pumpMessages (300);
    juce::AudioProcessorParameter* shuffle = nullptr;

    for (auto* parameter : instance->getParameters())
        if (parameter->getName (256) == "Shuffle")
            shuffle = parameter;

    ASSERT_NE (shuffle, nullptr);
    const auto edited = shuffle->getValue() < 0.5f ? 0.75f : 0.25f;
    shuffle->setValueNotifyingHost (edited);
    pumpMessages (300);
    juce::MemoryBlock state;
    instance->getStateInformation (state);

    auto restored = format.createInstanceFromDescription (*found[0], 48000.0, 256, error);
    ASSERT_NE (restored, nullptr) << error;
    restored->setStateInformation (state.getData(), (int)state.getSize());
    pumpMessages (300);
    EXPECT_EQ (restored->getCurrentProgram(), acid);
    restored->setCurrentProgram (acid);
    pumpMessages (300);

    for (auto* parameter : restored->getParameters())
        if (parameter->getName (256) == "Shuffle")
            EXPECT_NEAR (parameter->getValue(), edited, 0.01f);
}

#endif

TEST (HostPrograms, AChoiceOffTheMessageThreadLoadsOnTheMessageThread)
{
    PluginAudioProcessor processor;
    auto& manager = processor.getPlugin().getParameterManager();
    const auto shuffle = manager.getIndexOf ("Shuffle");
    const auto defaultShuffle = manager.getText (shuffle);
    ASSERT_NE (defaultShuffle, "55");
    manager.setText (shuffle, "55");

    std::thread audio ([&processor] { processor.setCurrentProgram (0); });
    audio.join();

    // Chosen, not yet loaded: the load reads and allocates, which the choosing thread must not.
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (manager.getText (shuffle), "55");

    pumpMessages (200);
    EXPECT_EQ (manager.getText (shuffle), defaultShuffle);

    // A state restored after a choice from another thread wins over it (a host setting its program parameter
    // before it restores a session's state).
    manager.setText (shuffle, "55");
    juce::MemoryBlock edited;
    processor.getStateInformation (edited);
    std::thread host ([&processor] { processor.setCurrentProgram (0); });
    host.join();
    processor.setStateInformation (edited.getData(), (int)edited.getSize());
    pumpMessages (200);
    EXPECT_EQ (manager.getText (shuffle), "55");

    // Out of range: nothing happens.
    manager.setText (shuffle, "55");
    processor.setCurrentProgram (processor.getNumPrograms());
    processor.setCurrentProgram (-1);
    pumpMessages (100);
    EXPECT_EQ (manager.getText (shuffle), "55");
}

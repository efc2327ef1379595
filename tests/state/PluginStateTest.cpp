// The plug-in's state as hosts and users meet it: a fresh instance, the host chunk, default state files, the
// dump, presets applied to the plug-in and MIDI control inside processed blocks.
#include <gtest/gtest.h>

#include "BinaryData.h"
#include "engine/MarbleWaveEffectCore.h"
#include "plugin/Brixolan.h"
#include "plugin/PluginAudioProcessor.h"
#include "tests/state/StateTestSupport.h"

#include <map>

using namespace StateTest;

namespace
{
/** Keeps the last text of every parameter that reaches the engine, and counts preset loads. */
struct RecordingCore : public MarbleWaveEffectCore
{
    using MarbleWaveEffectCore::MarbleWaveEffectCore;

    // Stores the text rather than the normalised value, keyed by index, so checks can compare
    // directly with a document's value strings.
    void parameterChanged (Parameter& parameter) override { received[parameter.getIndex()] = parameter.getText(); }
    void presetLoadStarting (int) override { ++presetLoadsStarted; }
    void presetLoadFinished (int) override { ++presetLoadsFinished; }
    // Leaves the buffers untouched; only the callbacks above matter to these tests.
    void processStereo (float*, float*, float*, float*, int, bool) override {}

    std::map<int, juce::String> received;
    int presetLoadsStarted = 0, presetLoadsFinished = 0;
};

struct RecordingBrixolan : public Brixolan
{
    // Makes the plug-in build a RecordingCore; the pointer is kept only for reading, and this
    // struct never deletes it.
    BasePluginCore* createCore() override
    {
        return recorder = new RecordingCore (parameterManager.get(), &sampleRateContext, this);
    }

    RecordingCore* recorder = nullptr;
};

/** Makes the next plug-in instances believe they run inside the given wrapper. */
struct ScopedWrapperType
{
    explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type)
    {
        // Affects instances created after this call, so the scope must be opened before
        // newInstance.
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    }

    // Resetting to undefined makes later tests create plain instances again.
    ~ScopedWrapperType() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
};

// The parameters whose values the state document carries: the presets' 0-171, the preset name, the two
// quality copies and the quality they drive.
std::vector<int> carriedIndices()
{
    std::vector<int> indices;
    // Indices 0 to 171 plus four more make 176 in all; index 172 is left out.
    for (int index = 0; index < 172; ++index)
        indices.push_back (index);
    for (int index : {173, 100000, 100009, 100010})
        indices.push_back (index);
    return indices;
}

struct StatePlugin : ::testing::Test
{
    ScratchFolder scratch;
    ScopedDataFolderRoots roots{scratch.get()};

    static std::unique_ptr<PluginAudioProcessor> newInstance() { return std::make_unique<PluginAudioProcessor>(); }

    static juce::String stateOf (PluginAudioProcessor& processor)
    {
        // Writes in the preset file format so that two states compare as plain strings.
        return processor.getPlugin().createState (false)->toString (Preset::documentFormat());
    }

    static std::map<int, juce::String> valuesOf (PluginAudioProcessor& processor)
    {
        std::map<int, juce::String> values;
        for (int index : carriedIndices())
            values[index] = processor.getPlugin().getParameterManager().getText (index);
        return values;
    }

    static juce::MemoryBlock chunkOf (PluginAudioProcessor& processor)
    {
        juce::MemoryBlock chunk;
        // These are the bytes a host would store for the instance.
        processor.getStateInformation (chunk);
        return chunk;
    }

    static void setText (PluginAudioProcessor& processor, const char* name, const juce::String& text)
    {
        auto& manager = processor.getPlugin().getParameterManager();
        auto* parameter = manager.getParameter (juce::String (name));
        // ASSERT_NE returns from this helper only, so an unknown name fails the test while the
        // caller goes on.
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setText (text, true);
    }

    static juce::String textOf (PluginAudioProcessor& processor, const char* name)
    {
        return processor.getPlugin().getParameterManager().getText (
            processor.getPlugin().getParameterManager().getIndexOf (name));
    }

    juce::File userDataFile (const juce::String& name) const
    {
        // The per-user product folder below the redirected user root; an empty name gives the
        // folder itself.
        return (scratch / "user").getChildFile ("Q7R Group/Brixolan").getChildFile (name);
    }
};

std::unique_ptr<juce::XmlElement> factoryDocument()
{
    // The factory state is built into the binary as UTF-8; parsing it gives the exact document a
    // fresh instance starts from.
    return juce::parseXML (
        juce::String::fromUTF8 (BinaryData::FactoryDefaultState_xml, BinaryData::FactoryDefaultState_xmlSize));
}
} // namespace

TEST_F (StatePlugin, FreshInstanceStartsFromTheFactoryDefault)
{
    auto product = std::make_unique<RecordingBrixolan>();
    auto* plugin = product.get();
    // The raw pointer is taken before the move, because the processor owns the plug-in afterwards.
    PluginAudioProcessor processor (std::move (product));
    auto& manager = plugin->getParameterManager();

    EXPECT_EQ (manager.getText (ParameterManager::presetNameIndex), "Conga Articulations");
    EXPECT_EQ (manager.getText (BasePlugin::realtimeQualityIndex), "Normal");
    EXPECT_EQ (manager.getText (BasePlugin::offlineQualityIndex), "Normal");
    // A fresh instance has no controller bindings.
    EXPECT_EQ (plugin->getMidiControlMap().createXml()->getNumChildElements(), 0);

    auto factory = factoryDocument();
    ASSERT_NE (factory, nullptr);
    auto* preset = factory->getChildByName ("ParametersState")->getChildByName ("Preset");
    ASSERT_NE (preset, nullptr);
    // The factory preset lists exactly the 172 preset parameters, matching indices 0 to 171.
    ASSERT_EQ (preset->getChildByName ("Parameters")->getNumChildElements(), 172);

    // Every factory value is the parameter's value and is what the engine received last.
    for (auto* param : preset->getChildByName ("Parameters")->getChildIterator())
    {
        const auto index = manager.getIndexOf (param->getStringAttribute ("name"));
        ASSERT_TRUE (juce::isPositiveAndBelow (index, 172)) << param->getStringAttribute ("name");
        EXPECT_EQ (manager.getText (index), param->getStringAttribute ("value")) << index;
        // received keeps only the last text per index, so this checks the value the engine saw
        // last.
        EXPECT_EQ (plugin->recorder->received[index], param->getStringAttribute ("value")) << index;
    }

    // Values that differ from the definition's defaults prove that the document was applied.
    EXPECT_EQ (manager.getText (34), "21");    // "Tap 3 Volume"
    EXPECT_EQ (manager.getText (163), "BP");   // "Master Filter Type"
    EXPECT_EQ (manager.getText (170), "36.4"); // "FX"

    // Slot 0 holds the current preset, whose name, tags and author come from the factory document.
    auto* current = plugin->getCurrentPreset (0);
    ASSERT_NE (current, nullptr);
    EXPECT_EQ (current->getName(), "Conga Articulations");
    EXPECT_EQ (current->getTags(), juce::StringArray ("Long", "Echo", "Spatialize"));
    EXPECT_TRUE (current->getAuthor().isNotEmpty());
    EXPECT_EQ (current->getValueEntries().size(), 172u);

    // The instance writes the factory document back as it was; without an editor yet, the "Editor" part is kept
    // as it came, for the editor to come.
    EXPECT_TRUE (plugin->createState (false)->isEquivalentTo (factory.get(), false))
        << plugin->createState (false)->toString();

    // The factory state is the host's idea of the parameters' defaults.
    EXPECT_FLOAT_EQ (processor.getParameters()[34]->getDefaultValue(), 0.21f);
}

TEST_F (StatePlugin, ChunkRestoresTheSameStateInAFreshInstance)
{
    auto original = newInstance();
    // The changes span ordinary values, both quality copies, preset metadata and two MIDI
    // bindings, so the round trip covers every part of the state.
    setText (*original, "Tap 5 Feedback", "42");
    setText (*original, "Master Filter Cutoff", "1234.5");
    setText (*original, "Output Volume", "-6.5");
    setText (*original, "Tap 9 Delay", "x3");
    setText (*original, "Delay Time Sync", "Off");
    setText (*original, "Real-time Processing Quality", "High");
    setText (*original, "Offline Processing Quality", "Ultra");
    auto& plugin = original->getPlugin();
    plugin.getCurrentPreset (0)->setAuthor ("Someone Else");
    plugin.getCurrentPreset (0)->setTags ({"Dark"});
    plugin.getMidiControlMap().assign (plugin.getParameterManager().getParameter ("FX"), 11);
    plugin.getMidiControlMap().assign (plugin.getParameterManager().getParameter ("Tap 2 Panning"), 3);
    deliverPendingMessages(); // the preset name is marked as modified

    // The modified marker is a leading asterisk, and it appears only after the queued messages are
    // delivered.
    EXPECT_EQ (textOf (*original, "Preset Name"), "*Conga Articulations");

    const auto chunk = chunkOf (*original);
    auto restored = newInstance();
    // Restoring into a new instance shows that the chunk alone carries everything.
    restored->setStateInformation (chunk.getData(), (int)chunk.getSize());
    deliverPendingMessages();

    EXPECT_EQ (stateOf (*restored), stateOf (*original));
    // valuesOf also covers the parameters outside the presets that the state carries.
    EXPECT_EQ (valuesOf (*restored), valuesOf (*original));
    // The real-time copy set to High drives the plain quality parameter in the restored instance.
    EXPECT_EQ (textOf (*restored, "Processing Quality"), "High");
    EXPECT_EQ (restored->getPlugin().getCurrentPreset (0)->getAuthor(), "Someone Else");
    EXPECT_EQ (restored->getPlugin().getMidiControlMap().getController (
                   restored->getPlugin().getParameterManager().getParameter ("FX")),
               11);
    // Each instance counts its own calls: one restore on the new instance, one request on the
    // original.
    EXPECT_EQ (restored->getPlugin().getStateRestores(), 1);
    EXPECT_EQ (original->getPlugin().getStateRequests(), 1);
}

TEST_F (StatePlugin, TheFxPadlockIsKeptInTheStateAndNeverKeepsTheStatesOwnFxOut)
{
    // The padlock belongs to the product's parameter manager, so the base reference is cast down
    // to reach it.
    const auto padlockOf = [] (PluginAudioProcessor& processor) -> ParameterPadlock&
    { return static_cast<BrixolanParameterManager&> (processor.getPlugin().getParameterManager()).getPadlock(); };

    struct Case
    {
        bool savedLocked, loadingInstanceLocked;
    };

    // All four combinations of the saved padlock and the loading instance's padlock.
    for (const auto c : {Case{true, false}, Case{true, true}, Case{false, true}, Case{false, false}})
    {
        SCOPED_TRACE (juce::String ("saved ") + (c.savedLocked ? "locked" : "unlocked") + ", restored into "
                      + (c.loadingInstanceLocked ? "a locked" : "an unlocked") + " instance");
        auto original = newInstance();
        setText (*original, "FX", "73");
        padlockOf (*original).setLocked (c.savedLocked);
        const auto chunk = chunkOf (*original);

        auto restored = newInstance();
        // The loading instance starts from a different FX value, so reading 73 afterwards shows
        // its own padlock did not hold FX.
        setText (*restored, "FX", "20");
        padlockOf (*restored).setLocked (c.loadingInstanceLocked);
        restored->setStateInformation (chunk.getData(), (int)chunk.getSize());

        // The padlock comes from the chunk, not from the instance that loads it.
        EXPECT_EQ (padlockOf (*restored).isLocked(), c.savedLocked);
        EXPECT_EQ (textOf (*restored, "FX"), "73") << "the project's own dry/wet comes back";
        EXPECT_EQ (stateOf (*restored), stateOf (*original));
    }

    // A state saved before the padlock was kept loads unlocked.
    auto original = newInstance();
    padlockOf (*original).setLocked (true);
    // Removing the FXPadlock element gives a state document without it; copyXmlToBinary then wraps
    // it as a host chunk.
    auto oldState = original->getPlugin().createState (false);
    oldState->deleteAllChildElementsWithTagName ("FXPadlock");
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*oldState, chunk);

    auto restored = newInstance();
    padlockOf (*restored).setLocked (true);
    restored->setStateInformation (chunk.getData(), (int)chunk.getSize());
    // Without the element the padlock ends unlocked, although the loading instance was locked.
    EXPECT_FALSE (padlockOf (*restored).isLocked());
}

TEST_F (StatePlugin, ForeignOrBrokenChunksChangeNothing)
{
    auto processor = newInstance();
    setText (*processor, "Shuffle", "12");
    // Taken after a change from the default, so a load that reset the state would also differ from
    // it.
    const auto before = stateOf (*processor);

    auto wrapped = [] (const juce::String& xmlText)
    {
        // The framework's binary XML wrapping: magic number, text length, text, terminating zero.
        juce::MemoryBlock block;
        // Built by hand so the cases can damage each layer separately: the raw bytes, the wrapper
        // and the XML text.
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt ((int)xmlText.getNumBytesAsUTF8());
        out << xmlText;
        out.writeByte (0);
        // Flushing makes the block hold all written bytes before it is returned.
        out.flush();
        return block;
    };

    // Each case replaces % with an application name, or removes the attribute entirely.
    const juce::String shuffleDocument =
        R"(<PluginState application="%"><ParametersState><Preset name="X"><Parameters><param name="Shuffle" value="99"/></Parameters></Preset></ParametersState></PluginState>)";

    std::vector<std::pair<juce::String, juce::MemoryBlock>> chunks;
    chunks.push_back ({"empty", {}});
    chunks.push_back ({"one zero byte", juce::MemoryBlock (1, true)});
    chunks.push_back ({"garbage", juce::MemoryBlock ("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a", 10)});
    chunks.push_back ({"other product", wrapped (shuffleDocument.replace ("%", "Other"))});
    chunks.push_back ({"no application", wrapped (shuffleDocument.replace (" application=\"%\"", ""))});
    chunks.push_back ({"other root", wrapped ("<Preset application=\"Brixolan\"/>")});
    chunks.push_back ({"not XML", wrapped ("this is not a state")});
    // The XML text loses its last 40 characters, but the length field is computed from the
    // shortened text, so the wrapper is consistent and only the XML is broken.
    chunks.push_back ({"truncated XML", wrapped (shuffleDocument.replace ("%", "Brixolan").dropLastCharacters (40))});

    auto truncatedChunk = wrapped (shuffleDocument.replace ("%", "Brixolan"));
    // Here the XML is whole but the chunk loses its last 60 bytes, so the length field promises
    // more text than the chunk holds.
    truncatedChunk.setSize (truncatedChunk.getSize() - 60);
    chunks.push_back ({"truncated chunk", truncatedChunk});

    int restores = 0;
    for (const auto& [what, chunk] : chunks)
    {
        processor->setStateInformation (chunk.getData(), (int)chunk.getSize());
        EXPECT_EQ (stateOf (*processor), before) << what;
        // Every attempt counts as a restore, even when nothing is taken.
        EXPECT_EQ (processor->getPlugin().getStateRestores(), ++restores) << what;
    }

    // The same document with the product's name is taken.
    const auto good = wrapped (shuffleDocument.replace ("%", "Brixolan"));
    processor->setStateInformation (good.getData(), (int)good.getSize());
    // With the matching name the document is taken, and its preset name "X" replaces the factory
    // name.
    EXPECT_EQ (textOf (*processor, "Shuffle"), "99");
    EXPECT_EQ (textOf (*processor, "Preset Name"), "X");
}

TEST_F (StatePlugin, AaxHostGetsOneByteUntilItHasRestoredAState)
{
    // Opened before the instance is created, so the instance runs as an AAX plug-in.
    ScopedWrapperType aax (juce::AudioProcessor::wrapperType_AAX);
    auto processor = newInstance();

    auto first = chunkOf (*processor);
    // Until a state has been restored, the chunk is a single zero byte.
    ASSERT_EQ (first.getSize(), 1u);
    EXPECT_EQ (first[0], 0);

    // The host hands the byte back: ignored, but it counts as a restore.
    setText (*processor, "Shuffle", "7");
    // Handing the byte back changes no parameter, yet counts as the restore that ends the one-byte
    // answers.
    processor->setStateInformation (first.getData(), (int)first.getSize());
    EXPECT_EQ (textOf (*processor, "Shuffle"), "7");

    auto second = chunkOf (*processor);
    auto state = juce::AudioProcessor::getXmlFromBinary (second.getData(), (int)second.getSize());
    ASSERT_NE (state, nullptr);
    EXPECT_TRUE (processor->getPlugin().isStateDocument (state.get()));
    // Two requests: the one-byte chunk and this full one.
    EXPECT_EQ (processor->getPlugin().getStateRequests(), 2);
}

TEST_F (StatePlugin, PartialDocumentsLoadWhatTheyHold)
{
    auto processor = newInstance();
    auto& plugin = processor->getPlugin();
    setText (*processor, "Real-time Processing Quality", "High");
    setText (*processor, "Shuffle", "12");
    plugin.getMidiControlMap().assign (plugin.getParameterManager().getParameter ("Shuffle"), 4);

    // Without "ProcessingQuality", "ParametersState" and "MidiControlMap" those parts stay as they are.
    auto onlyEditor = juce::parseXML ("<PluginState application=\"Brixolan\"><Editor/></PluginState>");
    // loadState takes the element directly, bypassing the binary wrapper.
    plugin.loadState (onlyEditor.get());
    EXPECT_EQ (textOf (*processor, "Real-time Processing Quality"), "High");
    EXPECT_EQ (textOf (*processor, "Shuffle"), "12");
    EXPECT_EQ (plugin.getMidiControlMap().getController (plugin.getParameterManager().getParameter ("Shuffle")), 4);

    // From "ProcessingQuality" only the two quality copies are taken.
    auto quality = juce::parseXML (R"(<PluginState application="Brixolan"><ProcessingQuality><Preset><Parameters>
        <param name="Offline Processing Quality" value="Draft"/><param name="Shuffle" value="77"/>
        <param name="Processing Quality" value="Ultra"/></Parameters></Preset></ProcessingQuality></PluginState>)");
    // Only the offline copy changes; the driven quality and Shuffle in the same preset are
    // ignored, and the real-time copy stays as it was.
    plugin.loadState (quality.get());
    EXPECT_EQ (textOf (*processor, "Offline Processing Quality"), "Draft");
    EXPECT_EQ (textOf (*processor, "Real-time Processing Quality"), "High");
    EXPECT_EQ (textOf (*processor, "Shuffle"), "12");

    // A "ParametersState" without a preset loads nothing; an empty map element clears the map.
    auto emptyParts = juce::parseXML (
        "<PluginState application=\"Brixolan\"><ParametersState/><MidiControlMap name=\"Brixolan\"/></PluginState>");
    plugin.loadState (emptyParts.get());
    // The factory name remains, so the empty ParametersState loaded no preset.
    EXPECT_EQ (textOf (*processor, "Preset Name"), "Conga Articulations");
    EXPECT_EQ (plugin.getMidiControlMap().getController (plugin.getParameterManager().getParameter ("Shuffle")), -1);

    // loadState has to return on a null element.
    plugin.loadState (nullptr);
}

TEST_F (StatePlugin, DefaultStateIsUsedByNewInstancesUntilTheFactoryDefaultIsRestored)
{
    {
        // The block ends before the second instance is made, so the first is destroyed by then.
        auto first = newInstance();
        setText (*first, "Shuffle", "55");
        setText (*first, "Tap 1 Volume", "80");
        first->getPlugin().getMidiControlMap().assign (
            first->getPlugin().getParameterManager().getParameter ("Shuffle"),
            21);
        // The saved default state carries the MIDI binding as well as the values.
        ASSERT_TRUE (first->getPlugin().saveDefaultState());
        EXPECT_EQ (first->getPlugin().getDefaultStateFile(), userDataFile ("Brixolan.ini"));
        EXPECT_TRUE (
            bytesOf (userDataFile ("Brixolan.ini")).startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    }

    auto second = newInstance();
    EXPECT_EQ (textOf (*second, "Shuffle"), "55");
    EXPECT_EQ (textOf (*second, "Tap 1 Volume"), "80");
    EXPECT_EQ (second->getPlugin().getMidiControlMap().getController (
                   second->getPlugin().getParameterManager().getParameter ("Shuffle")),
               21);

    // Deletes the saved file and reapplies the factory values: Shuffle 0 and Tap 1 Volume 100.
    second->getPlugin().restoreFactoryDefaultState();
    EXPECT_FALSE (userDataFile ("Brixolan.ini").exists());
    EXPECT_EQ (textOf (*second, "Shuffle"), "0");
    EXPECT_EQ (textOf (*second, "Tap 1 Volume"), "100");

    // With the file gone, a new instance starts from the factory document again.
    auto third = newInstance();
    EXPECT_EQ (textOf (*third, "Shuffle"), "0");
    EXPECT_EQ (textOf (*third, "Preset Name"), "Conga Articulations");
}

TEST_F (StatePlugin, BrokenOrUnwritableDefaultStateLosesNothing)
{
    // An empty name gives the product folder, which must exist before the broken file can be
    // written into it.
    ASSERT_TRUE (userDataFile ("").createDirectory());
    // The default state document is cut off in the middle of a tag.
    ASSERT_TRUE (userDataFile ("Brixolan.ini").replaceWithText ("<PluginState application=\"Brixolan\"><Parame"));

    auto processor = newInstance(); // a broken file is ignored: the factory default stays
    EXPECT_EQ (textOf (*processor, "Preset Name"), "Conga Articulations");

    // The file cannot be replaced (a folder stands in its place): saving fails and the folder is untouched.
    ASSERT_TRUE (userDataFile ("Brixolan.ini").deleteFile());
    // A directory with a child at the file's path keeps the save from replacing it.
    ASSERT_TRUE (userDataFile ("Brixolan.ini").getChildFile ("keep").createDirectory());
    EXPECT_FALSE (processor->getPlugin().saveDefaultState());
    EXPECT_TRUE (userDataFile ("Brixolan.ini").getChildFile ("keep").isDirectory());
}

TEST_F (StatePlugin, StateDumpRoundTrip)
{
    auto first = newInstance();
    setText (*first, "Tap 6 Panning", "-33");
    ASSERT_TRUE (first->getPlugin().saveStateDump());
    EXPECT_EQ (first->getPlugin().getStateDumpFile(), userDataFile ("Brixolan.dump"));

    auto second = newInstance();
    // A new instance does not read the dump by itself; only loadStateDump applies it.
    EXPECT_EQ (textOf (*second, "Tap 6 Panning"), "0");
    second->getPlugin().loadStateDump();
    EXPECT_EQ (stateOf (*second), stateOf (*first));
}

TEST_F (StatePlugin, EachInstanceOwnsItsTemporaryFolder)
{
    auto first = newInstance();
    auto second = newInstance();
    const auto firstTemp = first->getPlugin().getTempFolder();

    EXPECT_TRUE (firstTemp.isDirectory());
    EXPECT_NE (firstTemp, second->getPlugin().getTempFolder());
    // Creating the plug-in also registers and creates the UserPresets folder.
    EXPECT_TRUE (first->getPlugin().getFolder ("UserPresets").isDirectory());

    // Destroying the first instance removes its temporary folder; the second keeps its own.
    first.reset();
    EXPECT_FALSE (firstTemp.exists());
    EXPECT_TRUE (second->getPlugin().getTempFolder().isDirectory());
}

TEST_F (StatePlugin, PresetsLoadReloadAndResetOnThePlugin)
{
    auto product = std::make_unique<RecordingBrixolan>();
    auto* plugin = product.get();
    PluginAudioProcessor processor (std::move (product));
    auto& manager = plugin->getParameterManager();
    // A dynamic_cast to a reference throws std::bad_cast on another manager type, so a mismatch
    // ends the test instead of continuing with a bad reference.
    auto& padlock = dynamic_cast<BrixolanParameterManager&> (manager).getPadlock();

    // The text names only three parameters, and "Tap Buttons Mode" is not among the preset
    // parameters.
    Preset preset (R"(<Preset author="Ann" tags="Short"><Parameters>
        <param name="FX" value="80"/><param name="Shuffle" value="25"/><param name="Tap Buttons Mode" value="Outputs"/>
        </Parameters></Preset>)",
                   manager,
                   false,
                   "Slapback");

    // Locking first keeps FX at the factory 36.4 instead of the preset's 80.
    padlock.setLocked (true);
    // Compared with the count before the call, because the fresh instance has already loaded the
    // factory preset.
    const int loadsBefore = plugin->recorder->presetLoadsFinished;
    plugin->loadPreset (&preset, 0, true);
    EXPECT_EQ (plugin->recorder->presetLoadsStarted, loadsBefore + 1);
    EXPECT_EQ (plugin->recorder->presetLoadsFinished, loadsBefore + 1);
    // Once loadPreset returns, the load slot reads -1.
    EXPECT_EQ (plugin->getPresetLoadSlot(), -1);

    EXPECT_EQ (manager.getText (ParameterManager::presetNameIndex), "Slapback");
    EXPECT_EQ (manager.getText (170), "36.4"); // locked "FX" kept
    EXPECT_EQ (manager.getText (164), "25");
    // Stays at Inputs although the preset text says Outputs.
    EXPECT_EQ (manager.getText (172), "Inputs"); // outside the preset parameters
    EXPECT_EQ (plugin->getCurrentPreset (0)->getAuthor(), "Ann");
    // findValue returns a pointer to the stored text; Shuffle is index 164.
    EXPECT_EQ (*plugin->getCurrentPreset (0)->findValue (164), "25");

    // Changing a value marks the preset; resetting the parameter gives back the preset's value.
    manager.setText (164, "60");
    // Index 34 is not named in the preset text, yet the reload below returns it to 21.
    manager.setText (34, "90");
    deliverPendingMessages();
    EXPECT_EQ (manager.getText (ParameterManager::presetNameIndex), "*Slapback");
    // Brings the one parameter back from 60 to the current preset's 25.
    plugin->resetParameterToPreset (164);
    EXPECT_EQ (manager.getText (164), "25");

    // A locked parameter and a parameter outside every set are not reset.
    manager.setText (170, "5");
    plugin->resetParameterToPreset (170);
    EXPECT_EQ (manager.getText (170), "5");
    manager.setText (172, "Outputs");
    plugin->resetParameterToPreset (172);
    EXPECT_EQ (manager.getText (172), "Outputs");

    // Reloading puts every value back and removes the marker; the padlock still protects "FX".
    plugin->reloadCurrentPreset (0);
    deliverPendingMessages();
    EXPECT_EQ (manager.getText (ParameterManager::presetNameIndex), "Slapback");
    EXPECT_EQ (manager.getText (34), "21");
    // FX stays at 5, because the padlock still holds it during the reload.
    EXPECT_EQ (manager.getText (170), "5");

    // A null preset and a slot with no set must both return without changing the current preset or
    // its name.
    plugin->loadPreset (nullptr, 0, true);
    plugin->loadPreset (&preset, 7, true); // no such set
    EXPECT_EQ (manager.getText (ParameterManager::presetNameIndex), "Slapback");
    EXPECT_EQ (plugin->getCurrentPreset (1), nullptr);
}

TEST_F (StatePlugin, MidiControllersInAProcessedBlockDriveTheirParameters)
{
    auto processor = newInstance();
    auto& plugin = processor->getPlugin();
    auto* shuffle = plugin.getParameterManager().getParameter ("Shuffle");
    plugin.getMidiControlMap().assign (shuffle, 7);

    processor->setRateAndBufferSizeDetails (48000.0, 256);
    // Sets 48 kHz and 256-sample blocks before processing, so the MIDI is read inside a prepared
    // block.
    processor->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    // Controller 7 on channel 3 is bound to Shuffle and sets it to 100 with value 127; controller
    // 8 at sample 20 is unbound and changes nothing.
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 7, 127), 10);
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 8, 127), 20);
    processor->processBlock (buffer, midi);
    EXPECT_EQ (shuffle->getText(), "100");

    // Learning through the audio path: the next controller takes "Shuffle".
    plugin.getMidiControlMap().startLearn (shuffle);
    midi.clear();
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 30, 0), 0);
    // The learn happens inside processBlock, and the same message's value 0 also sets Shuffle to
    // 0.
    processor->processBlock (buffer, midi);
    plugin.getMidiControlMap().stopLearn (true);
    EXPECT_EQ (plugin.getMidiControlMap().getController (shuffle), 30);
    EXPECT_EQ (shuffle->getText(), "0");
}

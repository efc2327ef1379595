// Damaged and hostile documents against every reader of outside XML. A reader that loops or recurses without
// end does not fail an assertion here: the test runner's time limit for this suite ends it (see
// tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include "core/XmlInput.h"
#include "parameters/MidiControlMap.h"
#include "plugin/BasePlugin.h"
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"
#include "presets/FilterDesign.h"
#include "presets/Preset.h"
#include "presets/UserDataFiles.h"
#include "tests/state/PathologicalDocuments.h"
#include "tests/state/StateTestSupport.h"

using namespace StateTest;

namespace
{
const juce::File hostileFixtures = juce::File (BRIXOLAN_TEST_SOURCE_DIR).getChildFile ("tests/fixtures/hostile");

/** The framework's binary XML wrapping of a host chunk: marker, text length, text, terminating zero. */
juce::MemoryBlock wrappedChunk (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int)xmlText.getNumBytesAsUTF8());
    out << xmlText;
    out.writeByte (0);
    return block;
}
} // namespace

TEST (HostileInput, FuzzerFindingsAreRefusedPromptly)
{
    // Inputs on which JUCE's parser, reached after the checks this reader used to make, looped for ever, and a
    // file that is only a byte-order mark, which JUCE's decoding read past.
    ProductParameters parameters;
    MidiControlMap map (parameters.manager);
    map.setName ("Brixolan");

    for (auto name : {"preset-hang.bxprs", "midimap-hang.bxccmap", "userdata-hang.bin", "bom-only.bxprs"})
    {
        const auto file = hostileFixtures.getChildFile (name);
        ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();

        EXPECT_EQ (XmlInput::parseFile (file), nullptr) << name;
        EXPECT_EQ (XmlInput::parseFile (file, true), nullptr) << name;
        EXPECT_TRUE (Preset (file, parameters.manager, false).getValueEntries().empty()) << name;
        EXPECT_TRUE (Preset (file, parameters.manager, true).getAuthor().isEmpty()) << name;
        EXPECT_FALSE (map.loadFromFile (file)) << name;
        EXPECT_EQ (UserDataFiles::readXmlFile (file), nullptr) << name;
        EXPECT_TRUE (FilterDesign::fromFile (file).isEmpty()) << name;
    }
}

TEST (HostileInput, ReaderReadsOnlyWellFormedPathologicalDocuments)
{
    for (const auto& document : PathologicalDocuments::all ("Preset"))
    {
        auto element = XmlInput::parseText (document.text);
        EXPECT_EQ (element != nullptr, document.wellFormed) << document.what;

        const auto chunk = wrappedChunk (document.text);
        EXPECT_EQ (XmlInput::parseBinary (chunk.getData(), (int)chunk.getSize()) != nullptr, document.wellFormed)
            << document.what;
        XmlInput::parseText (document.text, true);
    }

    // What the well-formed ones hold arrives whole.
    const auto documents = PathologicalDocuments::all ("Preset");
    auto find = [&] (const char* what)
    {
        for (const auto& d : documents)
            if (juce::String (d.what) == what)
                return XmlInput::parseText (d.text);

        return std::unique_ptr<juce::XmlElement>();
    };

    EXPECT_EQ (find ("huge attribute")->getStringAttribute ("author").length(), 1000000);
    EXPECT_EQ (find ("long character reference")->getStringAttribute ("author"), "A");
    EXPECT_EQ (find ("many children")->getChildByName ("Parameters")->getNumChildElements(), 100000);
}

TEST (HostileInput, PresetReaderReturnsOnPathologicalDocuments)
{
    ScratchFolder scratch;
    ProductParameters parameters;
    const auto file = scratch / "Hostile.bxprs";

    for (const auto& document : PathologicalDocuments::all ("Preset"))
    {
        ASSERT_TRUE (file.replaceWithText (document.text));
        Preset fromFile (file, parameters.manager, false);
        Preset header (file, parameters.manager, true);
        Preset fromText (document.text, parameters.manager, false, "Text");

        if (!document.wellFormed)
            EXPECT_TRUE (fromFile.getValueEntries().empty() && fromText.getValueEntries().empty()) << document.what;
    }
}

TEST (HostileInput, MidiMapReaderReturnsOnPathologicalDocuments)
{
    ScratchFolder scratch;
    ProductParameters parameters;
    MidiControlMap map (parameters.manager);
    map.setName ("Brixolan");
    const auto file = scratch / "Hostile.bxccmap";

    for (const auto& document : PathologicalDocuments::all ("MidiControlMap"))
    {
        ASSERT_TRUE (file.replaceWithText (document.text));
        map.loadFromFile (file);
    }
}

TEST (HostileInput, PluginStateReadersReturnOnPathologicalDocuments)
{
    ScratchFolder scratch;
    ScopedDataFolderRoots roots{scratch.get()};
    auto processor = std::make_unique<PluginAudioProcessor>();
    auto& plugin = processor->getPlugin();
    const auto presetName = [&] { return processor->getPlugin().getParameterManager().getText (100000); };
    const auto before = presetName();
    ASSERT_TRUE (plugin.getDefaultStateFile().getParentDirectory().createDirectory());

    for (const auto& document : PathologicalDocuments::all ("PluginState"))
    {
        // The host chunk, the user's default state and the state dump.
        const auto chunk = wrappedChunk (document.text);
        processor->setStateInformation (chunk.getData(), (int)chunk.getSize());

        ASSERT_TRUE (plugin.getDefaultStateFile().replaceWithText (document.text));
        plugin.loadUserDefaultState();
        ASSERT_TRUE (plugin.getStateDumpFile().replaceWithText (document.text));
        plugin.loadStateDump();

        EXPECT_EQ (presetName(), before) << document.what;
    }

    // A new instance reads the user's default state file as it starts.
    processor = std::make_unique<PluginAudioProcessor>();
    EXPECT_EQ (presetName(), before);
}

TEST (HostileInput, ARestoredDocumentWithMixedTextSavesAgain)
{
    // A fuzzer finding: text followed by an element with children inside the editor's part, kept while no editor
    // exists, made the next save crash in JUCE's one-line XML writer. Saving must work and keep the state.
    ScratchFolder scratch;
    ScopedDataFolderRoots roots{scratch.get()};
    PluginAudioProcessor processor;

    juce::MemoryBlock input;
    ASSERT_TRUE (hostileFixtures.getChildFile ("state-save-crash.bin").loadFileAsData (input));
    ASSERT_GT (input.getSize(), 1u);
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (input.getData()) + 1, (int)input.getSize() - 1);

    const auto mixed = std::vector<juce::String>{
        text,
        "<PluginState application=\"Brixolan\"><Editor>loose text<Skin name=\"x\"><a/></Skin>more"
        "<Browsers><ContentBrowser name=\"Presets\">t<FiltersEditor>u<Filter/></FiltersEditor></ContentBrowser>"
        "</Browsers></Editor></PluginState>"};

    for (const auto& document : mixed)
    {
        const auto chunk = wrappedChunk (document);
        processor.setStateInformation (chunk.getData(), (int)chunk.getSize());

        juce::MemoryBlock written;
        processor.getStateInformation (written);
        const auto reread = XmlInput::parseBinary (written.getData(), (int)written.getSize());
        ASSERT_NE (reread, nullptr);
        EXPECT_NE (reread->getChildByName ("Editor"), nullptr);

        // What was written loads and writes again unchanged.
        processor.setStateInformation (written.getData(), (int)written.getSize());
        juce::MemoryBlock again;
        processor.getStateInformation (again);
        EXPECT_EQ (again, written);
    }
}

TEST (HostileInput, UserDataReadersReturnOnPathologicalDocuments)
{
    ScratchFolder scratch;
    const auto file = scratch / "Hostile.tagging";

    for (const auto& root : {"UserTagging", "UserAttributes", "Filter"})
    {
        for (const auto& document : PathologicalDocuments::all (root))
        {
            ASSERT_TRUE (file.replaceWithText (document.text));

            if (auto xml = UserDataFiles::readXmlFile (file))
            {
                UserDataFiles::TagMap tags;
                UserDataFiles::NameSet names;
                UserDataFiles::parseTagging (*xml, tags);
                UserDataFiles::parseAttributes (*xml, names);
            }
            else
            {
                EXPECT_FALSE (document.wellFormed) << document.what;
            }

            FilterDesign::fromFile (file);
            FilterDesign::fromXmlText (document.text);
        }
    }
}

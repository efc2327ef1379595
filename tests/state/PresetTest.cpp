/*
 * Tests for reading and writing presets, their tag and rating rules, and the detector that marks a
 * changed preset name. The `StatePreset` fixture gives each test a parameter set with its manager
 * and a scratch folder that holds files written during the test. Presets are built from XML text,
 * from files, or by capturing the manager's values inside a range. They are then checked against
 * the manager, the saved bytes and the folder's contents. The detector tests apply presets the way
 * the plug-in does and check the name after pending messages are delivered.
 */
#include <gtest/gtest.h>

#include "presets/Preset.h"
#include "presets/PresetChangeDetector.h"
#include "presets/TagList.h"
#include "presets/UserDataFiles.h"
#include "tests/state/StateTestSupport.h"

using namespace StateTest;

namespace
{
// The range is half-open and covers indices 0 to 171, so index 172 ("Tap Buttons Mode") lies
// outside it; the single-index range {172, 173} in the layout test shows the same form.
const Preset::IndexRanges presetRange{{0, 172}};

struct StatePreset : ::testing::Test
{
    ProductParameters parameters;
    ParameterManager& manager = parameters.manager;
    ScratchFolder scratch;

    // Writes `text` into the scratch folder, replacing any earlier file of that name, and returns
    // the file so a test can read it back or fill a folder with it.
    juce::File writeFile (const juce::String& fileName, const juce::String& text)
    {
        auto file = scratch / fileName;
        file.replaceWithText (text);
        return file;
    }
};
} // namespace

// The same inputs go through three readers: the tag parser, a preset's "tags" attribute, and a
// tagging file's item. Each case requires all three to agree.
TEST (StatePresetTags, OneReaderForBothLayoutsInPresetsAndTaggingFiles)
{
    struct Case
    {
        const char* text;
        juce::StringArray expected;
    };

    // Entries after ":" keep only the text after the last colon, as in "A:B:c" giving {"c"}. Empty
    // entries between two "|" survive as empty tags.
    const Case cases[] = {
        {"Long|Echo|Spatialize", {"Long", "Echo", "Spatialize"}},
        {"Type:Long|Echo;Mood:Dark", {"Long", "Echo", "Dark"}},
        {"Long|Echo;Mood:Dark", {"Long", "Echo", "Dark"}}, // an entry without a group name is all tags
        {"Mood:Dark|Type:Long", {"Dark", "Long"}},         // a missing ";" still gives no tag holding ":"
        {"A:B:c", {"c"}},
        {"A||B", {"A", "", "B"}},
        {"Long;Wide", {"Long;Wide"}}, // ";" separates groups only in the grouped layout
        {"Single", {"Single"}},
        {"", {}},
        {"Type:;Mood:Dark", {"Dark"}}, // a group without tags adds none
        {"Type:ype:", {}},             // ... also where a missing ";" hides it inside another entry
        {"Mood:Dark|Type:", {"Dark"}},
    };

    ProductParameters parameters;

    for (const auto& c : cases)
    {
        EXPECT_EQ (TagList::parse (c.text), c.expected) << c.text;

        juce::XmlElement presetElement ("Preset");
        presetElement.setAttribute ("tags", c.text);
        Preset preset;
        // The third argument is true here, as in the header-only listing below, so only the root
        // element's attributes are needed for the tags.
        preset.readFromXml (&presetElement, parameters.manager, true);
        EXPECT_EQ (preset.getTags(), c.expected) << c.text;

        juce::XmlElement tagging ("UserTagging");
        auto* item = tagging.createNewChildElement ("item");
        item->setAttribute ("name", "Item");
        item->setAttribute ("tags", c.text);
        UserDataFiles::TagMap stored;
        // Parsing must succeed even for the empty tag text, whose item then maps to an empty list.
        ASSERT_TRUE (UserDataFiles::parseTagging (tagging, stored));
        EXPECT_EQ (stored["Item"], c.expected) << c.text;
    }
}

TEST_F (StatePreset, RatingIsTakenOnlyFromOneToFive)
{
    struct Case
    {
        const char* attribute;
        int expectedRating;
        bool written;
    };

    // Ratings 0 and 6 lie outside one to five, and "x" is not a number. These cases and a missing
    // attribute all give the default rating 3, which is then not written back.
    const Case cases[] = {{"rating=\"0\"", 3, false},
                          {"rating=\"5\"", 5, true},
                          {"rating=\"6\"", 3, false},
                          {"rating=\"1\"", 1, true},
                          {"rating=\"x\"", 3, false},
                          {"", 3, false}};

    for (const auto& c : cases)
    {
        Preset preset (juce::String ("<Preset ") + c.attribute + "><Parameters/></Preset>", manager, false, "R");
        EXPECT_EQ (preset.getRating(), c.expectedRating) << c.attribute;
        // The "written" flag shows that the default 3 is kept apart from an explicit rating: only
        // a rating taken from the text is saved.
        EXPECT_EQ (preset.createXml (manager, false)->hasAttribute ("rating"), c.written) << c.attribute;
    }
}

TEST_F (StatePreset, ReadsKnownParametersFromBothLayouts)
{
    // The newer layout nests parameters in a "Parameters" element and accepts any child name.
    // Unknown parameter names such as "No Such Parameter" are dropped.
    const juce::String newer = R"(<Preset author="Ann">
  <Parameters>
    <param name="Shuffle" value="12"/>
    <anything name="Tap 2 Volume" value="40"/>
    <param name="No Such Parameter" value="1"/>
    <param name="Tap 1 Volume" value="55"/>
    <param name="Tap Buttons Mode" value="Outputs"/>
  </Parameters>
</Preset>)";
    const juce::String older = R"(<Preset author="Ann">
  <param name="Shuffle" value="12"/>
  <ignored name="Tap 3 Volume" value="40"/>
  <param name="No Such Parameter" value="1"/>
  <param name="Tap 1 Volume" value="55"/>
  <param name="Tap Buttons Mode" value="Outputs"/>
</Preset>)";

    Preset fromNewer (newer, manager, false, "N");
    // Entries keep file order (164, 33, 32, 172) and hold each value as text, so "Outputs" stays a
    // word and is not turned into a number.
    const Preset::ValueEntries expectedNewer{{164, "12"}, {33, "40"}, {32, "55"}, {172, "Outputs"}};
    EXPECT_EQ (fromNewer.getValueEntries(), expectedNewer);
    // Ranges are derived from the indices read: 32 and 33 are adjacent and merge into {32, 34},
    // while 164 and 172 each form a range of their own.
    EXPECT_EQ (fromNewer.getIndexRanges(), (Preset::IndexRanges{{32, 34}, {164, 165}, {172, 173}}));

    // In the older layout only "param" children count.
    Preset fromOlder (older, manager, false, "O");
    const Preset::ValueEntries expectedOlder{{164, "12"}, {32, "55"}, {172, "Outputs"}};
    EXPECT_EQ (fromOlder.getValueEntries(), expectedOlder);
    EXPECT_EQ (fromOlder.getAuthor(), "Ann");

    // Applied to the preset parameters, "Tap Buttons Mode" lies outside and keeps its value.
    manager.applyValues (fromNewer.getValueEntries(), presetRange);
    EXPECT_EQ (manager.getText (32), "55");
    EXPECT_EQ (manager.getText (33), "40");
    EXPECT_EQ (manager.getText (164), "12");
    // Index 172 is outside `presetRange`, so applying skips it and "Tap Buttons Mode" keeps its
    // default text.
    EXPECT_EQ (manager.getText (172), "Inputs");
}

TEST_F (StatePreset, SavedFileHasNoNameAndReadsBackByteForByte)
{
    Preset preset;
    // The name is set only to show below that it never reaches the file.
    preset.setName ("Ignored In Files");
    preset.setAuthor ("Ann");
    preset.setDescription ("Wide & \"airy\"");
    preset.setTags ({"Long", "Echo"});
    preset.setRating (5);
    preset.setApplication ("Brixolan");
    preset.setCategory ("Delay");
    preset.setVersion ("1.2.2");
    parameters["Master Filter Cutoff"].setValue (892.632f, false);
    // Capture stores the current value of every index in `presetRange`, which is why the loaded
    // preset later holds 172 entries.
    preset.capture (manager, presetRange, ParameterManager::presetNameIndex);

    auto file = scratch / "My Sound.bxprs";
    ASSERT_TRUE (preset.saveToFile (file, manager));

    const auto text = bytesOf (file);
    // The saved text starts with the XML declaration and a CR LF, and attributes appear in a fixed
    // order with "&" and quotes escaped.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (text.contains ("<Preset application=\"Brixolan\" category=\"Delay\" version=\"1.2.2\" author=\"Ann\" "
                                "desc=\"Wide &amp; &quot;airy&quot;\" rating=\"5\" tags=\"Long|Echo\">\r\n"));
    EXPECT_TRUE (text.contains ("<param name=\"Master Filter Cutoff\" value=\"892.632\"/>"));
    EXPECT_FALSE (text.contains ("name=\"Ignored In Files\""));
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1); // every line ends with CR LF

    Preset loaded (file, manager, false);
    // A loaded preset takes its name from the file name without the extension, because files carry
    // no name attribute.
    EXPECT_EQ (loaded.getName(), "My Sound");
    EXPECT_EQ (loaded.getValueEntries().size(), 172u);
    EXPECT_EQ (loaded.getIndexRanges(), presetRange);

    auto copy = scratch / "Copy.bxprs";
    ASSERT_TRUE (loaded.saveToFile (copy, manager));
    // Saving the loaded preset again must give identical bytes, so reading loses nothing that
    // writing produces.
    EXPECT_EQ (bytesOf (copy), text);

    // Applying the values and capturing them again gives the same document: plain texts survive a round trip.
    ProductParameters other;
    other.manager.applyValues (loaded.getValueEntries(), presetRange);
    Preset recaptured;
    recaptured.capture (other.manager, presetRange, ParameterManager::presetNameIndex);
    // Values captured from a second parameter set equal the loaded ones, so no plain text changes
    // when it is set and read back.
    EXPECT_EQ (recaptured.getValueEntries(), loaded.getValueEntries());
}

TEST_F (StatePreset, HeaderOnlyListingStopsAfterTheRootElement)
{
    // Everything after the root's start tag is broken: a listing still gets the metadata.
    auto file = writeFile ("Listed.bxprs",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                           "<Preset name=\"Inside\" author=\"Ann\" desc=\"Dry\" tags=\"Type:Long|Echo;Mood:Dark\">\r\n"
                           "  <Parameters><param name=\"Shuffle\" value=\"1\"/>\r\n  <unclosed & broken");

    // With the third argument true, reading stops after the root's start tag, so the broken tail
    // is never parsed. The "name" attribute "Inside" is still ignored in favour of the file name.
    Preset header (file, manager, true);
    EXPECT_EQ (header.getName(), "Listed");
    EXPECT_EQ (header.getAuthor(), "Ann");
    EXPECT_EQ (header.getDescription(), "Dry");
    EXPECT_EQ (header.getTags(), juce::StringArray ("Long", "Echo", "Dark"));
    EXPECT_TRUE (header.getValueEntries().empty());

    // Read completely, the same file does not parse and gives an empty preset named after the file.
    Preset full (file, manager, false);
    EXPECT_EQ (full.getName(), "Listed");
    EXPECT_TRUE (full.getAuthor().isEmpty());
    EXPECT_TRUE (full.getTags().isEmpty());
    EXPECT_TRUE (full.getValueEntries().empty());
}

TEST_F (StatePreset, BrokenInputGivesAnEmptyPresetNamedAfterTheFile)
{
    // Each text fails a different way: empty, not XML, cut short, a different root element,
    // mismatched tags, or stray leading bytes.
    const char* texts[] = {
        "",
        "not xml at all",
        "<Preset author=\"Ann\"><Parameters><param name=\"Shuffle\" value=\"1\"/>", // truncated
        "<Preset author=\"Ann\" tags=\"a|b\">\r\n  <Parameters>\r\n    <param name=\"Shuffle\" val",
        "<PluginState application=\"Brixolan\"/>",                                        // another root
        "<Preset><Parameters><param name=\"Shuffle\" value=\"1\"></Parameters></Preset>", // mismatched tags
        "\xef\xbb\xbf\xff\xfe<Preset/>",
    };

    for (const auto* text : texts)
    {
        auto file = scratch / "Broken.bxprs";
        // `strlen` stops at the first zero byte, and none of these texts contains one, so each is
        // written in full.
        ASSERT_TRUE (file.replaceWithData (text, strlen (text)));
        Preset preset (file, manager, false);
        EXPECT_EQ (preset.getName(), "Broken") << text;
        EXPECT_TRUE (preset.getValueEntries().empty()) << text;
        EXPECT_TRUE (preset.getAuthor().isEmpty()) << text;
        EXPECT_FALSE (preset.isRatingSet()) << text;
    }

    // A file that does not exist is treated like a broken one: an empty preset named after the
    // file.
    Preset missing (scratch / "Missing.bxprs", manager, false);
    EXPECT_EQ (missing.getName(), "Missing");
    EXPECT_TRUE (missing.getValueEntries().empty());
}

TEST_F (StatePreset, UnregisteredIndicesAreLeftOutOfTheElement)
{
    // Index 9999 is not registered with the manager, so the element writer finds no entry for it.
    IntParameter stranger (9999, "Stranger", 0, 10, 4);
    Preset preset;
    preset.addValueOf (&parameters["Shuffle"]);
    preset.addValueOf (&stranger);
    // A null parameter adds no entry. The count of two below is "Shuffle" and the stranger.
    preset.addValueOf (nullptr);
    preset.sortValues();

    EXPECT_EQ (preset.getValueEntries().size(), 2u);
    auto element = preset.createXml (manager, true);
    auto* list = element->getChildByName ("Parameters");
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (list->getNumChildElements(), 1);
    EXPECT_EQ (list->getChildElement (0)->getStringAttribute ("name"), "Shuffle");
    // The parameter list holds only "Shuffle" because unregistered indices are skipped when the
    // element is written, even though the preset still stores them.
    EXPECT_FALSE (element->hasAttribute ("name")); // an empty name is never written
}

TEST_F (StatePreset, SavingWhereNothingCanBeWrittenFailsAndKeepsTheOldFile)
{
    auto existing = writeFile ("Keep.bxprs", "<Preset author=\"Old\"/>");
    auto blocker = writeFile ("blocker", "a regular file, not a folder");

    Preset preset;
    preset.setAuthor ("New");
    // The target's parent is a regular file, so nothing can be created there and saving reports
    // failure.
    EXPECT_FALSE (preset.saveToFile (blocker.getChildFile ("Keep.bxprs"), manager));

    // A directory in the target's place: the data is written, the replace fails, the temporary file is removed.
    auto occupied = scratch / "Occupied.bxprs";
    ASSERT_TRUE (occupied.getChildFile ("x").createDirectory());
    // A non-empty directory named like the target cannot be replaced by the written file.
    EXPECT_FALSE (preset.saveToFile (occupied, manager));

    EXPECT_EQ (existing.loadFileAsString(), "<Preset author=\"Old\"/>");
    // The folder holds only the three entries made by this test, so neither failed save left a
    // temporary file behind, and the old preset file is unchanged.
    EXPECT_EQ (ScratchFolder::entriesOf (scratch.get()), juce::StringArray ("Keep.bxprs", "Occupied.bxprs", "blocker"));
}

//==============================================================================
namespace
{
/** Applies a preset the way the plug-in does for its preset parameter set 0. */
void applyAsPlugin (Preset& preset, ParameterManager& manager, PresetChangeDetector& detector)
{
    // Suspending first keeps the applied values and the new name from counting as a change.
    // Resetting last drops anything noticed while applying, so the freshly applied preset starts
    // unmarked.
    detector.suspend();
    manager.applyValues (preset.getValueEntries(), presetRange);
    manager.setText (ParameterManager::presetNameIndex, preset.getName());
    detector.reset();
}
} // namespace

TEST_F (StatePreset, ChangeDetectorMarksTheNameOnceAndRespectsThePadlock)
{
    PresetChangeDetector detector (presetRange, ParameterManager::presetNameIndex, manager);
    auto& padlock = parameters.manager.getPadlock();
    Preset preset ("<Preset><Parameters><param name=\"FX\" value=\"80\"/></Parameters></Preset>",
                   manager,
                   false,
                   "Dub");

    applyAsPlugin (preset, manager, detector);
    // Marking shows only after pending messages are delivered, so each check of the name follows
    // this call.
    deliverPendingMessages();
    EXPECT_EQ (manager.getText (ParameterManager::presetNameIndex), "Dub"); // applying is no change

    // With the padlock locked, "FX" is no change of the preset; "Shuffle" is, once.
    padlock.setLocked (true);
    parameters["FX"].setValue (10.0f, true);
    deliverPendingMessages();
    EXPECT_EQ (manager.getText (ParameterManager::presetNameIndex), "Dub");

    // Two changes in a row still add only one "*".
    parameters["Shuffle"].setValue (30.0f, true);
    parameters["Shuffle"].setValue (31.0f, true);
    deliverPendingMessages();
    EXPECT_EQ (manager.getText (ParameterManager::presetNameIndex), "*Dub");
    // A further change after the name is marked leaves it unchanged.
    parameters["Tap 4 Volume"].setValue (3.0f, true);
    deliverPendingMessages();
    EXPECT_EQ (manager.getText (ParameterManager::presetNameIndex), "*Dub");

    // Parameters outside the preset range are no change either.
    applyAsPlugin (preset, manager, detector);
    EXPECT_EQ (manager.getText (170), "10"); // locked "FX" kept its value
    // The name is "Dub" again because applying set it back. Index 172 lies outside the preset
    // range, so changing it does not mark the name.
    parameters["Tap Buttons Mode"].setText ("Outputs", true);
    deliverPendingMessages();
    EXPECT_EQ (manager.getText (ParameterManager::presetNameIndex), "Dub");

    // Unlocked, "FX" marks the preset.
    padlock.setLocked (false);
    parameters["FX"].setValue (12.0f, true);
    deliverPendingMessages();
    EXPECT_EQ (manager.getText (ParameterManager::presetNameIndex), "*Dub");
}

TEST_F (StatePreset, ChangeDetectorDoesNotMarkTwiceOrAfterAReset)
{
    PresetChangeDetector detector (presetRange, ParameterManager::presetNameIndex, manager);
    // The name already begins with "*", so a change keeps it as it is rather than adding a second
    // star.
    Preset starred ("<Preset/>", manager, false, "*Already");
    applyAsPlugin (starred, manager, detector);
    parameters["Shuffle"].setValue (5.0f, true);
    deliverPendingMessages();
    EXPECT_EQ (manager.getText (ParameterManager::presetNameIndex), "*Already");

    // A change noticed just before another preset is applied must not mark the new preset.
    Preset next ("<Preset/>", manager, false, "Next");
    applyAsPlugin (next, manager, detector);
    // This change is still pending when the next apply runs, and that apply's reset discards it,
    // so "Next" stays unmarked after delivery.
    parameters["Shuffle"].setValue (6.0f, true);
    applyAsPlugin (next, manager, detector);
    deliverPendingMessages();
    EXPECT_EQ (manager.getText (ParameterManager::presetNameIndex), "Next");
}

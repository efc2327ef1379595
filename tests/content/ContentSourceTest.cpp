/*
 * Tests the content sources behind the browser, without its widgets. It covers the writable User
 * source over the user preset folder and the read-only Factory source over a package, plus the
 * favourite, pinned and user tag stores kept beside them. Each test writes files, calls refresh
 * (or start, for a new instance) so the source rereads them, then checks the listed items, what
 * reached disk and what a later instance reads back. Item names match ignoring letter case, while
 * tags compare with case. The last two tests check the ordering of mark files and of items on
 * their own.
 */
#include "ContentTestSupport.h"
#include "presets/Preset.h"
#include "presets/UserDataFiles.h"
#include "core/AtomicFile.h"

#include <functional>

using namespace contenttest;
using packagetest::entry;

namespace
{
// A digest of the file's bytes, used to show that the package was left unchanged.
juce::String md5Of (const juce::File& file) { return juce::MD5 (file).toHexString(); }

/** Every file under a folder, as paths relative to it. */
juce::StringArray filesUnder (const juce::File& folder)
{
    juce::StringArray paths;

    for (auto& f : folder.findChildFiles (juce::File::findFiles, true, "*"))
        paths.add (f.getRelativePathFrom (folder));

    // A case-sensitive sort, so two listings compare equal only when they name the same files.
    paths.sort (false);
    return paths;
}

const std::vector<PackageSigner::Entry> factoryEntries{
    entry ("Wide Echo.bxprs", presetText ("Echo|Long", {{"Shuffle", "40"}})),
    entry ("Dark Hall.bxprs", presetText ("Dark|Long", {{"Shuffle", "10"}})),
    entry ("Short Slap.bxprs", presetText ("Echo")),
    entry ("notes.txt", "not a preset"),
    entry (".filter", "<Filter name=\"Factory\"><group name=\"Type\" tags=\"Echo|Dark\" all=\"0\"/></Filter>"),
};
} // namespace

//==============================================================================
struct UserSource : public PluginFixture
{
    // Each test gets a running instance but writes its own files before refreshing.
    void SetUp() override { start(); }

    // Defaults to a valid preset tagged Mine, so only tests that care about content pass text.
    void writeUserPreset (const juce::String& fileName, const juce::String& text = presetText ("Mine"))
    {
        userFolder().getChildFile (fileName).replaceWithText (text);
    }
};

// Only .bxprs files directly in the user folder are listed. A subfolder's preset and a .txt file
// are skipped, while an unreadable preset is still listed.
TEST_F (UserSource, ListsOnlyPresetFilesDirectlyInTheFolder)
{
    writeUserPreset ("My Sound.bxprs", presetText ("Bass|Dark", {}, "Me"));
    writeUserPreset ("My Sound.txt");
    writeUserPreset ("sub/Deep.bxprs");
    writeUserPreset ("Broken.bxprs", "this is not xml");

    user().refresh (true);
    auto names = namesOf (user().getItems());
    names.sort (true);
    EXPECT_EQ (names, juce::StringArray ({"Broken", "My Sound"}));

    // The lookup ignores letter case.
    auto* item = user().findItem ("my sound");
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->tags, juce::StringArray ({"Bass", "Dark"}));
    EXPECT_EQ (item->author, "Me");
    EXPECT_EQ (user().findItem ("Broken")->tags.size(), 0);
    // The unreadable preset adds no tags to the source's tag list.
    EXPECT_EQ (user().getAllTags(), juce::StringArray ({"Bass", "Dark"}));
}

TEST_F (UserSource, SaveAsNewRefusesAnExistingNameWhileSaveOverwrites)
{
    user().refresh (true);
    setText ("Shuffle", "20");
    ASSERT_TRUE (user().saveCurrent ("Lead"));
    ASSERT_TRUE (userFolder().getChildFile ("Lead.bxprs").existsAsFile());

    setText ("Shuffle", "55");
    // Save as new refuses a name already in the folder, but plain save overwrites it.
    EXPECT_FALSE (user().saveCurrentAsNew ("Lead"));
    EXPECT_TRUE (user().saveCurrent ("Lead"));
    // The overwrite replaced the file rather than listing a second item.
    EXPECT_EQ (user().getItems().size(), 1);

    Preset saved (userFolder().getChildFile ("Lead.bxprs"), plugin().getParameterManager(), false);
    const auto index = plugin().getParameterManager().getIndexOf ("Shuffle");
    ASSERT_NE (saved.findValue (index), nullptr);
    EXPECT_EQ (*saved.findValue (index), "55");

    // Overwriting needs the file; loading puts the values back.
    EXPECT_FALSE (user().overwriteWithCurrent ("Missing"));
    setText ("Shuffle", "0");
    // Loading by name ignores case, and Preset Name takes the stored spelling, "Lead".
    EXPECT_TRUE (user().loadItemNamed ("lead"));
    EXPECT_EQ (textOf ("Shuffle"), "55");
    EXPECT_EQ (textOf ("Preset Name"), "Lead");
}

TEST_F (UserSource, ARefreshBeforeTheMarksAreWrittenKeepsThem)
{
    // The browser refreshes after every change; the favourites file is written later. A refresh that read the
    // file before the write lost the new mark.
    writeUserPreset ("One.bxprs");
    user().refresh (true);
    ASSERT_TRUE (user().setFavourite (*user().findItem ("One"), true));

    // This refresh runs right after the mark is set, before the favourites store has been written.
    user().refresh (false);
    EXPECT_TRUE (user().findItem ("One")->favourite);
    EXPECT_TRUE (user().getFavourites().getFile().loadFileAsString().contains ("One"));
}

TEST_F (UserSource, RenamingOnlyTheLetterCaseKeepsTheFavourite)
{
    user().refresh (true);
    ASSERT_TRUE (user().saveCurrent ("lead"));
    auto* item = user().findItem ("lead");
    ASSERT_TRUE (user().setFavourite (*item, true));

    // A rename that changes only letter case.
    ASSERT_TRUE (user().renameItem ("lead", "Lead"));
    EXPECT_TRUE (userFolder().getChildFile ("Lead.bxprs").existsAsFile());
    // A single file remains: the rename replaced the old spelling rather than adding a second
    // file.
    EXPECT_EQ (userFolder().findChildFiles (juce::File::findFiles, false, "*.bxprs").size(), 1);
    ASSERT_NE (user().findItem ("Lead"), nullptr);
    EXPECT_EQ (user().findItem ("Lead")->name, "Lead");
    EXPECT_TRUE (user().findItem ("Lead")->favourite);
    // The favourite mark follows the new spelling.
    EXPECT_EQ (user().getFavourites().getMarked(), (std::set<juce::String>{"Lead"}));

    // Renaming onto another existing item, or to the same name, fails and changes nothing.
    ASSERT_TRUE (user().saveCurrent ("Pad"));
    EXPECT_FALSE (user().renameItem ("Lead", "Pad"));
    EXPECT_FALSE (user().renameItem ("Lead", "Lead"));
    EXPECT_TRUE (userFolder().getChildFile ("Lead.bxprs").existsAsFile());

    // Favourites are written to the source's favourites file.
    user().getFavourites().handleUpdateNowIfNeeded();
    auto xml = juce::parseXML (user().getFavourites().getFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName ("item")->getStringAttribute ("name"), "Lead");
}

TEST_F (UserSource, CopiesGetTheFirstFreeNumberedName)
{
    writeUserPreset ("Bass.bxprs");
    writeUserPreset ("Bass (1).bxprs");
    user().refresh (true);

    const auto outside = temp / "elsewhere/Bass.bxprs";
    outside.getParentDirectory().createDirectory();
    outside.replaceWithText (presetText ("Sub"));

    // "Bass" and "Bass (1)" are taken, so the copy is named "Bass (2)". It keeps the tags of the
    // file it copied.
    EXPECT_EQ (user().saveCopyOf (outside), "Bass (2)");
    EXPECT_TRUE (userFolder().getChildFile ("Bass (2).bxprs").existsAsFile());
    ASSERT_NE (user().findItem ("Bass (2)"), nullptr);
    EXPECT_EQ (user().findItem ("Bass (2)")->tags, juce::StringArray ({"Sub"}));
    // A source file that does not exist yields an empty name.
    EXPECT_EQ (user().saveCopyOf (temp / "missing.bxprs"), "");
}

TEST_F (UserSource, EditsRewriteTheFileAndDeleteRemovesItAndItsMarks)
{
    writeUserPreset ("Keys.bxprs", presetText ("Old", {{"Shuffle", "33"}}));
    user().refresh (true);
    auto* item = user().findItem ("Keys");
    // Each metadata setter rewrites the file at once, checked below by reading it back.
    ASSERT_TRUE (item->setTags ({"Bright", "Wide"}));
    ASSERT_TRUE (item->setAuthor ("Someone"));
    ASSERT_TRUE (item->setDescription ("Shiny keys"));

    Preset stored (userFolder().getChildFile ("Keys.bxprs"), plugin().getParameterManager(), false);
    EXPECT_EQ (stored.getTags(), juce::StringArray ({"Bright", "Wide"}));
    EXPECT_EQ (stored.getAuthor(), "Someone");
    EXPECT_EQ (stored.getDescription(), "Shiny keys");
    // The values survive a metadata edit.
    EXPECT_EQ (*stored.findValue (plugin().getParameterManager().getIndexOf ("Shuffle")), "33");
    EXPECT_EQ (user().findItem ("Keys")->tags, juce::StringArray ({"Bright", "Wide"}));

    user().setPinned (*item, true);
    // Delete matches the name ignoring case and also drops the item's pinned mark.
    ASSERT_TRUE (user().deleteItem ("keys"));
    EXPECT_FALSE (userFolder().getChildFile ("Keys.bxprs").exists());
    EXPECT_EQ (user().findItem ("Keys"), nullptr);
    EXPECT_FALSE (user().getPinnedStore().contains ("Keys"));
    // A second delete finds nothing and fails.
    EXPECT_FALSE (user().deleteItem ("Keys"));

    // A file that is not a preset is not replaced by an empty one.
    writeUserPreset ("Broken.bxprs", "not xml");
    user().refresh (true);
    // The broken file cannot be read as a preset, so the tag edit fails rather than writing a new
    // file over it.
    EXPECT_FALSE (user().setItemTags ("Broken", {"X"}));
    EXPECT_EQ (userFolder().getChildFile ("Broken.bxprs").loadFileAsString(), "not xml");
}

TEST_F (UserSource, MetadataEditsChangeOnlyTheirAttributeAndKeepWhatThisVersionDoesNotRead)
{
    // A preset from another version: a parameter this one does not know, an attribute and the "ExtraData" of
    // another product.
    juce::XmlElement root ("Preset");
    // The rating, the mood attribute, a parameter this version does not define and the ExtraData
    // block all have to survive the edits below.
    root.setAttribute ("author", "Ann");
    root.setAttribute ("rating", 4);
    root.setAttribute ("tags", "Old");
    root.setAttribute ("mood", "kept");
    auto* parameters = root.createNewChildElement ("Parameters");

    for (auto [name, value] : {std::pair{"Shuffle", "33"}, {"Tap 17 Volume", "80"}, {"FX", "40"}})
    {
        auto* param = parameters->createNewChildElement ("param");
        param->setAttribute ("name", name);
        param->setAttribute ("value", value);
    }

    root.createNewChildElement ("ExtraData")->createNewChildElement ("Scene")->setAttribute ("index", 2);
    const auto file = userFolder().getChildFile ("Future.bxprs");
    // Written in the preset document format, so the edits below start from the writer's own
    // layout.
    ASSERT_TRUE (AtomicFile::writeXml (file, root, Preset::documentFormat()));
    user().refresh (true);

    struct Edit
    {
        std::function<bool (ContentItem&)> apply;
        const char* before;
        const char* after;
    };

    // Each edit changes its attribute in place (a new one where the writer puts it) and nothing else.
    const Edit edits[] = {
        {[] (ContentItem& item) {
             return item.setTags ({"New", "Tags"});
         },
         "tags=\"Old\"",
         "tags=\"New|Tags\""},
        {[] (ContentItem& item) { return item.setAuthor ("Bob"); }, "author=\"Ann\"", "author=\"Bob\""},
        {[] (ContentItem& item) { return item.setDescription ("Warm"); },
         "author=\"Bob\" rating",
         "author=\"Bob\" desc=\"Warm\" rating"},
        {[] (ContentItem& item) { return item.setTags ({}); }, " tags=\"New|Tags\"", ""},
    };

    // Each edit's expected text is the current file with the before text swapped for the after
    // text. The file must then match exactly, so any other change fails the test.
    for (const auto& edit : edits)
    {
        const auto expected = file.loadFileAsString().replace (edit.before, edit.after);
        // Guards that the before text was found, so each step compares against a real change.
        ASSERT_TRUE (expected.contains (edit.after)) << edit.after;
        ASSERT_TRUE (edit.apply (*user().findItem ("Future")));
        EXPECT_EQ (file.loadFileAsString(), expected) << edit.after;
    }

    // The unknown parameter and the ExtraData child are still there after all four edits.
    EXPECT_TRUE (file.loadFileAsString().contains ("<param name=\"Tap 17 Volume\" value=\"80\"/>"));
    EXPECT_TRUE (file.loadFileAsString().contains ("<Scene index=\"2\"/>"));
    EXPECT_EQ (user().findItem ("Future")->desc, "Warm");
}

TEST_F (UserSource, ListingShowsTheMetadataOfAFullReadHoweverLongTheStartTag)
{
    // Descriptions around and far beyond the first read of a listing; "é" puts two-byte characters across every
    // boundary.
    for (int length : {100, 8150, 8200, 40000, 200000})
    {
        juce::String description;

        // Repeats a phrase holding "é" until the description reaches the target length, so its
        // two-byte UTF-8 characters fall across every read boundary.
        while (description.length() < length)
            description << juce::String::fromUTF8 ("long é description ");

        juce::XmlElement root ("Preset");
        root.setAttribute ("author", "Ann");
        root.setAttribute ("desc", description);
        // Grouped tags: the listing must yield Dark, Pad and Long, without the group names before
        // the colons.
        root.setAttribute ("tags", "Mood:Dark;Type:Pad|Long");
        root.createNewChildElement ("Parameters");
        writeUserPreset ("Long " + juce::String (length) + ".bxprs", root.toString());
    }

    user().refresh (true);
    ASSERT_EQ (user().getItems().size(), 5);

    for (auto* item : user().getItems())
    {
        // The listing must agree with a full read of the same file, however long the start tag is.
        const Preset full (userFolder().getChildFile (item->name + ".bxprs"), plugin().getParameterManager(), false);
        ASSERT_TRUE (full.getDescription().isNotEmpty()) << item->name;
        EXPECT_EQ (item->author, full.getAuthor()) << item->name;
        EXPECT_EQ (item->desc, full.getDescription()) << item->name;
        EXPECT_EQ (item->tags, juce::StringArray ({"Dark", "Pad", "Long"})) << item->name;
        EXPECT_EQ (item->tags, full.getTags()) << item->name;
    }
}

TEST_F (UserSource, MarksFollowItemNamesIgnoringCase)
{
    writeUserPreset ("Wide Echo.bxprs");
    writeUserPreset ("Lead.bxprs");
    const auto favouritesFile = user().getFavourites().getFile();
    favouritesFile.getParentDirectory().createDirectory();
    // The favourites file spells both names differently from the preset files.
    favouritesFile.replaceWithText ("<UserAttributes name=\"favorites\"><item name=\"wide echo\"/>"
                                    "<item name=\"LEAD\"/></UserAttributes>");
    user().refresh (true);

    juce::XmlElement state ("ContentSource");
    state.setAttribute ("name", "User");
    // The pinned marks arrive in a state element, also in other spellings.
    state.addChildElement (juce::parseXML ("<UserAttributes name=\"pinned\"><item name=\"WIDE ECHO\"/>"
                                           "<item name=\"lead\"/></UserAttributes>")
                               .release());
    user().restoreState (state);

    auto* wide = user().findItem ("Wide Echo");
    // Both marks reach the item even though neither spelling matches its file name.
    EXPECT_TRUE (wide->favourite);
    EXPECT_TRUE (wide->pinned);

    // Deleting the item takes its marks with it.
    ASSERT_TRUE (user().deleteItem ("Wide Echo"));
    EXPECT_FALSE (user().getFavourites().contains ("Wide Echo"));
    EXPECT_FALSE (user().getPinnedStore().contains ("Wide Echo"));

    // Saving "lead" over "Lead" replaces that file, takes the new spelling and keeps the marks.
    setText ("Shuffle", "44");
    ASSERT_TRUE (user().saveCurrent ("lead"));
    // Saving "lead" replaced "Lead.bxprs" rather than adding a second file.
    EXPECT_EQ (userFolder().findChildFiles (juce::File::findFiles, false, "*.bxprs").size(), 1);
    const auto saved = userFolder().getChildFile ("lead.bxprs");
    ASSERT_TRUE (saved.existsAsFile());
    Preset stored (saved, plugin().getParameterManager(), false);
    EXPECT_EQ (*stored.findValue (plugin().getParameterManager().getIndexOf ("Shuffle")), "44");

    ASSERT_EQ (user().getItems().size(), 1);
    // The item takes the new spelling "lead" and keeps both marks, and the favourites store holds
    // that spelling.
    EXPECT_EQ (user().getItems()[0]->name, "lead");
    EXPECT_TRUE (user().getItems()[0]->favourite);
    EXPECT_TRUE (user().getItems()[0]->pinned);
    EXPECT_EQ (user().getFavourites().getMarked(), (std::set<juce::String>{"lead"}));
}

TEST_F (UserSource, TagListsThatWouldReadBackDifferentlyAreRefused)
{
    writeUserPreset ("Keys.bxprs", presetText ("Old"));
    user().refresh (true);
    const auto file = userFolder().getChildFile ("Keys.bxprs");
    const auto before = file.loadFileAsString();

    // Each list would read back differently. "Mood:Dark" would lose its group part, "a|b" would
    // split in two, and a single empty tag would read back as no tags. So each is refused, leaving
    // the file and the listed tags as "Old".
    for (const auto& tags :
         {juce::StringArray ({"Mood:Dark"}), juce::StringArray ({"a|b", "c"}), juce::StringArray ({""})})
    {
        EXPECT_FALSE (user().setItemTags ("Keys", tags)) << tags.joinIntoString (",");
        EXPECT_EQ (file.loadFileAsString(), before);
        EXPECT_EQ (user().findItem ("Keys")->tags, juce::StringArray ({"Old"}));
    }

    // Lists that can be stored read back as they were written, whatever they hold besides the separators.
    for (const auto& tags : {juce::StringArray ({"Dark", "", "Long;Wide"}), juce::StringArray ({"", "x"})})
    {
        // These lists store and read back exactly, empty entries and ";" included.
        ASSERT_TRUE (user().setItemTags ("Keys", tags));
        EXPECT_EQ (Preset (file, plugin().getParameterManager(), false).getTags(), tags);
        EXPECT_EQ (user().findItem ("Keys")->tags, tags);
    }
}

TEST_F (UserSource, NamesThatAreNotPlainFileNamesNeverReachTheDisk)
{
    writeUserPreset ("Safe.bxprs");
    user().refresh (true);
    const auto before = filesUnder (temp.folder);
    const auto exportFolder = temp / "export";

    // Parent steps, separators, absolute paths, dot names, empty or blank names and a line break
    // are each refused by save, rename and export.
    for (auto name : {"../Escaped", "sub/Inside", "..\\Escaped", "/abs/Path", "..", ".", "", "   ", "a\nb"})
    {
        EXPECT_FALSE (user().saveCurrent (name)) << name;
        EXPECT_FALSE (user().renameItem ("Safe", name)) << name;
        EXPECT_EQ (user().exportItem (name, exportFolder), juce::File()) << name;
    }

    // No refused call created, moved or removed any file under the temp folder.
    EXPECT_EQ (filesUnder (temp.folder), before);

    // A plain name exports into the folder named after the source.
    EXPECT_EQ (user().exportItem ("Safe", exportFolder), exportFolder.getChildFile ("User/Safe.bxprs"));
}

//==============================================================================
struct FactorySource : public PluginFixture
{
};

TEST_F (FactorySource, FactoryPackageIsFoundByNameOrAsAFactoryBank)
{
    const auto folder = appDataPresets();
    folder.createDirectory();
    // An empty folder gives an empty File.
    EXPECT_EQ (PresetSources::findFactoryPackage (folder), juce::File());

    // A package name ending in "Factory Bank" is found, not only the default name.
    writeFactoryPackage (factoryEntries, "My Factory Bank.q7rpkg");
    EXPECT_EQ (PresetSources::findFactoryPackage (folder), folder.getChildFile ("My Factory Bank.q7rpkg"));

    start();
    ASSERT_NE (factory(), nullptr);
    // Three items: notes.txt and .filter are not listed.
    EXPECT_EQ (factory()->getItems().size(), 3);
    processor.reset();

    writeFactoryPackage ({entry ("Only.bxprs", presetText ("X"))}, "Presets.q7rpkg");
    EXPECT_EQ (PresetSources::findFactoryPackage (folder), folder.getChildFile ("Presets.q7rpkg"));
    start();
    // The restarted instance reads the newly found package, which holds only Only.
    EXPECT_EQ (namesOf (factory()->getItems()), juce::StringArray ({"Only"}));
}

TEST_F (FactorySource, WithoutAFactoryPackageThereIsOnlyTheUserSource)
{
    start();
    // With no package, User is the only source and the factory lookup returns null.
    EXPECT_EQ (plugin().getContentSources().size(), 1u);
    EXPECT_EQ (factory(), nullptr);
    EXPECT_EQ (user().getName(), "User");
}

TEST_F (FactorySource, EveryWriteOnTheFactorySourceFailsAndLeavesThePackageAlone)
{
    const auto package = writeFactoryPackage (factoryEntries);
    const auto digest = md5Of (package);
    start();
    auto& source = *factory();
    source.refresh (false);

    // The factory source reports itself read-only, and every write below fails.
    EXPECT_TRUE (source.isReadOnly());
    EXPECT_FALSE (source.canSaveItems());
    EXPECT_FALSE (source.canEditItems());
    EXPECT_FALSE (source.saveCurrent ("Wide Echo"));
    EXPECT_FALSE (source.saveCurrent ("New One"));
    EXPECT_FALSE (source.renameItem ("Wide Echo", "Other"));
    EXPECT_FALSE (source.deleteItem ("Wide Echo"));
    EXPECT_FALSE (source.setItemAuthor ("Wide Echo", "Me"));
    EXPECT_FALSE (source.setItemDescription ("Wide Echo", "Mine"));
    EXPECT_FALSE (source.writeItemTags ("Wide Echo", {"Mine"}));
    EXPECT_EQ (source.saveCopyOf (package), "");
    EXPECT_EQ (source.getItems().size(), 3);
    // The package's bytes are unchanged, and nothing new appeared beside it.
    EXPECT_EQ (md5Of (package), digest);
    EXPECT_EQ (appDataPresets().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // Reading and loading work.
    EXPECT_TRUE (source.readItemText ("Wide Echo").contains ("Shuffle"));
    // Loading matches the name ignoring case and applies the stored Shuffle value of 40.
    EXPECT_TRUE (source.loadItemNamed ("wide echo"));
    EXPECT_EQ (textOf ("Shuffle"), "40");
    EXPECT_EQ (textOf ("Preset Name"), "Wide Echo");
    // Export writes into a subfolder named after the source, Factory.
    EXPECT_EQ (source.exportItem ("Wide Echo", temp / "out"), (temp / "out").getChildFile ("Factory/Wide Echo.bxprs"));
}

TEST_F (FactorySource, FactoryTaggingStoresOnlyTheUsersOwnTags)
{
    writeFactoryPackage (factoryEntries);
    start();
    auto& source = *factory();
    source.refresh (false);
    // The package's own tags, each listed once.
    EXPECT_EQ (source.getOwnTags(), juce::StringArray ({"Echo", "Long", "Dark"}));

    // Echo is the item's own tag; Dark belongs to another factory item only, so here it is the user's, like Mine.
    ASSERT_TRUE (source.setItemTags ("Wide Echo", {"Echo", "Mine", "Dark", "Mine"}));
    // Echo is dropped as the item's own tag, and the second Mine is dropped as a duplicate,
    // leaving Mine and Dark.
    EXPECT_EQ (source.getUserTagging().getTags ("Wide Echo"), juce::StringArray ({"Mine", "Dark"}));
    source.getUserTagging().handleUpdateNowIfNeeded();

    auto xml = juce::parseXML (source.getUserTagging().getFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "UserTagging");
    EXPECT_EQ (xml->getNumChildElements(), 1);
    // Only the user's tags are written, joined with "|".
    EXPECT_EQ (xml->getChildByName ("item")->getStringAttribute ("tags"), "Mine|Dark");

    // A new instance shows the item's own tags followed by the user's.
    processor.reset();
    start();
    factory()->refresh (false);
    // The item's tags put its package tags first, then the user's in their stored order.
    EXPECT_EQ (factory()->findItem ("Wide Echo")->tags, juce::StringArray ({"Echo", "Long", "Mine", "Dark"}));
    // All tags: the package's tags first, then Mine, the only new one.
    EXPECT_EQ (factory()->getAllTags(), juce::StringArray ({"Echo", "Long", "Dark", "Mine"}));

    // Renaming a tag goes through the same store; an empty list removes the item from the file.
    factory()->renameTag ("Mine", "Ours");
    EXPECT_EQ (factory()->getUserTagging().getTags ("Wide Echo"), juce::StringArray ({"Ours", "Dark"}));
    ASSERT_TRUE (factory()->setItemTags ("Wide Echo", {}));
    factory()->getUserTagging().handleUpdateNowIfNeeded();
    // Clearing the item's user tags removes its entry, so the file has no children left.
    EXPECT_EQ (juce::parseXML (factory()->getUserTagging().getFile())->getNumChildElements(), 0);
    factory()->refresh (false);
    EXPECT_EQ (factory()->findItem ("Wide Echo")->tags, juce::StringArray ({"Echo", "Long"}));
}

TEST_F (FactorySource, UserTagsStoredUnderAnotherSpellingFollowTheItemAndNeverHoldTheGroupSeparator)
{
    writeFactoryPackage (factoryEntries);
    start();
    auto& source = *factory();
    const auto file = source.getUserTagging().getFile();
    file.getParentDirectory().createDirectory();
    // The grouped layout reads the same here as in a preset file, an entry without a group name included.
    file.replaceWithText ("<UserTagging><item name=\"wide echo\" tags=\"Mine|Warm;Mood:Calm\"/></UserTagging>");
    source.refresh (false);

    // "Mine|Warm;Mood:Calm" reads as Mine, Warm and Calm, the group name Mood dropped, and these
    // follow the package tags Echo and Long.
    EXPECT_EQ (source.findItem ("Wide Echo")->tags, juce::StringArray ({"Echo", "Long", "Mine", "Warm", "Calm"}));

    // Setting the tags under the listed spelling replaces the entry instead of adding a second one, in the file
    // too, so the old spelling does not come back at the next load.
    ASSERT_TRUE (source.setItemTags ("Wide Echo", {"Ours"}));
    // One entry remains: the lower-case spelling from the file was replaced, not kept beside the
    // new one.
    EXPECT_EQ (source.getUserTagging().getAll().size(), 1u);
    EXPECT_EQ (source.getUserTagging().getTags ("Wide Echo"), juce::StringArray ({"Ours"}));
    source.getUserTagging().handleUpdateNowIfNeeded();
    source.refresh (false);
    EXPECT_EQ (source.findItem ("Wide Echo")->tags, juce::StringArray ({"Echo", "Long", "Ours"}));

    // A tag holding ":" would come back as the part after it: refused, the store unchanged.
    EXPECT_FALSE (source.setItemTags ("Wide Echo", {"Mood:Dark"}));
    // A rename to a name holding ":" is refused in the same way as setting it, so Ours stays.
    source.renameTag ("Ours", "Mood:Dark");
    EXPECT_EQ (source.getUserTagging().getTags ("Wide Echo"), juce::StringArray ({"Ours"}));
}

TEST_F (FactorySource, FavouritesOfVanishedItemsAreDropped)
{
    writeFactoryPackage (factoryEntries);
    start();
    auto& source = *factory();
    const auto file = source.getFavourites().getFile();
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<UserAttributes name=\"favorites\"><item name=\"Gone\"/><item name=\"Dark Hall\"/>"
                          "</UserAttributes>");

    source.refresh (false);
    // Gone names no package item, so the refresh drops it and keeps Dark Hall.
    EXPECT_EQ (source.getFavourites().getMarked(), (std::set<juce::String>{"Dark Hall"}));
    EXPECT_TRUE (source.findItem ("Dark Hall")->favourite);
    EXPECT_FALSE (source.findItem ("Wide Echo")->favourite);

    // A damaged file leaves no marks and no message.
    file.replaceWithText ("<UserAttributes><item name=");
    source.refresh (false);
    // The refresh of the damaged file leaves the marks empty.
    EXPECT_TRUE (source.getFavourites().getMarked().empty());
}

TEST_F (FactorySource, ClosingWritesPendingChangesAndNeverWipesFilesItDidNotRead)
{
    writeFactoryPackage (factoryEntries);
    start();
    const auto file = factory()->getFavourites().getFile();
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<UserAttributes name=\"favorites\"><item name=\"Dark Hall\"/></UserAttributes>");

    // An instance whose browser never refreshed the source has empty stores.
    processor.reset();
    // Closing an instance that never read the file did not replace it with its empty store.
    EXPECT_TRUE (file.loadFileAsString().contains ("Dark Hall"));

    start();
    factory()->refresh (false);
    factory()->setFavourite (*factory()->findItem ("Wide Echo"), true);
    // Closing writes the pending change.
    processor.reset(); // before the asynchronous save
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    // Two entries: Dark Hall, read at refresh, and the newly marked Wide Echo.
    EXPECT_EQ (xml->getNumChildElements(), 2);
}

TEST_F (FactorySource, FindItemsBySearchTextGroupsAndMarks)
{
    writeFactoryPackage (factoryEntries);
    start();
    auto& source = *factory();
    source.refresh (false);

    // Returns the sorted names of the matching items, so each result compares independently of
    // listing order.
    const auto find = [&source] (std::vector<FilterGroup> groups, const char* text, bool favourites, bool pinned)
    {
        auto names = namesOf (source.findItems (groups, text, favourites, pinned));
        names.sort (true);
        return names;
    };

    // Search text ignores case: "ECHO" finds Wide Echo.
    EXPECT_EQ (find ({}, "ECHO", false, false), juce::StringArray ({"Wide Echo"}));
    // The all mode needs every tag of the group, and only Wide Echo carries both Long and Echo.
    EXPECT_EQ (find ({{FilterGroup::allMode, {"Long", "Echo"}}}, "", false, false), juce::StringArray ({"Wide Echo"}));
    // Mode 0 needs any one tag, and each of the three presets carries Long or Echo.
    EXPECT_EQ (find ({{0, {"Long", "Echo"}}}, "", false, false),
               juce::StringArray ({"Dark Hall", "Short Slap", "Wide Echo"}));
    // Groups with no tags filter nothing, whatever their mode.
    EXPECT_EQ (find ({{0, {}}, {FilterGroup::allMode, {}}}, "", false, false).size(), 3);
    // Tags compare with letter case.
    EXPECT_EQ (find ({{0, {"echo"}}}, "", false, false).size(), 0);

    source.setFavourite (*source.findItem ("Dark Hall"), true);
    source.setPinned (*source.findItem ("Short Slap"), true);
    EXPECT_EQ (find ({}, "", true, false), juce::StringArray ({"Dark Hall"}));
    EXPECT_EQ (find ({}, "", false, true), juce::StringArray ({"Short Slap"}));
    // Asking for favourites and pinned together needs both marks on the same item, and none has
    // both.
    EXPECT_EQ (find ({}, "", true, true).size(), 0);

    source.setActive (false);
    // An inactive source returns no items.
    EXPECT_EQ (find ({}, "", false, false).size(), 0);

    // An item of the same name in the writable source sorts after the factory one and is another item.
    user().refresh (true);
    ASSERT_TRUE (user().saveCurrent ("wide echo"));
    const auto& factoryItem = *source.findItem ("Wide Echo");
    const auto& userItem = *user().findItem ("Wide Echo");
    EXPECT_LT (ContentItem::compare (factoryItem, userItem), 0);
    EXPECT_GT (ContentItem::compare (userItem, factoryItem), 0);
    EXPECT_FALSE (factoryItem.isSameItem (userItem));
    // Within one source, items are the same when their names differ only in case.
    EXPECT_TRUE (userItem.isSameItem (*user().findItem ("WIDE ECHO")));
}

TEST_F (FactorySource, PinnedMarksTravelInTheStateElement)
{
    writeFactoryPackage (factoryEntries);
    start();
    auto& source = *factory();

    for (auto name : {"Wide Echo", "Dark Hall", "Short Slap"})
        source.setPinned (*source.findItem (name), true);

    // Of the three pinned items, Dark Hall is unpinned again, so the state holds two.
    source.setPinned (*source.findItem ("Dark Hall"), false);
    const auto state = source.createStateElement();
    EXPECT_EQ (state->getTagName(), "ContentSource");
    EXPECT_EQ (state->getStringAttribute ("name"), "Factory");

    // Names in plain character order: capitals first.
    auto* attributes = state->getChildByName ("UserAttributes");
    ASSERT_NE (attributes, nullptr);
    EXPECT_EQ (attributes->getStringAttribute ("name"), "pinned");
    // "S" sorts before "W", so Short Slap comes first.
    EXPECT_EQ (attributes->getChildElement (0)->getStringAttribute ("name"), "Short Slap");
    EXPECT_EQ (attributes->getChildElement (1)->getStringAttribute ("name"), "Wide Echo");

    processor.reset();
    start();
    factory()->restoreState (*state);
    EXPECT_TRUE (factory()->findItem ("Wide Echo")->pinned);
    // A new instance takes the pinned marks from the state element alone.
    EXPECT_FALSE (factory()->findItem ("Dark Hall")->pinned);

    // A state element of another source is ignored.
    juce::XmlElement other ("ContentSource");
    other.setAttribute ("name", "User");
    other.addChildElement (new juce::XmlElement ("UserAttributes"));
    // The element names User, so the factory source ignores it and keeps its marks.
    factory()->restoreState (other);
    EXPECT_TRUE (factory()->findItem ("Wide Echo")->pinned);
}

TEST (UserAttributesElement, ListsNamesInPlainCharacterOrder)
{
    const auto element = UserDataFiles::createAttributesElement ("favorites", {"b", "a", "C"});
    juce::StringArray names;

    for (auto* item : element->getChildIterator())
        names.add (item->getStringAttribute ("name"));

    // "C" sorts first because capitals come before lower case in character order.
    EXPECT_EQ (names, juce::StringArray ({"C", "a", "b"}));
}

TEST (ContentItemOrder, NaturalOrderIgnoringCase)
{
    ContentItem a, b;
    // Numbers compare by value, so 2 comes before 10 and "Pad 10" after "pad 9". Letter case is
    // ignored, so "bass" equals "Bass" and "alpha" precedes "Beta".
    const std::tuple<const char*, const char*, int> cases[] = {
        {"Preset 2", "Preset 10", -1},
        {"bass", "Bass", 0},
        {"alpha", "Beta", -1},
        {"Pad 10", "pad 9", 1},
    };

    for (auto& [first, second, expected] : cases)
    {
        a.name = first;
        b.name = second;
        const auto result = ContentItem::compare (a, b);
        // Reduces compare's result to -1, 0 or 1 to match the expected sign.
        EXPECT_EQ ((result > 0) - (result < 0), expected) << first << " / " << second;
    }
}

/*
 * Exercises the browser's item info pane and its filter pane through BrowserFixture. Each test
 * writes preset, package or filter files, opens the browser, then drives selections, edit modes,
 * tag presses, menus and name windows as clicks would. It checks both the widgets and what ended
 * up on disk. ItemInfoTest reaches the info pane through a helper. FilterPaneTest first installs a
 * factory package with a package filter design and restarts the plug-in, so the factory source
 * exists before any browser opens. Checks that follow a name window's OK button run only after
 * guitest::pumpMessages.
 */
#include "BrowserTestSupport.h"

#include "presets/Preset.h"

using browsertest::BrowserFixture;

namespace
{
// A factory filter design with one package group, Type, over Echo and Dub. The package preset Hall
// carries Echo, so Dub is a package tag that no item carries.
const char* const packageFilter =
    "<Filter name=\"Factory\"><group name=\"Type\" tags=\"Echo|Dub\" all=\"0\"/></Filter>";
} // namespace

//==============================================================================
struct ItemInfoTest : public BrowserFixture
{
    // Valid only after openBrowser has created the browser; every use below comes after that call.
    ItemInfo& info() const { return browser->getItemInfo(); }
};

// Three user presets with distinct authors, so the author shown tells which item is current.
TEST_F (ItemInfoTest, ShowsTheCurrentItemAndHowManyMoreAreSelected)
{
    writeUserPreset ("One", {}, "Ann");
    writeUserPreset ("Two", {}, "Bob");
    writeUserPreset ("Three", {}, "Cy");
    openBrowser();

    EXPECT_FALSE (browser->getItemInfo().isVisible()); // nothing to show: the pane is hidden

    // A second argument of true starts a new selection; false, as below, adds to it the way a
    // Cmd-click does.
    results().select (listed ("One"), true, true);
    EXPECT_TRUE (info().isVisible());
    // A single selected item has no "+ N more" text.
    EXPECT_EQ (info().getMoreText(), "");

    results().select (listed ("Two"), false, true);
    results().select (listed ("Three"), false, true);
    // The item selected last becomes current, and the pane shows its name and author. The two
    // other selected items give "+ 2 more".
    EXPECT_EQ (info().getNameText(), "Three");
    EXPECT_EQ (info().getMoreText(), "+ 2 more");
    EXPECT_EQ (info().getAuthorEditor().getText(), "Cy");
}

TEST_F (ItemInfoTest, AuthorAndDescriptionAreCutWhileTypingAndStoredTrimmed)
{
    writeUserPreset ("One", {}, "Ann");
    openBrowser();
    results().select (listed ("One"), true, true);

    // One row per limited field: the edit mode to enter, its editor, how many characters are
    // typed, how many the editor keeps, and the preset attribute that stores the value.
    struct Case
    {
        int mode;
        TextEditorEx* editor;
        int typed;
        int kept;
        const char* attribute;
    };

    // Author is cut at 64 characters and description at 1024. Each case types a few characters
    // past its limit.
    for (const auto& c : {Case{ItemInfo::authorEdit, &info().getAuthorEditor(), 70, 64, "author"},
                          Case{ItemInfo::descriptionEdit, &info().getDescriptionEditor(), 1100, 1024, "desc"}})
    {
        info().setEditMode (c.mode);
        c.editor->selectAll();
        // A leading space plus typed - 1 letters: for the author, 1 + 69 = 70 characters.
        c.editor->insertTextAtCaret (" " + juce::String::repeatedString ("a", c.typed - 1));
        // The editor keeps the first characters, leading space included: 70 typed become 64 kept.
        EXPECT_EQ (c.editor->getText().length(), c.kept);
        info().confirmEdit();

        const auto xml = juce::parseXML (userFolder().getChildFile ("One.bxprs"));
        ASSERT_NE (xml, nullptr);
        // Storing trims the leading space, so 64 kept characters are stored as 63 letters, and
        // 1024 as 1023.
        EXPECT_EQ (xml->getStringAttribute (c.attribute), juce::String::repeatedString ("a", c.kept - 1));
    }

    // Cancel leaves the preset as it was.
    info().setEditMode (ItemInfo::authorEdit);
    info().getAuthorEditor().setText ("Somebody else");
    info().cancelEdit();
    // The author is still the 63 letters confirmed in the loop, not the cancelled text.
    EXPECT_EQ (listed ("One")->author, juce::String::repeatedString ("a", 63));
}

// Entering an edit mode with two items selected narrows the list to them. It disables the controls
// that could change the list or load something else.
TEST_F (ItemInfoTest, EditingSeveralItemsListsOnlyThemAndLocksTheRestOfTheBrowser)
{
    writeUserPreset ("One");
    writeUserPreset ("Two");
    writeUserPreset ("Three");
    openBrowser();
    results().select (listed ("One"), true, true);
    results().select (listed ("Three"), false, true);

    info().setEditMode (ItemInfo::tagsEdit);
    EXPECT_EQ (listedNames(), juce::StringArray ({"One", "Three"}));
    EXPECT_FALSE (browser->getSearchBox().isEnabled());
    EXPECT_FALSE (browser->getOkButton().isEnabled());
    EXPECT_FALSE (info().getAuthorHeader().isEnabled());

    browser->hideBrowser (true); // closing confirms the edit
    EXPECT_EQ (info().getEditMode(), ItemInfo::noEdit);
    // All three presets are listed again once the edit has ended.
    EXPECT_EQ (listedNames().size(), 3);
    EXPECT_TRUE (browser->getSearchBox().isEnabled());
}

// A tag carried by only part of the selection shows as mixed. Pressing it cycles and can return to
// mixed.
TEST_F (ItemInfoTest, MixedTagCyclesAndStaysOnExactlyTheItemsThatCarriedIt)
{
    writeUserPreset ("One", "Long|Echo");
    writeUserPreset ("Two", "Echo");
    writeUserPreset ("Other", "Dark");
    openBrowser();
    results().select (listed ("One"), true, true);
    results().select (listed ("Two"), false, true);

    auto& tags = info().getTagsComp();
    EXPECT_FALSE (tags.findTagComp ("Long")->isEnabled()); // not clickable outside tag edit mode
    info().setEditMode (ItemInfo::tagsEdit);

    auto* longTag = tags.findTagComp ("Long");
    // Long is on One only, so it is mixed. Echo is on both, so it is on. Dark is carried only by
    // the unselected Other, so it is off.
    EXPECT_EQ (longTag->getState(), FilterTagComp::mixed);
    EXPECT_EQ (tags.findTagComp ("Echo")->getState(), FilterTagComp::on);
    EXPECT_EQ (tags.findTagComp ("Dark")->getState(), FilterTagComp::off);

    std::vector<int> cycle;

    // Each press advances the state: mixed goes to on, then off, then back to mixed.
    for (int i = 0; i < 3; ++i)
    {
        tags.tagPressed (*longTag);
        cycle.push_back (longTag->getState());
    }

    EXPECT_EQ (cycle, (std::vector<int>{FilterTagComp::on, FilterTagComp::off, FilterTagComp::mixed}));

    // Dark goes from off to on, so confirming adds it to both selected presets.
    tags.tagPressed (*tags.findTagComp ("Dark"));
    info().confirmEdit();

    // Reads the tags back from the stored file rather than from the listed item.
    const auto tagsOf = [this] (const char* name)
    { return Preset (userFolder().getChildFile (juce::String (name) + ".bxprs"), plugin().getParameterManager(), true).getTags(); };
    // Long ended at mixed, which leaves each item as it was, so One keeps it and Two never gains
    // it. Dark is appended after each preset's existing tags.
    EXPECT_EQ (tagsOf ("One"), juce::StringArray ({"Long", "Echo", "Dark"}));
    EXPECT_EQ (tagsOf ("Two"), juce::StringArray ({"Echo", "Dark"}));
}

// A factory preset's author cannot be edited, but its tags can. Package tags cannot be toggled,
// while tags from the user's filter design can.
TEST_F (ItemInfoTest, FactoryPresetsKeepTheirPackageTagsLocked)
{
    writeFactoryPackage ({packagetest::entry ("Hall.bxprs", contenttest::presetText ("Echo")),
                          packagetest::entry (".filter", packageFilter)});
    // A fresh instance is needed to find the package written just above.
    processor.reset();
    start();
    // The user's own filter design adds the group Mine with the tag Warm.
    userFolder().getChildFile ("User.filter")
        .replaceWithText ("<Filter name=\"User\"><group name=\"Mine\" tags=\"Warm\" all=\"0\"/></Filter>");
    openBrowser();
    results().select (listed ("Hall"), true, true);

    EXPECT_FALSE (info().getAuthorHeader().getEditButton().isVisible()); // read-only
    EXPECT_TRUE (info().getTagsHeader().getEditButton().isVisible());    // but taggable
    info().setEditMode (ItemInfo::tagsEdit);

    // Every tag of the package design is locked, carried or not; the user's own tags are not.
    auto& tags = info().getTagsComp();
    // Neither press changes anything because both tags belong to the package design: Echo stays on
    // and Dub stays off.
    tags.tagPressed (*tags.findTagComp ("Echo"));
    tags.tagPressed (*tags.findTagComp ("Dub"));
    EXPECT_EQ (tags.findTagComp ("Echo")->getState(), FilterTagComp::on);
    EXPECT_EQ (tags.findTagComp ("Dub")->getState(), FilterTagComp::off);
    tags.tagPressed (*tags.findTagComp ("Warm"));
    info().confirmEdit();
    // Pumping messages lets the tag write finish before the factory item is read.
    guitest::pumpMessages();

    // The package tag Echo stays first, and the user tag Warm follows it.
    EXPECT_EQ (factory()->findItem ("Hall")->tags, juce::StringArray ({"Echo", "Warm"}));
}

//==============================================================================
struct FilterPaneTest : public BrowserFixture
{
    // Each test starts with the package design's group Type and an instance that has read the
    // package.
    void SetUp() override
    {
        BrowserFixture::SetUp();
        writeFactoryPackage ({packagetest::entry ("Hall.bxprs", contenttest::presetText ("Echo")),
                              packagetest::entry (".filter", packageFilter)});
        processor.reset();
        start();
    }

    FilterComp& filter() const { return browser->getFiltersEditor().getFilterComp(); }
    juce::File userFilterFile() const { return userFolder().getChildFile ("User.filter"); }

    // Finds a group widget by exact name. A missing group records a test failure naming it and
    // returns null.
    FilterGroupComp* group (const juce::String& name) const
    {
        for (int i = 0; i < filter().getNumGroupComps(); ++i)
            if (filter().getGroupComp (i)->getGroup().name == name)
                return filter().getGroupComp (i);

        ADD_FAILURE() << "no group " << name;
        return nullptr;
    }
};

// The user file already holds "My Group" and "My Group (1)", so the proposed name for a new group
// must be "My Group (2)".
TEST_F (FilterPaneTest, NewGroupsGetUniqueNamesAndAreStoredWithoutThePackageGroups)
{
    userFilterFile().replaceWithText (
        "<Filter name=\"User\"><group name=\"My Group\" tags=\"\" all=\"0\"/>"
        "<group name=\"My Group (1)\" tags=\"Warm\" all=\"1\"/></Filter>");
    openBrowser();

    EXPECT_TRUE (group ("Type")->isPackageGroup());
    filter().addGroup();
    auto* window = filter().getNameWindow (FilterComp::newGroupWindow);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getWindowTitle(), "New Group");
    // The first free suffix after (1) is (2).
    EXPECT_EQ (window->getEditor().getText(), "My Group (2)");
    window->pressButton (Q7R::AlertWindow::okId);
    guitest::pumpMessages();

    const auto stored = FilterDesign::fromFile (userFilterFile());
    // Three groups, not four: the package group Type is not written into the user file.
    ASSERT_EQ (stored.groups.size(), 3u);
    EXPECT_EQ (stored.groups[2].name, "My Group (2)");
    // The existing second group keeps its tag and its all flag through the rewrite.
    EXPECT_EQ (stored.groups[1].tags, juce::StringArray ({"Warm"}));
    EXPECT_TRUE (stored.groups[1].all);
    // The rewritten file has no byte order mark and uses CRLF line ends.
    EXPECT_FALSE (userFilterFile().loadFileAsString().startsWithChar (0xfeff));
    EXPECT_TRUE (userFilterFile().loadFileAsString().contains ("\r\n"));
    EXPECT_NE (group ("My Group (2)"), nullptr); // the pane shows it
}

// Only user groups open a menu. Remove is refused while a group holds a tag, and moves that would
// leave the user groups are disabled.
TEST_F (FilterPaneTest, GroupMenuAddsTagsTypedWithAGroupNameAndGuardsRemoval)
{
    userFilterFile().replaceWithText ("<Filter name=\"User\"><group name=\"Mine\" tags=\"\" all=\"0\"/>"
                                      "<group name=\"Full\" tags=\"Warm\" all=\"0\"/></Filter>");
    openBrowser();

    // A package group's title opens nothing.
    EXPECT_FALSE (group ("Type")->titleReacts());
    filter().showGroupMenu (*group ("Type"));
    EXPECT_EQ (filter().getOpenMenu(), nullptr);

    filter().showGroupMenu (*group ("Full"));
    ASSERT_NE (filter().getOpenMenu(), nullptr);
    EXPECT_FALSE (filter().getOpenMenu()->findItem (FilterComp::removeGroupId)->enabled); // holds a tag
    EXPECT_FALSE (filter().getOpenMenu()->findItem (FilterComp::moveDownId)->enabled);   // the last named group
    filter().getOpenMenu()->close();

    filter().showGroupMenu (*group ("Mine"));
    auto* menu = filter().getOpenMenu();
    EXPECT_TRUE (menu->findItem (FilterComp::removeGroupId)->enabled);
    EXPECT_FALSE (menu->findItem (FilterComp::moveUpId)->enabled); // right below the package groups
    // Choosing Add Tag opens a name window proposing "My Tag".
    filter().itemChosen (*menu, FilterComp::addTagId, {});

    auto* window = filter().getNameWindow (FilterComp::newTagWindow);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getEditor().getText(), "My Tag");
    // Only the part after the colon is kept. Wet therefore goes to Mine, the group whose menu
    // opened the window, not to a group named Something.
    window->getEditor().setText ("Something:Wet", true);
    window->pressButton (Q7R::AlertWindow::okId);
    guitest::pumpMessages();

    EXPECT_EQ (group ("Mine")->getGroup().tags, juce::StringArray ({"Wet"}));
    const auto stored = FilterDesign::fromFile (userFilterFile());
    // Mine is the first user group, at index 0 of the stored design.
    EXPECT_EQ (stored.groups[0].tags, juce::StringArray ({"Wet"}));
}

// In the filter pane a tag press only toggles; there is no mixed state. Renaming a user tag also
// rewrites the presets that carry it.
TEST_F (FilterPaneTest, TagsOnlyToggleAndTheirMenuRenamesOnPresetsToo)
{
    userFilterFile().replaceWithText ("<Filter name=\"User\"><group name=\"Mine\" tags=\"Warm\" all=\"0\"/></Filter>");
    writeUserPreset ("Soft", "Warm");
    openBrowser();

    auto* warm = filter().findTagComp ("Warm");
    std::vector<int> states;

    for (int i = 0; i < 3; ++i)
    {
        filter().tagPressed (*warm);
        states.push_back (warm->getState());
    }

    // Three presses starting from off end with Warm on.
    EXPECT_EQ (states, (std::vector<int>{FilterTagComp::on, FilterTagComp::off, FilterTagComp::on}));
    // With Warm on, only Soft passes the filter, and the factory preset Hall is hidden.
    EXPECT_EQ (listedNames(), juce::StringArray ({"Soft"}));

    // Echo comes from the package design, so its menu offers no rename.
    filter().showTagMenu (*filter().findTagComp ("Echo"));
    EXPECT_FALSE (filter().getOpenMenu()->findItem (FilterComp::renameTagId)->enabled); // a package tag
    filter().getOpenMenu()->close();

    filter().showTagMenu (*warm);
    filter().itemChosen (*filter().getOpenMenu(), FilterComp::renameTagId, {});
    auto* window = filter().getNameWindow (FilterComp::renameTagWindow);
    ASSERT_NE (window, nullptr);
    window->getEditor().setText ("Mellow", true);
    window->pressButton (Q7R::AlertWindow::okId);
    guitest::pumpMessages();

    // The rename reached the preset file, the user's design and the active filter condition.
    EXPECT_EQ (Preset (userFolder().getChildFile ("Soft.bxprs"), plugin().getParameterManager(), true).getTags(),
               juce::StringArray ({"Mellow"}));
    EXPECT_EQ (FilterDesign::fromFile (userFilterFile()).groups[0].tags, juce::StringArray ({"Mellow"}));
    EXPECT_EQ (listedNames(), juce::StringArray ({"Soft"})); // the condition follows the new name
}

// Turning a source off hides its items, and the sources state names only the active sources.
TEST_F (FilterPaneTest, SourcesSwitchOffAndTheirStateListsTheActiveOnes)
{
    writeUserPreset ("Mine");
    openBrowser();
    EXPECT_EQ (listedNames(), juce::StringArray ({"Hall", "Mine"}));

    auto& sources = browser->getSourcesManager();
    sources.setSourceActive (*factory(), false);
    EXPECT_EQ (listedNames(), juce::StringArray ({"Mine"}));
    // With Factory off, the list of active source names holds only "User".
    EXPECT_EQ (sources.createState()["activeSources"].toString(), "User");

    auto state = sources.createState();
    // Names are separated by ";". Restoring "Factory;User" turns the factory source on again.
    state.setProperty ("activeSources", "Factory;User", nullptr);
    sources.restoreState (state);
    EXPECT_TRUE (factory()->isActive());
}

// The browser's list, item info and menus across rescans and deletions, names that differ only in letter case,
// failed actions and the keys of an open edit. The first two cases read freed memory before items were counted
// and identified by source and name: they fail under the address sanitizer (scripts/asan.sh) on such code.
#include "BrowserTestSupport.h"

#include "presets/Preset.h"

using browsertest::BrowserFixture;

namespace
{
// Writes a lower-case probe file and looks for it under an upper-case name; if that name is not
// found, the file system tells letter case apart. The probe is deleted afterwards.
bool caseSensitiveFileSystem (const juce::File& folder)
{
    const auto lower = folder.getChildFile ("case-probe");
    lower.replaceWithText ("x");
    const auto sensitive = !folder.getChildFile ("CASE-PROBE").exists();
    lower.deleteFile();
    return sensitive;
}

// A left-button event at the given position with the given click count. The component serves as
// both event and origin component, and the press time is now.
juce::MouseEvent mouseAt (juce::Component& component, juce::Point<int> position, int clicks)
{
    const auto at = position.toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             at,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &component,
                             &component,
                             now,
                             at,
                             now,
                             clicks,
                             false);
}

/** The events of a double click as JUCE delivers them: press, release, press counted twice, double click,
    release. */
void doubleClick (juce::Component& component, juce::Point<int> position)
{
    // Calls the handlers directly, so no real mouse or desktop dispatch is needed.
    component.mouseDown (mouseAt (component, position, 1));
    component.mouseUp (mouseAt (component, position, 1));
    component.mouseDown (mouseAt (component, position, 2));
    component.mouseDoubleClick (mouseAt (component, position, 2));
    component.mouseUp (mouseAt (component, position, 2));
}
} // namespace

//==============================================================================
struct ItemIdentityTest : public BrowserFixture
{
    ItemInfo& info() const { return browser->getItemInfo(); }

    // Opens the menu of the sources-list entry that shows the user source and chooses Reload in
    // it, as a user would.
    void reloadUserSource() const
    {
        auto& sources = browser->getSourcesManager();

        for (int i = 0; i < sources.getSources().size(); ++i)
            if (sources.getSources()[i] == &user())
                sources.showMenu (*sources.getItem (i));

        // A failed assertion here leaves only this helper, and the test goes on.
        ASSERT_NE (sources.getOpenMenu(), nullptr);
        sources.itemChosen (*sources.getOpenMenu(), SourcesManager::reloadId, "Reload");
    }
};

TEST_F (ItemIdentityTest, ReloadKeepsTheSelectionAndTheItemInfoOnTheNewItems)
{
    writeUserPreset ("Alpha", "Warm");
    writeUserPreset ("Beta", "Cold");
    openBrowser();
    results().select (listed ("Alpha"), true, true);
    results().select (listed ("Beta"), false, true);
    // Kept only to compare pointers after the reload and never read.
    auto* before = results().getCurrentItem();

    // The files change behind the browser's back; the reload reads them again.
    writeUserPreset ("Beta", "Cold|Dry", "Someone new");
    reloadUserSource();
    guitest::pumpMessages();

    EXPECT_EQ (namesOf (results().getSelection()), juce::StringArray ({"Alpha", "Beta"}));
    EXPECT_EQ (currentName(), "Beta");
    EXPECT_NE (results().getCurrentItem(), before); // a new object, found again by name
    // The item info follows the new object and shows what the rewritten file holds.
    EXPECT_EQ (info().getCurrentItem(), results().getCurrentItem());
    EXPECT_EQ (info().getAuthorEditor().getText(), "Someone new");
    EXPECT_NE (info().getTagsComp().findTagComp ("Dry"), nullptr);

    // Menus and windows opened before the reload act on the new items.
    results().showItemMenu (*results().getCurrentItem());
    reloadUserSource();
    // The menu was opened for an item that the reload replaced, yet the choice must still reach
    // the item now called Beta.
    results().itemChosen (*results().getOpenMenu(), ResultsList::setFavouriteId, {});
    guitest::pumpMessages();
    EXPECT_TRUE (user().findItem ("Beta")->favourite);
}

TEST_F (ItemIdentityTest, DeletingTheEditedPresetEndsNothingBadAndTheListIsLockedDuringTheEdit)
{
    writeUserPreset ("Alpha");
    writeUserPreset ("Beta");
    openBrowser();
    results().select (listed ("Alpha"), true, true);

    info().setEditMode (ItemInfo::authorEdit);
    info().getAuthorEditor().setText ("Half typed");
    // While the author edit is open, the list is disabled and the Delete key is refused without a
    // confirmation window.
    EXPECT_FALSE (results().isEnabled());
    EXPECT_FALSE (results().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (results().getDeleteConfirmation(), nullptr);

    // The preset goes anyway (another instance, the file manager): the edit holds on to what it showed.
    user().deleteItem ("Alpha");
    browser->refresh();
    guitest::pumpMessages();
    info().setDesign (browser->computeDesign());
    // Confirming after the preset is gone ends the edit, unlocks the list and writes no file back.
    info().confirmEdit();
    guitest::pumpMessages();

    EXPECT_EQ (info().getEditMode(), ItemInfo::noEdit);
    EXPECT_TRUE (results().isEnabled());
    EXPECT_EQ (listedNames(), juce::StringArray ({"Beta"}));
    EXPECT_FALSE (userFolder().getChildFile ("Alpha.bxprs").exists()); // the edit did not write it back
}

TEST_F (ItemIdentityTest, KeysOfAnOpenEditEndTheEditAndNothingElse)
{
    writeUserPreset ("Alpha", "Warm");
    openBrowser();
    // Hidden and shown again so that the browser becomes a front window, in which Escape and
    // Return close it when no edit is open.
    browser->setVisible (false);
    browser->showBrowser (true, host.get());
    ASSERT_TRUE (browser->isShownAsFrontWindow());
    results().select (listed ("Alpha"), true, true);

    // Reads the tags from the file each time, so the check sees what reached the disk.
    const auto tagsOfAlpha = [this]
    { return Preset (userFolder().getChildFile ("Alpha.bxprs"), plugin().getParameterManager(), true).getTags(); };

    struct Case
    {
        int key;
        juce::StringArray expectedTags;
    };

    // Escape drops the edit, so Warm stays; Return keeps it, so the preset has no tags left.
    for (const auto& c : {Case{juce::KeyPress::escapeKey, {"Warm"}}, Case{juce::KeyPress::returnKey, {}}})
    {
        info().setEditMode (ItemInfo::tagsEdit);
        auto& tags = info().getTagsComp();
        tags.tagPressed (*tags.findTagComp ("Warm")); // switch the tag off

        EXPECT_TRUE (browser->keyPressed (juce::KeyPress (c.key)));
        EXPECT_EQ (info().getEditMode(), ItemInfo::noEdit);
        EXPECT_TRUE (browser->isVisible()) << "the key closed the browser";
        guitest::pumpMessages();
        EXPECT_EQ (tagsOfAlpha(), c.expectedTags) << c.key;
    }
}

TEST_F (ItemIdentityTest, DoubleClickOnAStarTogglesItOnceAndKeepsTheBrowserOpen)
{
    writeUserPreset ("Alpha");
    openBrowser();
    int closes = 0;
    // Counts what a row double click would report; a click on the star must not count.
    results().onItemDoubleClicked = [&closes] { ++closes; };
    guitest::pumpMessages();

    // Reaches the rows through the viewport at child 0 of the list.
    auto* container = dynamic_cast<ResultsList::Containter*> (
        dynamic_cast<juce::Viewport*> (results().getChildComponent (0))->getViewedComponent());
    ASSERT_NE (container, nullptr);
    const auto star = container->getFavouriteBounds (0).getCentre();

    doubleClick (*container, star);
    guitest::pumpMessages();

    // Two toggles would leave the star off, so on shows that it changed once.
    EXPECT_TRUE (user().findItem ("Alpha")->favourite);
    EXPECT_EQ (closes, 0);
}

TEST_F (ItemIdentityTest, NamesDifferingOnlyInLetterCaseAreTwoPresets)
{
    // Where letter case is ignored, both writes below would land in one file.
    if (!caseSensitiveFileSystem (userFolder()))
        GTEST_SKIP() << "the file system ignores letter case";

    writeUserPreset ("Bass", "Low", "Upper");
    writeUserPreset ("bass", "Sub", "Lower");
    openBrowser();
    ASSERT_EQ (listedNames().size(), 2);

    // Tag, favourite and delete act on exactly the preset they were given.
    user().setItemTags ("bass", {"Sub", "Extra"});
    user().setFavourite (*user().findItem ("bass"), true);
    guitest::pumpMessages();
    // Tags set on bass leave the file of Bass with its own tag.
    EXPECT_EQ (Preset (userFolder().getChildFile ("Bass.bxprs"), plugin().getParameterManager(), true).getTags(),
               juce::StringArray ({"Low"}));
    EXPECT_FALSE (user().findItem ("Bass")->favourite);
    EXPECT_TRUE (user().findItem ("bass")->favourite);

    // Deleting bass removes only its file, and Bass stays.
    EXPECT_TRUE (user().deleteItem ("bass"));
    EXPECT_TRUE (userFolder().getChildFile ("Bass.bxprs").existsAsFile());
    EXPECT_FALSE (userFolder().getChildFile ("bass.bxprs").exists());

    // A name brought in from outside follows the case-insensitive rule: it becomes a name of its own.
    const auto outside = temp.folder.getChildFile ("import/bass.bxprs");
    outside.getParentDirectory().createDirectory();
    outside.replaceWithText (contenttest::presetText ("Imported"));
    // Only Bass is left, yet the name bass counts as in use without regard to case, so the import
    // gets a suffix.
    EXPECT_EQ (user().saveCopyOf (outside), "bass (1)");
}

TEST_F (ItemIdentityTest, RenameAcceptsAChangeOfLetterCaseOnly)
{
    writeUserPreset ("Lead");
    writeUserPreset ("Pad");
    openBrowser();
    results().select (listed ("Lead"), true, true);

    results().openRenameWindow (*listed ("Lead"));
    auto* window = results().getRenameWindow();
    ASSERT_NE (window, nullptr);
    window->getEditor().setText ("LEAD", true);
    // The preset's own name in other letter case is accepted.
    EXPECT_TRUE (window->isTextValid());
    window->getEditor().setText ("pad", true);
    EXPECT_FALSE (window->isTextValid()); // another preset's name, in any case

    window->getEditor().setText ("LEAD", true);
    window->pressButton (Q7R::AlertWindow::okId);
    guitest::pumpMessages();
    // The rename lists the new spelling and writes a file under it.
    EXPECT_EQ (listedNames(), juce::StringArray ({"LEAD", "Pad"}));
    EXPECT_TRUE (userFolder().getChildFile ("LEAD.bxprs").existsAsFile());
}

TEST_F (ItemIdentityTest, AFailedSaveSaysWhyAndBringsTheDialogBackWithTheName)
{
    writeUserPreset ("Alpha");
    openBrowser();

    // A file the list does not show (not readable as a preset is still listed: a folder is not).
    ASSERT_TRUE (userFolder().getChildFile ("Folder.bxprs").createDirectory());

    struct Case
    {
        juce::String name;
        juce::String reasonContains;
    };

    // Two names that cannot become file names, and one whose file path is taken by the folder
    // above.
    for (const auto& c : {Case{".", "cannot be used as a file name"},
                          Case{juce::String::repeatedString ("n", 201), "cannot be used as a file name"},
                          Case{"Folder", "could not be written"}})
    {
        browser->savePreset (c.name);
        ASSERT_NE (browser->getSaveDialog(), nullptr);
        // The name is typed into the dialog, whatever savePreset put there.
        browser->getSaveDialog()->getEditor().setText (c.name, true);
        browser->getSaveDialog()->pressButton (Q7R::AlertWindow::okId);

        auto* failure = browser->getSaveFailure();
        ASSERT_NE (failure, nullptr) << c.name;
        EXPECT_EQ (failure->getWindowTitle(), "Save failed");
        EXPECT_TRUE (failure->getMessage().contains (c.reasonContains)) << failure->getMessage();

        failure->pressButton (Q7R::AlertWindow::okId);
        // OK on the failure brings back the save dialog with the failed name, and Cancel then ends
        // the save before the next case.
        ASSERT_NE (browser->getSaveDialog(), nullptr);
        EXPECT_EQ (browser->getSaveDialog()->getEditor().getText(), c.name);
        browser->getSaveDialog()->pressButton (Q7R::AlertWindow::cancelId);
    }

    // No failed save added an entry.
    EXPECT_EQ (listedNames(), juce::StringArray ({"Alpha"}));
}

TEST_F (ItemIdentityTest, ATagOtherFactoryPresetsCarryCanBeAddedToAFactoryPreset)
{
    writeFactoryPackage ({packagetest::entry ("Hall.bxprs", contenttest::presetText ("Echo")),
                          packagetest::entry ("Cave.bxprs", contenttest::presetText ("Long"))});
    // The plug-in is started again so that it reads the new package.
    processor.reset();
    start();
    openBrowser();
    results().select (listed ("Hall"), true, true);

    info().setEditMode (ItemInfo::tagsEdit);
    auto& tags = info().getTagsComp();
    // Long is offered for Hall because Cave carries it.
    ASSERT_NE (tags.findTagComp ("Long"), nullptr);
    tags.tagPressed (*tags.findTagComp ("Long"));
    info().confirmEdit();
    guitest::pumpMessages();

    EXPECT_EQ (factory()->findItem ("Hall")->tags, juce::StringArray ({"Echo", "Long"}));
    // The user tagging of the factory source holds only the added tag, while Echo comes from the
    // package.
    EXPECT_EQ (factory()->getUserTagging().getTags ("Hall"), juce::StringArray ({"Long"}));
}

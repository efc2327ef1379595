/*
 * Drives the preset browser through its public calls, its dialogs and the plug-in's user preset
 * folder. Each test writes presets into the fixture's scratch folders, opens the browser and acts
 * as a user would. It then checks the listed names, the current item, dialog texts and files on
 * disk.
 */
#include "BrowserTestSupport.h"

#include "presets/Preset.h"

using browsertest::BrowserFixture;

//==============================================================================
struct ContentBrowserTest : public BrowserFixture
{
};

TEST_F (ContentBrowserTest, SavingAnExistingNameAsksBeforeOverwritingAndCancelAsksForANameAgain)
{
    // Seventy characters, longer than the 63 that the overwrite message shows before its ellipsis.
    const auto longName = juce::String::repeatedString ("x", 70);
    writeUserPreset (longName, {}, "Old author");
    openBrowser();
    // Gives the Shuffle parameter a value that the saved file must carry.
    setText ("Shuffle", "37");

    browser->savePreset (longName + "*");
    auto* dialog = browser->getSaveDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getWindowTitle(), "Save main preset");
    EXPECT_EQ (dialog->getEditor().getText(), longName); // the modified mark is not part of the name

    // OK on a name that already exists must not write yet but ask first.
    dialog->pressButton (Q7R::AlertWindow::okId);
    auto* confirmation = browser->getOverwriteConfirmation();
    ASSERT_NE (confirmation, nullptr);
    EXPECT_EQ (confirmation->getWindowTitle(), "Overwrite confirmation");
    EXPECT_EQ (confirmation->getMessage(),
               "'" + longName.substring (0, 63) + "...'  already exists.\nDo you want to overwrite it?");

    // Cancel ends only the confirmation, and the save dialog comes back with the same name.
    confirmation->pressButton (Q7R::AlertWindow::cancelId);
    ASSERT_NE (browser->getSaveDialog(), nullptr);
    EXPECT_EQ (browser->getSaveDialog()->getEditor().getText(), longName);

    browser->getSaveDialog()->pressButton (Q7R::AlertWindow::okId);
    // Pressing OK twice overwrites the old preset with the current values.
    browser->getOverwriteConfirmation()->pressButton (Q7R::AlertWindow::okId);

    const Preset saved (userFolder().getChildFile (longName + ".bxprs"), plugin().getParameterManager(), false);
    EXPECT_EQ (*saved.findValue (plugin().getParameterManager().getIndexOf ("Shuffle")), "37");
    // The saved preset becomes the current item.
    EXPECT_EQ (currentName(), longName);
}

TEST_F (ContentBrowserTest, SavingANewNameSavesAtOnceAndSelectsIt)
{
    writeUserPreset ("Alpha");
    openBrowser();

    browser->savePreset ("Beta");
    browser->getSaveDialog()->pressButton (Q7R::AlertWindow::okId);

    EXPECT_EQ (browser->getOverwriteConfirmation(), nullptr);
    EXPECT_TRUE (userFolder().getChildFile ("Beta.bxprs").existsAsFile());
    // The new preset is listed next to the existing one.
    EXPECT_EQ (listedNames(), juce::StringArray ({"Alpha", "Beta"}));
    EXPECT_EQ (currentName(), "Beta");

    // The saved preset was selected once; a later refresh leaves the user's choice alone.
    results().select (listed ("Alpha"), true, true);
    browser->refresh();
    EXPECT_EQ (currentName(), "Alpha");
}

TEST_F (ContentBrowserTest, DroppedFilesAreImportedAndReported)
{
    // A folder outside the plug-in's own folders, as files dropped from elsewhere would be.
    packagetest::TempFolder outside;
    const auto good1 = outside / "Dropped One.bxprs";
    const auto good2 = outside / "Dropped Two.bxprs";
    const auto bad = outside / "Not A Preset.bxprs";
    good1.replaceWithText (contenttest::presetText ("Long"));
    good2.replaceWithText (contenttest::presetText ("Short"));
    bad.replaceWithText ("this is not a preset");
    // A file in the plug-in's own temp folder under User, which the browser must not take back as
    // an import.
    const auto ownDragOut = plugin().getTempFolder().getChildFile ("User/Mine.bxprs");
    ownDragOut.create();

    openBrowser();

    struct Case
    {
        juce::StringArray files;
        bool accepted;
    };

    // A preset file is accepted and a file with another extension is not. The own temp file alone
    // is refused, but a mix is accepted because one of its files can be imported.
    const Case cases[] = {
        {{good1.getFullPathName()}, true},
        {{(outside / "notes.txt").getFullPathName()}, false},
        {{ownDragOut.getFullPathName()}, false},
        {{ownDragOut.getFullPathName(), good2.getFullPathName()}, true},
    };

    for (const auto& c : cases)
        EXPECT_EQ (browser->canImport (c.files), c.accepted) << c.files.joinIntoString (", ");

    // Four files, of which the own temp file is not counted: 3 are tried and the unreadable one
    // fails, so the report reads 2 of 3.
    browser->importFiles ({good1.getFullPathName(), bad.getFullPathName(), good2.getFullPathName(),
                           ownDragOut.getFullPathName()});

    auto* report = browser->getImportReport();
    ASSERT_NE (report, nullptr);
    EXPECT_EQ (report->getWindowTitle(), "Import completed");
    EXPECT_EQ (report->getMessage(), "2 of 3 item(s) successfully imported.");
    // The imported presets become the selection, and the failed file leaves nothing in the user
    // folder.
    EXPECT_EQ (namesOf (results().getSelection()), juce::StringArray ({"Dropped One", "Dropped Two"}));
    EXPECT_FALSE (userFolder().getChildFile ("Not A Preset.bxprs").exists());
    report->pressButton (Q7R::AlertWindow::okId);

    // Importing a name that already exists adds a numbered suffix instead of overwriting, and a
    // single item has its own wording.
    browser->importFiles ({good1.getFullPathName()});
    EXPECT_EQ (browser->getImportReport()->getMessage(), "1 item(s) successfully imported.");
    EXPECT_TRUE (userFolder().getChildFile ("Dropped One (1).bxprs").existsAsFile());
}

TEST_F (ContentBrowserTest, SearchIgnoresLetterCaseWhileTagsDoNot)
{
    writeUserPreset ("Wide Echo", "Long|Echo");
    writeUserPreset ("Tape", "long|Echo");
    writeUserPreset ("Short", "Long");
    openBrowser();

    // Search matches regardless of case, so wIDE finds Wide Echo.
    browser->getSearchBox().setSearchText ("wIDE", true);
    EXPECT_EQ (listedNames(), juce::StringArray ({"Wide Echo"}));
    browser->getSearchBox().getClearButton().triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (listedNames().size(), 3);

    auto& filter = browser->getFiltersEditor().getFilterComp();
    ASSERT_EQ (filter.getNumGroupComps(), 1); // the unassigned tags
    auto* group = filter.getGroupComp (0);
    filter.tagPressed (*filter.findTagComp ("Long"));
    filter.tagPressed (*filter.findTagComp ("Echo"));
    // With Any, a preset needs Long or Echo: Tape carries lowercase long but matches through Echo.
    EXPECT_EQ (listedNames(), juce::StringArray ({"Short", "Tape", "Wide Echo"})); // "Any"

    filter.operatorClicked (*group);
    EXPECT_EQ (group->getOperator().getButtonText(), "All");
    // With All, both tags are needed: Short lacks Echo and Tape has long, not Long, which leaves
    // only Wide Echo.
    EXPECT_EQ (listedNames(), juce::StringArray ({"Wide Echo"})); // "long" is not "Long"

    // Switching the filter off lists everything; on again, the conditions are back.
    browser->getLeftPane().getFilterHeader().setActive (false, true);
    EXPECT_EQ (listedNames().size(), 3);
    browser->getLeftPane().getFilterHeader().setActive (true, true);
    EXPECT_EQ (listedNames(), juce::StringArray ({"Wide Echo"}));
}

TEST_F (ContentBrowserTest, PinnedAndFavouriteTogglesNarrowTheList)
{
    writeUserPreset ("One");
    writeUserPreset ("Two");
    writeUserPreset ("Three");
    openBrowser();

    listed ("One")->setPinned (true);
    listed ("Two")->setFavourite (true);

    browser->getPinnedToggle().triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (listedNames(), juce::StringArray ({"One"}));

    // The second click turns the pinned toggle off again; otherwise One, which is not a favourite,
    // would be filtered out too and the list would be empty.
    browser->getPinnedToggle().triggerClick();
    browser->getFavouriteToggle().triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (listedNames(), juce::StringArray ({"Two"}));
}

TEST_F (ContentBrowserTest, CancelReturnsToThePresetSelectedAtOpening)
{
    writeUserPreset ("One");
    writeUserPreset ("Two");
    openBrowser();
    results().select (listed ("One"), true, true);
    // One is the preset selected when the browser is shown again below.
    browser->hideBrowser (true);

    int opened = 0;
    std::vector<bool> closes;
    browser->onOpen = [&] { ++opened; };
    // Records the keep flag of each close, in order.
    browser->onClose = [&] (ContentBrowser&, bool keep) { closes.push_back (keep); };

    browser->showBrowser (true, host.get());
    EXPECT_TRUE (host->isShown (*browser));
    results().select (listed ("Two"), true, true);
    // Selecting in the open browser loads the preset at once, as its name shows.
    EXPECT_EQ (textOf ("Preset Name"), "Two");

    EXPECT_TRUE (browser->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (browser->isVisible());
    // Escape closes the browser and goes back to the preset selected at opening.
    EXPECT_EQ (textOf ("Preset Name"), "One");

    browser->showBrowser (true, host.get());
    results().select (listed ("Two"), true, true);
    EXPECT_TRUE (browser->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (textOf ("Preset Name"), "Two");

    EXPECT_EQ (opened, 2);
    EXPECT_EQ (closes, (std::vector<bool>{false, true}));
}

TEST_F (ContentBrowserTest, StateKeepsLayoutFilterAndPinnedMarksAcrossInstances)
{
    writeUserPreset ("One", "Long");
    writeUserPreset ("Two", "Short");
    openBrowser();

    listed ("Two")->setPinned (true);
    browser->getSearchBox().setSearchText ("o", true);
    browser->getLeftPane().getSourcesHeader().setExpanded (false, true);
    browser->getItemInfo().getAuthorHeader().setExpanded (false, true);
    auto& filter = browser->getFiltersEditor().getFilterComp();
    filter.tagPressed (*filter.findTagComp ("Short"));
    auto state = browser->createState();
    // Widths outside the panes' limits, which the restore clamps: 500 becomes 300 and 100 becomes
    // 150.
    state.setProperty ("leftPane", 500, nullptr);
    state.setProperty ("rightPane", 100, nullptr);

    // A second instance, as a host restoring a project would make.
    PluginAudioProcessor other;
    // The User content source of the second instance, where the restored pinned marks must land.
    auto& otherUser = *other.getPlugin().getContentSource ("User");
    ContentBrowser restored (other.getPlugin(), 0, ContentBrowser::Resources{});
    restored.setSize (1000, 600);
    restored.restoreState (state);

    EXPECT_TRUE (otherUser.findItem ("Two")->pinned);
    EXPECT_FALSE (otherUser.findItem ("One")->pinned);
    EXPECT_EQ (restored.getLeftPaneWidth(), 300);
    EXPECT_EQ (restored.getRightPaneWidth(), 150);
    EXPECT_EQ (restored.getSearchBox().getText(), "o");
    EXPECT_FALSE (restored.getLeftPane().getSourcesHeader().isExpanded());
    EXPECT_FALSE (restored.getItemInfo().getAuthorHeader().isExpanded());
    EXPECT_TRUE (restored.getItemInfo().getTagsHeader().isExpanded());
    // The search o matches both names regardless of case, so the restored tag filter on Short is
    // what leaves only Two.
    EXPECT_EQ (namesOf (restored.getResults().getItems()), juce::StringArray ({"Two"}));

    // A state that another browser wrote is not this browser's.
    auto foreign = state.createCopy();
    foreign.setProperty ("name", "Samples", nullptr);
    foreign.setProperty ("search", "zzz", nullptr);
    restored.restoreState (foreign);
    // The foreign state was ignored, so its search zzz did not replace o.
    EXPECT_EQ (restored.getSearchBox().getText(), "o");
}

TEST_F (ContentBrowserTest, ResizersKeepPanesWithinTheirLimits)
{
    writeUserPreset ("One");
    openBrowser();

    struct Case
    {
        bool left;
        int dx;
        int expected;
    };

    // Both panes start 200 wide. A drag to the right grows the left pane (200 + 50 = 250) and
    // shrinks the right one (200 - 50 = 150). The left pane is held between 150 and 300, and the
    // right pane stops at 300.
    for (const auto& c : {Case{true, 50, 250}, Case{true, 400, 300}, Case{true, -400, 150}, Case{false, 50, 150},
                          Case{false, -60, 260}, Case{false, -400, 300}})
    {
        auto& resizer = c.left ? browser->getLeftResizer() : browser->getRightResizer();
        resizer.startDrag();
        resizer.dragBy (c.dx);
        EXPECT_EQ (c.left ? browser->getLeftPaneWidth() : browser->getRightPaneWidth(), c.expected);

        // Back to the start for the next case.
        resizer.startDrag();
        // Drags back by the width gained or lost, so each case starts from 200 again.
        resizer.dragBy (c.left ? 200 - c.expected : c.expected - 200);
    }
}

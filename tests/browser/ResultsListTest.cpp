/*
 * Drives the browser's results list: keyboard moves in its column layout, Cmd-click selection,
 * deleting, renaming, the item menu and dragging out. Presets are named P01, P02 and so on, so
 * their listed order follows their number and a position can be read off a name. Each test checks
 * the selection and the loaded preset, both through currentName and the Preset Name parameter
 * text. Where relevant it also checks the files left in the user folder.
 */
#include "BrowserTestSupport.h"

using browsertest::BrowserFixture;

namespace
{
// Zero-pads to two digits, so 3 gives "P03" and 45 gives "P45", keeping names in number order.
juce::String numbered (int n) { return "P" + juce::String (n).paddedLeft ('0', 2); }
} // namespace

//==============================================================================
struct ResultsListTest : public BrowserFixture
{
    // Writes presets P01 up to P<count>, each with default content.
    void writeNumbered (int count)
    {
        for (int n = 1; n <= count; ++n)
            writeUserPreset (numbered (n));
    }
};

TEST_F (ResultsListTest, ArrowKeysMoveByARowOrAColumnAndLoadThePreset)
{
    writeNumbered (45);
    openBrowser();
    // A list 210 pixels high, of which the scroll bar takes 10.
    browser->setSize (1000, browser->getHeight() + 210 - results().getHeight());
    // With 10 rows per column, P01 to P10 fill the first column and P11 to P20 the second. The
    // cases below rely on that layout.
    ASSERT_EQ (results().getRowsPerColumn(), 10);

    struct Case
    {
        int from;
        int key;
        bool shift;
        int expectedCurrent;
    };

    // Right from P03 moves one column over, to P13. Right from P40 finds no P50 and lands on the
    // last item, P45. Left from P13 returns to P03. Up at P01 and down at P45 stay where they are.
    const Case cases[] = {
        {3, juce::KeyPress::rightKey, false, 13},
        {3, juce::KeyPress::leftKey, false, 3}, // no column to the left: nothing happens
        {40, juce::KeyPress::rightKey, false, 45},
        {13, juce::KeyPress::leftKey, false, 3},
        {1, juce::KeyPress::upKey, false, 1},
        {45, juce::KeyPress::downKey, false, 45},
        {44, juce::KeyPress::rightKey, true, 44}, // extending beyond the end does nothing
    };

    for (const auto& c : cases)
    {
        // Each case starts from a single selection of its from preset.
        results().select (listed (numbered (c.from)), true, true);
        // The shift modifier is set only for cases that extend the selection.
        results().keyPressed (juce::KeyPress (c.key, c.shift ? juce::ModifierKeys::shiftModifier : 0, 0));
        EXPECT_EQ (currentName(), numbered (c.expectedCurrent)) << "from " << c.from << " key " << c.key;
        // A move also loads the preset, so the Preset Name parameter follows the current item.
        EXPECT_EQ (textOf ("Preset Name"), numbered (c.expectedCurrent));
    }

    // Shift+Down extends the selection from the anchor without moving the loaded preset.
    results().select (listed ("P05"), true, true);
    results().keyPressed (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0));
    results().keyPressed (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0));
    // Two presses add P06 and P07, while the anchor P05 stays the current and loaded preset.
    EXPECT_EQ (namesOf (results().getSelection()), juce::StringArray ({"P05", "P06", "P07"}));
    EXPECT_EQ (currentName(), "P05");
}

TEST_F (ResultsListTest, CmdClickRemovesAnItemOnlyWhileAnotherStaysSelected)
{
    writeNumbered (3);
    openBrowser();

    results().select (listed ("P01"), true, true);
    results().select (listed ("P01"), false, true); // Cmd-click on the only selected item
    // Cmd-click cannot remove the only selected item.
    EXPECT_EQ (namesOf (results().getSelection()), juce::StringArray ({"P01"}));

    results().select (listed ("P02"), false, true);
    EXPECT_EQ (namesOf (results().getSelection()), juce::StringArray ({"P01", "P02"}));
    // Adding an item makes it current.
    EXPECT_EQ (currentName(), "P02");

    results().select (listed ("P02"), false, true);
    EXPECT_EQ (namesOf (results().getSelection()), juce::StringArray ({"P01"}));
    // Removing the current item makes the remaining one current and loads it.
    EXPECT_EQ (currentName(), "P01");
    EXPECT_EQ (textOf ("Preset Name"), "P01");
}

TEST_F (ResultsListTest, DeletingKeepsThePositionOfTheFirstDeletedItem)
{
    writeNumbered (10);
    openBrowser();

    results().select (listed ("P04"), true, true);
    results().select (listed ("P07"), false, true);
    results().openDeleteConfirmation();
    auto* confirmation = results().getDeleteConfirmation();
    ASSERT_NE (confirmation, nullptr);
    EXPECT_EQ (confirmation->getWindowTitle(), "Delete confirmation");
    EXPECT_EQ (confirmation->getMessage(), "Do you want to delete selected files?");

    // One confirmation deletes both selected files.
    confirmation->pressButton (Q7R::AlertWindow::okId);

    EXPECT_FALSE (userFolder().getChildFile ("P04.bxprs").exists());
    EXPECT_FALSE (userFolder().getChildFile ("P07.bxprs").exists());
    EXPECT_EQ (listedNames().size(), 8);
    // P04 was the first item deleted, so P05, which now sits in its place, becomes current and is
    // shown in the info pane.
    EXPECT_EQ (currentName(), "P05");
    EXPECT_EQ (browser->getItemInfo().getNameText(), "P05");
}

TEST_F (ResultsListTest, CancellingADeleteOrDeletingAFactoryPresetDeletesNothing)
{
    writeFactoryPackage ({packagetest::entry ("Hall.bxprs", contenttest::presetText ("Long"))});
    processor.reset();
    start();
    writeNumbered (2);
    openBrowser();

    results().select (listed ("P01"), true, true);
    results().openDeleteConfirmation();
    // Cancel leaves the file in place.
    results().getDeleteConfirmation()->pressButton (Q7R::AlertWindow::cancelId);
    EXPECT_TRUE (userFolder().getChildFile ("P01.bxprs").exists());

    results().select (listed ("Hall"), false, true);
    results().openDeleteConfirmation();
    // With a factory preset in the selection, no confirmation opens at all.
    EXPECT_EQ (results().getDeleteConfirmation(), nullptr);
}

TEST_F (ResultsListTest, RenamingMovesTheItemAndRenamesTheLoadedPreset)
{
    writeNumbered (3);
    openBrowser();

    results().select (listed ("P01"), true, true);
    // Ctrl+Return opens the rename window, proposing the current name.
    results().keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0));
    auto* window = results().getRenameWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getWindowTitle(), "Rename item");
    EXPECT_EQ (window->getEditor().getText(), "P01");

    // A name that another preset has is refused by the window.
    window->getEditor().setText ("p02", true);
    // The clash check ignores letter case, so "p02" collides with P02.
    EXPECT_FALSE (window->isTextValid());

    window->getEditor().setText ("Zed", true);
    window->pressButton (Q7R::AlertWindow::okId);

    EXPECT_TRUE (userFolder().getChildFile ("Zed.bxprs").existsAsFile());
    // Zed sorts after P03, so the renamed item moves to the end of the list.
    EXPECT_EQ (listedNames(), juce::StringArray ({"P02", "P03", "Zed"}));
    EXPECT_EQ (currentName(), "Zed");
    EXPECT_EQ (textOf ("Preset Name"), "Zed");
    EXPECT_EQ (browser->getItemInfo().getNameText(), "Zed");
}

TEST_F (ResultsListTest, ItemMenuOffersWhatTheSelectionAllows)
{
    writeFactoryPackage ({packagetest::entry ("Hall.bxprs", contenttest::presetText ("Long"))});
    processor.reset();
    start();
    writeNumbered (2);
    openBrowser();

    results().select (listed ("P01"), true, true);
    results().select (listed ("P02"), false, true);
    results().showItemMenu (*listed ("P02"));
    auto* menu = results().getOpenMenu();
    ASSERT_NE (menu, nullptr);
    EXPECT_FALSE (menu->findItem (ResultsList::renameId)->enabled); // two selected
    EXPECT_EQ (menu->findItem (ResultsList::deleteId)->text, "Delete items");
    EXPECT_TRUE (menu->findItem (ResultsList::deleteId)->enabled);

    // Pin applies to every selected item, not just the one whose menu opened.
    results().itemChosen (*menu, ResultsList::pinId, {});
    EXPECT_TRUE (listed ("P01")->pinned);
    EXPECT_TRUE (listed ("P02")->pinned);

    results().select (listed ("Hall"), false, true);
    results().showItemMenu (*listed ("Hall"));
    menu = results().getOpenMenu();
    // Adding Hall to the selection turns Delete off but leaves Set Favourite on.
    EXPECT_FALSE (menu->findItem (ResultsList::deleteId)->enabled); // a factory preset is among them
    EXPECT_TRUE (menu->findItem (ResultsList::setFavouriteId)->enabled);
    menu->close();
}

TEST_F (ResultsListTest, DragOutExportsTheSelectionAndListsAtMostFiveNames)
{
    writeNumbered (7);
    openBrowser();

    results().select (listed ("P01"), true, true);

    for (int n = 2; n <= 7; ++n)
        results().select (listed (numbered (n)), false, false);

    // Seven selected: the first five names are listed, and the other two are counted as "+ 2
    // more".
    EXPECT_EQ (results().getDragLines(), juce::StringArray ({"P01", "P02", "P03", "P04", "P05", "+ 2 more"}));

    // Every selected preset is exported, each into the plug-in's temp folder.
    const auto files = results().exportSelection();
    ASSERT_EQ (files.size(), 7);

    for (auto& path : files)
        EXPECT_TRUE (juce::File (path).isAChildOf (plugin().getTempFolder())) << path;
}

/*
 * Tests PopupMenuEx: item trees with submenus and ticks, placing menu levels around a target
 * inside a guitest::Host, opening deeper levels on hover or click, and notifying listeners of a
 * choice or a dismissal. Interaction is driven by calling the menu component's itemHovered,
 * itemClicked, timerCallback and keyPressed directly rather than through mouse events.
 * pumpMessages delivers the asynchronous notifications. The fixture builds a fresh 400 x 300 host
 * with a 120 x 20 target for each test, and destroys the host before the theme is reset.
 */
#include "GuiTestSupport.h"

#include "dialogs/PopupMenuEx.h"

#include <vector>

namespace
{
// One listener notification. A menuDismissed entry has dismissed set, id 0 and empty text.
struct Event
{
    // Which RecordingListener wrote the entry, so tests can check the order listeners are called
    // in.
    int listener;
    int id;
    juce::String text;
    bool dismissed;
};

struct RecordingListener : PopupMenuEx::Listener
{
    // Keeps the log by reference; the vector must outlive the listener.
    RecordingListener (std::vector<Event>& l, int n)
        : log (l)
        , number (n)
    {
    }
    void itemChosen (PopupMenuEx&, int id, const juce::String& text) override
    {
        log.push_back ({number, id, text, false});
    }
    void menuDismissed (PopupMenuEx&) override { log.push_back ({number, 0, {}, true}); }
    std::vector<Event>& log;
    int number;
};

// One item per flag, ids counting up from firstId, with text "Item <id>". For example, ({false,
// true}, 20) gives disabled item 20 and enabled item 21.
std::unique_ptr<PopupMenuEx> makeSubMenu (std::initializer_list<bool> enabledFlags, int firstId)
{
    auto menu = std::make_unique<PopupMenuEx>();

    for (auto enabled : enabledFlags)
    {
        menu->addItem (firstId, "Item " + juce::String (firstId), enabled);
        ++firstId;
    }

    return menu;
}
} // namespace

class PopupMenuTest : public guitest::GuiTest
{
protected:
    void SetUp() override
    {
        // The base SetUp resets the theme and GUI scale before the host and its look-and-feel are
        // built.
        GuiTest::SetUp();
        host = std::make_unique<guitest::Host> (400, 300);
        host->addAndMakeVisible (target);
        target.setBounds (20, 20, 120, 20);
    }

    void TearDown() override
    {
        // The host, and any menu cover inside it, goes before the base TearDown resets the theme.
        host.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<guitest::Host> host;
    juce::Component target;
};

TEST_F (PopupMenuTest, SubMenuWithOnlyDisabledItemsIsDisabledAndTicksRollUp)
{
    PopupMenuEx menu;
    menu.addItem (1, "One");
    menu.addSubMenu ("All disabled", makeSubMenu ({false, false}, 10));
    menu.addSubMenu ("Mixed", makeSubMenu ({false, true}, 20));

    auto nested = std::make_unique<PopupMenuEx>();
    nested->addSubMenu ("Inner", makeSubMenu ({false}, 30));
    menu.addSubMenu ("Nested disabled", std::move (nested));

    // getItem takes an index into this level and findItem takes an id. A submenu entry is inactive
    // when no item under it is enabled, checked through nested levels, as index 3 shows.
    EXPECT_FALSE (menu.getItem (1).isActive());
    EXPECT_TRUE (menu.getItem (2).isActive());
    EXPECT_FALSE (menu.getItem (3).isActive());
    // Depth counts levels below the top menu: the direct submenu is 1, its own submenu is 2.
    EXPECT_EQ (menu.getItem (3).subMenu->getDepth(), 1);
    EXPECT_EQ (menu.getItem (3).subMenu->getItem (0).subMenu->getDepth(), 2);
    EXPECT_EQ (menu.findItem (21)->parent, menu.getItem (2).subMenu.get());

    // With the last argument false, other ticks stay. The entry holding item 30 reports a ticked
    // item even though it is disabled.
    menu.setItemTicked (30, true, false);
    EXPECT_TRUE (menu.getItem (3).subMenuHasTicked);
    EXPECT_FALSE (menu.getItem (2).subMenuHasTicked);

    // A radio choice: the new tick removes every other one in the tree.
    menu.setItemTicked (1, true, false);
    // With the last argument true, every other tick in the whole tree is cleared, and the
    // subMenuHasTicked flags are updated to match.
    menu.setItemTicked (21, true, true);
    EXPECT_FALSE (menu.findItem (1)->ticked);
    EXPECT_FALSE (menu.findItem (30)->ticked);
    EXPECT_TRUE (menu.findItem (21)->ticked);
    EXPECT_TRUE (menu.getItem (2).subMenuHasTicked);
    EXPECT_FALSE (menu.getItem (3).subMenuHasTicked);

    EXPECT_EQ (menu.findItem (99), nullptr);
}

TEST_F (PopupMenuTest, OpensBelowTheTargetAndMovesUpAtTheBottomEdge)
{
    PopupMenuEx menu;

    for (int i = 1; i <= 4; ++i)
        menu.addItem (i, "Item " + juce::String (i));

    menu.showAt (target);
    auto* component = menu.getComponent();
    ASSERT_NE (component, nullptr);
    EXPECT_EQ (component->getCoveringWindow().getParentComponent(), host.get());
    ASSERT_EQ (component->getNumLevels(), 1);

    auto* level = component->getLevel (0);
    // The target spans y 20 to 40, so the first level opens at its left edge, just below it.
    EXPECT_EQ (level->getPosition(), juce::Point<int> (20, 40));
    // 104 pixels in all for the four items.
    EXPECT_EQ (level->getHeight(), 2 * 4 + 4 * 24);
    EXPECT_GE (level->getWidth(), 120); // at least as wide as the target

    // The target's bottom is now the host's bottom at 300. There is no room below, so the level
    // moves up until its bottom meets 300.
    target.setBounds (20, 280, 120, 20);
    menu.showAt (target);
    level = menu.getComponent()->getLevel (0);
    EXPECT_EQ (level->getBottom(), 300);

    menu.close();
    EXPECT_FALSE (menu.isShowing());
    // Closing removes the covering window and its levels from the host.
    EXPECT_EQ (host->getNumChildComponents(), 1); // only the target is left
}

TEST_F (PopupMenuTest, SubMenuOpensAfterTheHoverDelayOrAtOnceWhenClickedAndOnTheSideWithRoom)
{
    PopupMenuEx menu;
    menu.addItem (1, "Plain");
    menu.addSubMenu ("More", makeSubMenu ({true, true}, 10));
    menu.addSubMenu ("Nothing", makeSubMenu ({false}, 20));
    menu.showAt (target);

    auto& component = *menu.getComponent();
    auto& root = *component.getLevel (0);

    // Hovering a submenu entry only starts a 100 ms timer. The test fires timerCallback itself
    // instead of waiting.
    component.itemHovered (root, 1);
    EXPECT_EQ (component.getNumLevels(), 1);
    EXPECT_TRUE (component.isTimerRunning());
    EXPECT_EQ (component.getTimerInterval(), 100);
    component.timerCallback();
    ASSERT_EQ (component.getNumLevels(), 2);
    // With room on the right, the deeper level starts at the right edge of the root level.
    EXPECT_EQ (component.getLevel (1)->getX(), root.getRight());

    // Back to a plain item of the shallower level: the deeper level closes.
    component.itemHovered (root, 0);
    EXPECT_EQ (component.getNumLevels(), 1);

    // A disabled submenu neither opens on hover nor on a click.
    component.itemHovered (root, 2);
    EXPECT_FALSE (component.isTimerRunning());
    component.itemClicked (root, 2);
    EXPECT_EQ (component.getNumLevels(), 1);

    // A click opens the submenu at once, without the hover delay.
    component.itemClicked (root, 1);
    EXPECT_EQ (component.getNumLevels(), 2);

    // Without room on the right, the level opens to the left.
    target.setBounds (300, 20, 90, 20);
    menu.showAt (target);
    auto& moved = *menu.getComponent();
    moved.itemClicked (*moved.getLevel (0), 1);
    ASSERT_EQ (moved.getNumLevels(), 2);
    EXPECT_EQ (moved.getLevel (1)->getRight(), moved.getLevel (0)->getX());
}

// Once a level has turned left, the next one keeps going left even where the right side has room
// again, so the third level does not overlap the first.
TEST_F (PopupMenuTest, ACascadeThatTurnedLeftKeepsGoingLeftInsteadOfCoveringTheFirstLevel)
{
    // A menu at the right edge (a settings button, say): its second level turns left, where the third level
    // would fit on the right again, on top of the first level.
    auto inner = std::make_unique<PopupMenuEx>();
    inner->addSubMenu ("Deeper", makeSubMenu ({true, true}, 30));
    PopupMenuEx menu;
    menu.addSubMenu ("More", std::move (inner));
    target.setBounds (300, 20, 90, 20);
    menu.showAt (target);

    auto& component = *menu.getComponent();
    component.itemClicked (*component.getLevel (0), 0);
    ASSERT_EQ (component.getNumLevels(), 2);
    component.itemClicked (*component.getLevel (1), 0);
    ASSERT_EQ (component.getNumLevels(), 3);

    auto* first = component.getLevel (0);
    auto* second = component.getLevel (1);
    auto* third = component.getLevel (2);
    EXPECT_EQ (second->getRight(), first->getX());
    EXPECT_EQ (third->getRight(), second->getX());
    EXPECT_FALSE (third->getBounds().intersects (first->getBounds()));
}

TEST_F (PopupMenuTest, ChoiceReachesListenersAsynchronouslyNewestFirst)
{
    std::vector<Event> log;
    RecordingListener first (log, 1), second (log, 2);
    PopupMenuEx menu;
    menu.addItem (7, "Seven");
    menu.addItem (8, "Eight", false);
    menu.addSubMenu ("Sub", makeSubMenu ({true}, 40));
    menu.addListener (&first);
    menu.addListener (&second);

    menu.showAt (target);
    auto& component = *menu.getComponent();
    // Index 1 is the disabled item 8, so the click does nothing. Index 2 opens the submenu, and
    // index 0 of level 1 chooses item 40.
    component.itemClicked (*component.getLevel (0), 1); // disabled: nothing
    component.itemClicked (*component.getLevel (0), 2);
    component.itemClicked (*component.getLevel (1), 0);
    // The choice is only queued; listeners hear nothing and the menu stays open until messages are
    // delivered.
    EXPECT_TRUE (log.empty());
    EXPECT_TRUE (menu.isShowing());

    guitest::pumpMessages();
    EXPECT_FALSE (menu.isShowing());
    ASSERT_EQ (log.size(), 2u);
    // Listeners are called newest first: second, then first.
    EXPECT_EQ (log[0].listener, 2);
    EXPECT_EQ (log[1].listener, 1);
    EXPECT_EQ (log[0].id, 40);
    EXPECT_EQ (log[0].text, "Item 40");
    EXPECT_FALSE (log[0].dismissed);

    log.clear();
    menu.showAt (target);
    // keyPressed returns true, marking Escape as handled; the dismissal is queued like a choice.
    EXPECT_TRUE (menu.getComponent()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // Delivers the queued notification at once, without pumping messages.
    menu.handleUpdateNowIfNeeded();
    ASSERT_EQ (log.size(), 2u);
    EXPECT_TRUE (log[0].dismissed);
    EXPECT_FALSE (menu.isShowing());

    menu.removeListener (&first);
    menu.removeListener (&second);
}

TEST_F (PopupMenuTest, PressOnTheCoveringWindowDismissesAndAListenerMayDeleteTheMenu)
{
    // Deletes the menu from within its own menuDismissed callback.
    struct Deleter : PopupMenuEx::Listener
    {
        void itemChosen (PopupMenuEx&, int, const juce::String&) override {}
        void menuDismissed (PopupMenuEx&) override { menu.reset(); }
        std::unique_ptr<PopupMenuEx> menu;
    } deleter;

    std::vector<Event> log;
    RecordingListener older (log, 1);

    deleter.menu = std::make_unique<PopupMenuEx>();
    deleter.menu->addItem (1, "One");
    deleter.menu->addListener (&older);
    // Added after older, so it is called first; the menu is deleted before older's turn.
    deleter.menu->addListener (&deleter);
    deleter.menu->showAt (target);

    auto& cover = deleter.menu->getComponent()->getCoveringWindow();
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // A press at (300, 250) on the cover, well away from the single-item level just below the
    // target.
    const juce::MouseEvent press (source,
                                  {300.0f, 250.0f},
                                  {},
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  &cover,
                                  &cover,
                                  juce::Time::getCurrentTime(),
                                  {300.0f, 250.0f},
                                  juce::Time::getCurrentTime(),
                                  1,
                                  false);
    cover.mouseDown (press);

    guitest::pumpMessages();
    EXPECT_EQ (deleter.menu, nullptr);
    EXPECT_TRUE (log.empty()); // the menu was gone before the older listener's turn
    // Even when a listener deletes the menu, the cover and levels leave the host, and only the
    // target remains.
    EXPECT_EQ (host->getNumChildComponents(), 1);
}

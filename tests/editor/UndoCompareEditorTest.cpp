// Undo, redo and the A/B compare in the editor, driven through JUCE's own event dispatch: a mixer sweep is one
// step, the keys and the header buttons undo and redo, the buttons name the step and show the active slot.
#include "EditorTestSupport.h"

#include "monkey/HeadlessDesk.h"
#include "parameters/BrixolanParameterIndex.h"
#include "parameters/BrixolanParameterManager.h"
#include "skin/widgets/ImgButton.h"
#include "skin/widgets/ImgMixer.h"

using namespace editortest;
namespace Index = BrixolanParameterIndex;

namespace
{
// The fixture shows the scratch plug-in's editor on a 1400 by 1000 headless desk and feeds it
// mouse and key events through the desk's peer, as the OS would. Members initialise in declaration
// order, so editor, plugin and history are bound only after scratch exists.
class UndoCompareEditorTest : public ::testing::Test
{
protected:
    // The window must be on the desk before any event can reach it, and the skin must be loaded
    // before the tests look up widgets.
    void SetUp() override
    {
        desk.addAndMakeVisible (scratch.openWindow());
        ASSERT_TRUE (scratch.waitForSkin());
        ASSERT_NE (editor.getHistoryButtons(), nullptr);
    }

    // Each event moves the timestamp 50 ms on, so JUCE sees events in order. A call with the left
    // button held is a press or a drag, and a call with no modifiers is a release.
    void mouse (juce::Point<float> at, juce::ModifierKeys mods)
    {
        time += 50;
        desk.getHeadlessPeer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                                 at,
                                                 mods,
                                                 juce::MouseInputSource::defaultPressure,
                                                 juce::MouseInputSource::defaultOrientation,
                                                 time);
    }

    // Peer events are in desk coordinates, so the point is given as a fraction of the component's
    // size and then mapped: (0.5, 0.5) is the component's centre.
    juce::Point<float> pointIn (juce::Component& c, float fx, float fy)
    {
        return desk.getLocalPoint (&c, juce::Point<float> ((float)c.getWidth() * fx, (float)c.getHeight() * fy));
    }

    void click (juce::Component& c)
    {
        const auto at = pointIn (c, 0.5f, 0.5f);
        mouse (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        mouse (at, {});
        // Without the extra 500 ms, a second click within JUCE's double-click interval would count
        // as a double click.
        time += 500; // the next press is no double click
        pump (10);
    }

    // A key press goes to whichever component holds the keyboard focus.
    void key (int character, int modifiers)
    {
        desk.getHeadlessPeer().handleKeyPress (juce::KeyPress (character, juce::ModifierKeys (modifiers), 0));
        pump (10);
    }

    float value (int index) { return scratch.getParameters().getValue (index); }

    ScratchPlugin scratch;
    monkey::HeadlessDesk desk{1400, 1000};
    BrixolanEditor& editor = scratch.getEditor();
    BasePlugin& plugin = scratch.getPlugin();
    EditHistory& history = *plugin.getEditHistory();
    juce::int64 time = 1000;
};

constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
} // namespace

TEST_F (UndoCompareEditorTest, AMixerSweepIsOneStepThatTheKeysUndoAndRedo)
{
    scratch.getParameters().setText (Index::tapEditMode, "Volume");
    pump (50);
    auto* mixer = editor.getMixer (7);
    ASSERT_NE (mixer, nullptr);
    ASSERT_TRUE (mixer->isShowing());

    const float before[] = {value (Index::tapVolume), value (Index::tapVolume + 1), value (Index::tapVolume + 2)};
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // The mixer is split into 16 equal columns, one per tap. Column n's centre lies at (n + 0.5) /
    // 16, so tap 1's centre is at 0.03125.
    const float columnWidth = 1.0f / 16.0f;

    // Pressed high over tap 1, swept across taps 2 and 3 at the same height, released there.
    mouse (pointIn (*mixer, columnWidth * 0.5f, 0.1f), left);
    mouse (pointIn (*mixer, columnWidth * 1.5f, 0.1f), left);
    mouse (pointIn (*mixer, columnWidth * 2.5f, 0.1f), left);
    // The release, with no modifiers, ends the drag and closes the gesture.
    mouse (pointIn (*mixer, columnWidth * 2.5f, 0.1f), {});
    pump (20);

    // All three parameter changes from the one drag form a single undo step.
    ASSERT_EQ (history.getNumUndoSteps(), 1);
    EXPECT_EQ (history.getUndoName(), "Tap Volume x3");
    const float swept = value (Index::tapVolume);
    EXPECT_GT (swept, 80.0f);
    EXPECT_EQ (value (Index::tapVolume + 2), swept);

    // The click gave the editor the keyboard focus.
    key ('z', ctrl);

    for (int tap = 0; tap < 3; ++tap)
        EXPECT_EQ (value (Index::tapVolume + tap), before[tap]) << "tap " << tap + 1;

    // Control+Shift+Z and Control+Y both redo. Redoing adds no step, so the count stays at 1.
    key ('z', ctrl | shift);
    EXPECT_EQ (value (Index::tapVolume + 2), swept);
    key ('z', ctrl);
    key ('y', ctrl);
    EXPECT_EQ (value (Index::tapVolume + 1), swept);
    EXPECT_EQ (history.getNumUndoSteps(), 1);

    // A text field keeps the keys for its own undo.
    juce::TextEditor field;
    field.setBounds (0, 0, 100, 20);
    editor.addAndMakeVisible (field);
    field.grabKeyboardFocus();
    ASSERT_TRUE (field.hasKeyboardFocus (false));
    // The focused text field takes Control+Z itself, so the parameter keeps its swept value.
    key ('z', ctrl);
    EXPECT_EQ (value (Index::tapVolume + 1), swept);
}

TEST_F (UndoCompareEditorTest, TheHeaderButtonsNameTheStepAndShowTheActiveSlot)
{
    auto& buttons = *editor.getHistoryButtons();
    auto* undo = buttons.getUndoButton();
    auto* redo = buttons.getRedoButton();
    auto* compare = buttons.getCompareButton();
    auto* copy = buttons.getCopyButton();
    ASSERT_TRUE (undo != nullptr && redo != nullptr && compare != nullptr && copy != nullptr);

    // With nothing to undo, the button is disabled and its tooltip names no step.
    EXPECT_FALSE (undo->isEnabled());
    EXPECT_EQ (undo->getTooltip(), "Undo");

    const auto fx = value (Index::fx);
    // A change made through the parameter set also becomes an undo step.
    scratch.getParameters().setText (Index::tapVolume + 2, "80");
    pump (20);
    EXPECT_TRUE (undo->isEnabled());
    EXPECT_EQ (undo->getTooltip(), "Undo Tap 3 Volume");

    click (*undo);
    // The test expects 21, the value tap 3's volume had before the edit.
    EXPECT_EQ (value (Index::tapVolume + 2), 21.0f);
    EXPECT_TRUE (redo->isEnabled());
    EXPECT_EQ (redo->getTooltip(), "Redo Tap 3 Volume");
    click (*redo);
    EXPECT_EQ (value (Index::tapVolume + 2), 80.0f);

    // "A | B": B becomes active and the copy button copies B into A.
    EXPECT_FALSE (compare->getToggleState());
    EXPECT_EQ (copy->getTooltip(), "Copy A to B");
    // Clicking compare switches the plug-in to slot B. Switching is itself a step that can be
    // undone.
    click (*compare);
    EXPECT_EQ (plugin.getActiveCompareSlot(), BasePlugin::compareB);
    EXPECT_TRUE (compare->getToggleState());
    EXPECT_TRUE (copy->getToggleState()) << "shows B>A";
    EXPECT_EQ (copy->getTooltip(), "Copy B to A");
    EXPECT_EQ (undo->getTooltip(), "Undo Switch to B");
    EXPECT_EQ (value (Index::fx), fx);

    // The copy button shows the active slot, however often it is clicked.
    click (*copy);
    EXPECT_TRUE (copy->getToggleState());
    EXPECT_EQ (undo->getTooltip(), "Undo Copy B to A");

    // The padlock is an edit too.
    auto* padlock = editor.getPadlockButton();
    ASSERT_NE (padlock, nullptr);
    // The padlock is reached through the concrete manager type, which the static_cast assumes.
    auto& lock = static_cast<BrixolanParameterManager&> (scratch.getParameters()).getPadlock();
    const bool locked = lock.isLocked();
    click (*padlock);
    ASSERT_NE (lock.isLocked(), locked);
    EXPECT_EQ (undo->getTooltip(), "Undo FX Padlock");
    // Control+Z undoes the padlock toggle like any other edit.
    key ('z', ctrl);
    EXPECT_EQ (lock.isLocked(), locked);
}

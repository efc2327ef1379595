// The parameter info panel and MIDI learn, opened from the editor as a right click does.
#include "EditorTestSupport.h"

#include "parameters/BrixolanParameterIndex.h"
#include "skin/look/GlobalGuiTheme.h"
#include "skin/widgets/GFXMultiStateButton.h"
#include "skin/widgets/ImgAnim.h"

using namespace editortest;
namespace Index = BrixolanParameterIndex;

namespace
{
// The fixture opens the window and uses the editor's settings button as the anchor of every panel
// it opens. The reference members are bound to parts of `scratch`, so they must stay declared
// after it; members are initialised in declaration order.
class ParameterInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window is opened first, so the settings button looked up next belongs to the open
        // editor.
        scratch.openWindow();
        anchor = editor.getSettingsButton();
        ASSERT_NE (anchor, nullptr);
    }

    void TearDown() override
    {
        // The theme and the GUI scale are shared by all tests, so both go back to their defaults
        // here.
        theme->setTheme ({});
        ScaledGUI::getInstance()->scale = 1.0f;
    }

    ParameterInfo& open (int index)
    {
        // Opening a panel while another is shown replaces it.
        // `ClosingWithoutOkUndoesTheWholeLearn` relies on this to end a learn.
        editor.openParameterInfo (*anchor, *parameters.getParameter (index));
        EXPECT_NE (editor.getParameterInfo(), nullptr);
        return *editor.getParameterInfo();
    }

    /** A click on a panel button (delivered as a message, as the toolkit does). */
    static void press (ParameterInfo& panel, const char* text)
    {
        // Pumping afterwards lets the queued click message reach the panel before the test looks
        // at it.
        panel.getButton (text).triggerClick();
        pump (30);
    }

    /** A controller message as the audio thread hands it to the map. */
    void moveController (int controller)
    {
        // Channel 1, value 64. The map learns and binds by controller number, so the value only
        // has to make a valid message.
        map.handleController (juce::MidiMessage::controllerEvent (1, controller, 64));
    }

    juce::SharedResourcePointer<GlobalGuiTheme> theme;
    ScratchPlugin scratch;
    BrixolanEditor& editor = scratch.getEditor();
    ParameterManager& parameters = scratch.getParameters();
    MidiControlMap& map = scratch.getPlugin().getMidiControlMap();
    juce::Component* anchor = nullptr;
};
} // namespace

TEST_F (ParameterInfoTest, ShowsNameValueAndControllerAndOpensBesideTheControl)
{
    auto* feedback = parameters.getParameter (Index::masterFeedback);
    // Bound before the panel opens, so the panel's controller line shows "#7" from the start.
    map.assign (feedback, 7);
    auto& info = open (Index::masterFeedback);

    EXPECT_TRUE (editor.isShown (info));
    EXPECT_TRUE (info.hasValueLine());
    EXPECT_EQ (info.getValueLineText(), feedback->getDisplayText());
    EXPECT_EQ (info.getControllerText(), "#7");
    EXPECT_EQ (info.getWidth(), ParameterInfo::panelWidth);

    feedback->setNormalisedValue (0.25f, true);
    // The value line updates from the parameter change through the message loop, not at once.
    pump (30);
    EXPECT_EQ (info.getValueLineText(), feedback->getDisplayText());

    // The settings button sits at the right edge: the panel opens to its left.
    const auto anchorBox = editor.getLocalArea (anchor->getParentComponent(), anchor->getBounds());
    // Worked in editor coordinates: the panel's right edge lies 5 pixels left of the anchor's left
    // edge.
    EXPECT_EQ (info.getRight(), anchorBox.getX() - 5);

    // "Tempo Tap" has no value line: the separator follows the name.
    auto& tempo = open (Index::tempoTap);
    EXPECT_FALSE (tempo.hasValueLine());
    EXPECT_EQ (tempo.getControllerText(), "# ---");
    // Without a value line the first separator moves up, so it sits higher than in the panel that
    // has one.
    EXPECT_LT (tempo.getFirstSeparatorY(), info.getFirstSeparatorY());

    // String parameters and "Preset Save" get no panel.
    editor.openParameterInfo (*anchor, *parameters.getParameter (ParameterManager::presetSaveIndex));
    // No panel opens for this parameter, so the "Tempo Tap" panel from before is still the current
    // one.
    EXPECT_EQ (&editor.getParameterInfo()->getInfoParameter(), parameters.getParameter (Index::tempoTap));
}

TEST_F (ParameterInfoTest, LearnThenOkKeepsTheNewController)
{
    auto& info = open (Index::masterFeedback);
    // "Learn" does two things: it puts the map into learning, and it switches the panel into its
    // confirming state with "OK" and "Cancel".
    press (info, "Learn");
    EXPECT_TRUE (map.isLearning());
    EXPECT_TRUE (info.isConfirming());

    moveController (12);
    // The controller text changes through the message loop, so the check waits for it.
    ASSERT_TRUE (pumpUntil ([&] { return info.getControllerText() == "#12"; }, 1000)) << "the text follows the learn";

    press (info, "OK");
    EXPECT_FALSE (map.isLearning());
    // The panel closes through the message loop, so the pointer is only null after this pump.
    pump (50);
    EXPECT_EQ (editor.getParameterInfo(), nullptr) << "OK closes the panel";
    EXPECT_EQ (map.getController (parameters.getParameter (Index::masterFeedback)), 12);
}

TEST_F (ParameterInfoTest, ClearThenCancelRestoresAndClearThenOkUnbinds)
{
    auto* feedback = parameters.getParameter (Index::masterFeedback);
    map.assign (feedback, 20);
    auto& info = open (Index::masterFeedback);

    // "Clear" removes the binding from the map at once, not only when "OK" is pressed. That is why
    // the map already reports -1 here.
    press (info, "Clear");
    EXPECT_EQ (info.getControllerText(), "# ---");
    EXPECT_EQ (map.getController (feedback), -1);
    // "Cancel" brings back controller 20 and ends the confirming state. It does not close the
    // panel.
    press (info, "Cancel");
    EXPECT_EQ (info.getControllerText(), "#20");
    EXPECT_EQ (map.getController (feedback), 20);
    EXPECT_FALSE (info.isConfirming());
    EXPECT_TRUE (editor.isShown (info)) << "Cancel leaves the panel open";

    press (info, "Clear");
    press (info, "OK");
    EXPECT_EQ (map.getController (feedback), -1);
}

TEST_F (ParameterInfoTest, ClosingWithoutOkUndoesTheWholeLearn)
{
    auto* feedback = parameters.getParameter (Index::masterFeedback);
    auto* shuffle = parameters.getParameter (Index::shuffle);
    map.assign (feedback, 3);
    map.assign (shuffle, 12);

    auto& info = open (Index::masterFeedback);
    press (info, "Learn");
    // Two controllers move during one learn, and the last one wins: the panel shows "#13".
    moveController (12);
    moveController (13);
    ASSERT_TRUE (pumpUntil ([&] { return info.getControllerText() == "#13"; }, 1000));

    // Another panel replaces this one: the learn ends without keeping anything.
    open (Index::outputVolume);
    EXPECT_FALSE (map.isLearning());
    EXPECT_EQ (map.getController (feedback), 3);
    EXPECT_EQ (map.getController (shuffle), 12);
    EXPECT_EQ (map.getParameter (13), nullptr);
}

TEST_F (ParameterInfoTest, CancelDuringALearnRestoresEveryBindingFromBeforeIt)
{
    auto* feedback = parameters.getParameter (Index::masterFeedback);
    auto* shuffle = parameters.getParameter (Index::shuffle);
    map.assign (feedback, 3);
    map.assign (shuffle, 12);

    auto& info = open (Index::masterFeedback);
    press (info, "Learn");
    // During a learn, taking a controller from another parameter changes that parameter's binding
    // too. "Cancel" must restore both bindings.
    moveController (12); // takes controller 12 away from "Shuffle"
    ASSERT_TRUE (pumpUntil ([&] { return info.getControllerText() == "#12"; }, 1000));

    press (info, "Cancel");
    EXPECT_FALSE (map.isLearning());
    EXPECT_EQ (map.getController (feedback), 3);
    EXPECT_EQ (map.getController (shuffle), 12);
    EXPECT_EQ (info.getControllerText(), "#3");
    EXPECT_FALSE (info.isConfirming());
    EXPECT_TRUE (editor.isShown (info)) << "Cancel leaves the panel open";

    // Closing the panel afterwards changes nothing more; a new learn confirmed with "OK" still keeps.
    press (info, "Learn");
    moveController (40);
    ASSERT_TRUE (pumpUntil ([&] { return info.getControllerText() == "#40"; }, 1000));
    press (info, "OK");
    EXPECT_EQ (map.getController (feedback), 40);
    EXPECT_EQ (map.getController (shuffle), 12);
}

TEST_F (ParameterInfoTest, CollapsedSectionIsRememberedForTheNextPanel)
{
    auto& info = open (Index::masterFeedback);
    ASSERT_TRUE (info.getMidiSectionExpanded());
    EXPECT_TRUE (info.getButton ("Learn").isVisible());
    const int expandedHeight = info.getHeight();

    // Collapsing hides the MIDI buttons and shrinks the panel.
    info.getExpandButton().triggerClick();
    pump (30);
    EXPECT_FALSE (info.getMidiSectionExpanded());
    EXPECT_FALSE (info.getButton ("Learn").isVisible());
    EXPECT_FALSE (info.getButton ("Clear").isVisible());
    EXPECT_LT (info.getHeight(), expandedHeight);

    auto& next = open (Index::shuffle);
    // The collapsed state outlives the panel and applies to the next panel opened.
    EXPECT_FALSE (next.getMidiSectionExpanded());
}

TEST_F (ParameterInfoTest, RightClickOpensThePanelAgainAfterALearn)
{
    auto* knob = findNamed (*editor.getRootComponent(), "MasterFilterCutoff");
    ASSERT_NE (knob, nullptr);
    const auto rightClick = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

    // Two rounds check that a learn confirmed with "OK" does not stop a later right click from
    // opening the panel again.
    for (int round = 0; round < 2; ++round)
    {
        editor.mouseDown (mouseEventOn (*knob, rightClick));
        auto* info = editor.getParameterInfo();
        ASSERT_NE (info, nullptr) << round;
        EXPECT_TRUE (editor.isShown (*info)) << round;
        // The panel must still be shown after the message loop runs, not only right after the
        // click.
        pump (50);
        ASSERT_TRUE (editor.isShown (*info)) << round;
        press (*info, "Learn");
        press (*info, "OK");
        pump (50);
        EXPECT_EQ (editor.getParameterInfo(), nullptr) << round;
    }

    // After other skins were installed, the new skin's knob opens it too.
    for (auto id : {SkinId{".", "1770"}, SkinId{"Dark", "1770"}})
    {
        // This call raises the size question, and "OK" keeps the new skin. Each skin brings new
        // widgets, so the knob is looked up again afterwards.
        editor.setSkin (id, false, true, false);
        ASSERT_TRUE (scratch.waitForSkin());
        ASSERT_TRUE (pumpUntil ([&] { return editor.getSizeAlert() != nullptr; }));
        editor.getSizeAlert()->pressButton (Q7R::AlertWindow::okId);
    }

    knob = findNamed (*editor.getRootComponent(), "MasterFilterCutoff");
    ASSERT_NE (knob, nullptr);
    editor.mouseDown (mouseEventOn (*knob, rightClick));
    ASSERT_NE (editor.getParameterInfo(), nullptr);
    pump (50);
    EXPECT_TRUE (editor.isShown (*editor.getParameterInfo()));
}

TEST_F (ParameterInfoTest, LearnButtonArmsTheNextControlPressed)
{
    auto* learn = editor.getMidiLearnButton();
    ASSERT_NE (learn, nullptr);
    auto* knob = findNamed (*editor.getRootComponent(), "MasterFilterCutoff");
    ASSERT_NE (knob, nullptr);
    const auto leftClick = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    // Pressed twice: armed, then not, and a press on the knob is a plain press again.
    for (auto expected : {true, false})
    {
        // Each click toggles arming, and the button's state index follows it: 1 when armed, 0 when
        // not.
        learn->triggerClick();
        pump (30);
        EXPECT_EQ (editor.isMidiLearnArmed(), expected);
        EXPECT_EQ (learn->getCurrentState(), expected ? 1 : 0);
    }

    editor.mouseDown (mouseEventOn (*knob, leftClick));
    // When not armed, a left click on the knob opens no panel.
    EXPECT_EQ (editor.getParameterInfo(), nullptr);

    // Armed, the knob's press opens its panel already learning, with the MIDI section shown even when the
    // user had collapsed it; the button goes dark.
    auto& first = open (Index::masterFeedback);
    first.getExpandButton().triggerClick();
    pump (30);
    ASSERT_FALSE (first.getMidiSectionExpanded());
    // Arming closes the panel that is open.
    learn->triggerClick();
    pump (30);
    EXPECT_EQ (editor.getParameterInfo(), nullptr) << "arming closes the open panel";

    editor.mouseDown (mouseEventOn (*knob, leftClick));
    auto* info = editor.getParameterInfo();
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (&info->getInfoParameter(), parameters.getParameter (Index::masterFilterCutoff));
    // The MIDI section is expanded here although the last panel was collapsed. An armed press
    // opens its panel already learning and disarms the button.
    EXPECT_TRUE (info->getMidiSectionExpanded());
    EXPECT_TRUE (map.isLearning());
    EXPECT_FALSE (editor.isMidiLearnArmed());
    EXPECT_EQ (learn->getCurrentState(), 0);

    moveController (14);
    ASSERT_TRUE (pumpUntil ([&] { return info->getControllerText() == "#14"; }, 1000));
    press (*info, "OK");
    EXPECT_EQ (map.getController (parameters.getParameter (Index::masterFilterCutoff)), 14);
}

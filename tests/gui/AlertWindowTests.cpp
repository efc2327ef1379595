/*
 * Tests the alert dialogs against a host component and a caller that records each answer and
 * deletes the window it owns. The tests cover message, confirmation and general alerts, the
 * count-down alert, and the name-entry window. They check button texts and ids, the answers to
 * Escape, Return and the close button, layout, GUI scale, and Tab order. For the name window they
 * also check input filters, forbidden names, blank text and the hint row. Each test shows a window
 * through a factory or `show()` and then drives it directly with key presses, clicks, timer
 * callbacks or text edits.
 */
#include "GuiTestSupport.h"

#include "dialogs/AlertWindow.h"
#include "dialogs/InputTextWindow.h"
#include "dialogs/TimeLimitedAlert.h"

#include <vector>

namespace
{
/** Records results and, as callers do, deletes the window it is handed. */
struct RecordingCaller : Q7R::AlertWindow::Caller
{
    // Called once a window has been answered, and it may delete that window, as real callers do.
    void alertClosed (Q7R::AlertWindow* window, int result) override
    {
        results.push_back (result);

        // The entered text is read before any `reset` below, because the window may be destroyed
        // there.
        if (auto* input = dynamic_cast<Q7R::InputTextWindow*> (window))
            enteredText = input->getEnteredText();

        // The caller deletes only a window it holds in `owned`, so a stack-allocated window passed
        // in here is left alone.
        if (owned.get() == window)
            owned.reset();
    }

    std::vector<int> results;
    juce::String enteredText;
    // Tests hand each shown window to this pointer, so that closing it can be checked as this
    // pointer becoming null.
    std::unique_ptr<Q7R::AlertWindow> owned;
};

// Builds a name window with "Init" and "Default" as forbidden names and "This name is reserved."
// as the hint shown for them. Because `initial` is passed through, an initial text of "Init" stays
// allowed.
std::unique_ptr<Q7R::InputTextWindow> makeNameWindow (RecordingCaller& caller,
                                                      juce::Component& parent,
                                                      const juce::String& initial,
                                                      bool caseSensitive,
                                                      std::unique_ptr<CharactersInputFilter> filter = {})
{
    return std::make_unique<Q7R::InputTextWindow> (&caller,
                                                   "Rename",
                                                   "New name:",
                                                   initial,
                                                   juce::StringArray{"Init", "Default"},
                                                   "This name is reserved.",
                                                   caseSensitive,
                                                   std::move (filter),
                                                   &parent);
}

/** Types text as the keyboard would: one character at a time at the caret. */
void type (juce::TextEditor& editor, const juce::String& text)
{
    // Each character is inserted and the messages are pumped on its own, so the filter and the
    // change handling see one keystroke at a time. For example, "a/" is refused at the slash alone
    // and leaves "a".
    for (auto c : text)
    {
        editor.insertTextAtCaret (juce::String::charToString (c));
        guitest::pumpMessages();
    }
}

void replaceText (juce::TextEditor& editor, const juce::String& text)
{
    // Selecting everything first makes the insert replace the whole text, which then reaches the
    // filter in one piece.
    editor.selectAll();
    editor.insertTextAtCaret (text);
    guitest::pumpMessages();
}
} // namespace

class AlertWindowTest : public guitest::GuiTest
{
protected:
    // An 800 by 600 parent, so a window centred over it has its centre at (400, 300).
    guitest::Host host{800, 600};
    RecordingCaller caller;
};

TEST_F (AlertWindowTest, MessageAlertHasOneOkForEscapeAndReturn)
{
    // The same one-button alert is shown twice, so Escape and Return must each give the same
    // answer, 3, and each must close the window.
    for (auto key : {juce::KeyPress::escapeKey, juce::KeyPress::returnKey})
    {
        // Button list {3, -1}, then 3 for Escape and 3 as the default, so both keys map to the one
        // OK button.
        caller.owned = Q7R::AlertWindow::showAlert (&caller, "Note", "Saved.", {3, -1}, 3, 3, &host);
        auto* window = caller.owned.get();

        ASSERT_EQ (window->getNumButtons(), 1);
        EXPECT_EQ (window->getButtonAt (0)->getButtonText(), "OK");
        EXPECT_TRUE (host.isShown (*window));
        // The cover that makes the alert modal is a child of the host.
        EXPECT_EQ (host.getCover().getParentComponent(), &host); // shown modal, in layer 3

        EXPECT_TRUE (window->keyPressed (juce::KeyPress (key)));
        // Pressing the key answered the alert, and the caller then deleted it.
        EXPECT_EQ (caller.owned, nullptr); // the caller deleted it
        EXPECT_EQ (host.getNumShown(), 0);
    }

    EXPECT_EQ (caller.results, (std::vector<int>{3, 3}));
}

TEST_F (AlertWindowTest, ConfirmationAnswersCancelToEscapeAndOkToReturnAndToTheCloseButton)
{
    caller.owned = Q7R::AlertWindow::showConfirmation (&caller, "Delete", "Delete the preset?", &host);
    ASSERT_EQ (caller.owned->getNumButtons(), 2);
    EXPECT_EQ (caller.owned->getButtonAt (0)->getButtonText(), "Cancel");
    EXPECT_EQ (caller.owned->getButtonAt (1)->getButtonText(), "OK");
    caller.owned->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

    // Assigning a new window deletes the old one if the caller has not already done so.
    caller.owned = Q7R::AlertWindow::showConfirmation (&caller, "Delete", "Delete the preset?", &host);
    caller.owned->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    caller.owned = Q7R::AlertWindow::showConfirmation (&caller, "Delete", "Delete the preset?", &host);
    caller.owned->buttonClicked (&caller.owned->getCloseButton());

    // Without an escape button the close button answers 0.
    caller.owned = Q7R::AlertWindow::showAlert (&caller, "Choose", "?", {2, 1, -1}, 99, 2, &host);
    caller.owned->buttonClicked (&caller.owned->getCloseButton());

    caller.owned = Q7R::AlertWindow::showAlert (&caller, "Choose", "?", {2, 1, -1}, 99, 2, &host);
    caller.owned->buttonClicked (caller.owned->getButton (1));

    // Traced in order: Escape gives 0, Return gives 3, the confirmation's close button gives 0,
    // the other alert's close button gives 0, and button 1 gives 1.
    EXPECT_EQ (caller.results, (std::vector<int>{0, 3, 0, 0, 1}));
}

TEST_F (AlertWindowTest, GeneralAlertButtonsFollowTheIdListAndTheirTexts)
{
    auto window = std::make_unique<Q7R::AlertWindow> (&caller, "Import", "The preset exists.", &host);

    // Buttons keep the order in which they are added, not the order of their ids. Id 14 gets an
    // empty default text.
    for (auto id : {4, 13, 8, 12, 14})
        window->addButton (id);

    // An explicit text overrides the default one for id 20.
    window->addButton (20, "Later");

    const char* const expected[] = {"Overwrite", "Rename", "Skip", "Skip All", "", "Later"};

    for (int i = 0; i < window->getNumButtons(); ++i)
        EXPECT_EQ (window->getButtonAt (i)->getButtonText(), expected[i]);

    EXPECT_EQ (Q7R::AlertWindow::getDefaultButtonText (5), "SaveAs");
    EXPECT_EQ (Q7R::AlertWindow::getDefaultButtonText (9), "No To All");
    // An id with no default text, such as -1, gives the empty string.
    EXPECT_EQ (Q7R::AlertWindow::getDefaultButtonText (-1), "");
}

TEST_F (AlertWindowTest, LayoutFitsTheMessageAtThreeHundredPixelsWithACentredButtonRow)
{
    caller.owned = Q7R::AlertWindow::showConfirmation (&caller, "Title", "Short.", &host);
    auto& window = *caller.owned;
    const auto content = window.getContentBounds();

    // The content area is 300 pixels wide, and the message label starts at its top-left corner.
    EXPECT_EQ (content.getWidth(), 300);
    EXPECT_EQ (window.getMessageLabel().getBounds().getTopLeft(), content.getTopLeft());

    auto* cancel = window.getButtonAt (0);
    auto* ok = window.getButtonAt (1);
    // The two buttons are 10 pixels apart and sit on the bottom edge of the content.
    EXPECT_EQ (ok->getX() - cancel->getRight(), 10);
    EXPECT_EQ (cancel->getBottom(), content.getBottom());
    EXPECT_NEAR ((cancel->getX() + ok->getRight()) / 2.0, content.getCentreX(), 1.0);
    // The content height is the label height plus two 25-pixel terms below it.
    EXPECT_EQ (content.getHeight(), window.getMessageLabel().getHeight() + 25 + 25);

    // Centred over the host.
    EXPECT_NEAR (window.getBounds().getCentreX(), 400, 1);
    EXPECT_NEAR (window.getBounds().getCentreY(), 300, 1);
}

TEST_F (AlertWindowTest, AlertTakesTheGuiScale)
{
    // The scale is set before the alert is created, so the alert picks it up and the test checks
    // its transform against 1.5. The window stays centred near x = 400 in the parent's
    // coordinates.
    ScaledGUI::getInstance()->scale = 1.5f;
    caller.owned = Q7R::AlertWindow::showMessage (&caller, "Scaled", "Bigger.", &host);
    EXPECT_EQ (caller.owned->getTransform(), juce::AffineTransform::scale (1.5f));
    EXPECT_NEAR (caller.owned->getBoundsInParent().getCentreX(), 400, 2);
}

TEST_F (AlertWindowTest, TabCyclesThroughTheButtonsOnlyAndWraps)
{
    auto window = std::make_unique<Q7R::AlertWindow> (&caller, "Three", "?", &host);
    auto& a = window->addButton (0);
    auto& b = window->addButton (1);
    auto& c = window->addButton (2);
    window->setDefaultButton (2);

    // Tab focus moves only among the buttons: the default focus is button 2, Next after the last
    // button wraps to the first, and the message label leads to the first button. Only three
    // components are offered.
    Q7R::AlertWindow::FocusTraverser traverser (*window);
    EXPECT_EQ (traverser.getDefaultComponent (window.get()), &c);
    EXPECT_EQ (traverser.getNextComponent (&a), &b);
    EXPECT_EQ (traverser.getNextComponent (&c), &a);
    EXPECT_EQ (traverser.getPreviousComponent (&a), &c);
    EXPECT_EQ (traverser.getNextComponent (&window->getMessageLabel()), &a);
    EXPECT_EQ (traverser.getAllComponents (window.get()).size(), 3u);

    // A disabled button (OK while the text is not valid) is never offered: JUCE would come back to the
    // traverser for ever (a stack overflow the monkey test found). With every button off there is nothing.
    c.setEnabled (false);
    // With button c disabled, the default falls to the first enabled button, and Next and Previous
    // skip c in both directions.
    EXPECT_EQ (traverser.getDefaultComponent (window.get()), &a);
    EXPECT_EQ (traverser.getNextComponent (&b), &a);
    EXPECT_EQ (traverser.getPreviousComponent (&a), &b);
    a.setEnabled (false);
    b.setEnabled (false);
    // With every button disabled, the traverser returns null rather than any component.
    EXPECT_EQ (traverser.getDefaultComponent (window.get()), nullptr);
    EXPECT_EQ (traverser.getNextComponent (&a), nullptr);
}

TEST_F (AlertWindowTest, TimeLimitedAlertCountsDownAndAnswersCancelAfterFifteenTicks)
{
    // The alert is created with `new` and owned through `caller.owned`, so the caller's own
    // deletion on timeout is what frees it.
    auto* alert = new Q7R::TimeLimitedAlert (&caller, "Keep size?", "Reverting in", 15, &host);
    caller.owned.reset (alert);
    ASSERT_TRUE (alert->show());

    // The message joins the given text with the remaining seconds.
    EXPECT_TRUE (alert->getMessage().endsWith ("15 seconds."));
    EXPECT_EQ (alert->getMessage(), "Reverting in 15 seconds.");
    EXPECT_TRUE (alert->isTimerRunning());

    // Fourteen ticks take the count from 15 to 1, and the singular "second" is used at 1 with no
    // answer yet. The fifteenth tick answers 0.
    for (int tick = 1; tick < 15; ++tick)
        alert->timerCallback();

    EXPECT_EQ (alert->getMessage(), "Reverting in 1 second.");
    EXPECT_TRUE (caller.results.empty());

    alert->timerCallback();
    EXPECT_EQ (caller.results, (std::vector<int>{0}));
    EXPECT_EQ (caller.owned, nullptr);
    EXPECT_EQ (host.getNumShown(), 0);
}

TEST_F (AlertWindowTest, PressingAButtonStopsTheCountDownAndEndsTheWindowOnce)
{
    // This alert lives on the stack and `caller.owned` is empty, so the caller records the answer
    // without deleting the window.
    Q7R::TimeLimitedAlert alert (&caller, "Keep?", "Reverting in", 5, &host);
    alert.show();
    // Return answers 3 and stops the timer, so the later Escape and the extra timer tick add no
    // second answer.
    alert.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    alert.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    alert.timerCallback();

    EXPECT_FALSE (alert.isTimerRunning());
    EXPECT_FALSE (host.isShown (alert));
    EXPECT_EQ (caller.results, (std::vector<int>{3}));
}

//==============================================================================
class NameWindowTest : public AlertWindowTest
{
};

TEST_F (NameWindowTest, FilteredCharacterShowsTheNotAllowedHintUntilTheNextChange)
{
    // The window starts empty with a file-name filter, so OK (id 3) is disabled until some text is
    // entered.
    auto window = makeNameWindow (caller, host, {}, false, std::make_unique<FileNameInputFilter>());
    window->show();
    auto& editor = window->getEditor();

    EXPECT_EQ (window->getNotAllowedText(), "Characters not allowed: \\ / : * ? \" < > |");
    EXPECT_FALSE (window->getHint().isVisible());
    EXPECT_FALSE (window->getButton (3)->isEnabled());

    // The slash is refused, and the not-allowed hint appears. The hint stays until the next
    // accepted change, here the "b", which hides it and enables OK.
    type (editor, "a/");
    EXPECT_EQ (editor.getText(), "a");
    EXPECT_TRUE (window->getHint().isVisible());
    EXPECT_EQ (window->getHint().getText(), window->getNotAllowedText());

    type (editor, "b");
    EXPECT_EQ (editor.getText(), "ab");
    EXPECT_FALSE (window->getHint().isVisible());
    EXPECT_TRUE (window->getButton (3)->isEnabled());

    // Return with valid text answers 3, and the caller captures "ab" before deleting nothing.
    window->textEditorReturnKeyPressed (editor);
    EXPECT_EQ (caller.results, (std::vector<int>{3}));
    EXPECT_EQ (caller.enteredText, "ab");
}

TEST_F (NameWindowTest, TagNameFiltersKeepOutListSeparatorsAndOnlyTheAddTagWindowTakesTheGroupColon)
{
    juce::TextEditor editor;
    // Both filters drop the same list separators and path characters. Only `NewTagsInputFilter`
    // keeps the colon.
    EXPECT_EQ (TagAndGroupNamesInputFilter().filterNewText (editor, "a|b;c,d/e\\f'g\"h<i>j:k"), "abcdefghijk");
    EXPECT_EQ (NewTagsInputFilter().filterNewText (editor, "a|b;c,d/e\\f'g\"h<i>j:k"), "abcdefghij:k");

    // Typing a colon into a tag or group name is refused with the usual hint.
    auto window = makeNameWindow (caller, host, {}, false, std::make_unique<TagAndGroupNamesInputFilter>());
    window->show();
    type (window->getEditor(), "Mood:");
    EXPECT_EQ (window->getEditor().getText(), "Mood");
    EXPECT_TRUE (window->getHint().isVisible());
    EXPECT_EQ (window->getHint().getText(), "Characters not allowed: | ; , / \\ ' \" < > :");
}

TEST_F (NameWindowTest, ForbiddenNamesIgnoreCaseUnlessCaseSensitiveButTheInitialTextStaysAllowed)
{
    struct Case
    {
        bool caseSensitive;
        const char* text;
        bool valid;
    };

    // Each case gives the case sensitivity, the text to enter, and whether it should pass.
    // Surrounding blanks in "  Fresh  " do not make it invalid, and case-insensitive matching
    // rejects "INIT" but still lets the initial "Init" through.
    const Case cases[] = {
        {false, "Init", true},  // the initial text itself
        {false, "INIT", false}, // a forbidden name in other letter case
        {false, "default", false},
        {false, "  Fresh  ", true},
        {true, "INIT", true},
        {true, "Default", false},
        {true, "default", true},
    };

    for (const auto& c : cases)
    {
        auto window = makeNameWindow (caller, host, "Init", c.caseSensitive);
        window->show();
        replaceText (window->getEditor(), c.text);

        EXPECT_EQ (window->isTextValid(), c.valid) << c.text;
        EXPECT_EQ (window->getButton (3)->isEnabled(), c.valid) << c.text;
        EXPECT_EQ (window->getHint().isVisible(), !c.valid) << c.text;

        if (!c.valid)
        {
            EXPECT_EQ (window->getHint().getText(), "This name is reserved.");
        }

        // Return does nothing while the name is not valid.
        window->textEditorReturnKeyPressed (window->getEditor());
        // A valid name closes the window on Return. An invalid one leaves it shown.
        EXPECT_EQ (host.isShown (*window), !c.valid) << c.text;
    }
}

TEST_F (NameWindowTest, BlankNamesDisableOkWithAnEmptyHintAndLeadingBlanksGo)
{
    auto window = makeNameWindow (caller, host, "Mine", false);
    window->show();
    EXPECT_TRUE (window->getButton (3)->isEnabled());

    // Blanks alone are removed, which leaves empty text. OK is then disabled and the hint is
    // visible but empty.
    replaceText (window->getEditor(), "   ");
    EXPECT_FALSE (window->getButton (3)->isEnabled());
    EXPECT_TRUE (window->getHint().isVisible());
    EXPECT_TRUE (window->getHint().getText().isEmpty());
    EXPECT_TRUE (window->getEditor().getText().isEmpty());

    // Leading blanks are removed, so "  Lead" becomes "Lead".
    replaceText (window->getEditor(), "  Lead");
    EXPECT_EQ (window->getEditor().getText(), "Lead");
    EXPECT_TRUE (window->getButton (3)->isEnabled());

    // Escape from the editor answers 0.
    window->textEditorEscapeKeyPressed (window->getEditor());
    EXPECT_EQ (caller.results, (std::vector<int>{0}));
}

TEST_F (NameWindowTest, ContentGrowsByTheFieldAndTheHint)
{
    auto plain = std::make_unique<Q7R::AlertWindow> (&caller, "Rename", "New name:", &host);
    plain->addButton (0);
    plain->addButton (3);
    auto window = makeNameWindow (caller, host, "x", false);

    // The name window's content is the plain alert's content plus 25 for the field, 10 for the gap
    // above it, and 16 more for the hint row.
    EXPECT_EQ (window->getContentSize().getHeight(), plain->getContentSize().getHeight() + 25 + 10 + 16);

    window->show();
    const auto& editor = window->getEditor();
    EXPECT_EQ (editor.getY(), window->getMessageLabel().getBottom() + 10);
    EXPECT_EQ (editor.getHeight(), 25);
    EXPECT_EQ (editor.getWidth(), window->getContentBounds().getWidth());
    // The hint sits directly under the editor, and the editor spans the full content width.
    EXPECT_EQ (window->getHint().getY(), editor.getBottom());
}

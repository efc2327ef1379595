/*
 * Builds an alert from buttons added one at a time, keeping each button and its result id at the
 * same index in two parallel arrays. show() places the window on a host through FrontWindow and
 * grabs the keyboard focus on a later async update. Button clicks, Escape, Return and the close
 * button all end in finish, which closes the window and reports to the Caller at most once per
 * showing. FocusTraverser and Tab confine focus movement to enabled buttons. getContentSize sizes
 * the buttons as a side effect, and resized reuses those widths.
 */
#include "dialogs/AlertWindow.h"

#include "dialogs/FrontWindow.h"
#include "skin/ScaledGUI.h"
#include "skin/look/GuiFonts.h"

#include <cmath>

namespace Q7R
{
AlertWindow::FocusTraverser::FocusTraverser (AlertWindow& w)
    : window (w)
{
}

juce::Component* AlertWindow::FocusTraverser::getDefaultComponent (juce::Component*)
{
    // Only an enabled button can take the focus: offering a disabled one (OK while the text is not valid) would
    // send JUCE back here for ever.
    if (window.defaultButton != nullptr && window.defaultButton->isEnabled())
        return window.defaultButton;

    // With no usable default, the first enabled button in added order takes the focus; if every
    // button is disabled, nothing does.
    for (auto* button : window.buttons)
        if (button->isEnabled())
            return button;

    return nullptr;
}

juce::Component* AlertWindow::FocusTraverser::step (juce::Component* current, int delta) const
{
    const auto count = window.buttons.size();
    auto index = window.buttons.indexOf (dynamic_cast<juce::TextButton*> (current));

    // A current component that is not a button, such as the window itself, starts the walk at an
    // end. Forward from -1, the first button tried is 0. Backward from 0 with 3 buttons, the first
    // tried is 2.
    if (index < 0)
        index = delta > 0 ? -1 : 0;

    // The double modulo keeps negative sums in range, because C++ % can return a negative value:
    // ((0 - 1) % 3 + 3) % 3 = 2. Each button is tried once, the current one last. With no buttons
    // the loop never runs, so there is no division by zero.
    for (int i = 1; i <= count; ++i)
        if (auto* button = window.buttons[((index + i * delta) % count + count) % count]; button->isEnabled())
            return button;

    return nullptr;
}

juce::Component* AlertWindow::FocusTraverser::getNextComponent (juce::Component* current) { return step (current, 1); }

juce::Component* AlertWindow::FocusTraverser::getPreviousComponent (juce::Component* current)
{
    return step (current, -1);
}

// Lists disabled buttons too, and never the message.
std::vector<juce::Component*> AlertWindow::FocusTraverser::getAllComponents (juce::Component*)
{
    return {window.buttons.begin(), window.buttons.end()};
}

//==============================================================================
AlertWindow::AlertWindow (Caller* alertCaller,
                          const juce::String& title,
                          const juce::String& text,
                          juce::Component* hostComponent)
    : WindowComponent (title)
    , caller (alertCaller)
    , parent (hostComponent)
{
    // The message only displays text; it takes no edits and lets mouse clicks fall through to the
    // window.
    message.setEditable (false);
    message.setJustificationType (juce::Justification::topLeft);
    message.setFont (GuiFonts::getFont (messageFontHeight));
    message.setBorderSize ({});
    message.setInterceptsMouseClicks (false, false);
    message.setText (text, juce::dontSendNotification);
    addAndMakeVisible (message);

    // The window itself can hold the focus, so keyPressed still sees Escape, Return and Tab when
    // there is no default button.
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
}

AlertWindow::~AlertWindow()
{
    for (auto* button : buttons)
        button->setLookAndFeel (nullptr);
}

std::unique_ptr<AlertWindow> AlertWindow::showMessage (Caller* caller,
                                                       const juce::String& title,
                                                       const juce::String& text,
                                                       juce::Component* parent)
{
    // The single OK button is both the escape and the default button.
    return showAlert (caller, title, text, {okId, endOfIds}, okId, okId, parent);
}

std::unique_ptr<AlertWindow> AlertWindow::showConfirmation (Caller* caller,
                                                            const juce::String& title,
                                                            const juce::String& text,
                                                            juce::Component* parent)
{
    // Cancel is added first, so it sits at the left of the row.
    return showAlert (caller, title, text, {cancelId, okId, endOfIds}, cancelId, okId, parent);
}

std::unique_ptr<AlertWindow> AlertWindow::showAlert (Caller* caller,
                                                     const juce::String& title,
                                                     const juce::String& text,
                                                     const std::vector<int>& ids,
                                                     int escapeId,
                                                     int defaultId,
                                                     juce::Component* parent)
{
    auto window = std::make_unique<AlertWindow> (caller, title, text, parent);

    // Ids after endOfIds are ignored. With duplicate ids, getButton finds the first, so the
    // default and escape buttons bind to the earliest match. An id that matches no button gives
    // null.
    for (auto id : ids)
    {
        if (id == endOfIds)
            break;

        window->addButton (id);
    }

    window->setEscapeButton (escapeId);
    window->setDefaultButton (defaultId);
    window->show();
    return window;
}

juce::String AlertWindow::getDefaultButtonText (int resultId)
{
    static const char* const texts[] = {"Cancel",
                                        "No",
                                        "Yes",
                                        "OK",
                                        "Overwrite",
                                        "SaveAs",
                                        "Discard",
                                        "Replace",
                                        "Skip",
                                        "No To All",
                                        "Yes To All",
                                        "Replace All",
                                        "Skip All",
                                        "Rename"};

    // The table index equals the ResultId value. Any id outside 0..13, such as 14 or -1, gives an
    // empty label.
    return juce::isPositiveAndBelow (resultId, (int)std::size (texts)) ? juce::String (texts[resultId])
                                                                       : juce::String();
}

juce::TextButton& AlertWindow::addButton (int resultId, const juce::String& text)
{
    // Both arrays are appended together. getButton, keyPressed, buttonClicked and
    // closeButtonPressed all assume index i in buttons belongs to resultIds[i].
    auto* button = buttons.add (new juce::TextButton (text.isNotEmpty() ? text : getDefaultButtonText (resultId)));
    resultIds.add (resultId);
    button->setLookAndFeel (&buttonLookAndFeel);
    button->setWantsKeyboardFocus (true);
    button->addListener (this);
    addAndMakeVisible (button);
    return *button;
}

void AlertWindow::setDefaultButton (int resultId) { defaultButton = getButton (resultId); }

void AlertWindow::setEscapeButton (int resultId) { escapeButton = getButton (resultId); }

juce::TextButton* AlertWindow::getButton (int resultId) const
{
    const auto index = resultIds.indexOf (resultId);
    return index >= 0 ? buttons[index] : nullptr;
}

void AlertWindow::setMessage (const juce::String& text) { message.setText (text, juce::dontSendNotification); }

bool AlertWindow::show()
{
    auto* host = parent != nullptr ? parent.getComponent() : dynamic_cast<juce::Component*> (caller);
    jassert (host != nullptr); // a window needs a parent, or a caller that is a component

    // Clearing the flag lets a window that has already finished be shown and finished again.
    finished = false;

    if (host != nullptr)
        ScaledGUI::of (*host).applyTo (*this);

    fitToContent();

    // On failure the window stays hidden and the caller is never told, so the returned window
    // remains with whoever called show.
    if (host == nullptr || !FrontWindow::showIn (*host, *this, FrontWindow::alertLayer))
        return false;

    // The focus is grabbed on a later message-loop turn, after FrontWindow has put the window in
    // place.
    triggerAsyncUpdate();
    return true;
}

void AlertWindow::handleAsyncUpdate()
{
    if (auto* target = getInitialFocusComponent())
        target->grabKeyboardFocus();
}

juce::Component* AlertWindow::getInitialFocusComponent()
{
    if (defaultButton != nullptr)
        return defaultButton;

    return this;
}

// Worked example: two buttons whose texts measure 40.3 and 60 px become 41 + 25 = 66 and 60 + 25 =
// 85 px wide. With one 10 px gap the row is 161 px. The width is then the larger of 161 and the
// message's width after fitting it to 300 px.
juce::Rectangle<int> AlertWindow::getContentSize()
{
    auto buttonsWidth = 0;

    for (auto* button : buttons)
    {
        const auto font = buttonLookAndFeel.getTextButtonFont (*button, buttonHeight);
        const auto width = (int)std::ceil (font.getStringWidthFloat (button->getButtonText())) + buttonTextMargin;
        button->setSize (width, buttonHeight);
        buttonsWidth += width;
    }

    buttonsWidth += buttonGap * juce::jmax (0, buttons.size() - 1);

    message.fitHeight (messageWidth);
    const auto width = juce::jmax (message.getWidth(), buttonsWidth);
    const auto height =
        message.getHeight() + getExtraContentHeight() + messageToButtonsGap + (buttons.isEmpty() ? 0 : buttonHeight);

    return {width, height};
}

void AlertWindow::resized()
{
    WindowComponent::resized();

    const auto content = getContentBounds();

    // An empty content area is skipped so no layout is done before the frame has room.
    if (content.isEmpty())
        return;

    message.fitHeight (content.getWidth());
    message.setTopLeftPosition (content.getPosition());

    layoutExtraContent ({content.getX(), message.getBottom(), content.getWidth(), getExtraContentHeight()});

    auto rowWidth = buttonGap * juce::jmax (0, buttons.size() - 1);

    for (auto* button : buttons)
        rowWidth += button->getWidth();

    // The row is centred on the widths set in getContentSize. For a 161 px row centred at x = 200,
    // the first button starts at 200 - 80 = 120.
    auto x = content.getCentreX() - rowWidth / 2;
    const auto y = content.getBottom() - buttonHeight;

    for (auto* button : buttons)
    {
        button->setBounds (x, y, button->getWidth(), buttonHeight);
        x += button->getWidth() + buttonGap;
    }
}

bool AlertWindow::keyPressed (const juce::KeyPress& key)
{
    // Escape is consumed even without an escape button. Return needs an enabled default button,
    // which matches the traverser's rule.
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        if (escapeButton != nullptr)
            pressButton (resultIds[buttons.indexOf (escapeButton)]);

        return true;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        if (defaultButton != nullptr && defaultButton->isEnabled())
            pressButton (resultIds[buttons.indexOf (defaultButton)]);

        return true;
    }

    if (key.isKeyCode (juce::KeyPress::tabKey))
    {
        moveFocus (!key.getModifiers().isShiftDown());
        return true;
    }

    return false;
}

void AlertWindow::moveFocus (bool forwards)
{
    // A fresh traverser is used each time. When the window itself holds the focus, step starts
    // from an end of the row.
    FocusTraverser traverser (*this);
    auto* current = getCurrentlyFocusedComponent();

    if (auto* next = forwards ? traverser.getNextComponent (current) : traverser.getPreviousComponent (current))
        next->grabKeyboardFocus();
}

std::unique_ptr<juce::ComponentTraverser> AlertWindow::createKeyboardFocusTraverser()
{
    return std::make_unique<FocusTraverser> (*this);
}

void AlertWindow::buttonClicked (juce::Button* button)
{
    const auto index = buttons.indexOf (dynamic_cast<juce::TextButton*> (button));

    // Buttons outside the list, such as those of the frame, go to WindowComponent.
    if (index >= 0)
        pressButton (resultIds[index]);
    else
        WindowComponent::buttonClicked (button);
}

void AlertWindow::closeButtonPressed()
{
    // With no escape button, closing the frame reports cancelId (0).
    if (escapeButton != nullptr)
        pressButton (resultIds[buttons.indexOf (escapeButton)]);
    else
        finish (cancelId);
}

// The button's enabled state is not checked here.
void AlertWindow::pressButton (int resultId) { finish (resultId); }

void AlertWindow::finish (int resultId)
{
    // The caller hears of the end once, however many presses arrive before it deletes the window.
    if (finished)
        return;

    finished = true;
    // Cancels a focus grab still queued by show, so it cannot run on a window that is ending.
    cancelPendingUpdate();

    auto* frontWindow = FrontWindow::find (getParentComponent());

    // Shown windows leave through their front-window stack; otherwise the window is only hidden.
    if (frontWindow != nullptr && frontWindow->isShown (*this))
        frontWindow->close (*this);
    else
        setVisible (false);

    closing();

    // The caller may delete this window: nothing may touch it afterwards.
    if (caller != nullptr)
        caller->alertClosed (this, resultId);
}
} // namespace Q7R

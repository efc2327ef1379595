/*
 * Builds a name-entry alert on AlertWindow: the constructor adds Cancel and OK, hooks up the
 * optional filter and the editor, and sets OK's starting state. After that, every edit goes
 * through textEditorTextChanged, which trims leading blanks, re-validates, and updates the hint
 * and OK. The filter's callback only sets charactersRemoved, which the next text-change call reads
 * and clears, so the removal hint follows each filtered insertion. Return presses OK only while
 * the text is valid; Escape always cancels.
 */
#include "dialogs/InputTextWindow.h"

#include "skin/look/GuiFonts.h"

namespace Q7R
{
InputTextWindow::InputTextWindow (Caller* alertCaller,
                                  const juce::String& title,
                                  const juce::String& messageText,
                                  const juce::String& initial,
                                  const juce::StringArray& forbidden,
                                  const juce::String& error,
                                  bool isCaseSensitive,
                                  std::unique_ptr<CharactersInputFilter> inputFilter,
                                  juce::Component* hostComponent)
    : AlertWindow (alertCaller, title, messageText, hostComponent)
    , forbiddenNames (forbidden)
    , errorText (error)
    , caseSensitive (isCaseSensitive)
    , initialText (initial)
    , filter (std::move (inputFilter))
{
    addButton (cancelId);
    addButton (okId);
    setEscapeButton (cancelId);
    setDefaultButton (okId);

    if (filter != nullptr)
    {
        notAllowedText = "Characters not allowed:";

        // Each forbidden character is added after a space, so a set "ab" reads "Characters not
        // allowed: a b".
        for (auto c : filter->getForbiddenCharacters())
            notAllowedText << ' ' << juce::String::charToString (c);

        filter->setCallback ([this] { charactersRemoved = true; });
        // Passing false means the editor does not take ownership; the window's unique_ptr keeps
        // the filter alive.
        editor.setInputFilter (filter.get(), false);
    }

    hint.setFont (GuiFonts::getFont (13.0f));
    hint.setBorderSize ({});
    hint.setJustificationType (juce::Justification::centredLeft);
    hint.setInterceptsMouseClicks (false, false);
    addChildComponent (hint);

    editor.setMultiLine (false);
    editor.setSelectAllWhenFocused (true);
    editor.setText (initialText, false);
    editor.addListener (this);
    addAndMakeVisible (editor);

    themeChanged();

    // An empty initial text therefore opens with OK disabled.
    if (auto* ok = getButton (okId))
        ok->setEnabled (isTextValid());
}

InputTextWindow::~InputTextWindow()
{
    editor.removeListener (this);
    editor.setInputFilter (nullptr, false);
}

bool InputTextWindow::isTextValid() const
{
    const auto text = getEnteredText();

    if (text.isEmpty())
        return false;

    // The initial name is accepted even when it appears among the forbidden names, so keeping the
    // current name is allowed.
    if (text == initialText)
        return true;

    // The second argument ignores case, so with caseSensitive false "Foo" matches a forbidden
    // "foo".
    return !forbiddenNames.contains (text, !caseSensitive);
}

void InputTextWindow::showHint (const juce::String& text)
{
    hint.setText (text, juce::dontSendNotification);
    hint.setVisible (true);
}

void InputTextWindow::textEditorTextChanged (juce::TextEditor&)
{
    if (!keepLeadingBlanks)
    {
        const auto text = editor.getText();
        const auto trimmed = text.trimStart();

        if (trimmed != text)
        {
            // The caret moves back by the number of blanks removed: for "  ab" with the caret at
            // 4, it lands at 2. A caret inside the blanks would go negative, hence the jmax.
            const auto caret = editor.getCaretPosition() - (text.length() - trimmed.length());
            // False suppresses the change message, so this call does not re-enter itself.
            editor.setText (trimmed, false);
            editor.setCaretPosition (juce::jmax (0, caret));
        }
    }

    const auto valid = isTextValid();

    if (charactersRemoved)
    {
        showHint (notAllowedText);
        charactersRemoved = false;
    }
    else if (valid)
    {
        hint.setVisible (false);
    }
    else
    {
        // An empty field shows a blank hint rather than the error text.
        showHint (getEnteredText().isEmpty() ? juce::String() : errorText);
    }

    if (auto* ok = getButton (okId))
        ok->setEnabled (valid);
}

void InputTextWindow::textEditorReturnKeyPressed (juce::TextEditor&)
{
    if (isTextValid())
        pressButton (okId);
}

void InputTextWindow::textEditorEscapeKeyPressed (juce::TextEditor&) { pressButton (cancelId); }

void InputTextWindow::layoutExtraContent (juce::Rectangle<int> area)
{
    editor.setBounds (area.getX(), area.getY() + editorGap, area.getWidth(), editorHeight);
    // The editor sits editorGap below the area's top with the hint directly under it, filling the
    // 10 + 25 + 16 = 51 pixels that getExtraContentHeight reports.
    hint.setBounds (area.getX(), editor.getBottom(), area.getWidth(), hintHeight);
}

// Typing goes straight into the field rather than to the "OK" button.
juce::Component* InputTextWindow::getInitialFocusComponent() { return &editor; }

void InputTextWindow::themeChanged()
{
    AlertWindow::themeChanged();
    hint.setColour (juce::Label::textColourId, getTheme().getColour (2));
    // The field shows its focus in the theme's highlight colour rather than the default blue.
    editor.setColour (juce::TextEditor::focusedOutlineColourId, getTheme().getColour (4));
}
} // namespace Q7R

#pragma once

#include "dialogs/AlertWindow.h"
#include "dialogs/InputFilters.h"
#include "skin/widgets/TextEditorEx.h"

#include <memory>

namespace Q7R
{
/** Asks for a name. "OK" is enabled only while the name is valid: not blank, and not one of the forbidden
    names unless it is the initial text; a hint under the field says what is wrong. */
class InputTextWindow : public AlertWindow, public juce::TextEditor::Listener
{
public:
    static constexpr int editorHeight = 25;
    static constexpr int editorGap = 10;
    static constexpr int hintHeight = 16;

    /** Builds the window ("Cancel" for Escape, "OK" for Return); call show(). The filter may be null. */
    InputTextWindow (Caller* caller,
                     const juce::String& title,
                     const juce::String& message,
                     const juce::String& initialText,
                     const juce::StringArray& forbiddenNames,
                     const juce::String& errorText,
                     bool caseSensitive,
                     std::unique_ptr<CharactersInputFilter> filter,
                     juce::Component* parent = nullptr);
    ~InputTextWindow() override;

    /** The entered name without leading and trailing blanks (read it on result 3). */
    juce::String getEnteredText() const { return editor.getText().trim(); }
    bool isTextValid() const;

    TextEditorEx& getEditor() noexcept { return editor; }
    const juce::Label& getHint() const noexcept { return hint; }
    const juce::String& getNotAllowedText() const noexcept { return notAllowedText; }

    /** Re-validates after a change of the text (normally called by the editor). */
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

protected:
    int getExtraContentHeight() override { return editorGap + editorHeight + hintHeight; }
    void layoutExtraContent (juce::Rectangle<int> area) override;
    juce::Component* getInitialFocusComponent() override;

    void themeChanged() override;

private:
    void showHint (const juce::String& text);

    juce::StringArray forbiddenNames;
    juce::String errorText;
    bool caseSensitive;
    juce::String initialText;
    juce::Label hint;
    std::unique_ptr<CharactersInputFilter> filter;
    juce::String notAllowedText;
    bool charactersRemoved = false;
    bool keepLeadingBlanks = false;
    TextEditorEx editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputTextWindow)
};
} // namespace Q7R

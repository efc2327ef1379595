#pragma once

#include "skin/look/GlobalGuiTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The framework's edit field: GUI font, a small border and no indents, and its background and text colours
    taken from the framework's edit-field colour identifiers (transparent and half-faded while disabled), again
    at every theme change.
*/
class TextEditorEx : public juce::TextEditor, protected GlobalGuiTheme::Listener
{
public:
    explicit TextEditorEx (const juce::String& name = {});
    ~TextEditorEx() override;

    /** Re-applies the GUI font at a new height to all the text. */
    void setFontHeight (float height);

    void colourChanged() override;
    void enablementChanged() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

protected:
    void themeChanged() override;

    GlobalGuiTheme::Link theme{*this, *this};

private:
    void applyColours();

    bool applyingColours = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextEditorEx)
};

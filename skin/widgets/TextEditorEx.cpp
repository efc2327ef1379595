/*
 * Sets up an edit field with the GUI font at height 15, a thin border and no indents, and keeps
 * its background and text colours in line with the framework's edit-field colours. applyColours is
 * the one place where the colours are worked out. Each hook that can change them (theme, own
 * colours, enablement, look-and-feel, parent) runs the base class first and then calls it. A flag
 * stops the re-entry that its own setColour calls would cause.
 */
#include "skin/widgets/TextEditorEx.h"

#include "skin/look/ColourIds.h"
#include "skin/look/DefaultLookAndFeel.h"
#include "skin/look/GuiFonts.h"

TextEditorEx::TextEditorEx (const juce::String& name)
    : juce::TextEditor (name)
{
    setFont (GuiFonts::getFont (15.0f));
    // BorderSize takes top, left, bottom and right, so this is 3, 5, 2, 5.
    setBorder (juce::BorderSize<int> (3, 5, 2, 5));
    setIndents (0, 0);
    applyColours();
}

TextEditorEx::~TextEditorEx() = default;

void TextEditorEx::themeChanged()
{
    // Listeners hear of a new theme in no set order: the look-and-feel takes the new palette first, so that
    // the field does not keep the old theme's colours.
    if (auto* lf = dynamic_cast<DefaultLookAndFeel*> (&getLookAndFeel()))
        lf->themeChanged();

    applyColours();
    repaint();
}

void TextEditorEx::setFontHeight (float height)
{
    const auto font = GuiFonts::getFont (height);
    setFont (font);
    // setFont only affects text typed afterwards, so the text already in the field gets the font
    // as well.
    applyFontToAllText (font);
}

void TextEditorEx::applyColours()
{
    // setColour calls colourChanged, which would come back here.
    if (applyingColours)
        return;

    const juce::ScopedValueSetter<bool> guard (applyingColours, true);
    const auto enabled = isEnabled();
    const auto background =
        enabled ? findColourOr (*this, FrameworkColourIds::editFieldBackgroundColourId, juce::Colours::white)
                : findColourOr (*this, FrameworkColourIds::editFieldDisabledBackgroundColourId, juce::Colours::transparentBlack);
    // A disabled field halves the alpha, so opaque black becomes half-transparent black.
    const auto text = findColourOr (*this, FrameworkColourIds::editFieldTextColourId, juce::Colours::black)
                          .withMultipliedAlpha (enabled ? 1.0f : 0.5f);

    setColour (juce::TextEditor::backgroundColourId, background);
    setColour (juce::TextEditor::textColourId, text);
    applyColourToAllText (text, true);
}

void TextEditorEx::colourChanged()
{
    juce::TextEditor::colourChanged();
    applyColours();
}

void TextEditorEx::enablementChanged()
{
    juce::TextEditor::enablementChanged();
    applyColours();
}

void TextEditorEx::lookAndFeelChanged()
{
    juce::TextEditor::lookAndFeelChanged();
    applyColours();
}

void TextEditorEx::parentHierarchyChanged()
{
    juce::TextEditor::parentHierarchyChanged();
    applyColours();
}

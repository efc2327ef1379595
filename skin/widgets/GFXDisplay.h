#pragma once

#include "skin/widgets/GUIController.h"

/** A one-line text field drawn with a bitmap font: the glyph image holds one cell per character from the first
    glyph character on, top to bottom, followed by a second set of the same cells used for the character under
    the caret. Clicking gives it the keyboard focus and starts editing; when the focus leaves and the text was
    changed, the text-change listeners hear of it. Only characters of the glyph set can be typed. Without a
    glyph image the text is drawn in the default font.
*/
class GFXDisplay : public GUIController, public juce::Component, private juce::Timer
{
public:
    class TextListener
    {
    public:
        virtual ~TextListener() = default;
        virtual void displayTextChanged (GFXDisplay& display) = 0;
    };

    static constexpr int caretIntervalMs = 500;

    explicit GFXDisplay (const juce::String& name);

    /** The text from "name"; "caretColour", "backgroundColour", "readonly", the bounds "x", "y", "w", "h" and
        each "gfx" child ("resource", "fontHeight", "firstASCII"). */
    void configure (juce::XmlElement& xml, Skin& skin) override;
    /** Shows the parameter's display text. */
    void refreshFromParameter (Parameter& parameter) override;

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    void addTextListener (TextListener* listener) { textListeners.addIfNotAlreadyThere (listener); }
    void removeTextListener (TextListener* listener) { textListeners.removeFirstMatchingValue (listener); }

    int getGlyphCount() const noexcept { return glyphCount; }
    juce::juce_wchar getFirstCharacter() const noexcept { return firstCharacter; }
    juce::juce_wchar getLastCharacter() const noexcept { return firstCharacter + glyphCount - 1; }
    /** How many glyph cells fit the width (all of the text without a glyph image). */
    int getVisibleCharacterCount() const;
    int getCaretPosition() const noexcept { return caret; }
    bool isEditing() const noexcept { return editing; }

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

protected:
    void blinkStateChanged() override { repaint(); }

private:
    void timerCallback() override;
    void setGlyphImage (const juce::Image& image, int glyphHeight, juce::juce_wchar first);
    bool acceptsCharacter (juce::juce_wchar character) const;
    void endEditing();
    void caretMoved();

    juce::String text, savedText;
    juce::Image glyphs;
    int glyphWidth = 0, glyphHeight = 0, glyphCount = 0;
    juce::juce_wchar firstCharacter = ' ';
    juce::Colour caretColour, backgroundColour;
    int caret = 0, firstVisible = 0;
    bool caretOn = true, editing = false;
    juce::Array<TextListener*> textListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXDisplay)
};

/** A bitmap-font display of a parameter's value as a decimal number; when the number fills the field and its
    last visible character would be the decimal point, a space in front keeps the point from ending the field. */
class GFXDisplayFloat : public GFXDisplay
{
public:
    explicit GFXDisplayFloat (const juce::String& name);

    void refreshFromParameter (Parameter& parameter) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXDisplayFloat)
};

/*
 * Shows and edits one line of text in a bitmap font whose cells come from a glyph image, falling
 * back to a scaled default font without one. Editing lasts from focusGained to focusLost. The
 * keyPressed method changes the text and caret, caretMoved clamps the caret and scrolls
 * firstVisible so it stays in view, and the timer toggles the caret's blink. When the focus leaves
 * with a changed text, the text listeners are told. The float subclass formats a parameter's
 * number before handing it to setText.
 */
#include "skin/widgets/GFXDisplay.h"

#include "skin/GuiAttributes.h"
#include "skin/Skin.h"

GFXDisplay::GFXDisplay (const juce::String& name)
    : juce::Component (name)
{
    // Editing starts in focusGained, so the field must be able to take the focus by a click.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
}

void GFXDisplay::configure (juce::XmlElement& xml, Skin& skin)
{
    using namespace GuiAttributes;
    GUIController::configure (xml, skin);

    text = xml.getStringAttribute ("name");
    caretColour = parseColour (xml.getStringAttribute ("caretColour", "0"));
    backgroundColour = parseColour (xml.getStringAttribute ("backgroundColour", "0"));
    // Only the value "yes" disables the field; any other value leaves it editable.
    setEnabled (xml.getStringAttribute ("readonly", "no") != "yes");
    setBounds (readXmlInt (xml, "x", 0), readXmlInt (xml, "y", 0), readXmlInt (xml, "w", 0), readXmlInt (xml, "h", 0));

    // Each gfx child replaces the glyph set of the one before, so the last child wins.
    for (auto* gfx : xml.getChildWithTagNameIterator ("gfx"))
    {
        const auto first = gfx->getStringAttribute ("firstASCII", " ");
        setGlyphImage (skin.getImage (gfx->getStringAttribute ("resource")),
                       readXmlInt (*gfx, "fontHeight", 0),
                       first.isEmpty() ? ' ' : first[0]);
    }

    repaint();
}

void GFXDisplay::setGlyphImage (const juce::Image& image, int height, juce::juce_wchar first)
{
    firstCharacter = first;

    // Two sets of cells (plain and under the caret); an image without room for one cell holds no glyphs.
    if (!image.isValid() || height <= 0 || image.getHeight() < height * 2)
    {
        glyphs = {};
        glyphWidth = glyphHeight = glyphCount = 0;
        return;
    }

    glyphs = image;
    glyphWidth = image.getWidth();
    glyphHeight = height;
    // Cells are stacked vertically across the full image width: an image 320 high with a glyph
    // height of 16 holds 320 / 32 = 10 cells per set.
    glyphCount = image.getHeight() / (height * 2);
}

void GFXDisplay::refreshFromParameter (Parameter& parameter) { setText (parameter.getDisplayText()); }

void GFXDisplay::setText (const juce::String& newText)
{
    if (newText == text)
        return;

    text = newText;
    // An outside text change keeps the caret and scroll start within the new text, with
    // firstVisible at 0 for an empty text.
    caret = juce::jlimit (0, text.length(), caret);
    firstVisible = juce::jlimit (0, juce::jmax (0, text.length() - 1), firstVisible);
    repaint();
}

int GFXDisplay::getVisibleCharacterCount() const
{
    return glyphWidth > 0 ? getWidth() / glyphWidth : std::numeric_limits<int>::max();
}

bool GFXDisplay::acceptsCharacter (juce::juce_wchar character) const
{
    if (glyphCount == 0)
        return !glyphs.isValid() && character >= ' ';

    // Only characters that have a cell are accepted: a first character of space and 10 cells
    // accept the ten characters from space on.
    return character >= firstCharacter && character <= getLastCharacter();
}

void GFXDisplay::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    const bool showCaret = editing && caretOn;

    if (glyphCount == 0)
    {
        // A faint frame marks the field when the skin gives it no background.
        if (backgroundColour.isTransparent())
        {
            g.setColour (findColour (juce::Label::textColourId).withAlpha (0.35f));
            g.drawRect (getLocalBounds(), 1);
        }

        const auto area = getLocalBounds().reduced (3, 0);
        const juce::Font font ((float)getHeight() * 0.7f);
        g.setFont (font);
        g.setColour (findColour (juce::Label::textColourId).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
        g.drawText (text, area, juce::Justification::centredLeft, true);

        if (showCaret)
        {
            // The caret's x comes from the width of the text in front of it.
            const auto x = area.getX() + font.getStringWidth (text.substring (0, caret));
            g.setColour (caretColour.isTransparent() ? findColour (juce::Label::textColourId) : caretColour);
            g.fillRect (x, 2, 1, getHeight() - 4);
        }

        return;
    }

    const auto visible = getVisibleCharacterCount();
    const auto length = text.length();
    // A text shorter than the field is centred; a longer one scrolls so that the caret stays in view.
    const auto first = length < visible ? 0 : firstVisible;
    // With a width of 100 and glyphs 10 wide, 10 cells are visible, so a 4-character text starts
    // at x = (100 - 40) / 2 = 30.
    const auto x0 = length < visible ? (getWidth() - length * glyphWidth) / 2 : 0;
    const auto y0 = (getHeight() - glyphHeight) / 2;

    for (int i = 0; i < visible; ++i)
    {
        const auto index = first + i;
        // A caret at the end of the text still gets a cell, drawn as a space from the caret set.
        const bool underCaret = showCaret && index == caret;

        if (index >= length && !underCaret)
            break;

        const auto character = index < length ? text[index] : ' ';
        // Characters outside the set are clamped to the first or last cell; the caret set lies
        // glyphCount cells further down, so cell 3 under the caret with 10 cells 16 high reads
        // from y = 13 * 16 = 208.
        const auto cell = juce::jlimit (0, glyphCount - 1, (int)character - (int)firstCharacter);
        const auto sourceY = (cell + (underCaret ? glyphCount : 0)) * glyphHeight;
        g.drawImage (glyphs, x0 + i * glyphWidth, y0, glyphWidth, glyphHeight, 0, sourceY, glyphWidth, glyphHeight);
    }
}

void GFXDisplay::focusGained (FocusChangeType)
{
    editing = true;
    // The saved text is what Escape restores and what focusLost compares against to decide whether
    // to notify.
    savedText = text;
    caret = 0;
    firstVisible = 0;
    caretOn = true;
    startTimer (caretIntervalMs);
    repaint();
}

void GFXDisplay::focusLost (FocusChangeType)
{
    stopTimer();

    if (!editing)
        return;

    editing = false;
    repaint();

    // Iterates backwards with a bounds check, so a listener that removes itself, or another
    // listener, during the callback is not indexed past the end.
    if (text != savedText)
        for (int i = textListeners.size(); --i >= 0;)
            if (i < textListeners.size())
                textListeners.getUnchecked (i)->displayTextChanged (*this);
}

// Giving away the focus triggers focusLost; without the focus it is called directly, so editing
// still ends and listeners still hear of a change.
void GFXDisplay::endEditing()
{
    if (hasKeyboardFocus (false))
        giveAwayKeyboardFocus();
    else
        focusLost (focusChangedDirectly);
}

bool GFXDisplay::keyPressed (const juce::KeyPress& key)
{
    if (!editing)
        return false;

    if (key == juce::KeyPress::returnKey)
    {
        endEditing();
        return true;
    }

    if (key == juce::KeyPress::escapeKey)
    {
        // Restoring the saved text first makes focusLost see no change, so no listener is called.
        text = savedText;
        endEditing();
        return true;
    }

    if (key == juce::KeyPress::backspaceKey)
    {
        if (caret > 0)
        {
            text = text.replaceSection (caret - 1, 1, {});
            --caret;
        }
    }
    else if (key == juce::KeyPress::deleteKey)
    {
        text = text.replaceSection (caret, 1, {});
    }
    else if (key == juce::KeyPress::homeKey)
    {
        caret = 0;
    }
    else if (key == juce::KeyPress::endKey)
    {
        caret = text.length();
    }
    else if (key == juce::KeyPress::leftKey)
    {
        // The left and right arrow keys may move the caret out of range; caretMoved clamps it.
        --caret;
    }
    else if (key == juce::KeyPress::rightKey)
    {
        ++caret;
    }
    else if (const auto character = key.getTextCharacter(); acceptsCharacter (character))
    {
        text = text.substring (0, caret) + juce::String::charToString (character) + text.substring (caret);
        ++caret;
    }
    else
    {
        // Unhandled keys return false so the key can travel on to other components.
        return false;
    }

    caretMoved();
    return true;
}

void GFXDisplay::caretMoved()
{
    caret = juce::jlimit (0, text.length(), caret);
    const auto visible = getVisibleCharacterCount();

    if (caret < firstVisible)
        firstVisible = caret;
    else if (visible > 0 && caret >= firstVisible + visible)
        firstVisible = caret - visible + 1;

    caretOn = true;

    // Restarting only a running timer keeps the caret solid for a full interval after each key
    // press, and the timer runs only while editing.
    if (isTimerRunning())
        startTimer (caretIntervalMs);

    repaint();
}

void GFXDisplay::timerCallback()
{
    caretOn = !caretOn;
    repaint();
}

//==============================================================================
GFXDisplayFloat::GFXDisplayFloat (const juce::String& name)
    : GFXDisplay (name)
{
}

void GFXDisplayFloat::refreshFromParameter (Parameter& parameter)
{
    auto number = Parameter::formatGeneral (parameter.getValue());
    const auto visible = getVisibleCharacterCount();

    // With 5 visible cells, "1234.5" has its point at index 4; the leading space turns it into "
    // 1234.5", which moves the point to index 5.
    if (number.length() >= visible && visible > 0 && number[visible - 1] == '.')
        number = " " + number;

    setText (number);
}

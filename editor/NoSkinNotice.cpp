/*
 * Draws the no-skin notice. The background is filled, and the text is laid out above a Retry
 * button in the lower-left corner, its first line in a font 1.5 times the size of the rest. The
 * text shrinks one step at a time until it fits its area. The button's click is forwarded to
 * onRetry. parentSizeChanged keeps the notice covering its whole parent.
 */
#include "editor/NoSkinNotice.h"

#include "skin/look/GuiFonts.h"

namespace
{
constexpr int margin = 24, buttonWidth = 96, buttonHeight = 30;
constexpr float textHeight = 16.0f, minimumTextHeight = 9.0f;
} // namespace

const juce::Colour NoSkinNotice::backgroundColour{0xff2b2d31};
const juce::Colour NoSkinNotice::textColour{0xffeceff1};

NoSkinNotice::NoSkinNotice()
{
    setName ("NoSkinNotice");
    // Clicking Retry does not take keyboard focus.
    retryButton.setWantsKeyboardFocus (false);
    retryButton.onClick = [this]
    {
        // onRetry may be unset, in which case a click does nothing.
        if (onRetry != nullptr)
            onRetry();
    };
    addAndMakeVisible (retryButton);
}

void NoSkinNotice::setText (const juce::String& newText)
{
    // The same text causes no repaint.
    if (text != newText)
    {
        text = newText;
        repaint();
    }
}

juce::Rectangle<int> NoSkinNotice::getTextArea() const
{
    // The text area is the bounds less the margin, less the button's height and a half-margin gap.
    // Example: 400x300 reduces to 352x252, then trims 30 + 12, leaving 352x210.
    return getLocalBounds().reduced (margin).withTrimmedBottom (buttonHeight + margin / 2);
}

void NoSkinNotice::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    const auto lineEnd = text.indexOfChar ('\n');
    // Without a newline the whole text is the first line. Otherwise the newline starts the second
    // part, so it stays with the smaller text.
    const auto split = lineEnd < 0 ? text.length() : lineEnd;
    const auto area = getTextArea().toFloat();
    juce::TextLayout layout;

    // The text shrinks until it fits above the button (many folders or refusals, a small window).
    for (auto height = textHeight; height >= minimumTextHeight; height -= 1.0f)
    {
        juce::AttributedString attributed;
        attributed.setWordWrap (juce::AttributedString::byWord);
        attributed.setJustification (juce::Justification::topLeft);
        attributed.append (text.substring (0, split), GuiFonts::getFont (height * 1.5f, true), textColour);
        attributed.append (text.substring (split), GuiFonts::getFont (height), textColour);
        layout.createLayout (attributed, area.getWidth());

        if (layout.getHeight() <= area.getHeight())
            break;
    }

    layout.draw (g, area);
}

void NoSkinNotice::resized()
{
    retryButton.setBounds (margin, getHeight() - margin - buttonHeight, buttonWidth, buttonHeight);
}

void NoSkinNotice::parentSizeChanged()
{
    // Resizing the parent resizes the notice with it, so it always covers the editor's area.
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

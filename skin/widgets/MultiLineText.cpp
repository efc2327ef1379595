/*
 * A label that sizes its height to its wrapped text. layoutText builds a word-wrapped layout in
 * the look's label font at the label's own font height; fitHeight measures it to set the size,
 * resized and textWasChanged both call fitHeight, and paint draws the same layout inside the
 * border.
 */
#include "skin/widgets/MultiLineText.h"

#include <cmath>

MultiLineText::MultiLineText (const juce::String& name, const juce::String& text)
    : juce::Label (name, text)
{
}

juce::TextLayout MultiLineText::layoutText (float wrapWidth, juce::Colour colour)
{
    const auto labelFont = getLookAndFeel().getLabelFont (*this).withHeight (getFont().getHeight());

    juce::AttributedString attributed;
    attributed.setJustification (getJustificationType());
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.append (getText(), labelFont, colour);

    juce::TextLayout layout;
    // At least one pixel, so a border wider than the label still gives a usable wrap width.
    layout.createLayout (attributed, juce::jmax (1.0f, wrapWidth));
    return layout;
}

void MultiLineText::fitHeight (int width)
{
    if (width == 0)
        width = getWidth();

    if (width <= 0)
        return;

    const auto borderSize = getBorderSize();
    // The colour plays no part in measuring.
    const auto layout = layoutText ((float)(width - borderSize.getLeftAndRight()), juce::Colours::black);
    setSize (width, borderSize.getTopAndBottom() + (int)std::ceil (layout.getHeight()));
}

void MultiLineText::resized()
{
    juce::Label::resized();
    // Runs again only when the width changed something: the second setSize has the same size.
    fitHeight();
}

void MultiLineText::textWasChanged()
{
    juce::Label::textWasChanged();
    fitHeight();
}

void MultiLineText::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::Label::backgroundColourId));

    // While the label is being edited its editor shows the text, so the layout is not drawn
    // underneath it.
    if (!isBeingEdited())
    {
        const auto area = getBorderSize().subtractedFrom (getLocalBounds()).toFloat();
        const auto colour = findColour (juce::Label::textColourId).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f);
        layoutText (area.getWidth(), colour).draw (g, area);
    }

    g.setColour (findColour (juce::Label::outlineColourId));
    g.drawRect (getLocalBounds());
}

/*
 * Keeps a label's text and justification and repaints only when either actually changes. Painting
 * goes to the look-and-feel's drawHardLabel when it implements HardLabel::LookAndFeelMethods;
 * otherwise it goes to the static paintLabel with built-in colours.
 */
#include "dialogs/HardLabel.h"

HardLabel::HardLabel (const juce::String& newText, juce::Justification newJustification)
    : text (newText)
    , justification (newJustification)
{
    // Presses pass through the label to whatever lies beneath it.
    setInterceptsMouseClicks (false, false);
}

void HardLabel::setText (const juce::String& newText)
{
    if (newText != text)
    {
        text = newText;
        repaint();
    }
}

void HardLabel::setJustification (juce::Justification newJustification)
{
    if (newJustification != justification)
    {
        justification = newJustification;
        repaint();
    }
}

void HardLabel::paintLabel (juce::Graphics& g,
                            const HardLabel& label,
                            juce::Colour background,
                            juce::Colour textColour,
                            juce::Colour outline,
                            const juce::Font& font)
{
    const auto bounds = label.getLocalBounds();
    g.setColour (background);
    g.fillRect (bounds);
    g.setColour (outline);
    // The 1-pixel outline is drawn inside the filled box, over its edge pixels.
    g.drawRect (bounds, 1);
    g.setColour (textColour);
    g.setFont (font);
    g.drawText (label.getText(), bounds.reduced (4, 0), label.getJustification(), true);
}

void HardLabel::paint (juce::Graphics& g)
{
    if (auto* lf = dynamic_cast<LookAndFeelMethods*> (&getLookAndFeel()))
        lf->drawHardLabel (g, *this);
    else
        paintLabel (g, *this, juce::Colour (0xFFD0D0D0), juce::Colours::black, juce::Colour (0xFFD0D0D0), {});
}

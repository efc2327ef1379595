/*
 * Draws a pane: a filled background, a 1-pixel outline and, when the title is not empty, a title
 * band of titleHeight pixels closed by a line. paint hands the drawing to the look-and-feel when
 * it implements LookAndFeelMethods, else draws with fixed fallback colours.
 */
#include "dialogs/PanelComponent.h"

PanelComponent::PanelComponent (const juce::String& newTitle)
    : title (newTitle)
{
}

void PanelComponent::setTitleText (const juce::String& newTitle)
{
    if (newTitle != title)
    {
        title = newTitle;
        repaint();
    }
}

juce::Rectangle<int> PanelComponent::getContentBounds() const
{
    // Example: 200 x 100 with a title: reduced(1) gives (1, 1, 198, 98), trimming 23 more gives
    // (1, 24, 198, 75), just below the separator at y = 23.
    return getLocalBounds().reduced (1).withTrimmedTop (title.isEmpty() ? 0 : titleHeight - 1);
}

void PanelComponent::paintPanel (juce::Graphics& g,
                                 const PanelComponent& panel,
                                 juce::Colour background,
                                 juce::Colour titleColour,
                                 juce::Colour outline,
                                 const juce::Font& titleFont)
{
    const auto bounds = panel.getLocalBounds();
    g.setColour (background);
    g.fillRect (bounds);

    if (panel.getTitleText().isNotEmpty())
    {
        g.setColour (titleColour);
        g.setFont (titleFont);
        g.drawText (panel.getTitleText(),
                    bounds.withHeight (titleHeight).reduced (6, 0),
                    juce::Justification::centredLeft,
                    true);
        g.setColour (outline);
        // The separator sits on the band's last row, so the content area from getContentBounds
        // starts right under it.
        g.fillRect (bounds.getX(), titleHeight - 1, bounds.getWidth(), 1);
    }

    g.setColour (outline);
    g.drawRect (bounds, 1);
}

void PanelComponent::paint (juce::Graphics& g)
{
    if (auto* lf = dynamic_cast<LookAndFeelMethods*> (&getLookAndFeel()))
        lf->drawPanelBackground (g, *this);
    else
        paintPanel (g, *this, juce::Colour (0xFFC5C5C5), juce::Colours::black, juce::Colour (0xFF5B5B5B), {});
}

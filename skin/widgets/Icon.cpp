/*
 * Keeps one drawable as a child, recoloured from black to the icon colour and refitted on every
 * resize.
 */
#include "skin/widgets/Icon.h"

Icon::Icon (std::unique_ptr<juce::Drawable> newDrawable, juce::Colour newColour)
    : colour (newColour)
{
    setDrawable (std::move (newDrawable));
}

void Icon::setDrawable (std::unique_ptr<juce::Drawable> newDrawable)
{
    if (drawable != nullptr)
        removeChildComponent (drawable.get());

    drawable = std::move (newDrawable);

    if (drawable == nullptr)
        return;

    drawable->replaceColour (juce::Colours::black, colour);
    drawable->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*drawable);
    resized();
}

void Icon::setIconColour (juce::Colour newColour)
{
    if (newColour == colour)
        return;

    // Swaps the current colour for the new one, so only the parts still drawn in the current
    // colour change.
    if (drawable != nullptr)
        drawable->replaceColour (colour, newColour);

    colour = newColour;
    repaint();
}

void Icon::resized()
{
    // Empty bounds are skipped, so a component that has no size yet does not get a degenerate fit.
    if (drawable != nullptr && !getLocalBounds().isEmpty())
        drawable->setTransformToFit (getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

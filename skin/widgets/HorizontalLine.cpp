/*
 * A mouse-transparent, one-pixel line in theme colour 3, inset 5 pixels.
 */
#include "skin/widgets/HorizontalLine.h"

HorizontalLine::HorizontalLine()
{
    setInterceptsMouseClicks (false, false);
}

HorizontalLine::~HorizontalLine() = default;

void HorizontalLine::paint (juce::Graphics& g)
{
    g.setColour (theme->getColour (3));
    g.fillRect (5, 5, getWidth() - 10, 1);
}

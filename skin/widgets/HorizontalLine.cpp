#include "skin/widgets/HorizontalLine.h"

HorizontalLine::HorizontalLine()
{
    setInterceptsMouseClicks (false, false);
    theme->addListener (this);
}

HorizontalLine::~HorizontalLine() { theme->removeListener (this); }

void HorizontalLine::paint (juce::Graphics& g)
{
    g.setColour (theme->getColour (3));
    g.fillRect (5, 5, getWidth() - 10, 1);
}

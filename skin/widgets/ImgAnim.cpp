/*
 * Builds a display-only strip widget, either from a skin element or from a ready strip, and shows
 * the bound parameter's normalised value as a frame. The element version also sets the position,
 * the image or a placeholder, the parameter binding and the container. Parameter changes pick the
 * frame, and frame or image changes only resize or repaint.
 */
#include "skin/widgets/ImgAnim.h"

#include "skin/GuiAttributes.h"
#include "skin/Skin.h"

ImgAnim::ImgAnim (const juce::ValueTree& element, Skin& skin)
    : juce::Component (element["name"].toString())
{
    setTopLeftPosition (GuiAttributes::readInt (element, "x"), GuiAttributes::readInt (element, "y"));

    if (!loadImage (element, skin))
        showPlaceholder (*this, animationIcon, 60, 60);

    attachFromElement (element, skin.getParameterManager());
    attachContainer (element, *this);
}

ImgAnim::ImgAnim (const juce::String& name, const ImageStrip& newStrip)
    : juce::Component (name)
{
    if (strip.set (newStrip.getImage(), newStrip.getNumFrames()))
        imageChanged();
}

void ImgAnim::parameterValueChanged (Parameter& parameter)
{
    // Only the first bound parameter drives the frame; changes to any other are ignored.
    if (&parameter == getParameter (0))
        setFrameFromProportion (parameter.getNormalisedValue());
}

void ImgAnim::paint (juce::Graphics& g) { paintFrame (g); }

void ImgAnim::imageChanged()
{
    setSize (strip.getFrameWidth(), strip.getFrameHeight());
    repaint();
}

void ImgAnim::frameChanged() { repaint(); }

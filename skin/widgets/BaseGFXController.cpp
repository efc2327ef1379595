/*
 * Reads a controller's position and size from its skin XML. A gfx child with a resource image
 * makes the size one frame of the strip; otherwise the w and h attributes give it. The size and
 * position hooks fire only when the value actually changes.
 */
#include "skin/widgets/BaseGFXController.h"

#include "skin/GuiAttributes.h"
#include "skin/Skin.h"

void BaseGFXController::configure (juce::XmlElement& xml, Skin& skin)
{
    using namespace GuiAttributes;
    GUIController::configure (xml, skin);

    // Reset before reading, so reconfiguring without a strip image goes back to one frame.
    frameCount = 1;
    bool hasImage = false;

    if (auto* gfx = xml.getChildByName ("gfx"))
        hasImage = setStripImage (gfxImage (xml, skin), juce::jmax (1, readXmlInt (*gfx, "framesNum", 1)));

    if (!hasImage)
        storeSize (readXmlInt (xml, "w", 0), readXmlInt (xml, "h", 0));

    const juce::Point<int> newPosition (readXmlInt (xml, "x", 0), readXmlInt (xml, "y", 0));

    if (newPosition != position)
    {
        position = newPosition;
        positionChanged();
    }
}

bool BaseGFXController::setStripImage (const juce::Image& image, int frames)
{
    strip.set (image, frames);

    if (!strip.hasImage())
        return false;

    frameCount = strip.getNumFrames();
    storeSize (strip.getFrameWidth(), strip.getFrameHeight());
    return true;
}

void BaseGFXController::storeSize (int width, int height)
{
    // Negative sizes are clamped to 0.
    const juce::Point<int> newSize (juce::jmax (0, width), juce::jmax (0, height));

    if (newSize != size)
    {
        size = newSize;
        sizeChanged();
    }
}

juce::Image BaseGFXController::gfxImage (const juce::XmlElement& xml, Skin& skin)
{
    if (auto* gfx = xml.getChildByName ("gfx"); gfx != nullptr && gfx->hasAttribute ("resource"))
        return skin.getImage (gfx->getStringAttribute ("resource"));

    return {};
}

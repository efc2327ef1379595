#pragma once

#include "skin/widgets/GUIController.h"
#include "skin/widgets/ImageStrip.h"

/** The common part of the element-configured controls that draw from one image strip: the strip named by the
    element's "gfx" child, and the position and size the element gives. Subclasses apply the stored position and
    size to their component in positionChanged() and sizeChanged(); with an image the size is one frame.
*/
class BaseGFXController : public GUIController, public ImageStripComponent
{
public:
    BaseGFXController() = default;

    /** The links and "paramReset", then the "gfx" child ("resource", "framesNum"), "w", "h" (used only without an
        image) and "x", "y". */
    void configure (juce::XmlElement& xml, Skin& skin) override;

    int getFrameCount() const noexcept { return frameCount; }
    juce::Point<int> getStoredPosition() const noexcept { return position; }
    juce::Point<int> getStoredSize() const noexcept { return size; }

protected:
    virtual void sizeChanged() {}
    virtual void positionChanged() {}

    /** Sets the strip from an image split into n frames; the size follows one frame. Whether an image is set. */
    bool setStripImage (const juce::Image& image, int frames);
    void storeSize (int width, int height);

    /** The image named by the "resource" attribute of the element's first "gfx" child (invalid when none). */
    static juce::Image gfxImage (const juce::XmlElement& xml, Skin& skin);

private:
    int frameCount = 1;
    juce::Point<int> size, position;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseGFXController)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Skin;

/** A film-strip image: all frames of a control stacked vertically, one frame per visual state. Frame k is the
    rectangle (0, k * frame height, frame width, frame height); a remainder at the bottom is never shown.
    The image is shared with the skin's cache and with every other control that draws the same strip.
*/
class ImageStrip
{
public:
    ImageStrip() = default;
    virtual ~ImageStrip() = default;

    /** Stores the image with n frames; an invalid image or n < 1 clears the strip. Whether anything changed. */
    bool set (const juce::Image& image, int frameCount);
    void clear();

    /** The image named by the element's attribute, with the frame count its name carries. */
    bool loadFromSkin (Skin& skin, const juce::ValueTree& element, const juce::Identifier& attribute);

    /** A window onto frame k of the strip (no pixels are copied). */
    juce::Image getFrame (int k) const;
    /** k clamped to the frames, as a proportion 0..1 of the last frame (0 without an image). */
    double frameToProportion (int k) const;
    /** Draws frame k (clamped) with its top-left corner at (x, y), unscaled, straight from the strip. */
    void drawFrame (juce::Graphics& g, int k, int x, int y) const;

    bool hasImage() const noexcept { return image.isValid(); }
    const juce::Image& getImage() const noexcept { return image; }
    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }
    int getNumFrames() const noexcept { return numFrames; }

    /** The frame count a resource name carries: the integer after the last "_" of the file name without
        folders and extension when that name ends with a digit (at least 1); else 1. */
    static int frameCountFromName (const juce::String& resourceName);

private:
    juce::Image image;
    int frameWidth = 0, frameHeight = 0, numFrames = 0;
};

//==============================================================================
/** A control whose look is one of a numbered set of frames. */
class AnimatedComponent : public juce::Timer
{
public:
    AnimatedComponent() = default;
    ~AnimatedComponent() override = default;

    void timerCallback() override {}

    virtual int getFrameIndex() const { return 0; }
    /** Whether the index changed. */
    virtual bool setFrameIndex (int /*index*/) { return false; }
    virtual void setFrameFromProportion (float proportion);
    virtual int getNumFrames() const { return 0; }

    /** The current index minus / plus one, within the frames. */
    virtual int previousFrameIndex() const;
    virtual int nextFrameIndex() const;
    virtual int stepBackIndex() const { return previousFrameIndex(); }
    virtual int stepForwardIndex() const { return nextFrameIndex(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedComponent)
};

//==============================================================================
/** An animated control drawn from an image strip: the current frame index selects the frame. */
class ImageStripComponent : public AnimatedComponent
{
public:
    ImageStripComponent() = default;

    int getFrameIndex() const override { return frameIndex; }
    int getNumFrames() const override { return strip.getNumFrames(); }
    bool setFrameIndex (int index) override;
    void setFrameFromProportion (float proportion) override;

    /** Loads the strip from the element's "img" when present (imageChanged follows a change); whether the strip
        now has an image. */
    bool loadImage (const juce::ValueTree& element, Skin& skin);
    /** Draws the current frame at (0, 0), unscaled. */
    void paintFrame (juce::Graphics& g) const;

    const ImageStrip& getStrip() const noexcept { return strip; }

protected:
    virtual void imageChanged() {}
    /** The frame index changed; controls repaint here. */
    virtual void frameChanged() {}

    /** Stores the index (clamped to the frames) and calls frameChanged when it differs. */
    bool storeFrameIndex (int index);

    ImageStrip strip;

private:
    int frameIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageStripComponent)
};

//==============================================================================
/** A control that loads several strips, each named by its own attribute. */
class ImageStrippable
{
public:
    virtual ~ImageStrippable() = default;

    /** Loads the strip named by the attribute, when the element has it, and hands it to stripLoaded. */
    void loadStrip (Skin& skin, const juce::ValueTree& element, const juce::Identifier& attribute);

protected:
    virtual bool stripLoaded (const juce::Identifier& attribute, const ImageStrip& strip) = 0;
};

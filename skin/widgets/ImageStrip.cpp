/*
 * Film-strip images and the controls that draw from them. ImageStrip holds an image and a frame
 * count taken from the resource name, splitting the height into equal frames and clamping every
 * requested frame index. ImageStripComponent keeps a current frame index within the strip and
 * calls frameChanged only on a real change. ImageStrippable loads strips named by attributes and
 * hands each one to stripLoaded. roundHalfUp turns proportions into frame indices.
 */
#include "skin/widgets/ImageStrip.h"

#include "skin/Skin.h"

#include "parameters/Parameter.h"

#include <cmath>

namespace
{
/** floor(x + 0.5) as an int; NaN reads as 0 and values beyond the int range are limited first. */
int roundHalfUp (double x)
{
    // Half values round upward: 2.5 gives 3 and -2.5 gives -2.
    if (std::isnan (x))
        return 0;

    return (int)std::floor (juce::jlimit (-1.0e9, 1.0e9, x) + 0.5);
}
} // namespace

bool ImageStrip::set (const juce::Image& newImage, int frameCount)
{
    // Setting the same image and count again reports no change.
    if (newImage == image && frameCount == numFrames)
        return false;

    if (!newImage.isValid() || frameCount <= 0)
    {
        // Clearing reports a change only when there was an image or a frame count before.
        const bool hadSomething = image.isValid() || numFrames != 0;
        clear();
        return hadSomething;
    }

    image = newImage;
    numFrames = frameCount;
    frameWidth = image.getWidth();
    // Integer division: a 100-pixel height split into 3 frames gives 33-pixel frames, and the last
    // row is never drawn.
    frameHeight = image.getHeight() / numFrames;
    return true;
}

void ImageStrip::clear()
{
    image = {};
    frameWidth = frameHeight = numFrames = 0;
}

bool ImageStrip::loadFromSkin (Skin& skin, const juce::ValueTree& element, const juce::Identifier& attribute)
{
    const auto name = element[attribute].toString();
    // An empty attribute gives an invalid image, which clears the strip.
    return set (name.isEmpty() ? juce::Image() : skin.getImage (name), frameCountFromName (name));
}

juce::Image ImageStrip::getFrame (int k) const
{
    if (!image.isValid() || frameHeight <= 0)
        return {};

    k = juce::jlimit (0, numFrames - 1, k);
    return image.getClippedImage ({0, k * frameHeight, frameWidth, frameHeight});
}

double ImageStrip::frameToProportion (int k) const
{
    if (!image.isValid() || numFrames < 2)
        return 0.0;

    // With 5 frames, k = 2 gives 0.5; k = 9 is clamped to 4 and gives 1.0.
    return (double)juce::jlimit (0, numFrames - 1, k) / (double)(numFrames - 1);
}

void ImageStrip::drawFrame (juce::Graphics& g, int k, int x, int y) const
{
    if (!image.isValid() || frameHeight <= 0)
        return;

    k = juce::jlimit (0, numFrames - 1, k);
    g.drawImage (image, x, y, frameWidth, frameHeight, 0, k * frameHeight, frameWidth, frameHeight);
}

int ImageStrip::frameCountFromName (const juce::String& resourceName)
{
    // Folders on either kind of separator and the extension are stripped: "skins/knob_64.png"
    // becomes "knob_64", and "64" goes to Parameter::parseIntegerText.
    const auto name = resourceName.fromLastOccurrenceOf ("/", false, false)
                          .fromLastOccurrenceOf ("\\", false, false)
                          .upToLastOccurrenceOf (".", false, false);

    if (name.isEmpty() || !juce::CharacterFunctions::isDigit (name.getLastCharacter()) || !name.containsChar ('_'))
        return 1;

    // A parse result below 1, such as for "knob_0", still gives one frame.
    return juce::jmax (1, Parameter::parseIntegerText (name.fromLastOccurrenceOf ("_", false, false)));
}

//==============================================================================
void AnimatedComponent::setFrameFromProportion (float proportion)
{
    // The base scales by the frame count itself: 10 frames and 0.26 give 2.6, which is frame 3.
    setFrameIndex (roundHalfUp ((double)getNumFrames() * (double)proportion));
}

int AnimatedComponent::previousFrameIndex() const
{
    // Stays at 0 from the first frame, and also when there are no frames.
    return juce::jlimit (0, juce::jmax (0, getNumFrames() - 1), getFrameIndex() - 1);
}

int AnimatedComponent::nextFrameIndex() const
{
    // Stops at the last frame; with no frames the upper limit is 0.
    return juce::jmin (getFrameIndex() + 1, juce::jmax (0, getNumFrames() - 1));
}

//==============================================================================
bool ImageStripComponent::storeFrameIndex (int index)
{
    const auto n = strip.getNumFrames();
    // Without frames the index is always 0.
    index = n > 0 ? juce::jlimit (0, n - 1, index) : 0;

    if (index == frameIndex)
        return false;

    frameIndex = index;
    frameChanged();
    return true;
}

bool ImageStripComponent::setFrameIndex (int index) { return storeFrameIndex (index); }

void ImageStripComponent::setFrameFromProportion (float proportion)
{
    const auto n = strip.getNumFrames();

    if (!strip.hasImage() || n < 1)
    {
        storeFrameIndex (0);
        return;
    }

    // NaN reads as 0; every other out-of-range proportion is clamped.
    const auto p = proportion > 0.0f ? juce::jmin (proportion, 1.0f) : 0.0f;
    // Here the scale runs to the last frame: 5 frames and 0.6 give 2.4, which is frame 2.
    storeFrameIndex (roundHalfUp ((double)p * (double)(n - 1)));
}

bool ImageStripComponent::loadImage (const juce::ValueTree& element, Skin& skin)
{
    // imageChanged follows only when loading actually changed the strip.
    if (element.hasProperty ("img") && strip.loadFromSkin (skin, element, "img"))
        imageChanged();

    return strip.hasImage();
}

void ImageStripComponent::paintFrame (juce::Graphics& g) const { strip.drawFrame (g, frameIndex, 0, 0); }

//==============================================================================
void ImageStrippable::loadStrip (Skin& skin, const juce::ValueTree& element, const juce::Identifier& attribute)
{
    if (!element.hasProperty (attribute))
        return;

    // A fresh strip each time; an empty attribute value still reaches stripLoaded as an empty
    // strip.
    ImageStrip loaded;
    loaded.loadFromSkin (skin, element, attribute);
    stripLoaded (attribute, loaded);
}

/*
 * Loads each valid picture of the element's "pictures" list, with a name taken from its file path,
 * and shows the one chosen by frame index; no parameter is bound. Indices clamp to the pictures,
 * and setFrameIndex reports false when nothing changes or there is nothing to show.
 */
#include "skin/widgets/ImgPictureDisplay.h"

#include "skin/GuiAttributes.h"
#include "skin/Skin.h"

ImgPictureDisplay::ImgPictureDisplay (const juce::ValueTree& element, Skin& skin)
    : juce::Component (element["name"].toString())
{
    using namespace GuiAttributes;
    setBounds (readInt (element, "x"), readInt (element, "y"), readInt (element, "w"), readInt (element, "h"));

    for (const auto& picture : element.getChildWithName ("pictures"))
    {
        const auto file = picture["file"].toString();
        const auto image = file.isEmpty() ? juce::Image() : skin.getImage (file);

        if (image.isValid())
        {
            pictures.add (image);
            // Names are added only alongside valid pictures, so both arrays stay index-aligned.
            // Backslashes count as folder separators: "art\lamps\red.png" gives "red".
            pictureNames.add (file.replaceCharacter ('\\', '/')
                                  .fromLastOccurrenceOf ("/", false, false)
                                  .upToLastOccurrenceOf (".", false, false));
        }
    }
}

bool ImgPictureDisplay::setFrameIndex (int index)
{
    if (pictures.isEmpty())
        return false;

    // Example: with 3 pictures, index 7 clamps to 2 and index -1 to 0.
    index = juce::jlimit (0, pictures.size() - 1, index);

    if (index == currentIndex)
        return false;

    currentIndex = index;
    repaint();
    return true;
}

void ImgPictureDisplay::paint (juce::Graphics& g)
{
    // With no pictures the default index 0 is out of range, so the outline is drawn.
    if (juce::isPositiveAndBelow (currentIndex, pictures.size()))
    {
        g.drawImageAt (pictures.getReference (currentIndex), 0, 0);
        return;
    }

    g.setColour (juce::Colour (0xFF808080));
    g.drawRect (getLocalBounds(), 1);
}

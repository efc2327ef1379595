#pragma once

#include "skin/widgets/ImageStrip.h"

/** A set of pictures of which code selects one to show (by frame index); not bound to a parameter. Without a
    picture to show it draws a grey outline.
*/
class ImgPictureDisplay : public juce::Component, public AnimatedComponent
{
public:
    ImgPictureDisplay (const juce::ValueTree& element, Skin& skin);

    int getFrameIndex() const override { return currentIndex; }
    bool setFrameIndex (int index) override;
    int getNumFrames() const override { return pictures.size(); }

    /** The pictures' names: file names without folders or extension. */
    const juce::StringArray& getPictureNames() const noexcept { return pictureNames; }

    void paint (juce::Graphics& g) override;

private:
    juce::Array<juce::Image> pictures;
    juce::StringArray pictureNames;
    int currentIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImgPictureDisplay)
};

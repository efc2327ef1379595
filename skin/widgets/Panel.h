#pragma once

#include "skin/widgets/FrameComponent.h"

class Skin;

/** The element that groups controls in a skin document: an optional background image (which gives the panel
    its size), else a size from "w" and "h" (200 x 200 when unusable), a frame with an optional header, and the
    controls built from the children of its "controls" element, which it owns.
*/
class Panel : public FrameComponent
{
public:
    Panel (const juce::ValueTree& element, Skin& skin);
    ~Panel() override;

    /** Stores the image when it differs; a valid one sizes the panel and replaces the frame's background fill.
        Returns whether the stored image is valid. */
    bool setBackground (const juce::Image& image);
    const juce::Image& getBackground() const noexcept { return background; }

    /** Takes ownership of the control (none is skipped) and shows it; one already owned is shown again. */
    void addControl (juce::Component* control);
    int getNumControls() const noexcept { return controls.size(); }

    void paint (juce::Graphics& g) override;

private:
    juce::Image background;
    juce::OwnedArray<juce::Component> controls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Panel)
};

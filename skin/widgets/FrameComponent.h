#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A rectangle with optional border bands and an optional header text in one of the bands (top, bottom,
    left or right; the side bands read upwards or downwards). The base of panels and of frame decorations.
    Colours come from the component or its look-and-feel under the ColourIds below.
*/
class FrameComponent : public juce::Component
{
public:
    enum ColourIds
    {
        backgroundColourId = 0x1001F00,
        borderColourId = 0x1001F01,
        headerTextColourId = 0x1001F02
    };

    FrameComponent() = default;
    /** Name, "header", "hdrPos", "hdrJust", "border", "bkgCol", "borderCol" and "textCol" of the element. */
    explicit FrameComponent (const juce::ValueTree& element);

    virtual bool hasHeader() const { return header.isNotEmpty(); }
    /** The least thickness of the header band. */
    virtual int getHeaderSize() const { return 20; }
    /** The margin of the header text from the ends of its band. */
    virtual int getHeaderIndent() const { return 4; }

    void setHeader (const juce::String& text);
    void setHeaderPosition (int justificationFlags);
    void setHeaderJustification (int justificationFlags);
    void setBorder (int top, int left, int bottom, int right);
    void setDrawBackground (bool shouldDraw);
    bool isDrawingBackground() const noexcept { return drawBackground; }

    const juce::String& getHeader() const noexcept { return header; }
    /** The border widths, the header's side widened to hold the header. */
    juce::BorderSize<int> getFrameInsets() const noexcept { return insets; }

    void paint (juce::Graphics& g) override;

private:
    void updateInsets();
    void paintHeader (juce::Graphics& g);

    juce::String header;
    int headerPosition = juce::Justification::top;
    int headerJustification = juce::Justification::left;
    juce::BorderSize<int> border, insets;
    bool drawBackground = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameComponent)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A fixed one-line text of the framework's windows and panes (a caption, a field name): not editable, drawn
    on a plain box by the look-and-feel.
*/
class HardLabel : public juce::Component
{
public:
    enum ColourIds
    {
        backgroundColourId = 0xF002200,
        textColourId = 0xF002201,
        outlineColourId = 0xF002202
    };

    /** Drawing of fixed labels, answered by the framework's look-and-feel. */
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;
        virtual void drawHardLabel (juce::Graphics&, HardLabel&) = 0;
        virtual juce::Font getHardLabelFont (HardLabel&) = 0;
    };

    explicit HardLabel (const juce::String& text = {},
                        juce::Justification justification = juce::Justification::centredLeft);

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }
    void setJustification (juce::Justification newJustification);
    juce::Justification getJustification() const noexcept { return justification; }

    /** Fills the box, outlines it and draws the text inset by 4 pixels, cut with an ellipsis when too long. */
    static void paintLabel (juce::Graphics&,
                            const HardLabel&,
                            juce::Colour background,
                            juce::Colour textColour,
                            juce::Colour outline,
                            const juce::Font& font);

    void paint (juce::Graphics&) override;

private:
    juce::String text;
    juce::Justification justification;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HardLabel)
};

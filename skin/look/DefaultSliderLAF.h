/*
 * Declares the slider drawing overrides that DefaultLookAndFeel inherits. Each drawing override
 * checks the style itself and falls back to LookAndFeel_V3, so callers need no special handling.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Slider drawing of the framework: a flat grey bar with narrow rounded thumbs for horizontal sliders;
    every other style draws as LookAndFeel_V3.
*/
class DefaultSliderLAF : public juce::LookAndFeel_V3
{
public:
    DefaultSliderLAF() = default;

    void drawLinearSliderBackground (juce::Graphics&,
                                     int x,
                                     int y,
                                     int width,
                                     int height,
                                     float sliderPos,
                                     float minSliderPos,
                                     float maxSliderPos,
                                     juce::Slider::SliderStyle,
                                     juce::Slider&) override;

    /* Reported to JUCE for track layout; the thumbs actually drawn are narrower. */
    int getSliderThumbRadius (juce::Slider&) override;

    void drawLinearSliderThumb (juce::Graphics&,
                                int x,
                                int y,
                                int width,
                                int height,
                                float sliderPos,
                                float minSliderPos,
                                float maxSliderPos,
                                juce::Slider::SliderStyle,
                                juce::Slider&) override;

    /* Returns the label JUCE builds for the slider's value box, made bold for LinearBar. */
    juce::Label* createSliderTextBox (juce::Slider&) override;

private:
    /* Paints one thumb filling area, shared by single-value and two-value horizontal sliders. */
    void drawThumb (juce::Graphics&, juce::Rectangle<float> area, juce::Slider&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultSliderLAF)
};

#pragma once

#include "skin/look/DefaultLookAndFeel.h"

#include <array>

/** A bipolar amount from -1 to +1: a horizontal bar that grows from the centre towards the value, with the scale
    texts "-1.0" to "+1.0" under it.
*/
class ModulationSlider : public juce::Slider
{
public:
    static constexpr int numScaleTexts = 5;
    static const char* const scaleTexts[numScaleTexts];

    ModulationSlider();
    ~ModulationSlider() override;

    juce::Font getScaleFont() const { return font; }
    /** The widths of the scale texts in the scale font, measured at the last resize. */
    const std::array<float, numScaleTexts>& getScaleTextWidths() const noexcept { return textWidths; }

    void resized() override;

    /** The framework's look with the bar and scale of this slider. */
    class LF : public DefaultLookAndFeel
    {
    public:
        using DefaultLookAndFeel::DefaultLookAndFeel;

        void drawLinearSlider (juce::Graphics& g,
                               int x,
                               int y,
                               int width,
                               int height,
                               float position,
                               float minimum,
                               float maximum,
                               juce::Slider::SliderStyle style,
                               juce::Slider& slider) override;
    };

private:
    juce::Font font{"Tahoma", 13.0f, juce::Font::plain};
    std::array<float, numScaleTexts> textWidths{};
    LF lf{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSlider)
};

#pragma once

#include "skin/widgets/ContainedComponent.h"
#include "skin/widgets/ImageStrip.h"
#include "skin/widgets/ParameterController.h"
#include "skin/widgets/WidgetIcon.h"

/** A linear slider that draws only a thumb image, centred on the value's position along the track (no track
    is drawn). Bound to a float parameter it writes the normalised value; bound to an integer or boolean one it
    steps through the parameter's whole values.
*/
class ImgSlider : public juce::Slider,
                  public ParameterController,
                  public ContainedComponent,
                  public WidgetIcon,
                  public AnimatedComponent
{
public:
    /** Draws the thumb image; the toolkit insets the track by half the thumb along the slider. */
    class LF : public juce::LookAndFeel_V4
    {
    public:
        LF() = default;

        int getSliderThumbRadius (juce::Slider&) override;
        void drawLinearSlider (juce::Graphics&,
                               int x,
                               int y,
                               int width,
                               int height,
                               float sliderPos,
                               float minSliderPos,
                               float maxSliderPos,
                               juce::Slider::SliderStyle,
                               juce::Slider&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LF)
    };

    /** The slider's own value; the parameter is written through ParameterController's setters. */
    using juce::Slider::setValue;

    ImgSlider (const juce::ValueTree& element, Skin& skin);
    ~ImgSlider() override;

    bool acceptsParameter (const Parameter* parameter) override;
    void parameterAdded (Parameter& parameter) override;
    void parameterValueChanged (Parameter& parameter) override;

    int getNumFrames() const override;
    int getFrameIndex() const override;
    bool setFrameIndex (int index) override;

    void valueChanged() override;
    void startedDragging() override;
    void stoppedDragging() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    const juce::Image& getThumb() const noexcept { return thumb; }
    bool isHorizontalSlider() const noexcept { return orientation == 1; }
    bool isIntegerMode() const noexcept { return integerMode; }

private:
    juce::Image thumb;
    int orientation = 0;
    bool integerMode = false;
    LF lookAndFeel;

    Press press;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImgSlider)
};

#pragma once

#include "skin/widgets/ContainedComponent.h"
#include "skin/widgets/ImageStrip.h"
#include "skin/widgets/ParameterController.h"
#include "skin/widgets/WidgetIcon.h"

/** A stepped control drawn from an image strip (a 3-position switch, a selector knob), bound to an integer
    parameter whose range it takes.

    Rotary switches show the frames of a range (counted from 1 in the document); linear ones spread all frames
    over the values and may keep a last, extra frame for the disabled state. Margins at both ends of the drag
    axis can be inactive ("border"): the values then spread over the active zone between them.
*/
class ImgSwitch : public juce::Slider,
                  public ImageStripComponent,
                  public ParameterController,
                  public ContainedComponent,
                  public WidgetIcon
{
public:
    /** Gives the toolkit the thumb size of the document and draws nothing itself. */
    class LF : public juce::LookAndFeel_V4
    {
    public:
        LF() = default;

        int getSliderThumbRadius (juce::Slider&) override;

        int thumbSize = 0;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LF)
    };

    enum Style
    {
        rotaryStyle = 0,
        verticalStyle = 1,
        horizontalStyle = 2
    };

    /** The slider's own value; the parameter is written through ParameterController's setters. */
    using juce::Slider::setValue;

    ImgSwitch (const juce::ValueTree& element, Skin& skin);
    ~ImgSwitch() override;

    bool acceptsParameter (const Parameter* parameter) override;
    void parameterAdded (Parameter& parameter) override;
    void parameterValueChanged (Parameter& parameter) override;

    int previousFrameIndex() const override;
    int nextFrameIndex() const override;
    int stepBackIndex() const override;
    int stepForwardIndex() const override;

    /** The active zone: the value for a proportion of the slider's length, and back. */
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

    /** The frame the current value (and enablement) asks for. */
    int frameForValue() const;
    /** The frames used by the rotary style, first and last. */
    juce::Range<int> getFrameRange() const noexcept { return clampedFrames; }

    void valueChanged() override;
    void startedDragging() override;
    void stoppedDragging() override;
    void enablementChanged() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

protected:
    void imageChanged() override;
    void frameChanged() override;

private:
    void updateFrame();
    void updateFrameRange();
    void updateActiveZone();
    bool usesFrameRange() const noexcept;
    int valueForFrame (int frame) const;
    int frameForSteppedValue (int value) const;

    LF lookAndFeel;
    int style = rotaryStyle;
    int borderStart = 0, borderEnd = 0;
    double startProportion = 0.0, scale = 1.0;
    bool noDrag = false;
    bool extraFrame = false;
    juce::Range<int> givenFrames, clampedFrames;

    Press press;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImgSwitch)
};

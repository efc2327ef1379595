#pragma once

#include "skin/widgets/ContainedComponent.h"
#include "skin/widgets/ImageStrip.h"
#include "skin/widgets/ParameterController.h"
#include "skin/widgets/WidgetIcon.h"

/** A rotary control drawn from an image strip: the frame follows the value (250 pixels of vertical drag for
    the whole range), the value follows and writes a float parameter's normalised value. Without an image it
    shows a placeholder and still works. Shift and right-button mouse events are left to the editor.
*/
class ImgKnob : public juce::Slider,
                public ImageStripComponent,
                public ParameterController,
                public ContainedComponent,
                public WidgetIcon
{
public:
    /** The slider's own value; the parameter is written through ParameterController's setters. */
    using juce::Slider::setValue;

    ImgKnob (const juce::ValueTree& element, Skin& skin);
    /** A knob without image, position or binding (the bender and the wheel start so). */
    explicit ImgKnob (const juce::String& name);

    bool acceptsParameter (const Parameter* parameter) override;
    void parameterValueChanged (Parameter& parameter) override;

    /** Moves the knob to frame k's value; the value change is sent asynchronously. */
    bool setFrameIndex (int index) override;
    int stepBackIndex() const override;
    int stepForwardIndex() const override;

    void valueChanged() override;
    void startedDragging() override;
    void stoppedDragging() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

protected:
    void imageChanged() override;
    void frameChanged() override;

    /** The value the slider shows for a normalised parameter value, and back. */
    virtual double valueFromNormalised (float normalised) const { return normalised; }
    virtual float normalisedFromValue (double value) const { return (float)value; }

    /** Updates the frame from the slider's value. */
    void updateFrame();

private:
    void setUpSlider();

    Press press;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImgKnob)
};

/** A knob from -1 to 1 that springs back to the centre when released. */
class PitchBender : public ImgKnob
{
public:
    explicit PitchBender (const juce::String& name);

    void stoppedDragging() override;

protected:
    double valueFromNormalised (float normalised) const override { return 2.0 * normalised - 1.0; }
    float normalisedFromValue (double value) const override { return (float)((value + 1.0) * 0.5); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchBender)
};

/** A knob that springs back to its minimum when released. */
class ModWheel : public ImgKnob
{
public:
    explicit ModWheel (const juce::String& name);

    void stoppedDragging() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModWheel)
};

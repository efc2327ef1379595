#pragma once

#include "skin/widgets/BaseGFXController.h"
#include "skin/widgets/ParameterController.h"

/** A MIDI channel chooser: a slider over its parameter's normalised value, dragged vertically, showing "ALL" at 0
    and channels 1 to 16 above. With an image, frame 0 is the disabled look and frames 1.. follow the value.
*/
class GFXMidiChannelDisplay : public BaseGFXController, public juce::Slider
{
public:
    explicit GFXMidiChannelDisplay (const juce::String& name);

    void refreshFromParameter (Parameter& parameter) override;

    /** The channel a normalised value stands for (0 = all), and its text ("ALL", "1" .. "16"). */
    static int channelFor (double value);
    static juce::String channelText (double value);
    /** The frame of the strip shown now. */
    int frameToShow() const;

    void valueChanged() override;
    void startedDragging() override;
    void stoppedDragging() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

protected:
    void blinkStateChanged() override { repaint(); }
    void sizeChanged() override;
    void positionChanged() override;

private:
    ParameterController::Press press;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXMidiChannelDisplay)
};

#pragma once

#include "skin/widgets/ContainedComponent.h"
#include "skin/widgets/ImageStrip.h"
#include "skin/widgets/ParameterController.h"
#include "skin/widgets/WidgetIcon.h"

/** A button drawn from an image strip, bound to a boolean parameter.

    A toggle button writes its state on each click; a momentary one holds the parameter true exactly while the
    user presses it. Only the user's press and release write: hovering, showing, enabling or focusing the
    button change its state as well, and must not clear a value that automation or MIDI holds true. Frames: 0 when
   disabled; momentary 0 normal, 1 pressed; toggle with three or more frames 0 off, 1 off pressed, 2 on, 3 on pressed;
   toggle with fewer frames 0 off, 1 on.
*/
class ImgButton : public juce::Button,
                  public ImageStripComponent,
                  public ParameterController,
                  public ContainedComponent,
                  public WidgetIcon
{
public:
    ImgButton (const juce::ValueTree& element, Skin& skin);

    bool acceptsParameter (const Parameter* parameter) override;
    void parameterValueChanged (Parameter& parameter) override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** The frame the button's state asks for. */
    int frameForState() const;

protected:
    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;
    void buttonStateChanged() override;
    using juce::Button::clicked;
    void clicked() override;
    void enablementChanged() override;
    void imageChanged() override;
    void frameChanged() override;

private:
    void updateFrame();

    /** A momentary button's value: the parameter's, or the user's press. */
    bool held = false;
    /** Set while the user's own mouse events run, the only time a momentary button writes. */
    bool handlingPress = false;

    Press press;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImgButton)
};

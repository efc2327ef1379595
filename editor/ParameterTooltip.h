#pragma once

#include "skin/widgets/ParameterController.h"

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

/** The value bubble shown next to a control while the user drags it: the parameter's value text, refreshed on
    every change, placed beside the control inside the editor. Message thread only.
*/
class ParameterTooltip : public juce::Component, public ParameterController
{
public:
    /** Where the bubble goes relative to the control. */
    enum Side
    {
        above,
        below,
        leftOf,
        rightOf
    };

    /** textForValue gives the text shown for the parameter (by default its display text). */
    ParameterTooltip (juce::Component& editor,
                      juce::Component& control,
                      Parameter& parameter,
                      Side preferredSide,
                      std::function<juce::String (Parameter&)> textForValue,
                      juce::Colour textColour,
                      juce::Colour backgroundColour);
    ~ParameterTooltip() override;

    void parameterValueChanged (Parameter& parameter) override;
    void paint (juce::Graphics& g) override;

    juce::String getText() const { return label.getText(); }
    juce::Component* getControl() const noexcept { return control.getComponent(); }

private:
    void place();

    juce::Component& editor;
    juce::Component::SafePointer<juce::Component> control;
    Side side;
    std::function<juce::String (Parameter&)> textFor;
    juce::Colour background;
    juce::Label label;
    bool firstUpdate = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterTooltip)
};

#pragma once

#include "skin/widgets/BaseGFXController.h"
#include "skin/widgets/ParameterController.h"

/** A button that shows one of several states of its parameter (a lamp that is also a button): the state follows
    the parameter, the button never writes it. A click sends an action code to the listeners when one is
    assigned. A "3D" button has a pressed frame after each state's frame; without an image it draws a square with
    a dot that grows with the state.
*/
class GFXMultiStateButton : public BaseGFXController, public juce::Button
{
public:
    enum Style
    {
        style2D = 0,
        style3D = 1
    };

    explicit GFXMultiStateButton (const juce::String& name);

    /** With the tag "MultiStateButton": "style", "states", the "gfx" image split into the states' frames,
        "clickEvent" and "radioGroupId". */
    void configure (juce::XmlElement& xml, Skin& skin) override;
    void refreshFromParameter (Parameter& parameter) override;

    /** Assigns an action code to "onClick", "onClickWithCtrl", "onClickWithShift" or "onRightClick" (other
        names are ignored); -1 clears it. */
    void setAction (const juce::String& actionName, int code);

    int getNumStates() const noexcept { return numStates; }
    int getStyle() const noexcept { return style; }
    int getCurrentState() const noexcept { return currentState; }
    /** Shows a state chosen by the owner; for a button that no parameter drives (a parameter's change shows
        the parameter's state again). */
    void showState (int state);
    /** The frame of the strip shown now. */
    int frameToShow() const;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

protected:
    using juce::Button::clicked;
    void clicked (const juce::ModifierKeys& modifiers) override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void buttonStateChanged() override;
    void blinkStateChanged() override { repaint(); }
    void sizeChanged() override;
    void positionChanged() override;

private:
    int numStates = 2;
    int style = style2D;
    int currentState = 0;
    int onClick = -1, onClickWithCtrl = -1, onClickWithShift = -1, onRightClick = -1;

    ParameterController::Press press;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXMultiStateButton)
};

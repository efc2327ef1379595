/*
 * Turns a skin element into an image-strip button bound to a boolean parameter, and keeps three
 * things in step: the juce button state, the parameter, and the frame shown. Parameter changes set
 * the toggle state or the momentary held flag without writing back. The user's clicks (toggle) or
 * own mouse events (momentary) write through setBoolValue and notifyUserChange. Every path ends in
 * updateFrame, which asks frameForState for the index.
 */
#include "skin/widgets/ImgButton.h"

#include "parameters/ParameterTypes.h"
#include "skin/GuiAttributes.h"
#include "skin/Skin.h"

ImgButton::ImgButton (const juce::ValueTree& element, Skin& skin)
    : juce::Button (element["name"].toString())
{
    using namespace GuiAttributes;

    setWantsKeyboardFocus (false);
    setClickingTogglesState (readBool (element, "toggle"));
    setTriggeredOnMouseDown (readBool (element, "clickOnPress"));
    setTopLeftPosition (readInt (element, "x"), readInt (element, "y"));

    if (!loadImage (element, skin))
        showPlaceholder (*this, buttonIcon, 60, 60);

    attachFromElement (element, skin.getParameterManager());
    attachContainer (element, *this);
}

bool ImgButton::acceptsParameter (const Parameter* parameter)
{
    return dynamic_cast<const BoolParameter*> (parameter) != nullptr;
}

void ImgButton::parameterValueChanged (Parameter& parameter)
{
    if (&parameter != getParameter (0))
        return;

    // The toggle state is set with dontSendNotification, so clicked does not run and the
    // parameter's own value is not written back to it.
    if (getClickingTogglesState())
    {
        setToggleState (parameter.getBoolValue(), juce::dontSendNotification);
    }
    else
    {
        // Shown as the parameter says without reporting it back.
        held = parameter.getBoolValue();
    }

    updateFrame();
}

int ImgButton::frameForState() const
{
    if (!isEnabled())
        return 0;

    if (!getClickingTogglesState())
        return held ? 1 : 0;

    const bool down = getState() == buttonDown;

    // Example: a toggle with four frames that is on and pressed gives 2 * 1 + 1 = 3; off and not
    // pressed gives 0.
    if (getNumFrames() >= 3)
        return 2 * (getToggleState() ? 1 : 0) + (down ? 1 : 0);

    return getToggleState() ? 1 : 0;
}

void ImgButton::updateFrame() { setFrameIndex (frameForState()); }

void ImgButton::buttonStateChanged()
{
    // A momentary button writes only inside the user's own mouse events; a hover or enablement
    // change outside them redraws the frame only. Writing only when the pressed state differs from
    // held sends one write per press and one per release.
    if (!getClickingTogglesState() && handlingPress)
    {
        const bool pressed = getState() == buttonDown;

        if (pressed != held)
        {
            held = pressed;
            setBoolValue (nullptr, pressed);
            notifyUserChange();
        }
    }

    updateFrame();
}

void ImgButton::clicked()
{
    if (getClickingTogglesState())
    {
        setBoolValue (nullptr, getToggleState());
        notifyUserChange();
    }

    updateFrame();
}

void ImgButton::enablementChanged()
{
    juce::Button::enablementChanged();
    updateFrame();
}

void ImgButton::mouseDown (const juce::MouseEvent& event)
{
    // When Press does not give this widget the event, it never reaches juce::Button, so no gesture
    // starts and the state is untouched.
    if (!press.begin (event))
        return;

    // handlingPress is raised only for the base call, inside which buttonStateChanged runs and may
    // write; it is restored on return.
    const juce::ScopedValueSetter<bool> user (handlingPress, true);
    beginGesture (nullptr);
    juce::Button::mouseDown (event);
}

void ImgButton::mouseDrag (const juce::MouseEvent& event)
{
    if (!press.isWidgetOwned())
        return;

    const juce::ScopedValueSetter<bool> user (handlingPress, true);
    juce::Button::mouseDrag (event);
}

void ImgButton::mouseUp (const juce::MouseEvent& event)
{
    if (!press.end())
        return;

    const juce::ScopedValueSetter<bool> user (handlingPress, true);
    juce::Button::mouseUp (event);
    // The gesture ends after the base mouseUp, so the release's write (momentary false, or the
    // toggle's click) falls inside it.
    endGesture (nullptr);
}

void ImgButton::paintButton (juce::Graphics& g, bool, bool) { paintFrame (g); }

void ImgButton::imageChanged()
{
    setSize (strip.getFrameWidth(), strip.getFrameHeight());
    repaint();
}

void ImgButton::frameChanged() { repaint(); }

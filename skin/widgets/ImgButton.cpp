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

    if (getClickingTogglesState())
    {
        setToggleState (parameter.getBoolValue(), juce::dontSendNotification);
    }
    else
    {
        // Shown as the parameter says without reporting it back.
        lastPressed = parameter.getBoolValue();
        setState (lastPressed ? buttonDown : buttonNormal);
    }

    updateFrame();
}

int ImgButton::frameForState() const
{
    if (!isEnabled())
        return 0;

    const bool down = getState() == buttonDown;

    if (!getClickingTogglesState())
        return down ? 1 : 0;

    if (getNumFrames() >= 3)
        return 2 * (getToggleState() ? 1 : 0) + (down ? 1 : 0);

    return getToggleState() ? 1 : 0;
}

void ImgButton::updateFrame() { setFrameIndex (frameForState()); }

void ImgButton::buttonStateChanged()
{
    if (!getClickingTogglesState())
    {
        const bool pressed = getState() == buttonDown;

        if (pressed != lastPressed)
        {
            lastPressed = pressed;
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
    if (!press.begin (event))
        return;

    beginGesture (nullptr);
    juce::Button::mouseDown (event);
}

void ImgButton::mouseDrag (const juce::MouseEvent& event)
{
    if (press.isWidgetOwned())
        juce::Button::mouseDrag (event);
}

void ImgButton::mouseUp (const juce::MouseEvent& event)
{
    if (!press.end())
        return;

    juce::Button::mouseUp (event);
    endGesture (nullptr);
}

void ImgButton::paintButton (juce::Graphics& g, bool, bool) { paintFrame (g); }

void ImgButton::imageChanged()
{
    setSize (strip.getFrameWidth(), strip.getFrameHeight());
    repaint();
}

void ImgButton::frameChanged() { repaint(); }

/*
 * A button that shows one of numStates states taken from its parameter and never writes that
 * parameter. configure reads the element after the base class, choosing the style, the state
 * count, the strip's frame count, the click trigger and the radio group. refreshFromParameter
 * rounds the normalised value to a state, and clicked turns the modifier keys into an action code
 * for the listeners. Painting uses the strip frame from frameToShow, or a grey square with a dot
 * sized by the state.
 */
#include "skin/widgets/GFXMultiStateButton.h"

#include "skin/GuiAttributes.h"
#include "skin/Skin.h"
#include "skin/widgets/ParameterController.h"

GFXMultiStateButton::GFXMultiStateButton (const juce::String& name)
    : juce::Button (name)
{
    setClickingTogglesState (false);
    setWantsKeyboardFocus (false);
}

void GFXMultiStateButton::configure (juce::XmlElement& xml, Skin& skin)
{
    using namespace GuiAttributes;
    // The base reads the links first, so the parameter is connected even when the tag does not
    // match.
    BaseGFXController::configure (xml, skin);

    if (!xml.hasTagName ("MultiStateButton"))
        return;

    style = xml.getStringAttribute ("style") == "3D" ? style3D : style2D;

    // Counts of 1 or less are ignored, keeping the previous count (2 by default), so numStates - 1
    // is never zero.
    if (const auto states = readXmlInt (xml, "states", 2); states > 1)
        numStates = states;

    // The strip holds one frame per state, or a normal and a pressed frame per state in 3D; "framesNum" is not used.
    if (const auto image = gfxImage (xml, skin); image.isValid())
        setStripImage (image, numStates * (style == style3D ? 2 : 1));

    const auto clickEvent = xml.getStringAttribute ("clickEvent");

    if (clickEvent == "onPress")
        setTriggeredOnMouseDown (true);
    else if (clickEvent == "onRelease")
        setTriggeredOnMouseDown (false);

    setRadioGroupId (readXmlInt (xml, "radioGroupId", 0));
    // Reapplies the stored size and position after configuring.
    sizeChanged();
    positionChanged();
}

void GFXMultiStateButton::refreshFromParameter (Parameter& parameter)
{
    const auto proportion = juce::jlimit (0.0f, 1.0f, parameter.getNormalisedValue());
    // Rounds half up to the nearest state: with 3 states, 0.74 gives 1.48 + 0.5, which is state 1,
    // and 0.75 gives exactly 2.
    const auto state = (int)std::floor (proportion * (float)(numStates - 1) + 0.5f);

    if (state != currentState)
    {
        currentState = state;
        repaint();
    }
}

void GFXMultiStateButton::showState (int state)
{
    // Out-of-range requests are clamped to the first or last state.
    state = juce::jlimit (0, numStates - 1, state);

    if (state != currentState)
    {
        currentState = state;
        repaint();
    }
}

void GFXMultiStateButton::setAction (const juce::String& actionName, int code)
{
    if (actionName == "onClick")
        onClick = code;
    else if (actionName == "onClickWithCtrl")
        onClickWithCtrl = code;
    else if (actionName == "onClickWithShift")
        onClickWithShift = code;
    else if (actionName == "onRightClick")
        onRightClick = code;
}

int GFXMultiStateButton::frameToShow() const
{
    // A blinking button shows its first state during the off phase.
    const auto state = isBlinking() && !isBlinkOn() ? 0 : currentState;

    if (style == style2D)
        return state;

    // In 3D each state has a normal frame and then a pressed frame: state 2 held down gives frame
    // 5.
    return state * 2 + (getState() == buttonDown ? 1 : 0);
}

void GFXMultiStateButton::mouseDown (const juce::MouseEvent& event)
{
    if (press.begin (event))
        juce::Button::mouseDown (event);
}

void GFXMultiStateButton::mouseDrag (const juce::MouseEvent& event)
{
    if (press.isWidgetOwned())
        juce::Button::mouseDrag (event);
}

void GFXMultiStateButton::mouseUp (const juce::MouseEvent& event)
{
    if (press.end())
        juce::Button::mouseUp (event);
}

void GFXMultiStateButton::clicked (const juce::ModifierKeys& modifiers)
{
    // Shift-clicks and right-clicks send no action here.
    if (modifiers.isShiftDown() || modifiers.isRightButtonDown())
        return;

    // With the command key down, the ctrl code is used when assigned, else onClick; -1 means no
    // action.
    const auto code = modifiers.isCommandDown() && onClickWithCtrl >= 0 ? onClickWithCtrl : onClick;

    if (code >= 0)
        callListeners ([this, code] (GUIController::Listener& l) { l.controllerAction (*this, code); });
}

void GFXMultiStateButton::paintButton (juce::Graphics& g, bool, bool down)
{
    if (strip.hasImage())
    {
        strip.drawFrame (g, frameToShow(), 0, 0);
        return;
    }

    // Without an image the button draws a 16-pixel square centred in its bounds.
    const auto box = juce::Rectangle<float> (16.0f, 16.0f).withCentre (getLocalBounds().toFloat().getCentre());
    const auto outline = juce::Colour (0xFF303030);
    g.setColour (juce::Colour::greyLevel (isMouseOver() && down ? 0.4f : 0.9f));
    g.fillRect (box);
    g.setColour (outline);
    g.drawRect (box, 1.0f);

    const auto state = isBlinking() && !isBlinkOn() ? 0 : currentState;
    // The dot grows from 2 pixels at state 0 to 12 at the last state: with 3 states, state 1 gives
    // 7.
    const auto diameter = (float)state / (float)(numStates - 1) * 10.0f + 2.0f;
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (box.getCentre()));
}

// Repaints on every button-state change, so a 3D button's pressed frame follows the mouse.
void GFXMultiStateButton::buttonStateChanged() { repaint(); }

void GFXMultiStateButton::sizeChanged() { setSize (getStoredSize().x, getStoredSize().y); }

void GFXMultiStateButton::positionChanged() { setTopLeftPosition (getStoredPosition()); }

/*
 * Ties an icon button to a bool parameter through ParameterController. A click on a toggling
 * button writes the flipped toggle state to parameter 0 as one gesture. A change of that parameter
 * sets the toggle back without a notification, so the two do not feed each other. The button owns
 * a copy of the given icon and recolours it whenever the text colour may have changed.
 */
#include "skin/widgets/ToolbarDrawableButton.h"

#include "parameters/ParameterTypes.h"

ToolbarDrawableButton::ToolbarDrawableButton (const juce::String& name, const juce::Drawable& iconToShow, bool toggles)
    : juce::DrawableButton (name, juce::DrawableButton::ImageFitted)
    , icon (iconToShow.createCopy())
{
    setClickingTogglesState (toggles);
    setWantsKeyboardFocus (false);
    setTooltip (name);
    setImages (icon.get());
}

bool ToolbarDrawableButton::acceptsParameter (const Parameter* parameter)
{
    return dynamic_cast<const BoolParameter*> (parameter) != nullptr;
}

void ToolbarDrawableButton::parameterValueChanged (Parameter& parameter)
{
    if (&parameter == getParameter (0))
        setToggleState (parameter.getBoolValue(), juce::dontSendNotification);
}

void ToolbarDrawableButton::clicked()
{
    if (getClickingTogglesState() && getParameter (0) != nullptr)
    {
        // A click is a whole gesture, so hosts record it as one touch.
        beginGesture (nullptr);
        // The base class has already flipped the toggle when clicked runs, so this writes the new
        // state.
        setBoolValue (nullptr, getToggleState());
        endGesture (nullptr);
        notifyUserChange();
    }
}

void ToolbarDrawableButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (getToggleState() || highlighted || down)
    {
        auto fill = findColour (getToggleState() ? juce::DrawableButton::backgroundOnColourId
                                                 : juce::DrawableButton::backgroundColourId);

        if (down)
            fill = fill.contrasting (0.15f);

        g.setColour (fill.withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
        g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 3.0f);
    }
}

void ToolbarDrawableButton::recolourIcon()
{
    const auto colour = findColour (juce::DrawableButton::textColourId, true);

    // iconColour starts as black, so the first recolour replaces the icon's black parts and later
    // ones replace the previous colour.
    if (colour == iconColour)
        return;

    // The button shows a copy of the icon; recolouring the copy it holds keeps it in step.
    icon->replaceColour (iconColour, colour);
    iconColour = colour;
    setImages (icon.get());
}

void ToolbarDrawableButton::colourChanged()
{
    juce::DrawableButton::colourChanged();
    recolourIcon();
}

void ToolbarDrawableButton::lookAndFeelChanged()
{
    juce::DrawableButton::lookAndFeelChanged();
    recolourIcon();
}

void ToolbarDrawableButton::parentHierarchyChanged()
{
    juce::DrawableButton::parentHierarchyChanged();
    recolourIcon();
}

#pragma once

#include "skin/widgets/ParameterController.h"

/** A small icon button of a toolbar: no keyboard focus; its background shows only while it is on, hovered or
    pressed; its icon takes the button's text colour. A toggling button writes its state to its parameter and
    follows the parameter's value.
*/
class ToolbarDrawableButton : public juce::DrawableButton, public ParameterController
{
public:
    ToolbarDrawableButton (const juce::String& name, const juce::Drawable& icon, bool toggles = true);

    bool acceptsParameter (const Parameter* parameter) override;
    void parameterValueChanged (Parameter& parameter) override;

    /** Gives the icon the button's text colour (also when that colour comes from a parent). */
    void recolourIcon();

    using juce::DrawableButton::clicked;
    void clicked() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void colourChanged() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

private:
    std::unique_ptr<juce::Drawable> icon;
    juce::Colour iconColour{juce::Colours::black};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolbarDrawableButton)
};

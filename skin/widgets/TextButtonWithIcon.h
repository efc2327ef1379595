#pragma once

#include "skin/widgets/ParameterController.h"

#include <array>
#include <memory>

/** A text button with a small icon beside its text, one icon per state (off, on, each with the mouse over it,
    and disabled off / on). The icons are drawn in black and recoloured to the button's text colours.
*/
class TextButtonWithIcon : public juce::TextButton, public ParameterController
{
public:
    enum IconState
    {
        offIcon = 0,
        onIcon,
        offOverIcon,
        onOverIcon,
        disabledOffIcon,
        disabledOnIcon,
        numIconStates
    };

    using Icons = std::array<std::unique_ptr<juce::Drawable>, numIconStates>;

    /** Any of the icons may be missing; a state without its own icon shows the plain off / on one. */
    TextButtonWithIcon (const juce::String& name, Icons icons);
    ~TextButtonWithIcon() override;

    /** The icon's side as a share of the button's height (0.6 by default). */
    void setIconScale (float scale);
    /** Whether the icon sits at the right end instead of the left. */
    void setIconOnRight (bool onRight);

    /** The state whose icon is shown now, and that icon (none when no icon stands for it). */
    IconState getShownState() const;
    juce::Drawable* getShownIcon() const noexcept { return shownIcon; }
    /** Where the icon and the text are placed. */
    juce::Rectangle<int> getIconBounds() const;
    juce::Rectangle<int> getTextBounds() const;

    void parameterValueChanged (Parameter& parameter) override;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void resized() override;
    using juce::Button::clicked;
    void clicked() override;
    void buttonStateChanged() override;
    void enablementChanged() override;
    void colourChanged() override;
    void lookAndFeelChanged() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    void updateIcon();
    void recolourIcons();

    Icons icons;
    std::array<juce::Colour, numIconStates> iconColours;
    juce::Drawable* shownIcon = nullptr;
    float iconScale = 0.6f;
    bool iconOnRight = false;

    Press press;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButtonWithIcon)
};

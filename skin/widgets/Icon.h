#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A vector icon in one colour, fitted and centred into the component. The drawable is expected to be drawn
    in black; setting a colour replaces the current colour in it.
*/
class Icon : public juce::Component
{
public:
    Icon() = default;
    explicit Icon (std::unique_ptr<juce::Drawable> drawable, juce::Colour colour = juce::Colours::black);

    /** Replaces the drawable; the icon colour is applied to the new one. */
    void setDrawable (std::unique_ptr<juce::Drawable> newDrawable);
    juce::Drawable* getDrawable() const noexcept { return drawable.get(); }

    void setIconColour (juce::Colour newColour);
    juce::Colour getIconColour() const noexcept { return colour; }

    void resized() override;

private:
    std::unique_ptr<juce::Drawable> drawable;
    juce::Colour colour{juce::Colours::black};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Icon)
};

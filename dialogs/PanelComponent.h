#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A pane of the framework's windows: a plain background with an outline and an optional title band at the top;
    its content goes into getContentBounds(). Drawn by the look-and-feel.
*/
class PanelComponent : public juce::Component
{
public:
    enum ColourIds
    {
        backgroundColourId = 0xF003000,
        titleTextColourId = 0xF003001,
        outlineColourId = 0xF003002
    };

    /** Drawing of panes, answered by the framework's look-and-feel. */
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;
        virtual void drawPanelBackground (juce::Graphics&, PanelComponent&) = 0;
        virtual juce::Font getPanelTitleFont (PanelComponent&) = 0;
    };

    static constexpr int titleHeight = 24;

    explicit PanelComponent (const juce::String& title = {});

    void setTitleText (const juce::String& newTitle);
    const juce::String& getTitleText() const noexcept { return title; }

    /** The area below the title band (the whole area without a title), inside the outline. */
    juce::Rectangle<int> getContentBounds() const;

    /** Fills the pane, draws the title in its band and the 1-pixel outline. */
    static void paintPanel (juce::Graphics&,
                            const PanelComponent&,
                            juce::Colour background,
                            juce::Colour titleColour,
                            juce::Colour outline,
                            const juce::Font& titleFont);

    void paint (juce::Graphics&) override;

private:
    juce::String title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelComponent)
};

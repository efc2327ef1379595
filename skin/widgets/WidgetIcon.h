#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The placeholder a control shows when its image is missing: a small built-in vector icon, one per control
    class, fitted into the control's top-left corner. The control stays functional underneath; the icon lets
    every click through.
*/
class WidgetIcon
{
public:
    enum IconId : juce::uint32
    {
        knobIcon = 1,
        sliderIcon,
        switchIcon,
        buttonIcon,
        animationIcon,
        mixerIcon,
        includeIcon,
        pictureIcon,
        displayIcon
    };

    WidgetIcon() = default;
    virtual ~WidgetIcon() = default;

    /** Replaces the held icon with the given one; a host without width or height gets the default size. */
    void showPlaceholder (juce::Component& host, IconId iconId, int defaultWidth, int defaultHeight);
    bool isShowingPlaceholder() const noexcept { return icon != nullptr; }

    /** A new drawable of a built-in icon. */
    static std::unique_ptr<juce::Drawable> createIcon (IconId iconId);

private:
    std::unique_ptr<juce::Drawable> icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WidgetIcon)
};

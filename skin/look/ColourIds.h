#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Colour identifiers of the framework's own components, looked up through the look-and-feel
    (DefaultLookAndFeel installs them and refreshes the themed ones when the theme changes).
*/
namespace FrameworkColourIds
{
// Window frames: background, title bar and border, title text.
constexpr int windowBackgroundColourId = (int)0xF001000u;
constexpr int windowFrameColourId = (int)0xF001001u;
constexpr int windowTitleTextColourId = (int)0xF006000u;

// Framework buttons: outline when off and when toggled on.
constexpr int buttonOutlineColourId = (int)0xF00A000u;
constexpr int buttonOutlineOnColourId = (int)0xF00A001u;

// Framework edit fields.
constexpr int editFieldTextColourId = (int)0xF00A002u;
constexpr int editFieldBackgroundColourId = (int)0xF00A004u;
constexpr int editFieldDisabledBackgroundColourId = (int)0xF00A005u;

// Text widgets of skins.
constexpr int textWidgetBackgroundColourId = (int)0xF0009000u;
constexpr int textWidgetTextColourId = (int)0xF0009001u;
constexpr int textWidgetShadowColourId = (int)0xF0009002u;

// Decoration frames of skin widgets.
constexpr int frameBackgroundColourId = (int)0x1001F00u;
constexpr int frameBorderColourId = (int)0x1001F01u;
constexpr int frameHeaderTextColourId = (int)0x1001F02u;

constexpr int checkBoxBoxColourId = (int)0xF010000u;

constexpr int activityColourId = (int)0xE0000000u;
} // namespace FrameworkColourIds

/** The colour a component draws with: its own colour when set, else its look-and-feel's, else the fallback. */
inline juce::Colour findColourOr (const juce::Component& component, int colourId, juce::Colour fallback)
{
    if (component.isColourSpecified (colourId) || component.getLookAndFeel().isColourSpecified (colourId))
        return component.findColour (colourId);

    return fallback;
}

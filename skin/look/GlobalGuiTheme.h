#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** The Light/Dark colour palette shared by the framework's windows, widgets and look-and-feel.

    Hold it through juce::SharedResourcePointer<GlobalGuiTheme>: the first holder creates it with the Light
    palette and an empty theme name, the last one to let go deletes it. Message thread only.
*/
class GlobalGuiTheme
{
public:
    static constexpr int numColours = 29;

    /** The two vector icons whose copies follow the theme (drawn in palette slot 1). */
    enum IconId
    {
        closeIcon = 0, // the cross of window close buttons
        searchIcon = 1 // the magnifier of search fields
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void themeChanged() = 0;
    };

    GlobalGuiTheme();
    ~GlobalGuiTheme();

    /** Switches the palette by theme name: empty, "." or "Light" load the Light palette, "Dark" the Dark one
        (letter case ignored); listeners hear of it, the most recently added first. Any other name is only
        stored; the same name again does nothing.
    */
    void setTheme (const juce::String& name);
    const juce::String& getThemeName() const noexcept { return themeName; }
    bool isDark() const noexcept { return dark; }

    /** Palette colour of a slot 0..28; transparent for a slot outside the palette. */
    juce::Colour getColour (int slot) const noexcept;

    /** The recoloured copy of an icon (owned by the theme). */
    const juce::Drawable& getIcon (IconId icon) const noexcept;

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    /** The palette columns: the colours of slot i in the Light and in the Dark theme. */
    static juce::Colour getLightColour (int slot) noexcept;
    static juce::Colour getDarkColour (int slot) noexcept;

private:
    void loadPalette (bool darkPalette);

    juce::String themeName;
    bool dark = false;
    std::array<juce::Colour, numColours> palette;
    std::array<std::unique_ptr<juce::Drawable>, 2> parsedIcons, iconCopies;
    juce::Colour iconColour;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalGuiTheme)
};

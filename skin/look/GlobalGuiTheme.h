#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** The Light/Dark colour palette of the framework's windows, widgets and look-and-feel.

    Each editor owns one (through GlobalGuiTheme::Owner), so that two plug-in instances with different themes
    never draw with each other's colours; a component follows the theme of the editor it sits in with a Link.
    Components outside every editor (tools, tests) use the default theme, held through
    juce::SharedResourcePointer<GlobalGuiTheme>: the first holder creates it with the Light palette and an empty
    theme name, the last one to let go deletes it. Message thread only.
*/
class GlobalGuiTheme : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<GlobalGuiTheme>;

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

    /** A component that gives itself and everything inside it a theme of its own (the editor). It is a base
        class holding the theme, so that the theme exists before any member of the component is built. */
    class Owner
    {
    public:
        Owner();
        virtual ~Owner();

        GlobalGuiTheme& getOwnTheme() const noexcept { return *ownTheme; }

    private:
        const Ptr ownTheme;

        JUCE_DECLARE_NON_COPYABLE (Owner)
    };

    /** Keeps a listener on the theme of the component it follows: the theme of the nearest Owner among the
        component and its parents, or the default theme while there is none. When the component moves into or
        out of an owner the listener hears themeChanged(), as it does when that theme switches. */
    class Link : private juce::ComponentListener
    {
    public:
        Link (juce::Component& component, Listener& listener);
        /** A link that stays on the default theme (for look-and-feels of tools and tests). */
        explicit Link (Listener& listener);
        ~Link() override;

        GlobalGuiTheme& operator*() const noexcept { return *current; }
        GlobalGuiTheme* operator->() const noexcept { return current; }

    private:
        void componentParentHierarchyChanged (juce::Component&) override;
        void componentBeingDeleted (juce::Component&) override;
        void follow();

        juce::Component* component;
        Listener& listener;
        juce::SharedResourcePointer<GlobalGuiTheme> defaultTheme;
        Ptr owned; // keeps an owner's theme alive while this link listens to it
        GlobalGuiTheme* current = nullptr;

        JUCE_DECLARE_NON_COPYABLE (Link)
    };

    GlobalGuiTheme();
    ~GlobalGuiTheme() override;

    /** The theme of the nearest owner among the component and its parents; nullptr outside every owner. */
    static GlobalGuiTheme* findOwnerTheme (const juce::Component& component);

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

#pragma once

#include "dialogs/ModalComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The framework's cascading popup menu, drawn inside the plug-in window (a ModalComponent) rather than in
    separate operating-system windows. The choice, or the dismissal, reaches the listeners asynchronously,
    the most recently added listener first.
*/
class PopupMenuEx : public juce::AsyncUpdater
{
public:
    enum Placement
    {
        placeBelow = 16, // the first level opens below the target rectangle
        placeBeside = 2  // the first level opens beside the target rectangle
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void itemChosen (PopupMenuEx& menu, int id, const juce::String& text) = 0;
        virtual void menuDismissed (PopupMenuEx& menu) = 0;
    };

    struct Item
    {
        PopupMenuEx* parent = nullptr;
        int id = 0;
        juce::String text;
        bool ticked = false;
        bool enabled = true;
        bool separator = false;
        std::unique_ptr<PopupMenuEx> subMenu;
        bool subMenuHasTicked = false;  // something inside the submenu is ticked
        bool subMenuHasEnabled = false; // something inside the submenu can be chosen

        bool isSubMenu() const noexcept { return subMenu != nullptr; }
        /** Whether the item can be chosen (or, for a submenu, opened); a submenu with nothing enabled inside
            counts as disabled. */
        bool isActive() const noexcept { return enabled && !separator && (subMenu == nullptr || subMenuHasEnabled); }
    };

    class PopupMenuComponent;

    /** One open level of the menu. */
    class Window : public juce::Component
    {
    public:
        static constexpr int itemHeight = 24;
        static constexpr int separatorHeight = 9;
        static constexpr int verticalPadding = 4;
        static constexpr int tickWidth = 26;
        static constexpr int arrowWidth = 24;
        static constexpr int textRightPadding = 8;

        Window (PopupMenuComponent& owner, PopupMenuEx& menu, int level, int minimumWidth);

        PopupMenuEx& getMenu() const noexcept { return menu; }
        int getLevel() const noexcept { return level; }
        /** Whether this level opened to the left of its parent; its own submenus keep going that way. */
        bool opensLeftward() const noexcept { return leftward; }
        void setOpensLeftward (bool shouldGoLeft) noexcept { leftward = shouldGoLeft; }
        int getItemIndexAt (juce::Point<int> position) const;
        juce::Rectangle<int> getItemBounds (int index) const;
        int getHighlightedIndex() const noexcept { return highlighted; }
        void setHighlightedIndex (int index);

        void paint (juce::Graphics&) override;
        void mouseMove (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        juce::Font getItemFont();

        PopupMenuComponent& owner;
        PopupMenuEx& menu;
        int level;
        int highlighted = -1;
        bool leftward = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Window)
    };

    /** The shown menu: a modal component spanning the host, holding one window per open level. */
    class PopupMenuComponent : public ModalComponent, public juce::Timer
    {
    public:
        static constexpr int subMenuDelayMs = 100;

        explicit PopupMenuComponent (PopupMenuEx& rootMenu);
        ~PopupMenuComponent() override;

        /** Shows the component over the target's host and opens the first level at the target rectangle. */
        void open (juce::Component& target, juce::Rectangle<int> targetArea, int placement);

        int getNumLevels() const noexcept { return (int)levels.size(); }
        Window* getLevel (int level) const noexcept;

        /** The mouse is over an item of a level (-1: over none of its items). */
        void itemHovered (Window& window, int index);
        /** The item was clicked: a submenu opens at once, an enabled item is chosen. */
        void itemClicked (Window& window, int index);

        void timerCallback() override;
        bool keyPressed (const juce::KeyPress&) override;

    protected:
        void coveringWindowPressed() override;

    private:
        void openSubMenu (Window& parentWindow, int index);
        void closeLevelsAbove (int level);
        void placeLevel (Window& window, juce::Rectangle<int> anchor, bool beside, bool preferLeft = false);

        PopupMenuEx& root;
        std::vector<std::unique_ptr<Window>> levels;
        int pendingLevel = -1, pendingIndex = -1;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupMenuComponent)
    };

    explicit PopupMenuEx (const juce::String& name = {});
    ~PopupMenuEx() override;

    void addItem (int id, const juce::String& text, bool enabled = true, bool ticked = false);
    void addSubMenu (const juce::String& text, std::unique_ptr<PopupMenuEx> menu, bool enabled = true);
    void addSeparator();
    void clear();

    /** Sets the tick of the item with that id anywhere in the menu tree; with untickOthers every other item
        of the tree (submenus aside) loses its tick. */
    void setItemTicked (int id, bool ticked, bool untickOthers);

    /** The item with that id anywhere in the tree (submenus and separators have none); null when absent. */
    Item* findItem (int id);

    int getNumItems() const noexcept { return (int)items.size(); }
    const Item& getItem (int index) const { return *items[(size_t)index]; }
    const juce::String& getName() const noexcept { return name; }
    int getDepth() const noexcept { return depth; }

    /** Opens the menu at a rectangle of the target component (its whole bounds when the rectangle is empty). */
    void showAt (juce::Component& target, juce::Rectangle<int> targetArea = {}, int placement = placeBelow);

    /** Closes the shown menu without telling the listeners. */
    void close();
    bool isShowing() const noexcept { return component != nullptr; }
    PopupMenuComponent* getComponent() const noexcept { return component.get(); }

    void addListener (Listener* listener) { listeners.addIfNotAlreadyThere (listener); }
    void removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

    void handleAsyncUpdate() override;

private:
    PopupMenuEx& getRoot() noexcept;
    void update();
    void markTree (PopupMenuEx* parent, int treeDepth);
    void untickAll();
    void repaintShown();
    void itemChosenByUser (const Item& item);
    void dismissedByUser();

    juce::String name;
    int depth = 0;
    PopupMenuEx* parentMenu = nullptr;
    std::vector<std::unique_ptr<Item>> items;
    std::unique_ptr<PopupMenuComponent> component;
    juce::Component::SafePointer<juce::Component> target;
    juce::Rectangle<int> targetArea;
    int placement = placeBelow;
    int chosenId = 0;
    juce::String chosenText;
    bool itemChosenPending = false;
    bool dismissedPending = false;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PopupMenuEx)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupMenuEx)
};

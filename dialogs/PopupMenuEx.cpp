/*
 * Builds a tree of menus, where each item may own a submenu, and shows it as cascading windows
 * inside a modal component. Every change calls update, which re-marks the whole tree from its root
 * and repaints the shown levels. The root's showAt creates a PopupMenuComponent holding one Window
 * per open level. Windows forward hover and clicks to it, and it opens submenus after a short
 * delay or on a click. Choices and dismissals go back to the root as pending flags, and
 * handleAsyncUpdate later closes the menu and tells the listeners.
 */
#include "dialogs/PopupMenuEx.h"

#include "dialogs/FrontWindow.h"
#include "skin/ScaledGUI.h"
#include "skin/look/DefaultLookAndFeel.h"
#include "skin/look/GuiFonts.h"

//==============================================================================
PopupMenuEx::PopupMenuEx (const juce::String& menuName)
    : name (menuName)
{
}

PopupMenuEx::~PopupMenuEx()
{
    // A pending choice must not be delivered to a menu that is being destroyed.
    cancelPendingUpdate();
    close();
}

PopupMenuEx& PopupMenuEx::getRoot() noexcept
{
    auto* menu = this;

    // Relies on parentMenu as last set by markTree; a submenu gets its parent on the first update
    // after it is added.
    while (menu->parentMenu != nullptr)
        menu = menu->parentMenu;

    return *menu;
}

void PopupMenuEx::addItem (int id, const juce::String& text, bool enabled, bool ticked)
{
    auto item = std::make_unique<Item>();
    item->id = id;
    item->text = text;
    item->enabled = enabled;
    item->ticked = ticked;
    items.push_back (std::move (item));
    update();
}

void PopupMenuEx::addSubMenu (const juce::String& text, std::unique_ptr<PopupMenuEx> menu, bool enabled)
{
    jassert (menu != nullptr && menu.get() != this);

    // A null submenu is dropped without adding an item.
    if (menu == nullptr)
        return;

    auto item = std::make_unique<Item>();
    item->text = text;
    item->enabled = enabled;
    item->subMenu = std::move (menu);
    items.push_back (std::move (item));
    update();
}

void PopupMenuEx::addSeparator()
{
    auto item = std::make_unique<Item>();
    item->separator = true;
    item->enabled = false;
    items.push_back (std::move (item));
    update();
}

void PopupMenuEx::clear()
{
    // Shown windows refer to this menu's items and submenus, so this menu's shown component goes
    // before they do.
    close();
    items.clear();
    update();
}

void PopupMenuEx::update()
{
    auto& root = getRoot();
    // Runs from the root so depths, parent links and roll-up flags stay right for the whole tree,
    // whichever menu changed.
    root.markTree (nullptr, 0);
    root.repaintShown();
}

// Marks every item with its menu and every submenu with its depth, and rolls ticks and enablement up into the
// submenu items (bottom-up, so nested submenus count).
void PopupMenuEx::markTree (PopupMenuEx* parent, int treeDepth)
{
    parentMenu = parent;
    depth = treeDepth;

    for (auto& item : items)
    {
        item->parent = this;

        if (item->subMenu == nullptr)
            continue;

        // The submenu is marked first, so its items' own roll-up flags are current before they are
        // read. Example: root > A > B, with a ticked item in B: B's item in A gets
        // subMenuHasTicked, and then A's item in root does too.
        item->subMenu->markTree (this, treeDepth + 1);
        item->subMenuHasTicked = false;
        item->subMenuHasEnabled = false;

        for (auto& inner : item->subMenu->items)
        {
            item->subMenuHasTicked = item->subMenuHasTicked || inner->ticked || inner->subMenuHasTicked;
            // A submenu counts as enabled when any inner item is active, which includes nested
            // submenus with something enabled.
            item->subMenuHasEnabled = item->subMenuHasEnabled || inner->isActive();
        }
    }
}

void PopupMenuEx::untickAll()
{
    for (auto& item : items)
    {
        // Only leaf items lose their ticks; submenu items carry no tick of their own and are
        // re-derived by markTree.
        if (item->subMenu != nullptr)
            item->subMenu->untickAll();
        else
            item->ticked = false;
    }
}

void PopupMenuEx::setItemTicked (int id, bool ticked, bool untickOthers)
{
    // The item is looked up before unticking and ticked afterwards, so untickOthers with ticked
    // true leaves exactly that item ticked. An unknown id with untickOthers leaves nothing ticked
    // in this menu and its submenus.
    auto* item = findItem (id);

    if (untickOthers)
        untickAll();

    if (item != nullptr)
        item->ticked = ticked;

    update();
}

PopupMenuEx::Item* PopupMenuEx::findItem (int id)
{
    for (auto& item : items)
    {
        // Depth-first in item order: a match inside a submenu wins over a later item of this menu,
        // and with duplicate ids the first one found is returned.
        if (item->subMenu != nullptr)
        {
            if (auto* found = item->subMenu->findItem (id))
                return found;
        }
        else if (!item->separator && item->id == id)
        {
            return item.get();
        }
    }

    return nullptr;
}

void PopupMenuEx::repaintShown()
{
    // Only a shown root has a component; other menus have nothing to repaint.
    if (component == nullptr)
        return;

    for (int i = 0; i < component->getNumLevels(); ++i)
        component->getLevel (i)->repaint();
}

void PopupMenuEx::showAt (juce::Component& targetComponent, juce::Rectangle<int> area, int newPlacement)
{
    // Only the root of a menu tree is shown; submenus open inside it.
    jassert (parentMenu == nullptr);

    target = &targetComponent;
    // An empty rectangle stands for the target's whole bounds.
    targetArea = area.isEmpty() ? targetComponent.getLocalBounds() : area;
    placement = newPlacement;
    // Pending flags and a queued update from an earlier showing are discarded, so an old choice
    // cannot reach listeners after reopening.
    itemChosenPending = false;
    dismissedPending = false;
    cancelPendingUpdate();

    // A component that is already showing is reused; open closes its old levels first.
    if (component == nullptr)
        component = std::make_unique<PopupMenuComponent> (*this);

    component->open (targetComponent, targetArea, placement);
}

void PopupMenuEx::close()
{
    if (component == nullptr)
        return;

    // Moving the component out first makes isShowing false during dismiss. Stopping the timer
    // keeps a pending submenu from opening, and the component is destroyed when closing goes out
    // of scope.
    auto closing = std::move (component);
    closing->stopTimer();
    closing->dismiss();
}

void PopupMenuEx::itemChosenByUser (const Item& item)
{
    // Id and text are copied because the item may be gone before the async update runs.
    chosenId = item.id;
    chosenText = item.text;
    itemChosenPending = true;
    // Delivery is deferred so the component that is reporting the click or key is not destroyed
    // inside its own handler.
    triggerAsyncUpdate();
}

void PopupMenuEx::dismissedByUser()
{
    dismissedPending = true;
    triggerAsyncUpdate();
}

void PopupMenuEx::handleAsyncUpdate()
{
    // Flags are read and cleared before close and the listener calls, so a listener that reopens
    // the menu starts clean; a choice takes precedence over a dismissal.
    const auto chosen = itemChosenPending;
    const auto dismissed = dismissedPending;
    itemChosenPending = dismissedPending = false;

    close();

    if (!chosen && !dismissed)
        return;

    // A listener may remove listeners or delete the menu while it is told.
    const juce::WeakReference<PopupMenuEx> self (this);
    const auto snapshot = listeners;
    const auto id = chosenId;
    const auto text = chosenText;

    // Goes from the last index down, so the most recently added listener is told first, and skips
    // listeners removed by an earlier one.
    for (auto i = snapshot.size(); --i >= 0;)
    {
        if (self == nullptr)
            return;

        auto* listener = snapshot.getUnchecked (i);

        if (!listeners.contains (listener))
            continue;

        if (chosen)
            listener->itemChosen (*this, id, text);
        else
            listener->menuDismissed (*this);
    }
}

//==============================================================================
PopupMenuEx::Window::Window (PopupMenuComponent& ownerComponent, PopupMenuEx& m, int levelIndex, int minimumWidth)
    : owner (ownerComponent)
    , menu (m)
    , level (levelIndex)
{
    const auto font = getItemFont();
    auto textWidth = 0;
    // Example: three items and one separator give 4 + 24 x 3 + 9 + 4 = 89; with a widest text of
    // 100 the width is at least 26 + 100 + 8 + 24 = 158.
    auto height = 2 * verticalPadding;

    for (const auto& item : menu.items)
    {
        textWidth = juce::jmax (textWidth, juce::roundToInt (std::ceil (font.getStringWidthFloat (item->text))));
        height += item->separator ? separatorHeight : itemHeight;
    }

    setSize (juce::jmax (minimumWidth, tickWidth + textWidth + textRightPadding + arrowWidth), height);
    // Keyboard focus stays with the PopupMenuComponent, which handles Escape.
    setWantsKeyboardFocus (false);
}

juce::Font PopupMenuEx::Window::getItemFont() { return GuiFonts::getFont (15.0f); }

juce::Rectangle<int> PopupMenuEx::Window::getItemBounds (int index) const
{
    // Rows are stacked after the top padding; an index out of range gives an empty rectangle.
    // Example: item, separator, item puts index 2 at y = 4 + 24 + 9 = 37.
    auto y = verticalPadding;

    for (int i = 0; i < (int)menu.items.size(); ++i)
    {
        const auto h = menu.items[(size_t)i]->separator ? separatorHeight : itemHeight;

        if (i == index)
            return {0, y, getWidth(), h};

        y += h;
    }

    return {};
}

int PopupMenuEx::Window::getItemIndexAt (juce::Point<int> position) const
{
    // Points beside the window or in the padding rows match no item and give -1.
    if (position.x < 0 || position.x >= getWidth())
        return -1;

    for (int i = 0; i < (int)menu.items.size(); ++i)
        if (getItemBounds (i).contains (position))
            return i;

    return -1;
}

void PopupMenuEx::Window::setHighlightedIndex (int index)
{
    if (highlighted != index)
    {
        highlighted = index;
        repaint();
    }
}

void PopupMenuEx::Window::paint (juce::Graphics& g)
{
    const auto background = findColour (juce::PopupMenu::backgroundColourId);
    const auto textColour = findColour (juce::PopupMenu::textColourId);
    const auto highlightColour = findColour (juce::PopupMenu::highlightedBackgroundColourId);
    const auto highlightedText = findColour (juce::PopupMenu::highlightedTextColourId);
    auto* lf = dynamic_cast<DefaultLookAndFeel*> (&getLookAndFeel());

    g.fillAll (background);
    g.setColour (background.contrasting (0.35f));
    g.drawRect (getLocalBounds());

    g.setFont (getItemFont());

    for (int i = 0; i < (int)menu.items.size(); ++i)
    {
        const auto& item = *menu.items[(size_t)i];
        const auto area = getItemBounds (i);

        if (item.separator)
        {
            g.setColour (textColour.withMultipliedAlpha (0.3f));
            g.fillRect (area.getX() + 6, area.getCentreY(), area.getWidth() - 12, 1);
            continue;
        }

        const auto active = item.isActive();
        // Inactive items never show the highlight, though setHighlightedIndex may hold their
        // index.
        const auto isHighlighted = active && i == highlighted;

        if (isHighlighted)
        {
            g.setColour (highlightColour);
            g.fillRect (area.reduced (2, 0));
        }

        const auto colour = (isHighlighted ? highlightedText : textColour).withMultipliedAlpha (active ? 1.0f : 0.4f);
        g.setColour (colour);
        g.drawText (item.text,
                    area.withTrimmedLeft (tickWidth).withTrimmedRight (arrowWidth),
                    juce::Justification::centredLeft,
                    true);

        const auto tickArea = juce::Rectangle<int> (area.getX() + 7, area.getY(), 12, area.getHeight())
                                  .withSizeKeepingCentre (12, 12)
                                  .toFloat();

        // The look-and-feel's tick image is recoloured to the text colour; without it a generic
        // tick shape is drawn, and a submenu with something ticked inside gets a small dot
        // instead.
        if (item.ticked && lf != nullptr)
        {
            auto tick = lf->getTickImage().createCopy();
            tick->replaceColour (juce::Colours::black, colour);
            tick->drawWithin (g, tickArea, juce::RectanglePlacement::centred, 1.0f);
        }
        else if (item.ticked)
        {
            g.fillPath (getLookAndFeel().getTickShape (12.0f),
                        juce::RectanglePlacement (juce::RectanglePlacement::centred)
                            .getTransformToFit ({0.0f, 0.0f, 12.0f, 12.0f}, tickArea));
        }
        else if (item.subMenuHasTicked)
        {
            g.fillEllipse (tickArea.withSizeKeepingCentre (6.0f, 6.0f));
        }

        if (item.isSubMenu())
        {
            juce::Path arrow;

            if (lf != nullptr)
                arrow = lf->getArrowPath (DefaultLookAndFeel::arrowRight);
            else
                arrow.addTriangle (4.0f, 2.0f, 10.0f, 6.5f, 4.0f, 11.0f);

            const juce::Rectangle<float> arrowArea ((float)(area.getRight() - arrowWidth + 8),
                                                    (float)area.getCentreY() - 5.0f,
                                                    10.0f,
                                                    10.0f);
            g.fillPath (arrow,
                        juce::RectanglePlacement (juce::RectanglePlacement::centred)
                            .getTransformToFit ({0.0f, 0.0f, 13.0f, 13.0f}, arrowArea));
        }
    }
}

void PopupMenuEx::Window::mouseMove (const juce::MouseEvent& e)
{
    // Drag is treated like move, so the mouse can be pressed on the target, dragged onto an item
    // and released there.
    owner.itemHovered (*this, getItemIndexAt (e.getPosition()));
}

void PopupMenuEx::Window::mouseDrag (const juce::MouseEvent& e)
{
    owner.itemHovered (*this, getItemIndexAt (e.getPosition()));
}

void PopupMenuEx::Window::mouseExit (const juce::MouseEvent&) { owner.itemHovered (*this, -1); }

void PopupMenuEx::Window::mouseUp (const juce::MouseEvent& e)
{
    // The release point picks the item; releasing outside every item gives -1, which itemClicked
    // ignores.
    owner.itemClicked (*this, getItemIndexAt (e.getPosition()));
}

//==============================================================================
PopupMenuEx::PopupMenuComponent::PopupMenuComponent (PopupMenuEx& rootMenu)
    : root (rootMenu)
{
    // The component lets presses through between its windows, so they reach the covering window
    // and dismiss the menu.
    setInterceptsMouseClicks (false, true);
    setWantsKeyboardFocus (true);
}

PopupMenuEx::PopupMenuComponent::~PopupMenuComponent()
{
    stopTimer();
    levels.clear();
}

PopupMenuEx::Window* PopupMenuEx::PopupMenuComponent::getLevel (int level) const noexcept
{
    // Levels out of range give null, which callers use to tell that no deeper level is open.
    return juce::isPositiveAndBelow (level, (int)levels.size()) ? levels[(size_t)level].get() : nullptr;
}

void PopupMenuEx::PopupMenuComponent::open (juce::Component& target, juce::Rectangle<int> targetArea, int placement)
{
    // Passing -1 removes every level, so each opening starts from the first level.
    closeLevelsAbove (-1);

    auto* host = ModalComponent::findHost (target);

    if (host == nullptr)
        return;

    // The component is first shown at the covering window's origin and then stretched over it, so
    // the levels can be placed anywhere in the host.
    showAt ({}, *host);
    setBounds (getCoveringWindow().getLocalBounds());

    const auto& scaledGUI = ScaledGUI::of (*host);
    // A scale of zero or less is treated as 1.
    const auto scale = scaledGUI.scale > 0.0f ? scaledGUI.scale : 1.0f;
    const auto anchor = getLocalArea (&target, targetArea);

    // The first level is at least as wide as the target rectangle, divided by the scale so it
    // matches after applyTo scales the window.
    auto window = std::make_unique<Window> (*this, root, 0, juce::roundToInt ((float)anchor.getWidth() / scale));
    scaledGUI.applyTo (*window);
    placeLevel (*window, anchor, placement == placeBeside);
    addAndMakeVisible (*window);
    levels.push_back (std::move (window));
}

void PopupMenuEx::PopupMenuComponent::placeLevel (Window& window, juce::Rectangle<int> anchor, bool beside, bool preferLeft)
{
    const auto scale = FrontWindow::getScale (window);
    const auto width = juce::roundToInt ((float)window.getWidth() * scale.x);
    const auto height = juce::roundToInt ((float)window.getHeight() * scale.y);
    int x, y;

    if (beside)
    {
        // A cascade keeps its direction while it fits, so that a deeper level never lands on an earlier one:
        // to the right when it fits, else to the left (or the other way round once it has turned left).
        const bool fitsRight = anchor.getRight() + width <= getWidth();
        const bool fitsLeft = anchor.getX() - width >= 0;
        // Example: component width 1000, anchor right edge 900, level width 200: fitsRight is
        // false, so the level opens left. With preferLeft it stays left when it fits there or when
        // neither side fits.
        const bool left = preferLeft ? (fitsLeft || !fitsRight) : !fitsRight;
        x = left ? anchor.getX() - width : anchor.getRight();
        y = anchor.getY();
        window.setOpensLeftward (left);
    }
    else
    {
        // Below the target, the level is shifted left when its right edge would leave the
        // component.
        x = juce::jmin (anchor.getX(), getWidth() - width);
        y = anchor.getBottom();
    }

    // Moved up (and in) when it would cross the bottom (or right) edge.
    x = juce::jmax (0, x);
    // Example: height 600, y 550, level height 200: y becomes 400; a level taller than the
    // component is pinned to the top.
    y = juce::jmax (0, juce::jmin (y, getHeight() - height));
    window.setTopLeftPosition (juce::roundToInt ((float)x / scale.x), juce::roundToInt ((float)y / scale.y));
}

void PopupMenuEx::PopupMenuComponent::closeLevelsAbove (int level)
{
    // Keeps levels 0 to level and removes deeper ones from the top down; -1 removes all.
    while ((int)levels.size() > level + 1)
    {
        removeChildComponent (levels.back().get());
        levels.pop_back();
    }
}

void PopupMenuEx::PopupMenuComponent::itemHovered (Window& window, int index)
{
    const auto level = window.getLevel();
    const auto* item =
        juce::isPositiveAndBelow (index, window.getMenu().getNumItems()) ? &window.getMenu().getItem (index) : nullptr;

    // Leaving a window keeps an open submenu open, so the mouse can travel into it.
    if (item == nullptr)
    {
        // The highlight is kept while a deeper level is open, so the path to the open submenu
        // stays marked. The timer stops so a submenu that is not yet open does not open.
        if (getLevel (level + 1) == nullptr)
            window.setHighlightedIndex (-1);

        stopTimer();
        return;
    }

    auto* next = getLevel (level + 1);
    const auto ownSubMenuOpen = next != nullptr && item->subMenu != nullptr && &next->getMenu() == item->subMenu.get();

    // Hovering the item whose submenu is already open keeps that submenu; any other item closes
    // every deeper level.
    if (!ownSubMenuOpen)
        closeLevelsAbove (level);

    window.setHighlightedIndex (item->isActive() ? index : -1);

    if (item->isSubMenu() && item->isActive() && !ownSubMenuOpen)
    {
        pendingLevel = level;
        pendingIndex = index;
        // Inactive submenu items and plain items stop the timer; an active submenu item opens
        // after subMenuDelayMs unless the pointer moves on.
        startTimer (subMenuDelayMs);
    }
    else
    {
        stopTimer();
    }
}

void PopupMenuEx::PopupMenuComponent::itemClicked (Window& window, int index)
{
    if (!juce::isPositiveAndBelow (index, window.getMenu().getNumItems()))
        return;

    const auto& item = window.getMenu().getItem (index);

    // Clicks on inactive items and separators do nothing, and the menu stays open.
    if (!item.isActive())
        return;

    if (item.isSubMenu())
    {
        openSubMenu (window, index);
        return;
    }

    root.itemChosenByUser (item);
}

void PopupMenuEx::PopupMenuComponent::timerCallback()
{
    stopTimer();

    auto* window = getLevel (pendingLevel);

    // The submenu opens only if the window still exists and the same item is still highlighted
    // after the delay.
    if (window != nullptr && window->getHighlightedIndex() == pendingIndex)
        openSubMenu (*window, pendingIndex);
}

void PopupMenuEx::PopupMenuComponent::openSubMenu (Window& parentWindow, int index)
{
    stopTimer();
    const auto& item = parentWindow.getMenu().getItem (index);

    if (!item.isSubMenu() || !item.isActive())
        return;

    const auto level = parentWindow.getLevel();
    // Any submenu opened from another item of this level closes first.
    closeLevelsAbove (level);
    parentWindow.setHighlightedIndex (index);

    auto window = std::make_unique<Window> (*this, *item.subMenu, level + 1, 0);
    ScaledGUI::of (*this).applyTo (*window);

    const auto itemArea = getLocalArea (&parentWindow, parentWindow.getItemBounds (index));
    const auto parentArea = getLocalArea (&parentWindow, parentWindow.getLocalBounds());
    // The submenu is raised by the scaled top padding so its first item lines up with the parent
    // item.
    const auto padding = juce::roundToInt ((float)Window::verticalPadding * FrontWindow::getScale (*window).y);
    // The anchor spans the parent's full width at the item's row, and the direction of the parent
    // level is passed on, so a cascade that turned left keeps going left.
    placeLevel (*window,
                {parentArea.getX(), itemArea.getY() - padding, parentArea.getWidth(), itemArea.getHeight()},
                true,
                parentWindow.opensLeftward());

    addAndMakeVisible (*window);
    levels.push_back (std::move (window));
}

bool PopupMenuEx::PopupMenuComponent::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        root.dismissedByUser();
        return true;
    }

    // Other keys are not consumed.
    return false;
}

// Unlike the default dismiss, this goes through the root, so listeners hear menuDismissed and the
// close happens in handleAsyncUpdate.
void PopupMenuEx::PopupMenuComponent::coveringWindowPressed() { root.dismissedByUser(); }

/*
 * Shows the browser's items in columns that fill top to bottom, then left to right. It keeps a
 * selection with a current item, an anchor for shift-extension and a cursor for keyboard
 * extension. The Containter child paints the rows and turns mouse presses into pin and favourite
 * toggles, selections, drags and double clicks. ResultsList owns the item lists, the keys, the
 * context menu, the rename and delete windows, and file drag in and out. setItems sorts a new
 * listing and carries the selection over to the same objects or to items with the same ref. Every
 * selection change ends in selectionUpdated, which sends the current item and selection to the
 * item info and repaints.
 */
#include "browser/ResultsList.h"

#include "browser/ItemInfo.h"
#include "presets/ContentSource.h"
#include "skin/look/GuiFonts.h"

#include <map>
#include <unordered_set>

//==============================================================================
ResultsList::Containter::Containter (ResultsList& owner)
    : list (owner)
{
}

// Maps a point to an item index in column order. For instance, with 10 rows per column, columns
// 200 wide and rows 20 high, point (450, 75) falls in column 2, row 3, which is index 23. A point
// outside the rows or past the last item gives -1.
int ResultsList::Containter::getIndexAt (juce::Point<int> position) const
{
    if (position.x < 0 || position.y < 0 || list.columnWidth <= 0)
        return -1;

    const auto row = position.y / rowHeight;
    const auto column = position.x / list.columnWidth;

    if (row >= list.rowsPerColumn)
        return -1;

    const auto index = column * list.rowsPerColumn + row;
    return index < list.getItems().size() ? index : -1;
}

juce::Rectangle<int> ResultsList::Containter::getRowBounds (int index) const
{
    // rowsPerColumn is clamped to 1 so the division and modulo stay defined before the first
    // layout.
    const auto rows = juce::jmax (1, list.rowsPerColumn);
    return {(index / rows) * list.columnWidth, (index % rows) * rowHeight, list.columnWidth, rowHeight};
}

juce::Rectangle<int> ResultsList::Containter::getFavouriteBounds (int index) const
{
    // The favourite star is a square at the right end of the row, inset 2 pixels at the sides.
    // getPinBounds puts the pin one mark width to its left.
    const auto row = getRowBounds (index).reduced (2, 0);
    const auto size = rowHeight - 2;
    return {row.getRight() - size, row.getY() + 1, size, size};
}

juce::Rectangle<int> ResultsList::Containter::getPinBounds (int index) const
{
    return getFavouriteBounds (index).translated (-(rowHeight - 2), 0);
}

void ResultsList::Containter::paint (juce::Graphics& g)
{
    const auto& shown = list.getItems();
    const auto& t = *list.theme;
    const auto clip = g.getClipBounds();
    const auto rows = juce::jmax (1, list.rowsPerColumn);
    // Only the columns that meet the clip area are drawn, and the divisors are clamped to 1 for a
    // zero column width.
    const auto firstColumn = juce::jmax (0, clip.getX() / juce::jmax (1, list.columnWidth));
    const auto lastColumn = clip.getRight() / juce::jmax (1, list.columnWidth);
    const auto alpha = list.isEnabled() ? 1.0f : 0.5f;
    const auto font = GuiFonts::getFont (13.0f);
    g.setFont (font);

    for (int column = firstColumn; column <= lastColumn; ++column)
    {
        for (int row = 0; row < rows; ++row)
        {
            const auto index = column * rows + row;

            // Items fill the columns in order, so the first index past the end ends the whole
            // paint, not just the column.
            if (index >= shown.size())
                return;

            auto* item = shown.getObjectPointerUnchecked (index);
            auto bounds = getRowBounds (index).reduced (2, 1);
            const auto selected = list.selection.contains (item);
            // The current item gets the full accent only while it is also selected.
            const auto current = item == list.currentItem.get() && selected;

            if (current)
                g.setColour (BrowserColours::accent (t).withMultipliedAlpha (alpha));
            else if (selected)
                g.setColour (BrowserColours::accent (t).withMultipliedAlpha (0.35f * alpha));
            else if (index == hovered && list.isEnabled())
                g.setColour (BrowserColours::hover (t));
            else
                g.setColour (juce::Colours::transparentBlack);

            g.fillRoundedRectangle (bounds.toFloat(), 3.0f);

            const auto onAccent = current;
            auto textArea = bounds.withTrimmedLeft (6);

            // Items with attributes keep room for the pin and the star, so the name is cut short
            // before the pin.
            if (item->hasAttributes())
            {
                textArea.setRight (getPinBounds (index).getX() - 2);
                const auto markColour = onAccent ? BrowserColours::accentText (t) : BrowserColours::accent (t);
                // Unset marks are dim, and brighter on the hovered row or a selected row. Set
                // marks use the accent, or the accent text colour on the current row.
                const auto offColour = (onAccent ? BrowserColours::accentText (t) : BrowserColours::icon (t))
                                           .withMultipliedAlpha (index == hovered || selected ? 0.8f : 0.35f);

                list.icons->draw (g,
                             item->pinned ? BrowserIcons::pinOn : BrowserIcons::pin,
                             (item->pinned ? markColour : offColour).withMultipliedAlpha (alpha),
                             getPinBounds (index).toFloat().reduced (3.0f));
                list.icons->draw (g,
                             item->favourite ? BrowserIcons::starOn : BrowserIcons::star,
                             (item->favourite ? markColour : offColour).withMultipliedAlpha (alpha),
                             getFavouriteBounds (index).toFloat().reduced (2.5f));
            }

            g.setColour ((onAccent ? BrowserColours::accentText (t) : BrowserColours::text (t)).withMultipliedAlpha (alpha));
            g.drawText (item->name, textArea, juce::Justification::centredLeft, true);
        }
    }
}

void ResultsList::Containter::setHovered (int index)
{
    // Only the old and new hovered rows are repainted.
    if (hovered == index)
        return;

    if (hovered >= 0)
        repaint (getRowBounds (hovered));

    hovered = index;

    if (hovered >= 0)
        repaint (getRowBounds (hovered));
}

void ResultsList::Containter::mouseMove (const juce::MouseEvent& e) { setHovered (getIndexAt (e.getPosition())); }
void ResultsList::Containter::mouseExit (const juce::MouseEvent&) { setHovered (-1); }

void ResultsList::Containter::mouseDown (const juce::MouseEvent& e)
{
    // Focus goes to the list so the arrow keys act on it after a click.
    list.grabKeyboardFocus();
    pressedIndex = getIndexAt (e.getPosition());
    dragStarted = false;
    selectionHandled = false;
    // The press time lets mouseDrag start a drag after a long hold as well as after a move.
    pressTime = juce::Time::getMillisecondCounter();

    if (pressedIndex < 0)
        return;

    auto* item = list.getItems().getObjectPointerUnchecked (pressedIndex);

    // The pin and favourite marks are buttons of their own. The second press of a double click on one is part
    // of the same click: the mark toggles once.
    if (item->hasAttributes() && e.mods.isLeftButtonDown() && !e.mods.isAnyModifierKeyDown())
    {
        if (e.getNumberOfClicks() > 1 && isOnMark (pressedIndex, e.getPosition()))
        {
            // Setting both flags marks the press as handled, so mouseDrag and mouseUp do nothing
            // for it.
            selectionHandled = true;
            dragStarted = true;
            return;
        }

        if (getPinBounds (pressedIndex).contains (e.getPosition()))
        {
            item->togglePinned();
            selectionHandled = true;
            dragStarted = true; // nothing else happens for this press
            repaint (getRowBounds (pressedIndex));
            return;
        }

        if (getFavouriteBounds (pressedIndex).contains (e.getPosition()))
        {
            item->toggleFavourite();
            selectionHandled = true;
            dragStarted = true;
            repaint (getRowBounds (pressedIndex));
            return;
        }
    }

    const auto selected = list.isSelected (item);

    // Only a left press, or a right press on an unselected row, changes the selection. A right
    // press on a selected row keeps the selection for the context menu.
    if (!(e.mods.isLeftButtonDown() || (e.mods.isRightButtonDown() && !selected)))
        return;

    // Shift extends from the anchor, and command toggles the row within the selection. A plain
    // press on an unselected row selects it alone. A plain press on a selected row is left to
    // mouseUp, so a multi-selection can still be dragged.
    if (e.mods.isShiftDown())
    {
        list.extendTo (item);
        selectionHandled = true;
    }
    else if (e.mods.isCommandDown())
    {
        list.select (item, false, true);
        selectionHandled = true;
    }
    else if (!selected)
    {
        list.select (item, true, true);
        selectionHandled = true;
    }
}

void ResultsList::Containter::mouseDrag (const juce::MouseEvent& e)
{
    // A drag starts only from a plain left press on a row that has not already been handled as a
    // drag or a mark click.
    if (dragStarted || pressedIndex < 0 || !e.mods.isLeftButtonDown() || e.mods.isShiftDown() || e.mods.isCommandDown())
        return;

    const auto held = juce::Time::getMillisecondCounter() - pressTime;

    // A drag begins once the button has been held longer than dragDelayMs or the mouse has moved
    // dragDistance. It runs only with an export folder set and something selected, but dragStarted
    // is set either way, so mouseUp makes no selection.
    if (held > (juce::uint32)dragDelayMs || e.getDistanceFromDragStart() >= dragDistance)
    {
        dragStarted = true;

        if (list.exportFolder != juce::File() && !list.selection.isEmpty())
            list.startItemDrag();
    }
}

void ResultsList::Containter::mouseUp (const juce::MouseEvent& e)
{
    const auto index = pressedIndex;
    // The pressed index is cleared first, so every exit from this method leaves no stale press
    // behind.
    pressedIndex = -1;

    // The index is checked against the current listing, because the items may have changed between
    // press and release.
    if (dragStarted || index < 0 || index >= list.getItems().size())
        return;

    auto* item = list.getItems().getObjectPointerUnchecked (index);

    // A popup-menu release opens the menu only over a selected row; mouseDown has already selected
    // an unselected row on a right press.
    if (e.mods.isPopupMenu())
    {
        if (list.isSelected (item))
            list.showItemMenu (*item);

        return;
    }

    // A plain click on a row that was already selected narrows the selection to that row here, at
    // release, unless a drag has begun.
    if (!selectionHandled && !e.mods.isShiftDown() && !e.mods.isCommandDown())
        list.select (item, true, true);
}

bool ResultsList::Containter::isOnMark (int index, juce::Point<int> position) const
{
    return index >= 0 && index < list.getItems().size() && list.getItems().getUnchecked (index)->hasAttributes()
           && (getPinBounds (index).contains (position) || getFavouriteBounds (index).contains (position));
}

void ResultsList::Containter::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto index = getIndexAt (e.getPosition());

    // A double click on a pin or star is a click on that mark, not on the row.
    if (e.mods.isLeftButtonDown() && index >= 0 && !isOnMark (index, e.getPosition()) && list.onItemDoubleClicked)
        list.onItemDoubleClicked();
}

//==============================================================================
ResultsList::ResultsList()
{
    // The list takes focus for the arrow, rename, select-all and delete keys. Only the horizontal
    // scroll bar is shown, since the columns scroll sideways.
    setWantsKeyboardFocus (true);
    viewport.setViewedComponent (&container, false);
    viewport.setScrollBarsShown (false, true, false, true);
    viewport.setScrollBarThickness (scrollBarThickness);
    // One horizontal step is a quarter of the minimum column width, and one vertical step is one
    // row.
    viewport.setSingleStepSizes (minimumColumnWidth / 4, rowHeight);
    addAndMakeVisible (viewport);
}

ResultsList::~ResultsList()
{
    if (menu != nullptr)
        menu->removeListener (this);
}

void ResultsList::sortItems (ItemList& list) const
{
    // A stable sort keeps the incoming order among items that ContentItem::compare ranks equal.
    std::stable_sort (list.begin(),
                      list.end(),
                      [] (const ContentItem* a, const ContentItem* b) { return ContentItem::compare (*a, *b) < 0; });
}

// Returns the listed object for an item. That is the same pointer if it is listed; otherwise it is
// a listed item whose ContentItemRef equals the item's, such as a new object for the same item
// after a rescan. It returns null if neither is found.
ContentItem* ResultsList::findListed (const ContentItem* item) const
{
    if (item == nullptr)
        return nullptr;

    const auto& shown = getItems();

    if (shown.contains (item))
        return const_cast<ContentItem*> (item);

    const ContentItemRef ref (item);

    for (auto* listed : shown)
        if (ContentItemRef (listed) == ref)
            return listed;

    return nullptr;
}

void ResultsList::setItems (const juce::Array<ContentItem*>& newItems)
{
    items.clearQuick();
    items.ensureStorageAllocated (newItems.size());

    for (auto* item : newItems)
        items.add (item);

    sortItems (items);

    // What was selected carries over: the same objects, or after a rescan the items of the same source and exact
    // name. The look-ups are built only when something is to be carried.
    std::unordered_set<const ContentItem*> listed;
    std::map<ContentItemRef, ContentItem*> byRef;

    // carry maps an old item to its object in the new listing. The pointer set and the ref map are
    // filled only on first need.
    const auto carry = [&] (const ContentItem* old) -> ContentItem*
    {
        if (old == nullptr)
            return nullptr;

        if (listed.empty())
            listed.insert (items.begin(), items.end());

        if (listed.count (old) > 0)
            return const_cast<ContentItem*> (old);

        if (byRef.empty())
            for (auto* item : items)
                byRef.emplace (ContentItemRef (item), item);

        const auto found = byRef.find (ContentItemRef (old));
        return found != byRef.end() ? found->second : nullptr;
    };

    const auto carryAll = [&] (ItemList& list)
    {
        ItemList kept;

        // Items that map to the same new object collapse into one entry, and items that map to
        // nothing are dropped.
        for (auto* item : list)
            if (auto* now = carry (item))
                kept.addIfNotAlreadyThere (now);

        list = kept;
    };

    // While only edited items are shown, that list is also carried over to the new objects and
    // sorted again.
    if (editedItemsOnly)
    {
        carryAll (editedItems);
        sortItems (editedItems);
    }

    const auto& shown = getItems();
    const auto inShown = [&] (ContentItem* item) { return item != nullptr && shown.contains (item) ? item : nullptr; };

    carryAll (selection);

    // Selected items that are no longer shown are dropped. The loop runs backwards so each removal
    // leaves the remaining indices valid.
    for (int i = selection.size(); --i >= 0;)
        if (!shown.contains (selection.getUnchecked (i)))
            selection.remove (i);

    currentItem = carry (currentItem.get());

    // If the current item did not survive, the first remaining selected item takes its place, or
    // null when the selection is empty.
    if (!selection.contains (currentItem.get()))
        currentItem = selection.getFirst();

    // The cursor and the anchor are kept only while they are still shown.
    cursorItem = inShown (carry (cursorItem.get()));
    anchorItem = inShown (carry (anchorItem.get()));

    // A delete sets pendingIndex. Once the listing has shrunk, the item now at the first deleted
    // position becomes the only selection, or the last item if the list got shorter. Example:
    // deleting items 5 and 6 out of 7 leaves five items, so index 5 is clamped to 4.
    if (pendingIndex >= 0)
    {
        if (!shown.isEmpty())
        {
            currentItem = shown[juce::jmin (pendingIndex, shown.size() - 1)];
            selection.clearQuick();
            selection.add (currentItem.get());
        }

        pendingIndex = -1;
    }

    // notify is false because carrying the selection over is not a user change, so
    // onSelectionChanged is not called.
    selectionUpdated (false);
    layoutRows();

    // The item info may have gained or lost its item: the browser shows or hides its pane.
    if (onLayoutNeeded)
        onLayoutNeeded();
}

void ResultsList::select (ContentItem* item, bool exclusive, bool notify)
{
    // With exclusive set, the item becomes the whole selection. Otherwise it toggles, except that
    // an item that is the only selection is not removed.
    if (exclusive)
        selection.clearQuick();

    // A null or unlisted item leaves an exclusive select with an empty selection and no current
    // item.
    if (item != nullptr && getItems().contains (item))
    {
        if (selection.contains (item) && selection.size() > 1)
            selection.removeObject (item);
        else
            selection.addIfNotAlreadyThere (item);

        anchorItem = item;
    }

    currentItem = selection.getLast();
    // The cursor is dropped, so the next arrow key moves from the new current item.
    cursorItem = nullptr;
    scrollToItem (currentItem.get());
    selectionUpdated (notify);
}

void ResultsList::selectionUpdated (bool notify)
{
    // The item info ignores this call while one of its edits is running.
    if (itemInfo != nullptr)
        itemInfo->setItems (currentItem.get(), selection);

    container.repaint();

    if (notify && onSelectionChanged)
        onSelectionChanged();
}

void ResultsList::selectRelative (bool extend, int delta, bool noClamp)
{
    const auto& shown = getItems();

    if (delta == 0 || shown.isEmpty())
        return;

    // Moves from the cursor if there is one, otherwise from the current item. With neither listed,
    // a forward step lands on the first item and a backward step on the last.
    auto* reference = cursorItem != nullptr ? cursorItem.get() : currentItem.get();
    const auto position = reference != nullptr ? shown.indexOf (reference) : -1;
    auto target = position + delta;

    if (position < 0)
        target = delta > 0 ? 0 : shown.size() - 1;

    // A target past either end is clamped to the list, unless noClamp is set, in which case
    // nothing happens.
    if (target < 0 || target >= shown.size())
    {
        if (noClamp)
            return;

        target = juce::jlimit (0, shown.size() - 1, target);
    }

    auto* targetItem = shown.getObjectPointerUnchecked (target);

    // Extending leaves currentItem in place; a plain move selects only when the target is a
    // different item.
    if (extend)
        extendTo (targetItem);
    else if (targetItem != currentItem.get())
        select (targetItem, true, true);
}

// Selects the unbroken range between the anchor and the item in listing order. For example, an
// anchor at 3 and an item at 1 select 1, 2 and 3.
void ResultsList::extendTo (ContentItem* item)
{
    const auto& shown = getItems();
    const auto end = shown.indexOf (item);

    if (end < 0)
        return;

    // A missing or unlisted anchor falls back to the current item, and then to the item itself.
    if (anchorItem == nullptr || !shown.contains (anchorItem.get()))
        anchorItem = currentItem != nullptr ? currentItem.get() : item;

    const auto start = shown.indexOf (anchorItem.get());
    selection.clearQuick();

    for (int i = juce::jmin (start, end); i <= juce::jmax (start, end); ++i)
        selection.add (shown.getUnchecked (i));

    // The cursor moves to the far end, so repeated shift-arrows grow or shrink the range from
    // there.
    cursorItem = item;

    // The current item stays if it lies inside the range; otherwise the last item of the range
    // becomes current.
    if (!selection.contains (currentItem.get()))
        currentItem = selection.getLast();

    scrollToItem (item);
    selectionUpdated (false);
}

void ResultsList::selectAll()
{
    selection = getItems();

    // The current item is kept if already selected; otherwise the last listed item becomes
    // current.
    if (!selection.contains (currentItem.get()))
        currentItem = selection.getLast();

    selectionUpdated (false);
}

void ResultsList::clearSelection()
{
    selection.clearQuick();
    currentItem = cursorItem = anchorItem = nullptr;
    selectionUpdated (false);
}

void ResultsList::showEditedItems (const ItemList& edited)
{
    // The list is limited to the given items in sorted order, and the selection is left as it is.
    editedItems = edited;
    sortItems (editedItems);
    editedItemsOnly = true;
    layoutRows();
}

void ResultsList::showAllItems()
{
    if (!editedItemsOnly)
        return;

    editedItemsOnly = false;
    editedItems.clearQuick();
    layoutRows();
    scrollToItem (currentItem.get());
}

//==============================================================================
void ResultsList::resized()
{
    viewport.setBounds (getListArea());
    layoutRows();
}

void ResultsList::layoutRows()
{
    // Rows fill the viewport height less the scroll bar. The width is split evenly into as many
    // columns as fit at minimumColumnWidth; for example, a width of 700 with a minimum of 200
    // gives 3 columns of 233.
    const auto visibleHeight = juce::jmax (0, viewport.getHeight() - scrollBarThickness);
    const auto visibleWidth = juce::jmax (1, viewport.getWidth());
    const auto oldRows = rowsPerColumn, oldWidth = columnWidth;
    rowsPerColumn = juce::jmax (1, visibleHeight / rowHeight);
    columnWidth = visibleWidth / juce::jmax (1, visibleWidth / minimumColumnWidth);
    const auto columns = (getItems().size() + rowsPerColumn - 1) / rowsPerColumn;
    // The container is at least as wide as the view. With 25 items and 10 rows per column, it is 3
    // columns wide.
    container.setSize (juce::jmax (visibleWidth, columns * columnWidth), rowsPerColumn * rowHeight);
    container.repaint();

    // The columns moved: the current item stays in view.
    if (oldRows != rowsPerColumn || oldWidth != columnWidth)
        scrollToItem (currentItem.get());
}

void ResultsList::scrollToItem (const ContentItem* item)
{
    // Scrolls only sideways, because a column's rows fit the view height. A row already in view
    // leaves the position as it is.
    const auto index = indexOf (item);

    if (index < 0)
        return;

    const auto bounds = container.getRowBounds (index);
    const auto view = viewport.getViewArea();

    if (bounds.getX() < view.getX())
        viewport.setViewPosition (bounds.getX(), 0);
    else if (bounds.getRight() > view.getRight())
        viewport.setViewPosition (bounds.getRight() - view.getWidth(), 0);
}

void ResultsList::paint (juce::Graphics& g)
{
    g.setColour (BrowserColours::paneBackground (*theme).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);

    if (getItems().isEmpty())
    {
        g.setColour (BrowserColours::dimText (*theme));
        g.setFont (GuiFonts::getFont (13.0f));
        g.drawText ("No presets found", getLocalBounds().withTrimmedBottom (scrollBarThickness),
                    juce::Justification::centred);
    }
}

void ResultsList::paintOverChildren (juce::Graphics& g)
{
    if (!fileDragOver)
        return;

    g.setColour (BrowserColours::accent (*theme));
    g.drawRoundedRectangle (getLocalBounds().withTrimmedBottom (scrollBarThickness).toFloat().reduced (1.0f), 4.0f, 2.0f);
}

void ResultsList::enablementChanged() { repaint(); }

bool ResultsList::keyPressed (const juce::KeyPress& key)
{
    if (!isEnabled())
        return false;

    const auto shift = key.getModifiers().isShiftDown();
    const auto code = key.getKeyCode();

    // Up and down move one item. Left and right move one column, that is rowsPerColumn items. Left
    // before the first column does nothing, and right past the end clamps to the last item unless
    // shift is held.
    if (code == juce::KeyPress::upKey)
        selectRelative (shift, -1, false);
    else if (code == juce::KeyPress::downKey)
        selectRelative (shift, 1, false);
    else if (code == juce::KeyPress::leftKey)
        selectRelative (shift, -rowsPerColumn, true);
    else if (code == juce::KeyPress::rightKey)
        selectRelative (shift, rowsPerColumn, shift);
    else if (code == juce::KeyPress::returnKey && key.getModifiers().isCtrlDown())
    {
        // Ctrl+Return renames the current item unless that item is read-only.
        if (currentItem != nullptr && !currentItem->isReadOnly())
            openRenameWindow (*currentItem);
    }
    else if (key == juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0))
        selectAll();
    else if (code == juce::KeyPress::deleteKey)
        openDeleteConfirmation();
    else
        return false;

    return true;
}

//==============================================================================
void ResultsList::showItemMenu (ContentItem& clicked)
{
    // Delete is enabled only if no selected item is read-only. The pin and favourite entries need
    // every selected item to carry attributes. Rename needs a single selection and a clicked item
    // that is not read-only.
    bool anyReadOnly = false, allMarks = !selection.isEmpty();

    for (auto* item : selection)
    {
        anyReadOnly = anyReadOnly || item->isReadOnly();
        allMarks = allMarks && item->hasAttributes();
    }

    // The clicked item is kept, so a later rename finds it again through findListed even if the
    // listing changed in between.
    menuItem = &clicked;
    menu = std::make_unique<PopupMenuEx>();
    menu->addItem (selectAllId, "Select All");
    menu->addItem (renameId, "Rename", !clicked.isReadOnly() && selection.size() < 2);
    menu->addItem (deleteId, selection.size() > 1 ? "Delete items" : "Delete", !anyReadOnly);
    menu->addSeparator();
    menu->addItem (pinId, "Pin", allMarks);
    menu->addItem (unpinId, "Unpin", allMarks);
    menu->addSeparator();
    menu->addItem (setFavouriteId, "Set favorite", allMarks);
    menu->addItem (clearFavouriteId, "Clear favorite", allMarks);
    menu->addListener (this);

    const auto index = indexOf (&clicked);
    // The menu opens at the clicked row, or over the whole list when that item is no longer
    // listed.
    const auto area = index >= 0 ? getLocalArea (&container, container.getRowBounds (index)) : getLocalBounds();
    menu->showAt (*this, area);
}

void ResultsList::itemChosen (PopupMenuEx&, int id, const juce::String&)
{
    switch (id)
    {
        case selectAllId:
            selectAll();
            break;
        case renameId:
            if (auto* item = findListed (menuItem.get()))
                openRenameWindow (*item);
            break;
        case deleteId:
            openDeleteConfirmation();
            break;
        case pinId:
        case unpinId:
            for (auto* item : selection)
                item->setPinned (id == pinId);
            break;
        case setFavouriteId:
        case clearFavouriteId:
            for (auto* item : selection)
                item->setFavourite (id == setFavouriteId);
            break;
        default:
            break;
    }

    // Repaints so the pin and star marks show the change.
    container.repaint();
}

void ResultsList::openRenameWindow (ContentItem& item)
{
    // The item's own name is not taken: a change of letter case alone is a rename like any other.
    juce::StringArray names;

    for (auto* other : item.source->getItems())
        if (other != &item)
            names.add (other->name);

    // The answer comes back through alertClosed, which uses itemUnderRename. Any earlier rename
    // window is destroyed before the new one is made.
    itemUnderRename = &item;
    renameWindow.reset();
    renameWindow = std::make_unique<Q7R::InputTextWindow> (this,
                                                           "Rename item",
                                                           "Enter new name:",
                                                           item.name,
                                                           names,
                                                           "Item already exists.",
                                                           false,
                                                           std::make_unique<FileNameInputFilter>());
    renameWindow->show();
}

void ResultsList::showFailure (const juce::String& title, const juce::String& text)
{
    failureReport.reset();
    failureReport = Q7R::AlertWindow::showMessage (this, title, text);
}

void ResultsList::openDeleteConfirmation()
{
    if (selection.isEmpty())
        return;

    for (auto* item : selection)
        if (item->isReadOnly())
            return;

    deleteConfirmation.reset();
    deleteConfirmation =
        Q7R::AlertWindow::showConfirmation (this, "Delete confirmation", "Do you want to delete selected files?");
}

void ResultsList::alertClosed (Q7R::AlertWindow* window, int result)
{
    // The closed window is recognised by comparing it with the three windows this list owns.
    if (window == failureReport.get())
    {
        failureReport.reset();
        return;
    }

    if (window == renameWindow.get())
    {
        // The window is moved out of its member, so it is destroyed when this returns, after its
        // entered text has been read.
        const auto closed = std::move (renameWindow);
        // The item is looked up again because the listing may have been rebuilt while the window
        // was open. An item that has vanished ends the rename.
        auto* item = findListed (itemUnderRename.get());
        itemUnderRename = nullptr;

        // The keys go back to the list, whatever the window's answer.
        if (isShowing())
            grabKeyboardFocus();

        if (result != Q7R::AlertWindow::okId || item == nullptr)
            return;

        const auto oldName = item->name;
        const auto newName = closed->getEnteredText();

        if (newName == oldName)
            return;

        if (!item->source->renameItem (oldName, newName))
        {
            showFailure ("Rename failed", "\"" + oldName + "\" could not be renamed to \"" + newName + "\".");
            return;
        }

        // The new name can change the item's place in sort order, so both lists are sorted again
        // and laid out before scrolling to the item.
        sortItems (items);
        sortItems (editedItems);
        selectionUpdated (false);
        layoutRows();
        scrollToItem (item);

        if (onItemNameChanged)
            onItemNameChanged (*item, oldName);
    }
    else if (window == deleteConfirmation.get())
    {
        const auto closed = std::move (deleteConfirmation);

        if (result == Q7R::AlertWindow::okId && !selection.isEmpty())
        {
            // The items go away with their listing: keep what identifies them first.
            std::vector<ContentItemRef> doomed;
            // first starts past the end and ends at the lowest index in the selection, which
            // setItems then uses to choose the next selection.
            int first = getItems().size();

            for (auto* item : selection)
            {
                first = juce::jmin (first, indexOf (item));
                doomed.emplace_back (item);
            }

            pendingIndex = first;
            selection.clearQuick();
            // The selection and the item info are cleared before deleting, so neither keeps
            // pointing at items that their source removes.
            currentItem = cursorItem = anchorItem = nullptr;

            if (itemInfo != nullptr)
                itemInfo->setItems (nullptr, {});

            juce::StringArray failed;

            // Each delete goes by the source and name from the saved refs, and all failures are
            // gathered into one message.
            for (auto& ref : doomed)
                if (!ref.source->deleteItem (ref.name))
                    failed.add (ref.name);

            if (!failed.isEmpty())
                showFailure ("Delete failed", "Could not delete:\n" + failed.joinIntoString ("\n"));

            if (onItemsDeleted)
                onItemsDeleted();
        }

        // The list goes back to showing all items, whatever the answer was.
        showAllItems();

        if (isShowing())
            grabKeyboardFocus();
    }
}

//==============================================================================
bool ResultsList::isInterestedInFileDrag (const juce::StringArray& files)
{
    return isInterestedInFiles != nullptr && isInterestedInFiles (files);
}

void ResultsList::fileDragEnter (const juce::StringArray&, int, int)
{
    // The flag makes paintOverChildren draw the accent outline until the drag leaves or the files
    // are dropped.
    fileDragOver = true;
    repaint();
}

void ResultsList::fileDragExit (const juce::StringArray&)
{
    fileDragOver = false;
    repaint();
}

void ResultsList::filesDropped (const juce::StringArray& files, int, int)
{
    fileDragOver = false;
    repaint();

    if (onFilesDropped)
        onFilesDropped (files);
}

// Lists at most five names in natural order, then a count line; for example, eight selected names
// give five names and "+ 3 more".
juce::StringArray ResultsList::getDragLines() const
{
    juce::StringArray names;

    for (auto* item : selection)
        names.add (item->name);

    names.sortNatural();
    constexpr int shownNames = 5;

    if (names.size() > shownNames)
    {
        const auto more = names.size() - shownNames;
        names.removeRange (shownNames, names.size());
        names.add ("+ " + juce::String (more) + " more");
    }

    return names;
}

void ResultsList::startItemDrag()
{
    const auto lines = getDragLines();
    const auto font = GuiFonts::getFont (13.0f);
    // The image is as wide as the longest line plus 16 pixels, but at least 40, and one row high
    // per line plus 4.
    int width = 40;

    for (auto& line : lines)
        width = juce::jmax (width, (int)std::ceil (font.getStringWidthFloat (line)) + 16);

    juce::Image image (juce::Image::ARGB, width, lines.size() * rowHeight + 4, true);
    {
        juce::Graphics g (image);
        g.setColour (BrowserColours::accent (*theme).withAlpha (0.75f));
        g.fillRoundedRectangle (image.getBounds().toFloat(), 4.0f);
        g.setColour (BrowserColours::accentText (*theme));
        g.setFont (font);

        for (int i = 0; i < lines.size(); ++i)
            g.drawText (lines[i], 8, 2 + i * rowHeight, width - 16, rowHeight, juce::Justification::centredLeft);
    }

    // The image is dragged from the container. Passing true allows a drop outside the application,
    // where shouldDropFilesWhenDraggedExternally supplies the files.
    startDragging ("ContentItems", &container, juce::ScaledImage (image), true);
}

// Exports each selected item into exportFolder through its source, and returns only the paths of
// files that exist afterwards.
juce::StringArray ResultsList::exportSelection() const
{
    juce::StringArray files;

    for (auto* item : selection)
    {
        const auto file = item->source->exportItem (item->name, exportFolder);

        if (file.existsAsFile())
            files.add (file.getFullPathName());
    }

    return files;
}

bool ResultsList::shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails&,
                                                        juce::StringArray& files,
                                                        bool& canMoveFiles)
{
    // There is no external drop without an export folder or when nothing was exported. The files
    // are offered as copies and never moved.
    if (exportFolder == juce::File())
        return false;

    files = exportSelection();
    canMoveFiles = false;
    return !files.isEmpty();
}

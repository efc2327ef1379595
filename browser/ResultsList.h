#pragma once

#include "browser/BrowserWidgets.h"
#include "dialogs/AlertWindow.h"
#include "dialogs/InputTextWindow.h"
#include "dialogs/PopupMenuEx.h"
#include "presets/ContentItem.h"

class ItemInfo;

/** The centre of the preset browser: the found presets in columns of 20-pixel rows that scroll sideways. The
    user selects one or several (Shift and Cmd as usual), which loads the last one selected; renames, deletes,
    pins and marks favourites; drops preset files in; and drags presets out to other programs as files.

    The rows are drawn by one component rather than one component each, so that ten thousand presets list as
    quickly as ten. The items come from the sources' listings: the browser hands in a new listing whenever a
    source rebuilt its list, and the list keeps its selection by each item's source and exact name. Every item
    held here is counted, so one that its source dropped meanwhile stays readable until the new listing comes. */
class ResultsList : public juce::Component,
                    public Q7R::AlertWindow::Caller,
                    public juce::FileDragAndDropTarget,
                    public juce::DragAndDropContainer,
                    public PopupMenuEx::Listener,
                    private GlobalGuiTheme::Listener
{
public:
    static constexpr int rowHeight = 20;
    static constexpr int minimumColumnWidth = 190;
    static constexpr int scrollBarThickness = 10;
    static constexpr int dragDelayMs = 125;
    static constexpr int dragDistance = 21;

    // Item menu ids.
    static constexpr int pinId = 1;
    static constexpr int unpinId = 2;
    static constexpr int setFavouriteId = 5;
    static constexpr int clearFavouriteId = 6;

    using ItemList = juce::ReferenceCountedArray<ContentItem>;
    static constexpr int selectAllId = 10;
    static constexpr int renameId = 11;
    static constexpr int deleteId = 12;

    /** Holds and draws the rows; the viewport scrolls it. */
    class Containter : public juce::Component
    {
    public:
        explicit Containter (ResultsList& list);

        /** The listed position under a point, or -1. */
        int getIndexAt (juce::Point<int> position) const;
        juce::Rectangle<int> getRowBounds (int index) const;
        juce::Rectangle<int> getPinBounds (int index) const;
        juce::Rectangle<int> getFavouriteBounds (int index) const;

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;

    private:
        void setHovered (int index);
        bool isOnMark (int index, juce::Point<int> position) const;

        ResultsList& list;
        int hovered = -1;
        int pressedIndex = -1;
        bool dragStarted = false;
        bool selectionHandled = false;
        juce::uint32 pressTime = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Containter)
    };

    ResultsList();
    ~ResultsList() override;

    void setItemInfo (ItemInfo* info) noexcept { itemInfo = info; }

    /** Replaces the listing: sorted, the selection keeps what is still listed; nothing is loaded. */
    void setItems (const juce::Array<ContentItem*>& newItems);
    /** The listed items, in order. */
    const ItemList& getItems() const noexcept { return editedItemsOnly ? editedItems : items; }
    const ItemList& getSelection() const noexcept { return selection; }
    ContentItem* getCurrentItem() const noexcept { return currentItem.get(); }
    int indexOf (const ContentItem* item) const { return getItems().indexOf (item); }

    void select (ContentItem* item, bool exclusive, bool notify);
    void selectRelative (bool extend, int delta, bool noClamp);
    void extendTo (ContentItem* item);
    void selectAll();
    void clearSelection();
    bool isSelected (const ContentItem* item) const { return selection.contains (item); }

    int getRowsPerColumn() const noexcept { return rowsPerColumn; }
    int getColumnWidth() const noexcept { return columnWidth; }
    int getPendingIndex() const noexcept { return pendingIndex; }
    /** Brings the item's column into view. */
    void scrollToItem (const ContentItem* item);

    /** While the item info edits: only its items are listed. */
    void showEditedItems (const ItemList& edited);
    void showAllItems();
    bool isShowingEditedItemsOnly() const noexcept { return editedItemsOnly; }

    void openRenameWindow (ContentItem& item);
    void openDeleteConfirmation();
    void showItemMenu (ContentItem& clicked);
    Q7R::InputTextWindow* getRenameWindow() const noexcept { return renameWindow.get(); }
    Q7R::AlertWindow* getDeleteConfirmation() const noexcept { return deleteConfirmation.get(); }
    PopupMenuEx* getOpenMenu() const noexcept { return menu.get(); }
    Q7R::AlertWindow* getFailureReport() const noexcept { return failureReport.get(); }

    /** Where items dragged out of the plug-in are exported; empty: no drag out. */
    void setExportFolder (const juce::File& folder) { exportFolder = folder; }

    // Callbacks.
    std::function<void()> onSelectionChanged;
    std::function<void()> onLayoutNeeded;
    std::function<void()> onItemDoubleClicked;
    std::function<void (ContentItem& item, const juce::String& oldName)> onItemNameChanged;
    std::function<void()> onItemsDeleted;
    /** File drags and drops go to the browser's import. */
    std::function<bool (const juce::StringArray& files)> isInterestedInFiles;
    std::function<void (const juce::StringArray& files)> onFilesDropped;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void enablementChanged() override;

    void alertClosed (Q7R::AlertWindow* window, int result) override;
    void itemChosen (PopupMenuEx&, int id, const juce::String&) override;
    void menuDismissed (PopupMenuEx&) override {}

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray&, int, int) override;
    void fileDragExit (const juce::StringArray&) override;
    void filesDropped (const juce::StringArray& files, int, int) override;
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails&,
                                               juce::StringArray& files,
                                               bool& canMoveFiles) override;

    /** The picture shown while dragging: the selected names, at most five, then "+ n more". */
    juce::StringArray getDragLines() const;
    void startItemDrag();

    /** The items that would be exported for a drag out: each selected item's file in the export folder. */
    juce::StringArray exportSelection() const;

private:
    friend class Containter;

    void themeChanged() override { repaint(); }
    void sortItems (ItemList& list) const;
    /** The listed item that is this one: the same object, or the item of the same source and exact name that a
        rescan put in its place; null when it is no longer listed. */
    ContentItem* findListed (const ContentItem* item) const;
    void selectionUpdated (bool notify);
    void layoutRows();
    void showFailure (const juce::String& title, const juce::String& text);
    juce::Rectangle<int> getListArea() const { return getLocalBounds(); }

    ItemInfo* itemInfo = nullptr;
    juce::Viewport viewport;
    Containter container{*this};

    ItemList items;
    ItemList editedItems;
    ItemList selection;
    ContentItem::Ptr currentItem;
    ContentItem::Ptr cursorItem;
    ContentItem::Ptr anchorItem;
    int pendingIndex = -1;
    int rowsPerColumn = 1;
    int columnWidth = minimumColumnWidth;
    bool fileDragOver = false;
    bool editedItemsOnly = false;
    juce::File exportFolder;

    std::unique_ptr<Q7R::AlertWindow> deleteConfirmation;
    std::unique_ptr<Q7R::InputTextWindow> renameWindow;
    std::unique_ptr<Q7R::AlertWindow> failureReport;
    ContentItem::Ptr itemUnderRename;
    std::unique_ptr<PopupMenuEx> menu;
    ContentItem::Ptr menuItem;

    GlobalGuiTheme::Link theme{*this, *this};
    juce::SharedResourcePointer<BrowserIcons::Cache> icons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResultsList)
};

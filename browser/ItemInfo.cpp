/*
 * Shows the selected presets' name, tags, author and description in a scrolling column, and lets
 * one section at a time be edited. Each Header swaps its edit button for confirm and cancel
 * buttons while editing, and ItemInfo wires these buttons to setEditMode, confirmEdit and
 * cancelEdit. Starting an edit records the selected items as ContentItemRefs and, for a text
 * section, the text before the edit. confirmEdit writes the result through each item's source, and
 * both confirm and cancel go back to noEdit and show the items again. Layout places the sections
 * one under another inside a viewport, in one pass whose total height sizes the content.
 */
#include "browser/ItemInfo.h"

#include "presets/ContentSource.h"
#include "skin/look/GuiFonts.h"

//==============================================================================
ItemInfo::Header::ButtonOK::ButtonOK()
    : IconButton ("Confirm", BrowserIcons::tick)
{
}

ItemInfo::Header::Header (const juce::String& headerTitle, bool withAddButton)
    : PaneBlockHeader (headerTitle, withAddButton)
{
    editButton.setTooltip ("Edit");
    confirmButton.setTooltip ("Confirm");
    cancelButton.setTooltip ("Cancel");
    editButton.onClick = [this]
    {
        if (onEdit)
            onEdit();
    };
    confirmButton.onClick = [this]
    {
        if (onConfirm)
            onConfirm();
    };
    cancelButton.onClick = [this]
    {
        if (onCancel)
            onCancel();
    };
    // The buttons are added hidden, and updateButtons makes visible only those that fit the
    // current editable and editing state.
    addChildComponent (editButton);
    addChildComponent (confirmButton);
    addChildComponent (cancelButton);
    updateButtons();
}

void ItemInfo::Header::setEditable (bool canEdit)
{
    editable = canEdit;
    updateButtons();
}

void ItemInfo::Header::setEditing (bool isEditing)
{
    editing = isEditing;
    updateButtons();
}

// Edit shows only when the section is editable and not being edited. Confirm, cancel and any add
// button show only while editing. resized then places the buttons again.
void ItemInfo::Header::updateButtons()
{
    editButton.setVisible (editable && !editing);
    confirmButton.setVisible (editing);
    cancelButton.setVisible (editing);

    if (auto* add = getAddButton())
        add->setVisible (editing);

    resized();
}

// After the base class, space is taken from the right of area. While editing, that is a 4 pixel
// gap, then cancel and confirm, each a square as tall as the area. Otherwise the edit button alone
// takes a square, inset by 2.
void ItemInfo::Header::layoutButtons (juce::Rectangle<int>& area)
{
    PaneBlockHeader::layoutButtons (area);
    const auto size = area.getHeight();

    if (editing)
    {
        area.removeFromRight (4);
        cancelButton.setBounds (area.removeFromRight (size).reduced (1));
        confirmButton.setBounds (area.removeFromRight (size).reduced (1));
    }
    else
    {
        editButton.setBounds (area.removeFromRight (size).reduced (2));
    }
}

//==============================================================================
ItemInfo::ItemInfo()
{
    nameLabel.setFont (GuiFonts::getFont (15.0f, true));
    nameLabel.setMinimumHorizontalScale (0.8f);
    moreLabel.setFont (GuiFonts::getFont (12.5f));

    // The tags section shows no operators and no tag menu, and its structural edits are reported
    // through onDesignEdited.
    tags.setOperatorsShown (false);
    tags.setTagMenuAllowed (false);
    tags.onDesignChanged = [this]
    {
        if (onDesignEdited)
            onDesignEdited();
    };
    // Adding a tag, removing a group and reordering groups use the same handler as a design
    // change.
    tags.onTagAdded = tags.onDesignChanged;
    tags.onGroupRemoved = tags.onDesignChanged;
    tags.onGroupsReordered = tags.onDesignChanged;
    tags.onGroupNameChanged = [this] (const juce::String&, const juce::String&)
    {
        if (onDesignEdited)
            onDesignEdited();
    };
    // Switching a tag only repaints; confirmEdit is what applies the choice to the items.
    tags.onStateChanged = [this] { tags.repaint(); };

    author.setInputRestrictions (maxAuthorLength);
    desc.setInputRestrictions (maxDescriptionLength);
    desc.setMultiLine (true, true);
    desc.setReturnKeyStartsNewLine (true);
    desc.setScrollbarsShown (true);

    // Both editors start read-only with no caret, and setEditMode unlocks only the one being
    // edited.
    for (auto* editor : {&author, &desc})
    {
        editor->setFontHeight (13.0f);
        editor->setReadOnly (true);
        editor->setCaretVisible (false);
        editor->setIndents (4, 3);
    }

    // Return confirms only in the author field; in the description it starts a new line. Escape
    // cancels in both.
    author.onReturnKey = [this] { confirmEdit(); };
    author.onEscapeKey = [this] { cancelEdit(); };
    desc.onEscapeKey = [this] { cancelEdit(); };

    struct SectionWiring
    {
        Header* header;
        int mode;
    };

    for (auto [header, mode] : {SectionWiring{&tagsHeader, tagsEdit},
                                SectionWiring{&authorHeader, authorEdit},
                                SectionWiring{&descHeader, descriptionEdit}})
    {
        // The mode goes in through an init-capture, because a structured binding cannot be
        // captured directly before C++20.
        header->onEdit = [this, m = mode] { setEditMode (m); };
        header->onConfirm = [this] { confirmEdit(); };
        header->onCancel = [this] { cancelEdit(); };
        header->onExpandedChanged = [this] { layoutContent(); };
    }

    // The add button opens a menu with one entry, and itemChosen acts on that entry only while
    // tags are being edited.
    tagsHeader.onAdd = [this]
    {
        menu = std::make_unique<PopupMenuEx>();
        menu->addItem (addGroupId, "Add group");
        menu->addListener (this);

        if (auto* add = tagsHeader.getAddButton())
            menu->showAt (*add);
    };

    for (auto* c : std::initializer_list<juce::Component*>{
             &nameLabel, &moreLabel, &tagsHeader, &authorHeader, &descHeader, &tags, &author, &desc})
        content.addAndMakeVisible (c);

    // The viewport does not own the content, and only the vertical scroll bar is shown.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (8);
    addAndMakeVisible (viewport);

    themeChanged();
    showItems();
}

// Removes this as the listener of a menu that may still be open, before the menu member is
// destroyed.
ItemInfo::~ItemInfo()
{
    if (menu != nullptr)
        menu->removeListener (this);
}

void ItemInfo::themeChanged()
{
    nameLabel.setColour (juce::Label::textColourId, BrowserColours::text (*theme));
    moreLabel.setColour (juce::Label::textColourId, BrowserColours::dimText (*theme));
    repaint();
}

void ItemInfo::setItems (ContentItem* current, const juce::ReferenceCountedArray<ContentItem>& selection)
{
    // While an edit is running, a new selection is ignored, so confirmEdit writes to the items the
    // edit started with.
    if (editMode != noEdit)
        return;

    currentItem = current;
    selectedItems = selection;

    // The current item is always added to the selection, so the counts and flags in showItems
    // include it.
    if (currentItem != nullptr && !selectedItems.contains (currentItem.get()))
        selectedItems.add (currentItem.get());

    showItems();
}

void ItemInfo::setDesign (const FilterDesign& design)
{
    tags.setDesign (design);

    if (editMode != tagsEdit)
        updateTagsMode();

    layoutContent();
}

void ItemInfo::setPackageDesign (const FilterDesign& design) { tags.setPackageDesign (design); }

// Sorts the design's tags by how many selected items carry them. A tag carried by all items goes
// into the returned list, a tag carried by some goes into mixed, and a tag carried by none goes
// into neither. Example: three items with tag a on all three and tag b on one give on {a} and
// mixed {b}. With nothing selected, both lists stay empty.
juce::StringArray ItemInfo::computeTagLists (juce::StringArray& mixed) const
{
    juce::StringArray on;
    mixed.clear();

    if (selectedItems.isEmpty())
        return on;

    for (auto& tag : tags.getDesign().getAllTags())
    {
        int carriers = 0;

        for (auto* item : selectedItems)
            if (item->tags.contains (tag))
                ++carriers;

        if (carriers == selectedItems.size())
            on.add (tag);
        else if (carriers > 0)
            mixed.add (tag);
    }

    return on;
}

void ItemInfo::updateTagsMode()
{
    juce::StringArray mixed;
    const auto on = computeTagLists (mixed);
    // Package tags are locked only when at least one selected item is read-only.
    const auto locked = readOnly ? tags.getPackageDesign().getAllTags() : juce::StringArray();
    const auto editing = editMode == tagsEdit;
    // Tags can be switched, and the design edited, only in tags mode.
    tags.setMode (editing, editing, on, mixed, locked);
    tags.setDesignEditingAllowed (editing);
}

void ItemInfo::showItems()
{
    // readOnly becomes true if any selected item is read-only. allTaggable holds only when
    // something is selected and every selected item is taggable.
    readOnly = false;
    allTaggable = !selectedItems.isEmpty();

    for (auto* item : selectedItems)
    {
        readOnly = readOnly || item->isReadOnly();
        allTaggable = allTaggable && item->isTaggable();
    }

    nameLabel.setText (currentItem != nullptr ? currentItem->name : juce::String(), juce::dontSendNotification);
    // With four selected items this reads "+ 3 more"; with one item or none it is empty.
    moreLabel.setText (selectedItems.size() > 1 ? "+ " + juce::String (selectedItems.size() - 1) + " more"
                                                : juce::String(),
                       juce::dontSendNotification);
    author.setText (currentItem != nullptr ? currentItem->author : juce::String(), false);
    desc.setText (currentItem != nullptr ? currentItem->desc : juce::String(), false);

    // Tags can be edited on any taggable selection, even a read-only one. Author and description
    // need a current item and no read-only item.
    tagsHeader.setEditable (allTaggable);
    authorHeader.setEditable (!readOnly && currentItem != nullptr);
    descHeader.setEditable (!readOnly && currentItem != nullptr);
    updateTagsMode();
    layoutContent();
}

void ItemInfo::setEditMode (int mode)
{
    if (mode == editMode)
        return;

    // Starting an edit needs a current item, while going back to noEdit is always allowed.
    if (mode != noEdit && currentItem == nullptr)
        return;

    editMode = mode;
    // The edited items are kept as refs taken from the selection at this moment. confirmEdit
    // resolves them again and skips any that have left their source.
    editedItems.clear();

    for (auto* item : selectedItems)
        editedItems.emplace_back (item);

    tagsHeader.setEditing (mode == tagsEdit);
    authorHeader.setEditing (mode == authorEdit);
    descHeader.setEditing (mode == descriptionEdit);

    for (auto* editor : {&author, &desc})
    {
        const auto editing = (editor == &author && mode == authorEdit) || (editor == &desc && mode == descriptionEdit);
        editor->setReadOnly (!editing);
        editor->setCaretVisible (editing);
    }

    // textBeforeEdit is set only for the text modes; confirmEdit compares the edited text against
    // it.
    if (mode == authorEdit)
        textBeforeEdit = author.getText();
    else if (mode == descriptionEdit)
        textBeforeEdit = desc.getText();

    updateTagsMode();
    setSectionsEnabled();
    layoutContent();

    // The edited section is scrolled fully into view.
    const auto* section = mode == tagsEdit ? static_cast<juce::Component*> (&tagsHeader)
                          : mode == authorEdit ? static_cast<juce::Component*> (&authorHeader)
                          : mode == descriptionEdit ? static_cast<juce::Component*> (&descHeader)
                                                    : nullptr;

    if (section != nullptr)
    {
        const auto* body = mode == tagsEdit ? static_cast<const juce::Component*> (&tags)
                           : mode == authorEdit ? static_cast<const juce::Component*> (&author)
                                                : static_cast<const juce::Component*> (&desc);
        // The header and its body together form the area that is brought into view.
        const auto area = section->getBounds().getUnion (body->getBounds());
        const auto view = viewport.getViewArea();

        // A section taller than the view shows from its header, which holds the confirm and cancel buttons.
        if (area.getHeight() > view.getHeight() || area.getY() < view.getY())
            viewport.setViewPosition (0, area.getY());
        else if (area.getBottom() > view.getBottom())
            viewport.setViewPosition (0, area.getBottom() - view.getHeight());
    }

    // Focus goes to the edited field only when it is showing; for example, it does not when the
    // field sits in a collapsed section.
    if (mode == authorEdit && author.isShowing())
        author.grabKeyboardFocus();
    else if (mode == descriptionEdit && desc.isShowing())
        desc.grabKeyboardFocus();

    if (onEditModeChanged)
        onEditModeChanged();
}

// While an edit is running, every other section is disabled; with noEdit, all sections are
// enabled.
void ItemInfo::setSectionsEnabled()
{
    tagsHeader.setEnabled (editMode == noEdit || editMode == tagsEdit);
    tags.setEnabled (editMode == noEdit || editMode == tagsEdit);
    authorHeader.setEnabled (editMode == noEdit || editMode == authorEdit);
    author.setEnabled (editMode == noEdit || editMode == authorEdit);
    descHeader.setEnabled (editMode == noEdit || editMode == descriptionEdit);
    desc.setEnabled (editMode == noEdit || editMode == descriptionEdit);
}

void ItemInfo::confirmEdit()
{
    if (editMode == noEdit)
        return;

    const auto mode = editMode;

    for (auto& ref : editedItems)
    {
        auto* item = ref.resolve();

        if (item == nullptr)
            continue;

        auto* source = ref.source;

        if (mode == authorEdit || mode == descriptionEdit)
        {
            // The trimmed text of the edited field is compared with the trimmed text from before
            // the edit. If they are equal, the loop stops and no item is written.
            const auto text = (mode == authorEdit ? author : desc).getText().trim();

            if (text == textBeforeEdit.trim())
                break;

            if (mode == authorEdit)
                source->setItemAuthor (item->name, text);
            else
                source->setItemDescription (item->name, text);
        }
        else if (mode == tagsEdit)
        {
            const auto& on = tags.getOnTags();
            const auto& mixed = tags.getMixedTags();
            const auto& locked = tags.getLockedTags();
            juce::StringArray newTags;

            // An item keeps each of its tags that is mixed, plus each of its locked tags that is
            // still on. Mixed tags thus stay as each item had them.
            for (auto& tag : item->tags)
                if (mixed.contains (tag) || (on.contains (tag) && locked.contains (tag)))
                    newTags.addIfNotAlreadyThere (tag);

            // Then every switched-on tag that is not locked is added. Example: item tags {a, m,
            // x}, on {a, p}, mixed {m} and no locked tags give {m, a, p}; x was switched off.
            for (auto& tag : on)
                if (!locked.contains (tag))
                    newTags.addIfNotAlreadyThere (tag);

            source->setItemTags (item->name, newTags);
        }
    }

    // The mode is reset before showItems, so the headers and tags show the non-editing state for
    // the updated items.
    setEditMode (noEdit);
    showItems();
}

void ItemInfo::cancelEdit()
{
    if (editMode == noEdit)
        return;

    setEditMode (noEdit);
    showItems();
}

void ItemInfo::itemChosen (PopupMenuEx&, int id, const juce::String&)
{
    // The entry is ignored if the tags edit has ended while the menu was open.
    if (id == addGroupId && editMode == tagsEdit)
        tags.addGroup();
}

//==============================================================================
int ItemInfo::layoutSections (int width)
{
    // Every section is placed at the running y even when hidden, but only visible sections move y
    // on. The gaps count only when there is an item, so with no item the height is 0. With an
    // item, one selection and all sections expanded, the height is
    // 24+6+header+4+tags+6+header+4+24+6+header+4+110.
    const auto has = currentItem != nullptr;
    int y = 0;
    const auto place = [&] (juce::Component& c, int height, bool visible)
    {
        c.setVisible (visible);
        c.setBounds (0, y, width, height);

        if (visible)
            y += height;
    };

    place (nameLabel, 24, has);
    place (moreLabel, 16, has && selectedItems.size() > 1);

    if (has)
        y += 6;

    place (tagsHeader, PaneBlockHeader::height, has);
    y += has ? 4 : 0;
    // A collapsed section keeps its header and hides its body.
    place (tags, tags.getHeightForWidth (width), has && tagsHeader.isExpanded());
    y += has ? 6 : 0;
    place (authorHeader, PaneBlockHeader::height, has);
    y += has ? 4 : 0;
    place (author, 24, has && authorHeader.isExpanded());
    y += has ? 6 : 0;
    place (descHeader, PaneBlockHeader::height, has);
    y += has ? 4 : 0;
    place (desc, 110, has && descHeader.isExpanded());
    return y;
}

void ItemInfo::layoutContent()
{
    // The sections' places depend on the width alone: one pass places them and gives the height.
    const auto width = juce::jmax (0, viewport.getMaximumVisibleWidth() - 2);
    // Sizing the content makes Content::resized call layoutContent again. A size equal to the
    // current one does not lead to another resized call, so the loop settles once the size stops
    // changing.
    content.setSize (width, layoutSections (width));
}

void ItemInfo::resized()
{
    viewport.setBounds (getLocalBounds());
    layoutContent();
}


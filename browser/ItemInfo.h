#pragma once

#include "browser/BrowserWidgets.h"
#include "browser/FilterComp.h"
#include "presets/ContentItem.h"

/** The right pane of the preset browser: the selected presets' name, tags, author and description, each
    section editable through its header's edit button and ended with confirm or cancel. */
class ItemInfo : public juce::Component, public PopupMenuEx::Listener, private GlobalGuiTheme::Listener
{
public:
    enum EditMode
    {
        noEdit = 0,
        tagsEdit = 1,
        authorEdit = 2,
        descriptionEdit = 3
    };

    static constexpr int maxAuthorLength = 64;
    static constexpr int maxDescriptionLength = 1024;
    static constexpr int addGroupId = 1;

    /** A section's title bar with its edit button, or, while editing, its confirm and cancel buttons. */
    class Header : public PaneBlockHeader
    {
    public:
        class ButtonOK : public IconButton
        {
        public:
            ButtonOK();
        };

        Header (const juce::String& title, bool withAddButton);

        void setEditable (bool canEdit);
        void setEditing (bool isEditing);
        bool isEditing() const noexcept { return editing; }

        IconButton& getEditButton() noexcept { return editButton; }
        ButtonOK& getConfirmButton() noexcept { return confirmButton; }
        IconButton& getCancelButton() noexcept { return cancelButton; }

        std::function<void()> onEdit;
        std::function<void()> onConfirm;
        std::function<void()> onCancel;

    protected:
        void layoutButtons (juce::Rectangle<int>& area) override;

    private:
        void updateButtons();

        IconButton editButton{"Edit", BrowserIcons::pencil};
        ButtonOK confirmButton;
        IconButton cancelButton{"Cancel", BrowserIcons::cross};
        bool editable = false;
        bool editing = false;
    };

    ItemInfo();
    ~ItemInfo() override;

    /** Shows the items; ignored while an edit is in progress (the edit keeps its items). */
    void setItems (ContentItem* current, const juce::ReferenceCountedArray<ContentItem>& selection);
    void setDesign (const FilterDesign& design);
    void setPackageDesign (const FilterDesign& design);

    /** Starts editing a section (1 tags, 2 author, 3 description); 0 cancels any edit. */
    void setEditMode (int mode);
    int getEditMode() const noexcept { return editMode; }
    void confirmEdit();
    void cancelEdit();

    bool hasItem() const noexcept { return currentItem != nullptr; }
    ContentItem* getCurrentItem() const noexcept { return currentItem.get(); }
    const juce::ReferenceCountedArray<ContentItem>& getSelectedItems() const noexcept { return selectedItems; }

    juce::String getNameText() const { return nameLabel.getText(); }
    juce::String getMoreText() const { return moreLabel.getText(); }
    const Header& getTagsHeader() const noexcept { return tagsHeader; }
    const Header& getAuthorHeader() const noexcept { return authorHeader; }
    const Header& getDescriptionHeader() const noexcept { return descHeader; }
    Header& getTagsHeader() noexcept { return tagsHeader; }
    Header& getAuthorHeader() noexcept { return authorHeader; }
    Header& getDescriptionHeader() noexcept { return descHeader; }
    FilterComp& getTagsComp() noexcept { return tags; }
    TextEditorEx& getAuthorEditor() noexcept { return author; }
    TextEditorEx& getDescriptionEditor() noexcept { return desc; }
    PopupMenuEx* getOpenMenu() const noexcept { return menu.get(); }

    std::function<void()> onEditModeChanged;
    /** The user changed the design (groups, tags) through the tags section. */
    std::function<void()> onDesignEdited;

    void resized() override;

    void itemChosen (PopupMenuEx&, int id, const juce::String&) override;
    void menuDismissed (PopupMenuEx&) override {}

private:
    class Content : public juce::Component
    {
    public:
        explicit Content (ItemInfo& owner)
            : info (owner)
        {
        }
        void resized() override { info.layoutContent(); }

    private:
        ItemInfo& info;
    };

    void themeChanged() override;
    void showItems();
    void updateTagsMode();
    void layoutContent();
    /** Places the sections one under another at the width; returns their height. */
    int layoutSections (int width);
    void setSectionsEnabled();
    juce::StringArray computeTagLists (juce::StringArray& mixed) const;

    // Counted: while an edit keeps them, their source may drop them.
    ContentItem::Ptr currentItem;
    juce::ReferenceCountedArray<ContentItem> selectedItems;
    /** What identifies the edited items, so that those gone from their source meanwhile are skipped. */
    std::vector<ContentItemRef> editedItems;
    bool readOnly = false;
    bool allTaggable = false;
    int editMode = noEdit;
    juce::String textBeforeEdit;

    juce::Label nameLabel, moreLabel;
    Header tagsHeader{"Tags", true};
    Header authorHeader{"Author", false};
    Header descHeader{"Description", false};
    FilterComp tags;
    TextEditorEx author{"AuthorTextEditor"};
    TextEditorEx desc{"DescTextEditor"};
    juce::Viewport viewport;
    Content content{*this};
    std::unique_ptr<PopupMenuEx> menu;

    GlobalGuiTheme::Link theme{*this, *this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemInfo)
};

#pragma once

#include "browser/BrowserWidgets.h"
#include "dialogs/AlertWindow.h"
#include "dialogs/InputTextWindow.h"
#include "dialogs/PopupMenuEx.h"
#include "presets/FilterDesign.h"
#include "skin/look/DefaultLookAndFeel.h"

#include <array>
#include <functional>

class FilterComp;
class FilterTagComp;

/** Draws the tag buttons: on tags in the accent colour, off tags in the off colour, mixed tags half and half. */
class TagButtonLAF : public DefaultLookAndFeel
{
public:
    using DefaultLookAndFeel::DefaultLookAndFeel;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
    juce::Font getTextButtonFont (juce::TextButton&, int) override;

private:
    juce::SharedResourcePointer<BrowserIcons::Cache> icons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TagButtonLAF)
};

//==============================================================================
/** One tag of a group as a button that cycles through its states when pressed. */
class FilterTagComp : public juce::TextButton
{
public:
    enum State
    {
        unset = -1,
        mixed = 0,
        on = 1,
        off = 2
    };

    static constexpr int height = 20;
    static constexpr int markWidth = 12;

    FilterTagComp (FilterComp& owner, const juce::String& tag);

    const juce::String& getTag() const noexcept { return tag; }
    int getState() const noexcept { return state; }
    int getStartState() const noexcept { return startState; }
    bool isLocked() const noexcept { return locked; }
    bool showsEditMarks() const noexcept { return editMarks; }

    /** Takes a state and its starting state; a tag whose state does not change keeps its starting state. */
    void setStates (int newState, int newStartState);
    void setLocked (bool isLocked) { locked = isLocked; }
    void setEditMarks (bool shown);

    /** The state a press moves to: mixed -> on -> off -> (the starting state when mixed or on, else on). */
    int getNextState() const;
    int getPreferredWidth();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}

private:
    FilterComp& owner;
    juce::String tag;
    int state = unset;
    int startState = unset;
    bool locked = false;
    bool editMarks = false;
    int textWidth = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterTagComp)
};

//==============================================================================
/** A group's "All"/"Any" switch. */
class FilterTagsOperatorComp : public juce::TextButton
{
public:
    FilterTagsOperatorComp();
    void setAll (bool all);
    bool isAll() const { return getToggleState(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterTagsOperatorComp)
};

//==============================================================================
/** One group of a filter design: its title, its operator and its tags flowing in rows. */
class FilterGroupComp : public juce::Component, private GlobalGuiTheme::Listener
{
public:
    static constexpr int titleHeight = 20;
    static constexpr int gap = 3;

    FilterGroupComp (FilterComp& owner, int groupIndex);
    ~FilterGroupComp() override;

    int getGroupIndex() const noexcept { return groupIndex; }
    const FilterDesign::Group& getGroup() const;
    juce::String getTitle() const;
    bool isPackageGroup() const;
    /** Whether the title opens the group menu now. */
    bool titleReacts() const;

    /** Sets every tag's state from the owner's lists. */
    void update();
    int getHeightForWidth (int width);

    FilterTagsOperatorComp& getOperator() noexcept { return operatorButton; }
    const juce::OwnedArray<FilterTagComp>& getTagComps() const noexcept { return tagComps; }
    FilterTagComp* findTag (const juce::String& tag) const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    void themeChanged() override { repaint(); }
    juce::Rectangle<int> getTitleArea() const { return getLocalBounds().removeFromTop (titleHeight); }

    FilterComp& owner;
    int groupIndex;
    FilterTagsOperatorComp operatorButton;
    juce::OwnedArray<FilterTagComp> tagComps;
    bool titleHovered = false;
    GlobalGuiTheme::Link theme{*this, *this};
    juce::SharedResourcePointer<BrowserIcons::Cache> icons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterGroupComp)
};

//==============================================================================
/** Shows a filter design as groups of tag buttons. The browser's filter pane uses it to switch tag conditions
    on and off and to edit the design (tag and group menus, name windows); the item info uses it to show and
    edit the tags of the selected presets (with mixed states and locks). */
class FilterComp : public juce::Component,
                   public Q7R::AlertWindow::Caller,
                   public PopupMenuEx::Listener
{
public:
    enum NameWindow
    {
        newGroupWindow = 0,
        newTagWindow,
        renameGroupWindow,
        renameTagWindow
    };

    // Tag menu ids.
    static constexpr int renameTagId = 1;
    static constexpr int removeTagId = 2;
    static constexpr int moveTagBaseId = 100;
    // Group menu ids.
    static constexpr int renameGroupId = 1;
    static constexpr int removeGroupId = 2;
    static constexpr int moveUpId = 3;
    static constexpr int moveDownId = 4;
    static constexpr int addTagId = 5;

    FilterComp();
    ~FilterComp() override;

    /** The design to show; every group is rebuilt. */
    void setDesign (const FilterDesign& design);
    const FilterDesign& getDesign() const noexcept { return design; }
    void setPackageDesign (const FilterDesign& packageDesign);
    const FilterDesign& getPackageDesign() const noexcept { return packageDesign; }
    bool isPackageGroup (const juce::String& groupName) const;
    bool isPackageTag (const juce::String& tag) const;

    /** Takes the tag lists (also as the starting lists) and the switches, and updates every group. */
    void setMode (bool tagsClickable,
                  bool editMarksShown,
                  const juce::StringArray& onTags,
                  const juce::StringArray& mixedTags,
                  const juce::StringArray& lockedTags);
    void setDesignEditingAllowed (bool allowed);
    bool isDesignEditingAllowed() const noexcept { return designEditingAllowed; }
    void setOperatorsShown (bool shown);
    bool areOperatorsShown() const noexcept { return operatorsShown; }
    void setTagMenuAllowed (bool allowed) { tagMenuAllowed = allowed; }
    bool isTagMenuAllowed() const noexcept { return tagMenuAllowed; }

    const juce::StringArray& getOnTags() const noexcept { return onTags; }
    const juce::StringArray& getMixedTags() const noexcept { return mixedTags; }
    const juce::StringArray& getStartOnTags() const noexcept { return startOnTags; }
    const juce::StringArray& getStartMixedTags() const noexcept { return startMixedTags; }
    const juce::StringArray& getLockedTags() const noexcept { return lockedTags; }
    bool areTagsClickable() const noexcept { return tagsClickable; }
    bool areEditMarksShown() const noexcept { return editMarksShown; }

    /** Starts the new-group flow: a name window with a unique default name. */
    void addGroup();

    FilterGroupComp* getGroupComp (int index) const { return groupComps[index]; }
    int getNumGroupComps() const noexcept { return groupComps.size(); }
    FilterTagComp* findTagComp (const juce::String& tag) const;

    int getHeightForWidth (int width);

    // Called by the tag, operator and group components.
    /** A left press on a tag: an enabled tag that is not locked moves to its next state. */
    void tagPressed (FilterTagComp& tagComp);
    void operatorClicked (FilterGroupComp& group);
    void showTagMenu (FilterTagComp& tagComp);
    void showGroupMenu (FilterGroupComp& group);

    PopupMenuEx* getOpenMenu() const noexcept { return menu.get(); }
    Q7R::InputTextWindow* getNameWindow (NameWindow kind) const noexcept { return nameWindows[(size_t)kind].get(); }

    /** The first of base, "base (1)", "base (2)", ... that is not taken (compared with case). */
    static juce::String makeUniqueName (const juce::String& base, const juce::StringArray& taken);

    // Callbacks.
    std::function<void()> onStateChanged;
    std::function<void()> onDesignChanged;
    std::function<void()> onTagAdded;
    std::function<void (const juce::String& oldName, const juce::String& newName)> onTagNameChanged;
    std::function<void (const juce::String& oldName, const juce::String& newName)> onGroupNameChanged;
    std::function<void()> onGroupsReordered;
    std::function<void()> onGroupRemoved;
    std::function<void (const juce::String& tag, const juce::String& group)> onTagsMoved;

    void alertClosed (Q7R::AlertWindow* window, int result) override;
    void itemChosen (PopupMenuEx& menu, int id, const juce::String& text) override;
    void menuDismissed (PopupMenuEx& menu) override;

    void resized() override;
    void enablementChanged() override;

    TagButtonLAF& getTagLookAndFeel() noexcept { return tagLookAndFeel; }

private:
    void rebuildGroups();
    void updateGroups();
    void openNameWindow (NameWindow kind,
                         const juce::String& title,
                         const juce::String& message,
                         const juce::String& initialText,
                         const juce::StringArray& forbidden,
                         const juce::String& errorText);
    juce::StringArray getGroupNames() const;
    int indexOfGroup (const juce::String& name) const;
    int findGroupOfTag (const juce::String& tag) const;
    int lastPackageGroupIndex() const;
    int lastNamedGroupIndex() const;
    void nameEntered (NameWindow kind, const juce::String& text);

    FilterDesign design;
    FilterDesign packageDesign;
    juce::OwnedArray<FilterGroupComp> groupComps;
    juce::StringArray onTags, mixedTags, startOnTags, startMixedTags, lockedTags;
    bool tagsClickable = true;
    bool editMarksShown = false;
    bool designEditingAllowed = false;
    bool tagMenuAllowed = false;
    bool operatorsShown = false;

    std::array<std::unique_ptr<Q7R::InputTextWindow>, 4> nameWindows;
    std::unique_ptr<PopupMenuEx> menu;
    bool menuIsForTag = false;
    juce::String menuTag;
    int menuGroup = -1;

    TagButtonLAF tagLookAndFeel{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterComp)
};

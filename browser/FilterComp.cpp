/*
 * Shows a FilterDesign as tag buttons grouped under titled blocks and lets the user set tag
 * states, switch each group between all and any, and edit groups and tags. setDesign copies the
 * design and rebuildGroups makes one FilterGroupComp per group index, each making one
 * FilterTagComp per tag; updateGroups then pushes the owner's on, mixed, start, locked, clickable
 * and mark settings into every tag. A left click on a tag goes to FilterComp::tagPressed, which
 * cycles the state, updates the on and mixed lists and fires onStateChanged. Right clicks and
 * title clicks open PopupMenuEx menus whose choices either edit the design at once or open a name
 * window; alertClosed feeds the typed text to nameEntered. Group comps read their group by index
 * through the owner, so every change to the number or order of groups is followed by
 * rebuildGroups.
 */
#include "browser/FilterComp.h"

#include "presets/TagList.h"
#include "skin/look/GuiFonts.h"

//==============================================================================
void TagButtonLAF::drawButtonBackground (juce::Graphics& g,
                                         juce::Button& button,
                                         const juce::Colour&,
                                         bool highlighted,
                                         bool)
{
    // Only FilterTagComp buttons get a background from this look-and-feel; any other button is
    // left unpainted.
    auto* tag = dynamic_cast<FilterTagComp*> (&button);

    if (tag == nullptr)
        return;

    const auto& t = getTheme();
    const auto alpha = button.isEnabled() ? 1.0f : 0.55f;
    auto onColour = BrowserColours::accent (t).withMultipliedAlpha (alpha);
    auto offColour = BrowserColours::offFill (t).withMultipliedAlpha (alpha);

    // Hover feedback only for tags that can be clicked, so a locked tag looks the same under the
    // mouse.
    if (highlighted && button.isEnabled() && !tag->isLocked())
    {
        onColour = onColour.brighter (0.15f);
        offColour = offColour.contrasting (0.08f);
    }

    const auto bounds = button.getLocalBounds().toFloat().reduced (0.5f);
    const auto state = tag->getState();

    // Anything that is not on, including mixed and unset, gets the off fill first.
    g.setColour (state == FilterTagComp::on ? onColour : offColour);
    g.fillRoundedRectangle (bounds, 3.0f);

    if (state == FilterTagComp::mixed)
    {
        // The lower half in the on colour: some of the items carry the tag.
        juce::Graphics::ScopedSaveState save (g);
        // The clip is rounded to whole pixels and undone by the saved state when the block ends,
        // so the marks below are drawn unclipped.
        g.reduceClipRegion (bounds.withTrimmedTop (bounds.getHeight() * 0.5f).toNearestInt());
        g.setColour (onColour);
        g.fillRoundedRectangle (bounds, 3.0f);
    }

    if (tag->showsEditMarks())
    {
        // A square of side markWidth - 2 centred in a strip markWidth + 2 wide at the right edge.
        const auto markArea = bounds.withLeft (bounds.getRight() - (float)FilterTagComp::markWidth - 2.0f)
                                  .withSizeKeepingCentre ((float)FilterTagComp::markWidth - 2.0f,
                                                          (float)FilterTagComp::markWidth - 2.0f);
        const auto markColour = state == FilterTagComp::on ? BrowserColours::accentText (t) : BrowserColours::text (t);

        // The lock mark takes precedence; the changed mark shows only while the state differs from
        // the state the edit started with.
        if (tag->isLocked())
            icons->draw (g, BrowserIcons::lock, markColour.withMultipliedAlpha (alpha), markArea);
        else if (state != tag->getStartState())
            icons->draw (g, BrowserIcons::changed, markColour.withMultipliedAlpha (alpha), markArea.reduced (1.5f));
    }
}

void TagButtonLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    auto* tag = dynamic_cast<FilterTagComp*> (&button);

    if (tag == nullptr)
        return;

    const auto& t = getTheme();
    const auto alpha = button.isEnabled() ? 1.0f : 0.6f;
    auto colour = tag->getState() == FilterTagComp::on ? BrowserColours::accentText (t) : BrowserColours::text (t);

    // A mixed tag is half off fill and half on fill, so neither of the usual text colours suits
    // both halves.
    if (tag->getState() == FilterTagComp::mixed)
    {
        // Readable on both halves.
        colour = t.isDark() ? juce::Colours::white : juce::Colours::black;
    }

    // The 6 px side padding and the strip left for the marks match the width getPreferredWidth
    // asks for.
    auto area = button.getLocalBounds().reduced (6, 0);

    if (tag->showsEditMarks())
        area.removeFromRight (FilterTagComp::markWidth);

    g.setColour (colour.withMultipliedAlpha (alpha));
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 1);
}

// The size ignores the button and height, which lets getPreferredWidth measure text before the tag
// is laid out.
juce::Font TagButtonLAF::getTextButtonFont (juce::TextButton&, int) { return GuiFonts::getFont (12.5f); }

//==============================================================================
FilterTagComp::FilterTagComp (FilterComp& ownerComp, const juce::String& tagText)
    : juce::TextButton (tagText)
    , owner (ownerComp)
    , tag (tagText)
{
    setWantsKeyboardFocus (false);
    // The look-and-feel belongs to the owner, which is why the owner's destructor deletes the
    // groups first.
    setLookAndFeel (&owner.getTagLookAndFeel());
}

void FilterTagComp::setStates (int newState, int newStartState)
{
    // Only a change of state stores the new start state and repaints; with an equal state both
    // arguments are dropped.
    if (newState == state)
        return;

    state = newState;
    startState = newStartState;
    repaint();
}

void FilterTagComp::setEditMarks (bool shown)
{
    editMarks = shown;
    repaint();
}

// A click cycle: mixed goes to on, on to off, and off returns to the start state when that was
// mixed or on, else to on. Starting mixed gives mixed, on, off, mixed; starting off gives off, on,
// off.
int FilterTagComp::getNextState() const
{
    switch (state)
    {
        case mixed:
            return on;
        case on:
            return off;
        case off:
            return (startState == mixed || startState == on) ? startState : on;
        // Unset, or any other value, stays as it is; tagPressed never clicks an unset tag anyway.
        default:
            return state;
    }
}

// textWidth below zero means not measured yet; the tag text never changes for a comp, as renames
// rebuild the groups.
int FilterTagComp::getPreferredWidth()
{
    // Groups lay their tags out again at every query; the text is measured once.
    if (textWidth < 0)
        textWidth = (int)std::ceil (owner.getTagLookAndFeel().getTextButtonFont (*this, height).getStringWidthFloat (tag));

    // For example, a text of 40 px gives 54 px, plus markWidth while the edit marks show.
    return textWidth + 14 + (editMarks ? markWidth : 0);
}

void FilterTagComp::mouseDown (const juce::MouseEvent& e)
{
    // A popup-menu click opens the tag menu and does not change the state.
    if (e.mods.isPopupMenu())
    {
        owner.showTagMenu (*this);
        return;
    }

    if (e.mods.isLeftButtonDown())
        owner.tagPressed (*this);
}

//==============================================================================
FilterTagsOperatorComp::FilterTagsOperatorComp()
    : juce::TextButton ("Any")
{
    // The owner flips the design's flag and setAll sets the toggle, so the button always mirrors
    // the group's all flag.
    setClickingTogglesState (false);
    setWantsKeyboardFocus (false);
    setTooltip ("Items must carry all or any of the chosen tags");
}

void FilterTagsOperatorComp::setAll (bool all)
{
    setToggleState (all, juce::dontSendNotification);
    setButtonText (all ? "All" : "Any");
}

//==============================================================================
FilterGroupComp::FilterGroupComp (FilterComp& ownerComp, int index)
    : owner (ownerComp)
    , groupIndex (index)
{
    // The group is looked up by index through the owner each time; this comp keeps no copy of it.
    const auto& group = getGroup();
    operatorButton.setAll (group.all);
    operatorButton.onClick = [this] { owner.operatorClicked (*this); };
    // Added hidden; update decides whether it shows.
    addChildComponent (operatorButton);

    for (auto& tag : group.tags)
        addAndMakeVisible (tagComps.add (new FilterTagComp (owner, tag)));
}

FilterGroupComp::~FilterGroupComp() = default;

const FilterDesign::Group& FilterGroupComp::getGroup() const
{
    // No bounds check: the index stays valid only because the owner rebuilds every group comp
    // whenever the group list changes size or order.
    return owner.getDesign().groups[(size_t)groupIndex];
}

juce::String FilterGroupComp::getTitle() const
{
    const auto& name = getGroup().name;
    // A group with an empty name holds the unassigned tags.
    return name.isEmpty() ? juce::String ("Unassigned") : name;
}

bool FilterGroupComp::isPackageGroup() const
{
    return getGroup().name.isNotEmpty() && owner.isPackageGroup (getGroup().name);
}

bool FilterGroupComp::titleReacts() const
{
    // The title only opens a menu for named user groups, and only while the owner allows design
    // editing.
    return owner.isDesignEditingAllowed() && getGroup().name.isNotEmpty() && !isPackageGroup();
}

void FilterGroupComp::update()
{
    // A tag in both lists counts as mixed.
    const auto stateIn = [] (const juce::String& tag, const juce::StringArray& onList, const juce::StringArray& mixedList)
    {
        if (mixedList.contains (tag))
            return (int)FilterTagComp::mixed;

        return onList.contains (tag) ? (int)FilterTagComp::on : (int)FilterTagComp::off;
    };

    for (auto* tag : tagComps)
    {
        // The current state comes from the live lists, the start state from the lists handed to
        // setMode, so edit marks show what changed since then.
        tag->setStates (stateIn (tag->getTag(), owner.getOnTags(), owner.getMixedTags()),
                        stateIn (tag->getTag(), owner.getStartOnTags(), owner.getStartMixedTags()));
        tag->setLocked (owner.getLockedTags().contains (tag->getTag()));
        // Clicks need both the clickable mode and an enabled owner; enablementChanged reruns this.
        tag->setEnabled (owner.areTagsClickable() && owner.isEnabled());
        tag->setEditMarks (owner.areEditMarksShown());
        tag->repaint();
    }

    operatorButton.setAll (getGroup().all);
    // With fewer than two tags all and any filter alike, so the button stays hidden.
    operatorButton.setVisible (owner.areOperatorsShown() && tagComps.size() > 1);
    resized();
    repaint();
}

// Must wrap exactly as resized does. For example, three 60 px tags in width 100: after the first,
// x is 60 plus gap, and 60 more would pass 100, so each tag gets its own row and rows is 3.
int FilterGroupComp::getHeightForWidth (int width)
{
    int x = 0, rows = tagComps.isEmpty() ? 0 : 1;

    for (auto* tag : tagComps)
    {
        // A tag wider than the group is clamped to the full width and gets a row to itself.
        const auto w = juce::jmin (width, tag->getPreferredWidth());

        // The x > 0 test places the first tag of a row even when it does not fit.
        if (x > 0 && x + w > width)
        {
            ++rows;
            x = 0;
        }

        x += w + gap;
    }

    // Every row adds its gap below it, including the last.
    return titleHeight + rows * (FilterTagComp::height + gap);
}

FilterTagComp* FilterGroupComp::findTag (const juce::String& tag) const
{
    for (auto* comp : tagComps)
        if (comp->getTag() == tag)
            return comp;

    return nullptr;
}

void FilterGroupComp::paint (juce::Graphics& g)
{
    auto area = getTitleArea();
    const auto alpha = isEnabled() ? 1.0f : 0.5f;
    auto textColour = titleHovered && titleReacts() ? BrowserColours::accent (*theme) : BrowserColours::text (*theme);

    if (getGroup().name.isNotEmpty())
    {
        const auto iconArea = area.removeFromLeft (16).toFloat().withSizeKeepingCentre (13.0f, 13.0f);
        icons->draw (g,
                     isPackageGroup() ? BrowserIcons::package : BrowserIcons::folder,
                     BrowserColours::icon (*theme).withMultipliedAlpha (alpha),
                     iconArea);
        area.removeFromLeft (3);
    }
    else
    {
        textColour = BrowserColours::dimText (*theme);
    }

    if (operatorButton.isVisible())
        area.removeFromRight (operatorButton.getWidth() + 4);

    g.setColour (textColour.withMultipliedAlpha (alpha));
    g.setFont (GuiFonts::getFont (12.5f, true));
    g.drawFittedText (getTitle(), area, juce::Justification::centredLeft, 1);
}

void FilterGroupComp::resized()
{
    // The operator button sits in a fixed 38 px slot at the right of the title row.
    operatorButton.setBounds (getWidth() - 38, 2, 38, titleHeight - 4);

    int x = 0, y = titleHeight;

    for (auto* tag : tagComps)
    {
        const auto w = juce::jmin (getWidth(), tag->getPreferredWidth());

        if (x > 0 && x + w > getWidth())
        {
            x = 0;
            y += FilterTagComp::height + gap;
        }

        tag->setBounds (x, y, w, FilterTagComp::height);
        x += w + gap;
    }
}

void FilterGroupComp::mouseDown (const juce::MouseEvent& e)
{
    if (getTitleArea().contains (e.getPosition()) && titleReacts())
        owner.showGroupMenu (*this);
}

void FilterGroupComp::mouseMove (const juce::MouseEvent& e)
{
    const auto hovered = getTitleArea().contains (e.getPosition());

    // Only a change of hover updates the cursor and repaints the title.
    if (hovered != titleHovered)
    {
        titleHovered = hovered;
        setMouseCursor (hovered && titleReacts() ? juce::MouseCursor::PointingHandCursor
                                                 : juce::MouseCursor::NormalCursor);
        repaint (getTitleArea());
    }
}

void FilterGroupComp::mouseExit (const juce::MouseEvent&)
{
    titleHovered = false;
    repaint (getTitleArea());
}

//==============================================================================
FilterComp::FilterComp() = default;

FilterComp::~FilterComp()
{
    // Stops a still-open menu from calling back into this comp after it is gone.
    if (menu != nullptr)
        menu->removeListener (this);

    // The tag buttons use the look-and-feel member: they go first.
    groupComps.clear();
}

void FilterComp::setDesign (const FilterDesign& newDesign)
{
    // The on, mixed and start lists are kept; only the group and tag comps are made anew.
    design = newDesign;
    rebuildGroups();
}

void FilterComp::setPackageDesign (const FilterDesign& newPackageDesign)
{
    packageDesign = newPackageDesign;
    // The package design only changes titles, icons and menu entries, so updating is enough and no
    // rebuild is needed.
    updateGroups();
}

bool FilterComp::isPackageGroup (const juce::String& groupName) const
{
    for (auto& group : packageDesign.groups)
        if (group.name == groupName)
            return true;

    return false;
}

bool FilterComp::isPackageTag (const juce::String& tag) const { return packageDesign.getAllTags().contains (tag); }

void FilterComp::setMode (bool clickable,
                          bool marksShown,
                          const juce::StringArray& newOnTags,
                          const juce::StringArray& newMixedTags,
                          const juce::StringArray& newLockedTags)
{
    tagsClickable = clickable;
    editMarksShown = marksShown;
    // The start lists take the same values, so no tag shows a changed mark right after a mode
    // change.
    onTags = startOnTags = newOnTags;
    mixedTags = startMixedTags = newMixedTags;
    lockedTags = newLockedTags;
    updateGroups();
}

void FilterComp::setDesignEditingAllowed (bool allowed)
{
    designEditingAllowed = allowed;
    // titleReacts is read at paint and mouse time, so a repaint is enough.
    repaint();
}

void FilterComp::setOperatorsShown (bool shown)
{
    operatorsShown = shown;
    updateGroups();
}

FilterTagComp* FilterComp::findTagComp (const juce::String& tag) const
{
    for (auto* group : groupComps)
        if (auto* comp = group->findTag (tag))
            return comp;

    return nullptr;
}

void FilterComp::rebuildGroups()
{
    groupComps.clear();

    // Empty groups get a comp too; such a group is only a title row high.
    for (int i = 0; i < (int)design.groups.size(); ++i)
        addAndMakeVisible (groupComps.add (new FilterGroupComp (*this, i)));

    updateGroups();
}

void FilterComp::updateGroups()
{
    for (auto* group : groupComps)
        group->update();

    resized();
}

int FilterComp::getHeightForWidth (int width)
{
    int height = 0;

    // The 6 px after each group matches the spacing in resized.
    for (auto* group : groupComps)
        height += group->getHeightForWidth (width) + 6;

    return height;
}

void FilterComp::resized()
{
    int y = 0;

    for (auto* group : groupComps)
    {
        const auto h = group->getHeightForWidth (getWidth());
        group->setBounds (0, y, getWidth(), h);
        y += h + 6;
    }
}

void FilterComp::enablementChanged() { updateGroups(); }

//==============================================================================
void FilterComp::tagPressed (FilterTagComp& tagComp)
{
    // Locked, disabled and unset tags ignore clicks.
    if (!tagComp.isEnabled() || tagComp.isLocked() || tagComp.getState() == FilterTagComp::unset)
        return;

    const auto next = tagComp.getNextState();
    const auto& tag = tagComp.getTag();
    // The start state is kept so the changed mark can compare against it.
    tagComp.setStates (next, tagComp.getStartState());

    // An on tag leaves the mixed list and a mixed tag leaves the on list, so a tag is never in
    // both after a click.
    if (next == FilterTagComp::on)
    {
        onTags.addIfNotAlreadyThere (tag);
        mixedTags.removeString (tag);
    }
    else if (next == FilterTagComp::mixed)
    {
        onTags.removeString (tag);
        mixedTags.addIfNotAlreadyThere (tag);
    }
    else
    {
        onTags.removeString (tag);
        mixedTags.removeString (tag);
    }

    // The same tag may show in more than one place only through a faulty design; keep them alike.
    for (auto* group : groupComps)
        if (auto* other = group->findTag (tag); other != nullptr && other != &tagComp)
            other->setStates (next, other->getStartState());

    // Called only after the lists are up to date, so listeners read the new state.
    if (onStateChanged)
        onStateChanged();
}

void FilterComp::operatorClicked (FilterGroupComp& group)
{
    // Only the flag changes, not the group list, so no rebuild is needed.
    auto& g = design.groups[(size_t)group.getGroupIndex()];
    g.all = !g.all;
    group.getOperator().setAll (g.all);

    if (onStateChanged)
        onStateChanged();
}

//==============================================================================
void FilterComp::showTagMenu (FilterTagComp& tagComp)
{
    if (!tagMenuAllowed)
        return;

    const auto& tag = tagComp.getTag();
    const auto packageTag = isPackageTag (tag);
    const auto ownGroup = findGroupOfTag (tag);

    menu = std::make_unique<PopupMenuEx>();
    // The menu's callback gives only an item id, so the tag and group it was opened for are kept
    // here.
    menuIsForTag = true;
    menuTag = tag;
    menuGroup = ownGroup;

    // Package tags cannot be renamed, moved or removed.
    menu->addItem (renameTagId, "Rename", !packageTag);

    auto moveTo = std::make_unique<PopupMenuEx>();

    // Each target's id is moveTagBaseId plus its group index; only named user groups are offered
    // and the tag's own group is greyed. With groups package "Mood", "Genre" and unassigned, only
    // "Genre" is offered, as moveTagBaseId + 1.
    for (int i = 0; i < (int)design.groups.size(); ++i)
    {
        const auto& group = design.groups[(size_t)i];

        if (group.name.isNotEmpty() && !isPackageGroup (group.name))
            moveTo->addItem (moveTagBaseId + i, group.name, i != ownGroup);
    }

    const auto canMove = !packageTag && moveTo->getNumItems() > 0;
    menu->addSubMenu ("Move to", std::move (moveTo), canMove);
    // Removing means returning the tag to the unassigned group, so it is offered only for tags in
    // a named group.
    menu->addItem (removeTagId,
                   "Remove",
                   !packageTag && ownGroup >= 0 && design.groups[(size_t)ownGroup].name.isNotEmpty());
    menu->addListener (this);
    menu->showAt (tagComp);
}

void FilterComp::showGroupMenu (FilterGroupComp& groupComp)
{
    if (!groupComp.titleReacts())
        return;

    const auto index = groupComp.getGroupIndex();
    const auto& group = design.groups[(size_t)index];
    const auto package = isPackageGroup (group.name);

    menu = std::make_unique<PopupMenuEx>();
    menuIsForTag = false;
    menuTag = {};
    menuGroup = index;

    menu->addItem (addTagId, "Add tag", !package);
    menu->addSeparator();
    menu->addItem (renameGroupId, "Rename", !package);
    menu->addItem (removeGroupId, "Remove", !package && group.tags.isEmpty());
    menu->addSeparator();
    // Keeps user groups below the package groups. With package groups at 0 and 1, a group at 2
    // cannot move up (1 is not above 1); one at 3 can.
    menu->addItem (moveUpId, "Move up", !package && index > 0 && index - 1 > lastPackageGroupIndex());
    // A group cannot move down past the last named group, so the unassigned group stays last.
    menu->addItem (moveDownId, "Move down", !package && index < lastNamedGroupIndex());
    menu->addListener (this);
    menu->showAt (groupComp, groupComp.getLocalBounds().removeFromTop (FilterGroupComp::titleHeight));
}

void FilterComp::menuDismissed (PopupMenuEx&) {}

void FilterComp::itemChosen (PopupMenuEx&, int id, const juce::String&)
{
    // The design may have changed while the menu was open, so the stored index is checked again.
    if (menuGroup < 0 || menuGroup >= (int)design.groups.size())
        return;

    // Every tag in the design, used as the names a new or renamed tag may not take.
    const auto allTags = design.getAllTags();

    if (menuIsForTag)
    {
        const auto tag = menuTag;

        if (id == renameTagId)
        {
            openNameWindow (renameTagWindow, "Rename Tag", "Enter new name:", tag, allTags, "Tag already exists.");
        }
        else if (id >= moveTagBaseId && id - moveTagBaseId < (int)design.groups.size())
        {
            design.groups[(size_t)menuGroup].tags.removeString (tag);
            auto& target = design.groups[(size_t)(id - moveTagBaseId)];
            target.tags.addIfNotAlreadyThere (tag);
            const auto targetName = target.name;
            // The moved tag's comp lives in its group comp, so all group comps are made anew.
            rebuildGroups();

            if (onTagsMoved)
                onTagsMoved (tag, targetName);
        }
        else if (id == removeTagId)
        {
            design.groups[(size_t)menuGroup].tags.removeString (tag);
            // If there is no unassigned group yet, one is appended at the end.
            auto unassigned = indexOfGroup ({});

            if (unassigned < 0)
            {
                design.groups.push_back ({});
                unassigned = (int)design.groups.size() - 1;
            }

            design.groups[(size_t)unassigned].tags.addIfNotAlreadyThere (tag);
            rebuildGroups();

            if (onTagsMoved)
                onTagsMoved (tag, {});
        }

        return;
    }

    const auto& group = design.groups[(size_t)menuGroup];

    switch (id)
    {
        case addTagId:
            openNameWindow (
                newTagWindow, "New Tag", "Enter name:", makeUniqueName ("My Tag", allTags), allTags, "Tag already exists.");
            break;
        case renameGroupId:
            openNameWindow (
                renameGroupWindow, "Rename group", "Enter new name:", group.name, getGroupNames(), "Group already exists.");
            break;
        case removeGroupId:
            // Checked again, as the group could have gained tags since the menu was built.
            if (group.tags.isEmpty())
            {
                design.groups.erase (design.groups.begin() + menuGroup);
                rebuildGroups();

                if (onGroupRemoved)
                    onGroupRemoved();
            }
            break;
        case moveUpId:
        case moveDownId:
        {
            // Swaps with the neighbour above or below, with the range checked again.
            const auto other = menuGroup + (id == moveUpId ? -1 : 1);

            if (other >= 0 && other < (int)design.groups.size())
            {
                std::swap (design.groups[(size_t)menuGroup], design.groups[(size_t)other]);
                rebuildGroups();

                if (onGroupsReordered)
                    onGroupsReordered();
            }
            break;
        }
        default:
            break;
    }
}

//==============================================================================
void FilterComp::addGroup()
{
    const auto names = getGroupNames();
    openNameWindow (newGroupWindow, "New Group", "Enter name:", makeUniqueName ("My Group", names), names,
                    "Group already exists.");
}

void FilterComp::openNameWindow (NameWindow kind,
                                 const juce::String& title,
                                 const juce::String& message,
                                 const juce::String& initialText,
                                 const juce::StringArray& forbidden,
                                 const juce::String& errorText)
{
    std::unique_ptr<CharactersInputFilter> filter;

    // The tags typed into "Add tag" may come as "Group:Tag", so that window lets ":" through.
    if (kind == newTagWindow)
        filter = std::make_unique<NewTagsInputFilter>();
    else
        filter = std::make_unique<TagAndGroupNamesInputFilter>();

    // One window per kind; a window of the same kind still open is deleted before the new one is
    // made.
    auto& slot = nameWindows[(size_t)kind];
    slot.reset();
    slot = std::make_unique<Q7R::InputTextWindow> (
        this, title, message, initialText, forbidden, errorText, false, std::move (filter));
    slot->show();
}

void FilterComp::alertClosed (Q7R::AlertWindow* window, int result)
{
    for (size_t kind = 0; kind < nameWindows.size(); ++kind)
    {
        if (nameWindows[kind].get() != window)
            continue;

        // Moving the window out empties the slot before nameEntered runs; the window is deleted
        // when this block ends.
        const auto closed = std::move (nameWindows[kind]);

        if (result == Q7R::AlertWindow::okId)
            nameEntered ((NameWindow)kind, closed->getEnteredText());

        return;
    }
}

void FilterComp::nameEntered (NameWindow kind, const juce::String& text)
{
    // An empty entry changes nothing.
    if (text.isEmpty())
        return;

    if (kind == newGroupWindow)
    {
        if (indexOfGroup (text) >= 0)
            return;

        // Named groups come before the unassigned tags.
        auto position = design.groups.size();
        // A new group goes before the unassigned group: groups A, B and unassigned become A, B,
        // new group, unassigned.
        const auto unassigned = indexOfGroup ({});

        if (unassigned >= 0)
            position = (size_t)unassigned;

        design.groups.insert (design.groups.begin() + (std::ptrdiff_t)position, FilterDesign::Group{text, {}, false});
        rebuildGroups();

        if (onDesignChanged)
            onDesignChanged();

        return;
    }

    // The remaining kinds act on the group the menu was opened for.
    if (menuGroup < 0 || menuGroup >= (int)design.groups.size())
        return;

    if (kind == newTagWindow)
    {
        const auto groupName = design.groups[(size_t)menuGroup].name;
        bool added = false;

        // Each tag TagList::parse finds in the text is trimmed, and empty ones are skipped.
        for (auto& tag : TagList::parse (text))
        {
            const auto clean = tag.trim();

            if (clean.isEmpty())
                continue;

            const auto owner = findGroupOfTag (clean);

            // Tags already in a named group stay there; a tag from the unassigned group is moved
            // into the target group.
            if (owner >= 0 && design.groups[(size_t)owner].name.isNotEmpty())
                continue;

            if (owner >= 0)
                design.groups[(size_t)owner].tags.removeString (clean);

            design.groups[(size_t)indexOfGroup (groupName)].tags.add (clean);
            added = true;
        }

        if (added)
        {
            rebuildGroups();

            if (onTagAdded)
                onTagAdded();
        }
    }
    else if (kind == renameTagWindow)
    {
        const auto oldName = menuTag;
        auto& tags = design.groups[(size_t)menuGroup].tags;
        const auto index = tags.indexOf (oldName);

        // Nothing changes if the old tag is gone or the new name is already in this group.
        if (index < 0 || tags.contains (text))
            return;

        tags.set (index, text);

        // The new name replaces the old one in the state lists, so the tag keeps its state and its
        // start state across the rebuild.
        for (auto* list : {&onTags, &mixedTags, &startOnTags, &startMixedTags})
            if (const auto i = list->indexOf (oldName); i >= 0)
                list->set (i, text);

        rebuildGroups();

        if (onTagNameChanged)
            onTagNameChanged (oldName, text);
    }
    else if (kind == renameGroupWindow)
    {
        auto& group = design.groups[(size_t)menuGroup];
        const auto oldName = group.name;

        // A group rename is refused when the name is unchanged or already used by another group.
        if (oldName == text || indexOfGroup (text) >= 0)
            return;

        group.name = text;
        rebuildGroups();

        if (onGroupNameChanged)
            onGroupNameChanged (oldName, text);
    }
}

//==============================================================================
juce::String FilterComp::makeUniqueName (const juce::String& base, const juce::StringArray& taken)
{
    // Adds the first free number. With "My Tag" and "My Tag (1)" taken, "My Tag (2)" is returned.
    if (!taken.contains (base))
        return base;

    for (int n = 1;; ++n)
    {
        const auto candidate = base + " (" + juce::String (n) + ")";

        if (!taken.contains (candidate))
            return candidate;
    }
}

juce::StringArray FilterComp::getGroupNames() const
{
    juce::StringArray names;

    // The unassigned group's empty name is left out.
    for (auto& group : design.groups)
        if (group.name.isNotEmpty())
            names.add (group.name);

    return names;
}

// An empty name finds the unassigned group; -1 when no group matches.
int FilterComp::indexOfGroup (const juce::String& name) const
{
    for (size_t i = 0; i < design.groups.size(); ++i)
        if (design.groups[i].name == name)
            return (int)i;

    return -1;
}

// The first group holding the tag, or -1.
int FilterComp::findGroupOfTag (const juce::String& tag) const
{
    for (size_t i = 0; i < design.groups.size(); ++i)
        if (design.groups[i].tags.contains (tag))
            return (int)i;

    return -1;
}

// -1 when the design has no package group.
int FilterComp::lastPackageGroupIndex() const
{
    int last = -1;

    for (size_t i = 0; i < design.groups.size(); ++i)
        if (design.groups[i].name.isNotEmpty() && isPackageGroup (design.groups[i].name))
            last = (int)i;

    return last;
}

// -1 when every group is unnamed.
int FilterComp::lastNamedGroupIndex() const
{
    int last = -1;

    for (size_t i = 0; i < design.groups.size(); ++i)
        if (design.groups[i].name.isNotEmpty())
            last = (int)i;

    return last;
}

/*
 * Keeps the browser's working filter design and the set of switched-on tags, and shows and edits
 * them through a FilterComp. Each structural edit in the component goes through designEdited,
 * which writes the user's own groups to the user design file and then calls onDesignChanged.
 * Switching a tag on or off only refreshes conditions and calls onActivityChanged. setDesign and
 * restoreState both pass through showDesign, which drops any switched-on tag the new design no
 * longer holds. getConditions turns the active design and the switched-on tags into per-group
 * search conditions, and createState and restoreState carry the design, the tags and the on/off
 * flag in a value tree.
 */
#include "browser/FiltersEditor.h"

FiltersEditor::FiltersEditor (const juce::File& file)
    : userDesignFile (file)
{
    // The user design is read here before any store, because storeDesign hands it to saveChangesTo
    // as the last known content of the file.
    userDesign = FilterDesign::fromFile (userDesignFile);

    filterComp.setOperatorsShown (true);
    filterComp.setDesignEditingAllowed (true);
    filterComp.setTagMenuAllowed (true);
    // Switching tags changes only conditions and not the design, so nothing is stored on this
    // path.
    filterComp.onStateChanged = [this]
    {
        conditions = filterComp.getOnTags();

        if (onActivityChanged)
            onActivityChanged();
    };
    filterComp.onDesignChanged = [this] { designEdited(); };
    filterComp.onTagAdded = [this] { designEdited(); };
    filterComp.onGroupNameChanged = [this] (const juce::String&, const juce::String&) { designEdited(); };
    filterComp.onGroupsReordered = [this] { designEdited(); };
    filterComp.onGroupRemoved = [this] { designEdited(); };
    filterComp.onTagsMoved = [this] (const juce::String&, const juce::String&) { designEdited(); };
    // A renamed tag keeps its switched-on state. Its entry in conditions is renamed in place
    // before the design is stored, so the next showDesign still finds it in the design.
    filterComp.onTagNameChanged = [this] (const juce::String& oldName, const juce::String& newName)
    {
        if (const auto index = conditions.indexOf (oldName); index >= 0)
            conditions.set (index, newName);

        if (onTagRenamed)
            onTagRenamed (oldName, newName);

        designEdited();
    };

    // The component gets an empty design under the working name, so it holds a design with that
    // name before the first setDesign or restoreState.
    FilterDesign empty;
    empty.name = workingDesignName;
    showDesign (empty);
    addAndMakeVisible (filterComp);
}

void FiltersEditor::setPackageDesign (const FilterDesign& design)
{
    packageDesign = design;
    filterComp.setPackageDesign (design);
}

void FiltersEditor::reloadUserDesign() { userDesign = FilterDesign::fromFile (userDesignFile); }

void FiltersEditor::setDesign (const FilterDesign& design, bool fromBrowser)
{
    // Whatever name the incoming design carries, the working copy is named workingDesignName, and
    // restoreState accepts only a saved design with that name.
    auto working = design;
    working.name = workingDesignName;

    // The modes the user chose stay with their groups.
    for (auto& group : working.groups)
        for (auto& old : filterComp.getDesign().groups)
            if (old.name == group.name && fromBrowser)
                group.all = old.all;

    showDesign (working);

    // Only a design that does not come from the browser is written to the user file here.
    if (!fromBrowser)
        storeDesign();
}

void FiltersEditor::showDesign (const FilterDesign& design)
{
    // A switched-on tag survives only if the new design still has it. For example, conditions {A,
    // B} and a design holding B and C leave {B}.
    const auto tags = design.getAllTags();
    juce::StringArray kept;

    for (auto& tag : conditions)
        if (tags.contains (tag))
            kept.add (tag);

    conditions = kept;
    filterComp.setDesign (design);
    // The trimmed conditions go in as the on tags, with no mixed tags and no locked tags.
    filterComp.setMode (true, false, conditions, {}, {});
    // active is applied again, so a design shown while the filter is off stays disabled.
    filterComp.setEnabled (active);
    resized();
}

void FiltersEditor::setActive (bool shouldBeActive)
{
    active = shouldBeActive;
    filterComp.setEnabled (active);
}

// When the filter is off, this returns an empty design under the working name, so getConditions
// yields no groups.
FilterDesign FiltersEditor::getActiveDesign() const
{
    if (active)
        return filterComp.getDesign();

    FilterDesign empty;
    empty.name = workingDesignName;
    return empty;
}

// Builds one condition for each group that has at least one switched-on tag. A group with its all
// flag set gets allMode, and any other group gets mode 0. Example: group X {a, b} with all set,
// group Y {c}, and conditions {b} give one condition, allMode with tags {b}; Y is left out.
std::vector<FilterGroup> FiltersEditor::getConditions() const
{
    std::vector<FilterGroup> groups;

    for (auto& group : getActiveDesign().groups)
    {
        FilterGroup condition;
        condition.mode = group.all ? FilterGroup::allMode : 0;

        for (auto& tag : group.tags)
            if (conditions.contains (tag))
                condition.tags.add (tag);

        if (!condition.tags.isEmpty())
            groups.push_back (condition);
    }

    return groups;
}

void FiltersEditor::designEdited()
{
    storeDesign();

    if (onDesignChanged)
        onDesignChanged();
}

// Keeps only the user's own named groups, strips every package tag from them, and stores them
// under the name User.
void FiltersEditor::storeDesign()
{
    FilterDesign stored;
    stored.name = "User";
    const auto packageTags = packageDesign.getAllTags();

    for (auto group : filterComp.getDesign().groups)
    {
        // The unassigned tags follow from the items; only named groups of the user's own are kept.
        if (group.name.isEmpty() || filterComp.isPackageGroup (group.name))
            continue;

        // Package tags are removed even from the user's groups, so the file holds only tags the
        // user added.
        for (auto& tag : packageTags)
            group.tags.removeString (tag);

        stored.groups.push_back (group);
    }

    // saveChangesTo is given the last known user design. If it returns a design, that becomes
    // userDesign; otherwise the old one is kept.
    if (auto written = stored.saveChangesTo (userDesignFile, userDesign))
        userDesign = std::move (*written);
}

juce::ValueTree FiltersEditor::createState() const
{
    juce::ValueTree tree ("FiltersEditor");
    tree.setProperty ("active", active, nullptr);

    // The switched-on tags are kept beside the design, so that a restored filter lists what it listed before.
    auto design = filterComp.getDesign().toValueTree();
    design.setProperty ("name", workingDesignName, nullptr);
    tree.appendChild (design, nullptr);
    // The tags are joined with a vertical bar. restoreState splits on the same character and drops
    // empty entries, so an empty list comes back empty.
    tree.setProperty ("conditions", conditions.joinIntoString ("|"), nullptr);
    return tree;
}

void FiltersEditor::restoreState (const juce::ValueTree& tree)
{
    if (!tree.hasType ("FiltersEditor"))
        return;

    const auto design = tree.getChildWithName ("Filter");

    // If the design child is missing or has another name, the design and conditions stay as they
    // are and only the active flag is restored.
    if (design.isValid() && design["name"].toString() == workingDesignName)
    {
        conditions = juce::StringArray::fromTokens (tree["conditions"].toString(), "|", {});
        conditions.removeEmptyStrings();
        auto working = FilterDesign::fromValueTree (design);
        working.name = workingDesignName;
        showDesign (working);
    }

    // A tree without an active property turns the filter on.
    setActive (tree.getProperty ("active", true));
}

void FiltersEditor::resized() { filterComp.setBounds (getLocalBounds()); }

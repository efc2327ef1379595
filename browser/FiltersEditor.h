#pragma once

#include "browser/FilterComp.h"
#include "presets/FilterGroup.h"

/** The filter of the preset browser: the working design ("State"), which tags of it are switched on, and whether
    the filter is on at all. Changes to the design made here are written to the user's design file. */
class FiltersEditor : public juce::Component
{
public:
    static constexpr const char* workingDesignName = "State";

    explicit FiltersEditor (const juce::File& userDesignFile);

    /** The design of the main package; its groups and tags cannot be changed here. */
    void setPackageDesign (const FilterDesign& design);
    const FilterDesign& getPackageDesign() const noexcept { return packageDesign; }
    /** The user's design as last read from or written to the file. */
    const FilterDesign& getUserDesign() const noexcept { return userDesign; }
    /** Re-reads the user's design file (another instance may have written it). */
    void reloadUserDesign();

    /** Takes a new working design. Group modes and switched-on tags stay for the groups and tags that are still
        there. A design that comes from elsewhere than the browser's recomputation (the item info's edits) is
        stored. */
    void setDesign (const FilterDesign& design, bool fromBrowser);
    const FilterDesign& getDesign() const noexcept { return filterComp.getDesign(); }

    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }

    /** The working design when the filter is on, otherwise an empty design. */
    FilterDesign getActiveDesign() const;
    /** The search conditions: per group of the active design, its switched-on tags and its mode. */
    std::vector<FilterGroup> getConditions() const;
    const juce::StringArray& getTagConditions() const noexcept { return conditions; }

    /** Writes the working design, less the package's groups and tags, to the user's design file. */
    void storeDesign();

    juce::ValueTree createState() const;
    void restoreState (const juce::ValueTree& tree);

    FilterComp& getFilterComp() noexcept { return filterComp; }
    int getHeightForWidth (int width) { return filterComp.getHeightForWidth (width); }

    std::function<void()> onDesignChanged;
    std::function<void()> onActivityChanged;
    /** A tag was renamed in the design; the sources rename it on their items. */
    std::function<void (const juce::String& oldName, const juce::String& newName)> onTagRenamed;

    void resized() override;

private:
    void showDesign (const FilterDesign& design);
    void designEdited();

    juce::File userDesignFile;
    FilterDesign userDesign;
    FilterDesign packageDesign;
    juce::StringArray conditions;
    bool active = true;
    FilterComp filterComp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltersEditor)
};

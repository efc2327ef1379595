#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

/** A filter design for the preset browser: a name and ordered tag groups, each requiring all ("All") or any
    ("Any") of its switched-on tags. Content packages carry one as the entry ".filter"; the user's own lives in
    "User.filter".

    File form: root "Filter" with "name", one "group" child per group with "name", "tags" (joined with "|") and
    "all" ("1" or "0", as value trees write booleans). Tree form: a value tree "Filter" with the same properties
    and "group" children.
*/
struct FilterDesign
{
    struct Group
    {
        juce::String name;
        juce::StringArray tags;
        bool all = false;
    };

    juce::String name;
    std::vector<Group> groups;

    /** Reads a design document. Every child element is a group, in order; groups of the same name are merged; a
        "tags" value with ":" is read in the grouped layout, of which only the tags are used. Anything that is not
        a "Filter" document gives an empty design. */
    static FilterDesign fromXmlText (const juce::String& text);
    static FilterDesign fromXml (const juce::XmlElement& element);
    /** An absent or unreadable file gives an empty design. */
    static FilterDesign fromFile (const juce::File& file);

    std::unique_ptr<juce::XmlElement> toXml() const;
    /** The document as text with CR LF line ends, without byte-order mark. */
    juce::String toXmlText() const;
    /** Replaces the file through a temporary file in the same folder; false (the file left as it was) when a
        group's tags would not read back as they are (TagList::canStore). */
    bool saveTo (const juce::File& file) const;

    /** Writes into the file the changes this design makes to base, applied to the file's design as it is now
        (another instance may have written it since base was read): groups added or changed here replace theirs,
        groups removed here go, groups only the file has stay after these. Returns the design written, or
        nothing when the file could not be written (or a group's tags could not be stored). */
    std::optional<FilterDesign> saveChangesTo (const juce::File& file, const FilterDesign& base) const;

    /** The three-way merge saveChangesTo writes: mine's groups in mine's order, then the groups only theirs
        has (added elsewhere and not removed here). */
    static FilterDesign merge (const FilterDesign& base, const FilterDesign& mine, const FilterDesign& theirs);

    const Group* findGroup (const juce::String& groupName) const;

    juce::ValueTree toValueTree() const;
    static FilterDesign fromValueTree (const juce::ValueTree& tree);

    /** Every tag of every group, in order, without duplicates. */
    juce::StringArray getAllTags() const;
    bool isEmpty() const { return groups.empty(); }
};

/*
 * Reads and writes filter designs as XML elements, XML text, files and value trees. Both readers
 * build their groups through addGroup, so groups that share a name collapse into the first one.
 * saveTo replaces a file with the whole design. saveChangesTo instead reads the file as it is now
 * inside UserDataFiles::updateXmlFile, merges it three ways with merge against the design first
 * read (base), and writes the result. Both writers check every group with TagList::canStore first
 * and write nothing when a group fails.
 */
#include "presets/FilterDesign.h"
#include "core/XmlInput.h"
#include "presets/TagList.h"
#include "presets/UserDataFiles.h"

namespace
{
// A repeated name keeps the first group's position and "all" flag and adds the new tags without
// duplicates. For example, "Type" [Bass] all then "Type" [Lead, Bass] any give "Type" [Bass, Lead]
// all.
void addGroup (FilterDesign& design, const juce::String& groupName, const juce::StringArray& tags, bool all)
{
    for (auto& group : design.groups)
    {
        if (group.name == groupName)
        {
            for (auto& tag : tags)
                group.tags.addIfNotAlreadyThere (tag);

            return;
        }
    }

    FilterDesign::Group group{groupName, {}, all};

    for (auto& tag : tags)
        group.tags.addIfNotAlreadyThere (tag);

    design.groups.push_back (std::move (group));
}

// Surrounding spaces are ignored; any other text, empty included, reads as false.
bool readBool (const juce::String& text)
{
    // Value trees write booleans as "1" / "0"; hand-written files may say "true".
    return text.trim() == "1" || text.trim().equalsIgnoreCase ("true");
}
} // namespace

FilterDesign FilterDesign::fromXml (const juce::XmlElement& element)
{
    FilterDesign design;

    // Any other root gives a design with no name and no groups.
    if (element.getTagName() != "Filter")
        return design;

    design.name = element.getStringAttribute ("name");

    // Every child is read as a group, whatever its tag name.
    for (auto* child : element.getChildIterator())
        addGroup (design,
                  child->getStringAttribute ("name"),
                  TagList::parse (child->getStringAttribute ("tags")),
                  readBool (child->getStringAttribute ("all")));

    return design;
}

FilterDesign FilterDesign::fromXmlText (const juce::String& text)
{
    if (auto xml = XmlInput::parseText (text))
        return fromXml (*xml);

    return {};
}

FilterDesign FilterDesign::fromFile (const juce::File& file)
{
    if (auto xml = UserDataFiles::readXmlFile (file))
        return fromXml (*xml);

    return {};
}

std::unique_ptr<juce::XmlElement> FilterDesign::toXml() const
{
    auto root = std::make_unique<juce::XmlElement> ("Filter");
    root->setAttribute ("name", name);

    for (auto& group : groups)
    {
        auto* child = root->createNewChildElement ("group");
        child->setAttribute ("name", group.name);
        child->setAttribute ("tags", TagList::join (group.tags));
        // Booleans are written as "1" or "0", matching readBool and the tree form.
        child->setAttribute ("all", group.all ? "1" : "0");
    }

    return root;
}

juce::String FilterDesign::toXmlText() const { return toXml()->toString(); }

bool FilterDesign::saveTo (const juce::File& file) const
{
    // The check runs before anything is written, so a failing group leaves the file untouched.
    for (auto& group : groups)
        if (!TagList::canStore (group.tags))
            return false;

    return UserDataFiles::writeXmlFile (file, *toXml());
}

const FilterDesign::Group* FilterDesign::findGroup (const juce::String& groupName) const
{
    for (auto& group : groups)
        if (group.name == groupName)
            return &group;

    return nullptr;
}

FilterDesign FilterDesign::merge (const FilterDesign& base, const FilterDesign& mine, const FilterDesign& theirs)
{
    // Groups are matched by name, so only the tags (in order, so a reordering counts as a change)
    // and the flag are compared.
    const auto same = [] (const Group& a, const Group& b) { return a.tags == b.tags && a.all == b.all; };
    FilterDesign result;
    result.name = mine.name;

    // For example, base A[x]; mine A[x], B[y]; theirs A[x,z], C[w]. A is unchanged here, so
    // theirs' A[x,z] is taken; B is new here, so B[y] is kept. C is appended below, giving A[x,z],
    // B[y], C[w].
    for (auto& group : mine.groups)
    {
        const auto* before = base.findGroup (group.name);
        const auto* other = theirs.findGroup (group.name);

        // Unchanged here: the file's version, which another instance may have changed. Removed there and not
        // changed here: it stays removed. Added on both sides under one name: one group with the tags of both.
        if (before != nullptr && same (*before, group))
        {
            if (other != nullptr)
                result.groups.push_back (*other);
        }
        else if (before == nullptr && other != nullptr)
        {
            auto joined = group;

            for (auto& tag : other->tags)
                joined.tags.addIfNotAlreadyThere (tag);

            result.groups.push_back (joined);
        }
        else
        {
            // The group was changed here, so mine wins, even if the other side removed the group;
            // or the group exists only here.
            result.groups.push_back (group);
        }
    }

    // Groups only theirs has were added elsewhere. Groups base has but mine lacks were removed
    // here and are dropped, even if theirs changed them.
    for (auto& group : theirs.groups)
        if (base.findGroup (group.name) == nullptr && mine.findGroup (group.name) == nullptr)
            result.groups.push_back (group);

    return result;
}

std::optional<FilterDesign> FilterDesign::saveChangesTo (const juce::File& file, const FilterDesign& base) const
{
    for (auto& group : groups)
        if (!TagList::canStore (group.tags))
            return std::nullopt;

    // merged is filled inside the callback, so the design actually written can be returned.
    FilterDesign merged;
    const auto written = UserDataFiles::updateXmlFile (file,
                                                       [&] (const juce::XmlElement* current)
                                                       {
                                                           const auto theirs =
                                                               current != nullptr ? fromXml (*current) : FilterDesign();
                                                           merged = merge (base, *this, theirs);
                                                           return merged.toXml();
                                                       });

    // When the write fails, the merged design is discarded.
    return written ? std::optional<FilterDesign> (merged) : std::nullopt;
}

juce::ValueTree FilterDesign::toValueTree() const
{
    juce::ValueTree tree ("Filter");
    tree.setProperty ("name", name, nullptr);

    for (auto& group : groups)
    {
        juce::ValueTree child ("group");
        child.setProperty ("name", group.name, nullptr);
        child.setProperty ("tags", TagList::join (group.tags), nullptr);
        child.setProperty ("all", group.all, nullptr);
        tree.appendChild (child, nullptr);
    }

    return tree;
}

FilterDesign FilterDesign::fromValueTree (const juce::ValueTree& tree)
{
    FilterDesign design;

    if (!tree.hasType ("Filter"))
        return design;

    design.name = tree["name"].toString();

    for (const auto& child : tree)
        addGroup (design, child["name"].toString(), TagList::parse (child["tags"].toString()), (bool)child["all"]);

    return design;
}

juce::StringArray FilterDesign::getAllTags() const
{
    juce::StringArray all;

    // Tags follow the order of their first appearance across the groups.
    for (auto& group : groups)
        for (auto& tag : group.tags)
            all.addIfNotAlreadyThere (tag);

    return all;
}

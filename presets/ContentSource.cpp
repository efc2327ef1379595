/*
 * Keeps the listed items of one preset source together with the user's marks on them, and turns
 * each edit into a call to a storage hook followed by markChanged. The storage hooks defined here
 * all fail or return empty, so every edit that needs them fails unless they are overridden. User
 * tags of read-only taggable sources live in a ".tagging" file and favourites in a ".favorites"
 * file; each is merged into its file on a later async update, and refresh flushes pending writes
 * before it reads the files again. Pinned marks have no file and travel in the plug-in state
 * through createStateElement and restoreState. ContentItem's editing methods forward to their
 * source and then adopt the listed item's fields.
 */
#include "presets/ContentSource.h"
#include "presets/PresetHost.h"
#include "presets/TagList.h"
#include "presets/UserDataFiles.h"

#include <algorithm>

namespace
{
using UserDataFiles::readXmlFile;

/** The stored name as the listing spells it: the item of exactly that name, else one whose name differs only in
    letter case (a store written where file names ignore case); empty when no item has it. */
juce::String listedSpelling (const juce::StringArray& itemNames, const juce::String& stored)
{
    // The exact spelling wins first, so when both "Bass" and "bass" are listed, a stored "bass"
    // stays with its own item.
    if (itemNames.contains (stored))
        return stored;

    // The case-insensitive indexOf takes the first match, so a stored "bass" with only "Bass"
    // listed maps to "Bass".
    const auto index = itemNames.indexOf (stored, true);
    return index >= 0 ? itemNames[index] : juce::String();
}

// The two keyOf overloads let dropOtherSpellings run over both a set of names (marks) and a map
// from name to tags (tagging).
const juce::String& keyOf (const juce::String& name) { return name; }
const juce::String& keyOf (const std::pair<const juce::String, juce::StringArray>& entry) { return entry.first; }

/** Before a change to an item is written: entries that spell its name in other letter case and that no listed
    item has were that item, stored where file names ignore case. They go, or they would come back over the
    change at the next load. */
template <typename Container>
void dropOtherSpellings (Container& stored, const juce::String& itemName, const juce::StringArray& itemNames)
{
    // erase returns the next iterator, so the loop advances either by erasing or by std::next and
    // never uses an invalidated iterator.
    for (auto it = stored.begin(); it != stored.end();)
    {
        const auto& storedName = keyOf (*it);
        // For item "Bass", a stored "bass" that is not listed is dropped, while a listed "bass" is
        // a separate preset and stays; the exact name itself is never dropped here, because the
        // caller overwrites or erases it next.
        const auto sameItem = storedName != itemName && storedName.equalsIgnoreCase (itemName)
                              && !itemNames.contains (storedName);
        it = sameItem ? stored.erase (it) : std::next (it);
    }
}
} // namespace

//==============================================================================
ContentSource::UserTagging::UserTagging (ContentSource& s, const juce::File& f)
    : source (s)
    , file (f)
{
}

// A write still queued is cancelled here, so handleAsyncUpdate cannot run on a destroyed object;
// the owning source's destructor saves pending changes before this runs.
ContentSource::UserTagging::~UserTagging() { cancelPendingUpdate(); }

bool ContentSource::UserTagging::parse (const juce::XmlElement& element, Map& result)
{
    return UserDataFiles::parseTagging (element, result);
}

std::unique_ptr<juce::XmlElement> ContentSource::UserTagging::createElement (const Map& tags)
{
    return UserDataFiles::createTaggingElement (tags);
}

void ContentSource::UserTagging::load()
{
    // The in-memory tags are cleared first, so items whose entries left the file lose their tags;
    // an unreadable or unparsable file leaves them empty.
    Map stored;
    userTags.clear();

    if (auto xml = readXmlFile (file))
        parse (*xml, stored);

    // Only what applies to the listed items is used here; the file keeps the rest (see save).
    const auto names = source.getItemNames();

    // Stored names are mapped to the listing's spelling; entries with no listed item are skipped
    // here but remain in the file.
    for (auto& [storedName, tags] : stored)
        if (const auto listed = listedSpelling (names, storedName); listed.isNotEmpty())
            userTags[listed] = tags;
}

bool ContentSource::UserTagging::save()
{
    // Sources that are not taggable were built with an empty file, so nothing is written for them.
    if (file == juce::File() || !source.isTaggable())
        return false;

    // Another instance may have written the file since it was read: only this instance's changes go in.
    const auto written = UserDataFiles::updateXmlFile (file,
                                                       [this] (const juce::XmlElement* current)
                                                       {
                                                           // The merge starts from the file as it is now, not
                                                           // from this instance's userTags.
                                                           Map stored;

                                                           if (current != nullptr)
                                                               parse (*current, stored);

                                                           const auto names = source.getItemNames();

                                                           for (auto& [itemName, tags] : pendingChanges)
                                                           {
                                                               dropOtherSpellings (stored, itemName, names);

                                                               // An empty tag list for an item means its entry is
                                                               // removed from the file, not stored empty.
                                                               if (tags.isEmpty())
                                                                   stored.erase (itemName);
                                                               else
                                                                   stored[itemName] = tags;
                                                           }

                                                           return createElement (stored);
                                                       });

    // On a failed write the pending changes stay, so the next save tries them again.
    if (written)
        pendingChanges.clear();

    return written;
}

juce::StringArray ContentSource::UserTagging::getTags (const juce::String& itemName) const
{
    const auto it = userTags.find (itemName);
    // A missing item yields an empty array rather than an inserted entry.
    return it != userTags.end() ? it->second : juce::StringArray();
}

void ContentSource::UserTagging::setTags (const juce::String& itemName, const juce::StringArray& tags)
{
    // An empty list erases the in-memory entry, but pendingChanges still records it as empty, so
    // save erases it from the file too.
    userTags.erase (itemName);

    if (!tags.isEmpty())
        userTags[itemName] = tags;

    pendingChanges[itemName] = tags;
    // Several edits before the update runs are coalesced into one write.
    triggerAsyncUpdate();
}

// The result is dropped; on failure pendingChanges stays for the next save.
void ContentSource::UserTagging::handleAsyncUpdate() { save(); }

//==============================================================================
ContentSource::UserAttributes::UserAttributes (ContentSource& s, const juce::String& n, const juce::File& f)
    : source (s)
    , name (n)
    , file (f)
{
}

ContentSource::UserAttributes::~UserAttributes() { cancelPendingUpdate(); }

bool ContentSource::UserAttributes::contains (const juce::String& itemName) const
{
    return marked.count (itemName) > 0;
}

void ContentSource::UserAttributes::set (const juce::String& itemName, bool shouldBeMarked)
{
    // This in-memory set is what contains answers; noteChange records the change for the file only
    // when there is a file.
    if (shouldBeMarked)
        marked.insert (itemName);
    else
        marked.erase (itemName);

    // With no file (pinned), only the async update and its onChanged remain.
    noteChange (itemName, shouldBeMarked);
    triggerAsyncUpdate();
}

void ContentSource::UserAttributes::rename (const juce::String& oldName, const juce::String& newName)
{
    // Renaming an unmarked item changes nothing and triggers no update.
    if (marked.erase (oldName) == 0)
        return;

    marked.insert (newName);
    noteChange (oldName, false);
    noteChange (newName, true);
    triggerAsyncUpdate();
}

void ContentSource::UserAttributes::remove (const juce::String& itemName)
{
    // Removing an unmarked item is a no-op with no update.
    if (marked.erase (itemName) == 0)
        return;

    noteChange (itemName, false);
    triggerAsyncUpdate();
}

void ContentSource::UserAttributes::noteChange (const juce::String& itemName, bool isMarked)
{
    // For the pinned store, which has no file, pendingChanges stays empty and saveToFile is never
    // reached.
    if (file != juce::File())
        pendingChanges[itemName] = isMarked;
}

bool ContentSource::UserAttributes::parse (const juce::XmlElement& element, std::set<juce::String>& result)
{
    return UserDataFiles::parseAttributes (element, result);
}

void ContentSource::UserAttributes::loadFrom (const juce::XmlElement* element,
                                              const juce::StringArray& currentItemNames)
{
    // When the source has attributes disabled, the current marks are left as they were, not
    // cleared.
    if (!source.hasAttributes())
        return;

    std::set<juce::String> stored;
    // The marks are cleared even when element is null, so a state without this child unpins
    // everything.
    marked.clear();

    if (element != nullptr)
        parse (*element, stored);

    for (auto& storedName : stored)
    {
        // With an empty listing, as when state is restored before any scan, all stored names are
        // kept as spelled; otherwise only names that resolve to a listed item are kept, in the
        // listing's spelling.
        if (currentItemNames.isEmpty())
            marked.insert (storedName);
        else if (const auto listed = listedSpelling (currentItemNames, storedName); listed.isNotEmpty())
            marked.insert (listed);
    }
}

void ContentSource::UserAttributes::loadFromFile (const juce::StringArray& currentItemNames)
{
    // A missing or unreadable file reaches loadFrom as null and clears the marks.
    auto xml = readXmlFile (file);
    loadFrom (xml.get(), currentItemNames);
}

bool ContentSource::UserAttributes::saveToFile()
{
    // The pinned store has no file and never writes.
    if (file == juce::File())
        return false;

    // Another instance may have written the file since it was read: only this instance's changes go in, and the
    // marks of items this instance does not list stay.
    const auto written = UserDataFiles::updateXmlFile (file,
                                                       [this] (const juce::XmlElement* current)
                                                       {
                                                           std::set<juce::String> stored;

                                                           if (current != nullptr)
                                                               parse (*current, stored);

                                                           const auto names = source.getItemNames();

                                                           // Each pending change goes in as the final word for
                                                           // its name, after stale spellings of it are dropped.
                                                           for (auto& [itemName, isMarked] : pendingChanges)
                                                           {
                                                               dropOtherSpellings (stored, itemName, names);

                                                               if (isMarked)
                                                                   stored.insert (itemName);
                                                               else
                                                                   stored.erase (itemName);
                                                           }

                                                           // The element carries the store's name ("favorites"
                                                           // or "pinned") along with the merged set.
                                                           return UserDataFiles::createAttributesElement (name, stored);
                                                       });

    if (written)
        pendingChanges.clear();

    return written;
}

std::unique_ptr<juce::XmlElement> ContentSource::UserAttributes::createElement() const
{
    // This writes the in-memory set without merging; the source uses it for the plug-in state.
    return UserDataFiles::createAttributesElement (name, marked);
}

void ContentSource::UserAttributes::handleAsyncUpdate()
{
    // The file is written first, then onChanged runs; for the pinned store onChanged reapplies the
    // marks to the listed items.
    if (file != juce::File())
        saveToFile();

    if (onChanged)
        onChanged();
}

//==============================================================================
ContentSource::ContentSource (PresetHost& p,
                              const juce::String& sourceName,
                              int type,
                              bool isReadOnlySource,
                              bool isTaggableSource,
                              bool withAttributes)
    : host (p)
    , name (sourceName)
    , contentType (type)
    , readOnly (isReadOnlySource)
    , taggable (isTaggableSource)
    , attributesEnabled (withAttributes)
    , userTagging (*this,
                   isTaggableSource ? getSettingsFolder (p).getChildFile (sourceName + ".tagging") : juce::File())
    , favourites (*this,
                  "favorites",
                  withAttributes ? getSettingsFolder (p).getChildFile (sourceName + ".favorites") : juce::File())
    , pinned (*this, "pinned", {})
{
    // Pinned has no file; this callback copies its marks onto the listed items after each async
    // update.
    pinned.onChanged = [this] { applyPinnedMarks(); };
}

ContentSource::~ContentSource()
{
    // Cancelling the notifier keeps change notifications from firing after the source is gone.
    changeNotifier.cancelPendingUpdate();

    // Only changes not yet written go to disk: a store that was never loaded (the browser never refreshed this
    // source) is empty, and writing it would wipe the user's file.
    if (readOnly && taggable && userTagging.isUpdatePending())
        userTagging.save();

    // Favourites are written only when a change is queued, for the same reason as the tagging
    // file.
    if (favourites.isUpdatePending())
        favourites.saveToFile();
}

juce::File ContentSource::getSettingsFolder (const PresetHost& presetHost)
{
    return presetHost.getFolder ("UserPresets").getChildFile ("settings");
}

// The hooks below are the base defaults: nothing can be saved, edited, loaded or exported, and
// every edit that needs them returns false.
bool ContentSource::canSaveItems() const { return false; }
juce::String ContentSource::getItemExtension() const { return {}; }
bool ContentSource::canEditItems() const { return false; }
juce::StringArray ContentSource::getOwnTags() const { return {}; }
void ContentSource::scan (bool) {}
bool ContentSource::loadItem (const ContentItem&) { return false; }
bool ContentSource::loadItemFromText (const juce::String&, const juce::String&) { return false; }
bool ContentSource::writeItemTags (const juce::String&, const juce::StringArray&) { return false; }
bool ContentSource::writeItemAuthor (const juce::String&, const juce::String&) { return false; }
bool ContentSource::writeItemDescription (const juce::String&, const juce::String&) { return false; }
bool ContentSource::renameItemStorage (const juce::String&, const juce::String&) { return false; }
bool ContentSource::deleteItemStorage (const ContentItem&) { return false; }
bool ContentSource::saveCurrentAsNew (const juce::String&) { return false; }
bool ContentSource::overwriteWithCurrent (const juce::String&) { return false; }
bool ContentSource::importFile (const juce::File&, const juce::String&) { return false; }
juce::File ContentSource::exportItem (const juce::String&, const juce::File&) { return {}; }
juce::String ContentSource::readItemText (const juce::String&) { return {}; }
juce::String ContentSource::getCurrentText() { return {}; }
juce::String ContentSource::getStorageDescription() const { return {}; }

//==============================================================================
void ContentSource::markChanged()
{
    // The flag is set before the async trigger, and repeated calls before the update runs collapse
    // into one notification.
    changed.store (1);
    changeNotifier.triggerAsyncUpdate();
}

juce::StringArray ContentSource::getItemNames() const
{
    juce::StringArray names;

    for (auto* item : items)
        names.add (item->name);

    return names;
}

// With attributes disabled every item shows as unpinned, whatever the store holds.
void ContentSource::applyPinnedMarks()
{
    for (auto* item : items)
        item->pinned = attributesEnabled && pinned.contains (item->name);
}

void ContentSource::refresh (bool force)
{
    // The user's tags were appended to the items' own tags by the last refresh: take them off first, so that
    // tags the user removed since then go away.
    const bool usesTaggingFile = readOnly && taggable;

    // The files are read again below: changes still waiting to be written go first, or they would be lost.
    userTagging.handleUpdateNowIfNeeded();
    // Favourites are flushed as well, because loadFromFile below replaces the marks with what is
    // on disk.
    favourites.handleUpdateNowIfNeeded();

    // User tags are stripped by the tag lists from the last load, before load reads the file
    // again.
    if (usesTaggingFile)
        for (auto* item : items)
            for (auto& tag : userTagging.getTags (item->name))
                item->tags.removeString (tag);

    scan (force);

    // itemTags is rebuilt after scan and before user tags are added back, so it holds the tags the
    // items carry at that point.
    itemTags.clear();

    for (auto* item : items)
        for (auto& tag : item->tags)
            itemTags.addIfNotAlreadyThere (tag);

    userTags.clear();

    if (usesTaggingFile)
    {
        // load resolves stored names against the listing, so it must follow scan.
        userTagging.load();

        for (auto* item : items)
        {
            for (auto& tag : userTagging.getTags (item->name))
            {
                item->tags.addIfNotAlreadyThere (tag);
                userTags.addIfNotAlreadyThere (tag);
            }
        }
    }

    const auto names = getItemNames();

    // Favourites are read from disk only with attributes enabled; otherwise every item's favourite
    // is cleared below.
    if (attributesEnabled)
        favourites.loadFromFile (names);

    for (auto* item : items)
        item->favourite = attributesEnabled && favourites.contains (item->name);

    // Pinned marks are not read from disk; the marks already held, from restoreState or setPinned,
    // are applied to the new listing.
    applyPinnedMarks();

    if (onChanged)
        onChanged();
}

juce::Array<ContentItem*> ContentSource::getItems() const
{
    juce::Array<ContentItem*> result;

    for (auto* item : items)
        result.add (item);

    return result;
}

// The match is case-sensitive, and an empty name never matches.
ContentItem* ContentSource::findExactItem (const juce::String& itemName) const
{
    if (itemName.isEmpty())
        return nullptr;

    for (auto* item : items)
        if (item->name == itemName)
            return item;

    return nullptr;
}

// Falls back to the first case-insensitive match, so "bass" finds "Bass" when no "bass" is listed.
ContentItem* ContentSource::findItem (const juce::String& itemName) const
{
    if (auto* exact = findExactItem (itemName))
        return exact;

    if (itemName.isEmpty())
        return nullptr;

    for (auto* item : items)
        if (item->name.equalsIgnoreCase (itemName))
            return item;

    return nullptr;
}

juce::StringArray ContentSource::getAllTags() const
{
    auto all = itemTags;

    for (auto& tag : userTags)
        all.addIfNotAlreadyThere (tag);

    return all;
}

bool ContentSource::loadItemNamed (const juce::String& itemName)
{
    if (auto* item = findItem (itemName))
        return loadItem (*item);

    return false;
}

bool ContentSource::saveCurrent (const juce::String& itemName)
{
    // The lookup ignores case, so saving "bass" while "Bass" is listed overwrites that item
    // instead of creating one.
    auto* existing = findItem (itemName);

    if (existing == nullptr)
    {
        if (!saveCurrentAsNew (itemName))
            return false;

        markChanged();
        return true;
    }

    // The name is copied before the overwrite, because the hook may change the listed item's name
    // to the new spelling.
    const auto existingName = existing->name;

    if (!overwriteWithCurrent (itemName))
        return false;

    // Saving under the same name in other letter case renames the item to the new spelling; its marks follow.
    if (const auto savedName = existing->name; savedName != existingName)
    {
        favourites.rename (existingName, savedName);
        pinned.rename (existingName, savedName);
    }

    markChanged();
    return true;
}

juce::String ContentSource::saveCopyOf (const juce::File& file)
{
    if (readOnly)
        return {};

    // Names are compared ignoring case: with "Lead" and "lead (1)" listed, a file named Lead
    // becomes "Lead (2)".
    const auto newName = makeUniqueName (file.getFileNameWithoutExtension());

    if (!importFile (file, newName))
        return {};

    markChanged();
    return newName;
}

bool ContentSource::renameItem (const juce::String& oldName, const juce::String& newName)
{
    // Storage is renamed first; the listing and marks change only after it succeeds.
    if (readOnly || !renameItemStorage (oldName, newName))
        return false;

    // The lookup ignores case, so the listed item gets newName even when oldName was spelled
    // differently.
    if (auto* item = findItem (oldName))
        item->name = newName;

    // Marks are moved under oldName as given; a name that is not marked is left alone.
    favourites.rename (oldName, newName);
    pinned.rename (oldName, newName);
    markChanged();
    return true;
}

bool ContentSource::deleteItem (const juce::String& itemName)
{
    auto* item = findItem (itemName);

    if (readOnly || item == nullptr || !deleteItemStorage (*item))
        return false;

    // The name is copied first, because removeObject may free the item when the list holds its
    // last reference.
    const auto listedName = item->name;
    items.removeObject (item);
    favourites.remove (listedName);
    pinned.remove (listedName);
    markChanged();
    return true;
}

bool ContentSource::setItemTags (const juce::String& itemName, const juce::StringArray& tags)
{
    // Writable sources store tags through the hook; read-only ones keep the user's part in the
    // tagging file.
    if (!taggable)
        return false;

    if (!readOnly)
    {
        if (!writeItemTags (itemName, tags))
            return false;

        markChanged();
        return true;
    }

    auto* item = findItem (itemName);

    // When the tags cannot be stored, the call fails before anything changes.
    if (item == nullptr || !TagList::canStore (tags))
        return false;

    // The item's own tags come with the package; every other tag is the user's, a tag that other items of the
    // package carry included.
    for (auto& tag : userTagging.getTags (item->name))
        item->tags.removeString (tag);

    // What remains after removing the user's tags counts as the item's own tags.
    const auto ownTags = item->tags;
    juce::StringArray mine;

    // For own tags {"Pad"}, old user tags {"Warm"} and new tags {"Pad","Dark","Dark"}, mine is
    // {"Dark"}: "Warm" goes and the item ends with {"Pad","Dark"}.
    for (auto& tag : tags)
        if (!ownTags.contains (tag) && !mine.contains (tag))
            mine.add (tag);

    // An empty mine still reaches the store, which then erases the item's entry.
    userTagging.setTags (item->name, mine);

    for (auto& tag : mine)
        item->tags.addIfNotAlreadyThere (tag);

    markChanged();
    return true;
}

bool ContentSource::setItemAuthor (const juce::String& itemName, const juce::String& text)
{
    if (readOnly || !writeItemAuthor (itemName, text))
        return false;

    markChanged();
    return true;
}

bool ContentSource::setItemDescription (const juce::String& itemName, const juce::String& text)
{
    if (readOnly || !writeItemDescription (itemName, text))
        return false;

    markChanged();
    return true;
}

void ContentSource::renameTag (const juce::String& oldTag, const juce::String& newTag)
{
    // The loop runs over a copied pointer list, not the items array itself.
    for (auto* item : getItems())
    {
        if (!item->tags.contains (oldTag))
            continue;

        auto tags = item->tags;

        // For tags {"A","B"}, renaming A to B gives {"B"} rather than a duplicate, while renaming
        // A to C gives {"C","B"}, keeping C in A's position.
        if (tags.contains (newTag))
            tags.removeString (oldTag);
        else
            tags.set (tags.indexOf (oldTag), newTag);

        setItemTags (item->name, tags);
    }
}

bool ContentSource::setPinned (ContentItem& item, bool shouldBePinned)
{
    if (!attributesEnabled)
        return false;

    // The item passed in may be a copy held by the browser, so both it and the listed item are
    // updated.
    pinned.set (item.name, shouldBePinned);
    item.pinned = shouldBePinned;

    if (auto* listed = findItem (item.name))
        listed->pinned = shouldBePinned;

    markChanged();
    return true;
}

// The toggle reads the store rather than item.pinned, which may be stale on a copy.
bool ContentSource::togglePinned (ContentItem& item) { return setPinned (item, !pinned.contains (item.name)); }

bool ContentSource::setFavourite (ContentItem& item, bool shouldBeFavourite)
{
    if (!attributesEnabled)
        return false;

    favourites.set (item.name, shouldBeFavourite);
    item.favourite = shouldBeFavourite;

    if (auto* listed = findItem (item.name))
        listed->favourite = shouldBeFavourite;

    markChanged();
    return true;
}

bool ContentSource::toggleFavourite (ContentItem& item)
{
    // As with pinning, the toggle reads the store rather than the item's own favourite field.
    return setFavourite (item, !favourites.contains (item.name));
}

std::unique_ptr<juce::XmlElement> ContentSource::createStateElement() const
{
    auto element = std::make_unique<juce::XmlElement> ("ContentSource");
    element->setAttribute ("name", name);
    // Only pinned marks go into the state; favourites and tags live in their files.
    element->addChildElement (pinned.createElement().release());
    return element;
}

void ContentSource::restoreState (const juce::XmlElement& element)
{
    // Elements written by another source, or of another kind, are ignored.
    if (element.getTagName() != "ContentSource" || element.getStringAttribute ("name") != name)
        return;

    // A missing child reaches loadFrom as null and clears the pinned marks.
    pinned.loadFrom (element.getChildByName ("UserAttributes"), getItemNames());
    applyPinnedMarks();
}

juce::Array<ContentItem*> ContentSource::findItems (const std::vector<FilterGroup>& groups,
                                                    const juce::String& searchText,
                                                    bool favouritesOnly,
                                                    bool pinnedOnly) const
{
    juce::Array<ContentItem*> result;

    // An inactive source contributes no items to any search.
    if (!active)
        return result;

    for (auto* item : items)
    {
        if ((pinnedOnly && !item->pinned) || (favouritesOnly && !item->favourite))
            continue;

        // The search text must appear in the name, ignoring case.
        if (searchText.isNotEmpty() && !item->name.containsIgnoreCase (searchText))
            continue;

        const auto passes = [item] (const FilterGroup& group)
        {
            // An empty group passes, and every group must pass; for groups {all: Pad, Dark} and
            // {any: Warm, Bright}, an item needs both Pad and Dark and at least one of Warm or
            // Bright.
            if (group.tags.isEmpty())
                return true;

            const auto has = [item] (const juce::String& tag) { return item->tags.contains (tag); };

            if (group.mode == FilterGroup::allMode)
                return std::all_of (group.tags.begin(), group.tags.end(), has);

            return std::any_of (group.tags.begin(), group.tags.end(), has);
        };

        if (std::all_of (groups.begin(), groups.end(), passes))
            result.add (item);
    }

    return result;
}

juce::String ContentSource::makeUniqueName (const juce::String& itemName) const
{
    const auto names = getItemNames();
    auto candidate = itemName;

    // Suffixes count up from 1 until no listed name matches, ignoring case.
    for (int n = 1; names.contains (candidate, true); ++n)
        candidate = itemName + " (" + juce::String (n) + ")";

    return candidate;
}

bool ContentSource::isSafeItemName (const juce::String& itemName)
{
    // Blank names, "." and "..", and names over 200 characters are refused.
    if (itemName.trim().isEmpty() || itemName == "." || itemName == ".." || itemName.length() > 200)
        return false;

    // Control characters, DEL and both slashes are refused.
    for (auto c : itemName)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return false;

    return true;
}

//==============================================================================
int ContentItem::compare (const ContentItem& a, const ContentItem& b)
{
    // Natural order ignoring case puts "Pad 2" before "Pad 10".
    if (const auto byName = a.name.compareNatural (b.name, false); byName != 0)
        return byName;

    const bool aFirst = a.source != nullptr && a.source->isReadOnly();
    const bool bFirst = b.source != nullptr && b.source->isReadOnly();
    // When the names are equal, only a difference in read-only status orders the items; otherwise
    // they compare equal.
    return aFirst == bFirst ? 0 : (aFirst ? -1 : 1);
}

// The comparison is case-sensitive, so "Bass" and "bass" are different items.
bool ContentItem::isSameItem (const ContentItem& other) const { return source == other.source && name == other.name; }

// Only an exact name resolves, so a ref to "bass" finds nothing when only "Bass" is listed.
ContentItem* ContentItemRef::resolve() const { return source != nullptr ? source->findExactItem (name) : nullptr; }

void ContentItem::takeFieldsFromListing()
{
    // Only a copy takes fields; on the listed item itself the source has already applied the edit.
    if (auto* listed = source->findItem (name); listed != nullptr && listed != this)
        *this = *listed;
}

bool ContentItem::setTags (const juce::StringArray& newTags)
{
    if (source == nullptr || !source->setItemTags (name, newTags))
        return false;

    // Read-only items get their combined own and user tags from the listed item in
    // takeFieldsFromListing, not from newTags.
    if (!source->isReadOnly())
        tags = newTags;

    takeFieldsFromListing();
    return true;
}

bool ContentItem::setAuthor (const juce::String& newAuthor)
{
    if (source == nullptr || !source->setItemAuthor (name, newAuthor))
        return false;

    author = newAuthor;
    takeFieldsFromListing();
    return true;
}

bool ContentItem::setDescription (const juce::String& newDescription)
{
    if (source == nullptr || !source->setItemDescription (name, newDescription))
        return false;

    desc = newDescription;
    takeFieldsFromListing();
    return true;
}

bool ContentItem::rename (const juce::String& newName)
{
    if (source == nullptr)
        return false;

    // The source renames the listed item; a copy follows it here.
    if (!source->renameItem (juce::String (name), newName))
        return false;

    name = newName;
    return true;
}

bool ContentItem::remove()
{
    // When this is the listed item, the source deletes it: nothing may touch it afterwards.
    return source != nullptr && source->deleteItem (juce::String (name));
}

// The source loads from this item as passed, whether a copy or the listed item.
bool ContentItem::load() { return source != nullptr && source->loadItem (*this); }

bool ContentItem::setPinned (bool shouldBePinned)
{
    return source != nullptr && source->setPinned (*this, shouldBePinned);
}

bool ContentItem::togglePinned() { return source != nullptr && source->togglePinned (*this); }

bool ContentItem::setFavourite (bool shouldBeFavourite)
{
    return source != nullptr && source->setFavourite (*this, shouldBeFavourite);
}

bool ContentItem::toggleFavourite() { return source != nullptr && source->toggleFavourite (*this); }

bool ContentItem::isReadOnly() const { return source != nullptr && source->isReadOnly(); }

bool ContentItem::isTaggable() const { return source != nullptr && source->isTaggable(); }

bool ContentItem::hasAttributes() const { return source != nullptr && source->hasAttributes(); }

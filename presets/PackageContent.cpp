/*
 * Lists and serves the items of a read-only package. scan walks the package's entry names and
 * keeps those that end in the source's extension. For each it derives an item name from the
 * entry's file name and remembers the entry, so loadItem, exportItem and readItemText can find it
 * again. Parsing and loading an entry are left to the createItemFromEntry and loadItemEntry hooks.
 * scan does its work once unless forced, and it gathers the tags of every listed item as the
 * source's own tags.
 */
#include "presets/PackageContent.h"

PackageContent::PackageContent (PresetHost& host,
                                const juce::String& sourceName,
                                const juce::File& packageFile,
                                int type,
                                const juce::String& itemExtension,
                                bool isTaggable,
                                bool withAttributes)
    : ContentSource (host, sourceName, type, true, isTaggable, withAttributes)
    , package (packageFile)
    , extension (itemExtension)
{
}

juce::StringArray PackageContent::getOwnTags() const { return packageTags; }

juce::String PackageContent::itemNameOfEntry (const juce::String& entryName, const juce::String& itemExtension)
{
    // Both separators are stripped, so "Bass/Deep Sub.bxprs" or "Bass\Deep Sub.bxprs" with
    // ".bxprs" gives "Deep Sub"; the ending itself is not checked here, only that many characters
    // are dropped, so callers must check it first.
    const auto fileName = entryName.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    return fileName.dropLastCharacters (itemExtension.length());
}

void PackageContent::scan (bool force)
{
    if (scanned && !force)
        return;

    // All three collections are rebuilt together, so a forced rescan keeps no item, tag or entry
    // of an entry that has gone.
    items.clear();
    packageTags.clear();
    entryOfItem.clear();

    for (auto& entryName : package.getEntryNames())
    {
        // The extension is compared exactly, letter case included.
        if (extension.isEmpty() || !entryName.endsWith (extension) || entryName.length() == extension.length())
            continue;

        const auto itemName = itemNameOfEntry (entryName, extension);

        // Two entries of the same name in different folders would be one item: the first one wins.
        if (entryOfItem.count (itemName) > 0)
            continue;

        entryOfItem[itemName] = entryName;
        // The hook builds the item; its tags feed packageTags without duplicates.
        auto* item = items.add (new ContentItem (createItemFromEntry (entryName, itemName)));

        for (auto& tag : item->tags)
            packageTags.addIfNotAlreadyThere (tag);
    }

    // Set only after the loop, so the next unforced scan returns at once.
    scanned = true;
}

juce::String PackageContent::getEntryName (const juce::String& itemName) const
{
    const auto found = entryOfItem.find (itemName);
    // A name the scan did not record is taken as a top-level entry: "Lead" becomes "Lead.bxprs".
    return found != entryOfItem.end() ? found->second : itemName + extension;
}

bool PackageContent::loadItem (const ContentItem& item)
{
    const auto entryName = getEntryName (item.name);
    // The entry is checked first, so the hook is only called for an entry the package holds.
    return package.contains (entryName) && loadItemEntry (entryName, item.name);
}

juce::File PackageContent::exportItem (const juce::String& itemName, const juce::File& folder)
{
    // The name becomes a file name: anything that could lead out of the export folder is refused.
    if (!isSafeItemName (itemName))
        return {};

    auto stream = package.createStream (getEntryName (itemName));

    if (stream == nullptr)
        return {};

    // The file lands in folder/<source name>/<item name><extension>.
    const auto exportFolder = folder.getChildFile (getName());
    const auto target = exportFolder.getChildFile (itemName + extension);

    if (!exportFolder.createDirectory())
        return {};

    // The data is written to a temporary file beside the target, which replaces the target only at
    // the end; any early return leaves an existing target unchanged.
    juce::TemporaryFile temp (target);
    {
        // The inner block closes the output stream before the target is replaced.
        auto out = temp.getFile().createOutputStream (16384);

        if (out == nullptr)
            return {};

        out->writeFromInputStream (*stream, -1);
        out->flush();

        if (out->getStatus().failed())
            return {};
    }

    return temp.overwriteTargetFileWithTemporary() ? target : juce::File();
}

juce::String PackageContent::readItemText (const juce::String& itemName)
{
    // An entry that cannot be opened gives an empty text, as an empty entry does.
    if (auto stream = package.createStream (getEntryName (itemName)))
        return stream->readEntireStreamAsString();

    return {};
}

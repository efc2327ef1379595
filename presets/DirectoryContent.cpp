/*
 * Keeps a folder of item files as a content source. Each storage operation turns an item name into
 * a file through getItemFile, which refuses names isSafeItemName rejects, and then reads, writes
 * or loads that file through the file-format hooks a derived class supplies. Saving a new item or
 * importing one appends the new item to the list directly. Metadata writes re-read the item
 * through updateItemFromFile, so the list follows the folder without a rescan. scan rebuilds the
 * whole list only on its first call or when forced.
 */
#include "presets/DirectoryContent.h"

// The base gets readOnly false, taggable true and attributes enabled, so this source is editable,
// takes tags and keeps favourite and pinned marks.
DirectoryContent::DirectoryContent (PresetHost& host,
                                    const juce::String& sourceName,
                                    int type,
                                    const juce::File& itemFolder,
                                    const juce::String& itemExtension)
    : ContentSource (host, sourceName, type, false, true, true)
    , folder (itemFolder)
    , extension (itemExtension)
{
}

bool DirectoryContent::canSaveItems() const { return true; }
juce::String DirectoryContent::getStorageDescription() const { return folder.getFullPathName(); }
juce::String DirectoryContent::getItemExtension() const { return extension; }
bool DirectoryContent::canEditItems() const { return !isReadOnly(); }

// An empty juce::File is the failure value, which callers compare with juce::File() or which fails
// existsAsFile. For example, "Pad" with extension ".ext" gives folder/Pad.ext, while "../x" gives
// an empty file.
juce::File DirectoryContent::getItemFile (const juce::String& itemName) const
{
    if (!isSafeItemName (itemName))
        return {};

    return folder.getChildFile (itemName + extension);
}

void DirectoryContent::scan (bool force)
{
    if (scanned && !force)
        return;

    // Clearing first means a forced rescan drops items whose files are gone. Only the folder's own
    // files matching "*" + extension are listed, not subfolders.
    items.clear();

    for (auto& file : folder.findChildFiles (juce::File::findFiles, false, "*" + extension))
        items.add (new ContentItem (createItemFromFile (file)));

    // Unforced scans keep this list from now on, including the items saveCurrentAsNew and
    // importFile append.
    scanned = true;
}

bool DirectoryContent::loadItem (const ContentItem& item)
{
    const auto file = getItemFile (item.name);
    return file.existsAsFile() && loadItemFile (file);
}

void DirectoryContent::updateItemFromFile (const juce::String& itemName)
{
    // findItem may match ignoring case, so the file comes from the listed item's spelling. Only
    // these three fields change, so the ContentItem object in the list stays the same one.
    if (auto* item = findItem (itemName))
    {
        const auto fresh = createItemFromFile (getItemFile (item->name));
        item->tags = fresh.tags;
        item->author = fresh.author;
        item->desc = fresh.desc;
    }
}

// The file must already exist. After the hook writes, the metadata is read back from the file, so
// the list shows what the file now holds rather than the tags passed in. The author and
// description writers below follow the same steps.
bool DirectoryContent::writeItemTags (const juce::String& itemName, const juce::StringArray& tags)
{
    const auto file = getItemFile (itemName);

    if (!file.existsAsFile() || !writeTagsToFile (file, tags))
        return false;

    updateItemFromFile (itemName);
    return true;
}

bool DirectoryContent::writeItemAuthor (const juce::String& itemName, const juce::String& text)
{
    const auto file = getItemFile (itemName);

    if (!file.existsAsFile() || !writeAuthorToFile (file, text))
        return false;

    updateItemFromFile (itemName);
    return true;
}

bool DirectoryContent::writeItemDescription (const juce::String& itemName, const juce::String& text)
{
    const auto file = getItemFile (itemName);

    if (!file.existsAsFile() || !writeDescriptionToFile (file, text))
        return false;

    updateItemFromFile (itemName);
    return true;
}

bool DirectoryContent::renameItemStorage (const juce::String& oldName, const juce::String& newName)
{
    // Renaming to the identical name counts as failure.
    if (oldName == newName)
        return false;

    const auto oldFile = getItemFile (oldName);
    const auto newFile = getItemFile (newName);

    // An empty newFile means newName is not a usable file name.
    if (!oldFile.existsAsFile() || newFile == juce::File())
        return false;

    // For example, "Pad" to "PAD".
    const bool onlyCaseDiffers = oldName.equalsIgnoreCase (newName);

    // A different name whose file already exists is refused, so no other item is overwritten.
    if (newFile.exists() && !onlyCaseDiffers)
        return false;

    if (!onlyCaseDiffers)
        return oldFile.moveFileTo (newFile);

    // On a file system that ignores letter case the target "exists" and is the same file: a direct move could
    // delete it first. Go through a free temporary name instead.
    const auto temp = folder.getNonexistentChildFile (".rename", extension, false);

    if (!oldFile.moveFileTo (temp))
        return false;

    if (temp.moveFileTo (newFile))
        return true;

    // The second move failed, so the file goes back to its old name; the result of this move is
    // not checked.
    temp.moveFileTo (oldFile);
    return false;
}

bool DirectoryContent::deleteItemStorage (const ContentItem& item)
{
    const auto file = getItemFile (item.name);
    return file.existsAsFile() && file.deleteFile();
}

bool DirectoryContent::saveCurrentAsNew (const juce::String& itemName)
{
    const auto file = getItemFile (itemName);

    // This fails for an unusable name, or when anything of that name already exists (it never
    // overwrites). It also fails when the folder cannot be created or the hook cannot write.
    if (file == juce::File() || file.exists() || !folder.createDirectory() || !saveCurrentToFile (file))
        return false;

    // The new item is built by reading back the written file and goes at the end of the list.
    items.add (new ContentItem (createItemFromFile (file)));
    return true;
}

bool DirectoryContent::overwriteWithCurrent (const juce::String& itemName)
{
    // The listed item may be spelled in other letter case: its file is the one to replace (where the file system
    // tells letter case apart there is no file under the new spelling), and then it takes the new spelling.
    auto* listed = findItem (itemName);
    // When nothing is listed, the name as given is used, and its file must already exist. This
    // also keeps listed non-null wherever the rename below runs.
    const auto listedName = listed != nullptr ? listed->name : itemName;
    const auto file = getItemFile (listedName);

    if (!file.existsAsFile() || !saveCurrentToFile (file))
        return false;

    // The rename happens only after the content is saved. If it fails, the item keeps its old
    // spelling and the call still succeeds. For example, listed "pad" and requested "Pad" writes
    // pad.ext, renames it to Pad.ext and sets the name to "Pad".
    if (listedName != itemName && renameItemStorage (listedName, itemName))
        listed->name = itemName;

    // findItem finds the item under either spelling.
    updateItemFromFile (itemName);
    return true;
}

bool DirectoryContent::importFile (const juce::File& file, const juce::String& itemName)
{
    // The source file is copied, not moved, and the target must be a usable name with no existing
    // file.
    const auto target = getItemFile (itemName);

    if (!file.existsAsFile() || target == juce::File() || target.exists() || !folder.createDirectory()
        || !file.copyFileTo (target))
        return false;

    items.add (new ContentItem (createItemFromFile (target)));
    return true;
}

juce::File DirectoryContent::exportItem (const juce::String& itemName, const juce::File& targetFolder)
{
    const auto file = getItemFile (itemName);

    if (!file.existsAsFile())
        return {};

    // The export goes into a subfolder named after the source and keeps the item's file name.
    const auto exportFolder = targetFolder.getChildFile (getName());
    const auto target = exportFolder.getChildFile (file.getFileName());

    if (!exportFolder.createDirectory() || !file.copyFileTo (target))
        return {};

    return target;
}

juce::String DirectoryContent::readItemText (const juce::String& itemName)
{
    const auto file = getItemFile (itemName);
    // A missing file gives the same empty text as an empty file.
    return file.existsAsFile() ? file.loadFileAsString() : juce::String();
}

/*
 * Converts the user's per-item data between XML elements and in-memory maps and sets, and reads
 * and writes those documents as files. Tagging and attribute elements are each built from a map or
 * set and parsed back into one. Parsing only adds to the result the caller passes in, so several
 * documents can be merged into one map or set. updateXmlFile ties reading and writing together: it
 * reads the current file under a lock shared across processes, hands that document to the caller's
 * update and writes what comes back, so each change is applied to the file's latest contents.
 */
#include "presets/UserDataFiles.h"
#include "core/AtomicFile.h"
#include "core/XmlInput.h"
#include "presets/TagList.h"

namespace UserDataFiles
{
bool parseTagging (const juce::XmlElement& element, TagMap& result)
{
    if (element.getTagName() != "UserTagging")
        return false;

    for (auto* item : element.getChildWithTagNameIterator ("item"))
    {
        const auto itemName = item->getStringAttribute ("name");
        auto tags = TagList::parse (item->getStringAttribute ("tags"));

        // An item whose tags text is empty parses to no tags and is dropped, so no item is stored
        // with an empty list; a text like "|" still gives two empty tags and is kept.
        if (itemName.isNotEmpty() && !tags.isEmpty())
            result[itemName] = tags;
    }

    return true;
}

std::unique_ptr<juce::XmlElement> createTaggingElement (const TagMap& tags)
{
    auto root = std::make_unique<juce::XmlElement> ("UserTagging");

    // std::map iterates in key order, so the items are written sorted by name.
    for (auto& [itemName, itemTags] : tags)
    {
        auto* item = root->createNewChildElement ("item");
        item->setAttribute ("name", itemName);
        item->setAttribute ("tags", TagList::join (itemTags));
    }

    return root;
}

bool parseAttributes (const juce::XmlElement& element, NameSet& result)
{
    if (element.getTagName() != "UserAttributes")
        return false;

    for (auto* item : element.getChildWithTagNameIterator ("item"))
    {
        const auto itemName = item->getStringAttribute ("name");

        if (itemName.isNotEmpty())
            result.insert (itemName);
    }

    return true;
}

std::unique_ptr<juce::XmlElement> createAttributesElement (const juce::String& storeName, const NameSet& names)
{
    auto root = std::make_unique<juce::XmlElement> ("UserAttributes");
    root->setAttribute ("name", storeName);

    for (auto& itemName : names)
        root->createNewChildElement ("item")->setAttribute ("name", itemName);

    return root;
}

std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file) { return XmlInput::parseFile (file); }

bool writeXmlFile (const juce::File& file, const juce::XmlElement& element)
{
    // A default File has no path, and a folder that cannot be created cannot hold the file, so
    // both fail before anything is touched.
    if (file == juce::File() || !file.getParentDirectory().createDirectory())
        return false;

    juce::XmlElement::TextFormat format;
    format.newLineChars = "\r\n";
    return AtomicFile::writeXml (file, element, format);
}

bool updateXmlFile (const juce::File& file,
                    const std::function<std::unique_ptr<juce::XmlElement> (const juce::XmlElement* current)>& update)
{
    if (file == juce::File())
        return false;

    // One lock for all the user's data files: they are small and written seldom. Should the lock not come within
    // a second (a process hanging with it), the update goes ahead: a lost merge is better than a lost edit.
    juce::InterProcessLock lock ("Brixolan-UserData");
    // enter waits up to 1000 ms; on timeout locked is false and the read, update and write run
    // without the lock.
    const auto locked = lock.enter (1000);

    const auto current = readXmlFile (file);
    const auto updated = update (current.get());
    // A null update counts as success without writing, so false only ever means that a write was
    // attempted and failed.
    const auto written = updated == nullptr || writeXmlFile (file, *updated);

    // Only a lock that was entered is exited, and only after the write, so no other process can
    // read the file between this read and this write.
    if (locked)
        lock.exit();

    return written;
}
} // namespace UserDataFiles

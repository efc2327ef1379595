/*
 * Reads and writes presets as "Preset" XML elements, whether they come from files, text or package
 * entries. Values are kept as (parameter index, text) pairs, together with merged index ranges and
 * metadata attributes. Every read path ends in readFromXml, which resets everything and then reads
 * the metadata. Unless headerOnly is set, it goes on to read the values, the ExtraData child
 * through its hook, and finally calls afterLoad. Writing goes through createXml, which stores
 * values under parameter names. Constructors that take a name set it after reading, so it
 * overrides whatever the element holds.
 */
#include "presets/Preset.h"
#include "core/SignedPackage.h"

#include "parameters/Parameter.h"
#include "core/AtomicFile.h"
#include "core/XmlInput.h"
#include "presets/TagList.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace
{
// Empty values are left out, so the element carries only what is set.
void setAttributeIfNotEmpty (juce::XmlElement& element, const char* attribute, const juce::String& value)
{
    if (value.isNotEmpty())
        element.setAttribute (attribute, value);
}
} // namespace

Preset::Preset() = default;

Preset::Preset (const juce::File& file, ParameterManager& manager, bool headerOnly)
{
    loadFromFile (file, manager, headerOnly);
}

Preset::Preset (const juce::String& xmlText, ParameterManager& manager, bool headerOnly, const juce::String& newName)
{
    readFromText (xmlText, manager, headerOnly);
    // Set after reading, so it wins over the element's name, even when the text did not parse.
    name = newName;
}

Preset::Preset (const SignedPackage& package,
                const juce::String& entryName,
                ParameterManager& manager,
                bool headerOnly,
                const juce::String& newName)
{
    // A missing entry skips the read and leaves the new, empty preset with the given name only.
    if (auto stream = package.createStream (entryName))
        readFromText (stream->readEntireStreamAsString(), manager, headerOnly);

    name = newName;
}

Preset::~Preset() = default;

void Preset::readExtraData (const juce::XmlElement&) {}
void Preset::writeExtraData (juce::XmlElement&) {}
void Preset::afterLoad (ParameterManager&) {}

void Preset::loadFromFile (const juce::File& file, ParameterManager& manager, bool headerOnly)
{
    // A listing reads just the root's start tag; otherwise the whole file is parsed.
    auto element = headerOnly ? readStartTag (file) : XmlInput::parseFile (file);
    readFromXml (element.get(), manager, headerOnly);
    // Taken from the file even when the parse failed and the element is null.
    name = file.getFileNameWithoutExtension();
}

std::unique_ptr<juce::XmlElement> Preset::readStartTag (const juce::File& file)
{
    // A listing needs only the root's start tag, usually within the first few kilobytes. A longer one (a long
    // description) is read from a longer prefix, up to the whole file, so that the listing shows whatever a
    // complete read shows.
    juce::FileInputStream in (file);

    // A file above XmlInput::maximumFileBytes is refused without reading.
    if (in.failedToOpen() || in.getTotalLength() > XmlInput::maximumFileBytes)
        return nullptr;

    // Prefixes grow 8192, 32768, 131072 bytes: a 100000-byte file is tried at 8192 and 32768
    // bytes, then read whole at 131072, and that last result is returned even when null.
    for (juce::int64 prefix = 8192;; prefix *= 4)
    {
        const bool whole = prefix >= in.getTotalLength();
        juce::MemoryBlock data;
        // Each attempt rereads from the start, since the previous read moved the position.
        in.setPosition (0);
        in.readIntoMemoryBlock (data, whole ? -1 : (ssize_t)prefix);
        auto element =
            XmlInput::parseText (XmlInput::textFromBytes (data.getData(), data.getSize()), true);

        if (element != nullptr || whole)
            return element;
    }
}

void Preset::readFromText (const juce::String& xmlText, ParameterManager& manager, bool headerOnly)
{
    auto element = XmlInput::parseText (xmlText, headerOnly);
    readFromXml (element.get(), manager, headerOnly);
}

void Preset::readFromXml (const juce::XmlElement* element, ParameterManager& manager, bool headerOnly)
{
    clear();

    // Metadata is reset too, so that an element that is not a preset leaves no trace of earlier content.
    name = {};
    tags.clear();
    author = desc = application = category = version = {};
    // Back to the default 3, unset, so a file without a rating does not keep an earlier one.
    rating = 3;
    ratingSet = false;

    // Names are matched ignoring case, without hasTagName's debug assertion, which any file could trip.
    if (element == nullptr || !element->getTagName().equalsIgnoreCase ("Preset"))
        return;

    name = element->getStringAttribute ("name");
    application = element->getStringAttribute ("application");
    category = element->getStringAttribute ("category");
    version = element->getStringAttribute ("version");
    author = element->getStringAttribute ("author");
    desc = element->getStringAttribute ("desc");
    // A missing or out-of-range attribute (getIntAttribute gives 0 when missing) is ignored,
    // leaving rating 3 and unset.
    setRating (element->getIntAttribute ("rating"));
    tags = TagList::parse (element->getStringAttribute ("tags"));

    if (headerOnly)
        return;

    readValues (*element, manager);

    // The hook is called only when the child exists; afterLoad follows values and extra data, and
    // only on full reads.
    if (auto* extraData = element->getChildByName ("ExtraData"))
        readExtraData (*extraData);

    afterLoad (manager);
}

void Preset::readValues (const juce::XmlElement& element, ParameterManager& manager)
{
    // Older files keep their "param" elements directly under "Preset"; newer ones take any child of "Parameters".
    const auto* parameters = element.getChildByName ("Parameters");
    const bool olderLayout = parameters == nullptr;
    const auto& container = olderLayout ? element : *parameters;

    for (auto* child : container.getChildIterator())
    {
        // In the newer layout every child counts whatever its tag.
        if (olderLayout && !child->getTagName().equalsIgnoreCase ("param"))
            continue;

        // A name the manager does not know, such as a removed parameter, is skipped.
        const auto* parameter = manager.getParameter (child->getStringAttribute ("name"));

        if (parameter == nullptr)
            continue;

        // Entries keep file order and are not sorted here; a name given twice gives two entries,
        // and findValue returns the first.
        values.emplace_back (parameter->getIndex(), child->getStringAttribute ("value"));
        addIndex (parameter->getIndex());
    }
}

std::unique_ptr<juce::XmlElement> Preset::createXml (ParameterManager& manager, bool includeName)
{
    auto element = std::make_unique<juce::XmlElement> ("Preset");

    if (includeName)
        setAttributeIfNotEmpty (*element, "name", name);

    setAttributeIfNotEmpty (*element, "application", application);
    setAttributeIfNotEmpty (*element, "category", category);
    setAttributeIfNotEmpty (*element, "version", version);
    setAttributeIfNotEmpty (*element, "author", author);
    setAttributeIfNotEmpty (*element, "desc", desc);

    // An unset rating is left out, so reading it back leaves it unset again.
    if (ratingSet)
        element->setAttribute ("rating", rating);

    if (!tags.isEmpty())
        element->setAttribute ("tags", TagList::join (tags));

    // Written even when there are no values.
    auto* parameters = element->createNewChildElement ("Parameters");

    for (const auto& entry : values)
    {
        // An index that is no longer registered has no name to be stored under.
        const auto* parameter = manager.getParameter (entry.first);

        if (parameter == nullptr)
            continue;

        auto* param = parameters->createNewChildElement ("param");
        param->setAttribute ("name", parameter->getName());
        param->setAttribute ("value", entry.second);
    }

    auto extraData = std::make_unique<juce::XmlElement> ("ExtraData");
    writeExtraData (*extraData);

    // An ExtraData the hook gave no child elements is dropped, even if it got attributes.
    if (extraData->getNumChildElements() > 0)
        element->addChildElement (extraData.release());

    return element;
}

juce::String Preset::toXmlText (ParameterManager& manager)
{
    // Without the name, as saveToFile writes.
    return createXml (manager, false)->toString (documentFormat());
}

bool Preset::saveToFile (const juce::File& file, ParameterManager& manager)
{
    // A tag list that would read back differently is refused rather than changed on its way to the disk.
    return TagList::canStore (tags) && AtomicFile::writeXml (file, *createXml (manager, false), documentFormat());
}

void Preset::setMetadataAttribute (juce::XmlElement& element, const juce::String& attribute, const juce::String& value)
{
    if (value.isEmpty())
    {
        element.removeAttribute (attribute);
        return;
    }

    // An existing attribute is replaced where it stands.
    if (element.hasAttribute (attribute))
    {
        element.setAttribute (attribute, value);
        return;
    }

    // The order in which createXml writes the attributes; unknown attributes keep their places.
    static const juce::StringArray
        writerOrder{"name", "application", "category", "version", "author", "desc", "rating", "tags"};
    // An attribute not in the list gets rank -1.
    const int rank = writerOrder.indexOf (attribute);

    std::vector<std::pair<juce::String, juce::String>> attributes;

    for (int i = 0; i < element.getNumAttributes(); ++i)
        attributes.emplace_back (element.getAttributeName (i), element.getAttributeValue (i));

    // Inserted before the first attribute the writer puts later: with name, author and tags,
    // "desc" (rank 5) goes before tags (rank 7). Unknown attributes (rank -1) are never later, so
    // they are passed over; an unknown new attribute goes before the first known one, or at the
    // end.
    const auto position =
        std::find_if (attributes.begin(),
                      attributes.end(),
                      [rank] (const auto& existing) { return writerOrder.indexOf (existing.first) > rank; });
    attributes.emplace (position, attribute, value);

    // setAttribute adds a new name at the end, so all attributes are set again in the new order.
    element.removeAllAttributes();

    for (const auto& [attributeName, attributeValue] : attributes)
        element.setAttribute (attributeName, attributeValue);
}

juce::XmlElement::TextFormat Preset::documentFormat()
{
    juce::XmlElement::TextFormat format;
    format.newLineChars = "\r\n";
    format.lineWrapLength = std::numeric_limits<int>::max(); // one element per line, however many attributes
    return format;
}

// A null parameter is ignored; the value is stored as the parameter's current text.
void Preset::addValueOf (const Parameter* parameter)
{
    if (parameter == nullptr)
        return;

    values.emplace_back (parameter->getIndex(), parameter->getText());
    addIndex (parameter->getIndex());
}

// Stable, so entries with the same index keep their insertion order.
void Preset::sortValues() { std::stable_sort (values.begin(), values.end(), Comparator()); }

void Preset::clear()
{
    values.clear();
    indexRanges.clear();
}

// Ranges are half-open: {0,3} and {10,12} capture indices 0, 1, 2, 10 and 11; indices without a
// parameter are skipped by addValueOf.
void Preset::capture (ParameterManager& manager, const IndexRanges& ranges, int nameParameterIndex)
{
    clear();

    for (const auto& range : ranges)
        for (int index = range.first; index < range.second; ++index)
            addValueOf (manager.getParameter (index));

    sortValues();
    name = manager.getText (nameParameterIndex);
}

// A linear search that returns the first entry for the index.
const juce::String* Preset::findValue (int index) const
{
    for (const auto& entry : values)
        if (entry.first == index)
            return &entry.second;

    return nullptr;
}

bool Preset::setRating (int newRating)
{
    // A refused rating leaves both rating and ratingSet as they were.
    if (newRating < 1 || newRating > 5)
        return false;

    rating = newRating;
    ratingSet = true;
    return true;
}

void Preset::copyMetadataFrom (const Preset& other)
{
    tags = other.tags;
    author = other.author;
    desc = other.desc;
}

void Preset::addIndex (int index)
{
    // Keeps the ranges ascending and merged: each new index joins a neighbour or opens a range of its own.
    auto position = std::find_if (indexRanges.begin(),
                                  indexRanges.end(),
                                  [index] (const IndexRange& range) { return range.second >= index; });

    // With {[0,3), [5,7)}, adding 9 finds no range and appends [9,10); adding 3 finds [0,3) and
    // extends it to [0,4) below.
    if (position == indexRanges.end() || position->first > index + 1)
    {
        indexRanges.insert (position, {index, index + 1});
        return;
    }

    position->first = juce::jmin (position->first, index);
    position->second = juce::jmax (position->second, index + 1);

    auto next = position + 1;

    // Adding 4 to {[0,4), [5,7)} extends the first range to [0,5), which now touches [5,7), so the
    // two become [0,7); one index can close at most one gap.
    if (next != indexRanges.end() && next->first <= position->second)
    {
        position->second = juce::jmax (position->second, next->second);
        indexRanges.erase (next);
    }
}

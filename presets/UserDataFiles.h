#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <set>

/** The files in which the library keeps the user's data about items: tagging files (".tagging"), attribute
    files (".favorites") and the element the pinned marks are stored as. All are XML documents written whole,
    with the standard declaration, UTF-8 and CR LF line ends, through a temporary file in the same folder.

    Readers only read: item names are data, never paths.
*/
namespace UserDataFiles
{
using TagMap = std::map<juce::String, juce::StringArray>;
using NameSet = std::set<juce::String>;

/** Reads a "UserTagging" element: item name -> the user's tags. False (nothing read) for another element. */
bool parseTagging (const juce::XmlElement& element, TagMap& result);
/** "UserTagging" with one "item" per name, names in plain character order. */
std::unique_ptr<juce::XmlElement> createTaggingElement (const TagMap& tags);

/** Reads a "UserAttributes" element: the marked names. False (nothing read) for another element. */
bool parseAttributes (const juce::XmlElement& element, NameSet& result);
/** "UserAttributes" with the store's name and one "item" per marked name, in plain character order. */
std::unique_ptr<juce::XmlElement> createAttributesElement (const juce::String& storeName, const NameSet& names);

/** The document of an existing file, or null. */
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file);
/** Writes the document atomically; false when any step fails (the old file is then left as it was). */
bool writeXmlFile (const juce::File& file, const juce::XmlElement& element);

/** Reads the file's document (null when absent or unreadable), lets update build the new document from it and
    writes that, under a lock every process of the plug-in shares: several instances keep one file, and each
    applies its own change to what the others wrote instead of writing back the copy it read earlier. An update
    that returns null leaves the file alone. False when the document could not be written. */
bool updateXmlFile (const juce::File& file,
                    const std::function<std::unique_ptr<juce::XmlElement> (const juce::XmlElement* current)>& update);
} // namespace UserDataFiles

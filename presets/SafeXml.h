#pragma once

#include <juce_core/juce_core.h>

/** XML parsing for text that comes from outside (user files, package entries).

    JUCE keeps bytes that are not valid UTF-8 in its strings as they are, and its parser can then read past the
    end of the text; characters that XML forbids can make it loop forever. Such text is refused before parsing,
    as an unreadable file.
*/
namespace SafeXml
{
bool isValidText (const juce::String& text);

/** The parsed document, or null when the text is not valid UTF-8 or not XML. */
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

/** Decodes bytes as JUCE reads files (UTF-8, or UTF-16 with a byte-order mark), then parses them. */
std::unique_ptr<juce::XmlElement> parse (const void* data, size_t size);

/** The document of an existing file, or null. */
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);
} // namespace SafeXml

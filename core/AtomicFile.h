#pragma once

#include <juce_core/juce_core.h>

/** Writes files the user owns so that a reader never sees a half-written file.

    The data goes to a hidden temporary file in the target's own folder, is flushed to the disk, and then
    renamed over the target in one step. When anything fails the temporary file is removed, the function
    returns false and the previous content of the target (if there was one) is left as it was.
*/
namespace AtomicFile
{
bool writeBytes (const juce::File& target, const void* data, size_t numBytes);

/** Writes the text as UTF-8 without a byte-order mark. */
bool writeText (const juce::File& target, const juce::String& text);

/** Writes the element as an XML document with the given format (declaration, line ends, indentation). */
bool writeXml (const juce::File& target,
               const juce::XmlElement& element,
               const juce::XmlElement::TextFormat& format = {});
} // namespace AtomicFile

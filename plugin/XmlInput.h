#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Parses the XML documents that come from outside the plug-in: preset files, MIDI map files, state files and
    host chunks.

    None of these formats uses a document type declaration, and JUCE's parser would act on one: it expands the
    entities it defines (nested definitions grow exponentially, self-references never end) and may read other
    files it names. A document that declares a type is therefore refused before it reaches the parser, and so
    is one whose elements nest deeper than any of these formats do, since the parser recurses once per level.
*/
namespace XmlInput
{
/** The document's root element, or null when the text does not parse, declares a document type or nests too
    deeply. With outerElementOnly only the root's start tag is read (its attributes, no children).
*/
std::unique_ptr<juce::XmlElement> parseText (const juce::String& text, bool outerElementOnly = false);

/** Like parseText for the file's content, decoded the way JUCE decodes files (UTF-8 or UTF-16 with a
    byte-order mark). With outerElementOnly only the first 8 KB are read.
*/
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, bool outerElementOnly = false);

/** A document wrapped by juce::AudioProcessor::copyXmlToBinary (the host chunk's format). */
std::unique_ptr<juce::XmlElement> parseBinary (const void* data, int sizeInBytes);
} // namespace XmlInput

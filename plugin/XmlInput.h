#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Parses the XML documents that come from outside the plug-in: preset files, MIDI map files, state files and
    host chunks.

    None of these formats uses a document type declaration, and JUCE's parser would act on one: it expands the
    entities it defines (nested definitions grow exponentially, self-references never end) and may read other
    files it names. Such a document is refused before it reaches the parser, and so are documents that the
    parser cannot survive: elements nested deeper than any of these formats nest (it recurses once per level)
    and processing instructions inside elements (it can loop for ever on them). Text that is not well-formed
    UTF-8 is re-encoded first, since JUCE's UTF-8 stepping can run past the end of broken text.
*/
namespace XmlInput
{
/** The document's root element, or null when the text does not parse or has one of the shapes above. With
 * outerElementOnly only the root's start tag is read (its attributes, no children).
 */
std::unique_ptr<juce::XmlElement> parseText (const juce::String& text, bool outerElementOnly = false);

/** Like parseText for the file's content, decoded the way JUCE decodes files (UTF-8 or UTF-16 with a
    byte-order mark). With outerElementOnly only the first 8 KB are read.
*/
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, bool outerElementOnly = false);

/** A document wrapped by juce::AudioProcessor::copyXmlToBinary (the host chunk's format). */
std::unique_ptr<juce::XmlElement> parseBinary (const void* data, int sizeInBytes);
} // namespace XmlInput

#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Parses the XML documents that come from outside the plug-in: preset files, MIDI map files, state files and
    host chunks.

    JUCE's parser is not safe on arbitrary input: it expands the entities of a document type declaration
    without limit and may read the files such a declaration names, it recurses once per nested element, it loops
    for ever on a processing instruction followed by text inside an element, and its UTF-8 stepping can run past
    the end of broken text. So the bytes are decoded here (broken sequences become U+FFFD) and only the plain XML
    that the plug-in's formats use reaches the parser: a prolog of declarations and comments, then elements with
    quoted attributes, text, entity references, comments and CDATA sections, matching end tags and at most 256
    levels of nesting. Anything else is refused like a document that does not parse.
*/
namespace XmlInput
{
/** The document's root element, or null when the text is not such a document.
    With outerElementOnly only the root's start tag is read (its attributes, no children).
*/
std::unique_ptr<juce::XmlElement> parseText (const juce::String& text, bool outerElementOnly = false);

/** Like parseText for the file's content, decoded the way JUCE decodes files (UTF-8 or UTF-16 with a
    byte-order mark). With outerElementOnly only the first 8 KB are read.
*/
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, bool outerElementOnly = false);

/** A document wrapped by juce::AudioProcessor::copyXmlToBinary (the host chunk's format). */
std::unique_ptr<juce::XmlElement> parseBinary (const void* data, int sizeInBytes);
} // namespace XmlInput

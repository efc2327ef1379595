#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Reads the XML documents that come from outside the plug-in: preset files, MIDI map files, state files, host
    chunks, user data files and the documents inside packages.

    JUCE's parser is not safe on arbitrary input: it expands the entities of a document type declaration without
    limit and may read the files such a declaration names, it recurses once per nested element, it loops for ever
    on some malformed input, and its UTF-8 stepping can run past the end of broken text. So this reader builds the
    element tree itself, in one pass in which every step consumes input: broken UTF-8 becomes U+FFFD, nesting is
    limited to 256 levels, an element to 256 attributes and a document to 1024 distinct names, and a document
    type declaration is refused, so no entity other than the five predefined ones and character references is
    ever expanded. Work and memory grow in proportion to the text.

    It reads what the plug-in's formats use: a prolog of the XML declaration, processing instructions and
    comments, then elements with attributes in either kind of quotes, text, entity and character references,
    comments and CDATA sections. Text that is only white space between elements is dropped, and a CDATA section
    gives a text element of its own, as JUCE's parser does. Anything else, a processing instruction inside the
    root element among it, is refused like a document that does not parse; what follows the root element is
    ignored.
*/
namespace XmlInput
{
/** The document's root element, or null when the text is not such a document.
    With outerElementOnly only the root's start tag is read (its attributes, no children).
*/
std::unique_ptr<juce::XmlElement> parseText (const juce::String& text, bool outerElementOnly = false);

/** Like parseText for the file's content, decoded the way JUCE decodes files (UTF-8 or UTF-16 with a
    byte-order mark). With outerElementOnly only the first 8 KB are read. A file larger than 16 MB is refused
    unread: no document of the plug-in comes near that.
*/
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, bool outerElementOnly = false);

/** Bytes read from outside decoded as JUCE decodes files (UTF-8 or UTF-16 with a byte-order mark, UTF-8
    without one, else Windows-1252). Unlike juce::String::createStringFromData, data that is only a UTF-8
    byte-order mark gives an empty text instead of a read past its end.
*/
juce::String textFromBytes (const void* data, size_t size);

/** The largest document file parseFile reads; no document of the plug-in comes near it. */
constexpr juce::int64 maximumFileBytes = 16 << 20;

/** A document wrapped by juce::AudioProcessor::copyXmlToBinary (the host chunk's format). */
std::unique_ptr<juce::XmlElement> parseBinary (const void* data, int sizeInBytes);
} // namespace XmlInput

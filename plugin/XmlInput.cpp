#include "plugin/XmlInput.h"

namespace XmlInput
{
namespace
{
    constexpr int outerElementBytes = 8192; // enough for any root start tag the plug-in writes

    constexpr int maximumDepth = 256; // the plug-in's own documents nest fewer than 16 levels

    bool declaresDocumentType (const juce::String& text) { return text.contains ("<!DOCTYPE"); }

    // JUCE's UTF-8 pointer steps over a broken multi-byte sequence by its lead byte alone, so on text that is
    // not well-formed UTF-8 the parser can step past the terminating zero and run on through memory. Such text
    // is decoded character by character and encoded again, which always gives well-formed UTF-8.
    juce::String wellFormedUtf8 (const juce::String& text)
    {
        if (juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int)text.getNumBytesAsUTF8()))
            return text;

        return juce::String (text.toUTF32());
    }

    // Two shapes of document that JUCE's parser cannot survive, found by scanning the elements the way the
    // parser sees them (comments and CDATA sections skipped, quoted attribute values may hold '>' and "/>"):
    // - elements nested so deeply that its recursion, one level per element, exhausts the thread's stack;
    // - a processing instruction inside an element followed by text, on which it loops for ever. None of the
    //   plug-in's formats has a processing instruction anywhere but before the root element.
    bool defeatsTheParser (const juce::String& text)
    {
        auto p = text.getCharPointer();
        int depth = 0;

        auto skipPast = [&p] (const char* terminator)
        {
            const int found = p.indexOf (juce::CharPointer_ASCII (terminator));
            p += found < 0 ? (int)p.length() : found + (int)strlen (terminator);
        };

        while (!p.isEmpty())
        {
            if (*p != '<')
            {
                ++p;
                continue;
            }

            ++p;

            if (p.compareUpTo (juce::CharPointer_ASCII ("!--"), 3) == 0)
                skipPast ("-->");
            else if (p.compareUpTo (juce::CharPointer_ASCII ("![CDATA["), 8) == 0)
                skipPast ("]]>");
            else if (*p == '?')
            {
                if (depth > 0)
                    return true;

                skipPast ("?>");
            }
            else if (*p == '/')
                --depth;
            else
            {
                // A start tag: find its end outside quotes and see whether it closes itself.
                juce::juce_wchar previous = 0;

                while (!p.isEmpty() && *p != '>')
                {
                    if (*p == '"' || *p == '\'')
                    {
                        const auto quote = p.getAndAdvance();

                        while (!p.isEmpty() && *p != quote)
                            ++p;
                    }

                    if (!p.isEmpty())
                        previous = p.getAndAdvance();
                }

                if (previous != '/' && ++depth > maximumDepth)
                    return true;
            }
        }

        return false;
    }
} // namespace

std::unique_ptr<juce::XmlElement> parseText (const juce::String& anyText, bool outerElementOnly)
{
    const auto text = wellFormedUtf8 (anyText);

    if (declaresDocumentType (text) || (!outerElementOnly && defeatsTheParser (text)))
        return nullptr;

    juce::XmlDocument document (text);
    return document.getDocumentElement (outerElementOnly);
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, bool outerElementOnly)
{
    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return nullptr;

    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, outerElementOnly ? outerElementBytes : -1);
    return parseText (juce::String::createStringFromData (data.getData(), (int)data.getSize()), outerElementOnly);
}

std::unique_ptr<juce::XmlElement> parseBinary (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356; // the marker copyXmlToBinary writes first

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return nullptr;

    const auto length = (int)juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (length <= 0)
        return nullptr;

    return parseText (
        juce::String::fromUTF8 (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, length)));
}
} // namespace XmlInput

#include "core/XmlInput.h"

#include <vector>

namespace XmlInput
{
namespace
{
    constexpr int outerElementBytes = 8192; // enough for any root start tag the plug-in writes
    constexpr size_t maximumDepth = 256;    // the plug-in's own documents nest fewer than 16 levels

    using CodePoints = std::vector<juce::juce_wchar>;

    // Decodes the raw bytes without JUCE's UTF-8 stepping, which trusts a lead byte's length and can run past
    // the end of broken text. A malformed, overlong or out-of-range sequence becomes U+FFFD.
    CodePoints decodeUtf8 (const juce::String& text)
    {
        const auto* bytes = reinterpret_cast<const juce::uint8*> (text.toRawUTF8());
        const size_t size = strlen (text.toRawUTF8());
        CodePoints result;
        result.reserve (size + 1);

        for (size_t i = 0; i < size;)
        {
            const auto lead = bytes[i];
            int extra = 0;
            juce::uint32 value = lead;
            juce::uint32 minimum = 0;

            if (lead >= 0xc2 && lead <= 0xdf)
                extra = 1, value = lead & 0x1fu, minimum = 0x80;
            else if ((lead & 0xf0) == 0xe0)
                extra = 2, value = lead & 0x0fu, minimum = 0x800;
            else if (lead >= 0xf0 && lead <= 0xf4)
                extra = 3, value = lead & 0x07u, minimum = 0x10000;
            else if (lead >= 0x80)
                extra = -1;

            bool valid = extra >= 0 && i + (size_t)extra < size;

            for (int k = 1; valid && k <= extra; ++k)
            {
                const auto next = bytes[i + (size_t)k];
                valid = (next & 0xc0) == 0x80;
                value = (value << 6) | (next & 0x3fu);
            }

            valid = valid && value >= minimum && value <= 0x10ffff && (value < 0xd800 || value > 0xdfff);
            result.push_back (valid ? (juce::juce_wchar)value : (juce::juce_wchar)0xfffd);
            i += valid ? (size_t)extra + 1 : 1;
        }

        result.push_back (0);
        return result;
    }

    /** Accepts only the plain XML that the plug-in's formats use, so that JUCE's parser never meets the shapes
        it cannot survive: document type declarations (entity expansion without end, reading other files),
        processing instructions after the prolog (an endless loop when text follows), deep nesting (one level
        of recursion per element), and the malformed input its error recovery mishandles.
    */
    class PlainXmlChecker
    {
    public:
        explicit PlainXmlChecker (const CodePoints& codePoints)
            : c (codePoints)
        {
        }

        bool check (bool rootStartTagOnly)
        {
            // Prolog: white space, processing instructions (the XML declaration) and comments.
            for (;;)
            {
                skipWhiteSpace();

                if (startsWith ("<?"))
                {
                    if (!skipPast ("?>"))
                        return false;
                }
                else if (startsWith ("<!--"))
                {
                    if (!skipPast ("-->"))
                        return false;
                }
                else
                    break;
            }

            std::vector<std::pair<size_t, size_t>> open; // name position and length of each open element

            if (!(at (0) == '<' && isNameStart (at (1))))
                return false;

            for (;;)
            {
                // At a start tag.
                ++i;
                const auto nameStart = i;
                skipName();
                const auto nameLength = i - nameStart;
                bool selfClosing = false;

                if (!readAttributes (selfClosing))
                    return false;

                if (!selfClosing)
                {
                    open.emplace_back (nameStart, nameLength);

                    if (open.size() > maximumDepth)
                        return false;
                }

                if (open.empty() || rootStartTagOnly)
                    return true;

                // Content up to the next start tag, or end tags until the root is closed.
                for (;;)
                {
                    const auto ch = at (0);

                    if (ch == 0)
                        return false;

                    if (ch == '&')
                    {
                        if (!readEntity())
                            return false;

                        continue;
                    }

                    if (ch != '<')
                    {
                        ++i;
                        continue;
                    }

                    if (startsWith ("</"))
                    {
                        i += 2;
                        const auto endStart = i;
                        skipName();

                        if (i - endStart != open.back().second
                            || !std::equal (c.begin() + (std::ptrdiff_t)endStart,
                                            c.begin() + (std::ptrdiff_t)i,
                                            c.begin() + (std::ptrdiff_t)open.back().first))
                            return false;

                        skipWhiteSpace();

                        if (at (0) != '>')
                            return false;

                        ++i;
                        open.pop_back();

                        if (open.empty())
                            return true;
                    }
                    else if (startsWith ("<!--"))
                    {
                        if (!skipPast ("-->"))
                            return false;
                    }
                    else if (startsWith ("<![CDATA["))
                    {
                        if (!skipPast ("]]>"))
                            return false;
                    }
                    else if (isNameStart (at (1)))
                        break;
                    else
                        return false;
                }
            }
        }

    private:
        juce::juce_wchar at (size_t offset) const { return i + offset < c.size() ? c[i + offset] : 0; }

        static bool isNameStart (juce::juce_wchar ch)
        {
            return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_' || ch == ':';
        }

        static bool isNameChar (juce::juce_wchar ch)
        {
            return isNameStart (ch) || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.';
        }

        static bool isWhiteSpace (juce::juce_wchar ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

        bool skipWhiteSpace()
        {
            const auto start = i;

            while (isWhiteSpace (at (0)))
                ++i;

            return i != start;
        }

        void skipName()
        {
            while (isNameChar (at (0)))
                ++i;
        }

        bool startsWith (const char* text) const
        {
            for (size_t k = 0; text[k] != 0; ++k)
                if (at (k) != (juce::juce_wchar)text[k])
                    return false;

            return true;
        }

        bool skipPast (const char* terminator)
        {
            for (; at (0) != 0; ++i)
            {
                if (startsWith (terminator))
                {
                    i += strlen (terminator);
                    return true;
                }
            }

            return false;
        }

        // "&name;", "&#digits;" or "&#xhex;", as the parser expands them.
        bool readEntity()
        {
            ++i;
            size_t length = 0;

            if (at (0) == '#')
            {
                ++i;
                const bool hex = at (0) == 'x';
                i += hex ? 1 : 0;

                while (juce::CharacterFunctions::isDigit (at (0))
                       || (hex && juce::CharacterFunctions::getHexDigitValue (at (0)) >= 0))
                    ++i, ++length;
            }
            else
            {
                while (isNameChar (at (0)))
                    ++i, ++length;
            }

            if (length == 0 || length > 32 || at (0) != ';')
                return false;

            ++i;
            return true;
        }

        bool readAttributes (bool& selfClosing)
        {
            for (;;)
            {
                const bool hadWhiteSpace = skipWhiteSpace();

                if (startsWith ("/>"))
                {
                    i += 2;
                    selfClosing = true;
                    return true;
                }

                if (at (0) == '>')
                {
                    ++i;
                    return true;
                }

                if (!hadWhiteSpace || !isNameStart (at (0)))
                    return false;

                skipName();
                skipWhiteSpace();

                if (at (0) != '=')
                    return false;

                ++i;
                skipWhiteSpace();
                const auto quote = at (0);

                if (quote != '"' && quote != '\'')
                    return false;

                for (++i; at (0) != quote;)
                {
                    if (at (0) == 0 || at (0) == '<')
                        return false;

                    if (at (0) == '&')
                    {
                        if (!readEntity())
                            return false;
                    }
                    else
                        ++i;
                }

                ++i;
            }
        }

        const CodePoints& c;
        size_t i = 0;
    };
} // namespace

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text, bool outerElementOnly)
{
    const auto codePoints = decodeUtf8 (text);

    if (!PlainXmlChecker (codePoints).check (outerElementOnly))
        return nullptr;

    juce::XmlDocument document (juce::String (juce::CharPointer_UTF32 (codePoints.data())));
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

#include "core/XmlInput.h"

#include <limits>
#include <unordered_set>
#include <vector>

namespace XmlInput
{
namespace
{
    constexpr int outerElementBytes = 8192;            // enough for any root start tag the plug-in writes
    constexpr size_t maximumDepth = 256;               // the plug-in's own documents nest fewer than 16 levels
    constexpr int maximumAttributes = 256;             // adding an attribute walks the element's others
    constexpr size_t maximumNames = 1024;              // every new name stays in JUCE's global string pool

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

    void appendUtf8 (std::string& out, juce::juce_wchar ch)
    {
        const auto v = (juce::uint32)ch;

        if (v < 0x80)
        {
            out += (char)v;
        }
        else if (v < 0x800)
        {
            out += (char)(0xc0 | (v >> 6));
            out += (char)(0x80 | (v & 0x3f));
        }
        else if (v < 0x10000)
        {
            out += (char)(0xe0 | (v >> 12));
            out += (char)(0x80 | ((v >> 6) & 0x3f));
            out += (char)(0x80 | (v & 0x3f));
        }
        else
        {
            out += (char)(0xf0 | (v >> 18));
            out += (char)(0x80 | ((v >> 12) & 0x3f));
            out += (char)(0x80 | ((v >> 6) & 0x3f));
            out += (char)(0x80 | (v & 0x3f));
        }
    }

    juce::String toString (const std::string& utf8) { return juce::String::fromUTF8 (utf8.data(), (int)utf8.size()); }

    // The name characters of XML, the same that juce::XmlElement accepts for tag and attribute names.
    bool isNameStart (juce::juce_wchar ch)
    {
        return ch == ':' || ch == '_' || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')
               || (ch >= 0xc0 && ch <= 0xd6) || (ch >= 0xd8 && ch <= 0xf6) || (ch >= 0xf8 && ch <= 0x2ff)
               || (ch >= 0x370 && ch <= 0x37d) || (ch >= 0x37f && ch <= 0x1fff) || (ch >= 0x200c && ch <= 0x200d)
               || (ch >= 0x2070 && ch <= 0x218f) || (ch >= 0x2c00 && ch <= 0x2fef) || (ch >= 0x3001 && ch <= 0xd7ff)
               || (ch >= 0xf900 && ch <= 0xfdcf) || (ch >= 0xfdf0 && ch <= 0xfffd) || (ch >= 0x10000 && ch <= 0xeffff);
    }

    bool isNameChar (juce::juce_wchar ch)
    {
        return isNameStart (ch) || ch == '-' || ch == '.' || ch == 0xb7 || (ch >= '0' && ch <= '9')
               || (ch >= 0x300 && ch <= 0x36f) || (ch >= 0x203f && ch <= 0x2040);
    }

    bool isWhiteSpace (juce::juce_wchar ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

    /** Builds the element tree in a single pass over the decoded text. Every loop advances through the text, the
        open elements are kept on a bounded stack rather than the call stack, and nothing is expanded beyond what
        the text spells out, so the time and memory needed grow with the text's length alone.
    */
    class Reader
    {
    public:
        explicit Reader (const CodePoints& codePoints)
            : c (codePoints)
        {
        }

        std::unique_ptr<juce::XmlElement> read (bool rootStartTagOnly)
        {
            if (at (0) == 0xfeff) // a byte-order mark that survived decoding
                ++i;

            if (!readProlog() || !(at (0) == '<' && isNameStart (at (1))))
                return nullptr;

            bool selfClosing = false;
            auto root = readStartTag (selfClosing);

            if (root == nullptr || selfClosing || rootStartTagOnly)
                return root;

            std::vector<OpenElement> open;
            open.push_back ({std::move (root), {}});

            // The root's content: text, references, comments, CDATA sections and the tags of its descendants.
            for (;;)
            {
                const auto ch = at (0);

                if (ch == 0)
                    return nullptr;

                if (ch == '&')
                {
                    const auto character = readReference();

                    if (character == 0)
                        return nullptr;

                    appendText (character);
                    continue;
                }

                if (ch != '<')
                {
                    readCharacters();
                    continue;
                }

                if (startsWith ("<!--"))
                {
                    // A comment neither ends nor splits the text around it.
                    if (!skipPast (4, "-->"))
                        return nullptr;

                    continue;
                }

                finishText (open.back());

                if (startsWith ("<![CDATA["))
                {
                    const auto start = i + 9;

                    if (!skipPast (9, "]]>"))
                        return nullptr;

                    std::string content;

                    for (auto k = start; k < i - 3; ++k)
                        appendUtf8 (content, c[k]);

                    open.back().children.emplace_back (juce::XmlElement::createTextElement (toString (content)));
                }
                else if (at (1) == '/')
                {
                    i += 2;

                    if (!readEndTag (*open.back().element))
                        return nullptr;

                    auto closed = close (open.back());
                    open.pop_back();

                    if (open.empty())
                        return closed;

                    open.back().children.push_back (std::move (closed));
                }
                else if (isNameStart (at (1)))
                {
                    auto element = readStartTag (selfClosing);

                    if (element == nullptr)
                        return nullptr;

                    if (selfClosing)
                    {
                        open.back().children.push_back (std::move (element));
                    }
                    else
                    {
                        if (open.size() >= maximumDepth)
                            return nullptr;

                        open.push_back ({std::move (element), {}});
                    }
                }
                else
                {
                    // A processing instruction, a declaration or a stray "<": none belongs in the plug-in's
                    // documents.
                    return nullptr;
                }
            }
        }

    private:
        struct OpenElement
        {
            std::unique_ptr<juce::XmlElement> element;
            std::vector<std::unique_ptr<juce::XmlElement>> children;
        };

        juce::juce_wchar at (size_t offset) const { return i + offset < c.size() ? c[i + offset] : 0; }

        bool startsWith (const char* prefix) const
        {
            for (size_t k = 0; prefix[k] != 0; ++k)
                if (at (k) != (juce::juce_wchar)prefix[k])
                    return false;

            return true;
        }

        // Skips the opening characters and then everything up to and including the terminator.
        bool skipPast (size_t openingLength, const char* terminator)
        {
            for (i += openingLength; at (0) != 0; ++i)
            {
                if (startsWith (terminator))
                {
                    i += strlen (terminator);
                    return true;
                }
            }

            return false;
        }

        bool skipWhiteSpace()
        {
            const auto start = i;

            while (isWhiteSpace (at (0)))
                ++i;

            return i != start;
        }

        // White space, processing instructions (the XML declaration among them) and comments.
        bool readProlog()
        {
            for (;;)
            {
                skipWhiteSpace();

                if (startsWith ("<?"))
                {
                    i += 2;

                    if (!isNameStart (at (0)))
                        return false;

                    while (isNameChar (at (0)))
                        ++i;

                    if (!(startsWith ("?>") || isWhiteSpace (at (0))) || !skipPast (0, "?>"))
                        return false;
                }
                else if (startsWith ("<!--"))
                {
                    if (!skipPast (4, "-->"))
                        return false;
                }
                else
                {
                    return true;
                }
            }
        }

        // The name at the current position (its first character already checked); empty once the document has
        // used more distinct names than allowed.
        juce::String readName()
        {
            std::string name;

            while (isNameChar (at (0)))
                appendUtf8 (name, c[i++]);

            if (names.insert (name).second && names.size() > maximumNames)
                return {};

            return toString (name);
        }

        // From the "<" of a start tag through its ">" or "/>".
        std::unique_ptr<juce::XmlElement> readStartTag (bool& selfClosing)
        {
            ++i;
            const auto name = readName();

            if (name.isEmpty())
                return nullptr;

            auto element = std::make_unique<juce::XmlElement> (name);
            std::string value;
            int attributes = 0;

            for (;;)
            {
                const bool hadWhiteSpace = skipWhiteSpace();

                if (startsWith ("/>") || at (0) == '>')
                {
                    selfClosing = at (0) == '/';
                    i += selfClosing ? 2 : 1;

                    // A name given twice replaced its first value instead of adding one.
                    return element->getNumAttributes() == attributes ? std::move (element) : nullptr;
                }

                if (!hadWhiteSpace || !isNameStart (at (0)))
                    return nullptr;

                const auto attributeName = readName();

                if (attributeName.isEmpty() || ++attributes > maximumAttributes)
                    return nullptr;

                skipWhiteSpace();

                if (at (0) != '=')
                    return nullptr;

                ++i;
                skipWhiteSpace();
                const auto quote = at (0);

                if (quote != '"' && quote != '\'')
                    return nullptr;

                value.clear();

                for (++i; at (0) != quote;)
                {
                    const auto ch = at (0);

                    if (ch == 0 || ch == '<')
                        return nullptr;

                    if (ch == '&')
                    {
                        const auto character = readReference();

                        if (character == 0)
                            return nullptr;

                        appendUtf8 (value, character);
                    }
                    else
                    {
                        appendUtf8 (value, ch);
                        ++i;
                    }
                }

                ++i;
                element->setAttribute (juce::Identifier (attributeName), toString (value));
            }
        }

        // From after the "</" through the ">"; the name must be the open element's.
        bool readEndTag (const juce::XmlElement& element)
        {
            const auto start = i;

            while (isNameChar (at (0)))
                ++i;

            std::string name;

            for (auto k = start; k < i; ++k)
                appendUtf8 (name, c[k]);

            if (element.getTagName() != toString (name))
                return false;

            skipWhiteSpace();

            if (at (0) != '>')
                return false;

            ++i;
            return true;
        }

        // "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#digits;" or "&#xhex;": the character it stands for, or 0
        // when it is none of these. Any other name would need a document type declaration, which is never read.
        juce::juce_wchar readReference()
        {
            static constexpr std::pair<const char*, char> predefined[] = {{"&amp;", '&'},
                                                                          {"&lt;", '<'},
                                                                          {"&gt;", '>'},
                                                                          {"&quot;", '"'},
                                                                          {"&apos;", '\''}};

            for (const auto& [spelling, character] : predefined)
            {
                if (startsWith (spelling))
                {
                    i += strlen (spelling);
                    return character;
                }
            }

            if (at (1) != '#')
                return 0;

            i += 2;
            const bool hex = at (0) == 'x';
            i += hex ? 1 : 0;
            juce::uint32 value = 0;
            size_t digits = 0;

            for (;; ++i, ++digits)
            {
                const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue (at (0))
                                       : (at (0) >= '0' && at (0) <= '9' ? (int)(at (0) - '0') : -1);

                if (digit < 0)
                    break;

                value = value * (hex ? 16u : 10u) + (juce::uint32)digit;

                if (value > 0x10ffff)
                    return 0;
            }

            if (digits == 0 || at (0) != ';' || (value >= 0xd800 && value <= 0xdfff))
                return 0;

            ++i;
            return (juce::juce_wchar)value;
        }

        // A run of characters up to the next markup or reference. Line ends become "\n", as JUCE's parser reads
        // them.
        void readCharacters()
        {
            for (auto ch = at (0); ch != 0 && ch != '<' && ch != '&'; ch = at (0))
            {
                ++i;

                if (ch == '\r')
                {
                    if (at (0) == '\n')
                        continue;

                    ch = '\n';
                }

                appendText (ch);
            }
        }

        void appendText (juce::juce_wchar ch)
        {
            appendUtf8 (text, ch);
            textHasContent = textHasContent || !juce::CharacterFunctions::isWhitespace (ch);
        }

        // Text that is only white space is layout, not content.
        void finishText (OpenElement& parent)
        {
            if (textHasContent)
                parent.children.emplace_back (juce::XmlElement::createTextElement (toString (text)));

            text.clear();
            textHasContent = false;
        }

        // Hands the element its children. Prepending costs the same for every child, where appending walks the
        // list each time.
        static std::unique_ptr<juce::XmlElement> close (OpenElement& open)
        {
            for (auto child = open.children.rbegin(); child != open.children.rend(); ++child)
                open.element->prependChildElement (child->release());

            return std::move (open.element);
        }

        const CodePoints& c;
        size_t i = 0;
        std::string text;
        bool textHasContent = false;
        std::unordered_set<std::string> names;
    };
} // namespace

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text, bool outerElementOnly)
{
    const auto codePoints = decodeUtf8 (text);
    return Reader (codePoints).read (outerElementOnly);
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, bool outerElementOnly)
{
    juce::FileInputStream in (file);

    if (in.failedToOpen() || (!outerElementOnly && in.getTotalLength() > maximumFileBytes))
        return nullptr;

    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, outerElementOnly ? outerElementBytes : -1);
    return parseText (textFromBytes (data.getData(), data.getSize()), outerElementOnly);
}

juce::String textFromBytes (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (size == 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
        return {};

    return juce::String::createStringFromData (bytes, (int)juce::jmin (size, (size_t)std::numeric_limits<int>::max()));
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

#include "presets/SafeXml.h"

namespace SafeXml
{
bool isValidText (const juce::String& text)
{
    const auto* raw = text.toRawUTF8();

    if (!juce::CharPointer_UTF8::isValidString (raw, (int)std::strlen (raw)))
        return false;

    // Characters that XML does not allow (control characters, values that are not characters) can make JUCE's
    // parser loop forever.
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = (juce::uint32)p.getAndAdvance();

        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)
            || c == 0xfffe || c == 0xffff)
            return false;
    }

    return true;
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    if (!isValidText (text))
        return {};

    // JUCE's parser can loop forever on processing instructions inside the document (for example
    // "<??><F><??>t"). The library's documents have at most the declaration, so any other one is refused.
    const auto body = text.trimStart();
    const auto declarationEnd = body.startsWith ("<?xml") ? body.indexOf ("?>") : -1;

    if (body.indexOf (declarationEnd < 0 ? 0 : declarationEnd + 2, "<?") >= 0)
        return {};

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> parse (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    const bool utf16 = size >= 2 && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff));

    // A zero byte cannot be part of UTF-8 text; JUCE would silently cut the text there.
    if (!utf16 && std::memchr (data, 0, size) != nullptr)
        return {};

    return parse (juce::String::createStringFromData (data, (int)size));
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
{
    juce::MemoryBlock data;

    if (!file.existsAsFile() || !file.loadFileAsData (data))
        return {};

    return parse (data.getData(), data.getSize());
}
} // namespace SafeXml

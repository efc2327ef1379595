/*
 * Turns attribute text from GUI documents into ints, floats, bools, colours, justification flags,
 * insets and ranges. Each read function returns the caller's default when the attribute is absent
 * and otherwise hands the text to the matching parse function. Numbers go through the parameter
 * text parsers and are clamped, so a document yields neither out-of-range sizes nor non-finite
 * values.
 */
#include "skin/GuiAttributes.h"

#include "parameters/Parameter.h"

namespace GuiAttributes
{
int parseInt (const juce::String& text)
{
    // Whatever the parser returns is clamped into ±integerLimit, so a huge written value gives
    // integerLimit itself.
    return juce::jlimit (-integerLimit, integerLimit, Parameter::parseIntegerText (text));
}

int readInt (const juce::ValueTree& element, const juce::Identifier& name, int defaultValue)
{
    if (!element.hasProperty (name))
        return defaultValue;

    return parseInt (element[name].toString());
}

float readFloat (const juce::ValueTree& element, const juce::Identifier& name, float defaultValue)
{
    if (!element.hasProperty (name))
        return defaultValue;

    const auto value = Parameter::parseNumberText (element[name].toString());
    // NaN and infinities read as 0; finite values are clamped to ±1e9 before narrowing to float.
    return std::isfinite (value) ? (float)juce::jlimit (-1.0e9, 1.0e9, value) : 0.0f;
}

bool parseBool (const juce::String& text)
{
    const auto trimmed = text.trim();
    // True for "true" or "yes" in any case after trimming, or for text whose integer value is
    // nonzero, e.g. "2".
    return trimmed.equalsIgnoreCase ("true") || trimmed.equalsIgnoreCase ("yes")
           || Parameter::parseIntegerText (trimmed) != 0;
}

bool readBool (const juce::ValueTree& element, const juce::Identifier& name, bool defaultValue)
{
    if (!element.hasProperty (name))
        return defaultValue;

    return parseBool (element[name].toString());
}

bool parseLinkBool (const juce::String& text)
{
    // Only the first non-blank character counts: "1", "true", "Yes" and "yellow" all read true;
    // empty text gives character 0 and so false.
    const auto first = text.trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

bool readLinkBool (const juce::XmlElement& element, const juce::String& name, bool defaultValue)
{
    if (!element.hasAttribute (name))
        return defaultValue;

    return parseLinkBool (element.getStringAttribute (name));
}

int readXmlInt (const juce::XmlElement& element, const juce::String& name, int defaultValue)
{
    return element.hasAttribute (name) ? parseInt (element.getStringAttribute (name)) : defaultValue;
}

// Hex text read as ARGB, e.g. "FF00FF00" is opaque green; text with no hex digits gives 0, fully
// transparent.
juce::Colour parseColour (const juce::String& text) { return juce::Colour ((juce::uint32)text.getHexValue32()); }

juce::Colour readColour (const juce::ValueTree& element, const juce::Identifier& name, juce::Colour defaultColour)
{
    if (!element.hasProperty (name))
        return defaultColour;

    return parseColour (element[name].toString());
}

int parseJustification (const juce::String& text)
{
    static const std::pair<const char*, int> names[] = {
        {"left", 1},
        {"right", 2},
        {"horizontallyCentred", 4},
        {"top", 8},
        {"bottom", 16},
        {"verticallyCentred", 32},
        {"horizontallyJustified", 64},
        {"centred", 36},
        {"centredLeft", 33},
        {"centredRight", 34},
        {"centredTop", 12},
        {"centredBottom", 20},
        {"topLeft", 9},
        {"topRight", 10},
        {"bottomLeft", 17},
        {"bottomRight", 18},
    };

    // Names match exactly and case-sensitively; combined names are sums of single flags, e.g.
    // "centred" 36 = horizontallyCentred 4 + verticallyCentred 32. An unknown name falls back to
    // topLeft.
    for (auto& [justificationName, flags] : names)
        if (text == justificationName)
            return flags;

    return juce::Justification::topLeft;
}

int readJustification (const juce::ValueTree& element, const juce::Identifier& name, int defaultFlags)
{
    if (!element.hasProperty (name))
        return defaultFlags;

    return parseJustification (element[name].toString());
}

juce::BorderSize<int> parseInsets (const juce::String& text)
{
    juce::StringArray parts;
    parts.addTokens (text, ";", {});

    // A single value gives equal insets on all sides, e.g. "4" gives 4, 4, 4, 4; otherwise parts
    // map in BorderSize's top, left, bottom, right order, and missing parts are parsed from empty
    // text.
    if (parts.size() <= 1)
    {
        const auto n = parseInt (text);
        return {n, n, n, n};
    }

    return {parseInt (parts[0]), parseInt (parts[1]), parseInt (parts[2]), parseInt (parts[3])};
}

juce::Range<int> parseRange (const juce::String& text)
{
    juce::StringArray parts;
    parts.addTokens (text, ";", {});

    const auto a = parseInt (parts[0]);
    const auto b = parts.size() > 1 ? parseInt (parts[1]) : a;
    // The ends are ordered, so "10;3" gives 3 to 10; a single value gives an empty range at that
    // value.
    return {juce::jmin (a, b), juce::jmax (a, b)};
}

juce::String readText (const juce::ValueTree& element, const juce::Identifier& name)
{
    // A missing property gives an empty string rather than a default.
    return element[name].toString();
}
} // namespace GuiAttributes

/*
 * Converts parameter values to and from display text under a numbered format code. getDisplayText
 * chooses the value, int value or normalised value according to the code, formats it with the
 * helpers in the first anonymous namespace, and appends the unit. setFromText strips the unit and
 * undoes what those formats do to the number: the thousands factor, the time prefix, the crossfade
 * ratio and the "-inf" text. Any other text goes to the parameter's own setText. Both work only
 * through the Parameter interface, so every parameter type shares these rules.
 */
#include "parameters/ValueFormat.h"

#include "parameters/Parameter.h"
#include "parameters/ParameterManager.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace
{
// Index = code; the empty first entry is `plain`, which has no name in the definition document.
const char* const formatNames[ValueFormat::numCodes] = {"",
                                                        "integer",
                                                        "decimal_nosign.1",
                                                        "decimal_nosign.2",
                                                        "decimal",
                                                        "decimal.1",
                                                        "decimal.2",
                                                        "decimal.3",
                                                        "decimal.1-inf",
                                                        "decimalKilo.1",
                                                        "decimalKilo.2",
                                                        "decimalOrKilo",
                                                        "decimalOrKilo.1",
                                                        "decimalOrKilo.2",
                                                        "significantPlaces.2",
                                                        "significantPlaces.3",
                                                        "significantPlaces.4",
                                                        "crossfade",
                                                        "nanosMillis",
                                                        "nanosMillisShort"};

// Fixed notation with exactly the given decimals, rounded by std::to_chars; an empty String if the
// conversion fails.
juce::String fixed (double x, int decimals)
{
    // Locale-independent like the general format; wide enough for any double in fixed notation.
    char buffer[400];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), x, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? juce::String (buffer, (size_t)(result.ptr - buffer)) : juce::String();
}

juce::String general (double x) { return Parameter::formatGeneral (x); }

/** x truncated toward zero as a decimal integer; wide enough for the nanosMillis range. */
juce::String truncated (double x)
{
    // NaN is not below zero, so it gives the largest int64, as +inf does; -inf gives the smallest.
    if (!std::isfinite (x))
        return juce::String (x < 0 ? std::numeric_limits<juce::int64>::min() : std::numeric_limits<juce::int64>::max());

    // The clamp keeps the cast inside int64, whose limits are about ±9.22e18.
    return juce::String ((juce::int64)juce::jlimit (-9.2e18, 9.2e18, x));
}

/** Signed fixed notation: "0" for zero, a literal "+" before positive values. */
juce::String signedFixed (double v, int decimals)
{
    if (v == 0.0)
        return "0";

    // Negative values get their minus sign from fixed, so only the plus is added here: 1.5 with 2
    // decimals gives "+1.50".
    return (v > 0.0 ? "+" : "") + fixed (v, decimals);
}

/** k = (i / 10, truncated) × 0.01 in single precision; whole thousands without decimals. */
juce::String kilo (int i, int decimals)
{
    // Integer division drops the units digit first: 12345 → 1234 → 12.34, shown as "12.3" with one
    // decimal; 5000 → 5.0 is whole and goes to the general format.
    const float k = (float)(i / 10) * 0.01f;

    if (k == std::trunc (k))
        return general (k);

    return fixed (k, decimals);
}

/** Values of six or more integer digits have no "k" form of the given width: their thousands are shown. */
juce::String wholeThousands (const juce::String& s, int point) { return s.substring (0, point - 3) + "k"; }

juce::String significantPlaces (double v, int places)
{
    // p counts the integer digits, plus one for a leading minus. The string is already rounded to
    // places decimals, and the cuts below drop characters without rounding again.
    const auto s = fixed (v, places);
    const auto p = s.indexOfChar ('.');

    // For example, 123456.7 gives "123456.70", p = 6, and is shown as "123k".
    if (p >= 6)
        return wholeThousands (s, p);

    switch (places)
    {
        // Two places: 3.14159 → "3.1", 12.34 → "12", 123.45 → "123", 1234.5 → "1.2k", 12345.6 →
        // "12.3k".
        case 2:
            if (p <= 1)
                return s.substring (0, 3);
            if (p == 2)
                return s.substring (0, 2);
            if (p == 3)
                return s.substring (0, 3);
            if (p == 4)
                return s.substring (0, 1) + "." + s.substring (1, 2) + "k";
            return s.substring (0, 2) + "." + s.substring (2, 3) + "k";

        // Three places: 3.14159 → "3.14", 12.345 → "12.3", 1234.5 → "1.23k".
        case 3:
            if (p <= 2)
                return s.substring (0, 4);
            if (p == 3)
                return s.substring (0, 3);
            if (p == 4)
                return s.substring (0, 1) + "." + s.substring (1, 3) + "k";
            return s.substring (0, 2) + "." + s.substring (2, 3) + "k";

        // Four places, and any other count: 3.14159 → "3.1416" cut to "3.141", 1234.5 → "1234",
        // 12345.6 → "12.34k".
        default:
            if (p <= 3)
                return s.substring (0, 5);
            if (p == 4)
                return s.substring (0, 4);
            return s.substring (0, 2) + "." + s.substring (2, 4) + "k";
    }
}

juce::String scaledTime (double seconds, bool shortPrefixes)
{
    // x counts tenths of a nanosecond. Each branch picks the smallest unit in which the number
    // stays below 1000 and rescales x into it: 0.0025 s → x = 2.5e7 → milli, 2.5 → "2.50 milli ".
    double x = seconds * 10000000000.0;
    juce::String prefix;

    if (x < 10000.0)
    {
        prefix = shortPrefixes ? " n" : " nano ";
        x *= 0.1;
    }
    else if (x < 10000000.0)
    {
        prefix = shortPrefixes ? juce::String (" ") + juce::String::charToString (0xb5) : " micro ";
        x *= 0.0001;
    }
    else if (x < 10000000000.0)
    {
        prefix = shortPrefixes ? " m" : " milli ";
        x *= 0.0000001;
    }
    else if (x < 10000000000000.0)
    {
        prefix = " ";
        x *= 0.0000000001;
    }

    // Above 100 the number is truncated to a whole number, above 10 it keeps one decimal,
    // otherwise two.
    const auto number = x > 100.0 ? truncated (x) : (x > 10.0 ? fixed (x, 1) : fixed (x, 2));
    return number + prefix;
}
} // namespace

int ValueFormat::fromName (const juce::String& name)
{
    // Codes start at 1 because the plain entry has no name; any name not in the table gives plain.
    for (int code = 1; code < numCodes; ++code)
        if (name == formatNames[code])
            return code;

    return plain;
}

juce::String ValueFormat::getName (int code)
{
    return juce::isPositiveAndBelow (code, (int)numCodes) ? juce::String (formatNames[code]) : juce::String();
}

int ValueFormat::getNumDecimals (int code)
{
    // Only the fixed-decimal formats report a count; every other code, including the kilo and
    // significant-place ones, gives 0.
    switch (code)
    {
        case decimalNoSign1:
        case decimal1:
            return 1;
        case decimalNoSign2:
        case decimal2:
            return 2;
        case decimal3:
            return 3;
        default:
            return 0;
    }
}

juce::String ValueFormat::getDisplayText (const Parameter& parameter)
{
    // The unit follows every result except three: the formatter's text, "-inf." and the empty text
    // of an unknown code.
    const auto& u = parameter.getUnit();
    const double v = parameter.getValue();

    switch (parameter.getValueFormat())
    {
        case plain:
            if (auto* formatter = parameter.getTextFormatter())
                return formatter->formatText (parameter);
            return parameter.getText() + u;

        case integer:
            return juce::String (parameter.getIntValue()) + u;
        case decimalNoSign1:
            return fixed (v, 1) + u;
        case decimalNoSign2:
            return fixed (v, 2) + u;

        case decimal:
            if (v == 0.0)
                return "0" + u;
            return (v > 0.0 ? "+" : "") + juce::String (parameter.getIntValue()) + u;

        case decimal1:
            return signedFixed (v, 1) + u;
        case decimal2:
            return signedFixed (v, 2) + u;
        case decimal3:
            return signedFixed (v, 3) + u;

        case decimal1Inf:
        {
            // A normalised value below 1e-8 counts as the bottom of the range and is shown without
            // the unit.
            if (parameter.getNormalisedValue() < 0.00000001f)
                return "-inf.";
            // Tenths in single precision, as the value is stored: 0.7 stays 0.7 rather than dropping to 0.6.
            const float tenths = std::trunc (parameter.getValue() * 10.0f);
            // 0.79 → 7.9 → 7 → "+0.7". Truncation is toward zero, so -0.79 gives "-0.7".
            return signedFixed ((double)tenths * 0.1, 1) + u;
        }

        case decimalKilo1:
            return kilo (parameter.getIntValue(), 1) + u;
        case decimalKilo2:
            return kilo (parameter.getIntValue(), 2) + u;

        case decimalOrKilo:
            // 1500 gives the general form of 1.5 followed by "k"; below 1000 the value is
            // truncated to a whole number.
            if (v >= 1000.0)
                return general (v * 0.001) + "k" + u;
            return truncated (v) + u;

        case decimalOrKilo1:
        case decimalOrKilo2:
        {
            const auto i = parameter.getIntValue();
            if (i < 1000)
                return juce::String (i) + u;
            // 12345 with one decimal → "12.3k"; 5000 → the general form of 5 followed by "k".
            return kilo (i, parameter.getValueFormat() == decimalOrKilo1 ? 1 : 2) + "k" + u;
        }

        case significantPlaces2:
            return significantPlaces (v, 2) + u;
        case significantPlaces3:
            return significantPlaces (v, 3) + u;
        case significantPlaces4:
            return significantPlaces (v, 4) + u;

        case crossfade:
        {
            // Percent in single precision, as the normalised value is stored: 0.29 gives 29, not 28.
            const auto w = (int)(parameter.getNormalisedValue() * 100.0f);
            // w is truncated: 0.255 → 25 → "75/25", with dry first and wet second.
            return juce::String (100 - w) + "/" + juce::String (w) + u;
        }

        case nanosMillis:
            return scaledTime (v, false) + u;
        case nanosMillisShort:
            return scaledTime (v, true) + u;

        default:
            return {};
    }
}

namespace
{
/** What follows the leading number of a text (see Parameter::parseNumberText), without leading white space. */
juce::String afterNumber (const juce::String& text)
{
    // The number characters are stripped greedily, so whatever follows them is the suffix: " 2.5
    // ms" → "ms".
    return text.trimStart().trimCharactersAtStart ("+-0123456789.eE").trimStart();
}

/** The factor of the "k" that the kilo formats put after the number. */
double kiloFactor (const juce::String& text) { return afterNumber (text).startsWithIgnoreCase ("k") ? 1000.0 : 1.0; }

/** The factor of a time prefix of the nanosMillis formats, long (" milli ") or short (" m"). */
double timeFactor (const juce::String& text)
{
    const auto prefix = afterNumber (text);

    // Micro is tested before "m" because "micro" itself begins with m.
    if (prefix.startsWithIgnoreCase ("micro") || prefix.startsWithChar (0xb5) || prefix.startsWithChar ('u'))
        return 1.0e-6;
    if (prefix.startsWithIgnoreCase ("n"))
        return 1.0e-9;
    // "2.5 ms" → 0.001, so setValue receives 0.0025; a bare number is read as seconds.
    if (prefix.startsWithIgnoreCase ("m"))
        return 1.0e-3;

    return 1.0;
}
} // namespace

void ValueFormat::setFromText (Parameter& parameter, const juce::String& text, bool notify)
{
    auto t = text.trim();
    const auto& unit = parameter.getUnit();

    // The unit is removed case-insensitively before any format rule sees the text, so the kilo and
    // time prefixes end up at the end.
    if (unit.isNotEmpty() && t.endsWithIgnoreCase (unit))
        t = t.dropLastCharacters (unit.length()).trimEnd();

    const auto scaled = [&] (double factor)
    { parameter.setValue ((float)(Parameter::parseNumberText (t) * factor), notify); };

    switch (parameter.getValueFormat())
    {
        case decimal1Inf:
            if (t.startsWithIgnoreCase ("-inf"))
                return parameter.setNormalisedValue (0.0f, notify);
            break;

        case decimalKilo1:
        case decimalKilo2:
            // These formats show thousands without a "k", so the number is always scaled back:
            // "12.3" → 12300.
            return scaled (1000.0);

        case decimalOrKilo:
        case decimalOrKilo1:
        case decimalOrKilo2:
        case significantPlaces2:
        case significantPlaces3:
        case significantPlaces4:
            // These formats show a "k" only from 1000 upward, so the factor depends on whether one
            // follows the number: "1.5k" → 1500, "950" → 950.
            return scaled (kiloFactor (t));

        case crossfade:
            // "dry/wet": the wet part is the percentage of the normalised value.
            if (t.containsChar ('/'))
                return parameter.setNormalisedValue (
                    (float)(Parameter::parseNumberText (t.fromFirstOccurrenceOf ("/", false, false)) * 0.01),
                    notify);
            // "75/25" sets the normalised value 0.25; text without a slash falls through to
            // setText.
            break;

        case nanosMillis:
        case nanosMillisShort:
            return scaled (timeFactor (t));

        default:
            break;
    }

    // Formats without a rule of their own, and the fall-throughs above, use the parameter type's
    // own text parsing.
    parameter.setText (t, notify);
}

// Every parameter type shows its value through the shared format rules above.
juce::String Parameter::getDisplayText() const { return ValueFormat::getDisplayText (*this); }

/*
 * Checks ValueFormat, which turns a parameter's value into display text according to a numeric
 * format code and a unit, and reads typed or displayed text back into a value. The helpers each
 * build a throwaway parameter, set the format code and unit, and return getDisplayText, so each
 * case row needs only a code, a value and the expected text. Cases pin rounding versus truncation,
 * sign handling, kilo and time prefixes, crossfade and -inf. texts, and the parsing of units,
 * prefixes and words.
 */
#include <gtest/gtest.h>

#include "parameters/ParameterManager.h"
#include "parameters/ValueFormat.h"

#include <climits>
#include <cmath>

namespace
{
juce::String showFloat (int code, float value, const char* unit = "u")
{
    // The range of plus or minus 1e15 keeps every case value from being clamped before it is
    // formatted.
    FloatParameter p (1, "P", -1.0e15f, 1.0e15f, value);
    p.setValueFormat (code);
    p.setUnit (unit);
    return p.getDisplayText();
}

juce::String showInt (int code, int value, const char* unit = "u")
{
    // The full int range, so no test value is clamped.
    IntParameter p (1, "P", INT_MIN, INT_MAX, value);
    p.setValueFormat (code);
    p.setUnit (unit);
    return p.getDisplayText();
}

/** Display text of a 0..1 float parameter set by its normalised value. */
juce::String showNormalised (int code, float normalised, const char* unit = "u")
{
    // On a 0..1 range the value equals the normalised value, so crossfade and -inf. cases can be
    // given as positions.
    FloatParameter p (1, "P", 0.0f, 1.0f, 0.0f);
    p.setNormalisedValue (normalised, false);
    p.setValueFormat (code);
    p.setUnit (unit);
    return p.getDisplayText();
}
} // namespace

TEST (ParametersValueFormat, NamesMapToCodes)
{
    // Round trip: every code from 1 to numCodes - 1 must come back from its own name.
    for (int code = 1; code < ValueFormat::numCodes; ++code)
        EXPECT_EQ (ValueFormat::fromName (ValueFormat::getName (code)), code) << code;

    EXPECT_EQ (ValueFormat::fromName ("decimal_nosign.1"), ValueFormat::decimalNoSign1);
    EXPECT_EQ (ValueFormat::fromName ("nanosMillisShort"), 19);
    // Any name fromName does not know, including a wrong case, the empty string and an unlisted
    // decimal count, falls back to plain.
    EXPECT_EQ (ValueFormat::fromName ("Integer"), ValueFormat::plain) << "names are case-sensitive";
    EXPECT_EQ (ValueFormat::fromName (""), ValueFormat::plain);
    EXPECT_EQ (ValueFormat::fromName ("decimal.4"), ValueFormat::plain);

    EXPECT_EQ (ValueFormat::getNumDecimals (ValueFormat::decimalNoSign2), 2);
    EXPECT_EQ (ValueFormat::getNumDecimals (ValueFormat::decimal3), 3);
    // decimal1Inf reports zero decimals here even though its texts show one.
    EXPECT_EQ (ValueFormat::getNumDecimals (ValueFormat::decimal1Inf), 0);
}

TEST (ParametersValueFormat, FloatValueTexts)
{
    using namespace ValueFormat;

    const struct
    {
        int code;
        float value;
        const char* expected;
    } cases[] = {
        {plain, 1.5f, "1.5u"},
        {integer, 12.9f, "12u"},
        {integer, -12.9f, "-12u"},
        {decimalNoSign1, 100.0f, "100.0u"},
        {decimalNoSign2, -1.234f, "-1.23u"},
        {decimal, 0.4f, "+0u"},
        {decimal, -0.4f, "0u"},
        {decimal, 0.0f, "0u"},
        {decimal, -3.7f, "-3u"},
        {decimal1, 0.0f, "0u"},
        {decimal1, -1.5f, "-1.5u"},
        {decimal1, 1.5f, "+1.5u"},
        {decimal2, 1.5f, "+1.50u"},
        {decimal3, -0.25f, "-0.250u"},
        {decimalOrKilo, 999.9f, "999u"},
        {decimalOrKilo, 1500.0f, "1.5ku"},
        {significantPlaces2, 1.234f, "1.2u"},
        {significantPlaces2, 12.34f, "12u"},
        {significantPlaces2, 123.4f, "123u"},
        {significantPlaces2, 1234.5f, "1.2ku"},
        {significantPlaces2, 12345.6f, "12.3ku"},
        {significantPlaces2, -1.5f, "-1u"},
        {significantPlaces2, 123456.0f, "123ku"},
        {significantPlaces3, 1.234f, "1.23u"},
        {significantPlaces3, 1234.5f, "1.23ku"},
        {significantPlaces3, 12345.6f, "12.3ku"},
        {significantPlaces4, 1.234f, "1.234u"},
        {significantPlaces4, 1234.5f, "1234u"},
        {significantPlaces4, 12345.6f, "12.34ku"},
        {20, 1.0f, ""},
        {-1, 1.0f, ""},
    };

    for (const auto& c : cases)
        EXPECT_EQ (showFloat (c.code, c.value), c.expected) << "code " << c.code << " value " << c.value;
}

TEST (ParametersValueFormat, IntegerValueTexts)
{
    using namespace ValueFormat;

    const struct
    {
        int code;
        int value;
        const char* expected;
    } cases[] = {
        {plain, -7, "-7u"},
        {decimalKilo1, 12345, "12.3u"},
        {decimalKilo1, 12000, "12u"},
        {decimalKilo1, 999, "1.0u"},
        {decimalKilo2, 12345, "12.34u"},
        {decimalOrKilo1, 20000, "20ku"},
        {decimalOrKilo1, 12345, "12.3ku"},
        {decimalOrKilo1, 999, "999u"},
        {decimalOrKilo2, 12345, "12.34ku"},
        {decimal, 5, "+5u"},
    };

    for (const auto& c : cases)
        EXPECT_EQ (showInt (c.code, c.value), c.expected) << "code " << c.code << " value " << c.value;
}

TEST (ParametersValueFormat, NormalisedValueTexts)
{
    using namespace ValueFormat;

    const struct
    {
        int code;
        float normalised;
        const char* expected;
    } cases[] = {
        {crossfade, 0.5f, "50/50u"},
        {crossfade, 0.25f, "75/25u"},
        {crossfade, 0.999f, "1/99u"},
        {crossfade, 1.0f, "0/100u"},
        {crossfade, 0.29f, "71/29u"},
        {decimal1Inf, 0.000000005f, "-inf."},
        {decimal1Inf, 0.0f, "-inf."},
        {decimal1Inf, 0.7f, "+0.7u"},
    };

    for (const auto& c : cases)
        EXPECT_EQ (showNormalised (c.code, c.normalised), c.expected) << "code " << c.code << " n " << c.normalised;

    // Above the -inf. threshold the value is truncated to tenths: -0.04 shows as zero.
    FloatParameter nearZero (1, "P", -1.0f, 1.0f, -0.04f);
    nearZero.setValueFormat (decimal1Inf);
    nearZero.setUnit ("dB");
    EXPECT_EQ (nearZero.getDisplayText(), "0dB");
}

TEST (ParametersValueFormat, DecibelTextsOfTheVolumeCurve)
{
    // An OutputVolume on -320..12 dB with the format and unit the product gives its output volume.
    CommonFloatParameters::OutputVolume volume (1, "Volume", -320.0f, 12.0f, 0.0f);
    volume.setValueFormat (ValueFormat::decimal1Inf);
    volume.setUnit ("dB");

    // A value of 0 shows as 0dB with no sign or decimal, while nonzero values get one decimal and
    // their sign.
    EXPECT_EQ (volume.getDisplayText(), "0dB");
    volume.setValue (6.0f, false);
    EXPECT_EQ (volume.getDisplayText(), "+6.0dB");
    volume.setValue (-12.34f, false);
    EXPECT_EQ (volume.getDisplayText(), "-12.3dB");
    volume.setValue (-320.0f, false);
    EXPECT_EQ (volume.getDisplayText(), "-inf.");
}

TEST (ParametersValueFormat, ScaledTimeTexts)
{
    using namespace ValueFormat;

    const struct
    {
        int code;
        float seconds;
        const char* expected;
    } cases[] = {
        {nanosMillis, 0.0015f, "1.50 milli s"},
        {nanosMillis, 0.000002f, "2.00 micro s"},
        {nanosMillis, 2.0f, "2.00 s"},
        {nanosMillis, 25.0f, "25.0 s"},
        {nanosMillis, 250.0f, "250 s"},
        {nanosMillis, 0.000000005f, "5.00 nano s"},
        {nanosMillis, 5000.0f, "50000000000000s"},
        {nanosMillisShort, 0.0015f, "1.50 ms"},
        {nanosMillisShort, 2.0f, "2.00 s"},
        {nanosMillisShort, 0.000000005f, "5.00 ns"},
    };

    for (const auto& c : cases)
        EXPECT_EQ (showFloat (c.code, c.seconds, "s"), c.expected) << "code " << c.code << " value " << c.seconds;

    // The short micro prefix is one non-ASCII character, built from its code point so the
    // comparison does not depend on the source file's encoding.
    const auto micro = juce::String ("2.00 ") + juce::String::charToString (0xb5) + "s";
    EXPECT_EQ (showFloat (nanosMillisShort, 0.000002f, "s"), micro);
}

TEST (ParametersValueFormat, PlainUsesTheWordsOfEachTypeOrTheTextFormatter)
{
    // Items are separated by semicolons, and the last argument is the default item.
    EnumParameter filter (1, "Filter", "Off;LP;BP;HP", "BP");
    StateParameter state (2, "State", "On");
    FloatParameter cutoff (3, "Cutoff", 20.0f, 20000.0f, 2000.0f);
    cutoff.setUnit ("Hz");

    EXPECT_EQ (filter.getDisplayText(), "BP");
    EXPECT_EQ (state.getDisplayText(), "On");
    EXPECT_EQ (cutoff.getDisplayText(), "2000Hz");

    // A ParameterManager subclass that only overrides formatText, so the display path can be seen
    // calling it; the constructor arguments give it no parameters.
    struct Formatter : ParameterManager
    {
        Formatter()
            : ParameterManager (nullptr, 0)
        {
        }
        juce::String formatText (const Parameter& p) const override { return "<" + p.getText() + ">"; }
    } formatter;

    cutoff.setTextFormatter (&formatter);
    EXPECT_EQ (cutoff.getDisplayText(), "<2000>");

    // Only the plain format asks the formatter.
    cutoff.setValueFormat (ValueFormat::integer);
    EXPECT_EQ (cutoff.getDisplayText(), "2000Hz");
}

TEST (ParametersValueFormat, TypedAndDisplayedTextsReadBackAsTheirValue)
{
    using namespace ValueFormat;

    const struct
    {
        int code;
        const char* unit;
        const char* text;
        float value;
    } cases[] = {
        {plain, "Hz", "2000", 2000.0f},
        {plain, "Hz", "2000Hz", 2000.0f},
        {plain, "Hz", " 2000 hz ", 2000.0f},
        {decimal1Inf, "dB", "-6", -6.0f},
        {decimal1Inf, "dB", "-6 dB", -6.0f},
        {decimal1Inf, "dB", "+6.0dB", 6.0f},
        {decimal1Inf, "dB", "-inf.", -1000.0f},
        {decimal1Inf, "dB", "-INF dB", -1000.0f},
        {crossfade, "% (Dry/Wet)", "40", 40.0f},
        {crossfade, "% (Dry/Wet)", "75/25% (Dry/Wet)", 25.0f},
        {crossfade, "% (Dry/Wet)", "0/100", 100.0f},
        {integer, "%", "40 %", 40.0f},
        {decimal1, "ms", "-1.5ms", -1.5f},
        {decimalKilo1, "Hz", "12.3Hz", 12300.0f},
        {decimalOrKilo, "Hz", "1.5kHz", 1500.0f},
        {decimalOrKilo, "Hz", "999Hz", 999.0f},
        {decimalOrKilo1, "", "12.3k", 12300.0f},
        {significantPlaces2, "Hz", "1.2k Hz", 1200.0f},
        {significantPlaces3, "", "123", 123.0f},
        {nanosMillis, "s", "1.50 milli s", 0.0015f},
        {nanosMillis, "s", "2.00 micro s", 0.000002f},
        {nanosMillis, "s", "3.00 s", 3.0f},
        {nanosMillisShort, "s", "1.50 ms", 0.0015f},
        {nanosMillisShort, "s", "2.00 \xc2\xb5s", 0.000002f},
        {nanosMillisShort, "s", "40.0 ns", 0.00000004f},
    };

    for (const auto& c : cases)
    {
        // Range -1000..100000, linear: the crossfade's wet percentage is its normalised value times 100 only
        // on a 0..100 range, so that case gets its own.
        const bool percent = c.code == crossfade;
        // Every row shares the 0.5 start; the tolerance is relative, 1e-5 of the expected value.
        FloatParameter p (1, "P", percent ? 0.0f : -1000.0f, percent ? 100.0f : 100000.0f, 0.5f);
        p.setValueFormat (c.code);
        p.setUnit (c.unit);
        ValueFormat::setFromText (p, juce::CharPointer_UTF8 (c.text), false);
        EXPECT_NEAR (p.getValue(), c.value, std::abs (c.value) * 1.0e-5f) << c.code << " \"" << c.text << "\"";
    }

    // Everything else is the parameter's own text rules: items, words, numbers.
    EnumParameter filter (2, "Filter", "Off;LP;BP;HP;Master Filter", "Off");
    // Enum text matches an item after trimming spaces, a state parameter reads on in lower case,
    // and an int parameter truncates 42.9 to 42.
    ValueFormat::setFromText (filter, " Master Filter ", false);
    EXPECT_EQ (filter.getText(), "Master Filter");
    StateParameter state (3, "State", "Off");
    ValueFormat::setFromText (state, "on", false);
    EXPECT_TRUE (state.getBoolValue());
    IntParameter volume (4, "Volume", 0, 100, 0);
    ValueFormat::setFromText (volume, "42.9", false);
    EXPECT_EQ (volume.getIntValue(), 42);
}

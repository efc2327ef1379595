/*
 * Checks the value rules of each parameter type on its own, without a manager: how texts turn into
 * numbers, how values are clamped and rounded, and how the plain, normalised, integer, bool and
 * text views of one value stay in step. Each type's tests set a value through one view and read it
 * back through the others, mostly passing false so that no listener is involved. Notes, enums and
 * the four bool flavours each get tables of accepted and rejected texts. Further tests check that
 * clones keep their type and attributes but not their identity, and that value texts keep a
 * decimal point under a comma locale.
 */
#include <gtest/gtest.h>

#include "parameters/ParameterTypes.h"

#include <climits>
#include <clocale>
#include <functional>
#include <limits>
#include <string>
#include <typeinfo>
#include <memory>

//==============================================================================
// Text rules shared by every type.

TEST (ParametersText, NumberTextReadsOnlyTheLeadingDecimalNumber)
{
    // Only a leading decimal number counts. Hex, "inf" and "nan" read as 0, a dangling exponent
    // like "1e+" is dropped, and huge exponents give 0 or infinity instead of wrapping.
    const struct
    {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0.0},
        {"abc", 0.0},
        {"  -1.5e2x", -150.0},
        {"+.5", 0.5},
        {"5.", 5.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {".e5", 0.0},
        {"inf", 0.0},
        {"nan", 0.0},
        {"0x10", 0.0},
        {"12abc", 12.0},
        {"\t 3.25 Hz", 3.25},
        {"-", 0.0},
        {"1.5E-1", 0.15},
        // Exponents longer than an int holds (found by fuzzing a preset's value).
        {"2e0000000000000000003", 2000.0},
        {"1e-2222222222222222222", 0.0},
        {"36.2e2222222222222222222", std::numeric_limits<double>::infinity()},
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (Parameter::parseNumberText (c.text), c.expected) << "text \"" << c.text << "\"";
}

TEST (ParametersText, IntegerTextStopsAtTheFirstNonDigitAndSaturates)
{
    // A sign must touch the digits ("- 5" gives 0), the fractional part is cut off, and values
    // beyond the int range saturate at INT_MAX or INT_MIN.
    const struct
    {
        const char* text;
        int expected;
    } cases[] = {
        {" +42x", 42},
        {"-7.9", -7},
        {"x1", 0},
        {"", 0},
        {"99999999999", INT_MAX},
        {"12.9", 12},
        {"-99999999999", INT_MIN},
        {"- 5", 0},
    };

    for (const auto& c : cases)
        EXPECT_EQ (Parameter::parseIntegerText (c.text), c.expected) << "text \"" << c.text << "\"";
}

TEST (ParametersText, GeneralFormatUsesSixSignificantDigits)
{
    // Six significant digits, with exponent notation below 1e-4 or at 1e6 and above: 123456.7
    // rounds to "123457", and 0.00001 becomes "1e-05".
    const struct
    {
        double value;
        const char* expected;
    } cases[] = {
        {100.0, "100"},
        {0.1, "0.1"},
        {1.0e6, "1e+06"},
        {0.00001, "1e-05"},
        {0.0001, "0.0001"},
        {123456.7, "123457"},
        {-2.5, "-2.5"},
        {0.0, "0"},
    };

    for (const auto& c : cases)
        EXPECT_EQ (Parameter::formatGeneral (c.value), c.expected) << "value " << c.value;
}

//==============================================================================

TEST (ParametersFloat, BoundsAreOrderedAndDefaultClamped)
{
    // The bounds are swapped into 1..500, and the default of 1000 is clamped to 500, which is
    // normalised 1.
    FloatParameter reversed (1, "Reversed", 500.0f, 1.0f, 1000.0f);
    EXPECT_EQ (reversed.getMinimum(), 1.0f);
    EXPECT_EQ (reversed.getMaximum(), 500.0f);
    EXPECT_EQ (reversed.getValue(), 500.0f);
    EXPECT_EQ (reversed.getNormalisedValue(), 1.0f);
}

TEST (ParametersFloat, SettersClampAndKeepTheNormalisedViewInStep)
{
    // 6 in 1..11 is normalised (6-1)/10 = 0.5.
    FloatParameter p (1, "Float", 1.0f, 11.0f, 6.0f);
    EXPECT_FLOAT_EQ (p.getNormalisedValue(), 0.5f);

    p.setNormalisedValue (1.7f, false);
    EXPECT_EQ (p.getValue(), 11.0f);
    EXPECT_EQ (p.getNormalisedValue(), 1.0f);

    p.setValue (-3.0f, false);
    EXPECT_EQ (p.getValue(), 1.0f);
    EXPECT_EQ (p.getNormalisedValue(), 0.0f);

    // Leading spaces and a trailing unit are ignored: 3.5 gives (3.5-1)/10 = 0.25. The text reads
    // back without the unit, and the int view truncates to 3.
    p.setText ("  3.5 ms", false);
    EXPECT_EQ (p.getValue(), 3.5f);
    EXPECT_FLOAT_EQ (p.getNormalisedValue(), 0.25f);
    EXPECT_EQ (p.getText(), "3.5");
    EXPECT_EQ (p.getIntValue(), 3);
    // false at 3.5 because a float's bool view is false only at its minimum and... is false here
    // since 3.5 lies below the midpoint of 1..11; true sets the maximum, 11.
    EXPECT_FALSE (p.getBoolValue());

    p.setBoolValue (true, false);
    EXPECT_EQ (p.getValue(), 11.0f);
    EXPECT_TRUE (p.getBoolValue());

    // Text with no number reads as 0, which is clamped to the minimum, 1.
    p.setText ("no number", false);
    EXPECT_EQ (p.getValue(), 1.0f);

    p.setValue (std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_EQ (p.getValue(), 1.0f) << "NaN must not be stored";
    p.setNormalisedValue (std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_EQ (p.getValue(), 1.0f);

    FloatParameter negative (2, "Negative", -10.0f, 10.0f, -2.7f);
    // Truncates toward zero, so -2.7 gives -2 rather than -3. The var view stays a double.
    EXPECT_EQ (negative.getIntValue(), -2) << "truncation toward zero";
    EXPECT_TRUE (negative.getVar().isDouble());
}

//==============================================================================

TEST (ParametersInt, ValueRules)
{
    IntParameter p (1, "Int", 0, 100, 50);

    const struct
    {
        const char* what;
        // Each case starts from 50. Normalised input rounds (0.505 of 100 is 50.5, giving 51),
        // while plain and text input truncate (12.9 gives 12). Everything is clamped to 0..100.
        std::function<void (IntParameter&)> apply;
        int expected;
    } cases[] = {
        {"normalised 0.505", [] (IntParameter& q) { q.setNormalisedValue (0.505f, false); }, 51},
        {"normalised -1", [] (IntParameter& q) { q.setNormalisedValue (-1.0f, false); }, 0},
        {"plain 12.9", [] (IntParameter& q) { q.setValue (12.9f, false); }, 12},
        {"plain 1e30", [] (IntParameter& q) { q.setValue (1.0e30f, false); }, 100},
        {"text 12.9", [] (IntParameter& q) { q.setText ("12.9", false); }, 12},
        {"text -5", [] (IntParameter& q) { q.setText (" -5", false); }, 0},
        {"int 300", [] (IntParameter& q) { q.setIntValue (300, false); }, 100},
        {"bool true", [] (IntParameter& q) { q.setBoolValue (true, false); }, 100},
        {"bool false", [] (IntParameter& q) { q.setBoolValue (false, false); }, 0},
    };

    for (const auto& c : cases)
    {
        p.setIntValue (50, false);
        c.apply (p);
        EXPECT_EQ (p.getIntValue(), c.expected) << c.what;
    }

    p.setIntValue (25, false);
    EXPECT_FLOAT_EQ (p.getNormalisedValue(), 0.25f);
    // The bool view is true anywhere above the minimum.
    EXPECT_TRUE (p.getBoolValue());
    p.setIntValue (0, false);
    EXPECT_FALSE (p.getBoolValue()) << "false means: at the minimum";
}

TEST (ParametersInt, DegenerateAndFullRanges)
{
    // When min equals max, the value is forced to 7 and the normalised view is 0, not a division
    // by zero.
    IntParameter single (1, "Single", 7, 7, 0);
    EXPECT_EQ (single.getIntValue(), 7);
    EXPECT_EQ (single.getNormalisedValue(), 0.0f);

    IntParameter full (2, "Full", INT_MIN, INT_MAX, 0);
    // Over the full int range, normalised 1 and 0 land exactly on INT_MAX and INT_MIN without
    // overflowing.
    full.setNormalisedValue (1.0f, false);
    EXPECT_EQ (full.getIntValue(), INT_MAX);
    full.setNormalisedValue (0.0f, false);
    EXPECT_EQ (full.getIntValue(), INT_MIN);
    EXPECT_EQ (full.getNormalisedValue(), 0.0f);
}

TEST (ParametersInt, RangeChangesReclampAndNotifyOnlyWhenTheValueMoves)
{
    struct Counter : Parameter::Listener
    {
        void parameterChanged (Parameter&) override { ++count; }
        int count = 0;
    } counter;

    IntParameter p (1, "Int", 0, 100, 60);
    p.addListener (&counter);

    // Bounds that would cross the other bound are ignored. A new bound notifies listeners only
    // when it forces the value to move (60 clamped to 10). Raising the minimum to the current
    // value notifies no one.
    p.setMaximum (-5); // below the minimum: ignored
    EXPECT_EQ (p.getMaximum(), 100);
    p.setMaximum (80); // value stays inside
    EXPECT_EQ (counter.count, 0);
    p.setMaximum (10); // value clamps to 10
    EXPECT_EQ (p.getIntValue(), 10);
    EXPECT_EQ (counter.count, 1);

    p.setMinimum (11); // above the maximum: ignored
    EXPECT_EQ (p.getMinimum(), 0);
    p.setMinimum (10);
    EXPECT_EQ (p.getMinimum(), 10);
    EXPECT_EQ (counter.count, 1);

    p.removeListener (&counter);
}

//==============================================================================

TEST (ParametersEnum, TextSelectsItemsOrFallsBackToANormalisedNumber)
{
    // "LP" is item 1 of 4, so it is normalised 1/3.
    EnumParameter p (1, "Filter", "Off;LP;BP;HP", "LP");
    EXPECT_EQ (p.getIntValue(), 1);
    EXPECT_FLOAT_EQ (p.getNormalisedValue(), 1.0f / 3.0f);

    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"BP", "BP"},
        {"bp", "Off"},
        {"1", "HP"},
        {"0.4", "LP"},
        {"", "Off"},
    };

    for (const auto& c : cases)
    {
        p.setText ("LP", false);
        p.setText (c.text, false);
        EXPECT_EQ (p.getText(), c.expected) << "text \"" << c.text << "\"";
    }
}

TEST (ParametersEnum, ItemsKeepEmptyEntriesAndResizeTheRange)
{
    // Splitting on ';' keeps the empty middle item, so there are three items with maximum 2.
    EnumParameter p (1, "Enum", "a;;b", "b");
    EXPECT_EQ (p.getItems().size(), 3);
    EXPECT_EQ (p.getMaximum(), 2);
    EXPECT_EQ (p.getIntValue(), 2);

    p.setText ("", false); // the empty item is an item like any other
    EXPECT_EQ (p.getIntValue(), 1);

    // New items shrink the range to 0..1, and the value 2 is clamped to 1, "y".
    p.setItems ("x;y");
    EXPECT_EQ (p.getItemsText(), "x;y");
    EXPECT_EQ (p.getMaximum(), 1);
    EXPECT_EQ (p.getText(), "y");

    // A maximum beyond the item count is allowed, but positions with no item have empty text.
    p.setMaximum (5);
    p.setIntValue (4, false);
    EXPECT_EQ (p.getText(), "") << "a position outside the items has no text";
}

//==============================================================================

TEST (ParametersNote, NamesToNumbers)
{
    const struct
    {
        // Names are an uppercase letter, '#' or '-', then an octave digit or 'H' for octave 10.
        // C#5 = 5·12+1 = 61. A '#' after E or B adds nothing: B#3 = 3·12+11 = 47. A-H (10·12+9 =
        // 129) is capped at 127.
        const char* text;
        int expected; // -1: does not parse
    } cases[] = {
        {"C-0", 0},
        {"C#5", 61},
        {"B#3", 47},
        {"E#1", 16},
        {"G-H", 127},
        {"A-H", 127},
        {"B-9", 119},
        {"c#5", -1},
        {"C5", -1},
        {"C+5", -1},
        {"C#X", -1},
        {"H-1", -1},
        {"C#55", -1},
        {"", -1},
        {"C-h", -1},
    };

    for (const auto& c : cases)
    {
        int number = -1;
        const bool parsed = NoteParameter::noteNameToNumber (c.text, number);
        // On failure the output stays at its initial -1, so the table's -1 checks both the result
        // and that number was left alone.
        EXPECT_EQ (parsed, c.expected >= 0) << c.text;
        EXPECT_EQ (number, c.expected) << c.text;
    }
}

TEST (ParametersNote, NumbersToNames)
{
    const struct
    {
        int number;
        const char* expected;
    } cases[] = {
        {0, "C-0"},
        {1, "C#0"},
        {61, "C#5"},
        {64, "E-5"},
        {119, "B-9"},
        {120, "C-H"},
        {127, "G-H"},
        {128, ""},
        {-1, ""},
    };

    for (const auto& c : cases)
        EXPECT_EQ (NoteParameter::noteNumberToName (c.number), c.expected) << c.number;
}

TEST (ParametersNote, ParameterReadsNamesAndFallsBackToNormalised)
{
    NoteParameter p (1, "Note", "C#5");
    EXPECT_EQ (p.getIntValue(), 61);
    EXPECT_EQ (p.getText(), "C#5");

    p.setText ("0.5", false);
    // Not a note name, so it is read as normalised: 0.5 of 0..127 is 63.5, which rounds to 64.
    EXPECT_EQ (p.getIntValue(), 64);
    p.setText ("C5", false); // not a note name; its number text is 0
    EXPECT_EQ (p.getIntValue(), 0);

    NoteParameter invalidDefault (2, "Note2", "nonsense");
    EXPECT_EQ (invalidDefault.getIntValue(), 0);
}

//==============================================================================

TEST (ParametersBool, TextRulesPerType)
{
    enum Kind
    {
        plainBool,
        state,
        logic,
        answer
    };

    // Builds a fresh parameter of the given flavour, so no case sees a value left over from
    // another.
    auto make = [] (Kind kind) -> std::unique_ptr<BoolParameter>
    {
        switch (kind)
        {
            case state:
                return std::make_unique<StateParameter> (1, "S", "");
            case logic:
                return std::make_unique<LogicParameter> (1, "L", "");
            case answer:
                return std::make_unique<AnswerParameter> (1, "A", "");
            case plainBool:
                break;
        }

        return std::make_unique<BoolParameter> (1, "B", "");
    };

    const struct
    {
        Kind kind;
        const char* text;
        bool expected;
    } cases[] = {
        {plainBool, "On", false},  {plainBool, "on", true},   {plainBool, "0.7", true},  {plainBool, "yes", true},
        {plainBool, "YES", false}, {plainBool, "0.2", false}, {plainBool, "true", true}, {plainBool, "1", true},
        {state, "On", true},       {state, "OFF", false},     {state, "true", true},     {state, "2", true},
        {logic, "1", true},        {logic, "0", false},       {logic, "on", true},       {logic, "x", false},
        {answer, "yes", true},     {answer, "no", false},     {answer, "Yes", false},    {answer, "true", true},
    };

    for (const auto& c : cases)
    {
        auto p = make (c.kind);
        // Starts from the opposite value, so each case proves the text actually moved the value.
        p->setBoolValue (!c.expected, false);
        p->setText (c.text, false);
        EXPECT_EQ (p->getBoolValue(), c.expected) << "kind " << c.kind << " text \"" << c.text << "\"";
    }
}

TEST (ParametersBool, WordsAndNumericViews)
{
    BoolParameter b (1, "B", "true");
    StateParameter s (2, "S", "On");
    LogicParameter l (3, "L", "1");
    AnswerParameter a (4, "A", "yes");

    EXPECT_EQ (b.getText(), "true");
    EXPECT_EQ (s.getText(), "On");
    EXPECT_EQ (l.getText(), "1");
    EXPECT_EQ (a.getText(), "yes");

    // Each flavour's true reads 1 in the plain, normalised and int views. setValue(0) then
    // switches it to its own false word, checked below.
    for (BoolParameter* p : {&b, (BoolParameter*)&s, (BoolParameter*)&l, (BoolParameter*)&a})
    {
        EXPECT_EQ (p->getValue(), 1.0f);
        EXPECT_EQ (p->getNormalisedValue(), 1.0f);
        EXPECT_EQ (p->getIntValue(), 1);
        EXPECT_TRUE (p->getVar().isBool());
        p->setValue (0.0f, false);
    }

    EXPECT_EQ (b.getText(), "false");
    EXPECT_EQ (s.getText(), "Off");
    EXPECT_EQ (l.getText(), "0");
    EXPECT_EQ (a.getText(), "no");

    // The integer constructor argument 1 sets the button to true.
    BoolParameter button (5, "Button", 1);
    EXPECT_TRUE (button.getBoolValue());
}

//==============================================================================

TEST (ParametersString, NumericViewsReadTheText)
{
    StringParameter p (1, "Name", " 2.5e3x");
    // The numeric views parse the text, so " 2.5e3x" gives 2500. That is clamped to 1 for the
    // normalised view and truncated to 2 for the int view.
    EXPECT_EQ (p.getValue(), 2500.0f);
    EXPECT_EQ (p.getNormalisedValue(), 1.0f);
    EXPECT_EQ (p.getIntValue(), 2);
    EXPECT_TRUE (p.getVar().isString());

    // Numeric setters write the value back as text in the general format; -3 then reads normalised
    // 0, and true writes "true".
    p.setValue (0.5f, false);
    EXPECT_EQ (p.getText(), "0.5");
    p.setIntValue (-3, false);
    EXPECT_EQ (p.getText(), "-3");
    EXPECT_EQ (p.getNormalisedValue(), 0.0f);
    p.setBoolValue (true, false);
    EXPECT_EQ (p.getText(), "true");
    EXPECT_TRUE (p.getBoolValue());
}

//==============================================================================

TEST (ParametersClone, KeepsTypeAttributesRangeAndValue)
{
    EnumParameter quality (173, "Processing Quality", "Draft;Normal;High;Ultra", "Normal");
    quality.setAutomatable (true);
    quality.setUnit ("u");
    quality.setValueFormat (1);
    quality.setText ("High", false);

    // The clone gets a new index and name but keeps the type, items, current text, flags, unit and
    // value format.
    std::unique_ptr<Parameter> copy (quality.clone (100009, "Real-time Processing Quality"));
    auto* enumCopy = dynamic_cast<EnumParameter*> (copy.get());
    ASSERT_NE (enumCopy, nullptr);
    EXPECT_EQ (enumCopy->getIndex(), 100009);
    EXPECT_EQ (enumCopy->getName(), "Real-time Processing Quality");
    EXPECT_EQ (enumCopy->getText(), "High");
    EXPECT_EQ (enumCopy->getItemsText(), "Draft;Normal;High;Ultra");
    EXPECT_TRUE (enumCopy->isAutomatable());
    EXPECT_EQ (enumCopy->getUnit(), "u");
    EXPECT_EQ (enumCopy->getValueFormat(), 1);

    // The clone is independent of its original.
    enumCopy->setText ("Draft", false);
    EXPECT_EQ (quality.getText(), "High");

    const std::unique_ptr<Parameter> originals[] = {
        std::make_unique<FloatParameter> (1, "F", -2.0f, 3.0f, 1.25f),
        std::make_unique<IntParameter> (2, "I", -5, 5, 4),
        std::make_unique<NoteParameter> (3, "N", "C#5"),
        std::make_unique<BoolParameter> (4, "B", "true"),
        std::make_unique<StateParameter> (5, "S", "On"),
        std::make_unique<LogicParameter> (6, "L", "1"),
        std::make_unique<AnswerParameter> (7, "A", "yes"),
        std::make_unique<StringParameter> (8, "T", "text"),
    };

    for (const auto& original : originals)
    {
        // Checks every other type keeps its exact class, text and normalised value through clone.
        std::unique_ptr<Parameter> c (original->clone (1000, "Copy"));
        EXPECT_EQ (typeid (*c), typeid (*original)) << original->getName();
        EXPECT_EQ (c->getText(), original->getText()) << original->getName();
        EXPECT_EQ (c->getNormalisedValue(), original->getNormalisedValue()) << original->getName();
    }
}

TEST (ParametersText, ValueTextsIgnoreTheProcessLocale)
{
    // Hosts may switch the process to the user's locale; stored value texts must keep the decimal point.
    const std::string previous = std::setlocale (LC_NUMERIC, nullptr);

    // A failed setlocale leaves the locale unchanged, so the skip path needs no restore.
    if (std::setlocale (LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale (LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma installed";

    FloatParameter p (1, "P", 0.0f, 10.0f, 1.5f);
    p.setValueFormat (5); // "decimal.1"
    const auto text = p.getText();
    const auto display = p.getDisplayText();
    // Restored before any assertion, so a failing EXPECT cannot leave the comma locale active for
    // later tests.
    std::setlocale (LC_NUMERIC, previous.c_str());

    EXPECT_EQ (text, "1.5");
    // The display text for this format adds an explicit sign, and still uses a decimal point.
    EXPECT_EQ (display, "+1.5");
}

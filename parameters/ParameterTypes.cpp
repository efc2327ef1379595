/*
 * Implements the concrete parameter kinds: floats with a range and a curve, integers with an
 * adjustable range, enums and MIDI notes built on integers, booleans with several text
 * vocabularies, and free text. Numeric kinds keep their value in atomic cells and clamp each write
 * into range; text is guarded by a read-write lock. Setters call notifyValueChanged only when the
 * stored value actually changed and the caller asked for it. Clones are constructed and then
 * overwritten with the source's attributes, range and value, so they match even when constructor
 * defaults differ. Enum, note and boolean text setters fall back to reading a number as a
 * normalised value.
 */
#include "parameters/ParameterTypes.h"

#include <cmath>

//==============================================================================
FloatParameter::FloatParameter (
    int parameterIndex, const juce::String& parameterName, float minimumValue, float maximumValue, float defaultValue)
    : Parameter (parameterIndex, parameterName)
    , minimum (juce::jmin (minimumValue, maximumValue))
    , maximum (juce::jmax (minimumValue, maximumValue))
{
    // The default is clamped before the normalised cell is derived from it, and the initialiser
    // list has already put minimum and maximum in order, so reversed arguments still give a valid
    // range.
    value.store (clampToRange (defaultValue));
    updateNormalisedFromValue();
}

// Example with range 0..10: 12 gives 10 and -3 gives 0.
float FloatParameter::clampToRange (float x) const noexcept
{
    // NaN fails every comparison and would otherwise be stored; it is treated like a value below the range.
    if (!(x >= minimum))
        return minimum;

    return x < maximum ? x : maximum;
}

// clamp01 keeps the normalised cell within 0..1 whatever the curve's inverse returns.
void FloatParameter::updateNormalisedFromValue() { normalised.store (clamp01 (valueToNormalised (value.load()))); }

// Copies the raw cells directly instead of going through setValue, so the clone neither notifies
// nor recomputes its normalised value through the curve.
Parameter* FloatParameter::finishClone (FloatParameter* target) const
{
    copyAttributesTo (*target);
    target->value.store (value.load());
    target->normalised.store (normalised.load());
    return target;
}

Parameter* FloatParameter::clone (int newIndex, const juce::String& newName) const
{
    // The current value is passed as the default only to construct the clone; finishClone then
    // overwrites both cells.
    return finishClone (new FloatParameter (newIndex, newName, minimum, maximum, getValue()));
}

float FloatParameter::getValue() const { return value.load(); }

float FloatParameter::getNormalisedValue() const { return normalised.load(); }

int FloatParameter::getIntValue() const
{
    // Limited in double before the cast, so values beyond the int range saturate; the cast
    // truncates toward zero, so 3.7 gives 3 and -3.7 gives -3.
    return (int)juce::jlimit (-2147483648.0, 2147483647.0, (double)value.load());
}

// Reads the normalised cell, so the switch point follows the curve: on from the middle of the
// normalised range, not the middle of the value range.
bool FloatParameter::getBoolValue() const { return normalised.load() >= 0.5f; }

juce::String FloatParameter::getText() const { return formatGeneral (value.load()); }

juce::var FloatParameter::getVar() const { return (double)value.load(); }

void FloatParameter::setValue (float newValue, bool notify)
{
    const auto clamped = clampToRange (newValue);

    // exchange stores and compares in one atomic step; an unchanged value returns here with no
    // normalised update and no notification.
    if (value.exchange (clamped) == clamped)
        return;

    // The normalised cell is derived from the clamped value, so it matches what was actually
    // stored.
    normalised.store (clamp01 (valueToNormalised (clamped)));

    if (notify)
        notifyValueChanged();
}

void FloatParameter::setNormalisedValue (float newNormalised, bool notify)
{
    const auto m = clamp01 (newNormalised);
    // The input is clamped to 0..1, mapped through the curve, then clamped to the value range
    // again.
    const auto clamped = clampToRange (normalisedToValue (m));

    // When the mapped value equals the stored one, the normalised cell keeps its previous contents
    // even if m differs.
    if (value.exchange (clamped) == clamped)
        return;

    // Stores the requested position itself rather than recomputing it from the value.
    normalised.store (m);

    if (notify)
        notifyValueChanged();
}

void FloatParameter::setIntValue (int newValue, bool notify) { setValue ((float)newValue, notify); }

void FloatParameter::setBoolValue (bool newValue, bool notify)
{
    // Sets the range end directly and stores exactly 0 or 1 as normalised, without going through
    // the curve.
    const auto target = newValue ? maximum : minimum;

    if (value.exchange (target) == target)
        return;

    normalised.store (newValue ? 1.0f : 0.0f);

    if (notify)
        notifyValueChanged();
}

void FloatParameter::setText (const juce::String& text, bool notify)
{
    // Text is read as a plain value, not a normalised one, and setValue clamps it into range.
    setValue ((float)parseNumberText (text), notify);
}

// Copies by plain value, so a source value outside this range is clamped into it.
void FloatParameter::copyValueFrom (const Parameter& other, bool notify) { setValue (other.getValue(), notify); }

// Linear default curve: with range 20..220, n = 0.25 gives 70.
float FloatParameter::normalisedToValue (float n) const { return minimum + (maximum - minimum) * n; }

float FloatParameter::valueToNormalised (float x) const { return (x - minimum) / (maximum - minimum); }

//==============================================================================
IntParameter::IntParameter (
    int parameterIndex, const juce::String& parameterName, int minimumValue, int maximumValue, int defaultValue)
    : Parameter (parameterIndex, parameterName)
    , minimum (juce::jmin (minimumValue, maximumValue))
    , maximum (juce::jmax (minimumValue, maximumValue))
{
    // The default passes through the double clamp; minimum and maximum were already put in order.
    value.store (clampToRange (defaultValue));
}

// Takes a double so float products and out-of-range values clamp before the int cast; NaN gives
// lo. With 0..127, 200.0 gives 127 and 3.9 gives 3.
int IntParameter::clampToRange (double x) const noexcept
{
    const auto lo = minimum.load();
    const auto hi = maximum.load();

    if (!(x >= (double)lo))
        return lo;

    if (x > (double)hi)
        return hi;

    return (int)x;
}

// Every integer write funnels through here: clamp, atomic exchange, and notification only when the
// value moved.
void IntParameter::storeValue (int i, bool notify)
{
    const auto clamped = clampToRange (i);

    if (value.exchange (clamped) != clamped && notify)
        notifyValueChanged();
}

// Overwrites the range a subclass constructor set with the source's range, then the value, all by
// direct stores without clamping or notification.
void IntParameter::copyRangeAndValueTo (IntParameter& target) const
{
    copyAttributesTo (target);
    target.minimum.store (minimum.load());
    target.maximum.store (maximum.load());
    target.value.store (value.load());
}

Parameter* IntParameter::clone (int newIndex, const juce::String& newName) const
{
    // The constructor's range and value are immediately replaced by copyRangeAndValueTo.
    auto* copy = new IntParameter (newIndex, newName, getMinimum(), getMaximum(), getIntValue());
    copyRangeAndValueTo (*copy);
    return copy;
}

float IntParameter::getValue() const { return (float)value.load(); }

float IntParameter::getNormalisedValue() const
{
    const auto lo = minimum.load();
    const auto hi = maximum.load();

    // An empty range gives 0 instead of dividing by zero.
    if (hi == lo)
        return 0.0f;

    // Differences in double first: the full 32-bit range would overflow an int.
    return (float)((double)value.load() - lo) / (float)((double)hi - lo);
}

int IntParameter::getIntValue() const { return value.load(); }

// True whenever the value differs from the minimum, e.g. 1 in 0..10, not only at the maximum.
bool IntParameter::getBoolValue() const { return value.load() != minimum.load(); }

juce::String IntParameter::getText() const { return juce::String (value.load()); }

juce::var IntParameter::getVar() const { return value.load(); }

void IntParameter::setValue (float newValue, bool notify)
{
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2, then clamps.
    storeValue (clampToRange (std::trunc ((double)newValue)), notify);
}

void IntParameter::setNormalisedValue (float newNormalised, bool notify)
{
    const auto lo = minimum.load();
    const auto hi = maximum.load();
    // The product is formed in float and rounded in double, so 0.505 of 0..100 gives 51.
    const float product = clamp01 (newNormalised) * (float)((double)hi - lo);
    // Rounds half up: range -5..5 with 0.5 gives -5 + floor(5.5) = 0; range 0..10 with 0.25 gives
    // floor(3.0) = 3.
    storeValue (clampToRange ((double)lo + std::floor ((double)product + 0.5)), notify);
}

void IntParameter::setIntValue (int newValue, bool notify) { storeValue (newValue, notify); }

void IntParameter::setBoolValue (bool newValue, bool notify)
{
    storeValue (newValue ? maximum.load() : minimum.load(), notify);
}

void IntParameter::setText (const juce::String& text, bool notify) { storeValue (parseIntegerText (text), notify); }

// Copies the source's integer reading, clamped into this range.
void IntParameter::copyValueFrom (const Parameter& other, bool notify) { storeValue (other.getIntValue(), notify); }

// A minimum above the maximum, or equal to the current one, is ignored; otherwise the value is
// re-clamped and listeners are told only if it moved.
void IntParameter::setMinimum (int m)
{
    if (m > maximum.load() || m == minimum.load())
        return;

    minimum.store (m);

    const auto old = value.load();
    const auto clamped = clampToRange (old);

    // The first test skips the write when the value is already in range; the exchange result
    // avoids a notification when the cell already holds the clamped value.
    if (clamped != old && value.exchange (clamped) != clamped)
        notifyValueChanged();
}

void IntParameter::setMaximum (int m)
{
    if (m < minimum.load() || m == maximum.load())
        return;

    maximum.store (m);

    const auto old = value.load();
    const auto clamped = clampToRange (old);

    if (clamped != old && value.exchange (clamped) != clamped)
        notifyValueChanged();
}

//==============================================================================
EnumParameter::EnumParameter (int parameterIndex,
                              const juce::String& parameterName,
                              const juce::String& newItemsText,
                              const juce::String& defaultText)
    : IntParameter (parameterIndex, parameterName, 0, 1, 0)
{
    // Items set the range 0..count-1 first, so the default text is matched against the new items
    // and lands inside it.
    setItems (newItemsText);
    setText (defaultText, false);
}

Parameter* EnumParameter::clone (int newIndex, const juce::String& newName) const
{
    // The item text rebuilds the item list; the range and position are then copied from the
    // source.
    auto* copy = new EnumParameter (newIndex, newName, itemsText, {});
    copyRangeAndValueTo (*copy);
    return copy;
}

juce::String EnumParameter::getText() const
{
    const auto position = getIntValue();
    // A position outside the items gives empty text.
    return juce::isPositiveAndBelow (position, items.size()) ? items[position] : juce::String();
}

void EnumParameter::setText (const juce::String& text, bool notify)
{
    // Exact, case-sensitive item match; otherwise the text is read as a normalised position. With
    // items "a;b;c", "b" gives 1 and "0.5" gives 0.5 of 0..2, which is 1.
    const auto position = items.indexOf (text);

    if (position >= 0)
        setIntValue (position, notify);
    else
        setNormalisedValue ((float)parseNumberText (text), notify);
}

void EnumParameter::setItems (const juce::String& newItemsText)
{
    if (newItemsText == itemsText)
        return;

    itemsText = newItemsText;
    // Splits on ';' with no quote characters: "Sine;Saw;Square" gives three items and range 0..2.
    items = juce::StringArray::fromTokens (newItemsText, ";", "");
    setMinimum (0);
    setMaximum (items.size() - 1);
}

//==============================================================================
NoteParameter::NoteParameter (int parameterIndex, const juce::String& parameterName, const juce::String& defaultText)
    : IntParameter (parameterIndex, parameterName, 0, 127, 0)
{
    int number = 0;

    // Unreadable default text leaves note 0.
    if (noteNameToNumber (defaultText, number))
        setIntValue (number, false);
}

Parameter* NoteParameter::clone (int newIndex, const juce::String& newName) const
{
    auto* copy = new NoteParameter (newIndex, newName, {});
    copyRangeAndValueTo (*copy);
    return copy;
}

juce::String NoteParameter::getText() const { return noteNumberToName (getIntValue()); }

void NoteParameter::setText (const juce::String& text, bool notify)
{
    int number = 0;

    // A note name, else a normalised number: "0.5" gives 0.5 × 127 = 63.5, rounded to 64.
    if (noteNameToNumber (text, number))
        setIntValue (number, notify);
    else
        setNormalisedValue ((float)parseNumberText (text), notify);
}

juce::String NoteParameter::noteNumberToName (int noteNumber)
{
    if (!juce::isPositiveAndNotGreaterThan (noteNumber, 127))
        return {};

    // Indexed by semitone within the octave; a sharp reuses the letter of the natural below it.
    static const char letters[] = "CCDDEFFGGAAB";
    const auto step = noteNumber % 12;
    const auto octave = noteNumber / 12;
    const bool sharp = step == 1 || step == 3 || step == 6 || step == 8 || step == 10;

    // Always three characters, with 'H' standing for octave 10 (notes 120..127). Note 61: step 1,
    // octave 5, "C#5"; note 127: step 7, octave 10, "G-H".
    const char name[] = {letters[step], sharp ? '#' : '-', octave < 10 ? (char)('0' + octave) : 'H', 0};
    return juce::String (name);
}

// Accepts exactly the three-character form noteNumberToName produces, case-sensitive; anything
// else returns false and leaves result untouched.
bool NoteParameter::noteNameToNumber (const juce::String& text, int& result)
{
    if (text.length() != 3)
        return false;

    const auto letter = text[0];
    const auto accidental = text[1];
    const auto octave = text[2];

    if (accidental != '-' && accidental != '#')
        return false;

    int number = 0;
    bool sharpens = true;

    switch (letter)
    {
        case 'C':
            number = 0;
            break;
        case 'D':
            number = 2;
            break;
        case 'E':
            number = 4;
            sharpens = false;
            break;
        case 'F':
            number = 5;
            break;
        case 'G':
            number = 7;
            break;
        case 'A':
            number = 9;
            break;
        case 'B':
            number = 11;
            sharpens = false;
            break;
        default:
            return false;
    }

    // A sharp on E or B is accepted but ignored, so "E#4" and "E-4" both give 52.
    if (accidental == '#' && sharpens)
        ++number;

    if (octave >= '0' && octave <= '9')
        number += 12 * (int)(octave - '0');
    else if (octave == 'H')
        number += 120;
    else
        return false;

    // Octave H can exceed 127: "B-H" gives 131, limited to 127.
    result = juce::jmin (number, 127);
    return true;
}

//==============================================================================
BoolParameter::BoolParameter (int parameterIndex, const juce::String& parameterName, const juce::String& defaultText)
    : Parameter (parameterIndex, parameterName)
{
    // The default is read with the base vocabulary; unrecognised text goes through the numeric
    // fallback.
    BoolParameter::setText (defaultText, false);
}

// Any non-zero initial state is stored as 1, so the state cell holds only 0 or 1.
BoolParameter::BoolParameter (int parameterIndex, const juce::String& parameterName, int initialState)
    : Parameter (parameterIndex, parameterName)
    , state (initialState != 0 ? 1 : 0)
{
}

void BoolParameter::storeState (bool newState, bool notify)
{
    const int s = newState ? 1 : 0;

    if (state.exchange (s) != s && notify)
        notifyValueChanged();
}

void BoolParameter::copyStateTo (BoolParameter& target) const
{
    copyAttributesTo (target);
    target.state.store (state.load());
}

Parameter* BoolParameter::clone (int newIndex, const juce::String& newName) const
{
    auto* copy = new BoolParameter (newIndex, newName, 0);
    copyStateTo (*copy);
    return copy;
}

float BoolParameter::getValue() const { return state.load() == 1 ? 1.0f : 0.0f; }

float BoolParameter::getNormalisedValue() const { return getValue(); }

int BoolParameter::getIntValue() const { return state.load(); }

bool BoolParameter::getBoolValue() const { return state.load() == 1; }

juce::String BoolParameter::getText() const { return getBoolValue() ? "true" : "false"; }

juce::var BoolParameter::getVar() const { return getBoolValue(); }

// Any non-zero value turns it on: 0.2 gives on here but off through setNormalisedValue.
void BoolParameter::setValue (float newValue, bool notify) { storeState (newValue != 0.0f, notify); }

void BoolParameter::setNormalisedValue (float newNormalised, bool notify)
{
    storeState (clamp01 (newNormalised) >= 0.5f, notify);
}

void BoolParameter::setIntValue (int newValue, bool notify) { storeState (newValue != 0, notify); }

void BoolParameter::setBoolValue (bool newValue, bool notify) { storeState (newValue, notify); }

void BoolParameter::setText (const juce::String& text, bool notify)
{
    // Exact lowercase words only; other text is read as a normalised number, on from 0.5 upwards.
    if (text == "true" || text == "1" || text == "on" || text == "yes")
        storeState (true, notify);
    else if (text == "false" || text == "0" || text == "off" || text == "no")
        storeState (false, notify);
    else
        setNormalisedValue ((float)parseNumberText (text), notify);
}

void BoolParameter::copyValueFrom (const Parameter& other, bool notify) { storeState (other.getBoolValue(), notify); }

//==============================================================================
void BoolParameter::setTextWithWords (
    const juce::String& text, bool notify, const char* onWord, const char* offWord, bool ignoringCase)
{
    // The type's own words are checked first; the fallback calls BoolParameter::setText by name
    // because the subclasses' setText overrides call this function, and a virtual call would
    // recurse.
    auto is = [&] (const char* word) { return ignoringCase ? text.equalsIgnoreCase (word) : text == word; };

    if (is (onWord))
        setBoolValue (true, notify);
    else if (is (offWord))
        setBoolValue (false, notify);
    else
        BoolParameter::setText (text, notify);
}

StateParameter::StateParameter (int parameterIndex, const juce::String& parameterName, const juce::String& defaultText)
    : BoolParameter (parameterIndex, parameterName, 0)
{
    // Constructed off, then the default text applied with this type's words.
    StateParameter::setText (defaultText, false);
}

Parameter* StateParameter::clone (int newIndex, const juce::String& newName) const
{
    auto* copy = new StateParameter (newIndex, newName, {});
    copyStateTo (*copy);
    return copy;
}

juce::String StateParameter::getText() const { return getBoolValue() ? "On" : "Off"; }

void StateParameter::setText (const juce::String& text, bool notify)
{
    // Case-insensitive, so "ON" and "Off" match; base words such as "true" still work through the
    // fallback.
    setTextWithWords (text, notify, "on", "off", true);
}

//==============================================================================
LogicParameter::LogicParameter (int parameterIndex, const juce::String& parameterName, const juce::String& defaultText)
    : BoolParameter (parameterIndex, parameterName, 0)
{
    LogicParameter::setText (defaultText, false);
}

Parameter* LogicParameter::clone (int newIndex, const juce::String& newName) const
{
    auto* copy = new LogicParameter (newIndex, newName, {});
    copyStateTo (*copy);
    return copy;
}

juce::String LogicParameter::getText() const { return getBoolValue() ? "1" : "0"; }

void LogicParameter::setText (const juce::String& text, bool notify)
{
    // "1" and "0" are also words of the base rules; checked here so the type's own vocabulary comes first.
    setTextWithWords (text, notify, "1", "0", false);
}

//==============================================================================
AnswerParameter::AnswerParameter (int parameterIndex,
                                  const juce::String& parameterName,
                                  const juce::String& defaultText)
    : BoolParameter (parameterIndex, parameterName, 0)
{
    AnswerParameter::setText (defaultText, false);
}

Parameter* AnswerParameter::clone (int newIndex, const juce::String& newName) const
{
    auto* copy = new AnswerParameter (newIndex, newName, {});
    copyStateTo (*copy);
    return copy;
}

juce::String AnswerParameter::getText() const { return getBoolValue() ? "yes" : "no"; }

void AnswerParameter::setText (const juce::String& text, bool notify)
{
    // Case-sensitive: "YES" matches neither here nor the base words and falls to the numeric
    // reading.
    setTextWithWords (text, notify, "yes", "no", false);
}

//==============================================================================
StringParameter::StringParameter (int parameterIndex,
                                  const juce::String& parameterName,
                                  const juce::String& defaultText)
    : Parameter (parameterIndex, parameterName)
    , value (defaultText)
{
}

Parameter* StringParameter::clone (int newIndex, const juce::String& newName) const
{
    // The clone starts with the same text; copyAttributesTo adds the rest.
    auto* copy = new StringParameter (newIndex, newName, getText());
    copyAttributesTo (*copy);
    return copy;
}

// Every numeric reading re-parses the current text.
float StringParameter::getValue() const { return (float)parseNumberText (getText()); }

// The text's number is clamped as a normalised value: "0.25" gives 0.25 and "5" gives 1.
float StringParameter::getNormalisedValue() const { return clamp01 (getValue()); }

int StringParameter::getIntValue() const { return parseIntegerText (getText()); }

bool StringParameter::getBoolValue() const
{
    const auto text = getText();
    // On for the word "true" or any text that parses to a non-zero number.
    return text == "true" || parseNumberText (text) != 0.0;
}

juce::String StringParameter::getText() const
{
    const juce::ScopedReadLock readLock (lock);
    return value;
}

juce::var StringParameter::getVar() const { return getText(); }

// Numeric setters store formatted text; setNormalisedValue stores the normalised number itself,
// not a mapped value.
void StringParameter::setValue (float newValue, bool notify) { setText (formatGeneral (newValue), notify); }

void StringParameter::setNormalisedValue (float newNormalised, bool notify)
{
    setText (formatGeneral (newNormalised), notify);
}

void StringParameter::setIntValue (int newValue, bool notify) { setText (juce::String (newValue), notify); }

void StringParameter::setBoolValue (bool newValue, bool notify) { setText (newValue ? "true" : "false", notify); }

void StringParameter::setText (const juce::String& text, bool notify)
{
    {
        // Compared and assigned under one write lock, so two writers cannot both see a change.
        const juce::ScopedWriteLock writeLock (lock);

        if (value == text)
            return;

        value = text;
    }

    // Listeners are notified after the write lock is released, so they run without blocking
    // readers or writers.
    if (notify)
        notifyValueChanged();
}

// Copies the source's text, so enum items, note names and boolean words arrive as they display.
void StringParameter::copyValueFrom (const Parameter& other, bool notify) { setText (other.getText(), notify); }

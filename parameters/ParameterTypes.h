#pragma once

#include "parameters/Parameter.h"

/** A continuous value in [minimum, maximum] with a normalised view given by a curve (linear here; subclasses
    replace the curve). The value and normalised cells are separate atomics kept in step by the setters.
*/
class FloatParameter : public Parameter
{
public:
    /** The bounds may be given in either order; the default is clamped to the range. */
    FloatParameter (int index, const juce::String& name, float minimum, float maximum, float defaultValue);

    Parameter* clone (int newIndex, const juce::String& newName) const override;

    float getValue() const override;
    float getNormalisedValue() const override;
    int getIntValue() const override;
    bool getBoolValue() const override;
    juce::String getText() const override;
    juce::var getVar() const override;

    void setValue (float value, bool notify) override;
    void setNormalisedValue (float normalised, bool notify) override;
    void setIntValue (int value, bool notify) override;
    void setBoolValue (bool value, bool notify) override;
    void setText (const juce::String& text, bool notify) override;
    void copyValueFrom (const Parameter& other, bool notify) override;

    /** The curve from 0..1 to the parameter's units. */
    virtual float normalisedToValue (float normalised) const;
    /** The inverse curve. */
    virtual float valueToNormalised (float value) const;

    float getMinimum() const noexcept { return minimum; }
    float getMaximum() const noexcept { return maximum; }

protected:
    /** Curve subclasses call this from their constructor: the base constructor cannot reach their curve. */
    void updateNormalisedFromValue();
    /** Copies attributes and both value cells into a freshly constructed parameter of the same type. */
    Parameter* finishClone (FloatParameter* target) const;

private:
    float clampToRange (float x) const noexcept;

    float minimum = 0.0f;
    float maximum = 1.0f;
    std::atomic<float> value{0.0f};
    std::atomic<float> normalised{0.0f};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatParameter)
};

//==============================================================================
/** A whole number in [minimum, maximum]; the range may change after creation (enumerations resize it). */
class IntParameter : public Parameter
{
public:
    /** The bounds may be given in either order; the default is clamped to the range. */
    IntParameter (int index, const juce::String& name, int minimum, int maximum, int defaultValue);

    Parameter* clone (int newIndex, const juce::String& newName) const override;

    float getValue() const override;
    float getNormalisedValue() const override;
    int getIntValue() const override;
    bool getBoolValue() const override;
    juce::String getText() const override;
    juce::var getVar() const override;

    void setValue (float value, bool notify) override;
    void setNormalisedValue (float normalised, bool notify) override;
    void setIntValue (int value, bool notify) override;
    void setBoolValue (bool value, bool notify) override;
    void setText (const juce::String& text, bool notify) override;
    void copyValueFrom (const Parameter& other, bool notify) override;

    /** Does nothing when m is above the maximum or equal to the minimum; re-clamps the value and notifies when
        that changed it.
    */
    void setMinimum (int m);
    /** Mirror image of setMinimum. */
    void setMaximum (int m);
    int getMinimum() const noexcept { return minimum.load(); }
    int getMaximum() const noexcept { return maximum.load(); }

protected:
    /** Stores i clamped to the range; notifies when it changed and notify is set. */
    void storeValue (int i, bool notify);
    /** Copies attributes, range and value into a freshly constructed parameter. */
    void copyRangeAndValueTo (IntParameter& target) const;

private:
    int clampToRange (double x) const noexcept;

    std::atomic<int> minimum{0};
    std::atomic<int> maximum{0};
    std::atomic<int> value{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IntParameter)
};

//==============================================================================
/** A choice among named items; the value is the item's position, stepping evenly through 0..1. */
class EnumParameter : public IntParameter
{
public:
    EnumParameter (int index, const juce::String& name, const juce::String& itemsText, const juce::String& defaultText);

    Parameter* clone (int newIndex, const juce::String& newName) const override;

    /** The item at the current position, empty when the position is outside the item list. */
    juce::String getText() const override;
    /** Selects the first item equal to the text (case-sensitive); any other text is read as a normalised value. */
    void setText (const juce::String& text, bool notify) override;

    /** Replaces the items with the ";"-separated list (empty items kept) and resizes the range to match.
        Items change on the message thread only.
    */
    void setItems (const juce::String& itemsText);
    const juce::StringArray& getItems() const noexcept { return items; }
    const juce::String& getItemsText() const noexcept { return itemsText; }

private:
    juce::StringArray items;
    juce::String itemsText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnumParameter)
};

//==============================================================================
/** A MIDI note number 0..127 shown as a three-character note name such as "C#5". */
class NoteParameter : public IntParameter
{
public:
    NoteParameter (int index, const juce::String& name, const juce::String& defaultText);

    Parameter* clone (int newIndex, const juce::String& newName) const override;

    juce::String getText() const override;
    /** Reads a note name; any other text is read as a normalised value. */
    void setText (const juce::String& text, bool notify) override;

    /** "C-0" for 0, "C#5" for 61, "G-H" for 127; empty text outside 0..127. */
    static juce::String noteNumberToName (int noteNumber);
    /** Parses a note name into 0..127; false (and result untouched) when the text is not a note name. */
    static bool noteNameToNumber (const juce::String& text, int& result);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteParameter)
};

//==============================================================================
/** An on/off value with the texts "true"/"false"; subclasses only change the words. */
class BoolParameter : public Parameter
{
public:
    /** Starts false, then reads the default text by the boolean text rules. */
    BoolParameter (int index, const juce::String& name, const juce::String& defaultText);
    /** Starts in the given state without notification (the framework's button parameters). */
    BoolParameter (int index, const juce::String& name, int initialState);

    Parameter* clone (int newIndex, const juce::String& newName) const override;

    float getValue() const override;
    float getNormalisedValue() const override;
    int getIntValue() const override;
    bool getBoolValue() const override;
    juce::String getText() const override;
    juce::var getVar() const override;

    void setValue (float value, bool notify) override;
    void setNormalisedValue (float normalised, bool notify) override;
    void setIntValue (int value, bool notify) override;
    void setBoolValue (bool value, bool notify) override;
    /** "true", "1", "on", "yes" and "false", "0", "off", "no" (case-sensitive); any other text is read as a
        normalised value.
    */
    void setText (const juce::String& text, bool notify) override;
    void copyValueFrom (const Parameter& other, bool notify) override;

protected:
    void storeState (bool newState, bool notify);
    /** The constructor state without notification, for clones. */
    void copyStateTo (BoolParameter& target) const;

    /** Sets the value from a type's own pair of words, which come before the base rules. */
    void setTextWithWords (
        const juce::String& text, bool notify, const char* onWord, const char* offWord, bool ignoringCase);

private:
    std::atomic<int> state{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoolParameter)
};

/** A switch shown as "On"/"Off"; reads "on"/"off" in any case. */
class StateParameter : public BoolParameter
{
public:
    StateParameter (int index, const juce::String& name, const juce::String& defaultText);

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    juce::String getText() const override;
    void setText (const juce::String& text, bool notify) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateParameter)
};

/** A bit shown as "1"/"0". */
class LogicParameter : public BoolParameter
{
public:
    LogicParameter (int index, const juce::String& name, const juce::String& defaultText);

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    juce::String getText() const override;
    void setText (const juce::String& text, bool notify) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogicParameter)
};

/** An answer shown as "yes"/"no". */
class AnswerParameter : public BoolParameter
{
public:
    AnswerParameter (int index, const juce::String& name, const juce::String& defaultText);

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    juce::String getText() const override;
    void setText (const juce::String& text, bool notify) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnswerParameter)
};

//==============================================================================
/** A free text value guarded by a read/write lock; its numeric views read the text as a number. Unlike the
    other types its getters and setters take a lock and copy text, so it is not for the audio thread.
*/
class StringParameter : public Parameter
{
public:
    StringParameter (int index, const juce::String& name, const juce::String& defaultText);

    Parameter* clone (int newIndex, const juce::String& newName) const override;

    float getValue() const override;
    float getNormalisedValue() const override;
    int getIntValue() const override;
    /** True for the text "true" or a text that reads as a non-zero number. */
    bool getBoolValue() const override;
    juce::String getText() const override;
    juce::var getVar() const override;

    void setValue (float value, bool notify) override;
    void setNormalisedValue (float normalised, bool notify) override;
    void setIntValue (int value, bool notify) override;
    void setBoolValue (bool value, bool notify) override;
    void setText (const juce::String& text, bool notify) override;
    void copyValueFrom (const Parameter& other, bool notify) override;

private:
    juce::ReadWriteLock lock;
    juce::String value;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StringParameter)
};

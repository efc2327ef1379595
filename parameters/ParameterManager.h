#pragma once

#include "parameters/ParameterTypes.h"

#include <utility>
#include <vector>

/** Owns every parameter: creates them from the definition document, registers the framework parameters,
    and is the registry through which the rest of the plug-in finds parameters by index or name, reads and sets
    values by index, registers listeners in bulk and applies stored preset values.

    Lookups and bulk listener registration take the read lock, registration the write lock; values themselves
    live in the parameters' atomic cells.
*/
class ParameterManager
{
public:
    /** A named, half-open index range [first, end) of parameters shown together to the host. */
    struct Group
    {
        juce::String name;
        int first = 0;
        int end = 0;
    };

    using IndexRange = std::pair<int, int>; // [first, end)
    using IndexRanges = std::vector<IndexRange>;
    using StoredValue = std::pair<int, juce::String>; // (index, plain value text)
    using StoredValues = std::vector<StoredValue>;

    // Framework parameters, registered by the constructor.
    enum FrameworkIndex : int
    {
        presetNameIndex = 100000,
        settingsIndex = 100001,
        aboutIndex = 100002,
        presetPreviousIndex = 100003,
        presetNextIndex = 100004,
        presetBrowseIndex = 100005,
        presetInitIndex = 100006,
        presetReloadIndex = 100007,
        presetSaveIndex = 100008,
        frameworkEndIndex = 100009
    };

    /** Keeps a pointer to the definition document (not owned; it must outlive loadDefinitions) and registers the
        framework parameters.
    */
    ParameterManager (const char* definitionText, int definitionSize);
    virtual ~ParameterManager();

    /** Custom display text for parameters whose text formatter is this manager: getText() followed by the unit. */
    virtual juce::String formatText (const Parameter& parameter) const;

    /** Sets each stored value whose index lies in one of the ranges (sorted by first index) and is not locked,
        by the parameter's text rules, with notification. An empty range list applies nothing.
    */
    virtual void applyValues (const StoredValues& values, const IndexRanges& ranges);

    /** Whether preset loads must leave this parameter alone. */
    virtual bool isLocked (int index) const;

    /** Whether the parameter may be bound to a MIDI controller and shown in the info panel. */
    virtual bool isMidiAssignable (const Parameter& parameter) const;

    /** Whether the info panel shows a value line for the parameter. */
    virtual bool hasValueDisplay (const Parameter& parameter) const;

    /** Creates the parameter of a "float" declaration without subtype; the product supplies its curves here. */
    virtual FloatParameter*
        createFloatParameter (int index, const juce::String& name, float minimum, float maximum, float defaultValue);

    /** The text formatter stored into each new parameter; none by default. */
    virtual ParameterManager* getTextFormatterFor (int index);

    /** Called once after the definition document has been read. */
    virtual void definitionsLoaded();

    /** Reads the definition document and registers what it declares, then calls definitionsLoaded(). A document
        that does not parse, or has another root element, declares nothing.
    */
    void loadDefinitions();

    /** Registers and takes ownership of the parameter. Returns false when it is already registered; deletes it
        and returns false when its index or name is already taken.
    */
    bool addParameter (Parameter* parameter);

    int getNumParameters() const;
    /** By registration position; null when out of range. */
    Parameter* getParameterAt (int position) const;
    Parameter* getParameter (int index) const;
    Parameter* getParameter (const juce::String& name) const;
    int getIndexOf (const juce::String& name) const;
    juce::String getNameOf (int index) const;

    // Value access by index; unregistered indices give 0 or empty text and are not set. The setters notify.
    float getValue (int index) const;
    int getIntValue (int index) const;
    juce::String getText (int index) const;
    void setNormalisedValue (int index, float normalised);
    void setBoolValue (int index, bool value);
    void setText (int index, const juce::String& text);

    void addListenerToAll (Parameter::Listener* listener);
    void addAsyncListenerToAll (Parameter::Listener* listener);
    void removeListenerFromAll (Parameter::Listener* listener);
    void removeAsyncListenerFromAll (Parameter::Listener* listener);
    /** Adds the listener to the synchronous or asynchronous list of every parameter in the half-open ranges. */
    void addListenerToRanges (const IndexRanges& ranges, Parameter::Listener* listener, bool synchronous);

    /** Remembers every parameter's current normalised value as its default. */
    void captureDefaultValues();
    /** The captured normalised default; 0 when none was captured. */
    float getDefaultValue (int index) const;

    juce::String getApplicationName() const;
    /** The groups sorted by first index (the framework group included). */
    std::vector<Group> getGroups() const;

private:
    void readGroup (const juce::XmlElement& groupElement);
    /** Creates and registers one "param" declaration; returns the registered parameter or null. */
    Parameter* readParameter (const juce::XmlElement& element);
    Parameter* createParameter (const juce::XmlElement& element, int index, const juce::String& name);
    void addGroup (const juce::String& name, int first, int end);
    void registerFrameworkParameters();

    juce::OwnedArray<Parameter> parameters;
    juce::String applicationName;
    juce::HashMap<int, Parameter*> byIndex{10000};
    juce::HashMap<juce::String, Parameter*> byName{10000};
    juce::HashMap<int, float> defaultValues{101};
    std::vector<Group> groups;
    const char* definitionText = nullptr;
    int definitionSize = 0;
    bool definitionsRead = false;
    juce::ReadWriteLock lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterManager)
};

//==============================================================================
/** Float parameters with non-linear curves, selected by the "subtype" attribute of a "float" declaration. */
namespace CommonFloatParameters
{
/** Decibels: n = 0.5 is 0 dB, the curve is 20·log10(4n²) with a floor of -320 dB. */
class OutputVolume : public FloatParameter
{
public:
    OutputVolume (int index, const juce::String& name, float minimum, float maximum, float defaultValue);

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    float normalisedToValue (float normalised) const override;
    float valueToNormalised (float value) const override;

    static float decibelsFromNormalised (float normalised);
    static float normalisedFromDecibels (float decibels);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputVolume)
};

/** Milliseconds for attack and decay times: n = 0, 0.5, 1 give 1, 20, 500 ms. */
class AttDec1To500 : public FloatParameter
{
public:
    AttDec1To500 (int index, const juce::String& name, float minimum, float maximum, float defaultValue);

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    float normalisedToValue (float normalised) const override;
    float valueToNormalised (float value) const override;

private:
    const double a = 0.7830802603036866;
    const double b = 6.458694249470994;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AttDec1To500)
};

/** Hertz: n = 0, 0.5, 1 give 2, about 2000, 22000 Hz. */
class Freq2To22kHz : public FloatParameter
{
public:
    Freq2To22kHz (int index, const juce::String& name, float minimum, float maximum, float defaultValue);

    Parameter* clone (int newIndex, const juce::String& newName) const override;
    float normalisedToValue (float normalised) const override;
    float valueToNormalised (float value) const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Freq2To22kHz)
};
} // namespace CommonFloatParameters

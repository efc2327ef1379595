/*
 * Holds the plug-in's parameter registry, which can be searched by position, index or name under a
 * read/write lock. The framework's preset and dialog parameters are registered at construction;
 * loadDefinitions then adds the ones read from an XML definition document. Each param element
 * becomes a typed parameter through createParameter, with virtual hooks that let a derived manager
 * choose float curves and text formatters; the first registration of an index or name wins. Groups
 * record half-open index ranges kept sorted by first index. applyValues writes stored texts into
 * chosen ranges and skips locked indices, and the CommonFloatParameters classes supply shared
 * non-linear curves.
 */
#include "parameters/ParameterManager.h"

#include "parameters/ValueFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>

ParameterManager::ParameterManager (const char* text, int size)
    : definitionText (text)
    , definitionSize (size)
{
    // Runs before any definition is read, so addParameter rejects any definition that reuses one
    // of these indices or names.
    registerFrameworkParameters();
}

ParameterManager::~ParameterManager() = default;

void ParameterManager::registerFrameworkParameters()
{
    addParameter (new StringParameter (presetNameIndex, "Preset Name", "---"));
    addParameter (new BoolParameter (settingsIndex, "Settings", 0));
    addParameter (new BoolParameter (aboutIndex, "About", 0));
    addParameter (new BoolParameter (presetPreviousIndex, "Preset Previous", 0));
    addParameter (new BoolParameter (presetNextIndex, "Preset Next", 0));
    addParameter (new BoolParameter (presetBrowseIndex, "Preset Browse", 0));
    addParameter (new BoolParameter (presetInitIndex, "Preset Init", 0));
    addParameter (new BoolParameter (presetReloadIndex, "Preset Reload", 0));
    addParameter (new BoolParameter (presetSaveIndex, "Preset Save", 0));
    // Group ends are exclusive, as readGroup's last + 1 shows, so frameworkEndIndex itself lies
    // outside this group.
    addGroup ("Common parameters", presetNameIndex, frameworkEndIndex);
}

//==============================================================================
juce::String ParameterManager::formatText (const Parameter& parameter) const
{
    // Plain value text and unit are joined with nothing in between, so any separator has to be
    // part of the unit.
    return parameter.getText() + parameter.getUnit();
}

void ParameterManager::applyValues (const StoredValues& values, const IndexRanges& ranges)
{
    if (ranges.empty())
        return;

    // Ranges are half-open [first, second) and must be sorted by first. Example: with ranges
    // [0,10) and [20,30), index 25 passes the first range and is set by the second; index 15 stops
    // at 20 and is skipped, as is any index that isLocked reports.
    for (const auto& [index, text] : values)
    {
        // The ranges are sorted by first index, so the scan stops at the first range that starts above it.
        for (const auto& range : ranges)
        {
            if (index < range.first)
                break;

            if (index < range.second)
            {
                if (!isLocked (index))
                    setText (index, text);
                break;
            }
        }
    }
}

// The base locks nothing; a derived manager overrides this to keep indices out of applyValues.
bool ParameterManager::isLocked (int) const { return false; }

bool ParameterManager::isMidiAssignable (const Parameter& parameter) const
{
    // Everything but Preset Save may be bound to a controller; MidiControlMap's loader checks this
    // before binding.
    return parameter.getIndex() != presetSaveIndex;
}

bool ParameterManager::hasValueDisplay (const Parameter& parameter) const
{
    const auto index = parameter.getIndex();
    // The preset previous, next and save buttons show no value line.
    return index != presetPreviousIndex && index != presetNextIndex && index != presetSaveIndex;
}

FloatParameter* ParameterManager::createFloatParameter (
    int index, const juce::String& name, float minimum, float maximum, float defaultValue)
{
    return new FloatParameter (index, name, minimum, maximum, defaultValue);
}

ParameterManager* ParameterManager::getTextFormatterFor (int) { return nullptr; }

void ParameterManager::definitionsLoaded() {}

//==============================================================================
namespace
{
/** Boolean attributes: true when the first non-blank character is 1, t, T, y or Y. */
bool readBoolAttribute (const juce::XmlElement& element, const char* attribute)
{
    // An empty or missing attribute gives character 0 and so false; 'yes' and 'True' are true,
    // while 'on' and '0' are false.
    const auto first = element.getStringAttribute (attribute).trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

int readIntAttribute (const juce::XmlElement& element, const char* attribute, int defaultValue)
{
    // A present but non-numeric attribute reads as 0 through parseIntegerText; only a missing one
    // gets the default.
    return element.hasAttribute (attribute) ? Parameter::parseIntegerText (element.getStringAttribute (attribute))
                                            : defaultValue;
}

float readFloatAttribute (const juce::XmlElement& element, const char* attribute, float defaultValue)
{
    return element.hasAttribute (attribute) ? (float)Parameter::parseNumberText (element.getStringAttribute (attribute))
                                            : defaultValue;
}
} // namespace

void ParameterManager::loadDefinitions()
{
    // Reading twice would only find every entry taken and record empty copies of the groups.
    jassert (!definitionsRead);

    // The flag is set before reading, so a definition document that fails to parse is never
    // retried.
    if (!definitionsRead)
    {
        definitionsRead = true;

        // Without text only the framework parameters exist; definitionsLoaded still runs below in
        // every case.
        if (definitionText != nullptr && definitionSize > 0)
        {
            const auto text = juce::String::fromUTF8 (definitionText, definitionSize);

            // The root tag must be exactly PluginParameters; any other document adds nothing but
            // still counts as read.
            if (auto root = juce::parseXML (text); root != nullptr && root->getTagName() == "PluginParameters")
            {
                applicationName = root->getStringAttribute ("application");

                // Children are read in document order, so of two entries with the same index or
                // name the earlier one stays; param elements outside any group join no group.
                for (auto* child : root->getChildIterator())
                {
                    if (child->getTagName() == "group")
                        readGroup (*child);
                    else if (child->getTagName() == "param")
                        readParameter (*child);
                }
            }
        }
    }

    definitionsLoaded();
}

void ParameterManager::readGroup (const juce::XmlElement& groupElement)
{
    int first = INT_MAX;
    int last = INT_MIN;

    // Only direct param children count; a group nested inside a group is not read.
    for (auto* child : groupElement.getChildIterator())
    {
        // Element names are compared exactly (JUCE's tag lookups ignore case).
        if (child->getTagName() != "param")
            continue;

        if (auto* parameter = readParameter (*child))
        {
            first = juce::jmin (first, parameter->getIndex());
            last = juce::jmax (last, parameter->getIndex());
        }
    }

    // A group without registered parameters is still recorded, with an empty range at the end of the index space.
    const int end = first == INT_MAX ? INT_MAX : last + 1;
    // Example: registered indices 7, 3 and 5 give first 3 and end 8; an empty group gets [INT_MAX,
    // INT_MAX), which sorts after every other group.
    addGroup (groupElement.getStringAttribute ("name"), first, end);
}

Parameter* ParameterManager::readParameter (const juce::XmlElement& element)
{
    const auto index = readIntAttribute (element, "index", -1);
    const auto name = element.getStringAttribute ("name");

    // An explicit index of -1 is refused just like a missing one; a missing or empty name also
    // drops the element.
    if (index == -1 || name.isEmpty())
        return nullptr;

    auto* parameter = createParameter (element, index, name);

    if (parameter == nullptr)
        return nullptr;

    // Attributes are set while the parameter is still private to this method, before addParameter
    // publishes it.
    parameter->setAutomatable (readBoolAttribute (element, "auto"));
    parameter->setMeta (readBoolAttribute (element, "meta"));
    parameter->setAffectsLatency (readBoolAttribute (element, "affectLatency"));
    parameter->setUnit (element.getStringAttribute ("unit"));
    parameter->setValueFormat (ValueFormat::fromName (element.getStringAttribute ("format")));
    // loadDefinitions is not called from the base constructor, so these virtual hooks and
    // createFloatParameter reach a derived manager's overrides.
    parameter->setTextFormatter (getTextFormatterFor (index));

    // addParameter deletes a duplicate, so the pointer must not be used after a false result.
    return addParameter (parameter) ? parameter : nullptr;
}

Parameter* ParameterManager::createParameter (const juce::XmlElement& element, int index, const juce::String& name)
{
    // A missing type attribute means float.
    const auto type = element.getStringAttribute ("type", "float");
    const auto value = element.getStringAttribute ("value");

    if (type == "float")
    {
        const auto minimum = readFloatAttribute (element, "min", 0.0f);
        const auto maximum = readFloatAttribute (element, "max", 1.0f);
        // The value attribute is the default; missing or non-numeric text gives 0.
        const auto defaultValue = (float)Parameter::parseNumberText (value);
        const auto subtype = element.getStringAttribute ("subtype");

        if (subtype.isEmpty())
            return createFloatParameter (index, name, minimum, maximum, defaultValue);
        if (subtype == "OutputVolume")
            return new CommonFloatParameters::OutputVolume (index, name, minimum, maximum, defaultValue);
        if (subtype == "AttDec1To500")
            return new CommonFloatParameters::AttDec1To500 (index, name, minimum, maximum, defaultValue);
        if (subtype == "Freq2To22kHz")
            return new CommonFloatParameters::Freq2To22kHz (index, name, minimum, maximum, defaultValue);
        // An unknown subtype creates nothing, so the element is skipped rather than falling back
        // to a linear float.
        return nullptr;
    }

    if (type == "int")
    {
        // Missing limits leave the full int range.
        const auto minimum = readIntAttribute (element, "min", INT_MIN);
        const auto maximum = readIntAttribute (element, "max", INT_MAX);
        // 'random', in any case, takes the low 32 bits of the current time in milliseconds as the
        // default, which may be negative once cast to int.
        const auto defaultValue = value.equalsIgnoreCase ("random") ? (int)(juce::uint32)juce::Time::currentTimeMillis()
                                                                    : Parameter::parseIntegerText (value);
        return new IntParameter (index, name, minimum, maximum, defaultValue);
    }

    if (type == "string")
        return new StringParameter (index, name, value);
    if (type == "bool")
        return new BoolParameter (index, name, value);
    if (type == "state")
        return new StateParameter (index, name, value);
    if (type == "logic")
        return new LogicParameter (index, name, value);
    if (type == "answer")
        return new AnswerParameter (index, name, value);
    // The enum items come from the separate enum attribute.
    if (type == "enum")
        return new EnumParameter (index, name, element.getStringAttribute ("enum"), value);
    if (type == "note")
        return new NoteParameter (index, name, value);

    // Unknown types create nothing.
    return nullptr;
}

void ParameterManager::addGroup (const juce::String& name, int first, int end)
{
    const juce::ScopedWriteLock writeLock (lock);
    groups.push_back ({name, first, end});
    // A stable sort keeps insertion order among groups with the same first index, so getGroups
    // returns them by first index and then in the order they were added.
    std::stable_sort (groups.begin(), groups.end(), [] (const Group& a, const Group& b) { return a.first < b.first; });
}

//==============================================================================
bool ParameterManager::addParameter (Parameter* parameter)
{
    jassert (parameter != nullptr);

    if (parameter == nullptr)
        return false;

    const juce::ScopedWriteLock writeLock (lock);

    // A registered parameter is always the entry under its own index.
    if (byIndex[parameter->getIndex()] == parameter)
        return false;

    // The caller hands over the object: a duplicate index or name is deleted here, while re-adding
    // the very pointer already registered returns false without deleting it.
    if (byIndex.contains (parameter->getIndex()) || byName.contains (parameter->getName()))
    {
        delete parameter;
        return false;
    }

    // All three tables are written under the same write lock, so a reader never sees a parameter
    // in one table but not in the others.
    parameters.add (parameter);
    byIndex.set (parameter->getIndex(), parameter);
    byName.set (parameter->getName(), parameter);
    return true;
}

int ParameterManager::getNumParameters() const
{
    const juce::ScopedReadLock readLock (lock);
    return parameters.size();
}

Parameter* ParameterManager::getParameterAt (int position) const
{
    const juce::ScopedReadLock readLock (lock);
    return parameters[position];
}

Parameter* ParameterManager::getParameter (int index) const
{
    const juce::ScopedReadLock readLock (lock);
    return byIndex[index];
}

Parameter* ParameterManager::getParameter (const juce::String& name) const
{
    const juce::ScopedReadLock readLock (lock);
    return byName[name];
}

int ParameterManager::getIndexOf (const juce::String& name) const
{
    // Unknown names and indices give neutral results (-1, empty text, 0, nothing set) instead of
    // failing.
    auto* parameter = getParameter (name);
    return parameter != nullptr ? parameter->getIndex() : -1;
}

juce::String ParameterManager::getNameOf (int index) const
{
    auto* parameter = getParameter (index);
    return parameter != nullptr ? parameter->getName() : juce::String();
}

float ParameterManager::getValue (int index) const
{
    auto* parameter = getParameter (index);
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

int ParameterManager::getIntValue (int index) const
{
    auto* parameter = getParameter (index);
    return parameter != nullptr ? parameter->getIntValue() : 0;
}

juce::String ParameterManager::getText (int index) const
{
    auto* parameter = getParameter (index);
    return parameter != nullptr ? parameter->getText() : juce::String();
}

void ParameterManager::setNormalisedValue (int index, float normalised)
{
    // These setters always pass notify as true, so synchronous listeners run on the calling
    // thread.
    if (auto* parameter = getParameter (index))
        parameter->setNormalisedValue (normalised, true);
}

void ParameterManager::setBoolValue (int index, bool value)
{
    if (auto* parameter = getParameter (index))
        parameter->setBoolValue (value, true);
}

void ParameterManager::setText (int index, const juce::String& text)
{
    if (auto* parameter = getParameter (index))
        parameter->setText (text, true);
}

//==============================================================================
void ParameterManager::addListenerToAll (Parameter::Listener* listener)
{
    // The read lock only keeps the parameter list stable; the listener lists inside each parameter
    // have no lock of their own.
    const juce::ScopedReadLock readLock (lock);

    for (auto* parameter : parameters)
        parameter->addListener (listener);
}

void ParameterManager::addAsyncListenerToAll (Parameter::Listener* listener)
{
    const juce::ScopedReadLock readLock (lock);

    for (auto* parameter : parameters)
        parameter->addAsyncListener (listener);
}

void ParameterManager::removeListenerFromAll (Parameter::Listener* listener)
{
    const juce::ScopedReadLock readLock (lock);

    for (auto* parameter : parameters)
        parameter->removeListener (listener);
}

void ParameterManager::removeAsyncListenerFromAll (Parameter::Listener* listener)
{
    const juce::ScopedReadLock readLock (lock);

    for (auto* parameter : parameters)
        parameter->removeAsyncListener (listener);
}

void ParameterManager::addListenerToRanges (const IndexRanges& ranges, Parameter::Listener* listener, bool synchronous)
{
    const juce::ScopedReadLock readLock (lock);

    for (auto* parameter : parameters)
    {
        const auto index = parameter->getIndex();
        // Ranges are half-open and, unlike in applyValues, need not be sorted here.
        const bool inRange =
            std::any_of (ranges.begin(),
                         ranges.end(),
                         [index] (const IndexRange& range) { return range.first <= index && index < range.second; });

        if (!inRange)
            continue;

        if (synchronous)
            parameter->addListener (listener);
        else
            parameter->addAsyncListener (listener);
    }
}

void ParameterManager::captureDefaultValues()
{
    // Records each parameter's current normalised value as its default. Call it after the
    // definitions are loaded and before values change, since getDefaultValue gives 0 for an index
    // that was never captured.
    const juce::ScopedWriteLock writeLock (lock);

    for (auto* parameter : parameters)
        defaultValues.set (parameter->getIndex(), parameter->getNormalisedValue());
}

float ParameterManager::getDefaultValue (int index) const
{
    const juce::ScopedReadLock readLock (lock);
    return defaultValues[index];
}

juce::String ParameterManager::getApplicationName() const
{
    const juce::ScopedReadLock readLock (lock);
    return applicationName;
}

std::vector<ParameterManager::Group> ParameterManager::getGroups() const
{
    const juce::ScopedReadLock readLock (lock);
    // Returns a copy, so callers can iterate without holding the lock.
    return groups;
}

//==============================================================================
namespace CommonFloatParameters
{
OutputVolume::OutputVolume (
    int parameterIndex, const juce::String& parameterName, float minimumValue, float maximumValue, float defaultValue)
    : FloatParameter (parameterIndex, parameterName, minimumValue, maximumValue, defaultValue)
{
    // Recomputes the normalised view with this class's curve, which the FloatParameter constructor
    // cannot reach through a virtual call.
    updateNormalisedFromValue();
}

Parameter* OutputVolume::clone (int newIndex, const juce::String& newName) const
{
    // The clone's default is the source's current value.
    return finishClone (new OutputVolume (newIndex, newName, getMinimum(), getMaximum(), getValue()));
}

float OutputVolume::decibelsFromNormalised (float n)
{
    // Gain is 4n², so n = 0.5 gives gain 1, which is 0 dB, and n = 1 gives gain 4, about +12.04
    // dB.
    const float gain = 4.0f * n * n;
    // At or below gain 1e-16 (n about 5e-9) the result is -320 dB instead of the -infinity log10
    // gives at 0.
    return gain > 1e-16f ? 20.0f * std::log10 (gain) : -320.0f;
}

float OutputVolume::normalisedFromDecibels (float decibels)
{
    // Inverse of the curve: 0 dB gives sqrt(0.25) = 0.5, and -320 dB gives about 5e-9 rather than
    // exactly 0.
    return std::sqrt (0.25f * std::pow (10.0f, decibels / 20.0f));
}

float OutputVolume::normalisedToValue (float n) const { return decibelsFromNormalised (n); }

float OutputVolume::valueToNormalised (float x) const { return normalisedFromDecibels (x); }

//==============================================================================
AttDec1To500::AttDec1To500 (
    int parameterIndex, const juce::String& parameterName, float minimumValue, float maximumValue, float defaultValue)
    : FloatParameter (parameterIndex, parameterName, minimumValue, maximumValue, defaultValue)
{
    updateNormalisedFromValue();
}

Parameter* AttDec1To500::clone (int newIndex, const juce::String& newName) const
{
    return finishClone (new AttDec1To500 (newIndex, newName, getMinimum(), getMaximum(), getValue()));
}

// n = 0 always gives 1, whatever a and b are.
float AttDec1To500::normalisedToValue (float n) const { return (float)(1.0 + a * (std::exp (b * n) - 1.0)); }

float AttDec1To500::valueToNormalised (float x) const
{
    // Below 1 ms the logarithm's argument would turn negative; such values sit at the bottom of the curve.
    return (float)(std::log (juce::jmax (0.0, (x - 1.0) / a + 1.0)) / b);
}

//==============================================================================
Freq2To22kHz::Freq2To22kHz (
    int parameterIndex, const juce::String& parameterName, float minimumValue, float maximumValue, float defaultValue)
    : FloatParameter (parameterIndex, parameterName, minimumValue, maximumValue, defaultValue)
{
    updateNormalisedFromValue();
}

Parameter* Freq2To22kHz::clone (int newIndex, const juce::String& newName) const
{
    return finishClone (new Freq2To22kHz (newIndex, newName, getMinimum(), getMaximum(), getValue()));
}

// n = 0 gives 2 Hz, n = 1 gives 22000 Hz, and n = 0.5 about 2000 Hz.
float Freq2To22kHz::normalisedToValue (float n) const { return std::pow (n, 3.46074f) * 21998.0f + 2.0f; }

// The exponent 0.2889555413004155 is 1 / 3.46074, which makes this the inverse of
// normalisedToValue.
float Freq2To22kHz::valueToNormalised (float x) const
{
    // Below 2 Hz the base turns negative and the power undefined; such values sit at the bottom of the curve.
    return (float)std::pow (juce::jmax (0.0, ((double)x - 2.0) / 21998.0), 0.2889555413004155);
}
} // namespace CommonFloatParameters

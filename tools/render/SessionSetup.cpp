#include "SessionSetup.h"

#include "BinaryData.h"

namespace
{
const juce::String productName ("Brixolan");
const juce::String realtimeQualityName ("Real-time Processing Quality");
const juce::String offlineQualityName ("Offline Processing Quality");
const juce::String qualityName ("Processing Quality");

bool isStateDocument (const juce::XmlElement* element)
{
    return element != nullptr && element->hasTagName ("PluginState")
           && element->getStringAttribute ("application") == productName;
}

/** The "Parameters" element of a "Preset", or the preset itself for the older layout without one. */
juce::XmlElement* parameterListOf (juce::XmlElement* preset)
{
    if (preset == nullptr)
        return nullptr;

    if (auto* parameters = preset->getChildByName ("Parameters"))
        return parameters;

    return preset;
}

juce::XmlElement* presetIn (juce::XmlElement& state, const juce::String& section)
{
    if (auto* element = state.getChildByName (section))
        return element->getChildByName ("Preset");

    return nullptr;
}

/** Sets name=value in a preset's parameter list, adding the entry when it is missing. */
void setPresetValue (juce::XmlElement& preset, const juce::String& name, const juce::String& value)
{
    auto* list = parameterListOf (&preset);

    if (list == &preset && preset.getChildByName ("param") == nullptr)
        list = preset.createNewChildElement ("Parameters");

    for (auto* param : list->getChildIterator())
    {
        if (param->getStringAttribute ("name") == name)
        {
            param->setAttribute ("value", value);
            return;
        }
    }

    auto* param = list->createNewChildElement ("param");
    param->setAttribute ("name", name);
    param->setAttribute ("value", value);
}

bool parseWholeNumber (const juce::String& text, double& value)
{
    auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return false;

    auto* start = trimmed.toRawUTF8();
    char* end = nullptr;
    value = std::strtod (start, &end);
    return end != start && *end == 0;
}

int truthOf (const juce::String& text)
{
    for (auto* word : {"true", "1", "on", "On", "yes"})
        if (text == word)
            return 1;

    for (auto* word : {"false", "0", "off", "Off", "no"})
        if (text == word)
            return 0;

    return -1;
}

/** Whether the plug-in took the requested text as that value (the text it stores back may be written
    differently: "on" is stored as "On", "50.0" as "50").
*/
bool valueWasTaken (const juce::String& requested, const juce::String& stored)
{
    const auto wanted = requested.trim();

    if (wanted == stored)
        return true;

    if ((stored == "On" || stored == "Off") && wanted.equalsIgnoreCase (stored))
        return true;

    const int wantedTruth = truthOf (wanted);

    if (wantedTruth >= 0 && wantedTruth == truthOf (stored))
        return true;

    double a = 0.0, b = 0.0;

    if (parseWholeNumber (wanted, a) && parseWholeNumber (stored, b))
        return std::abs (a - b) <= 1.0e-5 * juce::jmax (1.0, std::abs (a));

    return false;
}

/** The parameter's exact name: as given, or the one name that matches ignoring case. */
juce::String resolveName (const juce::String& given, const juce::StringArray& names)
{
    const auto name = given.trim();

    if (names.contains (name))
        return name;

    juce::String match;

    for (const auto& candidate : names)
    {
        if (candidate.equalsIgnoreCase (name))
        {
            if (match.isNotEmpty())
                return {};

            match = candidate;
        }
    }

    return match;
}

juce::Result loadDocument (const juce::File& file, const juce::String& what, std::unique_ptr<juce::XmlElement>& out)
{
    if (!file.existsAsFile())
        return juce::Result::fail (what + " not found: " + file.getFullPathName());

    juce::FileInputStream stream (file);

    if (!stream.openedOk())
        return juce::Result::fail ("cannot read the " + what + " " + file.getFullPathName());

    out = juce::parseXML (stream.readEntireStreamAsString());

    if (out == nullptr)
        return juce::Result::fail ("the " + what + " " + file.getFullPathName() + " is not a valid XML document");

    return juce::Result::ok();
}

struct Request
{
    juce::String name;
    juce::String value;
    juce::String origin; // the option that asked for it, for messages
};
} // namespace

std::unique_ptr<juce::XmlElement> SessionSetup::readState (juce::AudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);

    if (chunk.getSize() <= 1)
        return nullptr;

    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int)chunk.getSize());
}

void SessionSetup::writeState (juce::AudioProcessor& processor, const juce::XmlElement& state)
{
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (state, chunk);
    processor.setStateInformation (chunk.getData(), (int)chunk.getSize());
}

std::unique_ptr<juce::XmlElement> SessionSetup::factoryDefaultState()
{
    // The plug-in embeds its factory default state among its resources; it is the one state document there.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        int size = 0;
        auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);

        if (data == nullptr || !juce::String (BinaryData::originalFilenames[i]).endsWithIgnoreCase (".xml"))
            continue;

        auto element = juce::parseXML (juce::String::fromUTF8 (data, size));

        if (isStateDocument (element.get()))
            return element;
    }

    return nullptr;
}

juce::StringPairArray SessionSetup::parameterValues (const juce::XmlElement& state)
{
    juce::StringPairArray values;

    for (auto* section : {"ProcessingQuality", "ParametersState"})
    {
        auto* preset = presetIn (const_cast<juce::XmlElement&> (state), section);

        if (auto* list = parameterListOf (preset))
            for (auto* param : list->getChildIterator())
                if (param->hasAttribute ("name"))
                    values.set (param->getStringAttribute ("name"), param->getStringAttribute ("value"));
    }

    return values;
}

juce::Result
    SessionSetup::apply (juce::AudioProcessor& processor, const RenderOptions& options, juce::StringArray& warnings)
{
    // 1. The factory default, so that a default state the user saved for new instances has no effect here.
    if (auto factory = factoryDefaultState())
        writeState (processor, *factory);

    // 2. A whole saved state.
    if (options.stateFile != juce::File())
    {
        std::unique_ptr<juce::XmlElement> state;

        if (auto r = loadDocument (options.stateFile, "state file", state); r.failed())
            return r;

        if (!isStateDocument (state.get()))
            return juce::Result::fail (options.stateFile.getFullPathName() + " is not a " + productName
                                       + " state document (expected a PluginState element for " + productName + ")");

        writeState (processor, *state);
    }

    const bool changesRequested = options.presetFile != juce::File() || !options.parameterSettings.isEmpty()
                                  || !options.controllerAssignments.isEmpty() || options.quality.isNotEmpty();

    if (!changesRequested)
        return juce::Result::ok();

    auto state = readState (processor);

    if (!isStateDocument (state.get()))
        return juce::Result::fail ("the plug-in did not report its state; cannot apply settings");

    const auto knownValues = parameterValues (*state);
    const auto knownNames = knownValues.getAllKeys();

    // 3. A preset, loaded as the current preset the way the plug-in loads presets from its state.
    if (options.presetFile != juce::File())
    {
        std::unique_ptr<juce::XmlElement> preset;

        if (auto r = loadDocument (options.presetFile, "preset file", preset); r.failed())
            return r;

        if (!preset->hasTagName ("Preset"))
            return juce::Result::fail (options.presetFile.getFullPathName()
                                       + " is not a preset (expected a Preset element, found " + preset->getTagName()
                                       + ")");

        for (auto* param : parameterListOf (preset.get())->getChildIterator())
        {
            const auto name = param->getStringAttribute ("name");

            if (param->hasAttribute ("name") && !knownNames.contains (name))
                warnings.add ("preset " + options.presetFile.getFileName() + ": no parameter named \"" + name
                              + "\", value ignored");
        }

        // A preset file's name is its file name, whatever the document says.
        preset->setAttribute ("name", options.presetFile.getFileNameWithoutExtension());

        auto* section = state->getChildByName ("ParametersState");

        if (section == nullptr)
            section = state->createNewChildElement ("ParametersState");

        section->deleteAllChildElements();
        section->addChildElement (preset.release());
        writeState (processor, *state);

        state = readState (processor);

        if (!isStateDocument (state.get()))
            return juce::Result::fail ("the plug-in did not report its state after loading the preset");
    }

    // 4. Single values and controller bindings.
    std::vector<Request> requests;

    for (const auto& setting : options.parameterSettings)
    {
        const auto givenName = setting.upToFirstOccurrenceOf ("=", false, false).trim();
        const auto value = setting.fromFirstOccurrenceOf ("=", false, false).trim();

        // "Processing Quality" itself follows the real-time or offline setting on every block, so setting it
        // means setting both of those.
        if (givenName.equalsIgnoreCase (qualityName))
        {
            requests.push_back ({realtimeQualityName, value, "--set \"" + setting + "\""});
            requests.push_back ({offlineQualityName, value, "--set \"" + setting + "\""});
            continue;
        }

        const auto name = resolveName (givenName, knownNames);

        if (name.isEmpty())
            return juce::Result::fail ("unknown parameter \"" + givenName + "\" in --set \"" + setting
                                       + "\" (names are as the plug-in shows them, e.g. \"Tap 3 Volume\", \"FX\")");

        if (value.isEmpty())
            return juce::Result::fail ("no value for \"" + name + "\" in --set \"" + setting + "\"");

        requests.push_back ({name, value, "--set \"" + setting + "\""});
    }

    if (options.quality.isNotEmpty())
    {
        requests.push_back ({realtimeQualityName, options.quality, "--quality " + options.quality});
        requests.push_back ({offlineQualityName, options.quality, "--quality " + options.quality});
    }

    struct Binding
    {
        int controller;
        juce::String name;
    };
    std::vector<Binding> bindings;

    for (const auto& assignment : options.controllerAssignments)
    {
        const int controller = assignment.upToFirstOccurrenceOf ("=", false, false).trim().getIntValue();
        const auto givenName = assignment.fromFirstOccurrenceOf ("=", false, false).trim();
        const auto name = resolveName (givenName, knownNames);

        if (name.isEmpty() || name == realtimeQualityName || name == offlineQualityName)
            return juce::Result::fail ("unknown parameter \"" + givenName + "\" in --cc \"" + assignment + "\"");

        bindings.push_back ({controller, name});
    }

    if (requests.empty() && bindings.empty())
        return juce::Result::ok();

    for (const auto& request : requests)
    {
        const bool isQuality = request.name == realtimeQualityName || request.name == offlineQualityName;
        auto* preset = presetIn (*state, isQuality ? "ProcessingQuality" : "ParametersState");

        if (preset == nullptr)
            return juce::Result::fail ("the plug-in's state has no place for \"" + request.name + "\"");

        setPresetValue (*preset, request.name, request.value);
    }

    if (!bindings.empty())
    {
        auto* map = state->getChildByName ("MidiControlMap");

        if (map == nullptr)
        {
            map = state->createNewChildElement ("MidiControlMap");
            map->setAttribute ("name", productName);
        }

        for (const auto& binding : bindings)
        {
            // One parameter per controller and one controller per parameter, as the map itself keeps it.
            for (auto* assign = map->getFirstChildElement(); assign != nullptr;)
            {
                auto* next = assign->getNextElement();

                if (assign->getIntAttribute ("CC", -1) == binding.controller
                    || assign->getStringAttribute ("param") == binding.name)
                    map->removeChildElement (assign, true);

                assign = next;
            }

            auto* assign = map->createNewChildElement ("assign");
            assign->setAttribute ("CC", binding.controller);
            assign->setAttribute ("param", binding.name);
        }
    }

    writeState (processor, *state);
    auto result = readState (processor);

    if (!isStateDocument (result.get()))
        return juce::Result::fail ("the plug-in did not report its state after applying the settings");

    const auto taken = parameterValues (*result);

    for (const auto& request : requests)
    {
        const auto stored = taken[request.name];

        if (!valueWasTaken (request.value, stored))
            return juce::Result::fail ("\"" + request.name + "\" cannot be \"" + request.value + "\" (from "
                                       + request.origin + "): the plug-in read it as \"" + stored
                                       + "\"; give a value in the parameter's range, or one of its choices "
                                         "exactly as written in presets");
    }

    if (!bindings.empty())
    {
        auto* map = result->getChildByName ("MidiControlMap");

        for (const auto& binding : bindings)
        {
            bool found = false;

            if (map != nullptr)
                for (auto* assign : map->getChildWithTagNameIterator ("assign"))
                    found = found
                            || (assign->getIntAttribute ("CC", -1) == binding.controller
                                && assign->getStringAttribute ("param") == binding.name);

            if (!found)
                return juce::Result::fail ("the plug-in did not accept MIDI controller "
                                           + juce::String (binding.controller) + " for \"" + binding.name + "\"");
        }
    }

    return juce::Result::ok();
}

double SessionSetup::suggestTailSeconds (juce::AudioProcessor& processor, double tempo)
{
    constexpr double decayMargin = 0.5; // the last echo's own decay and the filters' ringing

    auto state = readState (processor);

    if (state == nullptr)
        return decayMargin;

    const auto values = parameterValues (*state);
    auto number = [&] (const juce::String& name) { return values[name].getDoubleValue(); };

    double grid = 0.0;

    if (values["Delay Time Sync"] == "On")
    {
        const auto duration = values["Delay Time Duration"];
        const auto scale = values["Delay Time Note Scale"];
        const double noteFactor = duration == "1/8" ? 2.0 : duration == "1/32" ? 8.0 : duration == "1/64" ? 16.0 : 4.0;
        const double scaleFactor = scale == "Dotted" ? 2.0 / 3.0 : scale == "Triplet" ? 1.5 : 1.0;
        grid = 60.0 / (tempo * noteFactor * scaleFactor);
    }
    else
    {
        grid = number ("Delay Time") * 0.001;
    }

    const double shuffle = number ("Shuffle") / 100.0 * 0.375 * grid;
    const double masterFeedback = number ("Master Feedback") / 100.0;
    double tail = 0.0;

    for (int tap = 1; tap <= 16; ++tap)
    {
        const auto prefix = "Tap " + juce::String (tap) + " ";

        if (values[prefix + "Input"] == "Off" || values[prefix + "Output"] == "Off"
            || number (prefix + "Volume") <= 0.0)
            continue;

        const double position = (tap - 1) * grid + ((tap - 1) % 2 == 1 ? shuffle : 0.0);
        const double repeat = juce::jmax (1, values[prefix + "Delay"].substring (1).getIntValue()) * grid;
        // Repeat k sounds k repeat times after the tap's own position, at most (1.2 x feedback x master
        // feedback)^k of the input.
        const double gain = 1.2 * number (prefix + "Feedback") / 100.0 * masterFeedback;
        const bool direct = tap != 1 || values["Mute Tap 1 Direct Signal"] != "On";

        if (gain >= 0.999)
            return maximumDefaultTail;

        if (gain > 0.0)
            tail = juce::jmax (tail, position + repeat * std::ceil (std::log (0.001) / std::log (gain)));
        else if (direct)
            tail = juce::jmax (tail, position);
    }

    return juce::jmin (maximumDefaultTail, tail + decayMargin);
}

#include "SessionSetup.h"

#include "BinaryData.h"
#include "core/XmlInput.h"
#include "parameters/ParameterManager.h"
#include "parameters/ParameterTypes.h"
#include "plugin/BasePlugin.h"
#include "plugin/Brixolan.h"
#include "plugin/PluginAudioProcessor.h"

namespace
{
const juce::String productName ("Brixolan");
const juce::String realtimeQualityName ("Real-time Processing Quality");
const juce::String offlineQualityName ("Offline Processing Quality");
const juce::String qualityName ("Processing Quality");

bool isStateDocument (const juce::XmlElement* element)
{
    return element != nullptr && element->getTagName().equalsIgnoreCase ("PluginState")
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

/** The parameter a name means: the exact name, or else the only one that matches ignoring case. */
Parameter* findParameter (ParameterManager& manager, const juce::String& given)
{
    const auto name = given.trim();

    if (auto* exact = manager.getParameter (name))
        return exact;

    Parameter* match = nullptr;

    for (int i = 0; i < manager.getNumParameters(); ++i)
    {
        auto* candidate = manager.getParameterAt (i);

        if (candidate != nullptr && candidate->getName().equalsIgnoreCase (name))
        {
            if (match != nullptr)
                return nullptr;

            match = candidate;
        }
    }

    return match;
}

/** Parameters that shape the sound: the ones presets store, and the two processing-quality settings. */
bool isSoundParameter (const BasePlugin& plugin, const Parameter& parameter)
{
    const int index = parameter.getIndex();
    return (index >= 0 && index < plugin.getPresetParameterCount()) || index == BasePlugin::realtimeQualityIndex
           || index == BasePlugin::offlineQualityIndex;
}

/** Checks the text against the parameter's type, then gives it to the parameter by its own text rules.
    Item names of a choice are matched ignoring case; numbers must lie in the parameter's range.
*/
juce::Result setParameterText (Parameter& parameter, const juce::String& given, const juce::String& origin)
{
    auto text = given.trim();
    const auto refuse = [&] (const juce::String& why) {
        return juce::Result::fail ("\"" + parameter.getName() + "\" cannot be \"" + text + "\" (" + origin
                                   + "): " + why);
    };
    double number = 0.0;

    if (auto* choice = dynamic_cast<EnumParameter*> (&parameter))
    {
        const auto& items = choice->getItems();
        int found = items.indexOf (text);

        if (found < 0)
            found = items.indexOf (text, true);

        if (found < 0)
            return refuse ("choose one of " + items.joinIntoString (", "));

        text = items[found];
    }
    else if (auto* whole = dynamic_cast<IntParameter*> (&parameter))
    {
        if (!parseWholeNumber (text, number) || number != std::floor (number))
            return refuse ("give a whole number");

        if (number < whole->getMinimum() || number > whole->getMaximum())
            return refuse ("give a number from " + juce::String (whole->getMinimum()) + " to "
                           + juce::String (whole->getMaximum()));
    }
    else if (auto* real = dynamic_cast<FloatParameter*> (&parameter))
    {
        if (!parseWholeNumber (text, number))
            return refuse ("give a number");

        if (number < real->getMinimum() || number > real->getMaximum())
            return refuse ("give a number from " + juce::String (real->getMinimum()) + " to "
                           + juce::String (real->getMaximum()));
    }

    parameter.setText (text, true);

    if (!valueWasTaken (text, parameter.getText()))
        return refuse (dynamic_cast<StateParameter*> (&parameter) != nullptr
                           ? "give On or Off"
                           : "the parameter reads it as \"" + parameter.getText() + "\"");

    return juce::Result::ok();
}

juce::Result loadDocument (const juce::File& file, const juce::String& what, std::unique_ptr<juce::XmlElement>& out)
{
    if (!file.existsAsFile())
        return juce::Result::fail (what + " not found: " + file.getFullPathName());

    if (!file.hasReadAccess())
        return juce::Result::fail ("cannot read the " + what + " " + file.getFullPathName());

    // Any document given on the command line is outside input: it goes through the plug-in's safe reader.
    out = XmlInput::parseFile (file);

    if (out == nullptr)
        return juce::Result::fail ("the " + what + " " + file.getFullPathName() + " is not a valid XML document");

    return juce::Result::ok();
}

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
    SessionSetup::apply (PluginAudioProcessor& processor, const RenderOptions& options, juce::StringArray& warnings)
{
    auto& plugin = processor.getPlugin();
    auto& manager = plugin.getParameterManager();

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

    // 3. A preset, loaded as the current preset the way the plug-in loads the preset of a state.
    if (options.presetFile != juce::File())
    {
        std::unique_ptr<juce::XmlElement> preset;

        if (auto r = loadDocument (options.presetFile, "preset file", preset); r.failed())
            return r;

        if (!preset->getTagName().equalsIgnoreCase ("Preset"))
            return juce::Result::fail (options.presetFile.getFullPathName()
                                       + " is not a preset (expected a Preset element, found " + preset->getTagName()
                                       + ")");

        for (auto* param : parameterListOf (preset.get())->getChildIterator())
            if (param->hasAttribute ("name") && manager.getParameter (param->getStringAttribute ("name")) == nullptr)
                warnings.add ("preset " + options.presetFile.getFileName() + ": no parameter named \""
                              + param->getStringAttribute ("name") + "\", value ignored");

        auto state = readState (processor);

        if (!isStateDocument (state.get()))
            return juce::Result::fail ("this build of the plug-in cannot restore a state, so presets cannot be loaded");

        // A preset file's name is its file name, whatever the document says.
        preset->setAttribute ("name", options.presetFile.getFileNameWithoutExtension());

        auto* section = state->getChildByName ("ParametersState");

        if (section == nullptr)
            section = state->createNewChildElement ("ParametersState");

        section->deleteAllChildElements();
        section->addChildElement (preset.release());
        writeState (processor, *state);
    }

    // 4. MIDI controller bindings, added to the controller map of the plug-in's state.
    if (!options.controllerAssignments.isEmpty())
    {
        for (const auto& assignment : options.controllerAssignments)
        {
            const auto givenName = assignment.fromFirstOccurrenceOf ("=", false, false).trim();
            auto* parameter = findParameter (manager, givenName);

            if (parameter == nullptr || !isSoundParameter (plugin, *parameter))
                return juce::Result::fail ("unknown parameter \"" + givenName + "\" in --cc \"" + assignment + "\"");
        }

        auto state = readState (processor);

        if (!isStateDocument (state.get()))
            return juce::Result::fail (
                "this build of the plug-in cannot restore a state, so --cc cannot bind controllers");

        auto* map = state->getChildByName ("MidiControlMap");

        if (map == nullptr)
        {
            map = state->createNewChildElement ("MidiControlMap");
            map->setAttribute ("name", productName);
        }

        juce::Array<std::pair<int, juce::String>> bindings;

        for (const auto& assignment : options.controllerAssignments)
        {
            const int controller = assignment.upToFirstOccurrenceOf ("=", false, false).trim().getIntValue();
            const auto givenName = assignment.fromFirstOccurrenceOf ("=", false, false).trim();
            auto* parameter = findParameter (manager, givenName);

            // One parameter per controller and one controller per parameter, as the map itself keeps it.
            for (auto* assign = map->getFirstChildElement(); assign != nullptr;)
            {
                auto* next = assign->getNextElement();

                if (assign->getIntAttribute ("CC", -1) == controller
                    || assign->getStringAttribute ("param") == parameter->getName())
                    map->removeChildElement (assign, true);

                assign = next;
            }

            auto* assign = map->createNewChildElement ("assign");
            assign->setAttribute ("CC", controller);
            assign->setAttribute ("param", parameter->getName());
            bindings.add ({controller, parameter->getName()});
        }

        writeState (processor, *state);
        auto result = readState (processor);
        auto* resultMap = result != nullptr ? result->getChildByName ("MidiControlMap") : nullptr;

        for (const auto& [controller, name] : bindings)
        {
            bool found = false;

            if (resultMap != nullptr)
                for (auto* assign : resultMap->getChildWithTagNameIterator ("assign"))
                    found = found
                            || (assign->getIntAttribute ("CC", -1) == controller
                                && assign->getStringAttribute ("param") == name);

            if (!found)
                return juce::Result::fail ("the plug-in did not accept MIDI controller " + juce::String (controller)
                                           + " for \"" + name + "\"");
        }
    }

    // 5. Single values, by each parameter's own text rules.
    for (const auto& setting : options.parameterSettings)
    {
        const auto givenName = setting.upToFirstOccurrenceOf ("=", false, false).trim();
        const auto value = setting.fromFirstOccurrenceOf ("=", false, false).trim();
        const auto origin = "--set \"" + setting + "\"";
        auto* parameter = findParameter (manager, givenName);

        if (parameter == nullptr)
            return juce::Result::fail ("unknown parameter \"" + givenName + "\" in " + origin
                                       + " (names are as the plug-in shows them, e.g. \"Tap 3 Volume\", \"FX\")");

        if (!isSoundParameter (plugin, *parameter) && parameter != plugin.getQualityParameter())
            return juce::Result::fail ("\"" + parameter->getName() + "\" does not shape the sound and cannot be set ("
                                       + origin + ")");

        if (value.isEmpty())
            return juce::Result::fail ("no value for \"" + parameter->getName() + "\" in " + origin);

        // "Processing Quality" itself follows the real-time or offline setting on every block, so setting it
        // means setting both of those.
        if (parameter == plugin.getQualityParameter())
        {
            for (auto* copy : {plugin.getRealtimeQualityParameter(), plugin.getOfflineQualityParameter()})
                if (auto r = setParameterText (*copy, value, origin); r.failed())
                    return r;

            continue;
        }

        if (auto r = setParameterText (*parameter, value, origin); r.failed())
            return r;
    }

    // 6. The quality, for real-time and offline rendering alike.
    if (options.quality.isNotEmpty())
        for (auto* copy : {plugin.getRealtimeQualityParameter(), plugin.getOfflineQualityParameter()})
            if (copy != nullptr)
                if (auto r = setParameterText (*copy, options.quality, "--quality " + options.quality); r.failed())
                    return r;

    // 7. The session as a host would store and reopen it: values are stored as text, so a value set here
    // (892.632019 Hz, say) reopens as the value of its stored text (892.632 Hz). Rendering the reopened session
    // makes the render equal to what any host plays from the same settings.
    juce::MemoryBlock session;
    processor.getStateInformation (session);
    processor.setStateInformation (session.getData(), (int)session.getSize());

    return juce::Result::ok();
}

double SessionSetup::suggestTailSeconds (PluginAudioProcessor& processor, double tempo)
{
    auto& manager = processor.getPlugin().getParameterManager();
    auto text = [&manager] (const juce::String& name)
    {
        auto* parameter = manager.getParameter (name);
        return parameter != nullptr ? parameter->getText() : juce::String();
    };

    double grid = 0.0;

    if (text ("Delay Time Sync") == "On")
    {
        const auto duration = text ("Delay Time Duration");
        const auto scale = text ("Delay Time Note Scale");
        const double noteFactor = duration == "1/8" ? 2.0 : duration == "1/32" ? 8.0 : duration == "1/64" ? 16.0 : 4.0;
        const double scaleFactor = scale == "Dotted" ? 2.0 / 3.0 : scale == "Triplet" ? 1.5 : 1.0;
        grid = 60.0 / (tempo * noteFactor * scaleFactor);
    }
    else
    {
        grid = text ("Delay Time").getDoubleValue() * 0.001;
    }

    // The plug-in's own tail at that grid, which is what it reports to hosts; endless echoes render for the
    // longest default.
    auto* product = dynamic_cast<Brixolan*> (&processor.getPlugin());
    return product != nullptr ? juce::jmin (maximumDefaultTail, product->computeTailSeconds (grid))
                              : maximumDefaultTail;
}

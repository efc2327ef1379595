/*
 * Builds one control port per non-null host parameter, in slot order, taking its kind and range
 * from the parameter's class and its default from the embedded factory default state. A port value
 * comes either from a parameter's live value or from text set on a throwaway clone;
 * presetPortValues uses the text path to turn a preset's entries into port values.
 */
#include "plugin/lv2/Lv2PortTable.h"

#include "parameters/ParameterManager.h"
#include "parameters/ParameterTypes.h"
#include "plugin/BasePlugin.h"
#include "presets/Preset.h"

#include <cmath>
#include <memory>

namespace
{
/** The "param" entries of the factory default state's current preset, by parameter name. */
juce::StringPairArray readFactoryDefaults (const BasePlugin& plugin)
{
    // Empty when there is no embedded state or it does not parse; the constructor then uses each
    // parameter's current value as default.
    juce::StringPairArray values;
    const auto [text, size] = plugin.getEmbeddedDefaultState();

    if (text == nullptr || size <= 0)
        return values;

    const auto state = juce::parseXML (juce::String::fromUTF8 (text, size));

    if (state == nullptr)
        return values;

    // Only ParametersState, Preset, Parameters, param is followed; a later param with the same
    // name replaces an earlier one.
    if (auto* preset = state->getChildByName ("ParametersState"))
        if (auto* presetElement = preset->getChildByName ("Preset"))
            if (auto* parameters = presetElement->getChildByName ("Parameters"))
                for (auto* entry : parameters->getChildWithTagNameIterator ("param"))
                    values.set (entry->getStringAttribute ("name"), entry->getStringAttribute ("value"));

    return values;
}
} // namespace

Lv2PortTable::Lv2PortTable (BasePlugin& owner)
    : plugin (owner)
{
    const auto factoryDefaults = readFactoryDefaults (plugin);

    for (int slot = 0; slot < plugin.getNumHostParameters(); ++slot)
    {
        auto* parameter = plugin.getHostParameter (slot);

        // A null slot gets no port.
        if (parameter == nullptr)
            continue;

        ControlPort port;
        port.slot = slot;
        // The identifier the parameter always had ("p" and its index), so that stored port values and automation
        // keep finding it.
        port.symbol = "p" + juce::String (parameter->getIndex());
        port.name = plugin.getHostParameterName (*parameter);
        port.unit = parameter->getUnit();

        // A parameter of none of these classes keeps the continuous kind and the 0 to 1 range.
        if (dynamic_cast<const BoolParameter*> (parameter) != nullptr)
        {
            port.kind = ControlPort::Kind::toggle;
            port.minimum = 0.0f;
            port.maximum = 1.0f;
        }
        else if (auto* choice = dynamic_cast<const EnumParameter*> (parameter))
        {
            port.kind = ControlPort::Kind::choice;
            port.items = choice->getItems();
            port.minimum = (float)choice->getMinimum();
            port.maximum = (float)choice->getMaximum();
        }
        else if (auto* whole = dynamic_cast<const IntParameter*> (parameter))
        {
            port.kind = ControlPort::Kind::integer;
            port.minimum = (float)whole->getMinimum();
            port.maximum = (float)whole->getMaximum();
        }
        else if (auto* continuous = dynamic_cast<const FloatParameter*> (parameter))
        {
            port.minimum = continuous->getMinimum();
            port.maximum = continuous->getMaximum();
        }

        // The default comes from the factory state's text when that names the parameter, otherwise
        // from the parameter's current value.
        port.defaultValue = factoryDefaults.containsKey (parameter->getName())
                                ? portValueOfText (*parameter, factoryDefaults[parameter->getName()])
                                : portValueOf (*parameter);
        controlPorts.push_back (port);
    }
}

float Lv2PortTable::portValueOf (const Parameter& parameter)
{
    // Example: a true switch gives 1.0, an integer 7 gives 7.0, any other parameter its plain
    // getValue.
    if (dynamic_cast<const BoolParameter*> (&parameter) != nullptr)
        return parameter.getBoolValue() ? 1.0f : 0.0f;

    if (dynamic_cast<const IntParameter*> (&parameter) != nullptr)
        return (float)parameter.getIntValue();

    return parameter.getValue();
}

float Lv2PortTable::portValueOfText (const Parameter& parameter, const juce::String& text)
{
    // A private copy takes the text, so the live parameter, its listeners and the engine are not touched.
    const std::unique_ptr<Parameter> copy (parameter.clone (parameter.getIndex(), parameter.getName()));
    // The false argument is passed on to the clone's setText.
    copy->setText (text, false);
    return portValueOf (*copy);
}

std::vector<std::pair<const Lv2PortTable::ControlPort*, float>>
    Lv2PortTable::presetPortValues (const Preset& preset) const
{
    std::vector<std::pair<const ControlPort*, float>> values;

    for (const auto& port : controlPorts)
    {
        auto* parameter = plugin.getHostParameter (port.slot);

        // Each port takes the first preset entry with its parameter's index; ports without one are
        // left out, so the result keeps port order but may be shorter.
        for (const auto& [index, text] : preset.getValueEntries())
        {
            if (parameter != nullptr && index == parameter->getIndex())
            {
                values.emplace_back (&port, portValueOfText (*parameter, text));
                break;
            }
        }
    }

    return values;
}

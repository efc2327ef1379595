#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

class BasePlugin;
class Parameter;
class Preset;

/** The ports of the LV2 plug-in and the control port of every host parameter, derived from the plug-in's
    host slots. The bundle's description files and the running plug-in both take their ports from here, so the
    two cannot disagree.

    A control port carries the parameter's plain value: the number in its own units for continuous ones, the
    whole number for integers, the item position for choices and 0/1 for switches.
*/
class Lv2PortTable
{
public:
    /** Fixed ports first; the control port of host slot s is firstControlPort + s. */
    enum FixedPort : uint32_t
    {
        audioInLeftPort = 0,
        audioInRightPort,
        audioOutLeftPort,
        audioOutRightPort,
        eventsPort,
        freeWheelingPort,
        firstControlPort
    };

    struct ControlPort
    {
        enum class Kind
        {
            toggle,
            choice,
            integer,
            continuous
        };

        int slot = 0;
        juce::String symbol;
        juce::String name;
        Kind kind = Kind::continuous;
        float minimum = 0.0f;
        float maximum = 1.0f;
        /** The value a new instance has: the one the factory default state gives it. */
        float defaultValue = 0.0f;
        /** The parameter's unit text, empty when it has none. */
        juce::String unit;
        /** The choice's item names, in port value order. */
        juce::StringArray items;
    };

    /** Reads the host slots of the plug-in; defaults come from its embedded factory default state. */
    explicit Lv2PortTable (BasePlugin& plugin);

    const std::vector<ControlPort>& getControlPorts() const noexcept { return controlPorts; }

    /** The port value of the parameter's current value. */
    static float portValueOf (const Parameter& parameter);
    /** The port value the parameter would have with the given plain value text (by the parameter's text rules). */
    static float portValueOfText (const Parameter& parameter, const juce::String& text);

    /** The preset's values as port values of the control ports, in port order; ports the preset does not set
        are left out.
    */
    std::vector<std::pair<const ControlPort*, float>> presetPortValues (const Preset& preset) const;

private:
    BasePlugin& plugin;
    std::vector<ControlPort> controlPorts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lv2PortTable)
};

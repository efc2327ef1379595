// MIDI controller map elements: loading, writing, and driving the loaded bindings with controller messages.
#include "FuzzSupport.h"

#include "parameters/BrixolanParameterManager.h"
#include "parameters/MidiControlMap.h"
#include "core/XmlInput.h"

// One-time set-up before the first input, so that it does not count against an input's time limit.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::productParameters();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& manager = FuzzSupport::productParameters();
    MidiControlMap map (manager);
    map.setName ("Brixolan");

    // The map file reader: its text goes through the same parser.
    auto element = XmlInput::parseText (FuzzSupport::textFrom (data, size));

    if (!map.loadFromXml (element.get()))
        return 0;

    MidiControlMap copy (manager);
    copy.setName ("Brixolan");
    copy.loadFromXml (map.createXml().get());

    for (int controller = 0; controller < MidiControlMap::numControllers; ++controller)
    {
        if (copy.getParameter (controller) != map.getParameter (controller))
            FuzzSupport::fail ("a written map reads back differently");

        if (map.getParameter (controller) != nullptr)
            map.handleController (juce::MidiMessage::controllerEvent (1, controller, (int)(size % 128)));
    }

    return 0;
}

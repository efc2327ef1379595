#include "presets/PresetChangeDetector.h"

#include "parameters/ParameterManager.h"
#include "parameters/ParameterTypes.h"

PresetChangeDetector::PresetChangeDetector (const Preset::IndexRanges& ranges,
                                            int nameParameterIndex,
                                            ParameterManager& parameterManager)
    : manager (&parameterManager)
    , nameParameter (dynamic_cast<StringParameter*> (parameterManager.getParameter (nameParameterIndex)))
{
    manager->addListenerToRanges (ranges, this, true);
}

PresetChangeDetector::~PresetChangeDetector()
{
    cancelPendingUpdate();
    manager->removeListenerFromAll (this);
}

void PresetChangeDetector::parameterChanged (Parameter& parameter)
{
    if (manager->isLocked (parameter.getIndex()) || suspended.load() == 1)
        return;

    if (changed.exchange (1) == 0)
        triggerAsyncUpdate();
}

void PresetChangeDetector::reset() noexcept
{
    changed.exchange (0);
    suspended.exchange (0);
}

void PresetChangeDetector::handleAsyncUpdate()
{
    // A preset applied after the change was noticed but before this delivery has reset the flag: its name
    // must not be marked for a change that belonged to the previous preset.
    if (nameParameter == nullptr || changed.load() == 0)
        return;

    const auto text = nameParameter->getText();

    if (!text.startsWith ("*"))
        nameParameter->setText ("*" + text, true);
}

// The A/B compare of BasePlugin: two complete sets of the preset parameters, one of them active.
#include "plugin/BasePlugin.h"

#include "parameters/ParameterManager.h"

BasePlugin::CompareSlotValues BasePlugin::captureCompareSlot()
{
    // A slot holds three things: the preset record of set 0, one exact float per preset parameter,
    // and a copy of the current preset record.
    CompareSlotValues slot;
    slot.preset = std::make_shared<Preset>();
    capturePreset (*slot.preset, 0);

    for (int index = 0; index < getPresetParameterCount(); ++index)
    {
        auto* parameter = parameterManager->getParameter (index);
        // A missing parameter stores 0, so positions in exactValues keep matching parameter
        // indices.
        slot.exactValues.push_back (parameter != nullptr ? parameter->getValue() : 0.0f);
    }

    auto* current = getCurrentPreset (0);
    // With no current preset, the record copies the preset just captured.
    slot.record = copyPreset (current != nullptr ? *current : *slot.preset);
    return slot;
}

void BasePlugin::applyCompareSlot (const CompareSlotValues& slot)
{
    const auto* set = getPresetParameterSet (0);

    if (set == nullptr || slot.preset == nullptr)
        return;

    auto* detector = presetChangeDetectors[0].get();

    // The preset-change detector of set 0 is suspended during the writes. It is reset only after
    // currentPresets[0] holds the slot's record.
    if (detector != nullptr)
        detector->suspend();

    presetLoadStarting (0);
    // While the values are written, presetLoadSlot reads 0, bracketed by presetLoadStarting and
    // presetLoadFinished. It goes back to -1 afterwards.
    presetLoadSlot.exchange (0);

    for (int index = 0; index < getPresetParameterCount(); ++index)
    {
        auto* parameter = parameterManager->getParameter (index);

        // The padlock keeps its parameters out of the switch as it keeps them out of preset loads.
        if (parameter == nullptr || parameterManager->isLocked (index))
            continue;

        // An exact value is used where the slot has one for this index. Otherwise the stored text
        // is compared and set, and an index with no stored text is left as it is.
        const bool exact = juce::isPositiveAndBelow (index, (int)slot.exactValues.size());
        const auto* text = slot.preset->findValue (index);

        // Unchanged values are skipped, e.g. a stored 0.5 against a current 0.5, so they make no
        // gesture and no write.
        if (exact ? parameter->getValue() == slot.exactValues[(size_t)index]
                  : (text == nullptr || parameter->getText() == *text))
            continue;

        // Each change is a host gesture, so hosts record the switch as an edit.
        const bool gesture = !parameter->isGestureActive();

        // A gesture already active for this parameter is not nested: begin and end are called only
        // when this code opened it.
        if (gesture)
            parameter->beginGesture();

        if (exact)
            parameter->setValue (slot.exactValues[(size_t)index], true);
        else
            parameter->setText (*text, true);

        if (gesture)
            parameter->endGesture();
    }

    presetLoadSlot.exchange (-1);
    presetLoadFinished (0);

    // The preset-set name parameter takes the slot's preset name.
    parameterManager->setText (parameterManager->getIndexOf (set->name), slot.preset->getName());
    currentPresets[0] = copyPreset (*slot.record);

    if (detector != nullptr)
        detector->reset();
}

void BasePlugin::switchCompareSlot()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (editHistory == nullptr || waitingCompareSlot.preset == nullptr)
        return;

    // The leaving values are captured before the waiting ones are applied, and then become the
    // waiting slot.
    auto leaving = captureCompareSlot();

    {
        const EditHistory::NotRecorded switching;
        // The writes run inside an EditHistory::NotRecorded scope, and the switch is recorded
        // below as one action.
        applyCompareSlot (waitingCompareSlot);
    }

    waitingCompareSlot = std::move (leaving);
    activeCompareSlot = activeCompareSlot == compareA ? compareB : compareA;

    // Undoing a switch and redoing it are both a switch: the values that came in go back to their slot.
    editHistory->addAction ("Switch to " + getCompareSlotName (activeCompareSlot),
                            [this] (bool) { switchCompareSlot(); });
}

void BasePlugin::copyCompareSlot()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (editHistory == nullptr)
        return;

    // Both slots are copied into the action, so undo and redo restore the waiting slot without
    // capturing again.
    auto previous = waitingCompareSlot;
    waitingCompareSlot = captureCompareSlot();
    auto copied = waitingCompareSlot;

    const auto other = activeCompareSlot == compareA ? compareB : compareA;
    editHistory->addAction ("Copy " + getCompareSlotName (activeCompareSlot) + " to " + getCompareSlotName (other),
                            [this, previous, copied] (bool undoing)
                            { waitingCompareSlot = undoing ? previous : copied; });
}

const juce::String* BasePlugin::findWaitingSlotValue (int parameterIndex) const
{
    return waitingCompareSlot.preset != nullptr ? waitingCompareSlot.preset->findValue (parameterIndex) : nullptr;
}

bool BasePlugin::isWaitingSlotLikeActive (const Preset& active) const
{
    const auto* waiting = waitingCompareSlot.preset.get();
    // The slots are alike when both the preset name and the value entries are equal.
    return waiting != nullptr && waiting->getName() == active.getName()
           && waiting->getValueEntries() == active.getValueEntries();
}

void BasePlugin::loadCompareState (const juce::XmlElement& state)
{
    const auto* compare = state.getChildByName ("CompareSlots");
    const auto* element = compare != nullptr ? compare->getChildByName ("Preset") : nullptr;

    // A state from before the compare (or a default state without it) holds one set: it becomes A, and B = A.
    if (element == nullptr)
    {
        activeCompareSlot = compareA;
        waitingCompareSlot = captureCompareSlot();
        return;
    }

    // Only an "active" attribute equal to B's name selects B; a missing or different value selects
    // A.
    activeCompareSlot = compare->getStringAttribute ("active") == getCompareSlotName (compareB) ? compareB : compareA;

    CompareSlotValues slot;
    slot.preset = std::make_shared<Preset>();
    // The stored slot carries texts only: its exactValues stay empty, so applying it later
    // compares and sets each parameter by text.
    slot.preset->readFromXml (element, *parameterManager, false);
    slot.record = copyPreset (*slot.preset);
    waitingCompareSlot = std::move (slot);
}

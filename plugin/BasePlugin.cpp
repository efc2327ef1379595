/*
 * Forms the framework side of the plug-in: the constructor adds real-time and offline copies of
 * "Processing Quality", and initialise registers preset parameter set 0, fills the host slots from
 * that set and only then starts listening. Parameter changes arrive twice. Synchronously they go
 * to parameterChanged and the gesture methods, which feed the edit history, report latency and
 * echo values to the host. On the message thread the rule listener runs applyParameterRules. Host
 * writes pass through setHostValue or setHostPlainValue, whose per-slot in-progress flag keeps the
 * echo from going back to the host. The editor is built only on the first getEditor call.
 */
#include "plugin/BasePlugin.h"

#include "editor/BasePluginEditor.h"
#include "engine/BasePluginCore.h"
#include "parameters/ParameterManager.h"
#include "parameters/ParameterTypes.h"
#include "plugin/PluginAudioProcessor.h"

#include <algorithm>
#include <cmath>

// The two clones take indices 100009 and 100010 and become the mode copies that applyModeQuality
// selects. Each pointer stays null when its clone is refused.
BasePlugin::BasePlugin (ParameterManager* managerToOwn)
    : parameterManager (managerToOwn)
{
    jassert (parameterManager != nullptr);

    // Without an enum parameter of that name, all three quality pointers stay null, and
    // applyModeQuality does nothing.
    if (auto* quality = dynamic_cast<EnumParameter*> (parameterManager->getParameter ("Processing Quality")))
    {
        qualityParameter = quality;

        // The manager owns the clones once they are registered; a refused clone is deleted by the manager.
        auto* realtime =
            dynamic_cast<EnumParameter*> (quality->clone (realtimeQualityIndex, "Real-time Processing Quality"));
        auto* offline =
            dynamic_cast<EnumParameter*> (quality->clone (offlineQualityIndex, "Offline Processing Quality"));

        if (realtime != nullptr && parameterManager->addParameter (realtime))
            realtimeQualityParameter = realtime;

        if (offline != nullptr && parameterManager->addParameter (offline))
            offlineQualityParameter = offline;
    }
}

BasePlugin::~BasePlugin()
{
    // The editor goes before the listeners are removed, because it listens to the parameters.
    deleteEditor();

    // listening is set only by initialise, so a plug-in that never ran initialise removes nothing.
    if (listening)
    {
        parameterManager->removeListenerFromAll (this);
        parameterManager->removeAsyncListenerFromAll (&ruleListener);
    }
}

void BasePlugin::initialise()
{
    // Folders come first because preset support, called below, looks for presets in them.
    resolveDataFolders();

    const int presetCount = getPresetParameterCount();

    // Example: a count of 40 gives set 0 the range [0, 40) with id 100000. Set 0 must exist before
    // registerHostParameters, which reads only the first set's ranges.
    if (presetCount > 0)
        addPresetParameterSet (100000, {{0, presetCount}}, "Preset Name");

    initialisePresetSupport();

    // Defaults are captured before the slots are filled, so getHostDefaultValue returns these
    // values.
    parameterManager->captureDefaultValues();
    registerHostParameters();

    if (presetCount > 0)
    {
        editHistory = std::make_unique<EditHistory> (*parameterManager, 0, presetCount);
        waitingCompareSlot = captureCompareSlot();
    }

    // Listening starts last, so changes made during the steps above reach neither the history nor
    // the rules.
    parameterManager->addListenerToAll (this);
    parameterManager->addAsyncListenerToAll (&ruleListener);
    listening = true;
}

//==============================================================================
void BasePlugin::applyParameterRules (Parameter& parameter)
{
    const int index = parameter.getIndex();
    // -1 when the index lies in no registered set.
    const int set = findPresetParameterSetOf (index);

    // State the host cannot see through its parameters changed: it may show the plug-in's name, latency or
    // program, so it is asked to look again (not in Ableton Live, which takes that as a new undo step).
    if ((!parameter.isAutomatable() && set == 0) || set == 13 || set == 14 || index == realtimeQualityIndex
        || index == offlineQualityIndex)
        if (!hostType.isAbletonLive())
            updateHostDisplay();

    // The rules below are triggers, acting only when the value becomes true.
    if (!parameter.getBoolValue())
        return;

    if (index == ParameterManager::aboutIndex)
    {
        // Setting it back to false lets the next press change the value again and fire once more.
        parameter.setBoolValue (false, true);

        if (editor != nullptr)
            editor->openAboutWindow();

        return;
    }

    const std::pair<int, int> presetActions[] = {
        {ParameterManager::presetPreviousIndex, BasePluginEditor::presetPreviousCode},
        {ParameterManager::presetNextIndex, BasePluginEditor::presetNextCode},
        {ParameterManager::presetBrowseIndex, BasePluginEditor::presetBrowseCode},
        {ParameterManager::presetInitIndex, BasePluginEditor::presetInitCode},
        {ParameterManager::presetReloadIndex, BasePluginEditor::presetReloadCode},
        {ParameterManager::presetSaveIndex, BasePluginEditor::presetSaveCode}};

    // An index matches at most one entry, and every match ends the method.
    for (const auto& [actionIndex, code] : presetActions)
    {
        if (index != actionIndex)
            continue;

        // An editor runs them where its preset display shows them (the arrows step through the list its
        // browser shows); without one, the plug-in does what needs no window.
        if (editor != nullptr && editor->runPresetAction (code))
            return;

        // Browse and Save have no fallback here, so without an editor that handles them nothing
        // happens.
        if (code == BasePluginEditor::presetInitCode)
            loadInitPreset();
        else if (code == BasePluginEditor::presetReloadCode)
            reloadCurrentPreset (0);
        else if (code == BasePluginEditor::presetPreviousCode || code == BasePluginEditor::presetNextCode)
            stepThroughPresets (code == BasePluginEditor::presetPreviousCode ? -1 : 1);

        return;
    }
}

void BasePlugin::updateHostDisplay()
{
    if (processor != nullptr)
        processor->updateHostDisplay (juce::AudioProcessor::ChangeDetails()
                                          .withLatencyChanged (true)
                                          .withParameterInfoChanged (true)
                                          .withProgramChanged (true));
}

bool BasePlugin::loadInitPreset()
{
    auto* source = getContentSource ("Factory");

    if (source == nullptr)
        source = getContentSource ("User");

    // False when neither source exists or the named item is missing from the chosen source.
    return source != nullptr && source->loadItemNamed (getInitPresetName());
}

bool BasePlugin::stepThroughPresets (int delta)
{
    juce::Array<ContentItem*> items;

    // Inactive sources are skipped. Each source's items are sorted by natural name order, and the
    // sources stay in their list order.
    for (auto& source : contentSources)
    {
        if (!source->isActive())
            continue;

        auto sourceItems = source->getItems();
        std::stable_sort (sourceItems.begin(),
                          sourceItems.end(),
                          [] (const ContentItem* a, const ContentItem* b)
                          { return a->name.compareNatural (b->name) < 0; });
        items.addArray (sourceItems);
    }

    if (delta == 0 || items.isEmpty())
        return false;

    // The current preset is found by name. With the same name in two sources, the first one in the
    // list is taken.
    int position = -1;

    if (auto* current = getCurrentPreset (0))
        for (int i = 0; i < items.size() && position < 0; ++i)
            if (items[i]->name == current->getName())
                position = i;

    // Example: 5 items, current at 3, delta +1 gives 4. At 4, delta +1 clamps to 4, equals the
    // position and returns false. With no current match, a forward step goes to 0 and a backward
    // step to 4.
    const int target =
        position < 0 ? (delta > 0 ? 0 : items.size() - 1) : juce::jlimit (0, items.size() - 1, position + delta);

    if (target == position)
        return false;

    return items[target]->source->loadItem (*items[target]);
}

//==============================================================================
void BasePlugin::addPresetParameterSet (int id, IndexRanges ranges, const juce::String& name)
{
    // The count is limited because currentPresets and the change detectors are fixed arrays of 16.
    if ((int)presetParameterSets.size() >= maxPresetParameterSets)
    {
        jassertfalse;
        return;
    }

    presetParameterSets.push_back ({id, std::move (ranges), name});
}

const BasePlugin::PresetParameterSet* BasePlugin::getPresetParameterSet (int set) const
{
    return juce::isPositiveAndBelow (set, (int)presetParameterSets.size()) ? &presetParameterSets[(size_t)set]
                                                                           : nullptr;
}

int BasePlugin::findPresetParameterSetOf (int parameterIndex) const
{
    // Ranges are [start, end), and the first matching set wins, so with overlapping ranges the
    // lower set number is returned.
    for (size_t set = 0; set < presetParameterSets.size(); ++set)
        for (const auto& range : presetParameterSets[set].ranges)
            if (parameterIndex >= range.first && parameterIndex < range.second)
                return (int)set;

    return -1;
}

void BasePlugin::registerHostParameters()
{
    // Both locks are taken together, so getHostParameter and getHostSlotOf never see a
    // half-rebuilt mapping.
    std::scoped_lock lock (hostParametersLock, hostSlotLock);

    hostParameterCount = 0;
    hostSlotOfParameter.clear();

    if (presetParameterSets.empty())
        return;

    // Slots are dense, in range order. Example: indices 0, 1, 2 with 1 not automatable give 0 to
    // slot 0 and 2 to slot 1. After 256 slots the remaining parameters get none.
    for (const auto& range : presetParameterSets.front().ranges)
    {
        for (int index = range.first; index < range.second; ++index)
        {
            auto* parameter = parameterManager->getParameter (index);

            if (parameter == nullptr || !parameter->isAutomatable())
                continue;

            if (hostParameterCount >= maxHostParameters)
                return;

            hostParameters[(size_t)hostParameterCount] = parameter;
            hostSlotOfParameter[index] = hostParameterCount;
            ++hostParameterCount;
        }
    }
}

Parameter* BasePlugin::getHostParameter (int slot) const
{
    std::lock_guard lock (hostParametersLock);
    return juce::isPositiveAndBelow (slot, hostParameterCount) ? hostParameters[(size_t)slot] : nullptr;
}

int BasePlugin::getHostSlotOf (int parameterIndex) const
{
    std::lock_guard lock (hostSlotLock);
    const auto found = hostSlotOfParameter.find (parameterIndex);
    return found != hostSlotOfParameter.end() ? found->second : -1;
}

float BasePlugin::getHostValue (int slot) const
{
    // An out-of-range slot reads as 0.
    if (!juce::isPositiveAndBelow (slot, hostParameterCount))
        return 0.0f;

    if (auto* parameter = getHostParameter (slot))
        return parameter->getNormalisedValue();

    return hostValueCache[(size_t)slot].load();
}

void BasePlugin::setHostValue (int slot, float normalisedValue)
{
    if (!juce::isPositiveAndBelow (slot, hostParameterCount))
        return;

    // The cache is written even before the parameter lookup, so it holds the host's last value for
    // the slot.
    hostValueCache[(size_t)slot].store (normalisedValue);

    if (auto* parameter = getHostParameter (slot))
    {
        // The flag is set around the set because the notified parameterChanged runs on this
        // thread. There it suppresses the echo to the host, and isUserChange reports the change as
        // not the user's.
        hostChangeInProgress[(size_t)slot].exchange (1);
        parameter->setNormalisedValue (normalisedValue, true);
        hostChangeInProgress[(size_t)slot].exchange (0);
    }
}

void BasePlugin::setHostPlainValue (int slot, float plainValue)
{
    auto* parameter = getHostParameter (slot);

    if (parameter == nullptr)
        return;

    // An out-of-range slot has already returned, because getHostParameter gives null for it.
    hostChangeInProgress[(size_t)slot].exchange (1);

    // Switches threshold at 0.5, and integers round, so 2.6 becomes 3. Any other parameter takes
    // the value as given.
    if (dynamic_cast<BoolParameter*> (parameter) != nullptr)
        parameter->setBoolValue (plainValue >= 0.5f, true);
    else if (dynamic_cast<IntParameter*> (parameter) != nullptr)
        parameter->setIntValue ((int)std::lround (plainValue), true);
    else
        parameter->setValue (plainValue, true);

    // The normalised value is read back after the set, so the cache holds what the parameter
    // accepted rather than the raw input.
    hostValueCache[(size_t)slot].store (parameter->getNormalisedValue());
    hostChangeInProgress[(size_t)slot].exchange (0);
}

float BasePlugin::getHostDefaultValue (int slot) const
{
    if (auto* parameter = getHostParameter (slot))
        return parameterManager->getDefaultValue (parameter->getIndex());

    return 0.0f;
}

juce::String BasePlugin::getHostParameterName (const Parameter& parameter) const { return parameter.getName(); }

//==============================================================================
bool BasePlugin::isUserChange (const Parameter& parameter) const
{
    // Changes made while the history is suspended on this thread, such as its own undo and redo,
    // never count as the user's.
    if (EditHistory::isSuspendedOnThisThread())
        return false;

    // A parameter without a host slot can only be changed by the user or the plug-in, so it counts
    // as the user's.
    const int slot = parameter.isAutomatable() ? getHostSlotOf (parameter.getIndex()) : -1;
    return slot < 0 || hostChangeInProgress[(size_t)slot].load() == 0;
}

void BasePlugin::parameterChanged (Parameter& parameter)
{
    // Only the message thread edits: automation and MIDI on other threads reach the history later, through its
    // asynchronous listener.
    if (editHistory != nullptr && editHistory->covers (parameter.getIndex())
        && juce::MessageManager::existsAndIsCurrentThread())
    {
        if (isUserChange (parameter))
            editHistory->userValueChanged (parameter);
        else
            editHistory->valueSeen (parameter);
    }

    // A change of the offline copy is not applied here. It takes effect when prepare or
    // processBlock next runs applyModeQuality.
    if (&parameter == qualityParameter || parameter.affectsLatency())
        reportLatency();
    else if (parameter.getIndex() == realtimeQualityIndex && qualityParameter != nullptr)
        applyModeQuality();

    // Only automatable parameters have host slots: the others are not looked up under the slot lock.
    if (!parameter.isAutomatable())
        return;

    const int slot = getHostSlotOf (parameter.getIndex());

    // Values the host itself set are not sent back. The slot indexes the processor's parameter
    // list.
    if (slot >= 0 && hostChangeInProgress[(size_t)slot].load() == 0 && processor != nullptr)
        if (auto* hostParameter = processor->getParameters()[slot])
            hostParameter->sendValueChangedMessageToListeners (parameter.getNormalisedValue());
}

// Gestures from the editor's controls become host gestures, so touch automation records while the user drags.
void BasePlugin::parameterGestureBegan (Parameter& parameter)
{
    if (editHistory != nullptr && editHistory->covers (parameter.getIndex())
        && juce::MessageManager::existsAndIsCurrentThread() && isUserChange (parameter))
        editHistory->userGestureBegan (parameter);

    // Host gestures are sent whether or not a history exists.
    const int slot = getHostSlotOf (parameter.getIndex());

    if (slot >= 0 && processor != nullptr)
        if (auto* hostParameter = processor->getParameters()[slot])
            hostParameter->beginChangeGesture();
}

void BasePlugin::parameterGestureEnded (Parameter& parameter)
{
    const int slot = getHostSlotOf (parameter.getIndex());

    if (slot >= 0 && processor != nullptr)
        if (auto* hostParameter = processor->getParameters()[slot])
            hostParameter->endChangeGesture();

    // After the host heard the end: a step the gesture completes is filed with the host's edit closed.
    if (editHistory != nullptr && editHistory->covers (parameter.getIndex())
        && juce::MessageManager::existsAndIsCurrentThread())
        editHistory->userGestureEnded (parameter);
}

void BasePlugin::applyModeQuality()
{
    if (qualityParameter == nullptr)
        return;

    // Offline mode takes the offline copy; real-time mode takes the real-time copy. A missing copy
    // leaves the quality unchanged.
    auto* source = nonRealtime.load() != 0 ? offlineQualityParameter : realtimeQualityParameter;

    if (source != nullptr)
        qualityParameter->copyValueFrom (*source, true);
}

void BasePlugin::reportLatency()
{
    if (processor != nullptr)
        processor->setLatencySamples (getLatencySamples());
}

//==============================================================================
bool BasePlugin::isBusesLayoutSupported (const juce::AudioProcessor::BusesLayout& layout) const
{
    const int inputs = layout.getMainInputChannels();
    const int outputs = layout.getMainOutputChannels();

    // Stereo output accepts mono or stereo input. Mono output is accepted only for mono input, and
    // only when supportsMonoOutput is true; every other layout, such as 6 outputs, is refused.
    if (outputs == 2)
        return inputs == 1 || inputs == 2;

    return supportsMonoOutput() && inputs == 1 && outputs == 1;
}

void BasePlugin::prepare (double sampleRate, int maximumBlockSize)
{
    const int oldBlockSize = blockSize;
    blockSize = maximumBlockSize;

    // The first prepare always counts as a sample-rate change, whatever setSampleRate reports.
    const bool sampleRateChanged = sampleRateContext.setSampleRate (sampleRate) || !preparedOnce;
    preparedOnce = true;

    // The mode is read before applyModeQuality, so the right quality copy is in place before the
    // core prepares.
    nonRealtime.exchange (processor != nullptr && processor->isNonRealtime() ? 1 : 0);
    active.exchange (1);

    applyModeQuality();
    prepareCore (sampleRateChanged, blockSize != oldBlockSize);
    // Latency is reported after prepareCore, so it reflects the prepared state.
    reportLatency();
}

void BasePlugin::release()
{
    active.exchange (0);
    releaseCore();
}

void BasePlugin::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed)
{
    // A switch between real-time and offline mode during playback is caught here block by block,
    // but not while bypassed.
    if (!bypassed && processor != nullptr)
    {
        const int offline = processor->isNonRealtime() ? 1 : 0;

        if (nonRealtime.load() != offline)
        {
            nonRealtime.exchange (offline);
            applyModeQuality();
        }
    }

    context.buffer = &buffer;
    context.midi = &midi;
    // Without a processor, both channel counts come from the buffer.
    context.numInputChannels = processor != nullptr ? processor->getTotalNumInputChannels() : buffer.getNumChannels();
    context.numOutputChannels = processor != nullptr ? processor->getTotalNumOutputChannels() : buffer.getNumChannels();
    context.playHead = processor != nullptr ? processor->getPlayHead() : nullptr;
    context.bypassed = bypassed;

    // Denormals stay flushed for the length of process only.
    juce::ScopedNoDenormals noDenormals;
    process (context);
}

void BasePlugin::presetLoadStarting (int presetParameterSet)
{
    if (auto* core = getCore())
    {
        // The hooks run under the core lock, the same lock that serialises the rest of the engine
        // core's access.
        std::lock_guard lock (coreLock);
        core->presetLoadStarting (presetParameterSet);
    }
}

void BasePlugin::presetLoadFinished (int presetParameterSet)
{
    if (auto* core = getCore())
    {
        std::lock_guard lock (coreLock);
        core->presetLoadFinished (presetParameterSet);
    }
}

//==============================================================================
std::unique_ptr<BasePluginEditor> BasePlugin::createEditorComponent() { return nullptr; }

BasePluginEditor* BasePlugin::getEditor()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (editor != nullptr || shuttingDown)
        return editor.get();

    editor = createEditorComponent();

    if (editor == nullptr)
        return nullptr;

    // The callback is set before initialise, so an initialise that asks for a host refresh already
    // reaches the host.
    editor->onHostDisplayUpdate = [this] { updateHostDisplay(); };

    editor->initialise();

    if (pendingEditorState != nullptr)
    {
        // The pending element is moved out, so it is applied once and later states come from the
        // editor.
        const auto state = std::move (pendingEditorState);
        editor->restoreEditorState (*state);
    }

    editor->repaint();
    return editor.get();
}

void BasePlugin::deleteEditor() { editor.reset(); }

std::unique_ptr<juce::XmlElement> BasePlugin::createEditorState (bool forDefaultFile)
{
    if (editor != nullptr)
        return editor->createEditorState (forDefaultFile);

    // A copy is returned, so the pending element survives any number of state saves until an
    // editor takes it.
    return pendingEditorState != nullptr ? std::make_unique<juce::XmlElement> (*pendingEditorState) : nullptr;
}

void BasePlugin::loadEditorState (const juce::XmlElement& editorState)
{
    if (editor != nullptr)
        editor->restoreEditorState (editorState);
    else
        // Kept until an editor exists and written with every state meanwhile: only elements and attributes, which
        // is all the editor reads, so no text an outside document carried reaches the state writer.
        pendingEditorState = juce::ValueTree::fromXml (editorState).createXml();
}

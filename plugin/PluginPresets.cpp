// Data folders, preset parameter sets and the MIDI controller map of BasePlugin.
#include "plugin/BasePlugin.h"

#include "parameters/ParameterManager.h"
#include "presets/PresetSources.h"

// Builds the folder resolver from the product name and the source revision. Until it has run,
// dataFolders is null, so every folder getter below returns an empty File or an empty array, and
// registerFolder returns false.
void BasePlugin::resolveDataFolders()
{
    dataFolders = std::make_unique<DataFolders> (getProductName(), getSourceRevision());
}

void BasePlugin::initialisePresetSupport()
{
    // The MIDI controller map gets its name even when the product has no preset parameters,
    // because that step comes before the early return.
    midiControlMap.setName (getProductName());

    // With no preset parameters there is no user preset folder, no current-preset record and no
    // content source, so getContentSource returns null for every name.
    if (getPresetParameterCount() <= 0)
        return;

    // dataFolders is dereferenced without a check here, so resolveDataFolders must already have
    // run. The user preset folder is the "Presets" child of "UserStore" and is created when
    // missing.
    dataFolders->registerFolder ("UserPresets", dataFolders->getFolder ("UserStore").getChildFile ("Presets"), true);

    // Set 0 is the product's presets: it alone keeps a current-preset record and a change detector.
    if (const auto* set = getPresetParameterSet (0))
    {
        currentPresets[0] = std::make_unique<Preset>();
        // The detector watches the set's ranges and the parameter that holds the set's name.
        presetChangeDetectors[0] = std::make_unique<PresetChangeDetector> (set->ranges,
                                                                           parameterManager->getIndexOf (set->name),
                                                                           *parameterManager);
    }

    contentSources = PresetSources::create (*this);
}

// This is a linear search. The first source with a matching name wins, and the result is null when
// no source has that name, for example before initialisePresetSupport has run.
ContentSource* BasePlugin::getContentSource (const juce::String& name) const
{
    for (auto& source : contentSources)
        if (source->getName() == name)
            return source.get();

    return nullptr;
}

juce::String BasePlugin::getBrowserName (int browserIndex) const
{
    // Only index 0 has a name, and only when getNumBrowsers() is positive. Any other index gives
    // an empty string.
    return browserIndex == 0 && getNumBrowsers() > 0 ? juce::String ("Presets") : juce::String();
}

int BasePlugin::getBrowserIndex (const juce::String& browserName) const
{
    // Returns the first index whose name from getBrowserName equals the given one, or -1 when none
    // does.
    for (int i = 0; i < getNumBrowsers(); ++i)
        if (getBrowserName (i) == browserName)
            return i;

    return -1;
}

ContentSource* BasePlugin::getBrowserMainSource (int browserIndex) const
{
    return browserIndex == 0 ? getContentSource ("Factory") : nullptr;
}

ContentSource* BasePlugin::getBrowserUserSource (int browserIndex) const
{
    return browserIndex == 0 ? getContentSource ("User") : nullptr;
}

juce::File BasePlugin::getBrowserFilterFolder (int browserIndex) const
{
    return browserIndex == 0 ? getFolder ("UserPresets") : juce::File();
}

namespace
{
// Folders are resolved by initialise(); before that every folder is the empty File.
const juce::File noFolder;
} // namespace

const juce::File& BasePlugin::getUserDataFolder() const noexcept
{
    // noFolder is a namespace-scope object, so the reference returned before the folders are
    // resolved stays valid.
    return dataFolders != nullptr ? dataFolders->getUserDataFolder() : noFolder;
}

const juce::File& BasePlugin::getAppDataFolder() const noexcept
{
    return dataFolders != nullptr ? dataFolders->getAppDataFolder() : noFolder;
}

const juce::File& BasePlugin::getTempFolder() const noexcept
{
    return dataFolders != nullptr ? dataFolders->getTempFolder() : noFolder;
}

juce::Array<juce::File> BasePlugin::getContentFolders() const
{
    return dataFolders != nullptr ? dataFolders->getContentFolders() : juce::Array<juce::File>();
}

juce::File BasePlugin::getBundledContentFolder() const
{
    return dataFolders != nullptr ? dataFolders->getBundledContentFolder() : juce::File();
}

bool BasePlugin::registerFolder (const juce::String& name, const juce::File& folder, bool createWhenMissing)
{
    return dataFolders != nullptr && dataFolders->registerFolder (name, folder, createWhenMissing);
}

juce::File BasePlugin::getFolder (const juce::String& name) const
{
    return dataFolders != nullptr ? dataFolders->getFolder (name) : juce::File();
}

//==============================================================================
Preset* BasePlugin::getCurrentPreset (int set) const { return set == 0 ? currentPresets[0].get() : nullptr; }

void BasePlugin::capturePreset (Preset& preset, int set) const
{
    // A set that has no record leaves the preset cleared instead of filled.
    const auto* record = getPresetParameterSet (set);

    if (record == nullptr)
    {
        preset.clear();
        return;
    }

    preset.capture (*parameterManager, record->ranges, parameterManager->getIndexOf (record->name));

    // The record is skipped when it is the target itself. Otherwise a capture into a scratch
    // preset also takes the current record's metadata.
    if (auto* current = getCurrentPreset (set); current != nullptr && current != &preset)
        preset.copyMetadataFrom (*current);
}

void BasePlugin::loadPreset (const Preset* preset, int set, bool recapture)
{
    // A null preset or a set without a record makes the whole call do nothing, hooks included.
    if (preset == nullptr || getPresetParameterSet (set) == nullptr)
        return;

    // A load the user asked for is one undo step, which also takes back the preset's name and record.
    const bool recorded = set == 0 && editHistory != nullptr && !EditHistory::isSuspendedOnThisThread()
                          && juce::MessageManager::existsAndIsCurrentThread();
    // The name parameter's index is looked up once so that the undo action can reuse it.
    const auto nameIndex = parameterManager->getIndexOf (getPresetParameterSet (set)->name);
    std::shared_ptr<Preset> recordBefore;
    juce::String nameBefore;

    if (recorded)
    {
        // The record and the name are copied before the load so that undoing can bring both back.
        recordBefore = copyPreset (*getCurrentPreset (0));
        nameBefore = parameterManager->getText (nameIndex);
        editHistory->beginGroup ("Load " + preset->getName());
    }

    presetLoadStarting (set);
    // While applyPreset runs, presetLoadSlot holds the set being loaded; before and after, it
    // holds -1.
    presetLoadSlot.exchange (set);
    applyPreset (*preset, set, recapture);
    presetLoadSlot.exchange (-1);
    presetLoadFinished (set);

    if (recorded)
    {
        std::shared_ptr<Preset> recordAfter = copyPreset (*getCurrentPreset (0));
        const auto nameAfter = parameterManager->getText (nameIndex);

        // The action captures its snapshots by shared_ptr. Each undo or redo therefore draws from
        // the same unchanged before and after copies.
        editHistory->addAction ("Load " + preset->getName(),
                                [this, recordBefore, recordAfter, nameBefore, nameAfter, nameIndex] (bool undoing)
                                {
                                    // After the values: the change detector forgets the change they made.
                                    auto& record = undoing ? *recordBefore : *recordAfter;
                                    // A fresh copy is made on each undo or redo, so later edits to
                                    // the current record never alter the stored snapshot.
                                    currentPresets[0] = copyPreset (record);
                                    parameterManager->setText (nameIndex, undoing ? nameBefore : nameAfter);

                                    if (auto* detector = presetChangeDetectors[0].get())
                                        detector->reset();
                                });
        // Closes the group begun above, so the value changes made by applyPreset and this action
        // are one undo step.
        editHistory->endGroup();
    }
}

// Copies through an XML round trip against the parameter manager. The name is set separately after
// reading.
std::unique_ptr<Preset> BasePlugin::copyPreset (Preset& preset) const
{
    auto copy = std::make_unique<Preset>();
    const auto xml = preset.createXml (*parameterManager, true);
    copy->readFromXml (xml.get(), *parameterManager, false);
    copy->setName (preset.getName());
    return copy;
}

void BasePlugin::applyPreset (const Preset& preset, int set, bool recapture)
{
    // The record is dereferenced unchecked; loadPreset has already verified that the set exists.
    const auto& record = *getPresetParameterSet (set);
    // Sets outside 0 to maxPresetParameterSets get no change detector.
    auto* detector =
        juce::isPositiveAndBelow (set, maxPresetParameterSets) ? presetChangeDetectors[(size_t)set].get() : nullptr;

    // While suspended, the detector does not take the applied values as user changes. Resetting it
    // afterwards makes them the new baseline.
    if (detector != nullptr)
        detector->suspend();

    parameterManager->applyValues (preset.getValueEntries(), record.ranges);
    parameterManager->setText (parameterManager->getIndexOf (record.name), preset.getName());

    if (auto* current = getCurrentPreset (set))
    {
        // The metadata is taken first: when the preset is the record itself, capturing replaces its values only.
        if (current != &preset)
            current->copyMetadataFrom (preset);

        // Recapturing reads the values back from the parameter manager, so the record holds them
        // as the manager accepted them.
        if (recapture)
            current->capture (*parameterManager, record.ranges, parameterManager->getIndexOf (record.name));
    }

    if (detector != nullptr)
        detector->reset();
}

// For any set other than 0 there is no record, so this does nothing.
void BasePlugin::reloadCurrentPreset (int set) { loadPreset (getCurrentPreset (set), set, true); }

void BasePlugin::resetParameterToPreset (int index)
{
    // A locked parameter keeps its value.
    if (parameterManager->isLocked (index))
        return;

    // Only set 0 has a record. A parameter outside it, or one the record holds no value for, is
    // left unchanged.
    if (const auto* current = getCurrentPreset (findPresetParameterSetOf (index)))
        if (const auto* text = current->findValue (index))
            parameterManager->setText (index, *text);
}

void BasePlugin::initialiseCurrentPreset()
{
    if (auto* current = getCurrentPreset (0))
        capturePreset (*current, 0);
}

void BasePlugin::handleMidiController (const juce::MidiMessage& message)
{
    // While this guard lives, the controller's parameter changes are kept out of the edit history.
    const EditHistory::NotRecorded controllerChanges;
    midiControlMap.handleController (message);
}

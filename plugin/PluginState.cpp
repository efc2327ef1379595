// The plug-in state document of BasePlugin: creating and loading it, the factory and user default states, the
// state dump and the host chunk.
#include "plugin/BasePlugin.h"

#include "BinaryData.h"
#include "parameters/ParameterManager.h"
#include "parameters/ParameterTypes.h"
#include "core/AtomicFile.h"
#include "plugin/PluginAudioProcessor.h"
#include "core/XmlInput.h"

namespace
{
constexpr int notPresetableParameterSet = 13;

/** The layout of juce::AudioProcessor::copyXmlToBinary (marker, text length, text, terminating zero), written
    with line ends: JUCE's one-line writer follows a null line-end pointer when an element that comes after a
    text node has children, which a restored document can hold. */
void writeChunk (const juce::XmlElement& state, juce::MemoryBlock& destination)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;
    destination.reset();

    {
        juce::MemoryOutputStream out (destination, false);
        out.writeInt ((int)magicXmlNumber);
        out.writeInt (0);
        state.writeTo (out, juce::XmlElement::TextFormat());
        out.writeByte (0);
    }

    const auto textLength = (juce::uint32) (destination.getSize() - 9);
    auto* header = static_cast<juce::uint32*> (destination.getData());
    header[1] = juce::ByteOrder::swapIfBigEndian (textLength);
}

std::unique_ptr<juce::XmlElement> parseDocument (const juce::File& file)
{
    if (!file.existsAsFile())
        return nullptr;

    return XmlInput::parseFile (file);
}
} // namespace

std::unique_ptr<juce::XmlElement> BasePlugin::createState (bool forDefaultFile)
{
    auto state = std::make_unique<juce::XmlElement> ("PluginState");
    state->setAttribute ("application", getProductName());

    if (qualityParameter != nullptr)
    {
        Preset quality;
        quality.addValueOf (realtimeQualityParameter);
        quality.addValueOf (offlineQualityParameter);
        state->createNewChildElement ("ProcessingQuality")
            ->addChildElement (quality.createXml (*parameterManager, true).release());
    }

    Preset current;
    capturePreset (current, 0);
    state->createNewChildElement ("ParametersState")
        ->addChildElement (current.createXml (*parameterManager, true).release());

    Preset notPresetable;
    capturePreset (notPresetable, notPresetableParameterSet);
    state->createNewChildElement ("NotPresetableParams")
        ->addChildElement (notPresetable.createXml (*parameterManager, true).release());

    // The active compare slot is "ParametersState"; the waiting one is kept here unless B is A as the state
    // would load it anyway (so a state without changes in the compare reads as it always did).
    if (editHistory != nullptr && waitingCompareSlot.preset != nullptr
        && (activeCompareSlot == compareB || !isWaitingSlotLikeActive (current)))
    {
        auto* compare = state->createNewChildElement ("CompareSlots");
        compare->setAttribute ("active", getCompareSlotName (activeCompareSlot));
        compare->addChildElement (waitingCompareSlot.preset->createXml (*parameterManager, true).release());
    }

    state->addChildElement (midiControlMap.createXml().release());

    if (auto editorState = createEditorState (forDefaultFile))
        state->addChildElement (editorState.release());

    return state;
}

void BasePlugin::loadState (const juce::XmlElement* state)
{
    if (!isStateDocument (state))
        return;

    // The host's or the user's stored state: none of its changes is an edit to undo.
    const EditHistory::NotRecorded restoring;

    // Only the two quality copies are taken from "ProcessingQuality", whatever else it holds.
    if (auto* quality = state->getChildByName ("ProcessingQuality"))
    {
        Preset preset;
        preset.readFromXml (quality->getChildByName ("Preset"), *parameterManager, false);

        for (const auto& [index, text] : preset.getValueEntries())
            if (index == realtimeQualityIndex || index == offlineQualityIndex)
                parameterManager->setText (index, text);
    }

    const std::pair<const char*, int> presetElements[] = {{"ParametersState", 0},
                                                          {"NotPresetableParams", notPresetableParameterSet}};

    for (const auto& [tagName, set] : presetElements)
    {
        if (auto* holder = state->getChildByName (tagName))
        {
            if (auto* element = holder->getChildByName ("Preset"))
            {
                Preset preset;
                preset.readFromXml (element, *parameterManager, false);
                loadPreset (&preset, set, true);
            }
        }
    }

    if (editHistory != nullptr)
    {
        loadCompareState (*state);
        // The editor's buttons show the active slot.
        editHistory->sendChangeMessage();
    }

    midiControlMap.loadFromXml (state->getChildByName ("MidiControlMap"));

    const auto editorTag = getEditorStateTagName();

    if (editorTag.isNotEmpty())
        if (auto* editorState = state->getChildByName (editorTag))
            loadEditorState (*editorState);
}

bool BasePlugin::isStateDocument (const juce::XmlElement* element) const
{
    return element != nullptr && element->getTagName().equalsIgnoreCase ("PluginState")
           && element->getStringAttribute ("application") == getProductName();
}

//==============================================================================
juce::File BasePlugin::getDefaultStateFile() const
{
    const auto folder = getFolder ("UserData");
    return folder != juce::File() ? folder.getChildFile (getProductName() + ".ini") : juce::File();
}

juce::File BasePlugin::getStateDumpFile() const
{
    const auto folder = getFolder ("UserData");
    return folder != juce::File() ? folder.getChildFile (getProductName() + ".dump") : juce::File();
}

std::pair<const char*, int> BasePlugin::getEmbeddedDefaultState() const
{
    return {BinaryData::FactoryDefaultState_xml, BinaryData::FactoryDefaultState_xmlSize};
}

void BasePlugin::loadFactoryDefaultState()
{
    const auto [text, size] = getEmbeddedDefaultState();

    if (text == nullptr || size <= 0)
        return;

    if (auto state = XmlInput::parseText (juce::String::fromUTF8 (text, size)))
    {
        loadState (state.get());
        factoryDefaultStateLoaded();
    }
}

void BasePlugin::loadUserDefaultState()
{
    if (auto state = parseDocument (getDefaultStateFile()))
    {
        loadState (state.get());
        userDefaultStateLoaded();
    }
}

bool BasePlugin::saveDefaultState()
{
    return AtomicFile::writeXml (getDefaultStateFile(), *createState (true), Preset::documentFormat());
}

void BasePlugin::restoreFactoryDefaultState()
{
    if (const auto file = getDefaultStateFile(); file != juce::File())
        file.deleteFile();

    loadFactoryDefaultState();
}

void BasePlugin::loadStateDump()
{
    if (auto state = parseDocument (getStateDumpFile()))
        loadState (state.get());
}

bool BasePlugin::saveStateDump()
{
    return AtomicFile::writeXml (getStateDumpFile(), *createState (false), Preset::documentFormat());
}

//==============================================================================
void BasePlugin::getStateInformation (juce::MemoryBlock& destination)
{
    // An AAX host that asks before it has restored anything gets one zero byte, which it hands back unchanged
    // and which is ignored on restore.
    if (processor != nullptr && processor->wrapperType == juce::AudioProcessor::wrapperType_AAX
        && stateRestores.load() == 0)
    {
        destination.setSize (1);
        destination.fillWith (0);
    }
    else
    {
        writeChunk (*createState (false), destination);
    }

    stateRequests.fetch_add (1);
}

void BasePlugin::setStateInformation (const void* data, int sizeInBytes)
{
    if (data != nullptr && sizeInBytes > 1)
        if (auto state = XmlInput::parseBinary (data, sizeInBytes))
            loadState (state.get());

    stateRestores.fetch_add (1);
}

void BasePlugin::loadDefaultStates()
{
    loadFactoryDefaultState();
    loadUserDefaultState();
}

bool BasePlugin::isStateDumpHost()
{
    return juce::File (juce::PluginHostType::getHostPath()).getFileName() == "host.exe";
}

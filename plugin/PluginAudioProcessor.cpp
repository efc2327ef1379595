/*
 * Connects JUCE's AudioProcessor interface to a BasePlugin that it builds, initialises in a fixed
 * order and owns. The processor forwards audio, state, program and editor calls to it. One
 * PluginAudioProcessorParameter is made per host slot, grouped by the parameter manager's index
 * ranges. Each one holds only the plugin pointer and reads and writes through the plugin's
 * host-value calls, using the processor index that JUCE gives it as the slot. Texts for values
 * other than the current one are worked out on a cloned Parameter, so the live parameter never
 * changes. Program calls go to HostPrograms, and a state restore tells it to drop a waiting
 * choice.
 */
#include "plugin/PluginAudioProcessor.h"

#include "editor/BasePluginEditor.h"
#include "engine/BasePluginCore.h"
#include "parameters/ParameterManager.h"
#include "parameters/ParameterTypes.h"
#include "parameters/ValueFormat.h"
#include "plugin/Brixolan.h"
#include "plugin/EmbeddedKeyboardFocus.h"
#include "plugin/HostPrograms.h"

#include <cmath>
#include <map>

//==============================================================================
PluginAudioProcessor::PluginAudioProcessorParameter::PluginAudioProcessorParameter (BasePlugin& owner, int hostIndex)
    : juce::AudioProcessorParameterWithID (juce::ParameterID ("p" + juce::String (hostIndex), 1), {})
    , plugin (&owner)
    , useFrameworkText (juce::PluginHostType().isLogic())
{
}

float PluginAudioProcessor::PluginAudioProcessorParameter::getValue() const
{
    // The constructor's hostIndex only forms the ID. The slot read here is the parameter's
    // position among the processor's parameters.
    return plugin->getHostValue (getParameterIndex());
}

void PluginAudioProcessor::PluginAudioProcessorParameter::setValue (float newValue)
{
    plugin->setHostValue (getParameterIndex(), newValue);
}

float PluginAudioProcessor::PluginAudioProcessorParameter::getDefaultValue() const
{
    return plugin->getHostDefaultValue (getParameterIndex());
}

juce::String PluginAudioProcessor::PluginAudioProcessorParameter::getName (int maximumStringLength) const
{
    const int slot = getParameterIndex();

    // A slot out of range gets an empty name. An empty slot is named by its 1-based number, e.g.
    // slot 4 becomes "Parameter 5", cut to the allowed length.
    if (!juce::isPositiveAndBelow (slot, plugin->getNumHostParameters()))
        return {};

    if (auto* parameter = plugin->getHostParameter (slot))
        return plugin->getHostParameterName (*parameter).substring (0, maximumStringLength);

    return ("Parameter " + juce::String (slot + 1)).substring (0, maximumStringLength);
}

std::unique_ptr<Parameter> PluginAudioProcessor::PluginAudioProcessorParameter::copyParameter() const
{
    // Hosts ask about values other than the current one (automation lanes, typed-in texts) from their own
    // threads; a private copy answers without touching the live parameter, its listeners or the engine.
    if (auto* parameter = plugin->getHostParameter (getParameterIndex()))
        return std::unique_ptr<Parameter> (parameter->clone (parameter->getIndex(), parameter->getName()));

    return nullptr;
}

juce::String PluginAudioProcessor::PluginAudioProcessorParameter::getText (float normalisedValue,
                                                                           int maximumStringLength) const
{
    // A maximum of zero or below means 256 characters.
    const int length = maximumStringLength > 0 ? maximumStringLength : 256;

    // When the host is Logic, texts are the framework's own, and getValueForText parses them back
    // through its fallback.
    if (useFrameworkText)
        return juce::AudioProcessorParameter::getText (normalisedValue, length);

    if (auto copy = copyParameter())
    {
        copy->setNormalisedValue (normalisedValue, false);
        return copy->getDisplayText().substring (0, length);
    }

    // An empty slot has no parameter to format, so the normalised value is shown as a plain
    // number.
    return juce::String (normalisedValue).substring (0, length);
}

float PluginAudioProcessor::PluginAudioProcessorParameter::getValueForText (const juce::String& text) const
{
    // The framework's texts are the normalised values themselves.
    if (!useFrameworkText)
    {
        if (auto copy = copyParameter())
        {
            ValueFormat::setFromText (*copy, text, false);
            const auto shown = copy->getDisplayText();
            const auto normalised = copy->getNormalisedValue();

            // A curve and its inverse in single precision need not meet exactly: the value that the host's
            // normalised value gives back can fall a hair short of the typed one and show as the step below
            // ("+7" as +6.9dB). The nearest normalised value that shows the typed value is taken instead.
            for (int step = 0; step <= 8; ++step)
            {
                // Candidates move away by a growing number of float steps, up before down at each
                // distance, so the first match is the nearest one. If nothing matches within 8
                // steps either way, the value read from the text is kept.
                for (const float direction : {1.0f, -1.0f})
                {
                    auto candidate = normalised;
                    for (int i = 0; i < step; ++i)
                        candidate = std::nextafter (candidate, direction);

                    copy->setNormalisedValue (candidate, false);

                    if (copy->getDisplayText() == shown)
                        return Parameter::clamp01 (candidate);
                }
            }

            return normalised;
        }
    }

    // This path serves Logic and empty slots: the text is read as a normalised number and clamped,
    // e.g. "1.5" gives 1.
    return Parameter::clamp01 (text.getFloatValue());
}

int PluginAudioProcessor::PluginAudioProcessorParameter::getNumSteps() const
{
    auto* parameter = plugin->getHostParameter (getParameterIndex());

    if (dynamic_cast<const BoolParameter*> (parameter) != nullptr)
        return 2;

    // The range counts both ends, so a minimum of 0 and a maximum of 10 gives 11 steps.
    // Enumerations fall through to the framework's default.
    if (auto* whole = dynamic_cast<const IntParameter*> (parameter))
        return whole->getMaximum() - whole->getMinimum() + 1;

    return juce::AudioProcessorParameter::getNumSteps();
}

bool PluginAudioProcessor::PluginAudioProcessorParameter::isDiscrete() const
{
    auto* parameter = plugin->getHostParameter (getParameterIndex());
    // Integer parameters report a step count but are not marked discrete here.
    return dynamic_cast<const EnumParameter*> (parameter) != nullptr
           || dynamic_cast<const BoolParameter*> (parameter) != nullptr;
}

bool PluginAudioProcessor::PluginAudioProcessorParameter::isBoolean() const
{
    return dynamic_cast<const BoolParameter*> (plugin->getHostParameter (getParameterIndex())) != nullptr;
}

bool PluginAudioProcessor::PluginAudioProcessorParameter::isMetaParameter() const
{
    if (auto* parameter = plugin->getHostParameter (getParameterIndex()))
        return parameter->isMeta();

    return false;
}

//==============================================================================
PluginAudioProcessor::PluginAudioProcessor()
    : PluginAudioProcessor (std::make_unique<Brixolan>())
{
}

PluginAudioProcessor::PluginAudioProcessor (std::unique_ptr<BasePlugin> pluginToHost)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , plugin (std::move (pluginToHost))
{
    jassert (plugin != nullptr);
    // The plugin learns its processor before initialise runs.
    plugin->setProcessor (this);
    plugin->initialise();
    // HostPrograms reads the plugin's factory content source and embedded default state, so it is
    // made only after initialise.
    programs = std::make_unique<HostPrograms> (*plugin);

    buildHostParameterTree();

    // The parameter tree exists before the core is created and given every parameter value.
    plugin->initialiseCore();

    // No audio runs yet, so the core takes every value without the lock.
    if (auto* core = plugin->getCore())
        core->updateAllParameters();

    plugin->loadDefaultStates();
    // The defaults are captured after loadDefaultStates, so they are the values those states set.
    plugin->getParameterManager().captureDefaultValues();
    plugin->initialiseCurrentPreset();

    if (BasePlugin::isStateDumpHost())
        plugin->loadStateDump();

    // Latency is read last, after the default states and any state dump have been loaded.
    setLatencySamples (plugin->getLatencySamples());
}

PluginAudioProcessor::~PluginAudioProcessor()
{
    if (BasePlugin::isStateDumpHost())
        plugin->saveStateDump();

    // HostPrograms goes first, because its timer calls into the plugin. The editor is deleted
    // before the plugin that owns it.
    programs.reset();
    plugin->setShuttingDown();
    plugin->deleteEditor();
    plugin.reset();
}

const juce::String PluginAudioProcessor::getName() const { return "Brixolan"; }

int PluginAudioProcessor::getNumPrograms() { return programs->getNumPrograms(); }
int PluginAudioProcessor::getCurrentProgram() { return programs->getCurrent(); }
void PluginAudioProcessor::setCurrentProgram (int index) { programs->select (index); }
const juce::String PluginAudioProcessor::getProgramName (int index) { return programs->getName (index); }

double PluginAudioProcessor::getTailLengthSeconds() const { return plugin->getTailSeconds(); }

void PluginAudioProcessor::buildHostParameterTree()
{
    const auto groups = plugin->getParameterManager().getGroups();
    std::map<int, std::unique_ptr<juce::AudioProcessorParameterGroup>> hostGroups;

    // An empty slot is given 1000000 plus its slot number for its ID, e.g. slot 3 becomes
    // "p1000003", which keeps it apart from the real parameter indices.
    for (int slot = 0; slot < plugin->getNumHostParameters(); ++slot)
    {
        auto* parameter = plugin->getHostParameter (slot);
        auto hostParameter = std::make_unique<PluginAudioProcessorParameter> (
            *plugin,
            parameter != nullptr ? parameter->getIndex() : 1000000 + slot);
        int groupNumber = -1;

        if (parameter != nullptr)
        {
            for (int g = 0; g < (int)groups.size(); ++g)
            {
                const auto& group = groups[(size_t)g];

                // Group ranges are half-open: first 10 and end 20 hold indices 10 to 19. The first
                // matching group wins.
                if (parameter->getIndex() >= group.first && parameter->getIndex() < group.end)
                {
                    groupNumber = g;
                    break;
                }
            }
        }

        // Ungrouped parameters are added in slot order as they come. Grouped ones are gathered
        // first and added after the loop.
        if (groupNumber < 0)
        {
            addParameter (hostParameter.release());
            continue;
        }

        auto& hostGroup = hostGroups[groupNumber];

        // Each group is created the first time one of its parameters appears, named from the
        // manager's group, with "|" as the separator.
        if (hostGroup == nullptr)
            hostGroup = std::make_unique<juce::AudioProcessorParameterGroup> ("g" + juce::String (groupNumber),
                                                                              groups[(size_t)groupNumber].name,
                                                                              "|");

        hostGroup->addChild (std::move (hostParameter));
    }

    // The map is ordered by key, so groups reach the host in ascending group number.
    for (auto& [number, group] : hostGroups)
        addParameterGroup (std::move (group));
}

void PluginAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    plugin->prepare (sampleRate, maximumExpectedSamplesPerBlock);
}

void PluginAudioProcessor::releaseResources() { plugin->release(); }

void PluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    plugin->processBlock (buffer, midi, false);
}

void PluginAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    plugin->processBlock (buffer, midi, true);
}

namespace
{
/** The window a host opens: the plug-in's editor, with the keyboard handed between the host and the editor's text
    fields while the window sits inside the host's window. */
class HostEditorWindow : public AudioProcessorEditorWrapper
{
public:
    using AudioProcessorEditorWrapper::AudioProcessorEditorWrapper;

private:
    // The focus helper is built with the window itself as the component whose keyboard it hands
    // over.
    EmbeddedKeyboardFocus keyboardFocus{*this};
};
} // namespace

juce::AudioProcessorEditor* PluginAudioProcessor::createEditor()
{
    // Every window adopts the plug-in's one editor; closing the window leaves the editor to the plug-in.
    auto* editor = plugin->getEditor();
    jassert (editor != nullptr);
    // Without an editor, no window is made; debug builds also assert.
    return editor != nullptr ? new HostEditorWindow (*this, *editor) : nullptr;
}

void PluginAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    plugin->getStateInformation (destination);
}

void PluginAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The waiting program is dropped before the state is read, so that a choice made earlier
    // cannot load over the restored values.
    programs->forgetPendingChoice();
    plugin->setStateInformation (data, sizeInBytes);
}

bool PluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    return plugin->isBusesLayoutSupported (layout);
}

// JUCE's plug-in entry point, which builds the product's processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new PluginAudioProcessor(); }

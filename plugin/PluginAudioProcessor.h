#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class BasePlugin;
class HostPrograms;
class Parameter;

/** The host-facing processor: a thin juce::AudioProcessor that owns the product object and forwards every host
    call to it.
*/
class PluginAudioProcessor : public juce::AudioProcessor
{
public:
    /** One host automation slot; the slot number is the parameter's index in the processor.

        Its stable identifier ("p" followed by the parameter index) keeps automation and LV2/VST3 parameter
        addresses unique and unchanged across versions.
    */
    class PluginAudioProcessorParameter : public juce::AudioProcessorParameterWithID
    {
    public:
        PluginAudioProcessorParameter (BasePlugin& owner, int hostIndex);

        float getValue() const override;
        void setValue (float newValue) override;
        float getDefaultValue() const override;
        juce::String getName (int maximumStringLength) const override;
        juce::String getLabel() const override { return {}; }
        /** The asked value (not the current one) in the parameter's display format. */
        juce::String getText (float normalisedValue, int maximumStringLength) const override;
        /** The normalised value that a typed or displayed text gives the parameter; the current value is kept. */
        float getValueForText (const juce::String& text) const override;
        bool isAutomatable() const override { return true; }
        bool isMetaParameter() const override;
        /** Enumerations and switches step through their items; whole numbers through their range. */
        int getNumSteps() const override;
        bool isDiscrete() const override;
        bool isBoolean() const override;

    private:
        /** A copy of the slot's parameter that takes the values asked about; null for an empty slot. */
        std::unique_ptr<Parameter> copyParameter() const;

        BasePlugin* plugin;
        bool useFrameworkText;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginAudioProcessorParameter)
    };

    /** Creates the product's plug-in. */
    PluginAudioProcessor();
    /** Hosts the given plug-in object; test hosts use it to plug in instrumented products. */
    explicit PluginAudioProcessor (std::unique_ptr<BasePlugin> pluginToHost);
    ~PluginAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void memoryWarningReceived() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    bool canAddBus (bool) const override { return false; }
    bool canRemoveBus (bool) const override { return false; }
    /** The product's tail; infinity (which JUCE's wrappers pass on as an infinite tail) while echoes never end. */
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override { return nullptr; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    /** The factory presets, program 0 the factory default (see HostPrograms). */
    int getNumPrograms() override;
    int getCurrentProgram() override;
    /** Loads the program as the browser loads a preset; from any thread. */
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    BasePlugin& getPlugin() const noexcept { return *plugin; }

private:
    void buildHostParameterTree();

    std::unique_ptr<BasePlugin> plugin;
    std::unique_ptr<HostPrograms> programs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginAudioProcessor)
};

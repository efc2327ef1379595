#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

/** A MIDI message at an absolute sample position of a render. */
struct TimedMidiMessage
{
    juce::int64 samplePosition = 0;
    juce::MidiMessage message;
};

/** Plays audio through any juce::AudioProcessor the way a DAW's transport does: sets the bus layout, the
    offline flag and a running play head, prepares the processor, then hands it consecutive blocks with the
    MIDI that falls inside each one. Used for our own processor and for plug-ins loaded through a format.
*/
class BlockHost
{
public:
    struct Settings
    {
        double sampleRate = 44100.0;
        int blockSize = 512;
        int numInputChannels = 2;
        int numOutputChannels = 2;
        double tempo = 120.0;
        bool offline = false;
        bool bypass = false;
    };

    /** Fills numSamples samples of every input channel of block, starting at the render's sample position. */
    using Source = std::function<void (juce::AudioBuffer<float>& block, juce::int64 position, int numSamples)>;
    /** Takes numSamples processed samples of every output channel; false stops the render with an error. */
    using Sink = std::function<bool (const juce::AudioBuffer<float>& block, int numSamples)>;
    /** Told the fraction done after each block. */
    using Progress = std::function<void (double fractionDone)>;

    explicit BlockHost (const Settings& settings);

    /** Sets the layout and prepares the processor. Fails when the processor refuses the channel layout. */
    juce::Result prepare (juce::AudioProcessor& processor);

    /** Renders totalSamples samples; messages must be sorted by position. Call prepare() first. */
    juce::Result render (juce::AudioProcessor& processor,
                         juce::int64 totalSamples,
                         const std::vector<TimedMidiMessage>& messages,
                         const Source& source,
                         const Sink& sink,
                         const Progress& progress = {});

    /** Wall-clock seconds spent inside the processor's process calls during the last render. */
    double getProcessingSeconds() const noexcept { return processingSeconds; }

    /** The transport the processor sees: playing from sample 0 at the fixed tempo in 4/4. */
    class TransportPlayHead : public juce::AudioPlayHead
    {
    public:
        TransportPlayHead (double sampleRate, double tempo);
        void setPosition (juce::int64 samplePosition) noexcept { position = samplePosition; }
        juce::Optional<PositionInfo> getPosition() const override;

    private:
        double sampleRate;
        double tempo;
        juce::int64 position = 0;
    };

private:
    Settings settings;
    TransportPlayHead playHead;
    double processingSeconds = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlockHost)
};

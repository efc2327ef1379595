/*
 * Drives an AudioProcessor through a render as a host transport would. prepare() forces the main
 * buses to the requested channel counts, attaches the play head and prepares the processor.
 * render() then walks the timeline in blocks of at most blockSize samples; each block is filled by
 * the source, given its share of the MIDI, processed in place and passed to the sink. render()
 * releases the processor and detaches the play head on every exit, so each render needs its own
 * prepare().
 */
#include "BlockHost.h"

BlockHost::TransportPlayHead::TransportPlayHead (double rate, double beatsPerMinute)
    : sampleRate (rate)
    , tempo (beatsPerMinute)
{
}

juce::Optional<juce::AudioPlayHead::PositionInfo> BlockHost::TransportPlayHead::getPosition() const
{
    PositionInfo info;
    // Everything follows from the sample position: at 44100 Hz and 120 bpm, sample 88200 is 2 s
    // and 4 quarter notes, so the last bar starts at 4 and the bar count is 1.
    const double seconds = (double)position / sampleRate;
    const double quarterNotes = seconds * tempo / 60.0;
    const double barLength = 4.0;

    info.setBpm (tempo);
    info.setTimeSignature (TimeSignature{4, 4});
    info.setTimeInSamples (position);
    info.setTimeInSeconds (seconds);
    info.setPpqPosition (quarterNotes);
    info.setPpqPositionOfLastBarStart (std::floor (quarterNotes / barLength) * barLength);
    info.setBarCount ((juce::int64)std::floor (quarterNotes / barLength));
    info.setIsPlaying (true);
    info.setIsRecording (false);
    info.setIsLooping (false);
    return info;
}

BlockHost::BlockHost (const Settings& s)
    : settings (s)
    , playHead (s.sampleRate, s.tempo)
{
    jassert (settings.blockSize > 0 && settings.sampleRate > 0.0);
}

juce::Result BlockHost::prepare (juce::AudioProcessor& processor)
{
    auto layout = processor.getBusesLayout();

    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return juce::Result::fail ("the plug-in has no main input or output");

    // Only bus 0 is reshaped; a count of 1 gives mono and 2 gives stereo.
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (settings.numInputChannels);
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (settings.numOutputChannels);

    if (!processor.setBusesLayout (layout))
        return juce::Result::fail ("the plug-in does not take " + juce::String (settings.numInputChannels)
                                   + " input and " + juce::String (settings.numOutputChannels) + " output channels");

    processor.setPlayHead (&playHead);
    processor.setNonRealtime (settings.offline);
    processor.setRateAndBufferSizeDetails (settings.sampleRate, settings.blockSize);
    processor.prepareToPlay (settings.sampleRate, settings.blockSize);
    return juce::Result::ok();
}

juce::Result BlockHost::render (juce::AudioProcessor& processor,
                                juce::int64 totalSamples,
                                const std::vector<TimedMidiMessage>& messages,
                                const Source& source,
                                const Sink& sink,
                                const Progress& progress)
{
    const int numInputs = processor.getTotalNumInputChannels();
    const int numOutputs = processor.getTotalNumOutputChannels();
    // One buffer carries both input and output, with at least one channel even when the processor
    // reports none.
    juce::AudioBuffer<float> block (juce::jmax (numInputs, numOutputs, 1), settings.blockSize);
    juce::AudioBuffer<float> inputView;
    juce::MidiBuffer midi;
    size_t nextMessage = 0;
    processingSeconds = 0.0;

    // The processor is released on every way out, as a host does when playback stops.
    struct Release
    {
        juce::AudioProcessor& processor;
        ~Release()
        {
            processor.releaseResources();
            processor.setPlayHead (nullptr);
        }
    } release{processor};

    for (juce::int64 position = 0; position < totalSamples; position += settings.blockSize)
    {
        const int numSamples = (int)juce::jmin ((juce::int64)settings.blockSize, totalSamples - position);
        // Only the last block is shorter: 1200 samples at 512 give blocks of 512, 512 and 176, and
        // the buffer's storage is kept rather than reallocated.
        block.setSize (block.getNumChannels(), numSamples, false, false, true);
        block.clear();

        // The source writes through this view into the first numInputs channels of block, so any
        // extra output channels stay cleared.
        inputView.setDataToReferTo (block.getArrayOfWritePointers(), numInputs, numSamples);
        source (inputView, position, numSamples);

        midi.clear();

        // This relies on messages being sorted. A message before the block's start is consumed but
        // dropped, so it never gets a negative offset.
        while (nextMessage < messages.size() && messages[nextMessage].samplePosition < position + numSamples)
        {
            const auto& timed = messages[nextMessage++];

            if (timed.samplePosition >= position)
                midi.addEvent (timed.message, (int)(timed.samplePosition - position));
        }

        playHead.setPosition (position);
        const auto started = juce::Time::getHighResolutionTicks();

        if (settings.bypass)
            processor.processBlockBypassed (block, midi);
        else
            processor.processBlock (block, midi);

        processingSeconds += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - started);

        // Release still runs on this return, so a failed write leaves the processor released.
        if (!sink (block, numSamples))
            return juce::Result::fail ("could not write the processed audio");

        if (progress)
            progress ((double)(position + numSamples) / (double)totalSamples);
    }

    return juce::Result::ok();
}

/*
 * Runs one render from options to a written file. It first rejects an output that would overwrite
 * any given input file or has an unwritable extension. It then takes source audio from the demo
 * phrase or an opened file, reads the MIDI schedule at that sample rate, and creates and
 * configures the plug-in through SessionSetup. A BlockHost pulls blocks from the source lambda and
 * pushes results to the sink lambda, which gathers per-channel peak and sum of squares and streams
 * to an atomic writer. The writer is committed only after the host finishes with no stop seen;
 * describe formats the filled Summary.
 */
#include "Renderer.h"

#include "AudioFileIO.h"
#include "BlockHost.h"
#include "DemoPhrase.h"
#include "MidiFileSchedule.h"
#include "SessionSetup.h"

#include "plugin/PluginAudioProcessor.h"

#include <filesystem>

namespace
{
// Equal File objects match at once; otherwise both must exist for std::filesystem::equivalent to
// compare them, which also catches other spellings of the same path. The error_code overload
// reports failure as false instead of throwing.
bool isSameFile (const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;

    std::error_code error;
    return a.exists() && b.exists()
           && std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error);
}

juce::String decibels (double gain)
{
    // Non-positive gain prints as "-inf dBFS"; otherwise one decimal with a floor of -200, so a
    // gain of 0.5 prints about "-6.0 dBFS".
    return gain > 0.0 ? juce::String (juce::Decibels::gainToDecibels (gain, -200.0), 1) + " dBFS" : "-inf dBFS";
}
} // namespace

juce::Result Renderer::render (const RenderOptions& options,
                               Summary& summary,
                               juce::StringArray& warnings,
                               const Progress& progress,
                               const std::atomic<bool>* stop)
{
    // The reset matters because peak and rms are filled by appending, so a reused Summary would
    // otherwise keep the previous render's channels.
    summary = Summary();
    summary.outputFile = options.outputFile;

    // Everything that can be checked cheaply is checked before any audio is processed.
    const std::pair<juce::File, const char*> readFiles[] = {{options.inputFile, "input"},
                                                            {options.stateFile, "state file"},
                                                            {options.presetFile, "preset file"},
                                                            {options.midiFile, "MIDI file"}};

    // Options left as a default File are unset and skipped.
    for (const auto& [file, what] : readFiles)
        if (file != juce::File() && isSameFile (file, options.outputFile))
            return juce::Result::fail (juce::String ("the output would overwrite the ") + what + " ("
                                       + file.getFullPathName() + "); choose another output file");

    if (!AtomicAudioFileWriter::isSupportedOutputName (options.outputFile))
        return juce::Result::fail ("cannot write \"" + options.outputFile.getFileExtension()
                                   + "\" files; name the output .wav, .aif, .aiff, .flac or .ogg");

    AudioFileInput input;
    juce::AudioBuffer<float> demo;

    if (options.isDemo())
    {
        demo = DemoPhrase::create (options.tempo);
        summary.sampleRate = DemoPhrase::sampleRate;
        summary.numInputChannels = demo.getNumChannels();
        summary.inputSamples = demo.getNumSamples();
    }
    else
    {
        if (auto r = input.open (options.inputFile); r.failed())
            return r;

        summary.sampleRate = input.getReader()->sampleRate;
        summary.numInputChannels = (int)input.getReader()->numChannels;
        summary.inputSamples = input.getReader()->lengthInSamples;
    }

    std::vector<TimedMidiMessage> midi;

    if (options.midiFile != juce::File())
    {
        // MIDI times are converted with the sample rate found above, so this must follow opening
        // the input or building the demo.
        if (auto r = MidiFileSchedule::read (options.midiFile, summary.sampleRate, options.tempo, midi); r.failed())
            return r;
    }

    // The plug-in, brought into the requested state before it is prepared, as a host restoring a session does.
    const auto creating = juce::Time::getMillisecondCounterHiRes();
    PluginAudioProcessor processor;

    if (auto r = SessionSetup::apply (processor, options, warnings); r.failed())
        return r;

    // Covers constructing the processor and the whole SessionSetup::apply sequence.
    summary.createSeconds = (juce::Time::getMillisecondCounterHiRes() - creating) * 0.001;

    summary.tailSeconds = options.tailSeconds.has_value() ? *options.tailSeconds
                                                          : SessionSetup::suggestTailSeconds (processor, options.tempo);
    // The tail is added in whole samples: at 44100 Hz a 2.5 s tail adds 110250 samples to the
    // input length.
    summary.totalSamples = summary.inputSamples + (juce::int64)std::llround (summary.tailSeconds * summary.sampleRate);

    const auto lastPosition = summary.totalSamples;
    // Messages at or after the last sample are counted against midiMessages and reported; the
    // vector itself is passed on unchanged.
    const auto beyond =
        std::count_if (midi.begin(),
                       midi.end(),
                       [lastPosition] (const TimedMidiMessage& m) { return m.samplePosition >= lastPosition; });

    if (beyond > 0)
        warnings.add (juce::String ((int)beyond) + " MIDI message(s) fall after the end of the render and are ignored");

    summary.midiMessages = (int)midi.size() - (int)beyond;

    BlockHost::Settings hostSettings;
    hostSettings.sampleRate = summary.sampleRate;
    hostSettings.blockSize = options.blockSize;
    hostSettings.numInputChannels = summary.numInputChannels;
    hostSettings.numOutputChannels = 2;
    hostSettings.tempo = options.tempo;
    hostSettings.offline = options.offline;
    hostSettings.bypass = options.bypass;

    const auto started = juce::Time::getMillisecondCounterHiRes();
    BlockHost host (hostSettings);

    if (auto r = host.prepare (processor); r.failed())
        return r;

    summary.prepareSeconds = (juce::Time::getMillisecondCounterHiRes() - started) * 0.001;

    // Taken from the prepared processor, and the writer, the statistics and the RMS all use this
    // count.
    summary.numOutputChannels = processor.getTotalNumOutputChannels();

    AtomicAudioFileWriter writer;

    if (auto r = writer.open (options.outputFile, summary.sampleRate, summary.numOutputChannels); r.failed())
        return r;

    summary.formatDescription = writer.getFormatDescription();

    std::vector<double> sumOfSquares ((size_t)summary.numOutputChannels, 0.0);
    summary.peak.insertMultiple (0, 0.0f, summary.numOutputChannels);

    // For the demo, available clamps the remaining samples to the range 0 to numSamples, and
    // output channels beyond the demo's own reuse its last channel: a mono demo fills both
    // channels of a stereo block from channel 0. For a file, blocks starting past its end are left
    // untouched.
    auto source = [&] (juce::AudioBuffer<float>& block, juce::int64 position, int numSamples)
    {
        if (options.isDemo())
        {
            const auto available =
                juce::jlimit ((juce::int64)0, (juce::int64)numSamples, summary.inputSamples - position);

            for (int channel = 0; channel < block.getNumChannels(); ++channel)
                if (available > 0)
                    block.copyFrom (channel,
                                    0,
                                    demo,
                                    juce::jmin (channel, demo.getNumChannels() - 1),
                                    (int)position,
                                    (int)available);
        }
        else if (position < summary.inputSamples)
        {
            // The reader fills whatever lies beyond the file's end with silence.
            input.getReader()->read (&block, 0, numSamples, position, true, true);
        }
    };

    bool stopped = false;

    // Returning false ends the host's render. The stop flag is checked before each block is
    // measured or written, and stopped lets the failure below be told apart from a write error.
    auto sink = [&] (const juce::AudioBuffer<float>& block, int numSamples)
    {
        if (stop != nullptr && stop->load())
        {
            stopped = true;
            return false;
        }

        for (int channel = 0; channel < summary.numOutputChannels; ++channel)
        {
            const auto* samples = block.getReadPointer (channel);
            double squares = 0.0;
            float peak = summary.peak[channel];

            for (int i = 0; i < numSamples; ++i)
            {
                // Squares are summed in double, so long renders keep precision before the final
                // division.
                squares += (double)samples[i] * samples[i];
                peak = juce::jmax (peak, std::abs (samples[i]));
            }

            sumOfSquares[(size_t)channel] += squares;
            summary.peak.set (channel, peak);
        }

        return writer.write (block, numSamples);
    };

    // A stop gets its own message; any other failure is reported with the output path appended.
    if (auto r = host.render (processor, summary.totalSamples, midi, source, sink, progress); r.failed())
    {
        if (stopped)
            return juce::Result::fail ("stopped before the end; " + options.outputFile.getFullPathName()
                                       + " was not written");

        return juce::Result::fail (r.getErrorMessage() + " to " + options.outputFile.getFullPathName());
    }

    // A stop that comes after the last block still keeps the finished file from replacing the output.
    if (stop != nullptr && stop->load())
        return juce::Result::fail ("stopped before the end; " + options.outputFile.getFullPathName()
                                   + " was not written");

    // Committing is the only step that replaces the output file, so every earlier return leaves it
    // as it was.
    if (auto r = writer.commit(); r.failed())
        return r;

    // Measured from just before the BlockHost was created, so it includes preparing, reading input
    // and writing output.
    summary.renderSeconds = (juce::Time::getMillisecondCounterHiRes() - started) * 0.001;
    summary.processSeconds = host.getProcessingSeconds();

    // RMS divides by every rendered sample, tail included: a channel whose summed squares are
    // 44100 over 88200 samples gives sqrt(0.5), about 0.707.
    for (auto squares : sumOfSquares)
        summary.rms.add (summary.totalSamples > 0 ? std::sqrt (squares / (double)summary.totalSamples) : 0.0);

    return juce::Result::ok();
}

juce::String Renderer::describe (const Summary& summary)
{
    juce::String text;
    text << "Wrote " << summary.outputFile.getFullPathName() << " (" << summary.formatDescription << ", "
         << juce::String (summary.sampleRate, 0) << " Hz, " << summary.numOutputChannels << " channels)\n";
    text << "Duration " << juce::String (summary.durationSeconds(), 3) << " s: input "
         << juce::String ((double)summary.inputSamples / summary.sampleRate, 3) << " s + tail "
         << juce::String (summary.tailSeconds, 3) << " s";

    if (summary.midiMessages > 0)
        text << ", " << summary.midiMessages << " MIDI messages";

    text << "\n";

    // Used only when there are exactly two output channels; any other count prints "ch 1", "ch 2"
    // and so on.
    const char* names[] = {"left ", "right"};

    for (int channel = 0; channel < summary.numOutputChannels; ++channel)
    {
        text << "  "
             << (summary.numOutputChannels == 2 ? juce::String (names[channel]) : "ch " + juce::String (channel + 1))
             << "  peak " << decibels (summary.peak[channel]).paddedLeft (' ', 11) << "   RMS "
             << decibels (summary.rms[channel]).paddedLeft (' ', 11) << "\n";
    }

    text << "Plug-in created and set up in " << juce::String (summary.createSeconds, 3) << " s, prepared in "
         << juce::String (summary.prepareSeconds, 3) << " s\n";
    // realTimeFactor divides the rendered duration by time spent in process calls only, and is 0
    // when that time is 0.
    text << "Processed in " << juce::String (summary.processSeconds, 3) << " s, real-time factor "
         << juce::String (summary.realTimeFactor(), 1) << " (times faster than real time); rendered in "
         << juce::String (summary.renderSeconds, 3) << " s with reading and writing\n";
    return text;
}

#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

namespace RenderTestHelpers
{
/** A fresh folder under the temporary folder, removed with the object. */
struct ScratchFolder
{
    ScratchFolder()
    {
        folder = juce::File::createTempFile ("brixolan-render-test");
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File operator[] (const juce::String& name) const { return folder.getChildFile (name); }

    juce::File folder;
};

/** Fills a buffer from f (channel, sample index) → value. */
inline juce::AudioBuffer<float> makeSignal (int numChannels, int numSamples, const std::function<float (int, int)>& f)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, f (channel, i));

    return buffer;
}

/** Two tones and a little noise: never silent, different on each channel. */
inline juce::AudioBuffer<float> neverSilent (int numChannels, int numSamples, double sampleRate)
{
    juce::Random random (7);
    return makeSignal (numChannels,
                       numSamples,
                       [&] (int channel, int i)
                       {
                           const double t = i / sampleRate;
                           const double frequency = channel == 0 ? 220.0 : 331.0;
                           return 0.3f * (float)std::sin (juce::MathConstants<double>::twoPi * frequency * t)
                                  + (float)(random.nextDouble() - 0.5) * 0.05f;
                       });
}

inline bool writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);

    if (!stream->openedOk())
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int)buffer.getNumChannels(), 32, {}, 0));

    if (writer == nullptr)
        return false;

    stream.release();
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

/** The file's samples; sampleRate (when given) receives its rate. Empty when it cannot be read. */
inline juce::AudioBuffer<float> readAudio (const juce::File& file, double* sampleRate = nullptr)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // From the stream, so every format is tried whatever the file's name says.
    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (std::make_unique<juce::FileInputStream> (file)));

    if (reader == nullptr)
        return {};

    if (sampleRate != nullptr)
        *sampleRate = reader->sampleRate;

    juce::AudioBuffer<float> buffer ((int)reader->numChannels, (int)reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return buffer;
}

/** Runs the built brixolan-render with the arguments in folder; returns its exit code and output. */
inline int runRenderer (const juce::StringArray& arguments, const juce::File& folder, juce::String& output)
{
    // The program resolves relative names against its working folder; the tests give absolute ones, and
    // the demo render lands in the current folder, so run it from inside the scratch folder.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    folder.setAsCurrentWorkingDirectory();
    juce::ChildProcess process;
    juce::StringArray command{BRIXOLAN_RENDER_PROGRAM};
    command.addArray (arguments);
    const bool started = process.start (command);
    previous.setAsCurrentWorkingDirectory();

    if (!started)
    {
        output = "could not start " BRIXOLAN_RENDER_PROGRAM;
        return -1;
    }

    output = process.readAllProcessOutput();

    if (!process.waitForProcessToFinish (60000))
        return -1;

    return (int)process.getExitCode();
}

/** Root mean square of one channel over [start, end) samples. */
inline double rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int end)
{
    start = juce::jlimit (0, buffer.getNumSamples(), start);
    end = juce::jlimit (start, buffer.getNumSamples(), end);

    if (end == start)
        return 0.0;

    double sum = 0.0;

    for (int i = start; i < end; ++i)
        sum += (double)buffer.getSample (channel, i) * buffer.getSample (channel, i);

    return std::sqrt (sum / (end - start));
}
} // namespace RenderTestHelpers

#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Opens an input audio file in any of the formats this build reads (WAV, AIFF, FLAC, Ogg Vorbis). */
class AudioFileInput
{
public:
    juce::Result open (const juce::File& file);

    juce::AudioFormatReader* getReader() const { return reader.get(); }

private:
    juce::AudioFormatManager formats;
    std::unique_ptr<juce::AudioFormatReader> reader;
};

/** Writes an audio file atomically: the samples go to a temporary file in the output's folder, which replaces
    the output only when commit() succeeds. Abandoning the object (or a failed commit) removes the temporary
    file and leaves any existing output untouched.
*/
class AtomicAudioFileWriter
{
public:
    ~AtomicAudioFileWriter();

    /** The format follows the file's extension: .wav 32-bit float, .aif/.aiff and .flac 24-bit, .ogg Vorbis;
        no extension gives 32-bit float WAV. Fails for other extensions and unwritable folders.
    */
    juce::Result open (const juce::File& file, double sampleRate, int numChannels);

    bool write (const juce::AudioBuffer<float>& block, int numSamples);

    /** Closes the file and moves it into place. */
    juce::Result commit();

    /** The format description used for the output, e.g. "WAV, 32-bit float". */
    juce::String getFormatDescription() const { return formatDescription; }

    /** True for extensions that open() knows. */
    static bool isSupportedOutputName (const juce::File& file);

private:
    juce::File target;
    std::unique_ptr<juce::TemporaryFile> temporary;
    std::unique_ptr<juce::AudioFormat> format;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::FileOutputStream* outputStream = nullptr; // owned by writer
    juce::String formatDescription;
};

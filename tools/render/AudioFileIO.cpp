#include "AudioFileIO.h"

juce::Result AudioFileInput::open (const juce::File& file)
{
    reader.reset();

    if (file.isDirectory())
        return juce::Result::fail ("the input is a folder, not an audio file: " + file.getFullPathName());

    if (!file.existsAsFile())
        return juce::Result::fail ("input file not found: " + file.getFullPathName());

    if (!file.hasReadAccess())
        return juce::Result::fail ("cannot read the input file " + file.getFullPathName());

    if (formats.getNumKnownFormats() == 0)
        formats.registerBasicFormats();

    reader.reset (formats.createReaderFor (file));

    if (reader == nullptr)
        return juce::Result::fail ("cannot read " + file.getFullPathName()
                                   + ": not a WAV, AIFF, FLAC or Ogg Vorbis file, or damaged");

    if (reader->numChannels < 1 || reader->numChannels > 2)
        return juce::Result::fail (file.getFileName() + " has " + juce::String (reader->numChannels)
                                   + " channels; only mono and stereo files can be processed");

    if (reader->sampleRate < 8000.0 || reader->sampleRate > 384000.0)
        return juce::Result::fail (file.getFileName() + " has an unusable sample rate ("
                                   + juce::String (reader->sampleRate) + " Hz)");

    return juce::Result::ok();
}

//==============================================================================
namespace
{
enum class OutputKind
{
    wav,
    aiff,
    flac,
    ogg,
    unknown
};

OutputKind outputKindOf (const juce::File& file)
{
    const auto extension = file.getFileExtension().toLowerCase();

    if (extension.isEmpty() || extension == ".wav")
        return OutputKind::wav;
    if (extension == ".aif" || extension == ".aiff")
        return OutputKind::aiff;
    if (extension == ".flac")
        return OutputKind::flac;
    if (extension == ".ogg")
        return OutputKind::ogg;

    return OutputKind::unknown;
}
} // namespace

AtomicAudioFileWriter::~AtomicAudioFileWriter()
{
    // The writer owns the stream into the temporary file; close it before the temporary file is deleted.
    writer.reset();
}

bool AtomicAudioFileWriter::isSupportedOutputName (const juce::File& file)
{
    return outputKindOf (file) != OutputKind::unknown;
}

juce::Result AtomicAudioFileWriter::open (const juce::File& file, double sampleRate, int numChannels)
{
    writer.reset();
    outputStream = nullptr;
    temporary.reset();
    target = file;

    int bitsPerSample = 24;
    int qualityIndex = 0;

    switch (outputKindOf (file))
    {
        case OutputKind::wav:
            format = std::make_unique<juce::WavAudioFormat>();
            bitsPerSample = 32;
            formatDescription = "WAV, 32-bit float";
            break;
        case OutputKind::aiff:
            format = std::make_unique<juce::AiffAudioFormat>();
            formatDescription = "AIFF, 24-bit";
            break;
        case OutputKind::flac:
            format = std::make_unique<juce::FlacAudioFormat>();
            formatDescription = "FLAC, 24-bit";
            break;
        case OutputKind::ogg:
            format = std::make_unique<juce::OggVorbisAudioFormat>();
            bitsPerSample = 32;
            qualityIndex = format->getQualityOptions().indexOf ("256 kbps");
            formatDescription = "Ogg Vorbis, 256 kbps";
            break;
        case OutputKind::unknown:
        default:
            return juce::Result::fail ("cannot write \"" + file.getFileExtension()
                                       + "\" files; name the output .wav, "
                                         ".aif, .aiff, .flac or .ogg");
    }

    if (file.isDirectory())
        return juce::Result::fail ("the output is a folder: " + file.getFullPathName());

    const auto folder = file.getParentDirectory();

    if (!folder.isDirectory())
        return juce::Result::fail ("the output folder does not exist: " + folder.getFullPathName());

    if (file.existsAsFile() && !file.hasWriteAccess())
        return juce::Result::fail ("the output file is write-protected: " + file.getFullPathName());

    temporary = std::make_unique<juce::TemporaryFile> (file, juce::TemporaryFile::useHiddenFile);
    auto stream = std::make_unique<juce::FileOutputStream> (temporary->getFile());

    if (!stream->openedOk())
    {
        temporary.reset();
        return juce::Result::fail ("cannot write into the output folder " + folder.getFullPathName());
    }

    writer.reset (format->createWriterFor (stream.get(),
                                           sampleRate,
                                           (unsigned int)numChannels,
                                           bitsPerSample,
                                           {},
                                           juce::jmax (0, qualityIndex)));

    if (writer == nullptr)
    {
        stream.reset();
        temporary.reset();
        return juce::Result::fail ("cannot write " + formatDescription + " at " + juce::String (sampleRate)
                                   + " Hz with " + juce::String (numChannels) + " channels");
    }

    outputStream = stream.release(); // now owned by the writer
    return juce::Result::ok();
}

bool AtomicAudioFileWriter::write (const juce::AudioBuffer<float>& block, int numSamples)
{
    return writer != nullptr && writer->writeFromAudioSampleBuffer (block, 0, numSamples);
}

juce::Result AtomicAudioFileWriter::commit()
{
    if (writer == nullptr || temporary == nullptr)
        return juce::Result::fail ("no output is open");

    // Some writers only finish their headers when they are deleted; the stream's status tells of write errors
    // (a full disk) that happened before.
    writer->flush();
    const bool streamOk = outputStream->getStatus().wasOk();
    writer.reset();
    outputStream = nullptr;

    const auto written = temporary->getFile();

    if (!streamOk || written.getSize() == 0)
        return juce::Result::fail ("could not finish writing " + target.getFullPathName());

    if (!temporary->overwriteTargetFileWithTemporary())
        return juce::Result::fail ("could not replace " + target.getFullPathName());

    temporary.reset();
    return juce::Result::ok();
}

/*
 * Turns a Standard MIDI File into channel messages sorted by sample position. read() checks, opens
 * and parses the file, then schedule() works on a copy, merges every track and converts each
 * timestamp to a sample.
 */
#include "MidiFileSchedule.h"

#include <algorithm>

juce::Result MidiFileSchedule::read (const juce::File& file,
                                     double sampleRate,
                                     double tempo,
                                     std::vector<TimedMidiMessage>& messages)
{
    if (!file.existsAsFile())
        return juce::Result::fail ("MIDI file not found: " + file.getFullPathName());

    juce::FileInputStream stream (file);

    if (!stream.openedOk())
        return juce::Result::fail ("cannot read the MIDI file " + file.getFullPathName());

    juce::MidiFile midiFile;
    int fileType = 0;

    if (!midiFile.readFrom (stream, true, &fileType))
        return juce::Result::fail ("not a standard MIDI file: " + file.getFullPathName());

    messages = schedule (midiFile, sampleRate, tempo);
    return juce::Result::ok();
}

std::vector<TimedMidiMessage> MidiFileSchedule::schedule (const juce::MidiFile& source, double sampleRate, double tempo)
{
    // A copy is needed because converting timestamps to seconds changes the file.
    juce::MidiFile midiFile (source);
    juce::MidiMessageSequence tempoEvents;
    midiFile.findAllTempoEvents (tempoEvents);

    const short timeFormat = midiFile.getTimeFormat();
    // Seconds come from the file's own tempo map when it has tempo events or SMPTE timing (a
    // non-positive format). Otherwise ticks follow the given tempo: 960 ticks at 480 per quarter
    // and 120 bpm is 1 s, which is sample 44100 at 44100 Hz.
    const bool ownTiming = tempoEvents.getNumEvents() > 0 || timeFormat <= 0;

    if (ownTiming)
        midiFile.convertTimestampTicksToSeconds();

    std::vector<TimedMidiMessage> messages;

    for (int track = 0; track < midiFile.getNumTracks(); ++track)
    {
        for (const auto* holder : *midiFile.getTrack (track))
        {
            const auto& message = holder->message;

            if (message.isMetaEvent() || message.isSysEx())
                continue;

            const double seconds =
                ownTiming ? message.getTimeStamp() : message.getTimeStamp() / (double)timeFormat * 60.0 / tempo;
            // Negative times land on sample 0.
            const auto position = (juce::int64)std::llround (juce::jmax (0.0, seconds) * sampleRate);
            messages.push_back ({position, message});
        }
    }

    // Stable, so messages at the same sample keep their order within the file.
    std::stable_sort (messages.begin(),
                      messages.end(),
                      [] (const TimedMidiMessage& a, const TimedMidiMessage& b)
                      { return a.samplePosition < b.samplePosition; });
    return messages;
}

#pragma once

#include "BlockHost.h"

/** Reads a Standard MIDI File and places its channel messages at sample positions. Tracks are merged. A file
    with tempo events (or SMPTE timing) keeps its own timing; a file without them plays at the given tempo,
    as a DAW plays an imported MIDI clip at the project tempo.
*/
class MidiFileSchedule
{
public:
    /** Fills messages sorted by position; meta and system-exclusive events are left out. */
    static juce::Result
        read (const juce::File& file, double sampleRate, double tempo, std::vector<TimedMidiMessage>& messages);

    /** The same from an already parsed file. */
    static std::vector<TimedMidiMessage> schedule (const juce::MidiFile& midiFile, double sampleRate, double tempo);
};

#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

/** Turns taps on a button into an interval: the mean of the last four intervals, restarting when a tap comes
    more than twice the mean after the previous one. */
class TempoTapDetector
{
public:
    /** A tap at the given time (milliseconds); the mean interval, or 0 when the tap (re)started the count. */
    int tap (juce::uint32 nowMs);
    void reset();

private:
    juce::uint32 lastTap = 0;
    int average = 0;
    std::array<int, 4> intervals{};
    int position = 0;
    int count = 0;
};

/** The note values a tapped interval snaps to while the delay follows the host's tempo. */
namespace TempoTapNotes
{
struct NoteEntry
{
    juce::String duration, scale;
    double length = 0.0; // in whole notes
};

/** "1/64" to "1/8", each "Full", "Dotted" and "Triplet", shortest first. */
std::vector<NoteEntry> createNoteTable();
/** The entry nearest to a length in whole notes (the first of equally near ones); none for an empty table. */
const NoteEntry* findNearestNote (const std::vector<NoteEntry>& table, double length);
} // namespace TempoTapNotes

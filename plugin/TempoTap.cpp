/*
 * Turns button taps with millisecond timestamps into a mean tap interval, kept in a four-slot ring
 * that restarts after a long gap, and snaps tapped lengths to note values. tap writes each new
 * interval at position, advances position around the ring, and averages only the slots filled so
 * far. createNoteTable builds twelve duration and scale combinations sorted by length, and
 * findNearestNote scans that table for the closest one.
 */
#include "plugin/TempoTap.h"

#include <algorithm>
#include <cmath>

int TempoTapDetector::tap (juce::uint32 now)
{
    // The count restarts on the first tap, or when the gap is more than twice the mean. For a mean
    // of 500, a gap of 1001 restarts the count and a gap of 1000 does not.
    if (lastTap == 0 || (count > 0 && (juce::int64)now - (juce::int64)lastTap > 2 * (juce::int64)average))
    {
        reset();
        // lastTap 0 means "no tap yet", so a tap at time 0 is stored as 1.
        lastTap = now == 0 ? 1 : now;
        return 0;
    }

    intervals[(size_t)position] = (int)(now - lastTap);
    lastTap = now;
    position = (position + 1) % (int)intervals.size();
    ++count;

    // Only the filled slots are averaged. After intervals of 500 and 520 the result is 510; from
    // the sixth interval on, only the last four count.
    const int used = juce::jmin (count, (int)intervals.size());
    juce::int64 sum = 0;

    for (int i = 0; i < used; ++i)
        sum += intervals[(size_t)i];

    average = (int)(sum / used);
    return average;
}

void TempoTapDetector::reset()
{
    lastTap = 0;
    average = 0;
    intervals.fill (0);
    position = 0;
    count = 0;
}

//==============================================================================
std::vector<TempoTapNotes::NoteEntry> TempoTapNotes::createNoteTable()
{
    // The length in whole notes is 1/(f·s·4). For example, 1/16 Full gives 1/16, Dotted gives
    // 3/32, and Triplet gives 1/24.
    const std::pair<const char*, double> durations[] = {{"1/64", 16.0}, {"1/32", 8.0}, {"1/16", 4.0}, {"1/8", 2.0}};
    const std::pair<const char*, double> scales[] = {{"Full", 1.0}, {"Dotted", 2.0 / 3.0}, {"Triplet", 1.5}};
    std::vector<NoteEntry> table;

    for (auto& [duration, f] : durations)
        for (auto& [scale, s] : scales)
            table.push_back ({duration, scale, 1.0 / (f * s * 4.0)});

    std::stable_sort (table.begin(),
                      table.end(),
                      [] (const NoteEntry& a, const NoteEntry& b) { return a.length < b.length; });
    return table;
}

const TempoTapNotes::NoteEntry* TempoTapNotes::findNearestNote (const std::vector<NoteEntry>& table, double length)
{
    const NoteEntry* best = nullptr;
    // The starting bound is 1000 whole notes. The strict comparison keeps the first of equally
    // near entries.
    double bestDifference = 1000.0;

    for (auto& entry : table)
    {
        const double difference = std::abs (entry.length - length);

        if (difference < bestDifference)
        {
            bestDifference = difference;
            best = &entry;
        }
    }

    return best;
}

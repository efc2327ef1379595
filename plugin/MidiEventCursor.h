#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Walks a block's MIDI events in sample order without copying them. */
class MidiEventCursor
{
public:
    void startBlock (const juce::MidiBuffer& buffer) noexcept
    {
        iterator = buffer.cbegin();
        end = buffer.cend();
    }

    /** True when the next unread event lies at this sample position (or an earlier one, which is handed out
        first so that events are never lost). */
    bool hasEventAt (int samplePosition) const noexcept
    {
        return iterator != end && (*iterator).samplePosition <= samplePosition;
    }

    juce::MidiMessageMetadata next() noexcept { return *iterator++; }

    void blockDone() noexcept { iterator = end = {}; }

    void reset() noexcept { blockDone(); }

private:
    juce::MidiBufferIterator iterator{}, end{};
};

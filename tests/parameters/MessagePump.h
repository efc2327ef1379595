#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own single-step dispatcher. The build forbids modal loops, which removes
// MessageManager::runDispatchLoopUntil, so the tests drive the message queue with this directly.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Delivers the messages posted to the test thread's message queue for about the given time. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

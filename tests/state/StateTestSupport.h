#pragma once

#include <juce_events/juce_events.h>

#include "parameters/BrixolanParameterManager.h"
#include "tests/state/ScratchFolder.h"

namespace juce
{
// JUCE's single-step dispatcher; the build forbids modal loops, which removes runDispatchLoopUntil.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);

} // namespace juce

namespace StateTest
{
/** Delivers every message already waiting on the test thread's queue (asynchronous updates). */
inline void deliverPendingMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

/** The product's parameter set, read from the embedded definition document. */
struct ProductParameters
{
    ProductParameters() { manager.loadDefinitions(); }

    Parameter& operator[] (const char* name)
    {
        auto* parameter = manager.getParameter (juce::String (name));
        jassert (parameter != nullptr);
        return *parameter;
    }

    BrixolanParameterManager manager;
};

inline juce::String bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block.toString();
}
} // namespace StateTest

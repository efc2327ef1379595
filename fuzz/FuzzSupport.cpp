/*
 * Helpers shared by the fuzz programs: input bytes decoded as text, one parameter set loaded once
 * per run, and a hard stop when an invariant breaks.
 */
#include "FuzzSupport.h"

#include "core/XmlInput.h"
#include "parameters/BrixolanParameterManager.h"

#include <cstdio>
#include <cstdlib>

namespace FuzzSupport
{
juce::String textFrom (const uint8_t* data, size_t size)
{
    return XmlInput::textFromBytes (data, size);
}

BrixolanParameterManager& productParameters()
{
    // Made on first call and never deleted, so every input of the run reuses the loaded
    // definitions.
    static auto* manager = []
    {
        auto* created = new BrixolanParameterManager();
        created->loadDefinitions();
        return created;
    }();

    return *manager;
}

void fail (const char* what)
{
    std::fprintf (stderr, "invariant broken: %s\n", what);
    std::abort();
}
} // namespace FuzzSupport

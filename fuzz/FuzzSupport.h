#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

class BrixolanParameterManager;

// The entry point that libFuzzer calls with each input; every fuzz program defines it.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);
// Called once before the first input by the programs that have set-up to do.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);

namespace FuzzSupport
{
/** The bytes decoded the way JUCE decodes a file read for XML parsing (byte-order marks, UTF-16, UTF-8). */
juce::String textFrom (const uint8_t* data, size_t size);

/** The product's parameter set, created once for the whole run. */
BrixolanParameterManager& productParameters();

/** Stops the run with a crash report: the input broke an invariant of the reader. */
[[noreturn]] void fail (const char* what);
} // namespace FuzzSupport

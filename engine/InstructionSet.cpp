/*
 * Finds out once which vector level the processor and operating system support, and lets a shared
 * limit cap what the engine uses. getSupported caches the detection in a function-local static;
 * getActive takes the lower of it and the limit, which starts at the top level, so no cap applies
 * until limitTo.
 */
#include "engine/InstructionSet.h"

#include <algorithm>
#include <atomic>

namespace InstructionSet
{
namespace
{
    Level detect() noexcept
    {
#if defined(__x86_64__) && defined(__GNUC__)
        // The checks include the operating system's support for saving the wider registers.
        __builtin_cpu_init();

        if (__builtin_cpu_supports ("avx512f"))
            return avx512;

        if (__builtin_cpu_supports ("avx2"))
            return avx2;
#endif

        return baseline;
    }

    // Relaxed ordering suffices: the limit is a lone value read on each query.
    std::atomic<int> limit{avx512};
} // namespace

Level getSupported() noexcept
{
    static const Level supported = detect();
    return supported;
}

// Example: avx2 supported and limit avx512 give avx2.
Level getActive() noexcept { return (Level)std::min ((int)getSupported(), limit.load (std::memory_order_relaxed)); }

void limitTo (Level level) noexcept { limit.store ((int)level, std::memory_order_relaxed); }

const char* getName (Level level) noexcept
{
    switch (level)
    {
        case avx512:
            return "AVX-512";
        case avx2:
            return "AVX2";
        case baseline:
        default:
            return "baseline";
    }
}
} // namespace InstructionSet

#pragma once

/** The widest vector instructions the engine's lane code may use, found out once from the processor.

    The baseline runs on every x86-64 processor (and on every other processor, where it is the only choice);
    the wider levels compute the same lanes in 256-bit or 512-bit vectors. Every level performs the same
    single-precision operations in the same order for each value, so all of them give the same samples.
*/
/* The lane code for the wider levels is the baseline's templates instantiated inside functions built for those
   levels with BRIXOLAN_TARGET ("avx2", "avx512f"); each inlines everything it calls. */
#if defined(__x86_64__) && defined(__GNUC__)
#define BRIXOLAN_WIDE_LANES 1
#define BRIXOLAN_TARGET(isa) __attribute__ ((target (isa), flatten))
#else
#define BRIXOLAN_WIDE_LANES 0
#endif

namespace InstructionSet
{
enum Level
{
    baseline = 0, // 128-bit vectors: SSE2 on x86-64
    avx2 = 1,     // 256-bit vectors
    avx512 = 2    // 512-bit vectors (AVX-512F)
};

/** The widest level the processor and the operating system support. */
Level getSupported() noexcept;

/** The level the engine uses: the supported one unless limited by limitTo. */
Level getActive() noexcept;

/** Uses no level above the given one (and never one the processor lacks), so that tests and benchmarks can
    run the narrower code on a processor that has the wider. Not for the audio thread while it processes.
*/
void limitTo (Level level) noexcept;

const char* getName (Level level) noexcept;
} // namespace InstructionSet

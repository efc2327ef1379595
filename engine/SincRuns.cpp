/*
 * Reads a ring buffer at fractional delays through a polyphase sinc kernel of 8, 16 or 32 taps.
 * read applies one kernel phase to a run of neighbouring reads. locateEach fills, for each read of
 * a gliding delay, a pointer to its kernel phase and a pointer to its first sample; readEach takes
 * those two arrays, so locateEach must run first. Each entry point picks the AVX-512, AVX2 or
 * four-lane path from InstructionSet::getActive(), and every wide path adds its products in the
 * four-lane code's grouping.
 */
#include "engine/SincRuns.h"

#include "engine/FilterLanes.h"
#include "engine/InstructionSet.h"

#include <cstdint>
#include <cstring>

// Built without fused multiply-adds (see CMakeLists.txt), so that every instruction set rounds as the baseline.

namespace
{
using FilterLanes::Float4;

/** One read at a time, four taps to a vector. */
template <int taps>
void readOneByOne (const float* kernelPhase, const float* samples, float* out, int count) noexcept
{
    // The kernel phase is loaded into taps / 4 vectors once, so each read loads only its samples.
    Float4 kernel[(size_t)taps / 4];
    std::memcpy (kernel, kernelPhase, sizeof (kernel));

    for (int j = 0; j < count; ++j)
    {
        Float4 lanes{};

        for (int t = 0; t < taps / 4; ++t)
        {
            Float4 x;
            // Read j touches samples j to j + taps - 1, so samples must hold count + taps - 1
            // values.
            std::memcpy (&x, samples + j + t * 4, sizeof (x));
            // Lane i adds taps i, i + 4, i + 8 ... in that order.
            lanes += kernel[t] * x;
        }

        // The wider paths reproduce this exact grouping of the four partial sums.
        out[j] = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    }
}

/** As many neighbouring reads as a vector has lanes at a time: partial sum k of every lane adds the products of
    taps k, k + 4 ... in the order readOneByOne adds them. The rest of the run is read one at a time.
*/
template <typename Float, int taps>
void readSideBySide (const float* kernelPhase, const float* samples, float* out, int count) noexcept
{
    constexpr int n = FilterLanes::laneCount<Float>;
    int j = 0;

    // Lane l of every vector here belongs to read j + l; a count below n skips straight to the
    // tail.
    for (; j + n <= count; j += n)
    {
        Float sums[4] = {};

        for (int t = 0; t < taps; t += 4)
        {
            for (int k = 0; k < 4; ++k)
            {
                Float x;
                // Loading from sample j + t + k puts tap t + k of read j + l in lane l, to be
                // multiplied by that tap's single coefficient.
                std::memcpy (&x, samples + j + t + k, sizeof (x));
                // Lane l of sums[k] collects taps k, k + 4 ... of read j + l, the same sequence as
                // lane k of readOneByOne.
                sums[k] += kernelPhase[t + k] * x;
            }
        }

        // Same pairing as readOneByOne's final sum.
        const Float result = (sums[0] + sums[1]) + (sums[2] + sums[3]);
        std::memcpy (out + j, &result, sizeof (result));
    }

    // The fewer than n reads that are left go one by one; when none are left, that loop does
    // nothing.
    readOneByOne<taps> (kernelPhase, samples + j, out + j, count - j);
}

template <typename Float>
void readSideBySide (int taps, const float* kernelPhase, const float* samples, float* out, int count) noexcept
{
    // Any tap count other than 8 or 16 is read as 32.
    switch (taps)
    {
        case 8:
            return readSideBySide<Float, 8> (kernelPhase, samples, out, count);
        case 16:
            return readSideBySide<Float, 16> (kernelPhase, samples, out, count);
        default:
            return readSideBySide<Float, 32> (kernelPhase, samples, out, count);
    }
}

/** One read of its own kernel phase and samples, four taps to a vector. */
template <int taps>
float dotProduct (const float* kernelPhase, const float* samples) noexcept
{
    // Starts from zero and adds in readOneByOne's lane order, so a read gives the same value
    // through either.
    Float4 lanes{};

    for (int t = 0; t < taps; t += 4)
    {
        Float4 c, x;
        std::memcpy (&c, kernelPhase + t, sizeof (c));
        std::memcpy (&x, samples + t, sizeof (x));
        lanes += c * x;
    }

    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

template <int taps>
void readEachAlone (const float* const* kernelPhases, const float* const* samples, float* out, int count) noexcept
{
    // Each read has its own kernel phase and sample start, as locateEach fills them.
    for (int j = 0; j < count; ++j)
        out[j] = dotProduct<taps> (kernelPhases[j], samples[j]);
}

/** Where to find count reads of a gliding delay (SincRuns::locateEach), as many side by side as Double has lanes;
    Int and Pointer are the vectors of as many 32-bit and 64-bit integers.
*/
struct Glide
{
    // These mirror locateEach's arguments; kernelPhases and samples are output arrays of count
    // entries each.
    int taps, phases;
    const float* buffer;
    const float* coefficients;
    const double* delays;
    int delayStride;
    double offset;
    int at, ringStart, ringLength;
    const float** kernelPhases;
    const float** samples;
    int count;

    /** Read j alone, as the feedback line finds a read. */
    void locateOne (int j) const noexcept
    {
        // The write position at + j, wrapped once into [ringStart, ringStart + ringLength); for
        // example, ringStart 0, ringLength 1000, at 998 and j 3 give 1.
        const int w = at + j < ringStart + ringLength ? at + j : at + j - ringLength;
        // Read j's delay lies delayStride values after read j - 1's delay.
        double position = (double)w - delays[(size_t)j * (size_t)delayStride] - offset;

        // Only a single ring length is added back.
        if (position < 0.0)
            position += (double)ringLength;

        // Truncation is the floor here, since position is not negative; for example, position
        // 12.25 with 64 phases gives index 12 and phase 16.
        int index = (int)position;
        const int phase = (int)((position - index) * phases);

        // A read whose taps would run past the ring's end starts up to taps samples before
        // ringStart instead; for example, with ringStart 32, ringLength 1000 and taps 32, index
        // 1010 becomes 10, and samples 10 to 31 then stand for ring positions 1010 to 1031.
        if (index > ringLength + ringStart - taps)
            index -= ringLength;

        // Coefficients are stored phase after phase, taps floats to a phase.
        kernelPhases[j] = coefficients + phase * taps;
        samples[j] = buffer + index;
    }

    template <typename Double, typename Int, typename Pointer>
    void locate() const noexcept
    {
        // Lanes per vector: 2, 4 or 8 doubles for the baseline, AVX2 and AVX-512 calls.
        constexpr int n = (int)(sizeof (Double) / sizeof (double));
        using Mask = decltype (Double{} < Double{});
        using IntMask = decltype (Int{} < Int{});
        // Blends by bit mask, since a comparison gives all ones or all zeros per lane; both values
        // are reinterpreted as the mask's integer type and back.
        auto select = [] (auto mask, auto whenTrue, auto otherwise)
        {
            using Vector = decltype (whenTrue);
            using Bits = decltype (mask);
            return (Vector)((mask & (Bits)whenTrue) | (~mask & (Bits)otherwise));
        };

        Int steps{};

        for (int l = 0; l < n; ++l)
            steps[l] = l;

        int j = 0;

        for (; j + n <= count; j += n)
        {
            // Lane l holds at + j + l, wrapped as locateOne wraps it.
            Int w = at + j + steps;
            w = select ((IntMask)(w >= ringStart + ringLength), w - ringLength, w);
            Double delay;

            // The stride forces the delays to be gathered one at a time.
            for (int l = 0; l < n; ++l)
                delay[l] = delays[(size_t)(j + l) * (size_t)delayStride];

            // Each step below does locateOne's arithmetic per lane; conversion to Int truncates
            // toward zero as locateOne's casts do, so both give the same index and phase.
            Double position = __builtin_convertvector(w, Double) - delay - offset;
            position = select ((Mask)(position < 0.0), position + (double)ringLength, position);
            Int index = __builtin_convertvector(position, Int);
            const Int phase =
                __builtin_convertvector((position - __builtin_convertvector(index, Double)) * (double)phases, Int);
            index = select ((IntMask)(index > ringLength + ringStart - taps), index - ringLength, index);

            // Addresses as 64-bit integers: the phase's taps and the read's first sample.
            const Pointer kernels = (std::intptr_t)coefficients
                                    + __builtin_convertvector(phase * taps, Pointer) * (std::intptr_t)sizeof (float);
            const Pointer firsts =
                (std::intptr_t)buffer + __builtin_convertvector(index, Pointer) * (std::intptr_t)sizeof (float);
            // Pointer lanes are as wide as a pointer, so n pointers are written at once.
            std::memcpy (kernelPhases + j, &kernels, sizeof (kernels));
            std::memcpy (samples + j, &firsts, sizeof (firsts));
        }

        for (; j < count; ++j)
            locateOne (j);
    }
};

using Double2 = double __attribute__ ((vector_size (16)));
using Int2 = int __attribute__ ((vector_size (8)));
using Pointer2 = std::intptr_t __attribute__ ((vector_size (16)));

#if BRIXOLAN_WIDE_LANES
using FilterLanes::Float16;

BRIXOLAN_TARGET ("avx2")
void locateAvx2 (const Glide& glide) noexcept
{
    glide.locate<double __attribute__ ((vector_size (32))),
                 int __attribute__ ((vector_size (16))),
                 std::intptr_t __attribute__ ((vector_size (32)))>();
}

BRIXOLAN_TARGET ("avx512f")
void locateAvx512 (const Glide& glide) noexcept
{
    glide.locate<double __attribute__ ((vector_size (64))),
                 int __attribute__ ((vector_size (32))),
                 std::intptr_t __attribute__ ((vector_size (64)))>();
}

/** Four vectors of four 4-tap pieces each (p[r] holding pieces 0 ... 3 of read r) become four vectors of one piece
    of every read (t[m] holding piece m of reads 0 ... 3).
*/
BRIXOLAN_TARGET ("avx512f")
inline void transposePieces (const Float16 (&p)[4], Float16 (&t)[4]) noexcept
{
    // s0 holds pieces 0 and 1 of reads 0 and 1, interleaved as r0p0, r1p0, r0p1, r1p1; s1 holds
    // pieces 2 and 3 of the same reads; s2 and s3 do the same for reads 2 and 3.
    const Float16 s0 = __builtin_shufflevector (p[0], p[1], 0, 1, 2, 3, 16, 17, 18, 19, 4, 5, 6, 7, 20, 21, 22, 23);
    const Float16 s1 =
        __builtin_shufflevector (p[0], p[1], 8, 9, 10, 11, 24, 25, 26, 27, 12, 13, 14, 15, 28, 29, 30, 31);
    const Float16 s2 = __builtin_shufflevector (p[2], p[3], 0, 1, 2, 3, 16, 17, 18, 19, 4, 5, 6, 7, 20, 21, 22, 23);
    const Float16 s3 =
        __builtin_shufflevector (p[2], p[3], 8, 9, 10, 11, 24, 25, 26, 27, 12, 13, 14, 15, 28, 29, 30, 31);
    // Joining the matching halves of s0 and s2, or of s1 and s3, gives one piece of all four reads
    // in read order.
    t[0] = __builtin_shufflevector (s0, s2, 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
    t[1] = __builtin_shufflevector (s0, s2, 8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31);
    t[2] = __builtin_shufflevector (s1, s3, 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
    t[3] = __builtin_shufflevector (s1, s3, 8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31);
}

/** Four reads at a time: the products of each read's sixteen taps fill a vector, the pieces of four products
    are transposed so that quarter r of a vector sums read r's pieces in dotProduct's order, and each quarter's
    four partial sums are added pairwise as there.
*/
template <int taps>
BRIXOLAN_TARGET ("avx512f")
void readEachFourAtATime (const float* const* kernelPhases, const float* const* samples, float* out, int count) noexcept
{
    // With sixteen-wide vectors, 16 taps take one pass of the loop below and 32 taps take two.
    static_assert (taps % 16 == 0, "sixteen taps to a vector");
    int j = 0;

    for (; j + 4 <= count; j += 4)
    {
        Float16 sums{};

        // Lane i of quarter r of sums adds taps i, i + 4, i + 8 ... of read r in order, the
        // sequence of dotProduct's lane i.
        for (int half = 0; half < taps; half += 16)
        {
            Float16 products[4], pieces[4];

            for (int r = 0; r < 4; ++r)
            {
                Float16 c, x;
                std::memcpy (&c, kernelPhases[j + r] + half, sizeof (c));
                std::memcpy (&x, samples[j + r] + half, sizeof (x));
                products[r] = c * x;
            }

            transposePieces (products, pieces);

            for (int m = 0; m < 4; ++m)
                sums += pieces[m];
        }

        // Lane 4r of pairs holds partial sums 0 + 1 of read r, so lane 4r of totals gets (0 + 1) +
        // (2 + 3), dotProduct's grouping; the other lanes go unused.
        const Float16 pairs =
            sums + __builtin_shufflevector (sums, sums, 1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
        const Float16 totals =
            pairs + __builtin_shufflevector (pairs, pairs, 2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13);

        for (int r = 0; r < 4; ++r)
            out[j + r] = totals[r * 4];
    }

    // Up to three reads are left, and they go alone.
    readEachAlone<taps> (kernelPhases + j, samples + j, out + j, count - j);
}

BRIXOLAN_TARGET ("avx2")
void readAvx2 (int taps, const float* kernelPhase, const float* samples, float* out, int count) noexcept
{
    readSideBySide<FilterLanes::Float8> (taps, kernelPhase, samples, out, count);
}

BRIXOLAN_TARGET ("avx512f")
void readAvx512 (int taps, const float* kernelPhase, const float* samples, float* out, int count) noexcept
{
    readSideBySide<FilterLanes::Float16> (taps, kernelPhase, samples, out, count);
}
#endif
} // namespace

namespace SincRuns
{
void read (int taps, const float* kernelPhase, const float* samples, float* out, int count) noexcept
{
#if BRIXOLAN_WIDE_LANES
    // The wide paths are used only when built in; otherwise, or on a baseline processor, the
    // four-lane code below runs.
    switch (InstructionSet::getActive())
    {
        case InstructionSet::avx512:
            return readAvx512 (taps, kernelPhase, samples, out, count);
        case InstructionSet::avx2:
            return readAvx2 (taps, kernelPhase, samples, out, count);
        case InstructionSet::baseline:
        default:
            break;
    }
#endif

    switch (taps)
    {
        case 8:
            return readOneByOne<8> (kernelPhase, samples, out, count);
        case 16:
            return readOneByOne<16> (kernelPhase, samples, out, count);
        default:
            return readOneByOne<32> (kernelPhase, samples, out, count);
    }
}

void readEach (int taps, const float* const* kernelPhases, const float* const* samples, float* out, int count) noexcept
{
#if BRIXOLAN_WIDE_LANES
    // Eight taps cannot fill a sixteen-wide vector, and AVX2 has no path of its own here, so both
    // fall to readEachAlone.
    if (InstructionSet::getActive() == InstructionSet::avx512 && taps != 8)
        return taps == 16 ? readEachFourAtATime<16> (kernelPhases, samples, out, count)
                          : readEachFourAtATime<32> (kernelPhases, samples, out, count);
#endif

    switch (taps)
    {
        case 8:
            return readEachAlone<8> (kernelPhases, samples, out, count);
        case 16:
            return readEachAlone<16> (kernelPhases, samples, out, count);
        default:
            return readEachAlone<32> (kernelPhases, samples, out, count);
    }
}

void locateEach (int taps,
                 int phases,
                 const float* buffer,
                 const float* coefficients,
                 const double* delays,
                 int delayStride,
                 double offset,
                 int at,
                 int ringStart,
                 int ringLength,
                 const float** kernelPhases,
                 const float** samples,
                 int count) noexcept
{
    // Bundles the arguments so that one struct drives every lane width.
    const Glide glide{taps,
                      phases,
                      buffer,
                      coefficients,
                      delays,
                      delayStride,
                      offset,
                      at,
                      ringStart,
                      ringLength,
                      kernelPhases,
                      samples,
                      count};

#if BRIXOLAN_WIDE_LANES
    switch (InstructionSet::getActive())
    {
        case InstructionSet::avx512:
            return locateAvx512 (glide);
        case InstructionSet::avx2:
            return locateAvx2 (glide);
        case InstructionSet::baseline:
        default:
            break;
    }
#endif

    glide.locate<Double2, Int2, Pointer2>();
}
} // namespace SincRuns

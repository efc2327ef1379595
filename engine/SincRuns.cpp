#include "engine/SincRuns.h"

#include "engine/FilterLanes.h"
#include "engine/InstructionSet.h"

#include <cstring>

// Built without fused multiply-adds (see CMakeLists.txt), so that every instruction set rounds as the baseline.
#if defined(__x86_64__) && defined(__GNUC__)
    #define BRIXOLAN_WIDE_LANES 1
    #define BRIXOLAN_TARGET(isa) __attribute__ ((target (isa), flatten))
#else
    #define BRIXOLAN_WIDE_LANES 0
#endif

namespace
{
using FilterLanes::Float4;

/** One read at a time, four taps to a vector. */
template <int taps>
void readEach (const float* kernelPhase, const float* samples, float* out, int count) noexcept
{
    Float4 kernel[(size_t)taps / 4];
    std::memcpy (kernel, kernelPhase, sizeof (kernel));

    for (int j = 0; j < count; ++j)
    {
        Float4 lanes{};

        for (int t = 0; t < taps / 4; ++t)
        {
            Float4 x;
            std::memcpy (&x, samples + j + t * 4, sizeof (x));
            lanes += kernel[t] * x;
        }

        out[j] = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    }
}

/** As many neighbouring reads as a vector has lanes at a time: partial sum k of every lane adds the products of
    taps k, k + 4 ... in the order readEach adds them. The rest of the run is read one at a time.
*/
template <typename Float, int taps>
void readSideBySide (const float* kernelPhase, const float* samples, float* out, int count) noexcept
{
    constexpr int n = FilterLanes::laneCount<Float>;
    int j = 0;

    for (; j + n <= count; j += n)
    {
        Float sums[4] = {};

        for (int t = 0; t < taps; t += 4)
        {
            for (int k = 0; k < 4; ++k)
            {
                Float x;
                std::memcpy (&x, samples + j + t + k, sizeof (x));
                sums[k] += kernelPhase[t + k] * x;
            }
        }

        const Float result = (sums[0] + sums[1]) + (sums[2] + sums[3]);
        std::memcpy (out + j, &result, sizeof (result));
    }

    readEach<taps> (kernelPhase, samples + j, out + j, count - j);
}

template <typename Float>
void readSideBySide (int taps, const float* kernelPhase, const float* samples, float* out, int count) noexcept
{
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

#if BRIXOLAN_WIDE_LANES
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
            return readEach<8> (kernelPhase, samples, out, count);
        case 16:
            return readEach<16> (kernelPhase, samples, out, count);
        default:
            return readEach<32> (kernelPhase, samples, out, count);
    }
}
} // namespace SincRuns

/*
 * Applies a gain and Saturation::saturate to a whole buffer, using sixteen, eight or four lanes as
 * the active instruction set allows and finishing leftovers one value at a time, so each output
 * equals saturating that value alone.
 */
#include "engine/Saturation.h"

#include "engine/InstructionSet.h"

#include <cstring>

// Built without fused multiply-adds (see CMakeLists.txt), so that every instruction set rounds as the baseline.

namespace
{
template <typename Float>
void saturateIn (float gain, const float* in, float* out, int count) noexcept
{
    constexpr int n = FilterLanes::laneCount<Float>;
    int j = 0;

    // Only whole vectors go through here; a count below n, zero or negative goes straight to the
    // tail.
    for (; j + n <= count; j += n)
    {
        Float x;
        // memcpy loads and stores without alignment, so in and out need no vector alignment.
        std::memcpy (&x, in + j, sizeof (x));
        x = Saturation::saturate (gain * x);
        std::memcpy (out + j, &x, sizeof (x));
    }

    // Each leftover runs through lane 0 of the four-lane code, which gives the same value as any
    // wide lane.
    for (; j < count; ++j)
        out[j] = Saturation::saturate (gain * in[j]);
}

#if BRIXOLAN_WIDE_LANES
BRIXOLAN_TARGET ("avx2") void saturateAvx2 (float gain, const float* in, float* out, int count) noexcept
{
    saturateIn<FilterLanes::Float8> (gain, in, out, count);
}

BRIXOLAN_TARGET ("avx512f") void saturateAvx512 (float gain, const float* in, float* out, int count) noexcept
{
    saturateIn<FilterLanes::Float16> (gain, in, out, count);
}
#endif
} // namespace

namespace Saturation
{
void saturateEach (float gain, const float* in, float* out, int count) noexcept
{
#if BRIXOLAN_WIDE_LANES
    switch (InstructionSet::getActive())
    {
        case InstructionSet::avx512:
            return saturateAvx512 (gain, in, out, count);
        case InstructionSet::avx2:
            return saturateAvx2 (gain, in, out, count);
        case InstructionSet::baseline:
        default:
            break;
    }
#endif

    saturateIn<FilterLanes::Float4> (gain, in, out, count);
}
} // namespace Saturation

#pragma once

#include "engine/FilterLanes.h"

/** The soft limit of the feedback path, tanh(x) written as 1 - 2 / (e^2x + 1), which saturates cleanly to +-1.

    e^y is computed here rather than by the C library so that four values can be computed at once and so that
    a single value (lane 0 of the same code) gives exactly the same result: the feedback lines compute it both
    ways. The argument is reduced to y = n ln2 + r with |r| <= ln2 / 2 (ln2 split in two parts so that n ln2 is
    exact), e^r comes from a degree-7 polynomial, and 2^n is put into the exponent. Relative error is within
    two units in the last place; arguments are clamped to [-87, 88], where 1 - 2 / (e^y + 1) is already +-1.
*/
namespace Saturation
{
/** e^y in every lane of a vector of floats (FilterLanes::Float4, or a wider one in code built for it). */
template <typename Float>
inline Float exponential (Float y) noexcept
{
    using Int = FilterLanes::MaskOf<Float>;
    using FilterLanes::select;

    y = select (y < -87.0f, Float{} - 87.0f, y);
    y = select (y > 88.0f, Float{} + 88.0f, y);

    const Float scaled = y * 1.44269504088896341f;
    const Int n = __builtin_convertvector(scaled + select (scaled < 0.0f, Float{} - 0.5f, Float{} + 0.5f), Int);
    const Float fn = __builtin_convertvector(n, Float);
    const Float r = (y - fn * 0.693359375f) + fn * 2.12194440e-4f;

    const Float p = ((((((1.9875691500e-4f * r + 1.3981999507e-3f) * r + 8.3334519073e-3f) * r + 4.1665795894e-2f) * r
                       + 1.6666665459e-1f)
                          * r
                      + 5.0000001201e-1f)
                         * (r * r)
                     + r)
                    + 1.0f;

    return p * (Float)((n + 127) << 23);
}

template <typename Float>
inline Float saturate (Float x) noexcept
{
    return 1.0f - 2.0f / (exponential (2.0f * x) + 1.0f);
}

inline float saturate (float x) noexcept { return saturate (FilterLanes::Float4{x, x, x, x})[0]; }

/** out[j] = saturate (gain * in[j]) for count values, as many side by side as the processor's vectors hold
    (InstructionSet); every value is the same as saturating it alone.
*/
void saturateEach (float gain, const float* in, float* out, int count) noexcept;
} // namespace Saturation

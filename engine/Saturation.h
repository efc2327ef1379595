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
inline FilterLanes::Float4 exponential (FilterLanes::Float4 y) noexcept
{
    using FilterLanes::Float4;
    using FilterLanes::Int4;
    using FilterLanes::select;

    y = select (y < -87.0f, Float4{} - 87.0f, y);
    y = select (y > 88.0f, Float4{} + 88.0f, y);

    const Float4 scaled = y * 1.44269504088896341f;
    const Int4 n = __builtin_convertvector(scaled + select (scaled < 0.0f, Float4{} - 0.5f, Float4{} + 0.5f), Int4);
    const Float4 fn = __builtin_convertvector(n, Float4);
    const Float4 r = (y - fn * 0.693359375f) + fn * 2.12194440e-4f;

    const Float4 p = ((((((1.9875691500e-4f * r + 1.3981999507e-3f) * r + 8.3334519073e-3f) * r + 4.1665795894e-2f) * r
                        + 1.6666665459e-1f)
                           * r
                       + 5.0000001201e-1f)
                          * (r * r)
                      + r)
                     + 1.0f;

    return p * (Float4)((n + 127) << 23);
}

inline FilterLanes::Float4 saturate (FilterLanes::Float4 x) noexcept
{
    return 1.0f - 2.0f / (exponential (2.0f * x) + 1.0f);
}

inline float saturate (float x) noexcept { return saturate (FilterLanes::Float4{x, x, x, x})[0]; }
} // namespace Saturation

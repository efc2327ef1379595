#pragma once

/** Four single-precision lanes, used wherever the engine computes channels, taps or samples side by side.
    Every lane performs exactly the scalar arithmetic of the value it holds, so the results are the same as
    one value at a time, only computed together.
*/
namespace FilterLanes
{
using Float4 = float __attribute__ ((vector_size (16)));
using Int4 = int __attribute__ ((vector_size (16)));

template <int a, int b, int c, int d>
inline Float4 shuffle (Float4 v) noexcept
{
#if defined(__clang__)
    return __builtin_shufflevector (v, v, a, b, c, d);
#else
    return __builtin_shuffle (v, Int4{a, b, c, d});
#endif
}

/** Picks lanes from a (0..3) and b (4..7). */
template <int a, int b, int c, int d>
inline Float4 shuffle (Float4 x, Float4 y) noexcept
{
#if defined(__clang__)
    return __builtin_shufflevector (x, y, a, b, c, d);
#else
    return __builtin_shuffle (x, y, Int4{a, b, c, d});
#endif
}

inline Float4 select (Int4 mask, Float4 whenSet, Float4 otherwise) noexcept
{
    return (Float4)(((Int4)whenSet & mask) | ((Int4)otherwise & ~mask));
}

/** A stereo pair in the lane layout used between the stages: {left, left, right, right}. */
inline Float4 pair (float left, float right) noexcept { return Float4{left, left, right, right}; }
} // namespace FilterLanes

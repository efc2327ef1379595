#pragma once

/** Four single-precision lanes, used wherever the engine computes channels, taps or samples side by side.
    Every lane performs exactly the scalar arithmetic of the value it holds, so the results are the same as
    one value at a time, only computed together.
*/
namespace FilterLanes
{
using Float4 = float __attribute__ ((vector_size (16)));
using Int4 = int __attribute__ ((vector_size (16)));

// Wider lanes for the levels of InstructionSet above the baseline; code built for the baseline computes them
// as several 128-bit vectors.
using Float8 = float __attribute__ ((vector_size (32)));
using Int8 = int __attribute__ ((vector_size (32)));
using Float16 = float __attribute__ ((vector_size (64)));
using Int16 = int __attribute__ ((vector_size (64)));

/** The number of lanes of a vector type, and the integer vector of masks for it. */
template <typename Vector>
constexpr int laneCount = (int)(sizeof (Vector) / sizeof (float));

template <typename Vector>
struct MaskType;
template <>
struct MaskType<Float4>
{
    using Type = Int4;
};
template <>
struct MaskType<Float8>
{
    using Type = Int8;
};
template <>
struct MaskType<Float16>
{
    using Type = Int16;
};

template <typename Vector>
using MaskOf = typename MaskType<Vector>::Type;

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

template <typename Vector>
inline Vector select (MaskOf<Vector> mask, Vector whenSet, Vector otherwise) noexcept
{
    using Mask = MaskOf<Vector>;
    return (Vector)(((Mask)whenSet & mask) | ((Mask)otherwise & ~mask));
}

/** A stereo pair in the lane layout used between the stages: {left, left, right, right}. */
inline Float4 pair (float left, float right) noexcept { return Float4{left, left, right, right}; }
} // namespace FilterLanes

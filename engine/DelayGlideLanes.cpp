/*
 * Works out, sample by sample, the delays of up to maxLanes smoothed lanes in vectors of doubles,
 * and reads a float ring at such delays with linear interpolation. prepare sizes the delay rows,
 * add appends lanes in order until clear, and run pads the last vector, picks the width from
 * InstructionSet::getActive and steps groups of up to four vectors through count samples, writing
 * each sample's row and the smoothers' end values back into lanes. getGlide then hands out
 * pointers into those rows (stride maxLanes) with the end values, so it belongs after run, and its
 * pointers see the next run's rows. readLinear packs its arguments into LinearReads and dispatches
 * the same way, finishing the reads that fill no whole vector one at a time.
 */
#include "engine/DelayGlideLanes.h"

#include "engine/InstructionSet.h"

#include <algorithm>
#include <cstring>

// Built without contraction of multiplications and additions into fused operations (see CMakeLists.txt), so that
// every instruction set rounds as ValueSmoother does.

namespace
{
using Double2 = double __attribute__ ((vector_size (16)));
using Double4 = double __attribute__ ((vector_size (32)));
using Double8 = double __attribute__ ((vector_size (64)));

// Doubles per vector: 2, 4 or 8.
template <typename Vector>
constexpr int laneCount = (int)(sizeof (Vector) / sizeof (double));

template <typename Vector>
inline Vector load (const double* source) noexcept
{
    Vector v;
    // Copying, not casting the pointer, lets the source lack the vector type's own alignment.
    std::memcpy (&v, source, sizeof (v));
    return v;
}

template <typename Vector>
inline void store (double* destination, Vector v) noexcept
{
    std::memcpy (destination, &v, sizeof (v));
}

/** whenTrue where the mask is set, otherwise otherwise, lane by lane. */
template <typename Vector, typename Mask>
inline Vector select (Mask mask, Vector whenTrue, Vector otherwise) noexcept
{
    static_assert (sizeof (Mask) == sizeof (Vector), "a mask as wide as the vector");
    // Vector comparisons give lanes of all ones or all zeros, so the bitwise blend takes each lane
    // whole from one side.
    return (Vector)((mask & (Mask)whenTrue) | (~mask & (Mask)otherwise));
}
} // namespace

/** The arguments of DelayGlideLanes::readLinear, and the reads themselves. */
struct LinearReads
{
    const float* buffer;
    const double* delays;
    int delayStride, at, ringStart, ringLength;
    float gain;
    float* out;
    int count;

    /** Read j alone. */
    float readOne (int j) const noexcept
    {
        // Wraps at most once: for ringStart 1, ringLength 100 and at 99, read 3 has w 102, which
        // becomes 2.
        const int w = at + j < ringStart + ringLength ? at + j : at + j - ringLength;
        // Gets its result as select does in read, so the two agree for every delay.
        const double delay = std::min (delays[(size_t)j * (size_t)delayStride], (double)ringLength);
        double position = (double)w - delay;

        // A delay of 0, or one too small to change w, reads the written sample without
        // interpolating.
        if (position == (double)w)
            return buffer[w] * gain;

        // Example: w 10 and delay 3.25 give position 6.75, read as buffer[6] + 0.75 * (buffer[7] -
        // buffer[6]), times gain.
        if (position < 1.0)
            position += (double)ringLength;

        const int index = (int)position;
        const float fraction = (float)(position - index);
        return (buffer[index] + (buffer[index + 1] - buffer[index]) * fraction) * gain;
    }

    /** As many reads side by side as Double has lanes; Int and Float have as many. */
    template <typename Double, typename Int, typename Float>
    void read() const noexcept
    {
        // Each pass handles n reads; the reads past the last whole vector go through readOne,
        // which has the same arithmetic.
        constexpr int n = laneCount<Double>;
        using Mask = decltype (Double{} < Double{});
        using FloatMask = decltype (Float{} < Float{});
        // Lane offsets 0 ... n - 1, added to at + j to give each lane its write position.
        Int steps{};

        for (int l = 0; l < n; ++l)
            steps[l] = l;

        const double length = (double)ringLength;
        int j = 0;

        for (; j + n <= count; j += n)
        {
            Int w = at + j + steps;
            w = select (w >= ringStart + ringLength, w - ringLength, w);
            Double delay;

            // Gathered one by one, since the delays lie delayStride apart.
            for (int l = 0; l < n; ++l)
                delay[l] = delays[(size_t)(j + l) * (size_t)delayStride];

            // Same operands and order as std::min (delay, length), which returns length only when
            // length < delay, so a NaN delay stays as it is in both.
            delay = select ((Mask)(length < delay), Double{} + length, delay); // std::min (delay, length)
            const Double written = __builtin_convertvector(w, Double);
            Double position = written - delay;
            // Taken before the wrap, as readOne tests position == w before adding ringLength.
            const Mask atWrite = position == written;
            position = select ((Mask)(position < 1.0), position + length, position);
            // The conversion truncates, as (int) does in readOne.
            Int index = __builtin_convertvector(position, Int);
            // The difference is taken in double and only then rounded to float, matching readOne.
            const Float fraction = __builtin_convertvector(position - __builtin_convertvector(index, Double), Float);

            // A read at the write position takes that sample alone: the pair before it is loaded, so that nothing
            // past the buffer is, and its second sample is the one.
            using IntMask = decltype (Int{} < Int{});
            index = select (__builtin_convertvector(atWrite, IntMask), w - 1, index);
            Float first, next;

            for (int l = 0; l < n; ++l)
            {
                first[l] = buffer[index[l]];
                next[l] = buffer[index[l] + 1];
            }

            const FloatMask useNext = __builtin_convertvector(atWrite, FloatMask);
            // On atWrite lanes next is buffer[w], the value readOne returns; the others blend as
            // readOne does, then gain multiplies both.
            const Float value = select (useNext, next, first + (next - first) * fraction) * gain;
            // Written through memcpy, since out carries no vector alignment.
            std::memcpy (out + j, &value, sizeof (value));
        }

        for (; j < count; ++j)
            out[j] = readOne (j);
    }
};

// The kernels and the per-instruction-set entry points, templated on the vector type so that one
// source serves every width.
struct DelayGlideLanes::Code
{
    /** Lanes first ... first + vectors * n - 1 through count samples, all vectors side by side. */
    template <typename Double, int vectors, bool twoSmoothers>
    static void runGroup (Lanes& lanes, double* delays, int first, int count) noexcept
    {
        // Each of up to four vectors keeps its own state in locals, so their steps for a sample
        // are independent of each other.
        constexpr int n = laneCount<Double>;
        Double value1[(size_t)vectors], value2[(size_t)vectors], target[(size_t)vectors], c1[(size_t)vectors],
            c2[(size_t)vectors], limit[(size_t)vectors];

        for (int v = 0; v < vectors; ++v)
        {
            const int lane = first + v * n;
            value1[v] = load<Double> (lanes.first.data() + lane);
            value2[v] = load<Double> (lanes.second.data() + lane);
            target[v] = load<Double> (lanes.target.data() + lane);
            c1[v] = load<Double> (lanes.firstCoefficient.data() + lane);
            c2[v] = load<Double> (lanes.secondCoefficient.data() + lane);
            limit[v] = load<Double> (lanes.limit.data() + lane);
        }

        const Double zero{};

        for (int i = 0; i < count; ++i)
        {
            // The delays of sample i start at i * maxLanes, the layout getGlide's stride relies
            // on.
            double* row = delays + (size_t)i * maxLanes + first;

            for (int v = 0; v < vectors; ++v)
            {
                // ValueSmoother::tick, the second smoother following the first's new value.
                value1[v] = value1[v] - (value1[v] - target[v]) * c1[v];
                Double delay = value1[v];

                if constexpr (twoSmoothers)
                {
                    value2[v] = value2[v] - (value2[v] - value1[v]) * c2[v];
                    // std::max (0.0, std::min (value, limit))
                    const Double bounded = select (limit[v] < value2[v], limit[v], value2[v]);
                    delay = select (zero < bounded, bounded, zero);
                }

                store (row + v * n, delay);
            }
        }

        // With one smoother value2 is written back unchanged.
        for (int v = 0; v < vectors; ++v)
        {
            store (lanes.first.data() + first + v * n, value1[v]);
            store (lanes.second.data() + first + v * n, value2[v]);
        }
    }

    /** Every lane up to size (rounded up to whole vectors), up to four vectors at a time. */
    template <typename Double, bool twoSmoothers>
    static void run (Lanes& lanes, double* delays, int size, int count) noexcept
    {
        constexpr int n = laneCount<Double>;

        for (int first = 0; first < size; first += 4 * n)
        {
            // Whole vectors left, at most four: with n 2 and size 20 the groups are 4, 4 and 2
            // vectors.
            switch (std::min (4, (size - first + n - 1) / n))
            {
                case 1:
                    runGroup<Double, 1, twoSmoothers> (lanes, delays, first, count);
                    break;
                case 2:
                    runGroup<Double, 2, twoSmoothers> (lanes, delays, first, count);
                    break;
                case 3:
                    runGroup<Double, 3, twoSmoothers> (lanes, delays, first, count);
                    break;
                default:
                    runGroup<Double, 4, twoSmoothers> (lanes, delays, first, count);
                    break;
            }
        }
    }

    // The kind becomes a template argument, so the sample loop has no branch on it.
    template <typename Double>
    static void run (Lanes& lanes, double* delays, Kind kind, int size, int count) noexcept
    {
        if (kind == twoSmoothers)
            run<Double, true> (lanes, delays, size, count);
        else
            run<Double, false> (lanes, delays, size, count);
    }

#if BRIXOLAN_WIDE_LANES
    // Instantiating the templates inside functions built for the wider instructions lets them
    // compile with those instructions.
    BRIXOLAN_TARGET ("avx2") static void readAvx2 (const LinearReads& reads) noexcept
    {
        reads.read<Double4, int __attribute__ ((vector_size (16))), float __attribute__ ((vector_size (16)))>();
    }

    BRIXOLAN_TARGET ("avx512f") static void readAvx512 (const LinearReads& reads) noexcept
    {
        reads.read<Double8, int __attribute__ ((vector_size (32))), float __attribute__ ((vector_size (32)))>();
    }

    BRIXOLAN_TARGET ("avx2")
    static void runAvx2 (Lanes& lanes, double* delays, Kind kind, int size, int count) noexcept
    {
        run<Double4> (lanes, delays, kind, size, count);
    }

    BRIXOLAN_TARGET ("avx512f")
    static void runAvx512 (Lanes& lanes, double* delays, Kind kind, int size, int count) noexcept
    {
        run<Double8> (lanes, delays, kind, size, count);
    }
#endif

    /** The vector width of the instruction set in use, in lanes. */
    static int getWidth() noexcept
    {
        // Doubles in a 512-, 256- or 128-bit vector.
        switch (InstructionSet::getActive())
        {
            case InstructionSet::avx512:
                return 8;
            case InstructionSet::avx2:
                return 4;
            case InstructionSet::baseline:
            default:
                return 2;
        }
    }
};

void DelayGlideLanes::prepare (int maxBlockSize)
{
    // A negative block size gives no room at all.
    capacity = std::max (maxBlockSize, 0);
    delays.assign ((size_t)capacity * maxLanes, 0.0);
}

int DelayGlideLanes::add (double first,
                          double second,
                          double target,
                          double firstCoefficient,
                          double secondCoefficient,
                          double limit) noexcept
{
    // Lanes are numbered from 0 in the order added; the returned lane is the one just filled.
    jassert (size < maxLanes);
    const auto lane = (size_t)size;
    lanes.first[lane] = first;
    lanes.second[lane] = second;
    lanes.target[lane] = target;
    lanes.firstCoefficient[lane] = firstCoefficient;
    lanes.secondCoefficient[lane] = secondCoefficient;
    lanes.limit[lane] = limit;
    return size++;
}

void DelayGlideLanes::run (int count) noexcept
{
    // The delay rows hold only capacity samples.
    jassert (count <= capacity);

    if (size == 0 || count <= 0)
        return;

    // The last vector is filled up with copies of the last lane (they compute the same values as it), so that
    // its unused lanes hold nothing that could stall the arithmetic.
    const int width = Code::getWidth();
    // Example: 5 lanes at width 4 pad to 8; maxLanes 32 is a multiple of every width, so the cap
    // never cuts a vector short.
    const int padded = std::min (maxLanes, (size + width - 1) / width * width);
    const auto last = (size_t)size - 1;

    for (auto lane = (size_t)size; lane < (size_t)padded; ++lane)
    {
        lanes.first[lane] = lanes.first[last];
        lanes.second[lane] = lanes.second[last];
        lanes.target[lane] = lanes.target[last];
        lanes.firstCoefficient[lane] = lanes.firstCoefficient[last];
        lanes.secondCoefficient[lane] = lanes.secondCoefficient[last];
        lanes.limit[lane] = lanes.limit[last];
    }

#if BRIXOLAN_WIDE_LANES
    // Each width uses the vectors it counted, so padded holds whole vectors.
    if (width == 8)
        return Code::runAvx512 (lanes, delays.data(), kind, padded, count);

    if (width == 4)
        return Code::runAvx2 (lanes, delays.data(), kind, padded, count);
#endif

    Code::run<Double2> (lanes, delays.data(), kind, padded, count);
}

void DelayGlideLanes::readLinear (const float* buffer,
                                  const double* delays,
                                  int delayStride,
                                  int at,
                                  int ringStart,
                                  int ringLength,
                                  float gain,
                                  float* out,
                                  int count) noexcept
{
    const LinearReads reads{buffer, delays, delayStride, at, ringStart, ringLength, gain, out, count};

#if BRIXOLAN_WIDE_LANES
    const int width = Code::getWidth();

    if (width == 8)
        return Code::readAvx512 (reads);

    if (width == 4)
        return Code::readAvx2 (reads);
#endif

    // Two ints and two floats per vector, one for each double lane.
    reads.read<Double2, int __attribute__ ((vector_size (8))), float __attribute__ ((vector_size (8)))>();
}

DelayGlide DelayGlideLanes::getGlide (int left, int right, int count) const noexcept
{
    jassert (left >= 0 && left < size && right >= 0 && right < size);
    DelayGlide glide;
    glide.count = count;
    // The delays of all lanes for one sample lie maxLanes apart.
    glide.stride = maxLanes;

    // Channel 0 is the left lane and channel 1 the right.
    for (const auto& [channel, lane] : {std::pair (0, (size_t)left), std::pair (1, (size_t)right)})
    {
        glide.delays[channel] = delays.data() + lane;
        glide.first[channel] = lanes.first[lane];
        glide.second[channel] = lanes.second[lane];
    }

    return glide;
}

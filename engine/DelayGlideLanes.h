#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

/** One line's delay glide through a block, worked out ahead of the line: each channel's delay for every sample
    and where its smoothers end.
*/
struct DelayGlide
{
    const double* delays[2] = {}; // sample i of a channel at delays[channel][i * stride]
    int stride = 0;
    double first[2] = {};  // the first smoother's values after the block
    double second[2] = {}; // the second smoother's, for glides of two smoothers in series
    int count = 0;         // samples worked out; 0 for none
};

/** The delay glides of many lines through one block, side by side: lane l is one channel of one line.

    A glide is a chain of dependent steps, sample after sample, that leaves the processor waiting on each one;
    many lines at a time keep it busy. Each lane performs exactly the double-precision operations of
    ValueSmoother::tick for its channel, in the same order, so the delays and the end values are the same as from
    ticking each line's smoothers alone. Two vectors of doubles in the baseline instruction set, four or eight
    where the processor has wider vectors (InstructionSet).
*/
class DelayGlideLanes
{
public:
    enum Kind
    {
        /** One smoother following the target; a sample's delay is its value (the position lines). */
        oneSmoother,
        /** A smoother following the target and a second following the first; a sample's delay is the second's
            value kept within 0 ... limit (the feedback lines).
        */
        twoSmoothers
    };

    static constexpr int maxLanes = 32;

    explicit DelayGlideLanes (Kind glideKind) noexcept
        : kind (glideKind)
    {
    }

    /** Room for the delays of blocks of up to maxBlockSize samples. Not for the audio thread. */
    void prepare (int maxBlockSize);

    /** Forgets every lane. */
    void clear() noexcept { size = 0; }

    /** A channel gliding from first (and second) toward target with the smoothers' coefficients. Returns the
        lane.
    */
    int add (double first,
             double second,
             double target,
             double firstCoefficient,
             double secondCoefficient,
             double limit) noexcept;

    int getSize() const noexcept { return size; }

    /** count samples of every lane; count may not exceed the prepared block size. */
    void run (int count) noexcept;

    /** count linear reads of a ring at gliding delays, times gain: read j at delays[j * delayStride] (at most
        ringLength) behind the write position w, which is at for the first read and one more for each next one,
        going on at ringStart after the ring's last position (ringStart + ringLength - 1). A delay of 0 reads
        buffer[w] itself; a position below 1 is read one ring later. The same values as reading one position at
        a time, found for several reads side by side.
    */
    static void readLinear (const float* buffer,
                            const double* delays,
                            int delayStride,
                            int at,
                            int ringStart,
                            int ringLength,
                            float gain,
                            float* out,
                            int count) noexcept;

    /** The glide of a line whose channels are the lanes left and right, after run. */
    DelayGlide getGlide (int left, int right, int count) const noexcept;

    /** The lanes' values, one array per field. */
    struct Lanes
    {
        alignas (64) std::array<double, maxLanes> first{};
        alignas (64) std::array<double, maxLanes> second{};
        alignas (64) std::array<double, maxLanes> target{};
        alignas (64) std::array<double, maxLanes> firstCoefficient{};
        alignas (64) std::array<double, maxLanes> secondCoefficient{};
        alignas (64) std::array<double, maxLanes> limit{};
    };

private:
    /** The lane code, built for every level of InstructionSet and chosen per call. */
    struct Code;

    Kind kind;
    Lanes lanes;
    int size = 0;
    // Sample i of lane l at delays[i * maxLanes + l], so that each sample's delays of all lanes are stored
    // together, as the vectors hold them.
    std::vector<double> delays;
    int capacity = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayGlideLanes)
};

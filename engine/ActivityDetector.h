#pragma once

#include "engine/SampleRateContext.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

/** Decides per channel whether a delay line holds anything worth computing.

    A line marks a channel when it writes a sample above 2^-16 into its ring. The channel then stays active for
    the hold time, counted in samples from that very sample, so that the line has read the sample back before
    it may fall silent, and after the hold for as long as a decaying envelope needs to fall from 1 to 2^-16
    (about 27 700 samples at 44.1 kHz), which lets filters and repeats that follow ring out. A loud output, or a
    wake, restarts only that envelope. The hold is the longer of the time set by the owner and the reach that
    the line sets from its delays, so a gliding delay cannot read a loud sample after the hold has run out.

    A plain value, copied into locals by the processing loops.
*/
class ActivityDetector
{
public:
    static constexpr float threshold = 1.52587e-5f;

    explicit ActivityDetector (SampleRateContext* sampleRateContext);

    /** Recomputes the hold and the envelope's length for the current rate and forgets all activity. */
    void reset() noexcept;

    void setHoldTime (double seconds) noexcept
    {
        holdTime = seconds;
        updateHold();
    }

    /** The longest distance, in samples, at which the line may still read a sample it wrote. */
    void setReach (int samples) noexcept
    {
        if (samples != reach)
        {
            reach = samples;
            updateHold();
        }
    }

    /** False when no reach up to maxReach would make a channel active: the line need not work out its reach. */
    bool canBeActive (int maxReach) const noexcept
    {
        return std::min (sinceLeft, sinceRight) < std::max (holdFromTime, (int64_t)maxReach) + release;
    }

    double getHoldTime() const noexcept { return holdTime; }
    int64_t getHoldSamples() const noexcept { return hold; }
    int64_t getReleaseSamples() const noexcept { return release; }

    void markLeft() noexcept { sinceLeft = 0; }
    void markRight() noexcept { sinceRight = 0; }

    /** Marks each channel whose written sample exceeds the threshold. */
    void check (float left, float right) noexcept
    {
        if (std::abs (left) > threshold)
            markLeft();

        if (std::abs (right) > threshold)
            markRight();
    }

    /** Restarts the envelope of each channel whose output sample exceeds the threshold. */
    void checkOutput (float left, float right) noexcept
    {
        if (std::abs (left) > threshold)
            sinceLeft = std::min (sinceLeft, hold);

        if (std::abs (right) > threshold)
            sinceRight = std::min (sinceRight, hold);
    }

    /** Both channels active with full envelopes, without restarting the hold time. */
    void wake() noexcept
    {
        sinceLeft = std::min (sinceLeft, hold);
        sinceRight = std::min (sinceRight, hold);
    }

    void tick() noexcept
    {
        ++sinceLeft;
        ++sinceRight;
    }

    /** Index of the last sample above the threshold, -1 when there is none. */
    static int findLastAbove (const float* samples, int count) noexcept
    {
        int i = count - 1;

        while (i >= 0 && !(std::abs (samples[i]) > threshold))
            --i;

        return i;
    }

    /** The same as check and tick for each pair of samples in turn. */
    void checkAndTick (const float* left, const float* right, int count) noexcept
    {
        step (count, findLastAbove (left, count), findLastAbove (right, count), -1, -1);
    }

    /** count ticks in which the last written samples above the threshold were at writtenLeft and writtenRight
        and the last such output samples at outputLeft and outputRight (-1 for none); the same as check,
        checkOutput and tick sample by sample.
    */
    void step (int count, int writtenLeft, int writtenRight, int outputLeft, int outputRight) noexcept
    {
        sinceLeft = stepChannel (sinceLeft, count, writtenLeft, outputLeft);
        sinceRight = stepChannel (sinceRight, count, writtenRight, outputRight);
    }

    bool isActive() const noexcept { return isLeftActive() || isRightActive(); }
    bool isLeftActive() const noexcept { return sinceLeft < hold + release; }
    bool isRightActive() const noexcept { return sinceRight < hold + release; }

private:
    void updateHold() noexcept
    {
        holdFromTime = (int64_t)std::ceil (holdTime * context->sampleRate);
        hold = std::max (holdFromTime, (int64_t)reach);
    }

    int64_t stepChannel (int64_t since, int count, int written, int output) const noexcept
    {
        if (written >= 0)
            since = -written;

        if (output > written)
            since = std::min (since + output, hold) - output;

        return since + count;
    }

    // Samples since each channel's last mark; a line that never sounded counts from long ago.
    static constexpr int64_t never = (int64_t)1 << 60;

    SampleRateContext* context = nullptr;
    int64_t sinceLeft = never;
    int64_t sinceRight = never;
    int64_t hold = 0;
    int64_t holdFromTime = 0;
    int64_t release = 0;
    double decay44k = 0.0004;
    double holdTime = 0.0;
    int reach = 0;
};

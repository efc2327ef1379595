#pragma once

#include "engine/SampleRateContext.h"

#include <juce_core/juce_core.h>

#include <cmath>

/** Decides per channel whether a delay line holds anything worth computing.

    A channel becomes active on any sample above 2^-16 and stays active for at least holdTime after the last
    one, then for as long as a decaying envelope needs to fall from 1 to 2^-16. A plain value, copied into
    locals by the processing loops.
*/
class ActivityDetector
{
public:
    static constexpr float threshold = 1.52587e-5f;

    explicit ActivityDetector (SampleRateContext* sampleRateContext);

    /** Recomputes the decay for the current rate and forgets all activity. */
    void reset() noexcept;

    void setHoldTime (double seconds) noexcept { holdTime = seconds; }
    double getHoldTime() const noexcept { return holdTime; }

    void markLeft() noexcept
    {
        activeLeft = true;
        envelopeLeft = 1.0;
        elapsed = 0.0;
    }

    void markRight() noexcept
    {
        activeRight = true;
        envelopeRight = 1.0;
        elapsed = 0.0;
    }

    /** Marks each channel whose sample exceeds the threshold. */
    void check (float left, float right) noexcept
    {
        if (std::abs (left) > threshold)
            markLeft();

        if (std::abs (right) > threshold)
            markRight();
    }

    /** Both channels active with full envelopes, without restarting the hold time. */
    void wake() noexcept
    {
        activeLeft = activeRight = true;
        envelopeLeft = envelopeRight = 1.0;
    }

    void tick() noexcept
    {
        envelopeLeft *= decay;
        envelopeRight *= decay;
        elapsed += context->samplePeriod;

        if (elapsed >= holdTime)
        {
            if (envelopeLeft < (double)threshold)
                activeLeft = false;

            if (envelopeRight < (double)threshold)
                activeRight = false;
        }
    }

    /** The same as check and tick for each pair of samples in turn.

        A mark overwrites its channel's state and restarts the elapsed time, so only the samples from the
        earlier of the two channels' last marks onward need to be stepped one by one. A channel without a
        mark in the block that is inactive with its envelope below the threshold stays so whatever the
        other channel does, so it is left as it is.
    */
    void checkAndTick (const float* left, const float* right, int count) noexcept;

    bool isActive() const noexcept { return activeLeft || activeRight; }
    bool isLeftActive() const noexcept { return activeLeft; }
    bool isRightActive() const noexcept { return activeRight; }

private:
    SampleRateContext* context = nullptr;
    bool activeLeft = false;
    bool activeRight = false;
    double envelopeLeft = 0.0;
    double envelopeRight = 0.0;
    double decay44k = 0.0004;
    double decay = 0.0;
    double holdTime = 0.0;
    double elapsed = 0.0;
};

#include "engine/ActivityDetector.h"

#include <algorithm>

ActivityDetector::ActivityDetector (SampleRateContext* sampleRateContext)
    : context (sampleRateContext)
{
    reset();
}

void ActivityDetector::reset() noexcept
{
    decay = 1.0 - decay44k * (double)context->rateFactorFloat;
    activeLeft = activeRight = false;
    envelopeLeft = envelopeRight = 0.0;
    elapsed = 0.0;
}

void ActivityDetector::checkAndTick (const float* left, const float* right, int count) noexcept
{
    auto lastMark = [count] (const float* samples)
    {
        int i = count - 1;

        while (i >= 0 && !(std::abs (samples[i]) > threshold))
            --i;

        return i;
    };

    const int lastLeft = lastMark (left);
    const int lastRight = lastMark (right);
    int start = 0;

    if (lastLeft >= 0 && lastRight >= 0)
        start = std::min (lastLeft, lastRight);
    else if (lastLeft >= 0 && !activeRight && envelopeRight < (double)threshold)
        start = lastLeft;
    else if (lastRight >= 0 && !activeLeft && envelopeLeft < (double)threshold)
        start = lastRight;

    for (int i = start; i < count; ++i)
    {
        check (left[i], right[i]);
        tick();
    }
}

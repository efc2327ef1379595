#include "engine/ActivityDetector.h"

ActivityDetector::ActivityDetector (SampleRateContext* sampleRateContext)
    : context (sampleRateContext)
{
    reset();
}

void ActivityDetector::reset() noexcept
{
    // Ticks of an envelope multiplied by decay each sample until it falls from 1 below the threshold.
    const double decay = 1.0 - decay44k * (double)context->rateFactorFloat;
    release = (int64_t)std::ceil (std::log ((double)threshold) / std::log (decay));
    updateHold();
    sinceLeft = sinceRight = never;
}

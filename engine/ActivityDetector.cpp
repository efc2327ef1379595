#include "engine/ActivityDetector.h"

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

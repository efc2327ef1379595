#include "engine/TapFilter.h"

#include <algorithm>
#include <cmath>
#include <limits>

StateVariableFilter::StateVariableFilter (SampleRateContext* sampleRateContext)
    : context (sampleRateContext)
{
    warpScale = 2.0f * context->sampleRateFloat * oversampling;
    reset();
}

void StateVariableFilter::reset() noexcept
{
    clearState();
    oversampledPeriod = context->samplePeriodFloat * inverseOversampling;
    warpScale = context->sampleRateFloat * 2.0f * oversampling;
    offsetDecay = 1.0f - 0.001f * context->rateFactorFloat;
    lastCutoff = lastResonance = std::numeric_limits<float>::quiet_NaN();
}

void StateVariableFilter::clearState() noexcept
{
    integrator1 = integrator2 = lastOutput = modeOffset = FilterLanes::Float4{};
}

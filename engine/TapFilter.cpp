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

void StateVariableFilter::updateCoefficients (float cutoff, float resonance) noexcept
{
    // Cutoff and resonance stop moving once their smoothers settle; the same inputs give the same coefficients.
    if (cutoff == lastCutoff && resonance == lastResonance)
        return;

    lastCutoff = cutoff;
    lastResonance = resonance;

    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    const float maximumFrequency = context->nyquistFloat * oversampling - 1.0f;

    // Clamped so that the prewarping tan() stays finite.
    omega = cutoff < 1.0e-5f ? twoPi * 1.0e-5f : twoPi * std::min (cutoff, maximumFrequency);
    warpedOmega = std::tan (omega * oversampledPeriod * 0.5f) * warpScale;
    g = oversampledPeriod * warpedOmega * 0.5f;
    halfDamping = 1.0f / ((resonance + dampingBias) * 2.0f);
    k = 2.0f * halfDamping;
    a1 = 1.0f / (g * g + (k * g + 1.0f));
}

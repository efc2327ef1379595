/*
 * Computes the state-variable filter's rate-dependent constants and, for a gliding cutoff and
 * resonance, per-sample g, k and a1 by the same arithmetic as updateCoefficients. reset takes its
 * constants from the sample-rate context and clears the state. computeGlide fills three arrays
 * that ticks later replay through setCoefficients.
 */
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
    // NaN never compares equal, so the first updateCoefficients after a reset always recomputes.
    lastCutoff = lastResonance = std::numeric_limits<float>::quiet_NaN();
}

void StateVariableFilter::clearState() noexcept
{
    integrator1 = integrator2 = lastOutput = modeOffset = FilterLanes::Float4{};
}

void StateVariableFilter::computeGlide (
    const float* cutoff, const float* resonance, float* gOut, float* kOut, float* a1Out, int count) noexcept
{
    // Returning here keeps the final call from reading cutoff[-1].
    if (count <= 0)
        return;

    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    const float maximumFrequency = context->nyquistFloat * oversampling - 1.0f;
    const float period = oversampledPeriod;
    const float scale = warpScale;
    const float bias = dampingBias;

    // In passes, so that everything but the tangent runs in vectors: the prewarping tangent's argument, the
    // tangents, then the coefficients.
    for (int i = 0; i < count; ++i)
    {
        const float w = cutoff[i] < 1.0e-5f ? twoPi * 1.0e-5f : twoPi * std::min (cutoff[i], maximumFrequency);
        gOut[i] = w * period * 0.5f;
    }

    for (int i = 0; i < count; ++i)
        gOut[i] = std::tan (gOut[i]);

    for (int i = 0; i < count; ++i)
    {
        // Same order of operations as updateCoefficients, so each value rounds identically.
        const float gValue = period * (gOut[i] * scale) * 0.5f;
        // Example: resonance 0.47 with bias 0.53 gives 1 / (1.0 * 2) = 0.5, so k = 1.
        const float kValue = 2.0f * (1.0f / ((resonance[i] + bias) * 2.0f));
        gOut[i] = gValue;
        kOut[i] = kValue;
        a1Out[i] = 1.0f / (gValue * gValue + (kValue * gValue + 1.0f));
    }

    // Leaves the filter's own coefficients and cache as for the last pair.
    updateCoefficients (cutoff[count - 1], resonance[count - 1]);
}

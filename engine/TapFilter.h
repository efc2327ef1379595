#pragma once

#include "engine/SampleRateContext.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

/** Four single-precision lanes. The filter carries both channels (and both allpass branches) side by side;
    every lane performs exactly the scalar arithmetic of its channel, so the results are the same as one
    channel at a time, only computed together.
*/
namespace FilterLanes
{
using Float4 = float __attribute__ ((vector_size (16)));
using Int4 = int __attribute__ ((vector_size (16)));

template <int a, int b, int c, int d>
inline Float4 shuffle (Float4 v) noexcept
{
#if defined(__clang__)
    return __builtin_shufflevector (v, v, a, b, c, d);
#else
    return __builtin_shuffle (v, Int4{a, b, c, d});
#endif
}

inline Float4 select (Int4 mask, Float4 whenSet, Float4 otherwise) noexcept
{
    return (Float4)(((Int4)whenSet & mask) | ((Int4)otherwise & ~mask));
}

/** A stereo pair in the lane layout used between the stages: {left, left, right, right}. */
inline Float4 pair (float left, float right) noexcept { return Float4{left, left, right, right}; }
} // namespace FilterLanes

/** One polyphase allpass half-band stage (two branches of one allpass section each) for a stereo pair, used
    both to double and to halve the rate around the tap filter. Lanes: {A left, B left, A right, B right}.

    Every call alternates the branch (the phase). A sample of the tap filter calls each stage an even number of
    times, so the phase is the same at the start of every sample and is fixed at compile time per call.
*/
struct HalfBandStage
{
    static constexpr float coefficientA = 0.138025f;
    static constexpr float coefficientB = 0.58468324f;

    /** Phase 0 outputs branch A, phase 1 branch B; the output is a pair. */
    template <int phase>
    FilterLanes::Float4 upsample (FilterLanes::Float4 input) noexcept
    {
        shift();
        x0 = input;
        y0 = (x0 - y2) * coefficients() + x2;

        if constexpr (phase == 0)
            return FilterLanes::shuffle<0, 0, 2, 2> (y0);
        else
            return FilterLanes::shuffle<1, 1, 3, 3> (y0);
    }

    /** Phase 1 feeds branch A, phase 0 branch B; the output (A + B) / 2 is a pair. */
    template <int phase>
    FilterLanes::Float4 downsample (FilterLanes::Float4 input) noexcept
    {
        shift();
        const FilterLanes::Int4 mask = phase == 1 ? FilterLanes::Int4{-1, 0, -1, 0} : FilterLanes::Int4{0, -1, 0, -1};
        x0 = FilterLanes::select (mask, input, x0);
        y0 = FilterLanes::select (mask, x2 + (input - y2) * coefficients(), y0);
        return (y0 + FilterLanes::shuffle<1, 0, 3, 2> (y0)) * 0.5f;
    }

    void clear() noexcept { x0 = x1 = x2 = y0 = y1 = y2 = FilterLanes::Float4{}; }

    bool isClear() const noexcept
    {
        for (int lane = 0; lane < 4; ++lane)
            if (x0[lane] != 0.0f || x1[lane] != 0.0f || x2[lane] != 0.0f || y0[lane] != 0.0f || y1[lane] != 0.0f
                || y2[lane] != 0.0f)
                return false;

        return true;
    }

    FilterLanes::Float4 x0{}, x1{}, x2{};
    FilterLanes::Float4 y0{}, y1{}, y2{};

private:
    static FilterLanes::Float4 coefficients() noexcept
    {
        return FilterLanes::Float4{coefficientA, coefficientB, coefficientA, coefficientB};
    }

    void shift() noexcept
    {
        x2 = x1;
        x1 = x0;
        y2 = y1;
        y1 = y0;
    }
};

/** Two-pole state-variable filter in trapezoidal form for a stereo pair, run at four times the sample rate.

    A change of response (low-pass, band-pass, high-pass) subtracts the jump between the old and the new
    output and lets that correction decay, so switching does not click. A plain value, like the whole tap
    filter, so that the processing loop can run on a local copy.
*/
class StateVariableFilter
{
public:
    enum Mode
    {
        lowPass = 1,
        bandPass = 2,
        highPass = 3
    };

    explicit StateVariableFilter (SampleRateContext* sampleRateContext);

    /** Recomputes the rate-dependent constants and clears the state; the mode is kept. */
    void reset() noexcept;

    /** Zeroes integrators, last outputs and the mode-change correction. */
    void clearState() noexcept;

    void setMode (int newMode) noexcept { mode = newMode; }
    int getMode() const noexcept { return mode; }

    void updateCoefficients (float cutoff, float resonance) noexcept
    {
        // Cutoff and resonance stop moving once their smoothers settle; the same inputs give the same
        // coefficients.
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

    /** One tick at the oversampled rate for a pair {left, left, right, right}. */
    FilterLanes::Float4 tick (FilterLanes::Float4 x) noexcept
    {
        const FilterLanes::Float4 hp = (x - ((g + k) * integrator1 + integrator2)) * a1;
        const FilterLanes::Float4 bp = integrator1 + g * hp;
        const FilterLanes::Float4 lp = integrator2 + g * bp;
        integrator1 = g * hp + bp;
        integrator2 = g * bp + lp;
        const FilterLanes::Float4 y = mode == highPass ? hp : (mode == bandPass ? bp : lp);

        if (mode != lastMode)
        {
            lastMode = mode;
            modeOffset = y - lastOutput;
        }

        lastOutput = y;
        const FilterLanes::Float4 output = y - modeOffset;
        modeOffset *= offsetDecay;
        return output;
    }

    /** One tick for a single pair of samples, in place. */
    void tick (float& left, float& right) noexcept
    {
        const auto y = tick (FilterLanes::pair (left, right));
        left = y[0];
        right = y[2];
    }

    float getG() const noexcept { return g; }
    float getK() const noexcept { return k; }
    float getOffsetDecay() const noexcept { return offsetDecay; }
    float getModeOffset (int channel) const noexcept { return modeOffset[channel * 2]; }

    bool isStateZero() const noexcept
    {
        for (int lane = 0; lane < 4; ++lane)
            if (integrator1[lane] != 0.0f || integrator2[lane] != 0.0f || lastOutput[lane] != 0.0f
                || modeOffset[lane] != 0.0f)
                return false;

        return true;
    }

    static constexpr float oversampling = 4.0f;

private:
    SampleRateContext* context = nullptr;
    int mode = 0;
    int lastMode = lowPass;
    float inverseOversampling = 0.25f;
    float warpScale = 0.0f;
    FilterLanes::Float4 integrator1{};
    FilterLanes::Float4 integrator2{};
    FilterLanes::Float4 lastOutput{};
    float oversampledPeriod = 0.0f;
    float g = 0.0f;
    float a1 = 0.0f;
    FilterLanes::Float4 modeOffset{};
    float offsetDecay = 0.0f;
    float dampingBias = 0.53f;
    float omega = 0.0f;
    float warpedOmega = 0.0f;
    float halfDamping = 0.0f;
    float k = 0.0f;
    float lastCutoff = 0.0f;
    float lastResonance = 0.0f;
};

/** The complete tap filter: 2x and 4x half-band upsampling, the state-variable filter at 4x and the two
    matching downsampling stages, for a stereo pair.
*/
class TapFilter
{
public:
    explicit TapFilter (SampleRateContext* sampleRateContext)
        : svf (sampleRateContext)
    {
    }

    void reset() noexcept
    {
        clearStages();
        svf.reset();
    }

    /** Zeroes every stage history and the filter state. */
    void clear() noexcept
    {
        clearStages();
        svf.clearState();
    }

    void setMode (int mode) noexcept { svf.setMode (mode); }
    int getMode() const noexcept { return svf.getMode(); }
    void updateCoefficients (float cutoff, float resonance) noexcept { svf.updateCoefficients (cutoff, resonance); }

    /** Four filter ticks per sample: the input is held for both calls of the first upsampler, and of every
        downsampler only the second output is used.
    */
    void processPair (float& left, float& right) noexcept
    {
        const auto input = FilterLanes::pair (left, right);

        auto a = up1.upsample<0> (input);
        down1.downsample<0> (svf.tick (up2.upsample<0> (a)));
        auto c = down1.downsample<1> (svf.tick (up2.upsample<1> (a)));
        down2.downsample<0> (c);

        a = up1.upsample<1> (input);
        down1.downsample<0> (svf.tick (up2.upsample<0> (a)));
        c = down1.downsample<1> (svf.tick (up2.upsample<1> (a)));
        const auto d = down2.downsample<1> (c);

        left = d[0];
        right = d[2];
    }

    const StateVariableFilter& getStateVariableFilter() const noexcept { return svf; }

    /** True when every stage history and the filter state are zero, as after a clear. */
    bool isStateZero() const noexcept
    {
        return up1.isClear() && up2.isClear() && down1.isClear() && down2.isClear() && svf.isStateZero();
    }

private:
    void clearStages() noexcept
    {
        up1.clear();
        up2.clear();
        down1.clear();
        down2.clear();
    }

    HalfBandStage up1, up2, down1, down2;
    StateVariableFilter svf;
};

#pragma once

#include "engine/FilterLanes.h"
#include "engine/SampleRateContext.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

/** One polyphase allpass half-band stage (two branches of one first-order allpass section each) for a stereo
    pair, used both to double and to halve the rate around the tap filter. Lanes: {A left, B left, A right,
    B right}; each lane keeps its branch's last input and last output.

    As an upsampler the stage is called twice per input with the input held, and both branches shift their
    histories on every call. Each branch's even and odd calls therefore run the same recurrence on the same
    inputs from the same (zero) start, and produce the same values: y = (u - y') * c + u', where ' marks the
    previous held input. The stage computes that once per held input; the first call's output is branch A,
    the second's branch B.

    As a downsampler the branches take turns (B on the first call of a pair, A on the second) and shift on
    every call, so each branch again sees only its own inputs: y = u' + (u - y') * c. The output of a pair,
    (A + B) / 2, is taken after A's turn; the output after B's turn is never used.
*/
struct HalfBandStage
{
    static constexpr float coefficientA = 0.138025f;
    static constexpr float coefficientB = 0.58468324f;

    /** Both branches take the held input {u, u, v, v}; the result is {A left, B left, A right, B right}. */
    FilterLanes::Float4 upsample (FilterLanes::Float4 input) noexcept
    {
        output = (input - output) * coefficients() + lastInput;
        lastInput = input;
        return output;
    }

    /** Branch A takes its input from `forA`, branch B from `forB` (both pairs); returns the output pair. */
    FilterLanes::Float4 downsample (FilterLanes::Float4 forA, FilterLanes::Float4 forB) noexcept
    {
        const auto input = FilterLanes::select (FilterLanes::Int4{-1, 0, -1, 0}, forA, forB);
        output = lastInput + (input - output) * coefficients();
        lastInput = input;
        return (output + FilterLanes::shuffle<1, 0, 3, 2> (output)) * 0.5f;
    }

    void clear() noexcept { lastInput = output = FilterLanes::Float4{}; }

    bool isClear() const noexcept
    {
        for (int lane = 0; lane < 4; ++lane)
            if (lastInput[lane] != 0.0f || output[lane] != 0.0f)
                return false;

        return true;
    }

    FilterLanes::Float4 lastInput{}, output{};

private:
    static FilterLanes::Float4 coefficients() noexcept
    {
        return FilterLanes::Float4{coefficientA, coefficientB, coefficientA, coefficientB};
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

    /** The coefficients that updateCoefficients gives for each of count pairs of cutoff and resonance, as a
        glide passes them sample by sample: the same arithmetic, worked out for the whole block side by side. The
        filter is left as updateCoefficients leaves it for the last pair.
    */
    void computeGlide (
        const float* cutoff, const float* resonance, float* gOut, float* kOut, float* a1Out, int count) noexcept;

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
    float getA1() const noexcept { return a1; }

    /** Coefficients computed earlier by updateCoefficients, for ticks that replay a glide. */
    void setCoefficients (float newG, float newK, float newA1) noexcept
    {
        g = newG;
        k = newK;
        a1 = newA1;
    }
    float getK() const noexcept { return k; }
    float getOffsetDecay() const noexcept { return offsetDecay; }
    float getModeOffset (int channel) const noexcept { return modeOffset[channel * 2]; }

    /** True when no change of response is pending for the next tick. */
    bool isModeSettled() const noexcept { return mode == lastMode; }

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
    friend class TapFilterGroup;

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
    void setCoefficients (float g, float k, float a1) noexcept { svf.setCoefficients (g, k, a1); }

    void computeGlide (const float* cutoff, const float* resonance, float* g, float* k, float* a1, int count) noexcept
    {
        svf.computeGlide (cutoff, resonance, g, k, a1, count);
    }

    /** Four filter ticks per sample: the first upsampler doubles the held input into a1, a2, the second
        turns each of those into two samples at the 4x rate, and the downsamplers halve twice.
    */
    void processPair (float& left, float& right) noexcept
    {
        using FilterLanes::shuffle;

        const auto a = up1.upsample (FilterLanes::pair (left, right));
        const auto b12 = up2.upsample (shuffle<0, 0, 2, 2> (a));
        const auto b34 = up2.upsample (shuffle<1, 1, 3, 3> (a));

        const auto f1 = svf.tick (shuffle<0, 0, 2, 2> (b12));
        const auto f2 = svf.tick (shuffle<1, 1, 3, 3> (b12));
        const auto c1 = down1.downsample (f2, f1);
        const auto f3 = svf.tick (shuffle<0, 0, 2, 2> (b34));
        const auto f4 = svf.tick (shuffle<1, 1, 3, 3> (b34));
        const auto c2 = down1.downsample (f4, f3);
        const auto d = down2.downsample (c2, c1);

        left = d[0];
        right = d[2];
    }

    const StateVariableFilter& getStateVariableFilter() const noexcept { return svf; }

    /** True when the next samples can run in a TapFilterGroup: the filter's response is not about to change. */
    bool canRunInGroup() const noexcept { return svf.isModeSettled(); }

    /** True when every stage history and the filter state are zero, as after a clear. */
    bool isStateZero() const noexcept
    {
        return up1.isClear() && up2.isClear() && down1.isClear() && down2.isClear() && svf.isStateZero();
    }

private:
    friend class TapFilterGroup;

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

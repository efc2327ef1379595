#pragma once

#include "engine/SampleRateContext.h"

#include <juce_core/juce_core.h>

/** One polyphase allpass half-band stage (two branches of one allpass section each), used both to double
    and to halve the rate around the tap filter.
*/
struct HalfBandStage
{
    static constexpr float coefficientA = 0.138025f;
    static constexpr float coefficientB = 0.58468324f;

    struct Branch
    {
        float x0 = 0.0f, x1 = 0.0f, x2 = 0.0f;
        float y0 = 0.0f, y1 = 0.0f, y2 = 0.0f;

        void shift() noexcept
        {
            x2 = x1;
            x1 = x0;
            y2 = y1;
            y1 = y0;
        }
    };

    /** Called twice with the same input to produce two output samples at the doubled rate. */
    float upsample (float input) noexcept
    {
        a.shift();
        a.x0 = input;
        a.y0 = (a.x0 - a.y2) * coefficientA + a.x2;
        b.shift();
        b.x0 = input;
        b.y0 = (b.x0 - b.y2) * coefficientB + b.x2;
        const float output = phase == 0 ? a.y0 : b.y0;
        phase = 1 - phase;
        return output;
    }

    /** Called once per sample at the higher rate; every second output is used. */
    float downsample (float input) noexcept
    {
        a.shift();
        b.shift();

        if (phase == 1)
        {
            a.x0 = input;
            a.y0 = a.x2 + (input - a.y2) * coefficientA;
        }
        else
        {
            b.x0 = input;
            b.y0 = b.x2 + (input - b.y2) * coefficientB;
        }

        phase = 1 - phase;
        return (a.y0 + b.y0) * 0.5f;
    }

    bool isClear() const noexcept
    {
        const auto clearBranch = [] (const Branch& branch)
        {
            return branch.x0 == 0.0f && branch.x1 == 0.0f && branch.x2 == 0.0f && branch.y0 == 0.0f && branch.y1 == 0.0f
                   && branch.y2 == 0.0f;
        };
        return clearBranch (a) && clearBranch (b);
    }

    /** Clears the histories; the phase is kept. */
    void clear() noexcept
    {
        a = {};
        b = {};
    }

    int phase = 0;
    Branch a;
    Branch b;
};

/** Two-pole state-variable filter in trapezoidal form for a stereo pair, run at four times the sample rate.

    A change of response (low-pass, band-pass, high-pass) subtracts the jump between the old and the new
    output and lets that correction decay, so switching does not click.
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

    void updateCoefficients (float cutoff, float resonance) noexcept;

    /** One tick at the oversampled rate for both channels, in place. */
    void tick (float& left, float& right) noexcept
    {
        left = tickChannel (0, left);
        right = tickChannel (1, right);

        if (mode != lastMode)
        {
            lastMode = mode;
            modeOffset[0] = rawLeft - lastOutput[0];
            modeOffset[1] = rawRight - lastOutput[1];
        }

        lastOutput[0] = rawLeft;
        lastOutput[1] = rawRight;
        left = rawLeft - modeOffset[0];
        right = rawRight - modeOffset[1];
        modeOffset[0] *= offsetDecay;
        modeOffset[1] *= offsetDecay;
    }

    float getG() const noexcept { return g; }
    float getK() const noexcept { return k; }
    float getOffsetDecay() const noexcept { return offsetDecay; }
    float getModeOffset (int channel) const noexcept { return modeOffset[channel]; }

    bool isStateZero() const noexcept
    {
        for (int channel = 0; channel < 2; ++channel)
            if (integrator1[channel] != 0.0f || integrator2[channel] != 0.0f || lastOutput[channel] != 0.0f
                || modeOffset[channel] != 0.0f)
                return false;

        return true;
    }

    static constexpr float oversampling = 4.0f;

private:
    float tickChannel (int channel, float x) noexcept
    {
        float& s1 = integrator1[channel];
        float& s2 = integrator2[channel];
        const float hp = (x - ((g + k) * s1 + s2)) * a1;
        const float bp = s1 + g * hp;
        const float lp = s2 + g * bp;
        s1 = g * hp + bp;
        s2 = g * bp + lp;
        const float y = mode == highPass ? hp : (mode == bandPass ? bp : lp);
        (channel == 0 ? rawLeft : rawRight) = y;
        return y;
    }

    SampleRateContext* context = nullptr;
    int mode = 0;
    int lastMode = lowPass;
    float inverseOversampling = 0.25f;
    float warpScale = 0.0f;
    float integrator1[2] = {};
    float integrator2[2] = {};
    float lastOutput[2] = {};
    float oversampledPeriod = 0.0f;
    float g = 0.0f;
    float a1 = 0.0f;
    float modeOffset[2] = {};
    float offsetDecay = 0.0f;
    float dampingBias = 0.53f;
    float omega = 0.0f;
    float warpedOmega = 0.0f;
    float halfDamping = 0.0f;
    float k = 0.0f;
    float rawLeft = 0.0f;
    float rawRight = 0.0f;
    float lastCutoff = 0.0f;
    float lastResonance = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateVariableFilter)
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

    void processPair (float& left, float& right) noexcept
    {
        float dLeft = 0.0f, dRight = 0.0f;

        for (int i = 0; i < 2; ++i)
        {
            const float aLeft = up1[0].upsample (left);
            const float aRight = up1[1].upsample (right);
            float cLeft = 0.0f, cRight = 0.0f;

            for (int j = 0; j < 2; ++j)
            {
                float bLeft = up2[0].upsample (aLeft);
                float bRight = up2[1].upsample (aRight);
                svf.tick (bLeft, bRight);
                cLeft = down1[0].downsample (bLeft);
                cRight = down1[1].downsample (bRight);
            }

            dLeft = down2[0].downsample (cLeft);
            dRight = down2[1].downsample (cRight);
        }

        left = dLeft;
        right = dRight;
    }

    const StateVariableFilter& getStateVariableFilter() const noexcept { return svf; }

    /** True when every stage history and the filter state are zero, as after a clear. */
    bool isStateZero() const noexcept
    {
        for (const auto* stages : {up1, up2, down1, down2})
            for (int channel = 0; channel < 2; ++channel)
                if (!stages[channel].isClear())
                    return false;

        return svf.isStateZero();
    }

private:
    void clearStages() noexcept
    {
        for (auto* stages : {up1, up2, down1, down2})
            for (int channel = 0; channel < 2; ++channel)
                stages[channel].clear();
    }

    HalfBandStage up1[2], up2[2], down1[2], down2[2];
    StateVariableFilter svf;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapFilter)
};

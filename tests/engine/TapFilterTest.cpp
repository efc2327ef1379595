#include <gtest/gtest.h>

#include "engine/BrixolanPreDelayCore.h"
#include "engine/TapFilter.h"
#include "engine/TapFilterGroup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
/** The tap filter written one channel and one branch at a time, straight from its definition. */
struct ReferenceTapFilter
{
    struct Stage
    {
        int phase = 0;
        float ax0 = 0, ax1 = 0, ax2 = 0, ay0 = 0, ay1 = 0, ay2 = 0;
        float bx0 = 0, bx1 = 0, bx2 = 0, by0 = 0, by1 = 0, by2 = 0;

        void shift()
        {
            ax2 = ax1, ax1 = ax0, ay2 = ay1, ay1 = ay0;
            bx2 = bx1, bx1 = bx0, by2 = by1, by1 = by0;
        }

        float up (float u)
        {
            shift();
            ax0 = u;
            ay0 = (ax0 - ay2) * 0.138025f + ax2;
            bx0 = u;
            by0 = (bx0 - by2) * 0.58468324f + bx2;
            const float y = phase == 0 ? ay0 : by0;
            phase = 1 - phase;
            return y;
        }

        float down (float u)
        {
            shift();
            if (phase == 1)
            {
                ax0 = u;
                ay0 = ax2 + (u - ay2) * 0.138025f;
            }
            else
            {
                bx0 = u;
                by0 = bx2 + (u - by2) * 0.58468324f;
            }
            phase = 1 - phase;
            return (ay0 + by0) * 0.5f;
        }
    };

    Stage up1[2], up2[2], down1[2], down2[2];
    float s1[2] = {}, s2[2] = {}, lastOutput[2] = {}, offset[2] = {};
    int mode = 1, lastMode = 1;
    float g = 0, k = 0, a1 = 0;

    void coefficients (float cutoff, float resonance, const SampleRateContext& context)
    {
        const float period = context.samplePeriodFloat * 0.25f;
        const float fmax = context.nyquistFloat * 4.0f - 1.0f;
        const float twoPi = juce::MathConstants<float>::twoPi;
        const float omega = cutoff < 1.0e-5f ? twoPi * 1.0e-5f : twoPi * std::min (cutoff, fmax);
        const float warped = std::tan (omega * period * 0.5f) * (context.sampleRateFloat * 2.0f * 4.0f);
        g = period * warped * 0.5f;
        const float halfDamping = 1.0f / ((resonance + 0.53f) * 2.0f);
        k = 2.0f * halfDamping;
        a1 = 1.0f / (g * g + (k * g + 1.0f));
    }

    void tick (float* x, float decay)
    {
        float y[2];
        for (int c = 0; c < 2; ++c)
        {
            const float hp = (x[c] - ((g + k) * s1[c] + s2[c])) * a1;
            const float bp = s1[c] + g * hp;
            const float lp = s2[c] + g * bp;
            s1[c] = g * hp + bp;
            s2[c] = g * bp + lp;
            y[c] = mode == 1 ? lp : (mode == 2 ? bp : hp);
        }
        if (mode != lastMode)
        {
            lastMode = mode;
            for (int c = 0; c < 2; ++c)
                offset[c] = y[c] - lastOutput[c];
        }
        for (int c = 0; c < 2; ++c)
        {
            lastOutput[c] = y[c];
            x[c] = y[c] - offset[c];
            offset[c] *= decay;
        }
    }

    void process (float& left, float& right, float decay)
    {
        float in[2] = {left, right}, d[2] = {};
        for (int i = 0; i < 2; ++i)
        {
            float a[2], c[2] = {};
            for (int ch = 0; ch < 2; ++ch)
                a[ch] = up1[ch].up (in[ch]);
            for (int j = 0; j < 2; ++j)
            {
                float b[2] = {up2[0].up (a[0]), up2[1].up (a[1])};
                tick (b, decay);
                for (int ch = 0; ch < 2; ++ch)
                    c[ch] = down1[ch].down (b[ch]);
            }
            for (int ch = 0; ch < 2; ++ch)
                d[ch] = down2[ch].down (c[ch]);
        }
        left = d[0];
        right = d[1];
    }
};
} // namespace

TEST (EngineTapFilter, StereoLanesComputeExactlyTheSingleChannelArithmetic)
{
    for (double rate : {44100.0, 96000.0})
    {
        SampleRateContext context;
        context.setSampleRate (rate);
        TapFilter filter (&context);
        ReferenceTapFilter reference;
        filter.setMode (1);

        std::mt19937 random (11);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        const float decay = 1.0f - 0.001f * context.rateFactorFloat;

        for (int i = 0; i < 20000; ++i)
        {
            if (i % 3000 == 2999) // change the response now and then
            {
                const int mode = 1 + (i / 3000) % 3;
                filter.setMode (mode);
                reference.mode = mode;
            }

            const float cutoff = 20.0f + 19000.0f * (0.5f + 0.5f * std::sin ((float)i * 0.001f));
            const float resonance = 4.0f + 4.0f * std::cos ((float)i * 0.0007f);
            filter.updateCoefficients (cutoff, resonance);
            reference.coefficients (cutoff, resonance, context);

            float left = noise (random), right = noise (random);
            float refLeft = left, refRight = right;
            filter.processPair (left, right);
            reference.process (refLeft, refRight, decay);
            ASSERT_EQ (left, refLeft) << i;
            ASSERT_EQ (right, refRight) << i;
        }
    }
}

TEST (EngineTapFilter, GroupedFiltersComputeExactlyWhatEachFilterComputesAlone)
{
    SampleRateContext context;
    context.setSampleRate (48000.0);
    std::mt19937 random (5);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    struct Case
    {
        int numFilters, numGliding;
    };

    // Every group size, so that zero to three lanes go unused; then filters whose coefficients glide
    // sample by sample next to settled ones, with the gliding ones changing from block to block as taps start
    // and stop gliding. Block lengths with and without a tail of fewer than four samples. Each filter has its
    // own response and coefficients and carries its state into the next block.
    std::vector<Case> cases;
    for (int n = 1; n <= TapFilterGroup::maxFilters; ++n)
        cases.push_back ({n, 0});
    for (const Case c : {Case{3, 1}, Case{5, 3}, Case{6, 4}, Case{8, 6}})
        cases.push_back (c);

    for (const Case& c : cases)
    {
        SCOPED_TRACE (juce::String (c.numFilters) + " filters, " + juce::String (c.numGliding) + " gliding");
        const auto numFilters = (size_t)c.numFilters;
        std::vector<TapFilter> grouped, alone;

        for (size_t f = 0; f < numFilters; ++f)
        {
            grouped.emplace_back (&context);
            grouped.back().setMode (1 + (int)f % 3);
            grouped.back().updateCoefficients (300.0f + 2500.0f * (float)f, 0.5f + 2.0f * (float)f);

            // A change of response is taken up on the next sample, alone; afterwards the filter can be grouped.
            float l = 0.5f, r = -0.25f;
            EXPECT_EQ (grouped.back().canRunInGroup(), f % 3 == 0);
            grouped.back().processPair (l, r);
            EXPECT_TRUE (grouped.back().canRunInGroup());
        }

        alone = grouped;
        TapFilterGroup group;
        int round = 0;

        for (int count : {37, 64, 3, 0, 1, 258})
        {
            auto glides = [&] (size_t f) { return ((int)f + round) % c.numFilters < c.numGliding; };
            std::vector<std::vector<float>> left (numFilters), right (numFilters);
            std::vector<std::vector<float>> cutoff (numFilters), resonance (numFilters);
            std::vector<std::vector<float>> g (numFilters), k (numFilters), a1 (numFilters);

            for (size_t f = 0; f < numFilters; ++f)
            {
                for (int i = 0; i < count; ++i)
                {
                    left[f].push_back (noise (random));
                    right[f].push_back (noise (random));

                    // A gliding filter's coefficients are worked out sample by sample before it joins the
                    // group, leaving the last sample's in the filter; a settled one keeps its own.
                    if (glides (f))
                    {
                        cutoff[f].push_back (200.0f + 15000.0f * (0.5f + 0.5f * noise (random)));
                        resonance[f].push_back (4.0f + 4.0f * noise (random));
                        grouped[f].updateCoefficients (cutoff[f].back(), resonance[f].back());
                        g[f].push_back (grouped[f].getStateVariableFilter().getG());
                        k[f].push_back (grouped[f].getStateVariableFilter().getK());
                        a1[f].push_back (grouped[f].getStateVariableFilter().getA1());
                    }
                }

                if (glides (f))
                    group.add (grouped[f], left[f].data(), right[f].data(), g[f].data(), k[f].data(), a1[f].data());
                else
                    group.add (grouped[f], left[f].data(), right[f].data());
            }

            const auto expectedLeft = left;
            const auto expectedRight = right;
            group.process (count);
            EXPECT_EQ (group.size(), 0);

            for (size_t f = 0; f < numFilters; ++f)
            {
                for (int i = 0; i < count; ++i)
                {
                    const auto at = (size_t)i;

                    if (glides (f))
                        alone[f].updateCoefficients (cutoff[f][at], resonance[f][at]);

                    float l = expectedLeft[f][at], r = expectedRight[f][at];
                    alone[f].processPair (l, r);
                    ASSERT_EQ (left[f][at], l) << f << " " << count << " " << i;
                    ASSERT_EQ (right[f][at], r) << f << " " << count << " " << i;
                }
            }

            ++round;
        }
    }
}

TEST (EngineTapFilter, CutoffAndResonanceControlMapping)
{
    SampleRateContext context;
    BrixolanPreDelayCore line (&context);

    struct Case
    {
        float control;
        float hertz;
        float tolerance;
    };

    for (const Case& c : {Case{0.0f, 20.0f, 1e-3f},
                          Case{-3.0f, 20.0f, 1e-3f},
                          Case{0.5f, 2000.0f, 1.0f},
                          Case{1.0f, 20000.0f, 5.0f},
                          Case{4.0f, 20000.0f, 5.0f}})
    {
        line.setCutoff (c.control);
        EXPECT_NEAR (line.getControlTarget (3), c.hertz, c.tolerance) << c.control;
    }

    line.setResonance (0.25f);
    EXPECT_EQ (line.getControlTarget (4), 2.0f);
    line.setResonance (2.0f);
    EXPECT_EQ (line.getControlTarget (4), 8.0f);

    StateVariableFilter filter (&context);
    filter.updateCoefficients (1000.0f, 0.0f);
    EXPECT_NEAR (filter.getK(), 1.0f / 0.53f, 1e-5f);
    EXPECT_NEAR (filter.getG(), std::tan (juce::MathConstants<double>::pi * 1000.0 / (4.0 * 44100.0)), 1e-6);
    filter.updateCoefficients (1000.0f, 8.0f);
    EXPECT_NEAR (filter.getK(), 1.0f / 8.53f, 1e-6f);

    // Cutoffs far beyond the oversampled Nyquist frequency stay finite.
    filter.updateCoefficients (1.0e9f, 0.0f);
    EXPECT_TRUE (std::isfinite (filter.getG()));
    filter.updateCoefficients (-5.0f, 0.0f);
    EXPECT_GT (filter.getG(), 0.0f);
}

TEST (EngineTapFilter, ModeSwitchHasNoStepAndTheCorrectionDecays)
{
    SampleRateContext context;
    StateVariableFilter filter (&context);
    filter.setMode (StateVariableFilter::lowPass);
    filter.updateCoefficients (500.0f, 1.0f);

    float lastLeft = 0.0f, lastRight = 0.0f;
    for (int i = 0; i < 2000; ++i)
    {
        lastLeft = 0.7f;
        lastRight = -0.3f;
        filter.tick (lastLeft, lastRight);
    }

    filter.setMode (StateVariableFilter::highPass);
    float left = 0.7f, right = -0.3f;
    filter.tick (left, right);
    EXPECT_FLOAT_EQ (left, lastLeft);
    EXPECT_FLOAT_EQ (right, lastRight);

    const float decay = filter.getOffsetDecay();
    EXPECT_FLOAT_EQ (decay, 0.999f);
    const float offset = filter.getModeOffset (0);
    EXPECT_NEAR (offset, -lastLeft, 0.01f); // the high-pass of a constant is about 0

    for (int i = 0; i < 1000; ++i)
    {
        left = 0.7f;
        right = -0.3f;
        filter.tick (left, right);
    }

    EXPECT_NEAR (filter.getModeOffset (0), offset * std::pow (decay, 1000.0f), 1e-5f);
    EXPECT_NEAR (left, -filter.getModeOffset (0) / decay, 1e-4f); // about 1/e of the step remains
}

TEST (EngineTapFilter, OversampledLowPassPassesLowsAndCutsHighs)
{
    SampleRateContext context;
    TapFilter filter (&context);
    filter.setMode (StateVariableFilter::lowPass);

    const auto gainAt = [&] (double frequency)
    {
        filter.reset();
        double peak = 0.0;
        for (int i = 0; i < 8000; ++i)
        {
            float left = (float)std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / 44100.0);
            float right = left;
            filter.updateCoefficients (1000.0f, 0.2f);
            filter.processPair (left, right);
            if (i > 4000)
                peak = std::max (peak, (double)std::abs (left));
        }
        return peak;
    };

    EXPECT_NEAR (gainAt (100.0), 1.0, 0.05);
    EXPECT_LT (gainAt (10000.0), 0.02);
}

namespace
{
/** A position line with zero delay, full volume, centred, fed a constant so that its filter runs. */
struct PositionLineFixture : public ::testing::Test
{
    SampleRateContext context;
    BrixolanPreDelayCore line{&context};

    void SetUp() override
    {
        line.setMaxDelay (2.0f);
        line.setDelayTime (0.0);
        line.setVolume (1.0f);
        line.setOutputSwitch (1.0f);
        line.setPan (0.5f);
        line.setCutoff (0.5f);
        line.setResonance (0.0f);
        std::vector<float> zeros (16, 0.0f);
        line.process (zeros.data(), zeros.data(), zeros.data(), zeros.data(), 16, false);
        line.reset (false);
    }

    std::pair<std::vector<float>, std::vector<float>> run (int count, float left, float right)
    {
        std::vector<float> l ((size_t)count, left), r ((size_t)count, right);
        line.process (l.data(), r.data(), l.data(), r.data(), count, false);
        return {l, r};
    }
};
} // namespace

TEST_F (PositionLineFixture, MasterFilterOffClearsEveryFilterState)
{
    line.setMasterFilterType (StateVariableFilter::lowPass);
    line.setFilterType (BrixolanPreDelayCore::filterBandPass);
    run (500, 1.0f, 1.0f);
    const float filtered = run (1, 1.0f, 1.0f).first[0];

    // Its own type is band-pass, yet the master switching Off clears it: it starts again from zero state. The
    // jump that would make is subtracted and decays, so the output goes on from where it was.
    line.setMasterFilterType (BrixolanPreDelayCore::filterOff);
    EXPECT_TRUE (line.getFilter().isStateZero());
    const auto afterClear = run (4410, 1.0f, 1.0f).first;
    EXPECT_NEAR (afterClear[0], filtered, 1.0e-4f);

    // The same samples through a filter that starts from zero state: once the correction has died away the
    // output is that filter's exactly.
    TapFilter reference (&context);
    reference.setMode (StateVariableFilter::bandPass);
    float l = 0.0f, r = 0.0f;
    reference.updateCoefficients (line.getControlCurrent (3), line.getControlCurrent (4));
    reference.processPair (l, r);
    std::vector<float> fromZero;

    for (size_t i = 0; i < afterClear.size(); ++i)
    {
        l = r = 1.0f;
        reference.processPair (l, r);
        fromZero.push_back (l);
    }

    EXPECT_GT (std::abs (fromZero[0] - filtered), 5.0e-4f); // the jump there was to correct
    EXPECT_EQ (afterClear.back(), fromZero.back());
}

TEST_F (PositionLineFixture, MasterFilterTypeFollowsAndOffBypasses)
{
    line.setFilterType (BrixolanPreDelayCore::filterMaster);
    EXPECT_EQ (run (1, 0.5f, 0.5f).first[0], 0.5f); // master Off: unfiltered

    line.setMasterFilterType (StateVariableFilter::highPass);
    EXPECT_EQ (line.getFilter().getMode(), StateVariableFilter::highPass);
    const auto out = run (4000, 0.5f, 0.5f);
    EXPECT_NEAR (out.first.back(), 0.0f, 1e-3f); // a high-pass removes the constant

    line.setMasterFilterType (StateVariableFilter::lowPass);
    EXPECT_EQ (line.getFilter().getMode(), StateVariableFilter::lowPass);

    line.setFilterType (BrixolanPreDelayCore::filterHighPass);
    line.setMasterFilterType (StateVariableFilter::bandPass);
    EXPECT_EQ (line.getFilter().getMode(), StateVariableFilter::highPass); // own type wins
}

TEST_F (PositionLineFixture, PanLaw)
{
    struct Case
    {
        float normalisedPanning;
        float left;
        float right;
    };

    for (const Case& c : {Case{0.5f, 1.0f, 1.0f},
                          Case{0.0f, 0.0f, 1.0f},
                          Case{1.0f, 1.0f, 0.0f},
                          Case{0.25f, 0.5f, 1.0f},
                          Case{0.75f, 1.0f, 0.5f}})
    {
        line.setPan (1.0f - c.normalisedPanning);
        line.reset (false);
        run (1, 0.0f, 0.0f); // moves the targets; the reset below jumps onto them
        line.reset (false);
        const auto out = run (1, 1.0f, 1.0f);
        EXPECT_FLOAT_EQ (out.first[0], c.left) << c.normalisedPanning;
        EXPECT_FLOAT_EQ (out.second[0], c.right) << c.normalisedPanning;
    }
}

TEST_F (PositionLineFixture, OutputOffSilencesAfterTheGlide)
{
    run (100, 1.0f, 1.0f);
    EXPECT_GT (line.getPeakLeft(), 0.5f);

    line.setOutputSwitch (0.0f);
    auto out = run (64, 1.0f, 1.0f);
    EXPECT_GT (out.first[0], 0.9f); // still gliding down

    // The output switch falls by 0.001 per sample; below 2^-16 the whole block is the silent path.
    run (12000, 1.0f, 1.0f);
    EXPECT_LT (line.getControlCurrent (2), 1.52587e-5f);
    out = run (256, 1.0f, 1.0f);
    for (float y : out.first)
        ASSERT_EQ (y, 0.0f);

    // The peak meter decays while silent.
    const float peak = line.getPeakLeft();
    run (256, 1.0f, 1.0f);
    EXPECT_LT (line.getPeakLeft(), peak);
}

namespace
{
/** A position line's ring written and read one sample at a time, as the line is defined. */
struct ReferenceRing
{
    explicit ReferenceRing (const BrixolanPreDelayCore& line)
        : ringEnd (line.getMaxSamples())
        , samples ((size_t)(ringEnd + BrixolanDelayLine::guardSize), 0.0f)
        , index (line.getWriteIndex())
    {
    }

    /** Writes x, then reads delay samples back. */
    float writeAndRead (float x, double delay)
    {
        samples[(size_t)index] = x;
        if (index >= ringEnd)
            samples[(size_t)(index - ringEnd)] = x;

        double position = (double)index - delay;
        float value = samples[(size_t)index];

        if (position != (double)index)
        {
            if (position < 1.0)
                position += ringEnd;
            const auto readIndex = (size_t)position;
            const float fraction = (float)(position - (double)readIndex);
            value = samples[readIndex] + (samples[readIndex + 1] - samples[readIndex]) * fraction;
        }

        index = index < ringEnd + BrixolanDelayLine::guardSize - 1 ? index + 1 : BrixolanDelayLine::guardSize;
        return value;
    }

    int ringEnd;
    std::vector<float> samples;
    int index;
};

/** Unity level at the centre, with every smoother on its target. */
void settleAtUnity (BrixolanPreDelayCore& line)
{
    line.setVolume (1.0f);
    line.setOutputSwitch (1.0f);
    line.setPan (0.5f);
    std::vector<float> zeros (16, 0.0f);
    line.process (zeros.data(), zeros.data(), zeros.data(), zeros.data(), 16, false);
    line.reset (false);
}
} // namespace

TEST (EnginePositionLine, BlockReadsEqualTheInterpolationOfEachSample)
{
    // At 32768 Hz the delay in samples is exactly the one set. Its fraction puts index - delay at a float tie
    // for positions from 512 on and just short of it below: the read's fraction depends on the position's
    // binade, and a block that runs across those binades must follow.
    SampleRateContext context;
    context.setSampleRate (32768.0);
    BrixolanPreDelayCore line (&context);
    line.setMaxDelay (0.5f);
    const double delay = 300.25 + std::ldexp (1.0, -25) + std::ldexp (1.0, -44);
    line.setDelayTime (delay / 32768.0);
    ASSERT_EQ (line.getDelaySamplesLeft(), delay);
    settleAtUnity (line);
    ReferenceRing ring (line);

    std::mt19937 random (31);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int blockSize : {368, 4096, 1000, 4096, 777, 4096, 4096, 2000}) // the second starts below 512
    {
        std::vector<float> input ((size_t)blockSize), expected ((size_t)blockSize);

        for (size_t i = 0; i < input.size(); ++i)
        {
            input[i] = noise (random);
            expected[i] = ring.writeAndRead (input[i], delay);
        }

        std::vector<float> left (input), right (input);
        line.process (left.data(), right.data(), left.data(), right.data(), blockSize, false);
        ASSERT_EQ (left, expected) << blockSize;
        ASSERT_EQ (right, expected) << blockSize;
    }
}

TEST (EnginePositionLine, ResetForgetsEverythingInTheRing)
{
    // Two lines hear different noise, longer than their ring, and are reset; the same impulse afterwards must
    // come out the same. A reset that kept any of the noise would let it through where the delay reaches
    // round the ring.
    SampleRateContext context;
    std::vector<float> responses[2];

    for (unsigned seed : {1u, 2u})
    {
        BrixolanPreDelayCore line (&context);
        line.setMaxDelay (0.01f);
        line.setDelayTime (0.004);
        line.setVolume (1.0f);
        line.setOutputSwitch (1.0f);
        line.setPan (0.5f);

        std::mt19937 random (seed);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        std::vector<float> left (2000), right (2000);
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = right[i] = noise (random);

        line.process (left.data(), right.data(), left.data(), right.data(), (int)left.size(), false);
        line.reset (false);

        std::vector<float> impulse (1500, 0.0f);
        impulse[0] = 1.0f;
        auto impulseRight = impulse;
        line.process (impulse.data(), impulseRight.data(), impulse.data(), impulseRight.data(), 1500, false);
        responses[seed - 1] = impulse;
    }

    EXPECT_NE (std::count (responses[0].begin(), responses[0].end(), 0.0f), (long)responses[0].size());
    EXPECT_EQ (responses[0], responses[1]);
}

TEST (EnginePositionLine, GlidingCutoffFiltersEachSampleWithItsOwnCoefficients)
{
    // Only the cutoff and resonance move; the line runs its block in passes and must give what the definition
    // gives sample by sample: the ring read, the level, the smoothed controls' coefficients, the filter, the pan.
    SampleRateContext context;
    BrixolanPreDelayCore line (&context);
    line.prepareForBlocks (1024);
    line.setMaxDelay (0.5f);
    line.setDelayTime (100.0 / context.sampleRate);
    line.setCutoff (0.5f);
    line.setResonance (0.3f);
    line.setFilterType (BrixolanPreDelayCore::filterLowPass);
    settleAtUnity (line);

    ReferenceRing ring (line);
    const double delay = line.getDelaySamplesLeft();
    ReferenceTapFilter reference;
    float cutoff = line.getControlCurrent (3), resonance = line.getControlCurrent (4);
    const float coefficient = 0.001f * context.rateFactorFloat;
    const float decay = 1.0f - 0.001f * context.rateFactorFloat;

    std::mt19937 random (43);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int block = 0; block < 12; ++block)
    {
        line.setCutoff (0.2f + 0.06f * (float)block); // a host moving the cutoff every block
        line.setResonance (0.3f + 0.05f * (float)(block % 4));
        const float cutoffTarget = line.getControlTarget (3), resonanceTarget = line.getControlTarget (4);
        const int count = block % 2 == 0 ? 512 : 129;

        // Both channels carry the same signal, so one reference ring and filter serve for both.
        std::vector<float> input ((size_t)count), expected ((size_t)count);

        for (size_t i = 0; i < input.size(); ++i)
        {
            input[i] = noise (random);
            cutoff = cutoff - (cutoff - cutoffTarget) * coefficient;
            resonance = resonance - (resonance - resonanceTarget) * coefficient;
            reference.coefficients (cutoff, resonance, context);
            float l = ring.writeAndRead (input[i], delay), r = l;
            reference.process (l, r, decay);
            expected[i] = l;
        }

        std::vector<float> left (input), right (input);
        line.process (left.data(), right.data(), left.data(), right.data(), count, false);
        ASSERT_EQ (left, expected) << block;
        ASSERT_EQ (right, expected) << block;
    }
}

TEST (EnginePositionLine, LinesGlidingAlikeShareCoefficientsAndSoundAsAlone)
{
    // Lines 0 and 1 glide along the same cutoffs and resonances, so in a group line 1 takes line 0's coefficients;
    // line 2 glides elsewhere and must not. Each must sound as the same line processed without a group.
    SampleRateContext context;
    std::vector<std::unique_ptr<BrixolanPreDelayCore>> grouped, alone;

    for (auto* lines : {&grouped, &alone})
    {
        for (int l = 0; l < 3; ++l)
        {
            auto& line = *lines->emplace_back (std::make_unique<BrixolanPreDelayCore> (&context));
            line.prepareForBlocks (512);
            line.setMaxDelay (0.5f);
            line.setDelayTime (0.002 * (l + 1));
            line.setCutoff (0.5f);
            line.setResonance (0.3f);
            line.setFilterType (1 + l);
            settleAtUnity (line);
        }
    }

    TapFilterGroup group;
    std::mt19937 random (47);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int block = 0; block < 8; ++block)
    {
        const int count = block % 2 == 0 ? 512 : 77;
        std::vector<std::vector<float>> left (6), right (6);

        for (int l = 0; l < 3; ++l)
        {
            for (auto* lines : {&grouped, &alone})
            {
                auto& line = *(*lines)[(size_t)l];
                line.setCutoff (l == 2 ? 0.7f - 0.05f * (float)block : 0.2f + 0.06f * (float)block);
                line.setResonance (0.3f + 0.05f * (float)(block % 4));
            }

            for (int i = 0; i < count; ++i)
            {
                left[(size_t)l].push_back (noise (random));
                right[(size_t)l].push_back (noise (random));
            }

            left[(size_t)l + 3] = left[(size_t)l];
            right[(size_t)l + 3] = right[(size_t)l];
            float* gl = left[(size_t)l].data();
            float* gr = right[(size_t)l].data();
            grouped[(size_t)l]->process (gl, gr, gl, gr, count, false, 1.0f, 1.0f, &group);
            float* al = left[(size_t)l + 3].data();
            float* ar = right[(size_t)l + 3].data();
            alone[(size_t)l]->process (al, ar, al, ar, count, false);
        }

        if (block > 0) // a new response joins the group after its first block
            EXPECT_EQ (group.size(), 3) << block;
        group.process (count);

        for (auto& line : grouped)
            if (line->isAwaitingFilter())
                line->finishBlock();

        for (size_t l = 0; l < 3; ++l)
        {
            ASSERT_EQ (left[l], left[l + 3]) << block << " " << l;
            ASSERT_EQ (right[l], right[l + 3]) << block << " " << l;
        }
    }
}

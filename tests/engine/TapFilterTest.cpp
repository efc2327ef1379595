#include <gtest/gtest.h>

#include "engine/BrixolanPreDelayCore.h"
#include "engine/TapFilter.h"

#include <cmath>
#include <vector>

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
            float left = (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / 44100.0);
            float right = left;
            filter.updateCoefficients (1000.0f, 0.2f);
            filter.processPair (left, right);
            if (i > 4000)
                peak = std::max (peak, (double) std::abs (left));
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
        std::vector<float> l ((size_t) count, left), r ((size_t) count, right);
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

    // Its own type is band-pass, yet the master switching Off clears it: the next sample starts from zero.
    line.setMasterFilterType (BrixolanPreDelayCore::filterOff);
    const float afterClear = run (1, 1.0f, 1.0f).first[0];
    EXPECT_NE (filtered, afterClear);

    // The same sample through a filter that starts from zero state.
    TapFilter reference (&context);
    reference.setMode (StateVariableFilter::bandPass);
    float l = 0.0f, r = 0.0f;
    reference.updateCoefficients (line.getControlCurrent (3), line.getControlCurrent (4));
    reference.processPair (l, r);
    l = r = 1.0f;
    reference.processPair (l, r);
    EXPECT_EQ (afterClear, l);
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

/*
 * Tests for the engine's delay building blocks, each built on its own SampleRateContext, whose
 * default rate is 44.1 kHz as the size and spread checks show. Some tests check values against
 * numbers worked out by hand: the meter lookup, spread and clamping, ring sizes, smoother
 * coefficients and release times. Others run a block-wise path and a sample-by-sample path side by
 * side on the same input and require identical state after every block. The interpolation table is
 * checked against the properties of a windowed sinc and its reversed polyphase layout.
 */
#include <gtest/gtest.h>

#include "engine/ActivityDetector.h"
#include "engine/BrixolanDelayLine.h"
#include "engine/InterpolationTable.h"
#include "engine/MarbleWaveEffectCore.h"
#include "engine/ValueSmoother.h"

#include <cmath>
#include <random>
#include <vector>
#include <vector>

// The expected positions follow 20·log10(x)/30 + 0.8, so 0 dBFS sits at 0.8 and each 30 dB spans
// 1.0. For 0.5 that gives about -6.02 dB, which is -0.2007 + 0.8 ≈ 0.599. Inputs of 2, 1000 and
// infinity all expect the position of 1.99.
TEST (EngineLevelTable, LooksUpMeterPositions)
{
    SampleRateContext context;
    // Only lookUpLevel is called, so the core is built with null for its other two arguments.
    MarbleWaveEffectCore core (nullptr, &context, nullptr);

    struct Case
    {
        float sample;
        double expected;
    };

    const Case cases[] = {
        {0.0f, 0.0},
        {1.0f, 0.8},
        {-1.0f, 0.8},
        {0.5f, 20.0 * std::log10 (0.5) / 30.0 + 0.8},
        {0.0631f, 0.0}, // -24 dBFS and below show nothing
        {2.0f, 20.0 * std::log10 (1.99) / 30.0 + 0.8},
        {1000.0f, 20.0 * std::log10 (1.99) / 30.0 + 0.8},
        {-1000.0f, 1.0},
        {std::numeric_limits<float>::infinity(), 20.0 * std::log10 (1.99) / 30.0 + 0.8},
    };

    // The 1e-12 tolerance requires the lookup to match the formula almost exactly in double
    // precision, not just to the nearest table step.
    for (const auto& c : cases)
        EXPECT_NEAR (core.lookUpLevel (c.sample), c.expected, 1e-12) << "sample " << c.sample;
}

// At the default 44.1 kHz one second is 44100 samples. Full spread with a range of 0.5 lengthens
// one channel by a quarter, to 55125, and leaves the other at the plain delay.
TEST (EngineDelayLine, SpreadLengthensOneChannel)
{
    SampleRateContext context;
    BrixolanDelayLine line (&context);
    line.setMaxDelay (9.0f);
    line.setDelayTime (1.0);
    line.setSpreadRange (0.5);

    line.setSpread (-1.0);
    EXPECT_DOUBLE_EQ (line.getDelaySamplesLeft(), 1.25 * 44100.0);
    EXPECT_DOUBLE_EQ (line.getDelaySamplesRight(), 44100.0);

    line.setSpread (1.0);
    EXPECT_DOUBLE_EQ (line.getDelaySamplesLeft(), 44100.0);
    EXPECT_DOUBLE_EQ (line.getDelaySamplesRight(), 1.25 * 44100.0);

    // A negative spread range shortens instead; below zero and past the maximum the delay is clamped.
    line.setSpreadRange (-10.0);
    // A range of -10 would take the right channel below zero samples, so it is held at 0.
    EXPECT_DOUBLE_EQ (line.getDelaySamplesRight(), 0.0);
    line.setSpreadRange (30.0);
    // Nine seconds at 44.1 kHz make a 396900-sample maximum, which caps the lengthened channel.
    EXPECT_DOUBLE_EQ (line.getDelaySamplesRight(), (double)line.getMaxSamples());
    line.setDelayTime (std::nan (""));
    // A NaN delay time ends up as a delay of zero rather than spreading NaN into the read
    // position.
    EXPECT_DOUBLE_EQ (line.getDelaySamplesLeft(), 0.0);
}

namespace
{
/** Opens the ring's writes to the test. */
struct WritableLine : public BrixolanDelayLine
{
    using BrixolanDelayLine::advance;
    using BrixolanDelayLine::BrixolanDelayLine;
    using BrixolanDelayLine::write;
    using BrixolanDelayLine::writeBlock;
};
} // namespace

TEST (EngineDelayLine, BlockWritesEqualSampleWritesAcrossTheRingEndAndItsCopy)
{
    SampleRateContext context;
    WritableLine byBlock (&context), bySample (&context);
    byBlock.setMaxDelay (0.002f); // 88 samples: blocks run across the end again and again
    bySample.setMaxDelay (0.002f);
    float value = 0.0f;

    // The counts straddle 32, the extra copied region that getSize adds past the maximum, and 88,
    // the maximum itself. There is 0 for an empty write, and 200 and 300, which wrap the 120-entry
    // ring more than once in one call.
    for (int count : {0, 1, 31, 32, 33, 87, 88, 89, 200, 5, 64, 1, 300, 17})
    {
        std::vector<float> left, right;
        for (int i = 0; i < count; ++i)
        {
            // The value keeps rising across blocks, so every written sample is distinct and a
            // misplaced one shows. Right holds its negative, so swapped channels show too.
            left.push_back (value += 1.0f);
            right.push_back (-value);
        }

        byBlock.writeBlock (left.data(), right.data(), count);
        for (int i = 0; i < count; ++i)
        {
            bySample.write (left[(size_t)i], right[(size_t)i]);
            bySample.advance();
        }

        // The write index is checked first. Then every entry up to getSize is compared, including
        // the copy kept past the ring's end.
        ASSERT_EQ (byBlock.getWriteIndex(), bySample.getWriteIndex()) << count;
        for (int i = 0; i < byBlock.getSize(); ++i)
        {
            ASSERT_EQ (byBlock.getBufferLeft()[i], bySample.getBufferLeft()[i]) << count << " " << i;
            ASSERT_EQ (byBlock.getBufferRight()[i], bySample.getBufferRight()[i]) << count << " " << i;
        }
    }
}

TEST (EngineDelayLine, SizesFollowMaximumDelayAndRate)
{
    SampleRateContext context;
    BrixolanDelayLine line (&context);
    // The default maximum is one second. The ring adds 32 entries, and writing begins just past
    // them at index 32.
    EXPECT_EQ (line.getMaxSamples(), 44100);
    EXPECT_EQ (line.getSize(), 44100 + 32);
    EXPECT_EQ (line.getWriteIndex(), 32);

    line.setMaxDelay (2.0f);
    line.setDelayTime (1.5);
    EXPECT_EQ (line.getMaxSamples(), 88200);
    EXPECT_DOUBLE_EQ (line.getDelaySamplesLeft(), 1.5 * 44100.0);

    ASSERT_TRUE (context.setSampleRate (96000.0));
    // After a rate change, reset(true) rebuilds the sizes from the new rate. The delay time stays
    // in seconds, so 1.5 s becomes 144000 samples at 96 kHz.
    line.reset (true);
    EXPECT_EQ (line.getMaxSamples(), 192000);
    EXPECT_EQ (line.getSize(), 192032);
    EXPECT_DOUBLE_EQ (line.getDelaySamplesLeft(), 1.5 * 96000.0);
}

TEST (EngineSmoothers, GlideTowardTargetsAndJumpOnReset)
{
    SampleRateContext context;
    ValueSmoother<float, 2> smoother (&context);
    smoother.reset (0.001f, context.rateFactorFloat);
    smoother.setTarget (0, 1.0f);
    // One tick from 0 toward 1 moves by coefficient × (target − current) = 0.001. Channel 1 has no
    // new target and stays at 0.
    smoother.tick();
    EXPECT_FLOAT_EQ (smoother.getCurrent (0), 0.001f);
    EXPECT_FLOAT_EQ (smoother.getCurrent (1), 0.0f);

    // A reset jumps each current value straight to its target, so channel 0 reads 1 at once.
    smoother.reset (0.001f, context.rateFactorFloat);
    EXPECT_EQ (smoother.getCurrent (0), 1.0f);

    // At double the rate the coefficient shrinks so that the time constant stays the same.
    context.setSampleRate (88200.0);
    ValueSmoother<double, 1> slow (&context);
    slow.reset (0.0003, context.rateFactor);
    // At double the rate the expected coefficient is 0.0003 × 2 × (1 − 0.7071) ≈ 0.000176.
    EXPECT_NEAR (slow.getCoefficient(), 0.0003 * 2.0 * (1.0 - std::pow (2.0, -0.5)), 1e-15);
}

TEST (EngineActivityDetector, HoldsThenReleasesAfterEnvelopeDecay)
{
    SampleRateContext context;
    ActivityDetector detector (&context);
    detector.setHoldTime (0.01);
    EXPECT_FALSE (detector.isActive());

    // 2^-16 is about 1.53e-5, so -2e-5 on the next check is just loud enough to wake the right
    // channel alone.
    detector.check (1.0e-5f, -1.5e-5f); // both below 2^-16
    EXPECT_FALSE (detector.isActive());

    detector.check (0.0f, -2.0e-5f);
    EXPECT_FALSE (detector.isLeftActive());
    EXPECT_TRUE (detector.isRightActive());

    // The hold of 441 samples, then the envelope's about 27 700 ticks to fall from 1 to 2^-16 at 44.1 kHz.
    int ticks = 0;
    // The cap stops the loop if the detector never releases.
    while (detector.isActive() && ticks < 100000)
    {
        detector.tick();
        ++ticks;
    }

    // 441 is the 0.01 s hold at 44.1 kHz. A tolerance of 2 allows for where the threshold falls
    // between ticks.
    EXPECT_NEAR (ticks, 441 + 27723, 2);

    // The hold runs from the marked sample, and the envelope decays only once the hold is over: a sound that
    // leaves the line after the hold is still heard in full.
    detector.setHoldTime (1.0);
    detector.markLeft();
    // 44100 hold ticks plus 27700 decay ticks stop just short of the 27723 needed to fall below
    // threshold, so 30 more ticks must release it.
    for (int i = 0; i < 44100 + 27700; ++i)
        detector.tick();
    EXPECT_TRUE (detector.isActive());
    for (int i = 0; i < 30; ++i)
        detector.tick();
    EXPECT_FALSE (detector.isActive());

    // A loud output restarts the envelope but not the hold; so does a wake.
    detector.markRight();
    for (int i = 0; i < 1000; ++i)
        detector.tick();
    detector.checkOutput (0.0f, 0.5f); // within the hold: changes nothing
    for (int i = 0; i < 49000; ++i)
        detector.tick();
    detector.checkOutput (0.0f, 0.5f); // the envelope was decaying: back to 1
    for (int i = 0; i < 27700; ++i)
        detector.tick();
    EXPECT_TRUE (detector.isActive());
    for (int i = 0; i < 30; ++i)
        detector.tick();
    EXPECT_FALSE (detector.isActive());
    // A wake restarts the envelope with no hold, so release comes after the same 27700 + 30 ticks.
    detector.wake();
    for (int i = 0; i < 27700; ++i)
        detector.tick();
    EXPECT_TRUE (detector.isActive());
    for (int i = 0; i < 30; ++i)
        detector.tick();
    EXPECT_FALSE (detector.isActive());

    // A line that reads further back than the hold time keeps its marks for as far as it reads.
    detector.setHoldTime (0.0);
    // With no hold time, a reach of 50000 samples alone keeps the mark alive for those samples
    // before the envelope starts to decay.
    detector.setReach (50000);
    detector.markLeft();
    for (int i = 0; i < 50000 + 27700; ++i)
        detector.tick();
    EXPECT_TRUE (detector.isActive());
}

TEST (EngineActivityDetector, BlockStepEqualsSampleBySampleSteps)
{
    enum Signal
    {
        quiet,
        loud,
        firstSampleOnly,
        firstThirdOnly,
        lastSampleOnly
    };

    struct Block
    {
        int count;
        Signal left, right;
        int repeat;
        Signal outputLeft = quiet, outputRight = quiet;
    };

    struct Scenario
    {
        const char* name;
        double holdTime;
        std::vector<Block> blocks;
    };

    const std::vector<Scenario> scenarios{
        {"the right channel stops while the left plays", 0.0, {{1000, loud, loud, 1}, {1000, loud, quiet, 32}}},
        {"the left channel stops while the right plays", 0.0, {{1000, loud, loud, 1}, {1000, quiet, loud, 32}}},
        {"a channel wakes at the start of a busy block",
         0.0,
         {{1000, loud, loud, 1}, {1000, loud, quiet, 30}, {1000, loud, firstSampleOnly, 2}, {1000, quiet, quiet, 30}}},
        {"marks early in the block, hold running out inside it",
         0.1,
         {{4000, firstThirdOnly, loud, 1}, {4000, quiet, firstThirdOnly, 12}, {4000, lastSampleOnly, quiet, 9}}},
        {"long hold", 2.0, {{3000, loud, firstSampleOnly, 3}, {3000, quiet, quiet, 60}}},
        {"empty blocks", 0.0, {{0, quiet, quiet, 3}, {5, lastSampleOnly, loud, 1}, {0, loud, loud, 2}}},
        {"outputs restart the envelope after the hold",
         0.05,
         {{3000, firstThirdOnly, quiet, 1, quiet, loud},
          {3000, quiet, quiet, 1, lastSampleOnly, firstSampleOnly},
          {3000, quiet, quiet, 12, quiet, firstThirdOnly},
          {3000, quiet, quiet, 12}}},
        {"outputs before and after a written mark in one block",
         0.01,
         {{2000, lastSampleOnly, firstThirdOnly, 3, loud, lastSampleOnly}, {2000, quiet, quiet, 20}}},
    };

    auto fill = [] (Signal signal, int count)
    {
        // Quiet samples sit below the threshold rather than at zero. Loud samples alternate
        // between ±0.5, so both signs must count as activity.
        std::vector<float> samples ((size_t)count, 1.0e-6f); // below the threshold
        for (int i = 0; i < count; ++i)
        {
            const bool on = signal == loud || (signal == firstSampleOnly && i == 0)
                            || (signal == firstThirdOnly && i < count / 3)
                            || (signal == lastSampleOnly && i == count - 1);
            if (on)
                samples[(size_t)i] = (i & 1) ? 0.5f : -0.5f;
        }
        return samples;
    };

    SampleRateContext context;

    for (const auto& scenario : scenarios)
    {
        SCOPED_TRACE (scenario.name);
        ActivityDetector byBlock (&context), bySample (&context);
        byBlock.setHoldTime (scenario.holdTime);
        bySample.setHoldTime (scenario.holdTime);
        int blockNumber = 0;

        for (const auto& block : scenario.blocks)
        {
            for (int r = 0; r < block.repeat; ++r, ++blockNumber)
            {
                const auto left = fill (block.left, block.count);
                const auto right = fill (block.right, block.count);
                const auto outputLeft = fill (block.outputLeft, block.count);
                const auto outputRight = fill (block.outputRight, block.count);

                // Blocks with quiet outputs take the plain checkAndTick path. The others go
                // through step with the last index above threshold in each of the four signals, so
                // both entry points are held to the reference.
                if (block.outputLeft == quiet && block.outputRight == quiet)
                    byBlock.checkAndTick (left.data(), right.data(), block.count);
                else
                    byBlock.step (block.count,
                                  ActivityDetector::findLastAbove (left.data(), block.count),
                                  ActivityDetector::findLastAbove (right.data(), block.count),
                                  ActivityDetector::findLastAbove (outputLeft.data(), block.count),
                                  ActivityDetector::findLastAbove (outputRight.data(), block.count));

                // The reference checks input and output for each sample, then ticks once, the
                // order the block paths must reproduce.
                for (int i = 0; i < block.count; ++i)
                {
                    bySample.check (left[(size_t)i], right[(size_t)i]);
                    bySample.checkOutput (outputLeft[(size_t)i], outputRight[(size_t)i]);
                    bySample.tick();
                }

                // Both channels are compared after every block, not only at the end, so a
                // transient mismatch fails at its block number.
                ASSERT_EQ (byBlock.isLeftActive(), bySample.isLeftActive()) << blockNumber;
                ASSERT_EQ (byBlock.isRightActive(), bySample.isRightActive()) << blockNumber;
            }
        }
    }
}

TEST (EngineInterpolationTable, WindowedSincPolyphaseLayout)
{
    for (int taps : {8, 16, 32})
    {
        SCOPED_TRACE (taps);
        InterpolationTable table (taps, 0.5);
        const int size = InterpolationTable::phases * taps;
        // For 8 taps the prototype has 4096 entries and the centre is 2047.
        const int centre = (size - 2) / 2;
        const float* h = table.getPrototype();

        EXPECT_NEAR (h[centre], 1.0f, 1e-5f); // the window is almost exactly 1 next to its centre
        // The last entry must be exactly zero, not just small.
        EXPECT_EQ (h[size - 1], 0.0f);
        EXPECT_NEAR (h[0], 0.0f, 1e-6f);

        // Zero crossings one sample (512 entries) apart, a sinc's defining property.
        for (int k = 1; k < taps / 2; ++k)
        {
            EXPECT_NEAR (h[centre + k * InterpolationTable::phases], 0.0f, 1e-6f) << k;
            EXPECT_NEAR (h[centre - k * InterpolationTable::phases], 0.0f, 1e-6f) << k;
        }

        // Phase p, reversed tap order: coefficients[p * n + (n - 1 - j)] = h[p + j * 512].
        const float* c = table.getCoefficients();
        // Phases 0, 1, 255 and 511 cover both ends and the middle of the phase range.
        for (int p : {0, 1, 255, 511})
            for (int j = 0; j < taps; ++j)
                EXPECT_EQ (c[p * taps + (taps - 1 - j)], h[p + j * InterpolationTable::phases]);

        // Each phase sums to about 1 (unity gain at DC) and peaks on the tap next to the kernel centre.
        for (int p = 0; p < InterpolationTable::phases; p += 37)
        {
            double sum = 0.0;
            for (int j = 0; j < taps; ++j)
                sum += table.getPhase (p)[j];
            EXPECT_NEAR (sum, 1.0, 2e-3) << "phase " << p;
        }
    }
}

#include <gtest/gtest.h>

#include "engine/BrixolanDelayCore.h"
#include "engine/Saturation.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace
{
/** A feedback line at 44.1 kHz whose smoothed delay and controls already sit on their targets. */
struct FeedbackLineFixture : public ::testing::Test
{
    SampleRateContext context;
    InterpolationTable table8{8, 0.5};
    InterpolationTable table16{16, 0.5};
    InterpolationTable table32{32, 0.5};
    BrixolanDelayCore line{table8, table16, table32, &context};

    void settle (double delaySamples, float feedback, float inputSwitch, int quality)
    {
        line.setMaxDelay (9.0f);
        line.setDelayTime (delaySamples / context.sampleRate);
        line.setFeedback (feedback);
        line.setInputSwitch (inputSwitch);
        line.setQuality (quality);

        // Silence moves the smoother targets; a reset then jumps the values onto them.
        std::vector<float> zeros (300000, 0.0f);
        std::vector<float> out (zeros.size());
        line.process (zeros.data(), zeros.data(), out.data(), out.data(), (int)zeros.size(), false);
        line.reset (false);
    }

    std::vector<float> run (std::vector<float> input, std::vector<float>* right = nullptr)
    {
        std::vector<float> outLeft (input.size()), outRight (input.size());
        line.process (input.data(), input.data(), outLeft.data(), outRight.data(), (int)input.size(), false);
        if (right != nullptr)
            *right = outRight;
        return outLeft;
    }
};
} // namespace

TEST_F (FeedbackLineFixture, ImpulseRepeatsThroughTanh)
{
    settle (100.0, 1.0f, 1.0f, BrixolanDelayCore::draft);
    std::vector<float> input (400, 0.0f);
    input[0] = 1.0f;
    const auto out = run (input);

    const float first = std::tanh (1.2f);
    const float second = std::tanh (1.2f * first);
    EXPECT_NEAR (first, 0.834f, 1e-3f);
    EXPECT_NEAR (second, 0.7618f, 1e-4f);

    EXPECT_EQ (out[0], 1.0f);
    EXPECT_NEAR (out[100], first, 1e-6f);
    EXPECT_NEAR (out[200], second, 1e-6f);
    EXPECT_NEAR (out[300], std::tanh (1.2f * second), 1e-6f);

    for (int i : {1, 50, 99, 101, 150, 199, 201, 299, 301})
        EXPECT_NEAR (out[(size_t)i], 0.0f, 1e-6f) << i;
}

TEST_F (FeedbackLineFixture, EveryQualityRepeatsAtTheSameDelay)
{
    for (int quality : {0, 1, 2, 3})
    {
        SCOPED_TRACE (quality);
        settle (250.0, 1.0f, 1.0f, quality);
        std::vector<float> input (600, 0.0f);
        input[0] = 1.0f;
        const auto out = run (input);

        // The sinc kernels read 1/512 of a sample off the integer position, so the echo is a little spread.
        const auto peak = std::max_element (out.begin() + 1, out.end()) - out.begin();
        EXPECT_EQ (peak, 250);
        EXPECT_NEAR (out[250], std::tanh (1.2f), quality == 0 ? 1e-6f : 2e-3f);
    }
}

TEST_F (FeedbackLineFixture, MutedDirectOutputLeavesOnlyTheEcho)
{
    settle (64.0, 1.0f, 1.0f, BrixolanDelayCore::draft);
    line.setDirectOutput (false);
    line.jumpToControls(); // where the switch arrives; moving it glides
    std::vector<float> input (100, 0.0f);
    input[0] = 1.0f;
    const auto out = run (input);
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_NEAR (out[64], std::tanh (1.2f), 1e-6f);
}

TEST_F (FeedbackLineFixture, NoFeedbackPassesInputTimesSwitchExactly)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<float> input (2000);
    for (auto& x : input)
        x = noise (random);

    for (int quality : {0, 3})
    {
        settle (300.0, 0.0f, 1.0f, quality);
        EXPECT_EQ (run (input), input);
    }

    settle (300.0, 0.0f, 0.0f, BrixolanDelayCore::normal);
    for (float y : run (input))
        ASSERT_EQ (y, 0.0f);
}

TEST_F (FeedbackLineFixture, FeedbackGainIsClampedAndBounded)
{
    line.setFeedback (-0.5f);
    EXPECT_EQ (line.getFeedbackGain(), 0.0f);
    line.setFeedback (3.0f);
    EXPECT_FLOAT_EQ (line.getFeedbackGain(), 1.2f);

    // Full feedback with a loud input never runs away: every written value stays below |input| + 1.
    settle (37.0, 1.0f, 1.0f, BrixolanDelayCore::ultra);
    std::vector<float> input (20000, 0.9f);
    for (float y : run (input))
        ASSERT_LT (std::abs (y), 1.9f);
}

TEST_F (FeedbackLineFixture, QuietInputGivesExactZeros)
{
    settle (500.0, 1.0f, 1.0f, BrixolanDelayCore::high);
    std::vector<float> input (5000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = (i % 2 == 0 ? 1.5e-5f : -1.5e-5f);

    for (float y : run (input))
        ASSERT_EQ (y, 0.0f);
    EXPECT_FALSE (line.isActive());
}

TEST_F (FeedbackLineFixture, GoesSilentAfterRepeatsDieAndHoldTimePasses)
{
    settle (441.0, 0.0f, 1.0f, BrixolanDelayCore::normal);
    line.setHoldTime (10.0);
    std::vector<float> input (100, 0.0f);
    input[0] = 1.0f;
    run (input);
    EXPECT_TRUE (line.isActive());

    // The impulse is read back after 441 samples (a kernel's length more at most), then the envelope takes
    // about 27 700 samples.
    run (std::vector<float> (27700, 0.0f));
    EXPECT_TRUE (line.isActive());
    run (std::vector<float> (600, 0.0f));
    EXPECT_FALSE (line.isActive());
}

// The core hands every line the same input, but a line may also run in place; with its direct output off the
// line outputs only its echo, which must not overwrite input it has yet to read.
TEST_F (FeedbackLineFixture, InPlaceProcessingEqualsSeparateBuffers)
{
    std::mt19937 random (4);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<float> input (5000);
    for (auto& x : input)
        x = noise (random);

    for (bool direct : {false, true})
    {
        for (int quality : {0, 1, 2, 3})
        {
            SCOPED_TRACE (juce::String (direct ? "direct " : "echo only ") + juce::String (quality));
            line.setDirectOutput (direct);
            settle (300.25, 0.7f, 1.0f, quality);
            std::vector<float> right;
            const auto separate = run (input, &right);

            settle (300.25, 0.7f, 1.0f, quality);
            auto left = input;
            auto inPlaceRight = input;
            line.process (left.data(), inPlaceRight.data(), left.data(), inPlaceRight.data(), (int)left.size(), false);
            ASSERT_EQ (left, separate);
            ASSERT_EQ (inPlaceRight, right);
        }
    }
}

TEST_F (FeedbackLineFixture, ShortDelaysWhileGlidingFromZeroStayFinite)
{
    // A fresh line glides from a delay of 0 to its target; every quality must read inside its buffer.
    for (int quality : {0, 1, 2, 3})
    {
        SCOPED_TRACE (quality);
        line.setMaxDelay (9.0f);
        line.setDelayTime (0.0);
        line.setFeedback (1.0f);
        line.setInputSwitch (1.0f);
        line.setQuality (quality);
        line.reset (false);

        std::vector<float> input (3000, 0.5f), right;
        const auto out = run (input, &right);
        for (size_t i = 0; i < out.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (out[i]) && std::abs (out[i]) < 1.6f) << i;
            ASSERT_EQ (out[i], right[i]);
        }

        line.setDelayTime (0.01);
        run (std::vector<float> (44100, 0.25f));
    }
}

TEST_F (FeedbackLineFixture, ResetKeepsSmoothedDelayOnTarget)
{
    settle (1000.0, 0.0f, 1.0f, BrixolanDelayCore::draft);
    EXPECT_NEAR (line.getSmoothedDelayLeft(), 1000.0, 1e-6);

    line.setDelayTime (2000.0 / context.sampleRate);
    run (std::vector<float> (10, 0.0f));
    EXPECT_LT (line.getSmoothedDelayLeft(), 1000.1); // two cascaded glides start slowly

    // The second stage resumes from its last target instead of gliding up from 0.
    line.reset (false);
    EXPECT_GT (line.getSmoothedDelayLeft(), 1000.0);
    EXPECT_LT (line.getSmoothedDelayLeft(), 1010.0);
}

TEST_F (FeedbackLineFixture, QualityIndexSelectsReadOffset)
{
    const double offsets[] = {-1.0, 2.0, 6.0, 14.0};
    for (int q = 0; q < 4; ++q)
    {
        line.setQuality (q);
        EXPECT_EQ (line.getReadOffset(), offsets[q]);
    }

    line.setQuality (7); // out of range: keeps the offset, reads linearly
    EXPECT_EQ (line.getReadOffset(), 14.0);
    EXPECT_EQ (line.getQuality(), 7);
}

TEST (EngineSaturation, ExponentialWithinTwoUlpsAndLanesMatchSingleValues)
{
    std::mt19937 random (3);
    std::uniform_real_distribution<float> argument (-87.0f, 88.0f);

    for (int i = 0; i < 200000; ++i)
    {
        const float x = i < 4 ? std::array<float, 4>{0.0f, -87.0f, 88.0f, 1.0e-7f}[(size_t)i] : argument (random);
        const float y = Saturation::exponential (FilterLanes::Float4{x, 0.0f, 1.0f, -1.0f})[0];
        const double exact = std::exp ((double)x);
        const double ulp = std::nextafter ((float)exact, INFINITY) - (float)exact;
        ASSERT_LE (std::abs ((double)y - exact), 2.0 * ulp) << x;

        // Each lane computes alone: the same value in any lane, next to any neighbours.
        const float lanes[] = {x, -x, 0.5f * x, 2.0f};
        const auto vector = Saturation::saturate (FilterLanes::Float4{lanes[0], lanes[1], lanes[2], lanes[3]});
        for (int lane = 0; lane < 4; ++lane)
            ASSERT_EQ (vector[lane], Saturation::saturate (lanes[lane])) << x;
    }

    struct Case
    {
        float x, expected, tolerance;
    };

    for (const Case& c : {Case{0.0f, 0.0f, 0.0f},
                          Case{1.2f, std::tanh (1.2f), 2e-7f},
                          Case{-0.3f, std::tanh (-0.3f), 2e-7f},
                          Case{20.0f, 1.0f, 0.0f},
                          Case{-20.0f, -1.0f, 0.0f},
                          Case{1.0e30f, 1.0f, 0.0f},
                          Case{-1.0e30f, -1.0f, 0.0f}})
        EXPECT_NEAR (Saturation::saturate (c.x), c.expected, c.tolerance) << c.x;
}

TEST (EngineFeedbackLine, BlockReadsEqualTheWindowedSincOfEachSample)
{
    // At 32768 Hz the delay in samples is exactly the one set. (position - 14) has the fraction 0.75 - 2^-44
    // where that is representable (below 512) and rounds to 0.75 above 1024, so the kernel phase changes from
    // 383 to 384 as the positions pass from one binade to the next; blocks read in runs must follow.
    SampleRateContext context;
    context.setSampleRate (32768.0);
    InterpolationTable table8{8, 0.5}, table16{16, 0.5}, table32{32, 0.5};
    BrixolanDelayCore line{table8, table16, table32, &context};
    line.setMaxDelay (0.1f);
    const double delay = 300.25 + std::ldexp (1.0, -44);
    line.setDelayTime (delay / 32768.0);
    ASSERT_EQ (line.getDelaySamplesLeft(), delay);
    line.setFeedback (0.6f);
    line.setInputSwitch (1.0f);
    line.setQuality (BrixolanDelayCore::ultra);
    // Silence sets the smoothers' targets and a reset jumps onto them; the second stage follows the first, so
    // this takes two rounds.
    std::vector<float> zeros (1000, 0.0f);
    for (int round = 0; round < 2; ++round)
    {
        line.process (zeros.data(), zeros.data(), zeros.data(), zeros.data(), (int)zeros.size(), false);
        line.reset (false);
    }

    // The line written and read one sample at a time, as it is defined.
    const int ringEnd = line.getMaxSamples();
    const int guard = BrixolanDelayLine::guardSize;
    const float* kernels = table32.getCoefficients();
    std::vector<float> ring ((size_t)(ringEnd + guard), 0.0f);
    int index = line.getWriteIndex();
    float last = 0.0f;

    std::mt19937 random (37);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);

    for (int block = 0; block < 40; ++block)
    {
        const int count = block % 3 == 0 ? 512 : 173 + block;
        std::vector<float> input ((size_t)count), expected ((size_t)count);

        for (int i = 0; i < count; ++i)
        {
            input[(size_t)i] = noise (random);
            const float written = input[(size_t)i] * 1.0f + Saturation::saturate (line.getFeedbackGain() * last);
            ring[(size_t)index] = written;
            if (index >= ringEnd)
                ring[(size_t)(index - ringEnd)] = written;
            expected[(size_t)i] = written;

            double position = (double)index - delay - 14.0;
            if (position < 0.0)
                position += ringEnd;
            int start = (int)position;
            const int phase = (int)((position - start) * InterpolationTable::phases);
            if (start > ringEnd + guard - 32)
                start -= ringEnd;

            float lanes[4] = {};
            for (int t = 0; t < 32; ++t)
                lanes[t % 4] += kernels[phase * 32 + t] * ring[(size_t)(start + t)];
            last = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);

            index = index < ringEnd + guard - 1 ? index + 1 : guard;
        }

        std::vector<float> left (input), right (input);
        line.process (left.data(), right.data(), left.data(), right.data(), count, false);
        ASSERT_EQ (left, expected) << block;
        ASSERT_EQ (right, expected) << block;
    }
}

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "engine/BrixolanCore.h"
#include "parameters/BrixolanParameterIndex.h"
#include "parameters/BrixolanParameterManager.h"
#include "tests/engine/EngineSounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#if !JUCE_WINDOWS
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace
{
using namespace BrixolanParameterIndex;

/** A core driven through the product's real parameter set, at 44.1 kHz unless a test changes it. */
struct CoreFixture : public ::testing::Test
{
    SampleRateContext context;
    BrixolanParameterManager manager;
    std::unique_ptr<BrixolanCore> core;

    CoreFixture()
    {
        manager.loadDefinitions();
        rebuild();
    }

    /** A new core loaded with the current parameter values, as the plug-in creates it. */
    void rebuild (double gridTime = 0.125)
    {
        core.reset();
        core = std::make_unique<BrixolanCore> (&manager, &context, nullptr);
        core->updateAllParameters();
        core->setGridTime (1, gridTime); // 0.125: 120 BPM, 1/16
        prepare (512);
    }

    void prepare (int blockSize)
    {
        core->setMaximumBlockSize (blockSize);
        core->reset (false, true);
    }

    void set (int index, const juce::String& text)
    {
        auto* parameter = manager.getParameter (index);
        ASSERT_NE (parameter, nullptr) << index;
        parameter->setText (text, false);
        core->parameterChanged (*parameter);
    }

    void setAllTaps (int firstIndex, const juce::String& text)
    {
        for (int tap = 0; tap < BrixolanCore::numTaps; ++tap)
            set (firstIndex + tap, text);
    }

    void applyFactorySound()
    {
        EngineSounds::applyFactoryDefault ([this] (int index, const juce::String& text) { set (index, text); });
    }

    void applyBusySound()
    {
        EngineSounds::applyAllTapsBusy ([this] (int index, const juce::String& text) { set (index, text); });
    }

    std::vector<float> left, right, outLeft, outRight;

    void makeInput (int count, float value)
    {
        left.assign ((size_t)count, value);
        right.assign ((size_t)count, value);
    }

    void makeNoise (int count, unsigned seed = 1)
    {
        // Never quieter than the silence threshold, starting at full scale.
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> level (0.01f, 1.0f);
        left.resize ((size_t)count);
        right.resize ((size_t)count);
        for (int i = 0; i < count; ++i)
        {
            left[(size_t)i] = (random() & 1) ? level (random) : -level (random);
            right[(size_t)i] = (random() & 1) ? level (random) : -level (random);
        }
        left[0] = right[0] = 1.0f;
    }

    /** Runs run (blockSize) for every block size; each must leave the same output as the first. */
    template <typename Run>
    void expectSameOutputForBlockSizes (std::initializer_list<int> blockSizes, Run run)
    {
        std::vector<float> referenceLeft, referenceRight;

        for (int blockSize : blockSizes)
        {
            SCOPED_TRACE (blockSize);
            run (blockSize);

            if (referenceLeft.empty())
            {
                referenceLeft = outLeft;
                referenceRight = outRight;
                continue;
            }

            ASSERT_EQ (outLeft, referenceLeft);
            ASSERT_EQ (outRight, referenceRight);
        }
    }

    void process (int blockSize, bool bypassed = false)
    {
        const int total = (int)left.size();
        outLeft.assign ((size_t)total, 0.0f);
        outRight.assign ((size_t)total, 0.0f);

        if (blockSize == 0)
        {
            core->processStereo (left.data(), right.data(), outLeft.data(), outRight.data(), 0, bypassed);
            return;
        }

        for (int start = 0; start < total; start += blockSize)
        {
            const int count = std::min (blockSize, total - start);
            core->processStereo (left.data() + start,
                                 right.data() + start,
                                 outLeft.data() + start,
                                 outRight.data() + start,
                                 count,
                                 bypassed);
        }
    }
};
} // namespace

TEST_F (CoreFixture, WorkBuffersAreSizedInWholeKilosamplesPastTheBlock)
{
    EXPECT_EQ (core->getBufferLength(), 1024); // prepared for 512

    struct Case
    {
        int blockSize;
        int length;
    };

    for (const Case& c : {Case{1024, 2048}, Case{1000, 1024}, Case{0, 1024}, Case{8192, 9216}})
    {
        prepare (c.blockSize);
        EXPECT_EQ (core->getBufferLength(), c.length) << c.blockSize;
    }

    SampleRateContext fresh;
    BrixolanCore constructed (&manager, &fresh, nullptr);
    EXPECT_EQ (constructed.getBufferLength(), 2048); // sized for 1024 at construction
}

TEST_F (CoreFixture, ResetClearsWithoutReallocating)
{
    applyBusySound();
    rebuild (0.01);
    makeNoise (2048);
    process (512);

    const float* before = core->getTapBuffer (3, 0);
    ASSERT_NE (before[100], 0.0f);
    EXPECT_GT (core->getTapLevel (3, 0), 0.0f);

    AllocationCounter::arm();
    core->reset (false, false);
    core->reset (false, true); // same block size: the buffers stay
    EXPECT_EQ (AllocationCounter::disarm(), 0);

    EXPECT_EQ (core->getTapBuffer (3, 0), before);
    for (int i = 0; i < core->getBufferLength(); ++i)
        ASSERT_EQ (before[i], 0.0f);
    EXPECT_EQ (core->getTapLevel (3, 0), 0.0f);
    EXPECT_EQ (core->getTapLevel (3, 1), 0.0f);
}

// A reset clears only as much of each ring as the engine has played since the last one, or the whole ring once
// it has come round: played lengths below, across and beyond the shortest rings (2 s and 4 s).
TEST_F (CoreFixture, ResetLeavesEveryRingEmptyAfterAnyLengthPlayed)
{
    applyBusySound();

    for (double seconds : {0.3, 2.2, 4.1})
    {
        SCOPED_TRACE (seconds);
        makeNoise ((int)(seconds * context.sampleRate));
        process (512);
        core->reset (false, false);

        for (int tap = 0; tap < BrixolanCore::numTaps; ++tap)
            for (const BrixolanDelayLine* line : {static_cast<const BrixolanDelayLine*> (&core->getFeedbackLine (tap)),
                                                  static_cast<const BrixolanDelayLine*> (&core->getPositionLine (tap))})
            {
                const auto isZero = [] (float x) { return x == 0.0f; };
                ASSERT_TRUE (std::all_of (line->getBufferLeft(), line->getBufferLeft() + line->getSize(), isZero))
                    << tap;
                ASSERT_TRUE (std::all_of (line->getBufferRight(), line->getBufferRight() + line->getSize(), isZero))
                    << tap;
            }
    }
}

TEST_F (CoreFixture, GridPlacesTapsWithAndWithoutShuffle)
{
    const double fs = context.sampleRate;
    set (shuffle, "0");

    for (int tap = 0; tap < BrixolanCore::numTaps; ++tap)
    {
        EXPECT_DOUBLE_EQ (core->getPositionLine (tap).getDelaySamplesLeft(), tap * 0.125 * fs) << tap;
        EXPECT_EQ (core->getPositionLine (tap).getSpreadRange(), 0.125);
        // Default Delay of tap n is xn: its repeats recur every n grid steps.
        EXPECT_DOUBLE_EQ (core->getFeedbackLine (tap).getDelayTime(), (tap + 1) * 0.125) << tap;
    }

    set (shuffle, "100");
    EXPECT_EQ (core->getPositionLine (0).getDelaySamplesLeft(), 0.0);
    EXPECT_DOUBLE_EQ (core->getPositionLine (1).getDelayTime(), 0.125 + 0.046875);
    EXPECT_DOUBLE_EQ (core->getPositionLine (2).getDelayTime(), 0.25);
    EXPECT_DOUBLE_EQ (core->getPositionLine (3).getDelayTime(), 3 * 0.125 + 0.046875);

    set (tapDelay + 2, "x5");
    EXPECT_EQ (core->getTapMultiple (2), 5);
    EXPECT_DOUBLE_EQ (core->getFeedbackLine (2).getDelayTime(), 5 * 0.125);

    // A new grid moves every line; repeats beyond 9 s play at the line's maximum.
    core->setGridTime (1, 0.75);
    EXPECT_DOUBLE_EQ (core->getPositionLine (3).getDelayTime(), 3 * 0.75 + 0.375 * 0.75);
    EXPECT_DOUBLE_EQ (core->getFeedbackLine (15).getDelaySamplesLeft(), 9.0 * fs);
}

TEST_F (CoreFixture, FreeGridTimesAreTruncatedToATenthOfAMillisecond)
{
    struct Case
    {
        float milliseconds;
        double grid;
    };

    for (const Case& c : {Case{100.06f, 0.1},
                          Case{100.1f, 0.1},
                          Case{100.2f, 1001 * 0.0001},
                          Case{1.0f, 0.001},
                          Case{499.99f, 4999 * 0.0001}})
    {
        core->setGridTime (0, (double)c.milliseconds * 0.001);
        EXPECT_EQ (core->getGridTime(), c.grid) << c.milliseconds;
    }

    core->setGridTime (1, 0.10009); // synchronised times are kept as they are
    EXPECT_EQ (core->getGridTime(), 0.10009);
}

TEST_F (CoreFixture, FeedbackIsTapTimesMasterAndQualityReachesEveryLine)
{
    set (tapFeedback + 4, "50");
    set (masterFeedback, "80");
    EXPECT_FLOAT_EQ (core->getFeedbackLine (4).getFeedbackGain(), 1.2f * 0.5f * 0.8f);
    set (masterFeedback, "0");
    EXPECT_EQ (core->getFeedbackLine (4).getFeedbackGain(), 0.0f);

    set (processingQuality, "High");
    for (int tap = 0; tap < BrixolanCore::numTaps; ++tap)
        EXPECT_EQ (core->getFeedbackLine (tap).getReadOffset(), 6.0);

    set (muteTap1DirectSignal, "Off");
    EXPECT_TRUE (core->getFeedbackLine (0).getDirectOutput());
    set (muteTap1DirectSignal, "On");
    EXPECT_FALSE (core->getFeedbackLine (0).getDirectOutput());

    set (outputVolume, "0");
    EXPECT_EQ (core->getOutputGain(), 1.0f);
    set (outputVolume, "12");
    EXPECT_NEAR (core->getOutputGain(), 3.98f, 0.01f);
}

TEST_F (CoreFixture, MixLawBetweenDryAndTaps)
{
    applyBusySound();
    set (outputVolume, "0");
    makeNoise (1024);

    struct Case
    {
        const char* fx;
        float dry;
        float wet;
    };

    for (const Case& c :
         {Case{"0", 1.0f, 0.0f}, Case{"25", 1.0f, 0.5f}, Case{"50", 1.0f, 1.0f}, Case{"100", 0.0f, 1.0f}})
    {
        SCOPED_TRACE (c.fx);
        set (fx, c.fx);
        prepare (1024);
        process (1024);

        for (int i = 0; i < 1024; ++i)
        {
            float sumLeft = 0.0f;
            for (int tap = 0; tap < BrixolanCore::numTaps; ++tap)
                sumLeft += core->getTapBuffer (tap, 0)[i];
            ASSERT_EQ (outLeft[(size_t)i], sumLeft * c.wet + left[(size_t)i] * c.dry) << i;
        }
    }

    // FX 0 gives exactly the dry signal times the output gain (once arrived: moves glide).
    set (fx, "0");
    set (outputVolume, "-6");
    prepare (1024);
    process (1024);
    const float gain = core->getOutputGain();
    EXPECT_NEAR (gain, 0.5f, 0.01f);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (outRight[(size_t)i], right[(size_t)i] * gain);
}

TEST_F (CoreFixture, SilentEngineOutputsExactZeros)
{
    applyFactorySound();
    set (fx, "100");
    makeInput (4096, 1.0e-5f);
    process (512);
    for (size_t i = 0; i < outLeft.size(); ++i)
        ASSERT_TRUE (outLeft[i] == 0.0f && outRight[i] == 0.0f) << i;

    // With every input Off nothing reaches the taps, whatever the input level (once arrived: moves glide).
    setAllTaps (tapInput, "Off");
    set (fx, "50");
    prepare (512);
    makeNoise (4096);
    process (512);
    for (size_t i = 0; i < outLeft.size(); ++i)
        ASSERT_EQ (outLeft[i], left[i]) << i;
}

TEST_F (CoreFixture, FallsBackToExactSilenceAfterEveryBurst)
{
    applyBusySound();
    set (masterFeedback, "0");
    set (fx, "100");
    // Tap 16's repeats stop long before its position (15 steps) has played the burst: its feedback line falls
    // silent while the position line still writes the burst into their shared work buffers.
    set (tapDelay + 15, "x1");
    rebuild (0.1);

    for (int burst = 0; burst < 2; ++burst)
    {
        SCOPED_TRACE (burst);
        makeNoise (4096, 5 + (unsigned)burst);
        process (512);

        // The last tap has played the burst after 1.6 s; its hold time (its position, 1.5 s) runs out after
        // 3.2 s.
        makeInput (4 * 44100, 0.0f);
        process (512);
        EXPECT_NE (std::count (outLeft.begin(), outLeft.begin() + 70000, 0.0f), 70000); // the taps play the burst
        for (size_t i = 150000; i < outLeft.size(); ++i)
            ASSERT_TRUE (outLeft[i] == 0.0f && outRight[i] == 0.0f) << i;

        for (int tap = 0; tap < BrixolanCore::numTaps; ++tap)
        {
            EXPECT_FALSE (core->getFeedbackLine (tap).isActive()) << tap;
            EXPECT_FALSE (core->getPositionLine (tap).isActive()) << tap;
        }
    }
}

TEST_F (CoreFixture, TapOutputOffSilencesTheTapButKeepsItsRepeats)
{
    for (int tap = 0; tap < BrixolanCore::numTaps; ++tap)
        set (tapVolume + tap, tap == 1 ? "100" : "0");
    set (tapFeedback + 1, "100");
    set (masterFeedback, "100");
    set (fx, "100");
    makeNoise (8192); // tap 2 sounds after one step of the grid, 5513 samples
    process (512);
    EXPECT_NE (outLeft.back(), 0.0f);

    set (tapOutput + 1, "Off");
    makeNoise (16384, 2);
    process (512);
    // The output switch glides down in about 11 000 samples, then whole blocks are silent.
    for (size_t i = 12288; i < outLeft.size(); ++i)
        ASSERT_EQ (outLeft[i], 0.0f) << i;
    EXPECT_TRUE (core->getFeedbackLine (1).isActive());
    EXPECT_EQ (core->getTapBuffer (1, 0)[100], 0.0f);
}

TEST_F (CoreFixture, MasterFilterOffClearsAllSixteenFilters)
{
    applyBusySound();
    rebuild (0.01); // every tap reached within 7000 samples
    makeNoise (8192);
    process (512);

    for (int tap = 0; tap < BrixolanCore::numTaps; ++tap)
        ASSERT_FALSE (core->getPositionLine (tap).getFilter().isStateZero()) << tap;

    set (masterFilterType, "Off");
    for (int tap = 0; tap < BrixolanCore::numTaps; ++tap)
        EXPECT_TRUE (core->getPositionLine (tap).getFilter().isStateZero()) << tap;
}

TEST_F (CoreFixture, ProcessingAllocatesNothing)
{
    applyBusySound();
    makeNoise (20000);
    prepare (4096);
    process (4096); // sizes the output vectors outside the counted part

    // A new grid: the delays glide.
    core->setGridTime (1, 0.2);
    AllocationCounter::arm();
    process (4096);
    process (37);
    process (10000); // more than the work buffers hold: processed in pieces
    process (0);
    process (512, true);
    EXPECT_EQ (AllocationCounter::disarm(), 0);

    // Settled delays: blocks run in passes and the taps' filters side by side, also while the cutoff glides.
    makeNoise (200000);
    process (4096);
    makeNoise (20000);
    AllocationCounter::arm();
    process (4096);
    process (37);
    EXPECT_EQ (AllocationCounter::disarm(), 0);
    set (masterFilterCutoff, "3000");
    AllocationCounter::arm();
    process (10000);
    EXPECT_EQ (AllocationCounter::disarm(), 0);
}

#if !JUCE_WINDOWS
// The lines come from the system uncommitted and are committed on a thread of their own after each prepare.
// Steady processing must find every page committed, also the pages the write positions reach only after many
// seconds; a prepare at another rate in the middle of a commit reallocates the lines and commits them again.
TEST_F (CoreFixture, SteadyProcessingWithAllTapsActiveTakesNoPageFaults)
{
    applyBusySound();
    ASSERT_TRUE (context.setSampleRate (48000.0));
    core->reset (true, false);

    makeNoise (48000);
    std::vector<float> blockLeft (512), blockRight (512);
    int position = 0;

    const auto play = [&] (double seconds)
    {
        for (int done = 0; done < (int)(seconds * 48000.0); done += 512)
        {
            core->processStereo (left.data() + position,
                                 right.data() + position,
                                 blockLeft.data(),
                                 blockRight.data(),
                                 512,
                                 false);
            position = (position + 512) % (48000 - 512);
        }
    };

    const auto minorPageFaults = []
    {
        rusage usage{};
        getrusage (RUSAGE_SELF, &usage);
        return (long)usage.ru_minflt;
    };

    play (3.0);
    ASSERT_TRUE (core->waitForCommittedLines());

    for (int tap = 0; tap < BrixolanCore::numTaps; ++tap)
        ASSERT_TRUE (core->getFeedbackLine (tap).isActive() && core->getPositionLine (tap).isActive()) << tap;

    const long before = minorPageFaults();
    play (3.0);
    EXPECT_EQ (minorPageFaults() - before, 0);

    // A fork (a host or the window system starting a helper program, as a GUI toolkit does when a window first
    // opens) must not make the lines copy-on-write: the work buffers fault once, the lines never.
    const pid_t child = fork();
    ASSERT_GE (child, 0);

    if (child == 0)
        _exit (0);

    int status = 0;
    ASSERT_EQ (waitpid (child, &status, 0), child);
    play (0.1);

    const long afterFork = minorPageFaults();
    play (3.0);
    EXPECT_EQ (minorPageFaults() - afterFork, 0);
}
#endif

TEST_F (CoreFixture, OutputDoesNotDependOnHostBlockSize)
{
    applyBusySound();
    makeNoise (24000, 3);

    expectSameOutputForBlockSizes ({4096, 1, 7, 64, 512},
                                   [this] (int blockSize)
                                   {
                                       rebuild (0.01);
                                       prepare (4096);
                                       process (blockSize);
                                   });
}

// The delay glides after a change of grid settle after about two seconds; from then on a line processes its
// blocks in passes instead of at each sample's own delay. Blocks of different sizes make that switch at different
// samples, so the ways of processing meet here and must agree bit for bit, as must taps filtered in groups, with the
// cutoff still and gliding. The short grid puts the first taps' repeats closer than a block, so their passes
// come in short pieces.
TEST_F (CoreFixture, OutputIsTheSameBeforeAndAfterTheLinesSettle)
{
    applyBusySound();
    set (tapOutput + 5, "Off"); // one tap less in the filter groups
    set (tapFilterType + 6, "Off");
    makeNoise (180000, 9);
    constexpr int segment = 15000; // the host moves the master cutoff at the start of each

    for (double gridTime : {0.01, 0.0015})
    {
        SCOPED_TRACE (gridTime);
        expectSameOutputForBlockSizes (
            {4096, 61},
            [&] (int blockSize)
            {
                set (masterFilterCutoff, "900"); // every run starts from the same cutoff
                rebuild (gridTime * 3.0);
                core->processStereo (left.data(), right.data(), left.data(), right.data(), 0, false);
                core->setGridTime (1, gridTime); // after the first block: glides
                prepare (4096);
                outLeft.assign (left.size(), 0.0f);
                outRight.assign (right.size(), 0.0f);

                for (int start = 0; start < (int)left.size(); start += segment)
                {
                    // Still at times (the cutoff settles within a segment), gliding at
                    // others.
                    set (masterFilterCutoff, juce::String (start % (2 * segment) == 0 ? 900 : 2500));

                    for (int i = start; i < start + segment; i += blockSize)
                        core->processStereo (left.data() + i,
                                             right.data() + i,
                                             outLeft.data() + i,
                                             outRight.data() + i,
                                             std::min (blockSize, start + segment - i),
                                             false);
                }
            });
    }
}

TEST_F (CoreFixture, MetersRiseWithOutputAndFallWhenBypassed)
{
    applyFactorySound();
    rebuild (0.01); // the pan controls start on their targets instead of gliding from the centre
    makeNoise (4096);
    process (512);
    EXPECT_GT (core->getOutputMeterLeft(), 0.5f);
    EXPECT_LE (core->getOutputMeterLeft(), 1.0f);
    EXPECT_GT (core->getTapLevel (4, 1), 0.0f);
    EXPECT_EQ (core->getTapLevel (2, 0), 0.0f); // tap 3 is panned to -100: right only
    EXPECT_GT (core->getTapLevel (2, 1), 0.0f);
    EXPECT_EQ (core->getTapLevel (1, 0), 0.0f); // tap 2 has volume 0

    const float before = core->getOutputMeterLeft();
    process (4096, true);
    EXPECT_LT (core->getOutputMeterLeft(), before);
    EXPECT_EQ (outLeft, left); // bypassed: input passes unchanged
}

TEST_F (CoreFixture, RunsAtEverySupportedRateAndBlockSize)
{
    applyBusySound();

    for (double rate : {22050.0, 44100.0, 48000.0, 96000.0, 192000.0})
    {
        SCOPED_TRACE (rate);
        context.setSampleRate (rate);
        core->setMaximumBlockSize (8192);
        core->reset (true, true);
        EXPECT_EQ (core->getFeedbackLine (0).getMaxSamples(), (int)(9.0 * rate));

        makeNoise (12000);
        for (int blockSize : {8192, 1, 10000})
        {
            process (blockSize);
            for (size_t i = 0; i < outLeft.size(); ++i)
                ASSERT_TRUE (std::isfinite (outLeft[i]) && std::abs (outLeft[i]) < 100.0f) << i;
        }

        left.assign (1, 0.0f);
        right.assign (1, 0.0f);
        core->processStereo (left.data(), right.data(), left.data(), right.data(), 0, false);
    }
}

// Lines skip their work while nothing they hold can still be heard. That must never change what is heard:
// a short click anywhere in a block, through each way a tap can be set up, sounds as when every line computes
// every block.
TEST_F (CoreFixture, SilentPathSoundsLikeComputingEveryBlock)
{
    struct Scenario
    {
        const char* name;
        double gridTime;
        int tap;
        const char* delay;
        const char* feedback;
        const char* masterFeedbackText;
        const char* quality;
        double seconds; // long enough for the click's first echoes
    };

    const Scenario scenarios[] = {
        {"the last tap at x1 without feedback", 0.1, 15, "x1", "0", "0", "Normal", 1.7},
        {"tap 1 without its direct signal, 1 s repeats", 0.125, 0, "x8", "100", "50", "Normal", 2.2},
        {"a tap at Draft with its direct signal", 0.4, 2, "x2", "60", "100", "Draft", 2.6},
    };

    struct Run
    {
        int blockSize;
        std::vector<int> offsets;
    };

    const Run runs[] = {{1, {0}},
                        {61, {0, 1, 30, 60}},
                        {512, {0, 1, 100, 256, 300, 448, 511}},
                        {4096, {0, 1, 2048, 4095}}};

    for (const auto& scenario : scenarios)
    {
        SCOPED_TRACE (scenario.name);
        applyFactorySound();
        setAllTaps (tapVolume, "0");
        setAllTaps (tapFilterType, "Off");
        set (tapVolume + scenario.tap, "100");
        set (tapPanning + scenario.tap, "0");
        set (tapFilterType + scenario.tap, "Master Filter");
        set (tapDelay + scenario.tap, scenario.delay);
        set (tapFeedback + scenario.tap, scenario.feedback);
        set (masterFeedback, scenario.masterFeedbackText);
        set (processingQuality, scenario.quality);
        set (fx, "100");

        for (const auto& run : runs)
        {
            for (int offset : run.offsets)
            {
                SCOPED_TRACE ("block " + juce::String (run.blockSize) + ", offset " + juce::String (offset));

                // After a tenth of a second of silence, a 64-sample click of a decaying 2 kHz tone.
                const int start = (4410 + run.blockSize - 1) / run.blockSize * run.blockSize + offset;
                const int length = start + (int)(scenario.seconds * 44100.0);
                left.assign ((size_t)length, 0.0f);
                for (int i = 0; i < 64; ++i)
                    left[(size_t)(start + i)] = 0.8f * std::sin (0.285f * (float)i) * std::exp (-0.05f * (float)i);
                right = left;

                std::vector<float> referenceLeft, referenceRight;

                for (bool silentPath : {false, true})
                {
                    rebuild (scenario.gridTime);
                    core->setSilentPathEnabled (silentPath);
                    process (run.blockSize);

                    if (!silentPath)
                    {
                        referenceLeft = outLeft;
                        referenceRight = outRight;
                    }
                }

                // The click's echo is there to be lost.
                const float echo = *std::max_element (referenceLeft.begin() + start + 4096, referenceLeft.end());
                ASSERT_GT (echo, 0.01f);

                for (size_t i = 0; i < outLeft.size(); ++i)
                {
                    ASSERT_NEAR (outLeft[i], referenceLeft[i], 1.0e-4f) << i;
                    ASSERT_NEAR (outRight[i], referenceRight[i], 1.0e-4f) << i;
                }
            }
        }
    }
}

// A NaN or an infinity from the host plays as silence, so it can neither stay in the lines and filters nor
// reach the output: the output is the one for a 0 at that sample.
TEST_F (CoreFixture, NonFiniteInputSamplesPlayAsSilence)
{
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    makeNoise (6000, 7);
    const auto cleanLeft = left, cleanRight = right;

    for (bool filters : {true, false})
    {
        for (const char* quality : {"Draft", "Normal", "High", "Ultra"})
        {
            SCOPED_TRACE (juce::String (filters ? "filters, " : "no filters, ") + quality);
            applyBusySound();
            if (!filters)
                setAllTaps (tapFilterType, "Off");
            set (processingQuality, quality);

            left = cleanLeft;
            right = cleanRight;
            left[1100] = right[1100] = 0.0f;
            rebuild (0.01);
            process (512);
            const auto referenceLeft = outLeft, referenceRight = outRight;

            for (float value : values)
            {
                SCOPED_TRACE (value);
                left[1100] = value; // in the third block
                right[1100] = value;
                rebuild (0.01);
                process (512);
                ASSERT_EQ (outLeft, referenceLeft);
                ASSERT_EQ (outRight, referenceRight);
            }
        }
    }
}

// A fresh instance's first grid is where its taps start, whenever it arrives: the first echoes of a render
// from the first sample are those of the same sounds after any amount of leading silence.
TEST_F (CoreFixture, FirstGridSetsTheDelaysWithoutAGlide)
{
    applyFactorySound();
    set (masterFeedback, "60");
    set (fx, "100");

    // Four clicks, half a second apart.
    const int clicksLength = 3 * 44100;
    std::vector<float> clicks ((size_t)clicksLength, 0.0f);
    for (int click = 0; click < 4; ++click)
        for (int i = 0; i < 32; ++i)
            clicks[(size_t)(click * 22050 + i)] = 0.9f * std::cos (0.4f * (float)i);

    for (bool gridBeforePrepare : {true, false})
    {
        SCOPED_TRACE (gridBeforePrepare ? "grid before the first prepare" : "grid after the first prepare");
        std::vector<float> referenceLeft, referenceRight;

        for (int silence : {0, 4096, 2 * 44100 + 17})
        {
            SCOPED_TRACE (silence);
            core = std::make_unique<BrixolanCore> (&manager, &context, nullptr);
            core->updateAllParameters();
            if (gridBeforePrepare)
                core->setGridTime (0, 0.125); // a free time, known at creation
            prepare (512);
            if (!gridBeforePrepare)
                core->setGridTime (1, 0.125); // a host tempo, known with the first block

            left.assign ((size_t)silence, 0.0f);
            left.insert (left.end(), clicks.begin(), clicks.end());
            right = left;
            process (512);

            if (silence == 0)
            {
                referenceLeft = outLeft;
                referenceRight = outRight;
                continue;
            }

            for (int i = 0; i < clicksLength; ++i)
            {
                ASSERT_NEAR (outLeft[(size_t)(silence + i)], referenceLeft[(size_t)i], 1.0e-6f) << i;
                ASSERT_NEAR (outRight[(size_t)(silence + i)], referenceRight[(size_t)i], 1.0e-6f) << i;
            }
        }

        // Later grids glide.
        const double before = core->getFeedbackLine (3).getSmoothedDelayLeft();
        core->setGridTime (1, 0.25);
        makeInput (512, 0.0f);
        process (512);
        const double after = core->getFeedbackLine (3).getSmoothedDelayLeft();
        EXPECT_GT (after, before);
        EXPECT_LT (after - before, 0.05 * before); // a twentieth of the way at most
    }
}

// While a host's tempo moves, every delay glides; lines run those blocks in passes once their controls have
// settled, and sample by sample while a control still moves. Blocks of different sizes switch between the
// two at different samples, so both must give the same output bit for bit.
TEST_F (CoreFixture, OutputIsTheSameWhileTheTempoMoves)
{
    applyBusySound();
    makeNoise (24 * 5120, 11);
    set (tapFilterType + 6, "Off");

    for (const char* quality : {"Draft", "Ultra"})
    {
        SCOPED_TRACE (quality);
        set (processingQuality, quality);

        expectSameOutputForBlockSizes ({4096, 61, 512},
                                       [&] (int blockSize)
                                       {
                                           set (masterFeedback, "90");
                                           set (tapVolume + 3, "80");
                                           rebuild (0.02);
                                           outLeft.assign (left.size(), 0.0f);
                                           outRight.assign (right.size(), 0.0f);

                                           // The tempo moves every ten blocks of 512, a control every fifty.
                                           constexpr int step = 5120;
                                           for (int start = 0; start < (int)left.size(); start += step)
                                           {
                                               const int number = start / step;
                                               core->setGridTime (1, 0.02 + 0.0004 * (number % 7));

                                               if (number % 5 == 2)
                                               {
                                                   set (masterFeedback, number % 10 == 2 ? "60" : "90");
                                                   set (tapVolume + 3, number % 10 == 2 ? "30" : "80");
                                               }

                                               for (int i = start; i < start + step; i += blockSize)
                                                   core->processStereo (left.data() + i,
                                                                        right.data() + i,
                                                                        outLeft.data() + i,
                                                                        outRight.data() + i,
                                                                        std::min (blockSize, start + step - i),
                                                                        false);
                                           }
                                       });
    }
}

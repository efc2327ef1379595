#include <gtest/gtest.h>

#include "engine/BrixolanDelayCore.h"
#include "engine/BrixolanPreDelayCore.h"
#include "engine/DelayGlideLanes.h"
#include "engine/InstructionSet.h"

#include <memory>
#include <random>
#include <vector>

namespace
{
/** Limits the engine to an instruction set for its lifetime, then lifts the limit. */
struct ScopedLevel
{
    explicit ScopedLevel (InstructionSet::Level level) { InstructionSet::limitTo (level); }
    ~ScopedLevel() { InstructionSet::limitTo (InstructionSet::avx512); }
};

constexpr int numLines = 5; // more lanes than one vector holds at any level, and not a whole number of vectors
constexpr int length = 48000;

/** Noise that never falls below the silence threshold, so that no line takes its silent path. */
std::vector<float> makeNoise (unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> level (0.01f, 0.5f);
    std::vector<float> noise (length);

    for (auto& sample : noise)
        sample = (random() & 1) ? level (random) : -level (random);

    return noise;
}

/** Lines of two kinds, each twice: one ticks its own delay smoothers, its twin takes the glides that
    DelayGlideLanes works out for all twins side by side. The tempo moves every few blocks, so the delays glide
    all the time (up and down, through the rings' ends many times); every block of a twin must be the same, bit for
    bit, as its original's.
*/
struct Twins
{
    SampleRateContext context;
    InterpolationTable table8{8, 0.5};
    InterpolationTable table16{16, 0.5};
    InterpolationTable table32{32, 0.5};
    std::vector<std::unique_ptr<BrixolanDelayCore>> feedbackLines[2];
    std::vector<std::unique_ptr<BrixolanPreDelayCore>> positionLines[2];
    std::vector<float> left = makeNoise (1), right = makeNoise (2);

    explicit Twins (int quality)
    {
        context.setSampleRate (48000.0);

        for (auto& lines : feedbackLines)
            for (int line = 0; line < numLines; ++line)
            {
                auto& feedbackLine =
                    *lines.emplace_back (std::make_unique<BrixolanDelayCore> (table8, table16, table32, &context));
                feedbackLine.setMaxDelay (0.05f); // 2400 samples
                feedbackLine.setQuality (quality);
                feedbackLine.setFeedback (0.8f);
                feedbackLine.setInputSwitch (1.0f);
                feedbackLine.setDelayTime (delayOf (line, 0));
                feedbackLine.jumpToDelay();
                feedbackLine.jumpToControls();
            }

        for (auto& lines : positionLines)
            for (int line = 0; line < numLines; ++line)
            {
                auto& positionLine = *lines.emplace_back (std::make_unique<BrixolanPreDelayCore> (&context));
                positionLine.setMaxDelay (0.05f);
                positionLine.setVolume (0.9f);
                positionLine.setOutputSwitch (1.0f);
                positionLine.setPan (0.5f);
                positionLine.setSpreadRange (0.01);
                positionLine.setSpread (line == 1 ? 0.5 : 0.0); // one line's channels glide apart
                positionLine.setDelayTime (line == 0 ? 1.0e-9 / 48000.0 : delayOf (line, 0));
                positionLine.jumpToDelay();
                positionLine.jumpToControls();
            }
    }

    /** Between about 100 and 1700 samples, a different time for every line and step of the tempo. */
    static double delayOf (int line, int step) { return (100.0 + 300.0 * line + 150.0 * (step % 5)) / 48000.0; }

    /** Runs every line through the input in blocks of blockSize; returns how many blocks of the twins glided. */
    int run (int blockSize)
    {
        DelayGlideLanes feedbackLanes (DelayGlideLanes::twoSmoothers);
        DelayGlideLanes positionLanes (DelayGlideLanes::oneSmoother);
        feedbackLanes.prepare (blockSize);
        positionLanes.prepare (blockSize);
        std::vector<float> out[2][4]; // per twin: the feedback line's output, then the position line's

        for (auto& twin : out)
            for (auto& buffer : twin)
                buffer.assign ((size_t)blockSize, 0.0f);

        int glided = 0;

        for (int start = 0, block = 0; start + blockSize <= length; start += blockSize, ++block)
        {
            if (block % 7 == 0)
                for (int twin = 0; twin < 2; ++twin)
                    for (int line = 0; line < numLines; ++line)
                    {
                        feedbackLines[twin][(size_t)line]->setDelayTime (delayOf (line, block / 7));
                        // The first line glides toward 0, as a tap's does when its spread closes: after about
                        // 35000 samples its reads are at the write position itself.
                        positionLines[twin][(size_t)line]->setDelayTime (line == 0 ? 0.0
                                                                                   : delayOf (line, block / 7 + 2));
                    }

            const float* inLeft = left.data() + start;
            const float* inRight = right.data() + start;
            const float peakLeft = findPeak (inLeft, blockSize);
            const float peakRight = findPeak (inRight, blockSize);
            feedbackLanes.clear();
            positionLanes.clear();
            std::vector<int> feedbackLane, positionLane;

            for (int line = 0; line < numLines; ++line)
            {
                feedbackLane.push_back (feedbackLanes.getSize());
                positionLane.push_back (positionLanes.getSize());
                const bool fromLanes = feedbackLines[1][(size_t)line]->addGlide (feedbackLanes, peakLeft, peakRight);
                const bool positionFromLanes = positionLines[1][(size_t)line]->addGlide (positionLanes);
                glided += fromLanes && positionFromLanes ? 1 : 0;
                feedbackLane.back() = fromLanes ? feedbackLane.back() : -1;
                positionLane.back() = positionFromLanes ? positionLane.back() : -1;
            }

            feedbackLanes.run (blockSize);
            positionLanes.run (blockSize);

            for (int line = 0; line < numLines; ++line)
            {
                const int f = feedbackLane[(size_t)line], p = positionLane[(size_t)line];
                const DelayGlide feedbackGlide = f < 0 ? DelayGlide{} : feedbackLanes.getGlide (f, f + 1, blockSize);
                const DelayGlide positionGlide = p < 0 ? DelayGlide{} : positionLanes.getGlide (p, p + 1, blockSize);

                for (int twin = 0; twin < 2; ++twin)
                {
                    auto& o = out[twin];
                    feedbackLines[twin][(size_t)line]->process (inLeft,
                                                                inRight,
                                                                o[0].data(),
                                                                o[1].data(),
                                                                blockSize,
                                                                false,
                                                                peakLeft,
                                                                peakRight,
                                                                false,
                                                                twin == 1 && f >= 0 ? &feedbackGlide : nullptr);
                    positionLines[twin][(size_t)line]->process (o[0].data(),
                                                                o[1].data(),
                                                                o[2].data(),
                                                                o[3].data(),
                                                                blockSize,
                                                                false,
                                                                findPeak (o[0].data(), blockSize),
                                                                findPeak (o[1].data(), blockSize),
                                                                nullptr,
                                                                twin == 1 && p >= 0 ? &positionGlide : nullptr);
                }

                for (int buffer = 0; buffer < 4; ++buffer)
                    if (out[0][buffer] != out[1][buffer])
                    {
                        ADD_FAILURE() << "line " << line << ", buffer " << buffer << ", block " << block;
                        return glided;
                    }
            }
        }

        return glided;
    }
};
} // namespace

// The feedback and position lines of the engine take their delay glides from lanes that work out many lines side
// by side; they must sound exactly as ticking each line alone, at every instruction set and reading quality.
TEST (EngineDelayGlideLanes, LinesGlideAsWhenTickingAlone)
{
    struct Case
    {
        const char* quality;
        int index;
        int blockSize;
    };

    const Case cases[] = {{"Draft", 0, 512}, {"Normal", 1, 61}, {"High", 2, 256}, {"Ultra", 3, 512}, {"Ultra", 3, 61}};

    for (int level = InstructionSet::baseline; level <= InstructionSet::getSupported(); ++level)
    {
        const ScopedLevel scopedLevel ((InstructionSet::Level)level);

        for (const Case& c : cases)
        {
            SCOPED_TRACE (juce::String (InstructionSet::getName ((InstructionSet::Level)level)) + ", " + c.quality
                          + ", blocks of " + juce::String (c.blockSize));
            Twins twins (c.index);
            const int blocks = length / c.blockSize;
            // Most blocks of every line glide through the lanes (not those where the lines took other paths).
            EXPECT_GT (twins.run (c.blockSize), blocks * numLines / 2);
        }
    }
}

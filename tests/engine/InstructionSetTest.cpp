/*
 * Renders one busy sound at each instruction-set level the processor supports and checks every
 * sample against the baseline render. render builds a fresh manager and core at 48 kHz under a
 * ScopedLevel, applies the factory default and then the busy sound, and overrides the tap filter
 * types. It then processes 48000 samples of seeded noise in blocks, moving tempo and cutoff as the
 * case asks, and returns left followed by right. The test renders each case at the baseline first,
 * then at each wider level up to getSupported.
 */
#include <gtest/gtest.h>

#include "engine/BrixolanCore.h"
#include "engine/InstructionSet.h"
#include "parameters/BrixolanParameterIndex.h"
#include "parameters/BrixolanParameterManager.h"
#include "tests/engine/EngineSounds.h"

#include <random>
#include <vector>

namespace
{
using namespace BrixolanParameterIndex;

/** Limits the engine to an instruction set for its lifetime, then lifts the limit. */
struct ScopedLevel
{
    explicit ScopedLevel (InstructionSet::Level level) { InstructionSet::limitTo (level); }
    // Lifting the limit means allowing up to avx512; the destructor does this when render returns.
    ~ScopedLevel() { InstructionSet::limitTo (InstructionSet::avx512); }
};

// quality is the text given to processingQuality; blockSize is both the core's maximum and the
// block length used.
struct Case
{
    const char* quality;
    int blockSize;
    bool tempoMoves;
    bool cutoffMoves;
};

/** Every tap sounding, repeating and filtered (each filter type, a tap switching type half way), the delays
    gliding after tempo changes and the filters after cutoff changes; the output of every sample.
*/
std::vector<float> render (const Case& c, InstructionSet::Level level)
{
    const ScopedLevel scopedLevel (level);
    SampleRateContext context;
    context.setSampleRate (48000.0);
    BrixolanParameterManager manager;
    manager.loadDefinitions();
    BrixolanCore core (&manager, &context, nullptr);
    core.updateAllParameters();
    core.setGridTime (1, 0.02);

    auto set = [&] (int index, const juce::String& text)
    {
        auto* parameter = manager.getParameter (index);
        parameter->setText (text, false);
        core.parameterChanged (*parameter);
    };

    EngineSounds::applyFactoryDefault (set);
    EngineSounds::applyAllTapsBusy (set);
    // Five types against the busy sound's four, so "Off" joins the mix: taps 0 and 5 are Off, and
    // tap 2 is BP.
    const char* types[] = {"Off", "LP", "BP", "HP", "Master Filter"};

    for (int tap = 0; tap < BrixolanCore::numTaps; ++tap)
        set (tapFilterType + tap, types[tap % 5]);

    set (processingQuality, c.quality);
    core.setMaximumBlockSize (c.blockSize);
    // Resetting after every change lets each level start from the same state.
    core.reset (true, true);

    constexpr int length = 48000;
    // A fixed seed gives every level the same noise.
    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> left (length), right (length), out (2 * length);

    for (int i = 0; i < length; ++i)
    {
        left[(size_t)i] = noise (random);
        right[(size_t)i] = noise (random);
    }

    for (int start = 0, block = 0; start < length; start += c.blockSize, ++block)
    {
        if (c.tempoMoves && block % 8 == 0)
            core.setGridTime (1, 0.02 + 0.0005 * (block / 8 % 5));

        if (c.cutoffMoves && block % 3 == 0)
            set (masterFilterCutoff, juce::String (500 + 400 * (block % 7)));

        // True for one block only, the first that starts at or past the middle: with 512, start
        // 24064.
        if (start >= length / 2 && start - c.blockSize < length / 2)
            set (tapFilterType + 2, "HP");

        // The last block may be short: with blocks of 61, 48000 leaves 54.
        const int count = std::min (c.blockSize, length - start);
        core.processStereo (left.data() + start,
                            right.data() + start,
                            out.data() + start,
                            out.data() + length + start,
                            count,
                            false);
    }

    return out;
}
} // namespace

// The wider instruction sets compute the taps' filters and reads in wider vectors; each must sound as the
// baseline does (they round alike, so the samples agree far inside the tolerance).
TEST (EngineInstructionSets, EveryLevelSoundsAsTheBaseline)
{
    const auto supported = InstructionSet::getSupported();

    if (supported == InstructionSet::baseline)
        GTEST_SKIP() << "this processor offers no instruction set wider than the baseline";

    const Case cases[] = {
        {"Draft", 512, true, true},
        {"Normal", 61, true, false},
        {"High", 512, false, true},
        {"Ultra", 512, true, true},
        {"Ultra", 4096, false, false},
        {"Ultra", 37, true, true},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE (juce::String (c.quality) + ", blocks of " + juce::String (c.blockSize)
                      + (c.tempoMoves ? ", tempo moving" : "") + (c.cutoffMoves ? ", cutoff moving" : ""));
        const auto reference = render (c, InstructionSet::baseline);

        for (int level = InstructionSet::baseline + 1; level <= supported; ++level)
        {
            SCOPED_TRACE (InstructionSet::getName ((InstructionSet::Level)level));
            const auto wide = render (c, (InstructionSet::Level)level);

            for (size_t i = 0; i < reference.size(); ++i)
                ASSERT_NEAR (wide[i], reference[i], 1.0e-6f) << "sample " << i % (reference.size() / 2);
        }
    }
}

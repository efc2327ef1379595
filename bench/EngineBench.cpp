// Throughput of the audio engine at 48 kHz in blocks of 512 samples. Each case reports the processing time
// per sample ("time/sample") and the real-time factor ("xRealTime": seconds of audio per second of processing).

#include <benchmark/benchmark.h>

#include "engine/BrixolanCore.h"
#include "engine/InstructionSet.h"
#include "parameters/BrixolanParameterIndex.h"
#include "parameters/BrixolanParameterManager.h"
#include "tests/engine/EngineSounds.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

using namespace BrixolanParameterIndex;

enum class Sound
{
    factoryDefault,
    allTapsUltra,
    allTapsUltraSwept,      // as allTapsUltra, with the master filter cutoff automated: every filter glides
    allTapsUltraTempoRamp,  // as allTapsUltra, with the host tempo moving every ten blocks: every delay glides
    allTapsUltraGridSwitch, // as allTapsUltra, switching between a free time and a note value every 100 blocks
    silence
};

struct Engine
{
    SampleRateContext context;
    BrixolanParameterManager manager;
    std::unique_ptr<BrixolanCore> core;

    Engine()
    {
        manager.loadDefinitions();
        context.setSampleRate (sampleRate);
        core = std::make_unique<BrixolanCore> (&manager, &context, nullptr);
        core->updateAllParameters();
        core->setGridTime (1, 0.125); // 120 BPM, 1/16
    }

    void set (int index, const juce::String& text)
    {
        if (auto* parameter = manager.getParameter (index))
        {
            parameter->setText (text, false);
            core->parameterChanged (*parameter);
        }
    }

    void apply (Sound sound)
    {
        auto setText = [this] (int index, const juce::String& text) { set (index, text); };
        EngineSounds::applyFactoryDefault (setText);

        if (sound != Sound::factoryDefault && sound != Sound::silence)
            EngineSounds::applyAllTapsBusy (setText);

        core->setMaximumBlockSize (blockSize);
        core->reset (true, true);
    }
};

/** Ten seconds of stereo noise (or silence), fed to the engine block after block in a loop. */
struct Signal
{
    explicit Signal (Sound sound)
        : left ((size_t)length, 0.0f)
        , right ((size_t)length, 0.0f)
        , outLeft (blockSize)
        , outRight (blockSize)
    {
        if (sound == Sound::silence)
            return;

        std::mt19937 random (1);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        for (int i = 0; i < length; ++i)
        {
            left[(size_t)i] = noise (random);
            right[(size_t)i] = noise (random);
        }
    }

    void processNextBlock (BrixolanCore& core)
    {
        core.processStereo (left.data() + position,
                            right.data() + position,
                            outLeft.data(),
                            outRight.data(),
                            blockSize,
                            false);
        position = (position + blockSize) % length;
    }

    static constexpr int length = (int)sampleRate * 10 / blockSize * blockSize;
    std::vector<float> left, right, outLeft, outRight;
    int position = 0;
};

// Out of line so that a profiler can collect the timed blocks alone
// (valgrind --tool=callgrind --toggle-collect='*timedBlock*').
[[gnu::noinline]] void timedBlock (BrixolanCore& core, Signal& signal)
{
    signal.processNextBlock (core);
    benchmark::DoNotOptimize (signal.outLeft.data());
}

void processEngine (benchmark::State& state, Sound sound)
{
    Engine engine;
    engine.apply (sound);
    Signal signal (sound);

    // The plug-in processes with denormals flushed to zero; so does the benchmark.
    juce::ScopedNoDenormals noDenormals;

    // Three seconds first, so that every line has reached the state it keeps while the sound plays (the
    // repeats have built up and the filters have filled).
    for (int i = 0; i < (int)sampleRate * 3 / blockSize; ++i)
        signal.processNextBlock (*engine.core);

    // The lines are committed on a thread of their own after the prepare; the timed blocks show them settled.
    engine.core->waitForCommittedLines();

    // A host moving the master cutoff once per block along a slow sine, about one sweep in three seconds.
    auto* cutoff = engine.manager.getParameter (masterFilterCutoff);
    double phase = 0.0;
    int block = 0;

    for (auto _ : state)
    {
        if (sound == Sound::allTapsUltraSwept)
        {
            state.PauseTiming();
            phase += juce::MathConstants<double>::twoPi * blockSize / (3.0 * sampleRate);
            cutoff->setNormalisedValue ((float)(0.5 + 0.3 * std::sin (phase)), false);
            engine.core->parameterChanged (*cutoff);
            state.ResumeTiming();
        }
        else if (sound == Sound::allTapsUltraTempoRamp && block % 10 == 0)
        {
            // Up and down between 110 and 130 BPM in steps of half a beat per minute; the grid is a 1/16 note.
            state.PauseTiming();
            const int step = (block / 10) % 80;
            const double tempo = 110.0 + 0.5 * (step < 40 ? step : 80 - step);
            engine.core->setGridTime (1, 15.0 / tempo);
            state.ResumeTiming();
        }
        else if (sound == Sound::allTapsUltraGridSwitch && block % 100 == 0)
        {
            // From 300 ms to a 1/16 note at 120 BPM and back.
            state.PauseTiming();
            const bool note = (block / 100) % 2 == 0;
            engine.core->setGridTime (note ? 1 : 0, note ? 0.125 : 0.3);
            state.ResumeTiming();
        }

        ++block;
        timedBlock (*engine.core, signal);
    }

    const double samples = (double)state.iterations() * blockSize;
    state.counters["time/sample"] =
        benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["xRealTime"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK_CAPTURE (processEngine, FactoryDefault, Sound::factoryDefault)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (processEngine, AllTapsFeedbackFilteredUltra, Sound::allTapsUltra)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (processEngine, AllTapsFilterSweptUltra, Sound::allTapsUltraSwept)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (processEngine, AllTapsTempoRampUltra, Sound::allTapsUltraTempoRamp)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (processEngine, AllTapsGridSwitchUltra, Sound::allTapsUltraGridSwitch)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (processEngine, Silence, Sound::silence)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // --instruction-set=baseline (or avx2) keeps the engine's vector code to that level, so that the levels can
    // be compared side by side on one processor.
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp (argv[i], "--instruction-set=", 18) != 0)
            continue;

        const char* name = argv[i] + 18;
        InstructionSet::limitTo (
            std::strcmp (name, "baseline") == 0
                ? InstructionSet::baseline
                : (std::strcmp (name, "avx2") == 0 ? InstructionSet::avx2 : InstructionSet::avx512));
        std::copy (argv + i + 1, argv + argc, argv + i);
        --argc;
        break;
    }

    benchmark::AddCustomContext ("engine instruction set", InstructionSet::getName (InstructionSet::getActive()));
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

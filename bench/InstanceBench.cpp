// What a host waits for when it opens the plug-in: creating an instance and preparing it at 48 kHz in blocks
// of 512, then preparing it again with the same settings (hosts do that while they set up a session), and
// preparing it after it has played. Times are wall-clock milliseconds of the host's thread.

#include <benchmark/benchmark.h>

#include "plugin/PluginAudioProcessor.h"

#include <memory>
#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

std::unique_ptr<PluginAudioProcessor> createAndPrepare()
{
    auto processor = std::make_unique<PluginAudioProcessor>();
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

void createAndPrepareInstance (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto processor = createAndPrepare();
        benchmark::DoNotOptimize (processor.get());

        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
}

void prepareAgain (benchmark::State& state)
{
    auto processor = createAndPrepare();

    for (auto _ : state)
        processor->prepareToPlay (sampleRate, blockSize);
}

/** A second of noise through the factory sound before each timed prepare: the lines hold what it left. */
void prepareAfterPlaying (benchmark::State& state)
{
    auto processor = createAndPrepare();
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    std::mt19937 random (1);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);

    for (auto _ : state)
    {
        state.PauseTiming();

        for (int done = 0; done < (int)sampleRate; done += blockSize)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (channel, i, noise (random));

            processor->processBlock (block, midi);
        }

        state.ResumeTiming();
        processor->prepareToPlay (sampleRate, blockSize);
    }
}
} // namespace

BENCHMARK (createAndPrepareInstance)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (2.0);
BENCHMARK (prepareAgain)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (prepareAfterPlaying)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (1.0);

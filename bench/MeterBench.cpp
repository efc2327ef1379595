// What the editor's meters cost the audio thread: a real-time audio thread plays noise through the plug-in in
// blocks of 128 samples at 48 kHz, paced as a sound card would, while the message thread runs as a host's does,
// once with the editor's window open (its meters follow every tap 40 times a second) and once with it closed.
// The phases alternate, one second at a time, for twenty seconds each; what counts is the worst block time,
// so the 99.9th percentile and the maximum of each are printed with their ratios (open / closed).
//
//   brixolan_meter_bench [seconds per state, default 20]

#include "editor/BasePluginEditor.h"
#include "plugin/BasePlugin.h"
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <vector>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;
// Short phases spread the machine's own stalls evenly over both states.
constexpr int phaseSeconds = 1;

/** Plays blocks at the pace of a sound card and records how long each one took, in microseconds. */
class AudioThread : public juce::Thread
{
public:
    explicit AudioThread (PluginAudioProcessor& p)
        : juce::Thread ("audio")
        , processor (p)
    {
        times[0].reserve (1 << 20);
        times[1].reserve (1 << 20);
    }

    void run() override
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        std::mt19937 random (1);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        const double period = blockSize / sampleRate;
        auto deadline = juce::Time::getMillisecondCounterHiRes() * 0.001;

        while (!threadShouldExit())
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, noise (random));

            const auto start = juce::Time::getHighResolutionTicks();
            processor.processBlock (buffer, midi);
            const auto took = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);

            if (const int state = recording.load(); state >= 0)
                times[(size_t)state].push_back (took * 1.0e6);

            deadline += period;
            const auto wait = deadline - juce::Time::getMillisecondCounterHiRes() * 0.001;

            if (wait > 0.0)
                juce::Thread::sleep ((int)(wait * 1000.0));
            else
                deadline = juce::Time::getMillisecondCounterHiRes() * 0.001; // late: no catching up in a burst
        }
    }

    /** -1: nothing is recorded; 0: the window is closed; 1: it is open. */
    std::atomic<int> recording{-1};
    std::vector<double> times[2];

private:
    PluginAudioProcessor& processor;
};

/** The message thread's work, as in a host, for the given time. */
void runMessageLoop (double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;

    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Opening the window decodes the skin on a thread of its own; the meters are measured once it is shown. */
void waitForSkin (BasePluginEditor& editor)
{
    auto& loader = editor.getSkinLoader();
    const auto end = juce::Time::getMillisecondCounterHiRes() + 30000.0;

    while (juce::Time::getMillisecondCounterHiRes() < end
           && (loader.isTimerRunning() || loader.busy.load() != 0 || editor.isUpdatePending()))
        runMessageLoop (0.01);
}

double percentile (std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;

    std::sort (values.begin(), values.end());
    return values[(size_t)std::min ((double)values.size() - 1.0, fraction * (double)values.size())];
}
} // namespace

int main (int argc, char** argv)
{
    const int secondsPerState = argc > 1 ? juce::jmax (phaseSeconds, juce::String (argv[1]).getIntValue()) : 20;
    juce::ScopedJuceInitialiser_GUI gui;

    // The shipped skins in a scratch data folder, as an installed plug-in finds them.
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("brixolan-meter-bench-" + juce::Uuid().toDashedString());
    ScopedDataFolderRoots roots (base);
    const auto skins =
        base.getChildFile ("common").getChildFile (DataFolders::companyFolderName).getChildFile ("Brixolan");
    skins.createDirectory();
    juce::File (BRIXOLAN_BENCH_SKINS_DIR).createSymbolicLink (skins.getChildFile ("Skins"), true);

    int result = 0;

    {
        PluginAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        // Every tap sounds, so that every meter moves.
        auto& parameters = processor.getPlugin().getParameterManager();
        for (int tap = 1; tap <= 16; ++tap)
            if (auto* volume = parameters.getParameter ("Tap " + juce::String (tap) + " Volume"))
                volume->setNormalisedValue (0.8f, true);

        AudioThread audio (processor);
        // A real-time thread where the system allows one, as a host's audio thread is.
        const bool realtime = audio.startRealtimeThread (juce::Thread::RealtimeOptions{8, 0});

        if (!realtime)
            audio.startThread (juce::Thread::Priority::highest);

        std::printf ("audio thread: %s\n", realtime ? "real-time" : "ordinary (no real-time scheduling allowed)");
        runMessageLoop (1.0); // settles the glides of a fresh start

        std::unique_ptr<juce::AudioProcessorEditor> window;

        for (int done = 0; done < secondsPerState; done += phaseSeconds)
        {
            for (const int open : {0, 1})
            {
                if (open == 1)
                {
                    window.reset (processor.createEditor());
                    waitForSkin (static_cast<AudioProcessorEditorWrapper&> (*window).getEditor());
                }

                runMessageLoop (0.2);
                audio.recording = open;
                runMessageLoop (phaseSeconds);
                audio.recording = -1;
                window.reset();
            }
        }

        audio.stopThread (2000);

        const char* names[] = {"closed", "open"};
        double worst[2][2] = {};

        for (int state = 0; state < 2; ++state)
        {
            const auto& times = audio.times[state];
            worst[state][0] = percentile (times, 0.999);
            worst[state][1] = times.empty() ? 0.0 : *std::max_element (times.begin(), times.end());
            std::printf ("editor %-6s  blocks %7zu  median %7.1f us  99.9%% %7.1f us  max %8.1f us\n",
                         names[state],
                         times.size(),
                         percentile (times, 0.5),
                         worst[state][0],
                         worst[state][1]);
        }

        const double ratio999 = worst[0][0] > 0.0 ? worst[1][0] / worst[0][0] : 0.0;
        const double ratioMax = worst[0][1] > 0.0 ? worst[1][1] / worst[0][1] : 0.0;
        std::printf ("open / closed: 99.9%% %.3f  max %.3f  (budget 1.1)\n", ratio999, ratioMax);
        result = ratio999 <= 1.1 ? 0 : 1;
    }

    base.deleteRecursively();
    return result;
}

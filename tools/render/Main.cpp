#include "RenderOptions.h"
#include "Renderer.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace
{
/** Set by Ctrl-C or a termination request: the render stops and removes its unfinished output. */
std::atomic<bool> stopRequested{false};
/** The signal that asked for the stop; the exit status is 128 plus it, as shells report such an end. */
std::atomic<int> stopSignal{0};

extern "C" void requestStop (int signal)
{
    stopSignal = signal;
    stopRequested = true;
}

/** Ends the process when a stop request is not honoured within half a second. Only the rendering loop looks at
    the request; reading a file that never delivers (a pipe, a stalled network share) or preparing the plug-in
    does not. Until a render has finished no output has been touched, since the output is replaced only by a
    complete file, so ending the process there leaves an existing output as it was.
*/
class StopDeadline
{
public:
    StopDeadline()
        : thread ([this] { watch(); })
    {
    }

    ~StopDeadline()
    {
        finished = true;
        thread.join();
    }

private:
    void watch()
    {
        using namespace std::chrono;
        constexpr auto poll = milliseconds (10);

        while (!finished && !stopRequested)
            std::this_thread::sleep_for (poll);

        for (const auto deadline = steady_clock::now() + milliseconds (500);
             !finished && steady_clock::now() < deadline;)
            std::this_thread::sleep_for (poll);

        if (!finished)
        {
            static const char message[] = "brixolan-render: stopped; the output was not written\n";
            [[maybe_unused]] const auto written = ::write (STDERR_FILENO, message, sizeof (message) - 1);
            std::_Exit (128 + stopSignal);
        }
    }

    std::atomic<bool> finished{false};
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (StopDeadline)
};

/** A one-line bar on the terminal, drawn only once a render has taken longer than a second. */
class ProgressBar
{
public:
    explicit ProgressBar (bool enabled)
        : active (enabled && isatty (STDERR_FILENO))
    {
    }

    ~ProgressBar() { finish(); }

    void update (double fraction)
    {
        if (!active)
            return;

        const auto now = juce::Time::getMillisecondCounterHiRes();

        if (now - started < 1000.0 || (now - lastDrawn < 100.0 && fraction < 1.0))
            return;

        lastDrawn = now;
        constexpr int width = 40;
        const int filled = juce::jlimit (0, width, (int)(fraction * width));
        std::cerr << "\r[" << std::string ((size_t)filled, '#') << std::string ((size_t)(width - filled), '-') << "] "
                  << juce::String (fraction * 100.0, 0).paddedLeft (' ', 3) << " %" << std::flush;
        drawn = true;
    }

    void finish()
    {
        if (drawn)
            std::cerr << "\n" << std::flush;

        drawn = false;
    }

private:
    bool active;
    bool drawn = false;
    double started = juce::Time::getMillisecondCounterHiRes();
    double lastDrawn = 0.0;
};
} // namespace

int main (int argc, char** argv)
{
    // First of all, so that a stop is honoured at every stage, starting JUCE among them.
    std::signal (SIGINT, requestStop);
    std::signal (SIGTERM, requestStop);
    StopDeadline stopDeadline;

    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    RenderOptions options;

    if (auto r = RenderOptions::parse (arguments, juce::File::getCurrentWorkingDirectory(), options); r.failed())
    {
        std::cerr << "brixolan-render: " << r.getErrorMessage() << "\n";
        return 2;
    }

    if (options.helpRequested)
    {
        std::cout << RenderOptions::helpText();
        return 0;
    }

    Renderer::Summary summary;
    juce::StringArray warnings;
    ProgressBar bar (options.showProgress);

    const auto result = Renderer::render (
        options,
        summary,
        warnings,
        [&bar] (double fraction) { bar.update (fraction); },
        &stopRequested);
    bar.finish();

    for (const auto& warning : warnings)
        std::cerr << "brixolan-render: warning: " << warning << "\n";

    if (result.failed())
    {
        std::cerr << "brixolan-render: " << result.getErrorMessage() << "\n";
        return stopRequested ? 128 + stopSignal : 1;
    }

    if (options.showSummary)
        std::cout << Renderer::describe (summary) << std::flush;

    return 0;
}

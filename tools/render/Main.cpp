#include "RenderOptions.h"
#include "Renderer.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <unistd.h>

namespace
{
/** Set by Ctrl-C or a termination request: the render stops and removes its unfinished output. */
std::atomic<bool> stopRequested{false};

extern "C" void requestStop (int) { stopRequested = true; }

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

    std::signal (SIGINT, requestStop);
    std::signal (SIGTERM, requestStop);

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
        return 1;
    }

    if (options.showSummary)
        std::cout << Renderer::describe (summary) << std::flush;

    return 0;
}

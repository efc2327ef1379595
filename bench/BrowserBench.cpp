// What the preset browser costs per keystroke with a large library: ten thousand user presets (tags from a
// small vocabulary, as a user's library has) plus the factory package when it is installed. Each case times
// what one user action runs on the message thread: the query over every source, the sort of the results and
// the update of the list and the item info; the "Painted" cases add drawing the whole browser into an image.

#include <benchmark/benchmark.h>

#include "browser/ContentBrowser.h"
#include "plugin/BasePlugin.h"
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"

#include <memory>

namespace
{
constexpr int presetCount = 10000;

/** Ten thousand presets in a scratch user folder, written once for every case and deleted at exit. */
struct Library
{
    juce::File base = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("brixolan-bench-library-" + juce::Uuid().toDashedString());

    Library()
    {
        const juce::StringArray words{"Echo", "Tape", "Dub", "Wide", "Dark", "Bright", "Slap", "Room",
                                      "Ping", "Pong", "Swell", "Grain", "Drift", "Haze", "Clock", "Step"};
        const juce::StringArray tagPool{"Echo", "Long", "Short", "Dark", "Bright", "Wide", "Dub", "Rhythmic",
                                        "Clean", "Moving", "Subtle", "Extreme", "Triplet", "Dotted"};
        DataFolderRoots::setOverride (base);
        auto folder = userPresetsFolder();
        folder.createDirectory();
        juce::Random random (17);

        for (int i = 0; i < presetCount; ++i)
        {
            const auto name = words[random.nextInt (words.size())] + " " + words[random.nextInt (words.size())] + " "
                              + juce::String (i);
            juce::StringArray tags;

            for (int t = 0; t < 3; ++t)
                tags.addIfNotAlreadyThere (tagPool[random.nextInt (tagPool.size())]);

            folder.getChildFile (name + ".bxprs")
                .replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Preset author=\"Bench\" tags=\""
                                  + tags.joinIntoString ("|") + "\"><Parameters><param name=\"Shuffle\" value=\""
                                  + juce::String (i % 100) + "\"/></Parameters></Preset>\r\n");
        }

        DataFolderRoots::clearOverride();
    }

    ~Library() { base.deleteRecursively(); }

    juce::File userPresetsFolder() const
    {
        // The plug-in's "UserPresets" folder under the overridden roots.
        PluginAudioProcessor probe;
        return probe.getPlugin().getFolder ("UserPresets");
    }

    static Library& get()
    {
        static Library library;
        return library;
    }
};

/** A plug-in on the library and its browser, laid out at the size the editor gives it. */
struct Session
{
    ScopedDataFolderRoots roots{Library::get().base};
    PluginAudioProcessor processor;
    ContentBrowser browser{processor.getPlugin(), 0, ContentBrowser::Resources{}};

    Session() { browser.setSize (1000, ContentBrowser::preferredHeight); }

    void paint() { benchmark::DoNotOptimize (browser.createComponentSnapshot (browser.getLocalBounds(), false, 1.0f)); }
};

const juce::StringArray keystrokes{"e", "ec", "ech", "echo", "echo ", "echo t", "echo", "ech", "ec", "e", ""};

void searchKeystroke (benchmark::State& state, bool painted)
{
    Session session;
    int key = 0;
    int listed = 0;

    for (auto _ : state)
    {
        session.browser.getSearchBox().setSearchText (keystrokes[key++ % keystrokes.size()], true);
        listed = session.browser.getResults().getItems().size();

        if (painted)
            session.paint();
    }

    state.counters["listed"] = listed;
}

void tagToggle (benchmark::State& state, bool painted)
{
    Session session;
    auto& filter = session.browser.getFiltersEditor().getFilterComp();
    auto* tag = filter.findTagComp ("Long");

    if (tag == nullptr)
    {
        state.SkipWithError ("the library's tags are not in the filter");
        return;
    }

    for (auto _ : state)
    {
        filter.tagPressed (*tag);

        if (painted)
            session.paint();
    }

    state.counters["listed"] = session.browser.getResults().getItems().size();
}

void listEverything (benchmark::State& state)
{
    Session session;

    for (auto _ : state)
        session.browser.applyFilters();

    state.counters["listed"] = session.browser.getResults().getItems().size();
}

void refreshAfterSourceChange (benchmark::State& state)
{
    Session session;

    for (auto _ : state)
        session.browser.refresh();
}

void rescanFolder (benchmark::State& state)
{
    Session session;
    auto* user = session.processor.getPlugin().getContentSource ("User");

    for (auto _ : state)
        user->refresh (true);
}
} // namespace

BENCHMARK (listEverything)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (searchKeystroke, Listed, false)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (searchKeystroke, Painted, true)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (tagToggle, Listed, false)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (tagToggle, Painted, true)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (refreshAfterSourceChange)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (rescanFolder)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);

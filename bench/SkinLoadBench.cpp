// Reading a shipped skin the way the editor's skin loader does before it builds components: open and verify the
// signed package, read and check the GUI document, decode every image the document names and make the fonts.
// Run beside each other, the 100 % and 200 % skins show what drawing every size at its own resolution costs,
// and the serial runs show what decoding the pictures on every core saves. Times are wall-clock: the parallel
// decoding runs on other threads too.

#include <benchmark/benchmark.h>

#include "parameters/BrixolanParameterManager.h"
#include "skin/PackageSkin.h"

namespace
{
/** Every image and font resource named anywhere in the document. */
void collectResources (const juce::ValueTree& element, juce::StringArray& images, juce::StringArray& fonts)
{
    for (auto* attribute : {"img", "background", "slider", "display", "resource"})
        if (element.hasProperty (attribute))
            images.addIfNotAlreadyThere (element[attribute].toString());

    if (element.hasType ("font"))
        fonts.addIfNotAlreadyThere (element["name"].toString());

    for (const auto& child : element)
        collectResources (child, images, fonts);
}

void readSkin (benchmark::State& state, const char* theme, const char* size, bool parallel)
{
    BrixolanParameterManager parameters;
    parameters.loadDefinitions();
    const auto file = juce::File (BRIXOLAN_BENCH_SKINS_DIR).getChildFile (theme).getChildFile (juce::String (size) + ".q7rskin");
    juce::int64 pixels = 0;

    for (auto _ : state)
    {
        PackageSkin skin (file, parameters);
        const auto document = skin.openGuiDocument ({});

        if (!document.isValid())
        {
            state.SkipWithError ("the skin does not load");
            return;
        }

        if (parallel)
            skin.preloadImages();

        juce::StringArray images, fonts;
        collectResources (document, images, fonts);
        pixels = 0;

        for (auto& name : images)
        {
            const auto image = skin.getImage (name);
            pixels += (juce::int64) image.getWidth() * image.getHeight();
        }

        for (auto& name : fonts)
            benchmark::DoNotOptimize (skin.getFont (name));
    }

    state.counters["Mpixels"] = (double) pixels / 1.0e6;
}
} // namespace

BENCHMARK_CAPTURE (readSkin, Light1180, ".", "1180", true)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (readSkin, Light2360, ".", "2360", true)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (readSkin, Dark2360, "Dark", "2360", true)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (readSkin, Light2360Serial, ".", "2360", false)->Unit (benchmark::kMillisecond)->UseRealTime();

// Reading outside XML: the plug-in's own factory default state through the project's reader and through JUCE's
// parser side by side, and every pathological document at 64 KB (cut off there) and whole (about 1 MB).
// "bytes_per_second" staying level between the two sizes shows the work growing with the length alone.

#include <benchmark/benchmark.h>

#include "BinaryData.h"
#include "core/XmlInput.h"
#include "tests/state/PathologicalDocuments.h"

namespace
{
const juce::String& factoryState()
{
    static const juce::String text =
        juce::String::fromUTF8 (BinaryData::FactoryDefaultState_xml, BinaryData::FactoryDefaultState_xmlSize);
    return text;
}

void readFactoryState (benchmark::State& state, bool juceParser)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (juceParser ? juce::parseXML (factoryState()) : XmlInput::parseText (factoryState()));

    state.SetBytesProcessed ((int64_t)state.iterations() * (int64_t)factoryState().getNumBytesAsUTF8());
}

void readPathological (benchmark::State& state)
{
    const auto document = PathologicalDocuments::all ("Preset")[(size_t)state.range (0)];
    const auto text = state.range (1) > 0 ? document.text.substring (0, (int)state.range (1)) : document.text;
    state.SetLabel (document.what);

    for (auto _ : state)
        benchmark::DoNotOptimize (XmlInput::parseText (text));

    state.SetBytesProcessed ((int64_t)state.iterations() * (int64_t)text.getNumBytesAsUTF8());
}

void pathologicalCases (benchmark::internal::Benchmark* benchmark)
{
    const auto count = (int64_t)PathologicalDocuments::all ("Preset").size();

    for (int64_t i = 0; i < count; ++i)
        for (int64_t size : {65536, 0})
            benchmark->Args ({i, size});
}
} // namespace

BENCHMARK_CAPTURE (readFactoryState, XmlInput, false)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (readFactoryState, JuceParser, true)->Unit (benchmark::kMicrosecond);
BENCHMARK (readPathological)->Apply (pathologicalCases)->Unit (benchmark::kMillisecond);

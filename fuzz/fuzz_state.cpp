// The plug-in state: host chunks as the host hands them over, and state documents wrapped the way the
// plug-in wraps them. One plug-in instance lives for the whole run, so inputs also meet the state that earlier
// inputs left behind.
#include "FuzzSupport.h"

#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"
#include "core/XmlInput.h"

#include <juce_events/juce_events.h>

namespace
{
struct Instance
{
    Instance()
    {
        scratch.createDirectory();
        DataFolderRoots::setOverride (scratch);
        processor = std::make_unique<PluginAudioProcessor>();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File scratch{juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("brixolan-fuzz-state-" + juce::Uuid().toDashedString())};
    std::unique_ptr<PluginAudioProcessor> processor;
};

PluginAudioProcessor& processor()
{
    static auto* instance = new Instance();
    return *instance->processor;
}
} // namespace

// One-time set-up before the first input, so that it does not count against an input's time limit.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& plugin = processor();

    if (size > 0 && (data[0] & 1) != 0)
    {
        // The rest is a state document's text, wrapped like a chunk of this plug-in.
        juce::MemoryBlock chunk;
        juce::MemoryOutputStream out (chunk, false);
        out.writeInt (0x21324356);
        out.writeInt ((int)size - 1);
        out.write (data + 1, size - 1);
        out.writeByte (0);
        out.flush();
        plugin.setStateInformation (chunk.getData(), (int)chunk.getSize());
    }
    else
    {
        plugin.setStateInformation (data, (int)size);
    }

    // Whatever was loaded must produce a chunk that loads again.
    juce::MemoryBlock written;
    plugin.getStateInformation (written);

    if (XmlInput::parseBinary (written.getData(), (int)written.getSize()) == nullptr)
        FuzzSupport::fail ("the plug-in wrote a chunk it cannot read");

    return 0;
}

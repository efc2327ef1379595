/*
 * Checks that the processor can be built and that it reports the expected name and MIDI flags.
 */
#include <gtest/gtest.h>
#include "plugin/PluginAudioProcessor.h"

TEST (PluginIdentity, NameAndMidi)
{
    PluginAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Brixolan");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
}

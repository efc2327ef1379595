#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE objects (timers, async updaters, the message manager) need the framework initialised once for the whole run.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}

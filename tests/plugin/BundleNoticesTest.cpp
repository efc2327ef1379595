// The built plug-in bundles carry the licence and the third-party notices, the same files as the source tree's.
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#ifdef BRIXOLAN_VST3_LIBRARY

TEST (PluginBundles, CarryTheLicenceAndTheThirdPartyNotices)
{
    // The VST3 bundle keeps them in Contents/Resources, beside the folder of its shared library; the LV2 bundle
    // in its own folder.
    const juce::File folders[] = {juce::File (BRIXOLAN_VST3_LIBRARY).getParentDirectory().getSiblingFile ("Resources"),
                                  juce::File (BRIXOLAN_LV2_BUNDLE)};
    const juce::File sourceTree (BRIXOLAN_TEST_SOURCE_DIR);

    for (const auto& folder : folders)
    {
        for (const auto* name : {"LICENSE", "THIRD-PARTY.md"})
        {
            const auto copy = folder.getChildFile (name);
            ASSERT_TRUE (copy.existsAsFile()) << copy.getFullPathName();
            EXPECT_TRUE (copy.hasIdenticalContentTo (sourceTree.getChildFile (name))) << copy.getFullPathName();
        }
    }
}

#endif

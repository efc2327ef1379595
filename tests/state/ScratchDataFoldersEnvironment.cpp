// Every plug-in instance that any test creates resolves its data folders; for the whole test run they live in
// a scratch directory, so no test reads or writes the real per-user or machine-wide folders.
#include <gtest/gtest.h>

#include "plugin/DataFolders.h"

namespace
{
class ScratchDataFoldersEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        base = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("brixolan-tests")
                   .getChildFile ("data-folders-" + juce::Uuid().toDashedString());
        base.createDirectory();
        DataFolderRoots::setOverride (base);
    }

    void TearDown() override
    {
        DataFolderRoots::clearOverride();
        base.deleteRecursively();
    }

private:
    juce::File base;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new ScratchDataFoldersEnvironment);
} // namespace

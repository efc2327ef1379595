/*
 * Checks how DataFolders resolves its per-user, machine-wide and temporary folders below roots
 * that ScopedDataFolderRoots redirects into a scratch folder. It also checks how named folders are
 * registered and looked up, and how a subfolder named after the revision argument overrides each
 * root on its own. The fixture's productFolder builds the expected path (root, then vendor folder,
 * then product folder), and every assertion compares against it.
 */
#include <gtest/gtest.h>

#include "plugin/DataFolders.h"
#include "tests/state/ScratchFolder.h"

namespace
{
struct StateDataFolders : ::testing::Test
{
    ScratchFolder scratch;
    // Declared after scratch because members are built in declaration order, so the scratch folder
    // exists before the roots are redirected into it.
    ScopedDataFolderRoots roots{scratch.get()};

    juce::File productFolder (const char* root) const
    {
        // Mirrors the layout expected below each root, so "user" gives
        // scratch/user/<vendor>/<product>.
        return (scratch / root).getChildFile ("Q7R Group").getChildFile ("Brixolan");
    }
};
} // namespace

TEST_F (StateDataFolders, ResolvesAndRegistersTheFolders)
{
    // No folder named after the revision argument exists in this test, so every root resolves to
    // the plain product folder.
    DataFolders folders ("Brixolan", "F6582E3");

    EXPECT_EQ (folders.getUserDataFolder(), productFolder ("user"));
    EXPECT_EQ (folders.getAppDataFolder(), productFolder ("common"));
    // Only the parent is fixed: the temporary folder's own name differs per instance, as a later
    // test shows.
    EXPECT_EQ (folders.getTempFolder().getParentDirectory(), productFolder ("temp"));
    EXPECT_TRUE (folders.getTempFolder().isDirectory());

    EXPECT_EQ (folders.getFolder ("AppData"), productFolder ("common"));
    EXPECT_EQ (folders.getFolder ("UserData"), productFolder ("user"));
    EXPECT_EQ (folders.getFolder ("UserStore"), productFolder ("user").getChildFile ("UserStore"));
    // Lookup is case-sensitive, so a differently cased name gets the default File, as an
    // unregistered name does.
    EXPECT_EQ (folders.getFolder ("userdata"), juce::File()); // names are exact
    EXPECT_EQ (folders.getFolder ("Skins"), juce::File());

    // "UserData" and "UserStore" are created, the machine-wide folder is not.
    EXPECT_TRUE (folders.getFolder ("UserStore").isDirectory());
    EXPECT_FALSE (folders.getAppDataFolder().exists());

    // The first registration of a name wins.
    EXPECT_FALSE (folders.registerFolder ("UserData", scratch / "elsewhere", true));
    EXPECT_EQ (folders.getFolder ("UserData"), productFolder ("user"));
    // The refused registration also creates nothing, even though its create flag was true.
    EXPECT_FALSE ((scratch / "elsewhere").exists());

    auto presets = folders.getFolder ("UserStore").getChildFile ("Presets");
    EXPECT_TRUE (folders.registerFolder ("UserPresets", presets, true));
    EXPECT_TRUE (presets.isDirectory());
}

TEST_F (StateDataFolders, RevisionFolderOverridesEachRootSeparately)
{
    // The revision directory is made before DataFolders is constructed, which is the order this
    // test relies on.
    ASSERT_TRUE (productFolder ("user").getChildFile ("F6582E3").createDirectory());
    // A regular file of that name is no override.
    ASSERT_TRUE (productFolder ("common").getChildFile ("F6582E3").create());

    DataFolders folders ("Brixolan", "F6582E3");

    EXPECT_EQ (folders.getUserDataFolder(), productFolder ("user").getChildFile ("F6582E3"));
    EXPECT_EQ (folders.getFolder ("UserStore"), productFolder ("user").getChildFile ("F6582E3/UserStore"));
    // The machine-wide root holds only a regular file of that name, so it keeps the plain product
    // folder.
    EXPECT_EQ (folders.getAppDataFolder(), productFolder ("common"));
}

TEST_F (StateDataFolders, EachInstanceHasItsOwnTemporaryFolder)
{
    auto first = std::make_unique<DataFolders> ("Brixolan", "F6582E3");
    DataFolders second ("Brixolan", "F6582E3");

    auto firstTemp = first->getTempFolder();
    ASSERT_NE (firstTemp, second.getTempFolder());
    ASSERT_TRUE (firstTemp.getChildFile ("sub").createDirectory());
    ASSERT_TRUE (firstTemp.getChildFile ("sub/file.txt").replaceWithText ("scratch data"));

    // Destroying the first instance removes its temporary folder along with the nested folder and
    // file, while the second instance's folder stays.
    first.reset();
    EXPECT_FALSE (firstTemp.exists());
    EXPECT_TRUE (second.getTempFolder().isDirectory());
}

TEST (StateDataFolderRoots, MacApplicationDataLivesInApplicationSupport)
{
    const auto user = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    const auto common = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);

    // JUCE names ~/Library and /Library there.
    const auto mac = DataFolderRoots::fromSpecialLocations (true);
    // With the flag true, both application-data roots gain an "Application Support" child and the
    // temporary root passes through unchanged; with false, all three are the special locations as
    // JUCE returns them.
    EXPECT_EQ (mac.userApplicationData, user.getChildFile ("Application Support"));
    EXPECT_EQ (mac.commonApplicationData, common.getChildFile ("Application Support"));
    EXPECT_EQ (mac.temporary, temp);

    const auto elsewhere = DataFolderRoots::fromSpecialLocations (false);
    EXPECT_EQ (elsewhere.userApplicationData, user);
    EXPECT_EQ (elsewhere.commonApplicationData, common);
    EXPECT_EQ (elsewhere.temporary, temp);
}

/*
 * Writes a small factory package with one preset inside a folder and one at the top level, then
 * reads it two ways. The Preset class opens an entry directly, either header only (name and
 * author, no values) or whole. The factory source lists and loads items by name. An entry that
 * does not exist gives a preset with no values rather than an error.
 */
#include "ContentTestSupport.h"
#include "presets/Preset.h"

using namespace contenttest;
using packagetest::entry;

struct PackageEntry : public PluginFixture
{
};

TEST_F (PackageEntry, PresetReadsFromAnEntryAndFactoryItemsInFoldersLoadFromThePackage)
{
    const auto package = writeFactoryPackage ({
        entry ("Bank A/Deep Echo.bxprs", presetText ("Echo|Long", {{"Shuffle", "31"}}, "Ann")),
        entry ("Top.bxprs", presetText ("Short", {{"Shuffle", "12"}})),
    });
    // The package is written before start() so it exists when the plug-in starts and builds its
    // factory source.
    start();

    // The preset class reads an entry directly, header only or whole.
    const SignedPackage signedPackage (package);
    const Preset header (signedPackage, "Bank A/Deep Echo.bxprs", plugin().getParameterManager(), true, "Deep Echo");
    EXPECT_EQ (header.getName(), "Deep Echo");
    EXPECT_EQ (header.getAuthor(), "Ann");
    EXPECT_TRUE (header.getValueEntries().empty());

    const Preset whole (signedPackage, "Bank A/Deep Echo.bxprs", plugin().getParameterManager(), false, "Deep Echo");
    EXPECT_EQ (*whole.findValue (plugin().getParameterManager().getIndexOf ("Shuffle")), "31");

    const Preset missing (signedPackage, "Nothing.bxprs", plugin().getParameterManager(), false, "Nothing");
    EXPECT_TRUE (missing.getValueEntries().empty());

    // An item listed from a folder of the package loads from its own entry, and exports it.
    ASSERT_NE (factory(), nullptr);
    // Items are named by file name without folder or extension, so "Bank A/Deep Echo.bxprs" loads
    // as "Deep Echo" and sets the Preset Name text to it.
    EXPECT_TRUE (factory()->loadItemNamed ("Deep Echo"));
    EXPECT_EQ (textOf ("Shuffle"), "31");
    EXPECT_EQ (textOf ("Preset Name"), "Deep Echo");
    EXPECT_TRUE (factory()->loadItemNamed ("Top"));
    EXPECT_EQ (textOf ("Shuffle"), "12");
    EXPECT_TRUE (factory()->readItemText ("Deep Echo").contains ("Ann"));
    EXPECT_TRUE (factory()->exportItem ("Deep Echo", temp / "out").existsAsFile());
}

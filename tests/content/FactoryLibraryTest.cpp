/*
 * Checks the shipped signed factory preset package in three ways. First, its contents are compared
 * against the preset source folder and against the tag vocabulary of the filter design. Second,
 * the exit codes of the command-line packing tool are tested by shelling out to it. Third, each
 * preset's effect is measured after the package is copied into the plug-in's preset folder and
 * loaded. Package checks read entries through SignedPackage and parse them with Preset and
 * FilterDesign. The two fixture tests load the "- Bypass -" init preset first and compare every
 * other preset against it.
 */
#include "ContentTestSupport.h"
#include "parameters/BrixolanParameterManager.h"
#include "presets/FilterDesign.h"
#include "presets/Preset.h"

#include <sys/wait.h>

using namespace contenttest;

namespace
{
const juce::File shippedPackage{BRIXOLAN_TEST_FACTORY_PACKAGE};
const juce::File presetSources = juce::File (BRIXOLAN_TEST_SOURCE_DIR).getChildFile ("resources/factory-presets");

/** Runs brixolan-pack and returns its exit status. */
int runPack (const juce::StringArray& arguments)
{
    // The tool path and every argument are quoted, so paths that contain spaces reach the tool as
    // single arguments.
    juce::String command =
        juce::File (BRIXOLAN_TEST_BUILD_DIR).getChildFile ("tools/brixolan-pack").getFullPathName().quoted();

    for (auto& argument : arguments)
        command << " " << argument.quoted();

    // Output is discarded so only the status counts. std::system returns a wait status, which is
    // decoded here; a process that did not exit normally yields -1, a value no test expects.
    const auto status = std::system ((command + " >/dev/null 2>&1").toRawUTF8());
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

/** Feeds an impulse followed by silence through the plug-in and returns the left output. */
std::vector<float> impulseResponse (PluginAudioProcessor& processor, int numSamples)
{
    // The length is rounded up to whole 512-sample blocks. For example, 96000 samples needs 188
    // blocks (187 × 512 = 95744 is short), so 96256 samples come back.
    constexpr int blockSize = 512;
    processor.prepareToPlay (48000.0, blockSize);
    std::vector<float> left;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int done = 0; done < numSamples; done += blockSize)
    {
        // Each block is cleared first, so only sample 0 of the first block carries the unit
        // impulse on both channels. processBlock works in place, so the buffer then holds the
        // output.
        buffer.clear();

        if (done == 0)
        {
            buffer.setSample (0, 0, 1.0f);
            buffer.setSample (1, 0, 1.0f);
        }

        processor.processBlock (buffer, midi);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }

    return left;
}
} // namespace

TEST (FactoryLibrary, ShippedPackageVerifiesAndHoldsEveryPresetAndTheFilterDesign)
{
    SignedPackage package (shippedPackage);
    ASSERT_TRUE (package.isValid());
    EXPECT_EQ (package.getDescription().product, "Brixolan");
    EXPECT_EQ (runPack ({"verify", shippedPackage.getFullPathName()}), 0);

    juce::StringArray sourceNames;

    // Only top-level .bxprs files are listed. Both lists are sorted case-sensitively before
    // comparing, so listing order does not matter but any preset added or missing does.
    for (auto& f : presetSources.findChildFiles (juce::File::findFiles, false, "*.bxprs"))
        sourceNames.add (f.getFileName());

    auto packed = package.listEntries ("*.bxprs");
    sourceNames.sort (false);
    packed.sort (false);
    EXPECT_EQ (packed, sourceNames);
    EXPECT_GE (packed.size(), 60);
    EXPECT_TRUE (packed.contains ("- Bypass -.bxprs"));
    EXPECT_TRUE (package.contains (".filter"));
}

TEST (FactoryLibrary, EveryPresetIsDescribedWithTheFilterVocabulary)
{
    SignedPackage package (shippedPackage);
    auto filterStream = package.createStream (".filter");
    ASSERT_NE (filterStream, nullptr);
    const auto design = FilterDesign::fromXmlText (filterStream->readEntireStreamAsString());
    ASSERT_FALSE (design.isEmpty());
    const auto vocabulary = design.getAllTags();

    BrixolanParameterManager parameters;
    parameters.loadDefinitions();
    juce::StringArray usedTags;

    for (auto& entryName : package.listEntries ("*.bxprs"))
    {
        auto stream = package.createStream (entryName);
        // The preset name is the entry name without its extension, so "- Bypass -.bxprs" gives "-
        // Bypass -". The false argument reads the values as well as the header.
        const auto name = entryName.upToLastOccurrenceOf (".", false, false);
        Preset preset (stream->readEntireStreamAsString(), parameters, false, name);

        EXPECT_EQ (preset.getName(), name);
        EXPECT_FALSE (preset.getTags().isEmpty()) << name;
        EXPECT_TRUE (preset.getAuthor().isNotEmpty()) << name;
        EXPECT_TRUE (preset.getDescription().isNotEmpty()) << name;
        EXPECT_TRUE (preset.isRatingSet()) << name;
        // Every preset stores every preset parameter, so loading it leaves nothing from the previous sound.
        EXPECT_EQ (preset.getValueEntries().size(), 172u) << name;

        for (auto& tag : preset.getTags())
        {
            EXPECT_TRUE (vocabulary.contains (tag)) << name << ": " << tag;
            usedTags.addIfNotAlreadyThere (tag);
        }
    }

    // The design offers no tag that no preset carries.
    for (auto& tag : vocabulary)
        EXPECT_TRUE (usedTags.contains (tag)) << tag;
}

TEST (FactoryLibrary, PackToolExitCodes)
{
    packagetest::TempFolder temp;
    const auto foreign = packagetest::writePackage (temp / "foreign.q7rpkg",
                                                    {packagetest::entry ("a.txt", "a")},
                                                    {},
                                                    packagetest::foreignKey());
    (temp / "src/a.txt").create();
    (temp / "src/a.txt").replaceWithText ("a");

    // Exit code 1 is a verify that ran and rejected the file (foreign signature or missing file).
    // Code 2 is a usage error: no path, build without --key, or an unknown command.
    EXPECT_EQ (runPack ({"verify", foreign.getFullPathName()}), 1);
    EXPECT_EQ (runPack ({"verify", (temp / "missing.q7rpkg").getFullPathName()}), 1);
    EXPECT_EQ (runPack ({"verify"}), 2);
    EXPECT_EQ (runPack ({"build", (temp / "src").getFullPathName(), (temp / "out.q7rpkg").getFullPathName()}), 2);
    EXPECT_EQ (runPack ({"build",
                         (temp / "src").getFullPathName(),
                         (temp / "out.q7rpkg").getFullPathName(),
                         "--key",
                         BRIXOLAN_TEST_SIGNING_KEY}),
               0);
    EXPECT_EQ (runPack ({"verify", (temp / "out.q7rpkg").getFullPathName()}), 0);
    EXPECT_EQ (runPack ({"frobnicate"}), 2);
}

struct FactoryPresets : public PluginFixture
{
    // The copy must succeed before start(), so that the plug-in finds the package when it starts.
    void SetUp() override
    {
        appDataPresets().createDirectory();
        ASSERT_TRUE (shippedPackage.copyFileTo (appDataPresets().getChildFile ("Presets.q7rpkg")));
        start();
    }
};

TEST_F (FactoryPresets, EveryPresetLoadsAndSetsParametersOtherThanTheInitPreset)
{
    auto* source = factory();
    ASSERT_NE (source, nullptr);
    ASSERT_GE (source->getItems().size(), 60);
    auto& manager = plugin().getParameterManager();

    // Captures the display text of parameters 0 to 171, the count every preset stores. Two
    // snapshots therefore differ when a preset changes any one of them.
    const auto snapshot = [&manager]
    {
        juce::StringArray values;

        for (int i = 0; i < 172; ++i)
            values.add (manager.getText (i));

        return values;
    };

    ASSERT_TRUE (source->loadItemNamed ("- Bypass -"));
    const auto init = snapshot();

    for (auto* item : source->getItems())
    {
        ASSERT_TRUE (item->load()) << item->name;
        EXPECT_EQ (textOf ("Preset Name"), item->name);

        if (item->name != "- Bypass -")
        {
            EXPECT_NE (snapshot(), init) << item->name;
        }
    }
}

TEST_F (FactoryPresets, EveryPresetChangesTheSoundAndTheInitPresetLeavesItDry)
{
    if (plugin().getCore() == nullptr)
        GTEST_SKIP() << "the plug-in object creates no engine core in this build";

    auto* source = factory();
    ASSERT_NE (source, nullptr);
    constexpr int length = 96000; // two seconds: the first repeat of every preset comes within that

    ASSERT_TRUE (source->loadItemNamed ("- Bypass -"));
    const auto dry = impulseResponse (*processor, length);

    // The init preset passes the impulse through untouched.
    EXPECT_NEAR (dry[0], 1.0f, 1.0e-4f);

    // Every sample after the first must be within 1e-6 of zero, so any tail or repeat from the
    // init preset fails. ASSERT stops at the first bad sample.
    for (size_t i = 1; i < dry.size(); ++i)
        ASSERT_NEAR (dry[i], 0.0f, 1.0e-6f) << "sample " << i;

    for (auto* item : source->getItems())
    {
        if (item->name == "- Bypass -")
            continue;

        ASSERT_TRUE (item->load());
        const auto response = impulseResponse (*processor, length);
        double difference = 0.0;

        // Sums the squared difference from the dry response. A total at or below 1e-3 counts as no
        // change: one sample off by 0.03 gives 0.0009 and fails.
        for (size_t i = 0; i < response.size(); ++i)
            difference += std::pow ((double)response[i] - dry[i], 2.0);

        EXPECT_GT (difference, 1.0e-3) << item->name;
    }
}

/*
 * Pins the product parameter set that BrixolanParameterManager registers after loadDefinitions:
 * counts, group boundaries, names, default texts, types, ranges and the cutoff and volume curves.
 * The fixture gives each test a freshly loaded manager, so a value changed in one test never
 * reaches another. Product parameters use indexes 0 to 207 and the framework's own start at
 * 100000. Later tests cover the padlock on preset loads, the framework's display and MIDI rules,
 * and cloned parameters added before defaults are captured.
 */
#include <gtest/gtest.h>

#include "parameters/BrixolanParameterManager.h"

#include <memory>

namespace
{
// Framework parameters take indexes 100000 to 100008, the half-open range of the Common parameters
// group below, so each total adds this to the 208 product ones.
constexpr int numFrameworkParameters = 9;

struct ParametersProduct : ::testing::Test
{
    void SetUp() override { manager.loadDefinitions(); }

    BrixolanParameterManager manager;
};
} // namespace

TEST_F (ParametersProduct, RegistersEveryDeclaredParameter)
{
    EXPECT_EQ (manager.getApplicationName(), "Brixolan");
    EXPECT_EQ (manager.getNumParameters(), 208 + numFrameworkParameters);

    for (int index = 0; index < 208; ++index)
    {
        auto* p = manager.getParameter (index);
        ASSERT_NE (p, nullptr) << "index " << index;
        // Indexes 0 to 174 are automatable and 175 to 207 are not; no product parameter is meta,
        // affects latency or carries a text formatter.
        EXPECT_EQ (p->isAutomatable(), index < 175) << p->getName();
        EXPECT_FALSE (p->isMeta()) << p->getName();
        EXPECT_FALSE (p->affectsLatency()) << p->getName();
        EXPECT_EQ (p->getTextFormatter(), nullptr) << p->getName();
    }
}

TEST_F (ParametersProduct, GroupsInIndexOrder)
{
    // Each group is a half-open range [first, end): Inputs is 0 to 15 and Outputs starts at 16.
    // Product groups stop at 172, so indexes 172 to 207 fall in no group.
    const struct
    {
        const char* name;
        int first, end;
    } expected[] = {
        {"Inputs", 0, 16},
        {"Outputs", 16, 32},
        {"Volumes", 32, 48},
        {"Delays", 48, 64},
        {"Feedbacks", 64, 80},
        {"Pannings", 80, 96},
        {"Stereo Spreads", 96, 112},
        {"Filter Types", 112, 128},
        {"Cutoffs", 128, 144},
        {"Resonances", 144, 160},
        {"Global Control", 160, 166},
        {"Time Grid", 166, 170},
        {"Master Section", 170, 172},
        {"Common parameters", 100000, 100009},
    };

    const auto groups = manager.getGroups();
    // ASSERT, not EXPECT, so the loop below never reads past the end of expected when the counts
    // differ.
    ASSERT_EQ (groups.size(), std::size (expected));

    for (size_t i = 0; i < groups.size(); ++i)
    {
        EXPECT_EQ (groups[i].name, expected[i].name) << i;
        EXPECT_EQ (groups[i].first, expected[i].first) << expected[i].name;
        EXPECT_EQ (groups[i].end, expected[i].end) << expected[i].name;
    }
}

TEST_F (ParametersProduct, NamesDefaultsAndDisplayTexts)
{
    // text is the parameter's own value text, and display adds the value format and unit, as 20000
    // becoming 20000Hz. First and last taps are both listed because defaults differ from tap to
    // tap.
    const struct
    {
        int index;
        const char* name;
        const char* text;
        const char* display;
    } cases[] = {
        {0, "Tap 1 Input", "On", "On"},
        {31, "Tap 16 Output", "On", "On"},
        {32, "Tap 1 Volume", "100", "100"},
        {33, "Tap 2 Volume", "0", "0"},
        {48, "Tap 1 Delay", "x1", "x1"},
        {63, "Tap 16 Delay", "x16", "x16"},
        {64, "Tap 1 Feedback", "100", "100"},
        {79, "Tap 16 Feedback", "0", "0"},
        {80, "Tap 1 Panning", "0", "0"},
        {111, "Tap 16 Stereo Spread", "0", "0"},
        {112, "Tap 1 Filter Type", "Master Filter", "Master Filter"},
        {143, "Tap 16 Cutoff", "0", "0"},
        {159, "Tap 16 Resonance", "0", "0"},
        {160, "Mute Tap 1 Direct Signal", "On", "On"},
        {161, "Master Filter Cutoff", "20000", "20000Hz"},
        {162, "Master Filter Resonance", "0", "0%"},
        {163, "Master Filter Type", "Off", "Off"},
        {164, "Shuffle", "0", "0%"},
        {165, "Master Feedback", "0", "0%"},
        {166, "Delay Time", "100", "100.0ms"},
        {167, "Delay Time Sync", "On", "On"},
        {168, "Delay Time Note Scale", "Full", "Full"},
        {169, "Delay Time Duration", "1/16", "1/16"},
        {170, "FX", "50", "50/50% (Dry/Wet)"},
        {171, "Output Volume", "0", "0dB"},
        {172, "Tap Buttons Mode", "Inputs", "Inputs"},
        {173, "Processing Quality", "Normal", "Normal"},
        {174, "Tap Edit Mode", "Volume", "Volume"},
        {175, "Tap 1 Level Left", "0", "0"},
        {206, "Tap 16 Level Right", "0", "0"},
        {207, "Tempo Tap", "false", "false"},
    };

    for (const auto& c : cases)
    {
        auto* p = manager.getParameter (c.index);
        ASSERT_NE (p, nullptr) << c.index;
        EXPECT_EQ (p->getName(), c.name) << c.index;
        // getIndexOf must give back the index each name was read from, the reverse of
        // getParameter.
        EXPECT_EQ (manager.getIndexOf (c.name), c.index) << c.name;
        EXPECT_EQ (p->getText(), c.text) << c.name;
        EXPECT_EQ (p->getDisplayText(), c.display) << c.name;
    }
}

TEST_F (ParametersProduct, TypesAndRanges)
{
    EXPECT_NE (dynamic_cast<BrixolanParameterManager::MasterFilterCutoffParameter*> (manager.getParameter (161)),
               nullptr);
    EXPECT_NE (dynamic_cast<BrixolanParameterManager::OutputVolumeParameter*> (manager.getParameter (171)), nullptr);
    // typeid compares the exact dynamic type, so a FloatParameter subclass at 166 would fail,
    // whereas 161 and 171 are subclasses and need dynamic_cast.
    EXPECT_EQ (typeid (*manager.getParameter (166)), typeid (FloatParameter));
    EXPECT_EQ (typeid (*manager.getParameter (7)), typeid (StateParameter));
    EXPECT_EQ (typeid (*manager.getParameter (207)), typeid (BoolParameter));

    auto* pan = dynamic_cast<IntParameter*> (manager.getParameter (90));
    ASSERT_NE (pan, nullptr);
    EXPECT_EQ (pan->getMinimum(), -100);
    EXPECT_EQ (pan->getMaximum(), 100);

    // Delays start at 48 with x1, so index 50 is Tap 3 Delay, with 16 items x1 to x16 and default
    // x3.
    auto* delay = dynamic_cast<EnumParameter*> (manager.getParameter (50));
    ASSERT_NE (delay, nullptr);
    EXPECT_EQ (delay->getItems().size(), 16);
    EXPECT_EQ (delay->getText(), "x3");

    auto* level = dynamic_cast<FloatParameter*> (manager.getParameter (190));
    ASSERT_NE (level, nullptr);
    EXPECT_EQ (level->getMinimum(), 0.0f);
    EXPECT_EQ (level->getMaximum(), 1.0f);
}

TEST_F (ParametersProduct, CurvesOfCutoffAndVolume)
{
    auto* cutoff = manager.getParameter ("Master Filter Cutoff");
    auto* volume = manager.getParameter ("Output Volume");
    ASSERT_NE (cutoff, nullptr);
    ASSERT_NE (volume, nullptr);

    // Cutoff 20000 is normalised 1 and 0 dB is normalised 0.5. Normalised 0.5 gives 2000 Hz, not
    // the geometric mean of 20 and 20000 (about 632 Hz).
    EXPECT_NEAR (cutoff->getNormalisedValue(), 1.0f, 1e-5f);
    EXPECT_NEAR (volume->getNormalisedValue(), 0.5f, 1e-6f);

    cutoff->setNormalisedValue (0.5f, false);
    EXPECT_NEAR (cutoff->getValue(), 2000.0f, 1.0f);
    EXPECT_EQ (cutoff->getDisplayText(), "2000Hz");
    cutoff->setNormalisedValue (0.0f, false);
    EXPECT_NEAR (cutoff->getValue(), 20.0f, 0.01f);

    // Going to 0.25 first proves 0.5 maps to 0 dB from elsewhere, not only by staying at the
    // default; the bottom end shows -inf. instead of a number.
    volume->setNormalisedValue (0.25f, false);
    volume->setNormalisedValue (0.5f, false);
    EXPECT_NEAR (volume->getValue(), 0.0f, 1e-4f);
    volume->setNormalisedValue (1.0f, false);
    EXPECT_EQ (volume->getValue(), 12.0f);
    volume->setNormalisedValue (0.0f, false);
    EXPECT_EQ (volume->getDisplayText(), "-inf.");

    auto* fx = manager.getParameter ("FX");
    // FX text is dry/wet: normalised 0.25 is 25 wet, leaving 75 dry.
    fx->setNormalisedValue (0.25f, false);
    EXPECT_EQ (fx->getDisplayText(), "75/25% (Dry/Wet)");
}

TEST_F (ParametersProduct, PadlockKeepsFxOutOfPresetLoads)
{
    const ParameterManager::StoredValues preset = {
        {32, "55"},
        {170, "20"},
        {171, "-6"},
        {173, "Ultra"},
    };
    // Only indexes inside this range are written, so 173 keeps Normal although the preset holds
    // Ultra.
    const ParameterManager::IndexRanges presetRange = {{0, 172}};

    auto& padlock = manager.getPadlock();
    EXPECT_FALSE (padlock.isLocked());
    // The padlock covers FX even while unlocked, but manager.isLocked is true only once it is
    // locked, and only for covered indexes, as 171 shows.
    EXPECT_TRUE (padlock.coversIndex (170));
    EXPECT_FALSE (manager.isLocked (170));

    padlock.setLocked (true);
    EXPECT_TRUE (manager.isLocked (170));
    EXPECT_FALSE (manager.isLocked (171));

    manager.applyValues (preset, presetRange);
    EXPECT_EQ (manager.getText (32), "55");
    EXPECT_EQ (manager.getText (170), "50") << "locked";
    EXPECT_EQ (manager.getText (171), "-6");
    EXPECT_EQ (manager.getText (173), "Normal") << "outside the preset range";

    padlock.setLocked (false);
    manager.applyValues (preset, presetRange);
    EXPECT_EQ (manager.getText (170), "20");
}

TEST_F (ParametersProduct, FrameworkRulesAndQualityClones)
{
    // The framework rule for 100003 is replaced by the product's, which gives it a value display.
    EXPECT_FALSE (manager.hasValueDisplay (*manager.getParameter (207)));
    EXPECT_TRUE (manager.hasValueDisplay (*manager.getParameter (100003))) << "the product's rule replaces the default";
    EXPECT_FALSE (manager.isMidiAssignable (*manager.getParameter (100008)));

    auto* quality = dynamic_cast<EnumParameter*> (manager.getParameter ("Processing Quality"));
    ASSERT_NE (quality, nullptr);
    EXPECT_TRUE (manager.addParameter (quality->clone (100009, "Real-time Processing Quality")));
    EXPECT_TRUE (manager.addParameter (quality->clone (100010, "Offline Processing Quality")));
    EXPECT_EQ (manager.getText (100010), "Normal");
    EXPECT_EQ (manager.getNumParameters(), 208 + numFrameworkParameters + 2);

    // Defaults are captured as normalised values after the clones exist: FX 50 of 0..100 reads
    // 0.5, and a clone's Normal reads 1/3, its position among the quality items.
    manager.captureDefaultValues();
    EXPECT_FLOAT_EQ (manager.getDefaultValue (170), 0.5f);
    EXPECT_FLOAT_EQ (manager.getDefaultValue (100009), 1.0f / 3.0f);
}

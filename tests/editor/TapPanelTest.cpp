// The product editor: the tap panel rules, meters and the padlock.
#include "EditorTestSupport.h"

#include "parameters/BrixolanParameterIndex.h"
#include "parameters/BrixolanParameterManager.h"
#include "skin/look/GlobalGuiTheme.h"
#include "skin/widgets/ImgAnim.h"
#include "skin/widgets/ImgButton.h"
#include "skin/widgets/ImgMixer.h"

using namespace editortest;
namespace Index = BrixolanParameterIndex;

namespace
{
// Each test opens the window and needs a root component, meaning a skin is installed.
class TapPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scratch.openWindow();
        ASSERT_NE (editor.getRootComponent(), nullptr);
    }

    void TearDown() override
    {
        // Puts the shared theme and the global scale back to their defaults for the next test.
        theme->setTheme ({});
        ScaledGUI::getInstance()->scale = 1.0f;
    }

    void setText (int index, const juce::String& text)
    {
        // Sets the parameter from its display text. The editor reacts through the message loop, so
        // the pump lets panels and mixers catch up before the checks.
        parameters.setText (index, text);
        pump (30);
    }

    juce::SharedResourcePointer<GlobalGuiTheme> theme;
    ScratchPlugin scratch;
    BrixolanEditor& editor = scratch.getEditor();
    ParameterManager& parameters = scratch.getParameters();
};
} // namespace

TEST_F (TapPanelTest, EditModeShowsOneMixerAndTheLevelMixersExceptForFilterType)
{
    // Listed in choice order: the mode at position i should show mixer i and hide every other edit
    // mixer.
    const juce::StringArray modes{"Resonance", "Cutoff",  "Filter Type", "Stereo Spread",
                                  "Panning",   "Feedback", "Delay",      "Volume"};

    for (int i = 0; i < BrixolanEditor::numMixers; ++i)
        ASSERT_NE (editor.getMixer (i), nullptr) << BrixolanEditor::mixerNames[i];

    auto* levelsLeft = editor.getTapLevelMixer (false);
    auto* levelsRight = editor.getTapLevelMixer (true);
    ASSERT_NE (levelsLeft, nullptr);
    ASSERT_NE (levelsRight, nullptr);

    for (int choice = 0; choice < modes.size(); ++choice)
    {
        setText (Index::tapEditMode, modes[choice]);

        for (int i = 0; i < BrixolanEditor::numMixers; ++i)
            EXPECT_EQ (editor.getMixer (i)->isVisible(), i == choice) << modes[choice] << " / " << i;

        // The tap level mixers are hidden only while "Filter Type" is chosen.
        EXPECT_EQ (levelsLeft->isVisible(), choice != BrixolanEditor::filterTypeChoice) << modes[choice];
        EXPECT_EQ (levelsRight->isVisible(), choice != BrixolanEditor::filterTypeChoice) << modes[choice];
    }

    // The level mixers lie over the edit mixers and let the clicks through to them.
    bool clicks = true, childClicks = true;
    // The level mixers ignore clicks for themselves and for their children.
    levelsLeft->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
    auto* parent = levelsLeft->getParentComponent();
    ASSERT_EQ (parent, editor.getMixer (7)->getParentComponent());
    // The centre of mixer 7 ("Volume") in the shared parent's coordinates must hit that mixer or
    // one of its children, even though a level mixer lies over it.
    const auto point = parent->getLocalArea (editor.getMixer (7), editor.getMixer (7)->getLocalBounds()).getCentre();
    auto* hit = parent->getComponentAt (point);
    EXPECT_TRUE (hit == editor.getMixer (7) || editor.getMixer (7)->isParentOf (hit));
}

TEST_F (TapPanelTest, AudibleLedsFollowTheTapVolumesAndPanelsFollowTheirSwitches)
{
    for (int tap = 0; tap < BrixolanEditor::numTaps; ++tap)
        ASSERT_NE (editor.getTapAudible (tap), nullptr);

    // Text and expected LED frame: "0" gives frame 0, while "50" and "1" both give frame 1. Tap 4
    // is the one checked.
    const std::pair<juce::String, int> volumes[] = {{"0", 0}, {"50", 1}, {"0", 0}, {"1", 1}};

    for (auto& [text, frame] : volumes)
    {
        setText (Index::tapVolume + 4, text);
        EXPECT_EQ (editor.getTapAudible (4)->getFrameIndex(), frame) << text;
    }

    setText (Index::delayTimeSync, "true");
    EXPECT_TRUE (editor.getPanel ("DelaySyncTimePanel")->isVisible());
    EXPECT_FALSE (editor.getPanel ("DelayTimePanel")->isVisible());
    setText (Index::delayTimeSync, "false");
    EXPECT_FALSE (editor.getPanel ("DelaySyncTimePanel")->isVisible());
    EXPECT_TRUE (editor.getPanel ("DelayTimePanel")->isVisible());

    setText (Index::tapButtonsMode, "Outputs");
    EXPECT_TRUE (editor.getPanel ("TapOutputsPanel")->isVisible());
    EXPECT_FALSE (editor.getPanel ("TapInputsPanel")->isVisible());
    setText (Index::tapButtonsMode, "Inputs");
    EXPECT_FALSE (editor.getPanel ("TapOutputsPanel")->isVisible());
    EXPECT_TRUE (editor.getPanel ("TapInputsPanel")->isVisible());
}

TEST_F (TapPanelTest, PadlockButtonLocksFx)
{
    auto* button = editor.getPadlockButton();
    ASSERT_NE (button, nullptr);
    // This cast is valid only because this plugin's parameter manager is the product's own
    // manager.
    auto& padlock = static_cast<BrixolanParameterManager&> (parameters).getPadlock();
    EXPECT_EQ (button->getToggleState(), padlock.isLocked());

    button->triggerClick();
    pump (30);
    EXPECT_TRUE (button->getToggleState());
    EXPECT_TRUE (padlock.isLocked());
    button->triggerClick();
    pump (30);
    EXPECT_FALSE (padlock.isLocked());

    // A state that loads with the padlock locked shows it locked.
    auto state = scratch.getPlugin().createState (false);
    // The padlock is added to a saved state, and loading that state must lock it. The button
    // follows through the message loop.
    state->createNewChildElement ("FXPadlock")->setAttribute ("locked", true);
    scratch.getPlugin().loadState (state.get());
    EXPECT_TRUE (padlock.isLocked());
    ASSERT_TRUE (pumpUntil ([&] { return button->getToggleState(); }, 1000));
    // The button's drawn frame must match its toggle state, not only its toggle flag.
    EXPECT_EQ (button->getFrameIndex(), button->frameForState());
}

TEST_F (TapPanelTest, MetersFallByTheDecayFactorWhenAudioStops)
{
    auto& plugin = scratch.getPlugin();
    auto& processor = scratch.getProcessor();
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 200; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, 0.8f * std::sin (0.05f * (float)(i + block * 512)));

        processor.processBlock (buffer, midi);
    }

    editor.updateDisplays (true);
    const float left = editor.getLevelLeft();
    ASSERT_GT (left, 0.1f);
    // The loudest tap carries the check.
    int loudest = 0;

    // The test uses the loudest tap so the decay check runs on a clearly non-zero level.
    for (int tap = 1; tap < BrixolanEditor::numTaps; ++tap)
        if (editor.getTapLevel (tap).first > editor.getTapLevel (loudest).first)
            loudest = tap;

    const auto tap1 = editor.getTapLevel (loudest);
    ASSERT_GT (tap1.first, 0.0f);
    // The tap's level parameter carries the same value the editor shows.
    EXPECT_FLOAT_EQ (parameters.getParameter (Index::tapLevelLeft + loudest)->getNormalisedValue(), tap1.first);

    processor.releaseResources();
    // Once the plugin is inactive, `updateDisplays` only decays the last levels.
    ASSERT_FALSE (plugin.isActive());

    float expected = left;
    float expectedTap = tap1.first;

    for (int tick = 0; tick < 40; ++tick)
    {
        editor.updateDisplays (true);
        // Each tick multiplies by 0.675, so 0.5 becomes 0.3375. A small level such as 0.01 drops
        // straight to 0, which is why the meter reaches exactly 0 within 40 ticks.
        expected = MarbleWaveEffectEditor::decay (expected);
        expectedTap = MarbleWaveEffectEditor::decay (expectedTap);
        EXPECT_FLOAT_EQ (editor.getLevelLeft(), expected) << tick;
        EXPECT_FLOAT_EQ (editor.getTapLevel (loudest).first, expectedTap) << tick;
    }

    EXPECT_EQ (editor.getLevelLeft(), 0.0f);
    EXPECT_FLOAT_EQ (MarbleWaveEffectEditor::decay (0.5f), 0.5f * 0.675f);
    EXPECT_EQ (MarbleWaveEffectEditor::decay (0.01f), 0.0f);
}

TEST (TapLevelDisplay, DecibelsMapOntoTheLastFiftyDecibels)
{
    // Display = 1 + dB / 50, held between 0 and 1. For example, 0.1 is -20 dB and gives 0.6, and
    // 0.01 is -40 dB and gives 0.2. On the clamped side, 0.003 is about -50.5 dB and gives 0, and
    // 2.0 is +6 dB and gives 1.
    const std::pair<float, float> cases[] = {
        {1.0f, 1.0f}, {2.0f, 1.0f}, {0.1f, 0.6f}, {0.01f, 0.2f}, {0.003f, 0.0f}, {0.0f, 0.0f}, {1.0e-20f, 0.0f}};

    for (auto& [level, display] : cases)
        EXPECT_NEAR (BrixolanEditor::tapLevelToDisplay (level), display, 1.0e-5f) << level;
}

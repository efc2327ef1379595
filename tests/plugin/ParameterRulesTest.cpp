// The plug-in's rules for its internal parameters ("Tempo Tap", the preset actions, "About", the host display
// refresh): they work in a plug-in whose window was never opened.
#include "editor/EditorTestSupport.h"

#include "parameters/BrixolanParameterIndex.h"

using namespace editortest;
namespace Index = BrixolanParameterIndex;

namespace
{
struct HostDisplayUpdates : juce::AudioProcessorListener
{
    int updates = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++updates; }
};

class ParameterRulesTest : public ::testing::Test
{
protected:
    /** Sets a parameter as a MIDI controller or the host does, and lets the message thread hear of it. */
    void set (int index, bool value)
    {
        parameters.setBoolValue (index, value);
        pump (20);
    }

    /** A momentary button pressed and released. */
    void press (int index)
    {
        set (index, true);
        set (index, false);
    }

    void setText (int index, const juce::String& text)
    {
        parameters.setText (index, text);
        pump (20);
    }

    ScratchPlugin scratch{ScratchPlugin::Skins::none};
    Brixolan& plugin = scratch.getPlugin();
    ParameterManager& parameters = scratch.getParameters();
};
} // namespace

TEST_F (ParameterRulesTest, PresetActionsAboutAndTheHostDisplayWorkWithoutAWindow)
{
    auto* user = plugin.getContentSource ("User");
    ASSERT_NE (user, nullptr);

    for (const auto& [name, fx] :
         {std::pair<const char*, const char*>{"Gamma", "30"}, {"Alpha", "10"}, {"- Bypass -", "0"}, {"Beta", "20"}})
    {
        setText (Index::fx, fx);
        ASSERT_TRUE (user->saveCurrent (name)) << name;
    }

    ASSERT_TRUE (user->loadItemNamed ("Alpha"));
    pump (20);

    // In name order, clamped at the ends.
    const std::pair<int, const char*> steps[] = {{ParameterManager::presetNextIndex, "Beta"},
                                                 {ParameterManager::presetNextIndex, "Gamma"},
                                                 {ParameterManager::presetNextIndex, "Gamma"},
                                                 {ParameterManager::presetPreviousIndex, "Beta"}};

    for (const auto& [index, expected] : steps)
    {
        press (index);
        EXPECT_EQ (plugin.getCurrentPreset (0)->getName(), expected);
    }

    EXPECT_EQ (parameters.getText (Index::fx), "20");

    setText (Index::fx, "99");
    press (ParameterManager::presetReloadIndex);
    EXPECT_EQ (parameters.getText (Index::fx), "20");

    press (ParameterManager::presetInitIndex);
    EXPECT_EQ (plugin.getCurrentPreset (0)->getName(), "- Bypass -");
    EXPECT_EQ (parameters.getText (Index::fx), "0");

    // "About" goes back to off by itself; there is no window to open.
    set (ParameterManager::aboutIndex, true);
    EXPECT_FALSE (parameters.getParameter (ParameterManager::aboutIndex)->getBoolValue());

    // The host hears of state it cannot see through its parameters.
    HostDisplayUpdates host;
    scratch.getProcessor().addListener (&host);
    setText (BasePlugin::realtimeQualityIndex, "Ultra");
    EXPECT_GE (host.updates, 1);
    scratch.getProcessor().removeListener (&host);

    EXPECT_EQ (plugin.findEditor(), nullptr) << "no editor was made for any of it";
}

TEST_F (ParameterRulesTest, TempoTapWorksWithoutAWindow)
{
    setText (Index::delayTimeSync, "false");
    setText (Index::delayTime, "250");

    press (Index::tempoTap);
    juce::Thread::sleep (400);
    press (Index::tempoTap);

    // The interval between the two taps, as the message thread heard them.
    EXPECT_GE (parameters.getParameter (Index::delayTime)->getValue(), 380.0f);
    EXPECT_LE (parameters.getParameter (Index::delayTime)->getValue(), 1000.0f);
    EXPECT_EQ (plugin.findEditor(), nullptr);
}

TEST_F (ParameterRulesTest, TempoTapSetsTheDelayTimeOrTheNearestNote)
{
    auto* delayTime = parameters.getParameter (Index::delayTime);
    setText (Index::delayTimeSync, "false");
    setText (Index::delayTime, "250");
    const float before = delayTime->getValue();

    plugin.tempoTap (10000);
    EXPECT_FLOAT_EQ (delayTime->getValue(), before) << "the first tap only starts the count";
    plugin.tempoTap (10500);
    EXPECT_FLOAT_EQ (delayTime->getValue(), 500.0f);
    plugin.tempoTap (11000);
    EXPECT_FLOAT_EQ (delayTime->getValue(), 500.0f);

    setText (Index::delayTime, "300");
    plugin.tempoTap (12200); // more than twice the average later: a new count, nothing set
    EXPECT_FLOAT_EQ (delayTime->getValue(), 300.0f);
    plugin.tempoTap (12600);
    EXPECT_FLOAT_EQ (delayTime->getValue(), 400.0f);

    // Synchronised at 120 BPM: 125 ms is a sixteenth.
    ASSERT_DOUBLE_EQ (plugin.getHostTempo(), 120.0);
    setText (Index::delayTimeSync, "true");
    setText (Index::delayTimeDuration, "1/4");
    setText (Index::delayTimeNoteScale, "Triplet");
    plugin.tempoTap (20000);
    plugin.tempoTap (20125);
    EXPECT_EQ (parameters.getText (Index::delayTimeDuration), "1/16");
    EXPECT_EQ (parameters.getText (Index::delayTimeNoteScale), "Full");
}

TEST (TempoTapDetector, AveragesTheLastFourIntervals)
{
    TempoTapDetector detector;
    const std::pair<juce::uint32, int> taps[] = {
        {1000, 0},
        {1400, 400},
        {1900, 450},
        {2500, 500},
        {3200, 550},
        {3500, 525}, // ring of four: 300 500 600 700
        {4700, 0},   // 1200 > 2 x 500: restart
        {5000, 300},
    };

    for (auto& [time, expected] : taps)
        EXPECT_EQ (detector.tap (time), expected) << time;
}

TEST (NoteTable, SortedByLengthAndNearestFirstWins)
{
    const auto table = TempoTapNotes::createNoteTable();
    ASSERT_EQ (table.size(), 12u);
    EXPECT_EQ (table.front().duration + " " + table.front().scale, "1/64 Triplet");
    EXPECT_EQ (table.back().duration + " " + table.back().scale, "1/8 Dotted");

    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LE (table[i - 1].length, table[i].length);

    const std::tuple<double, const char*, const char*> cases[] = {
        {0.0625, "1/16", "Full"},
        {0.09375, "1/16", "Dotted"},
        {0.125, "1/8", "Full"},
        {10.0, "1/8", "Dotted"},
        {0.0, "1/64", "Triplet"},
    };

    for (auto& [length, duration, scale] : cases)
    {
        auto* note = TempoTapNotes::findNearestNote (table, length);
        ASSERT_NE (note, nullptr);
        EXPECT_EQ (note->duration, duration) << length;
        EXPECT_EQ (note->scale, scale) << length;
    }

    EXPECT_EQ (TempoTapNotes::findNearestNote ({}, 0.25), nullptr);
}

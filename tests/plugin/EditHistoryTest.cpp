// The undo history and the A/B compare of a plug-in instance: what one step is, what is never recorded, what
// the host sees of undo and redo, and the compared slots in the plug-in state.
#include "editor/EditorTestSupport.h"

#include "parameters/BrixolanParameterIndex.h"

#include <functional>

using namespace editortest;
namespace Index = BrixolanParameterIndex;

namespace
{
// Counts the callbacks the host would see, so tests can check how many gestures and value changes
// an undo, redo or slot switch sends.
struct HostEdits : juce::AudioProcessorListener
{
    int began = 0, ended = 0, values = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++values; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++began; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ended; }
};

/** A fresh plug-in (factory default state) and the edits a user makes in its editor. */
class EditedPlugin
{
public:
    // Dereferences without a check, so index must name a registered parameter.
    Parameter& parameter (int index) { return *parameters.getParameter (index); }
    float value (int index) { return parameter (index).getValue(); }

    /** A control dragged from press to release through the values, as the editor's widgets write. */
    void drag (int index, std::initializer_list<float> values)
    {
        auto& p = parameter (index);
        // Every setValue between beginGesture and endGesture belongs to one gesture, which the
        // history records as one step however many values pass.
        p.beginGesture();

        for (auto v : values)
            p.setValue (v, true);

        p.endGesture();
    }

    void click (int index, float v) { drag (index, {v}); }

    /** A value set without a gesture (a typed value, a reset). */
    void type (int index, float v) { parameter (index).setValue (v, true); }

    /** A mixer sweep: one press over several columns, one gesture after the other. */
    void sweep (int firstIndex, int count, float v)
    {
        // beginPress and endPress wrap several separate gestures so the history merges them into
        // one step named after the parameter and the count, as Tap Volume x4.
        history.beginPress();

        for (int i = 0; i < count; ++i)
            click (firstIndex + i, v);

        history.endPress();
    }

    void automate (int index, float normalised)
    {
        // Goes through the host slot of the parameter, as host automation does; pump (5) then runs
        // before the test reads any value.
        plugin.setHostValue (plugin.getHostSlotOf (index), normalised);
        pump (5);
    }

    /** A block with a controller message, on the thread that runs the test. */
    void controller (int number, int v)
    {
        // Two channels of 64 silent samples with one controller message at sample 0 on channel 1,
        // processed directly on the test thread.
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, number, v), 0);
        scratch.getProcessor().processBlock (buffer, midi);
    }

    // scratch must stay declared first: members are built in declaration order, and plugin,
    // parameters and history are references taken from it.
    ScratchPlugin scratch{ScratchPlugin::Skins::none};
    Brixolan& plugin = scratch.getPlugin();
    ParameterManager& parameters = scratch.getParameters();
    EditHistory& history = *plugin.getEditHistory();
};

class EditHistoryTest : public ::testing::Test, public EditedPlugin
{
};

// Tap indexes count from the first tap, so the third is two past tapVolume.
constexpr int tap3Volume = Index::tapVolume + 2;
} // namespace

TEST_F (EditHistoryTest, EditSequencesUndoAndRedoStepByStep)
{
    using Op = std::function<void (EditedPlugin&)>;

    struct Row
    {
        // undoName empty means nothing is left to undo, which the loop checks against canUndo.
        const char* what;
        std::vector<Op> ops;
        std::vector<std::pair<int, float>> expected;
        juce::String undoName; // of the step an undo would take back now
        int redoSteps;
    };

    auto undo = [] (EditedPlugin& t) { t.history.undo(); };
    auto redo = [] (EditedPlugin& t) { t.history.redo(); };

    // The factory default state: FX 36.4, Tap 3 Volume 21, taps 1 to 4 at 100, 0, 21, 51, sync on.
    const Row rows[] = {
        {"a drag is one step however many values it passes",
         {[] (auto& t) {
             t.drag (Index::fx, {10.0f, 20.0f, 30.0f});
         }},
         {{Index::fx, 30.0f}},
         "FX",
         0},
        {"undoing a drag goes back to where it started",
         {[] (auto& t) {
              t.drag (Index::fx, {10.0f, 20.0f, 30.0f});
          },
          undo},
         {{Index::fx, 36.4f}},
         "",
         1},
        {"redo takes the whole drag again",
         {[] (auto& t) {
              t.drag (Index::fx, {10.0f, 20.0f, 30.0f});
          },
          undo,
          redo},
         {{Index::fx, 30.0f}},
         "FX",
         0},
        {"two clicks are two steps",
         {[] (auto& t) { t.click (Index::delayTimeSync, 0.0f); }, [] (auto& t) { t.click (tap3Volume, 80.0f); }, undo},
         {{Index::delayTimeSync, 0.0f}, {tap3Volume, 21.0f}},
         "Delay Time Sync",
         1},
        {"typed values are a step each",
         {[] (auto& t) { t.type (Index::fx, 50.0f); }, [] (auto& t) { t.type (Index::fx, 60.0f); }, undo},
         {{Index::fx, 50.0f}},
         "FX",
         1},
        {"a new change after an undo drops the redo steps",
         {[] (auto& t) { t.drag (Index::fx, {10.0f}); }, undo, [] (auto& t) { t.click (tap3Volume, 80.0f); }, redo},
         {{Index::fx, 36.4f}, {tap3Volume, 80.0f}},
         "Tap 3 Volume",
         0},
        {"a mixer sweep across four taps is one step",
         {[] (auto& t) { t.sweep (Index::tapVolume, 4, 60.0f); }},
         {{Index::tapVolume, 60.0f}, {Index::tapVolume + 3, 60.0f}},
         "Tap Volume x4",
         0},
        {"undoing a sweep restores every tap it crossed",
         {[] (auto& t) { t.sweep (Index::tapVolume, 4, 60.0f); }, undo},
         {{Index::tapVolume, 100.0f}, {Index::tapVolume + 1, 0.0f}, {tap3Volume, 21.0f}, {Index::tapVolume + 3, 51.0f}},
         "",
         1},
        {"automation between steps is not recorded and stays",
         {[] (auto& t) { t.drag (Index::fx, {10.0f}); }, [] (auto& t) { t.automate (tap3Volume, 0.9f); }, undo},
         {{Index::fx, 36.4f}, {tap3Volume, 90.0f}},
         "",
         1},
        {"automation alone leaves nothing to undo",
         {[] (auto& t) { t.automate (Index::fx, 0.5f); }},
         {{Index::fx, 50.0f}},
         "",
         0},
        {"a step of a parameter the host moved starts from the host's value",
         {[] (auto& t) { t.automate (Index::fx, 0.5f); }, [] (auto& t) { t.type (Index::fx, 70.0f); }, undo},
         {{Index::fx, 50.0f}},
         "",
         1},
        {"MIDI control is not recorded",
         {[] (auto& t) { t.plugin.getMidiControlMap().assign (&t.parameter (Index::fx), 7); },
          [] (auto& t) { t.controller (7, 127); }},
         {{Index::fx, 100.0f}},
         "",
         0},
        {"a change that comes back to its start is no step",
         {[] (auto& t) {
             // The drag leaves and returns to its start value, so its net change is zero and it
             // records no step.
             t.drag (Index::fx, {90.0f, 36.4f});
         }},
         {{Index::fx, 36.4f}},
         "",
         0},
    };

    // Each row gets a fresh plugin with an empty history, prepared with 48 kHz and 64-sample
    // blocks before its ops run.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        EditedPlugin t;
        t.scratch.getProcessor().prepareToPlay (48000.0, 64);

        for (const auto& op : row.ops)
            op (t);

        for (const auto& [index, expected] : row.expected)
            EXPECT_NEAR (t.value (index), expected, 1.0e-3f) << t.parameter (index).getName();

        EXPECT_EQ (t.history.getUndoName(), row.undoName);
        EXPECT_EQ (t.history.canUndo(), row.undoName.isNotEmpty());
        EXPECT_EQ (t.history.getNumRedoSteps(), row.redoSteps);
    }
}

TEST_F (EditHistoryTest, APresetLoadIsOneStepThatTakesBackTheValuesTheNameAndTheRecord)
{
    auto* user = plugin.getContentSource ("User");
    ASSERT_NE (user, nullptr);
    // Both typed edits are undone and the history cleared, so the saved preset differs from the
    // current state and its load is the only step.
    type (Index::fx, 80.0f);
    type (tap3Volume, 5.0f);
    ASSERT_TRUE (user->saveCurrent ("Loud"));
    ASSERT_TRUE (history.undo());
    ASSERT_TRUE (history.undo());
    history.clear();
    const auto nameBefore = parameters.getText (ParameterManager::presetNameIndex);

    ASSERT_TRUE (user->loadItemNamed ("Loud"));
    // pump (20) lets the load finish before the history and values are read.
    pump (20);
    EXPECT_EQ (history.getNumUndoSteps(), 1);
    EXPECT_EQ (history.getUndoName(), "Load Loud");
    EXPECT_FLOAT_EQ (value (Index::fx), 80.0f);

    ASSERT_TRUE (history.undo());
    pump (20);
    EXPECT_FLOAT_EQ (value (Index::fx), 36.4f);
    EXPECT_FLOAT_EQ (value (tap3Volume), 21.0f);
    // The undo restores the preset name text and the current preset along with the values.
    EXPECT_EQ (parameters.getText (ParameterManager::presetNameIndex), nameBefore) << "not marked modified either";
    EXPECT_EQ (plugin.getCurrentPreset (0)->getName(), nameBefore);

    ASSERT_TRUE (history.redo());
    EXPECT_FLOAT_EQ (value (Index::fx), 80.0f);
    EXPECT_EQ (plugin.getCurrentPreset (0)->getName(), "Loud");
    ASSERT_TRUE (history.undo());

    // Reload after the undo reloads the preset that was there before.
    type (Index::fx, 1.0f);
    // After the undo the current preset is the one from before the load again, so reloading
    // restores 36.4 over the typed 1.0 and records its own Load step.
    plugin.reloadCurrentPreset (0);
    EXPECT_FLOAT_EQ (value (Index::fx), 36.4f);
    EXPECT_EQ (history.getUndoName(), "Load " + nameBefore);
}

TEST_F (EditHistoryTest, KeepsAtLeastAHundredStepsAndDropsTheOldestBeyondItsLimit)
{
    const int edits = EditHistory::maxSteps + 30;
    ASSERT_GE (EditHistory::maxSteps, 100);

    // Each edit sets FX to i * 0.5, so edit 30 leaves 15.0.
    for (int i = 1; i <= edits; ++i)
        type (Index::fx, (float)i * 0.5f);

    EXPECT_EQ (history.getNumUndoSteps(), EditHistory::maxSteps);

    while (history.undo())
    {
    }

    // The oldest 30 steps are dropped, so undoing everything stops at the value after edit 30:
    // (edits - maxSteps) * 0.5 = 15.0.
    EXPECT_FLOAT_EQ (value (Index::fx), (float)(edits - EditHistory::maxSteps) * 0.5f);
    EXPECT_EQ (history.getNumRedoSteps(), EditHistory::maxSteps);
}

TEST_F (EditHistoryTest, RestoringAStateIsNotRecorded)
{
    juce::MemoryBlock state;
    type (Index::fx, 12.0f);
    plugin.getStateInformation (state);
    // The history is cleared after each typed value so only setStateInformation could add a step.
    history.clear();
    type (Index::fx, 70.0f);
    history.clear();

    plugin.setStateInformation (state.getData(), (int)state.getSize());
    EXPECT_FLOAT_EQ (value (Index::fx), 12.0f);
    EXPECT_FALSE (history.canUndo());
}

TEST_F (EditHistoryTest, UndoAndRedoReachTheHostAsGestures)
{
    HostEdits host;
    scratch.getProcessor().addListener (&host);
    // A sweep of three taps is one step holding three parameter changes.
    sweep (Index::tapVolume, 3, 40.0f);

    for (const bool undoing : {true, false})
    {
        SCOPED_TRACE (undoing ? "undo" : "redo");
        host.began = host.ended = host.values = 0;
        // Undo and redo each send one begin, value and end per changed parameter, leaving no
        // gesture open.
        ASSERT_TRUE (undoing ? history.undo() : history.redo());
        EXPECT_EQ (host.began, 3);
        EXPECT_EQ (host.ended, 3);
        EXPECT_EQ (host.values, 3);
        EXPECT_FALSE (parameter (Index::tapVolume).isGestureActive());
    }

    // Undoing never records itself.
    EXPECT_EQ (history.getNumUndoSteps(), 1);
    EXPECT_EQ (history.getNumRedoSteps(), 0);
    scratch.getProcessor().removeListener (&host);
}

TEST_F (EditHistoryTest, SwitchingAndCopyingTheComparedSlots)
{
    ASSERT_EQ (plugin.getActiveCompareSlot(), BasePlugin::compareA);
    const float exact = 12.345678f;
    // An exact value that a text round trip could alter, so the slot values can be checked for
    // exact equality later.
    type (Index::fx, exact);

    // B is what A was when the state loaded; what changes in B stays in B.
    plugin.switchCompareSlot();
    EXPECT_EQ (plugin.getActiveCompareSlot(), BasePlugin::compareB);
    EXPECT_FLOAT_EQ (value (Index::fx), 36.4f);
    type (Index::fx, 70.0f);
    type (tap3Volume, 90.0f);

    plugin.switchCompareSlot();
    EXPECT_EQ (plugin.getActiveCompareSlot(), BasePlugin::compareA);
    EXPECT_EQ (value (Index::fx), exact) << "the values come back exactly";
    EXPECT_FLOAT_EQ (value (tap3Volume), 21.0f);
    // Each slot switch is an undo step named after the slot it makes active.
    EXPECT_EQ (history.getUndoName(), "Switch to A");

    // Undoing the switch makes B active again with its values; redoing it goes back to A.
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (plugin.getActiveCompareSlot(), BasePlugin::compareB);
    EXPECT_FLOAT_EQ (value (Index::fx), 70.0f);
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (plugin.getActiveCompareSlot(), BasePlugin::compareA);
    EXPECT_EQ (value (Index::fx), exact);

    // A preset load changes the active slot only.
    auto* user = plugin.getContentSource ("User");
    ASSERT_TRUE (user->saveCurrent ("Quiet"));
    type (Index::fx, 5.0f);
    ASSERT_TRUE (user->loadItemNamed ("Quiet"));
    // findWaitingSlotValue gives the inactive slot's stored text for an index; B still holds 70
    // after the load into A.
    EXPECT_NE (plugin.findWaitingSlotValue (Index::fx), nullptr);
    EXPECT_EQ (*plugin.findWaitingSlotValue (Index::fx), "70");

    // "A>B" makes B what A is; undoing the copy gives B back its own values.
    const float copied = value (Index::fx);
    plugin.copyCompareSlot();
    EXPECT_EQ (history.getUndoName(), "Copy A to B");
    EXPECT_EQ (*plugin.findWaitingSlotValue (Index::fx), parameters.getText (Index::fx));
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (*plugin.findWaitingSlotValue (Index::fx), "70");
    ASSERT_TRUE (history.redo());
    plugin.switchCompareSlot();
    EXPECT_EQ (value (Index::fx), copied);
    EXPECT_FLOAT_EQ (value (tap3Volume), 21.0f);
}

TEST_F (EditHistoryTest, TheSwitchReachesTheHostAsGesturesOfTheChangedParametersOnly)
{
    HostEdits host;
    scratch.getProcessor().addListener (&host);
    plugin.switchCompareSlot();
    // B equals A as loaded and A has not changed, so the switch changes no parameter and sends no
    // gestures.
    EXPECT_EQ (host.began, 0) << "B = A as the state loaded it: nothing changes";
    type (Index::fx, 70.0f);
    type (tap3Volume, 90.0f);
    host.began = host.ended = host.values = 0;
    plugin.switchCompareSlot();
    // Only FX and Tap 3 Volume differ between the slots, so switching back sends exactly two
    // gestures.
    EXPECT_EQ (host.began, 2);
    EXPECT_EQ (host.ended, 2);
    scratch.getProcessor().removeListener (&host);
}

TEST_F (EditHistoryTest, TheStateKeepsBothSlotsAndAnOlderStateLoadsIntoAWithBEqualToA)
{
    // Without any difference between the slots the state holds no CompareSlots child.
    EXPECT_EQ (plugin.createState (false)->getChildByName ("CompareSlots"), nullptr) << "B = A needs no second set";
    type (Index::fx, 10.0f);
    plugin.switchCompareSlot();
    type (Index::fx, 70.0f);
    const auto state = plugin.createState (false);
    ASSERT_NE (state->getChildByName ("CompareSlots"), nullptr);

    {
        SCOPED_TRACE ("both slots come back, B active");
        EditedPlugin other;
        other.plugin.loadState (state.get());
        EXPECT_EQ (other.plugin.getActiveCompareSlot(), BasePlugin::compareB);
        EXPECT_FLOAT_EQ (other.value (Index::fx), 70.0f);
        // Loading a state does not create an undo step.
        EXPECT_FALSE (other.history.canUndo());
        other.plugin.switchCompareSlot();
        EXPECT_FLOAT_EQ (other.value (Index::fx), 10.0f);
    }

    {
        SCOPED_TRACE ("a state without the slots");
        auto older = std::make_unique<juce::XmlElement> (*state);
        older->removeChildElement (older->getChildByName ("CompareSlots"), true);
        EditedPlugin other;
        // The receiving plugin first makes B active and differing, so the load must reset both
        // slots, not just the active one.
        other.plugin.switchCompareSlot();
        other.type (Index::fx, 99.0f);
        other.plugin.loadState (older.get());
        EXPECT_EQ (other.plugin.getActiveCompareSlot(), BasePlugin::compareA);
        EXPECT_FLOAT_EQ (other.value (Index::fx), 70.0f);
        other.plugin.switchCompareSlot();
        EXPECT_FLOAT_EQ (other.value (Index::fx), 70.0f) << "B = A";
    }
}

// The parameters that only carry values to the editor (the tap meters) and the internal action parameters: what
// the host sees of them, and what writing them costs the audio thread.
#include "EditorTestSupport.h"

#include "parameters/BrixolanParameterIndex.h"
#include "skin/look/GlobalGuiTheme.h"

#include <thread>

using namespace editortest;
namespace Index = BrixolanParameterIndex;

namespace
{
/** Everything the processor tells its host. */
struct HostNotifications : juce::AudioProcessorListener
{
    std::atomic<int> valueChanges{0}, displayUpdates{0}, gestures{0};

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++valueChanges; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++displayUpdates; }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
};

class DisplayParametersTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        theme->setTheme ({});
        ScaledGUI::getInstance()->scale = 1.0f;
    }

    /** Indices of the tap meters, "Tempo Tap" and the internal preset and About actions. */
    static std::vector<int> internalIndices()
    {
        std::vector<int> indices;

        for (int index = Index::tapLevelLeft; index <= Index::tempoTap; ++index)
            indices.push_back (index);

        for (int index = ParameterManager::aboutIndex; index <= ParameterManager::presetReloadIndex; ++index)
            indices.push_back (index);

        return indices;
    }

    juce::SharedResourcePointer<GlobalGuiTheme> theme;
};
} // namespace

TEST_F (DisplayParametersTest, InternalParametersAreNotOfferedToHostsAndTheirWritesTellTheHostNothing)
{
    ScratchPlugin scratch;
    auto& processor = scratch.getProcessor();
    auto& plugin = scratch.getPlugin();
    auto& parameters = scratch.getParameters();

    for (int slot = 0; slot < plugin.getNumHostParameters(); ++slot)
    {
        auto* parameter = plugin.getHostParameter (slot);
        ASSERT_NE (parameter, nullptr);
        EXPECT_TRUE (parameter->isAutomatable()) << parameter->getName();
        EXPECT_EQ (plugin.findPresetParameterSetOf (parameter->getIndex()), 0) << parameter->getName();
    }

    for (const int index : internalIndices())
    {
        auto* parameter = parameters.getParameter (index);
        ASSERT_NE (parameter, nullptr) << index;
        EXPECT_FALSE (parameter->isAutomatable()) << parameter->getName();
        EXPECT_LT (plugin.getHostSlotOf (index), 0) << parameter->getName();
    }

    // A second of meters written by an open editor, audio running, tells the host nothing.
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    scratch.openWindow();
    ASSERT_TRUE (scratch.waitForSkin());
    HostNotifications host;

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    juce::Random random (3);
    const auto play = [&]
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);

        processor.processBlock (buffer, midi);
    };

    // The first blocks tell the host the tail of the settings (once); what follows is the meters' alone.
    play();
    pump (100);
    processor.addListener (&host);

    // Two seconds of noise first, so that the taps sound.
    for (int block = 0; block < 375; ++block)
        play();

    for (int tick = 0; tick < 40; ++tick)
    {
        play();
        parameters.setNormalisedValue (Index::tapLevelLeft + tick % 16, 0.5f); // a stale value, rewritten
        scratch.getEditor().updateDisplays (true);
        pump (5);
    }

    float loudest = 0.0f;

    for (int index = Index::tapLevelLeft; index < Index::tempoTap; ++index)
        loudest = juce::jmax (loudest, parameters.getParameter (index)->getNormalisedValue());

    EXPECT_GT (loudest, 0.0f) << "the meters moved";
    EXPECT_EQ (host.valueChanges.load(), 0);
    EXPECT_EQ (host.displayUpdates.load(), 0);
    EXPECT_EQ (host.gestures.load(), 0);
    processor.removeListener (&host);
    processor.releaseResources();
}

TEST_F (DisplayParametersTest, MeterWritesNeverWaitForTheAudioThreadsLockAndStopWithTheWindow)
{
    ScratchPlugin scratch;
    auto& processor = scratch.getProcessor();
    auto& parameters = scratch.getParameters();
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    scratch.openWindow();
    ASSERT_TRUE (scratch.waitForSkin());
    auto& editor = scratch.getEditor();
    EXPECT_TRUE (editor.isTimerRunning());

    // The audio thread holds the core lock (as while it processes) until the editor is done, or for 3 s.
    juce::WaitableEvent held, done;
    bool timedOut = false;
    std::thread audio (
        [&]
        {
            const std::lock_guard<std::mutex> lock (scratch.getPlugin().getCoreLock());
            held.signal();
            timedOut = !done.wait (3000);
        });
    held.wait();

    for (int tap = 0; tap < 16; ++tap)
    {
        parameters.setNormalisedValue (Index::tapLevelLeft + tap, 0.5f);
        parameters.setNormalisedValue (Index::tapLevelRight + tap, 0.5f);
    }

    editor.updateDisplays (true); // writes all 32 meters
    done.signal();
    audio.join();
    EXPECT_FALSE (timedOut) << "a meter write waited for the core lock";
    EXPECT_FLOAT_EQ (parameters.getParameter (Index::tapLevelLeft)->getNormalisedValue(), 0.0f);

    // A closed window refreshes nothing until it opens again.
    scratch.closeWindow();
    EXPECT_FALSE (editor.isTimerRunning());
    scratch.openWindow();
    EXPECT_TRUE (editor.isTimerRunning());
    processor.releaseResources();
}

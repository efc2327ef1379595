// The editor, its timers, the skin loader and the audio thread at once: audio with MIDI controllers and host
// automation runs on its own threads while the message thread reloads skins, moves parameters, opens panels,
// learns controllers and steps through presets in the browser. Run under the thread sanitizer by scripts/tsan.sh; in plain builds it checks that
// the editor keeps working and the audio keeps flowing.
#include "EditorTestSupport.h"

#include "browser/ContentBrowser.h"
#include "parameters/BrixolanParameterIndex.h"
#include "presets/ContentSource.h"
#include "skin/look/GlobalGuiTheme.h"
#include "skin/widgets/ImgAnim.h"

#include <atomic>
#include <thread>

using namespace editortest;
namespace Index = BrixolanParameterIndex;

TEST (EditorThreads, EditorSkinLoaderAndAudioRunTogether)
{
    juce::SharedResourcePointer<GlobalGuiTheme> theme;
    ScratchPlugin scratch;
    auto& processor = scratch.getProcessor();
    auto& editor = scratch.getEditor();
    scratch.openWindow();
    ASSERT_NE (editor.getRootComponent(), nullptr);

    auto& parameters = scratch.getParameters();
    auto& map = scratch.getPlugin().getMidiControlMap();
    map.assign (parameters.getParameter (Index::shuffle), 21);

    auto* user = scratch.getPlugin().getContentSource ("User");
    ASSERT_NE (user, nullptr);

    for (auto* name : {"First", "Second", "Third"})
    {
        parameters.setNormalisedValue (Index::masterFeedback, user->getItems().size() * 0.3f);
        ASSERT_TRUE (user->saveCurrent (name));
    }

    processor.prepareToPlay (48000.0, 256);
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};

    // The host's audio thread: blocks with controller messages (a bound one and a learnable one).
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        int n = 0;

        while (running.load())
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (ch, i, 0.5f * std::sin (0.03f * (float)(i + n * 256)));

            midi.clear();
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, n % 128), 10);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 33, (n * 7) % 128), 100);
            processor.processBlock (buffer, midi);
            ++n;
            blocks.store (n);
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });

    // The host's automation, from another thread of its own.
    std::thread automation ([&] {
        auto& hostParameters = processor.getParameters();
        int n = 0;

        while (running.load())
        {
            auto* hostParameter = hostParameters[(n * 13) % 172];
            hostParameter->setValueNotifyingHost ((float)((n * 37) % 100) / 100.0f);
            ++n;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    // The message thread: skin reloads, the user's moves, panels and MIDI learn, with the editor's timers.
    const SkinId sizes[] = {{".", "1475"}, {"Dark", "1180"}, {".", "1180"}};
    int reloads = 0;

    for (int round = 0; round < 3; ++round)
    {
        editor.setSkin (sizes[round], false, false, false);
        ASSERT_TRUE (scratch.waitForSkin());
        ++reloads;

        for (int step = 0; step < 10; ++step)
        {
            parameters.setNormalisedValue (Index::masterFeedback, (float)step / 10.0f);
            parameters.setText (Index::tapEditMode, step % 2 == 0 ? "Filter Type" : "Volume");
            parameters.setNormalisedValue (Index::tapVolume + step, step % 3 == 0 ? 0.0f : 0.7f);
            pump (10);
        }

        editor.openParameterInfo (*editor.getSettingsButton(), *parameters.getParameter (Index::outputVolume));
        auto* info = editor.getParameterInfo();
        ASSERT_NE (info, nullptr);
        info->getButton ("Learn").triggerClick();
        pump (150); // controller 33 arrives from the audio thread meanwhile
        info->getButton (round == 1 ? "Cancel" : "OK").triggerClick();
        pump (50);

        // Auditioning presets in the browser loads them while the audio plays them; cancelling loads the
        // parameters from before opening again.
        auto* display = editor.getPresetNameDisplay();
        ASSERT_NE (display, nullptr);
        editor.presetButtonClicked (*display, BasePluginEditor::presetBrowseCode);

        for (int step = 0; step < 4; ++step)
        {
            editor.presetButtonClicked (*display, step < 2 ? BasePluginEditor::presetNextCode : BasePluginEditor::presetPreviousCode);
            pump (20);
        }

        editor.getBrowser (0)->getCancelButton().triggerClick();
        pump (20);

        // A reload under way while the audio keeps moving the meters' parameters.
        editor.setSkin (sizes[(round + 1) % 3], true, false, false);
        pump (20);
    }

    ASSERT_TRUE (scratch.waitForSkin());
    running.store (false);
    audio.join();
    automation.join();
    processor.releaseResources();

    EXPECT_GT (blocks.load(), 100);
    EXPECT_EQ (reloads, 3);
    EXPECT_NE (editor.getRootComponent(), nullptr);
    EXPECT_FALSE (map.isLearning());
    theme->setTheme ({});
    ScaledGUI::getInstance()->scale = 1.0f;
}

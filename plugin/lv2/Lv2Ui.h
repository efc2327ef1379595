#pragma once

#include "plugin/lv2/Lv2MessageLoop.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <lv2/ui/ui.h>

#include <array>
#include <atomic>
#include <memory>

class Lv2Plugin;

/** The plug-in's editor inside the host's window (an X11 UI with ui:parent), reached through instance access.

    The editor talks to the processor directly. What the host must learn goes through the UI's host calls on
    the host's UI thread, at idle: every size change of the editor (ui:resize) and the new value of every host
    parameter that changed on the plug-in's side (editor, preset, state, MIDI controller) as a write to its
    control port, with the editor's gestures as ui:touch when the host offers it.
*/
class Lv2Ui : private juce::Component, private juce::ComponentListener, private juce::AudioProcessorListener
{
public:
    Lv2Ui (Lv2Plugin& plugin,
           LV2UI_Write_Function writeFunction,
           LV2UI_Controller controller,
           void* parentWindow,
           const LV2UI_Resize* resize,
           const LV2UI_Touch* touch);
    ~Lv2Ui() override;

    /** The X11 window the host embeds. */
    LV2UI_Widget getWidget();

    /** Runs the editor's pending messages and tells the host what changed; 0 while the UI stays open. */
    int idle();

private:
    static constexpr size_t maxSlots = 256;

    void paint (juce::Graphics& g) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    void audioProcessorParameterChanged (juce::AudioProcessor* processor, int slot, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* processor, int slot) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* processor, int slot) override;

    void followEditorSize();
    void updateSizeHints();
    void checkHostFollowed();
    void sendPendingChanges();

    juce::SharedResourcePointer<Lv2HostDrivenMessageLoop> messageLoop;
    Lv2Plugin& plugin;
    LV2UI_Write_Function writeFunction;
    LV2UI_Controller controller;
    const LV2UI_Resize* resize;
    const LV2UI_Touch* touch;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    // Set on whichever thread changed a parameter, sent on the host's UI thread.
    std::array<std::atomic<bool>, maxSlots> valueChanged{};
    std::array<std::atomic<bool>, maxSlots> gestureBegan{};
    std::array<std::atomic<bool>, maxSlots> gestureEnded{};
    std::atomic<bool> anyPending{false};
    juce::Rectangle<int> toldSize;
    bool resizedSinceOpening = false;
    // The host's window before the editor's last size change, the change, and when to look whether the host's
    // window followed it (0: no look due).
    juce::Rectangle<int> hostSizeBeforeChange;
    juce::Point<int> unfollowedChange;
    juce::uint32 followCheckTime = 0;
    static constexpr juce::uint32 followCheckDelayMilliseconds = 400;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lv2Ui)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BasePlugin;
class Skin;

/** The header's undo and redo buttons and the A/B compare ("A | B" switch, "A>B" or "B>A" copy), found in the
    skin by name. Each one the skin lacks is simply not there.

    The undo and redo buttons are enabled while there is a step to take and name it in their tooltips ("Undo
    Tap 3 Volume"); the switch is on while B is active and the copy button shows "B>A" then. Message thread.
*/
class HistoryButtons : private juce::Button::Listener, private juce::ChangeListener
{
public:
    static constexpr const char* undoName = "Undo";
    static constexpr const char* redoName = "Redo";
    static constexpr const char* compareName = "CompareSlot";
    static constexpr const char* copyName = "CompareCopy";

    HistoryButtons (BasePlugin& plugin, const Skin& skin);
    ~HistoryButtons() override;

    /** Shows what the history and the compare slots hold now. */
    void refresh();

    juce::Button* getUndoButton() const noexcept { return undoButton; }
    juce::Button* getRedoButton() const noexcept { return redoButton; }
    juce::Button* getCompareButton() const noexcept { return compareButton; }
    juce::Button* getCopyButton() const noexcept { return copyButton; }

private:
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refresh(); }

    BasePlugin& plugin;
    juce::Button* undoButton = nullptr;
    juce::Button* redoButton = nullptr;
    juce::Button* compareButton = nullptr;
    juce::Button* copyButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryButtons)
};

/*
 * Connects the skin's undo, redo, compare-switch and compare-copy buttons to the plugin's edit
 * history and A/B compare slots. The constructor looks up each button by name, listens to the
 * buttons and to the history, then calls refresh once. refresh runs again after each click and
 * each history change, so enabled state, dimming, toggle state and tooltips are taken from the
 * plugin rather than from the buttons. The destructor removes both kinds of listener, which needs
 * the plugin and the skin's buttons to still exist.
 */
#include "editor/HistoryButtons.h"

#include "plugin/BasePlugin.h"
#include "skin/Skin.h"

namespace
{
void setAvailable (juce::Button* button, bool available)
{
    // A button the skin lacks is null, and every caller may pass one.
    if (button == nullptr)
        return;

    button->setEnabled (available);
    // A disabled image button shows its normal frame: it is dimmed so that an empty history reads as one.
    button->setAlpha (available ? 1.0f : 0.4f);
}
} // namespace

HistoryButtons::HistoryButtons (BasePlugin& p, const Skin& skin)
    : plugin (p)
{
    undoButton = skin.findComponent<juce::Button> (undoName);
    redoButton = skin.findComponent<juce::Button> (redoName);
    compareButton = skin.findComponent<juce::Button> (compareName);
    copyButton = skin.findComponent<juce::Button> (copyName);

    for (auto* button : {undoButton, redoButton, compareButton, copyButton})
        if (button != nullptr)
            button->addListener (this);

    // The plugin may have no history; then refresh disables all four buttons.
    if (auto* history = plugin.getEditHistory())
        history->addChangeListener (this);

    refresh();
}

HistoryButtons::~HistoryButtons()
{
    if (auto* history = plugin.getEditHistory())
        history->removeChangeListener (this);

    for (auto* button : {undoButton, redoButton, compareButton, copyButton})
        if (button != nullptr)
            button->removeListener (this);
}

void HistoryButtons::refresh()
{
    auto* history = plugin.getEditHistory();
    const bool canUndo = history != nullptr && history->canUndo();
    const bool canRedo = history != nullptr && history->canRedo();

    setAvailable (undoButton, canUndo);
    setAvailable (redoButton, canRedo);

    // history is dereferenced only when canUndo is true, and canUndo is true only with a non-null
    // history.
    if (undoButton != nullptr)
        undoButton->setTooltip (canUndo ? "Undo " + history->getUndoName() : juce::String ("Undo"));

    if (redoButton != nullptr)
        redoButton->setTooltip (canRedo ? "Redo " + history->getRedoName() : juce::String ("Redo"));

    const auto active = plugin.getActiveCompareSlot();
    // With only two slots, the other slot is whichever one is not active. With compareA active,
    // the copy tooltip reads "Copy " + A's name + " to " + B's name.
    const auto other = active == BasePlugin::compareA ? BasePlugin::compareB : BasePlugin::compareA;
    const auto activeName = BasePlugin::getCompareSlotName (active);
    const auto otherName = BasePlugin::getCompareSlotName (other);

    for (auto* button : {compareButton, copyButton})
    {
        if (button != nullptr)
        {
            // Compare and copy depend only on whether a history exists, not on whether it holds a
            // step.
            setAvailable (button, history != nullptr);
            // Both buttons show "on" while B is active. dontSendNotification keeps this from
            // re-entering buttonClicked.
            button->setToggleState (active == BasePlugin::compareB, juce::dontSendNotification);
        }
    }

    if (compareButton != nullptr)
        compareButton->setTooltip (activeName + " is active: click to switch to " + otherName);

    if (copyButton != nullptr)
        copyButton->setTooltip ("Copy " + activeName + " to " + otherName);
}

void HistoryButtons::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    // A click on any other button only leads to the refresh below.
    if (button == undoButton)
    {
        if (auto* history = plugin.getEditHistory())
            history->undo();
    }
    else if (button == redoButton)
    {
        if (auto* history = plugin.getEditHistory())
            history->redo();
    }
    else if (button == compareButton)
    {
        plugin.switchCompareSlot();
    }
    else if (button == copyButton)
    {
        plugin.copyCompareSlot();
    }

    // A toggle image flips on its own click; it shows the active slot instead.
    refresh();
}

#include "plugin/lv2/Lv2Ui.h"

#include "plugin/lv2/Lv2Plugin.h"
#include "plugin/lv2/Lv2PortTable.h"
#include "plugin/BasePlugin.h"
#include "plugin/EmbeddedWindow.h"
#include "plugin/PluginAudioProcessor.h"

Lv2Ui::Lv2Ui (Lv2Plugin& dsp,
              LV2UI_Write_Function write,
              LV2UI_Controller hostController,
              void* parentWindow,
              const LV2UI_Resize* hostResize,
              const LV2UI_Touch* hostTouch)
    : plugin (dsp)
    , writeFunction (write)
    , controller (hostController)
    , resize (hostResize)
    , touch (hostTouch)
{
    auto& processor = plugin.getProcessor();
    editor.reset (processor.createEditorIfNeeded());
    jassert (editor != nullptr);

    setOpaque (true);

    if (editor != nullptr)
    {
        setSize (editor->getWidth(), editor->getHeight());
        addAndMakeVisible (*editor);
        editor->addComponentListener (this);
    }

    addToDesktop (0, parentWindow);
    setVisible (true);
    processor.addListener (this);
    followEditorSize();
}

Lv2Ui::~Lv2Ui()
{
    auto& processor = plugin.getProcessor();
    processor.removeListener (this);

    if (editor != nullptr)
    {
        editor->removeComponentListener (this);
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    removeFromDesktop();
}

LV2UI_Widget Lv2Ui::getWidget() { return (LV2UI_Widget)getWindowHandle(); }

void Lv2Ui::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

void Lv2Ui::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized)
        followEditorSize();
}

void Lv2Ui::followEditorSize()
{
    if (editor == nullptr)
        return;

    const auto size = editor->getLocalBounds();
    setSize (size.getWidth(), size.getHeight());

    if (size == toldSize)
        return;

    const auto change = size.getBottomRight() - toldSize.getBottomRight();
    resizedSinceOpening = !toldSize.isEmpty();
    toldSize = size;
    // Every change, smaller as well as larger, so that the host's window follows the editor both ways: hosts
    // take the size from ui:resize, from the window's size hints, or from both.
    updateSizeHints();

    if (resizedSinceOpening)
    {
        // Taken before the host hears of the change.
        hostSizeBeforeChange = EmbeddedWindow::getHostTopLevelSize (*this);
        unfollowedChange = change;
        followCheckTime = juce::Time::getMillisecondCounter() + followCheckDelayMilliseconds;
    }

    if (resize != nullptr && resize->ui_resize != nullptr)
        resize->ui_resize (resize->handle, size.getWidth(), size.getHeight());
}

void Lv2Ui::updateSizeHints()
{
    // The base size is the host's natural size, the minimum keeps a host from squeezing the window. Hosts that
    // read the hints once, as they embed the window, would keep that minimum for ever: the first hints, which
    // they read, have none.
    EmbeddedWindow::setSizeHints (*this, toldSize.getWidth(), toldSize.getHeight(), resizedSinceOpening);
}

void Lv2Ui::checkHostFollowed()
{
    if (followCheckTime == 0 || juce::Time::getMillisecondCounter() < followCheckTime)
        return;

    followCheckTime = 0;

    // Some hosts leave their window as it was when the editor's size changes (a resizable GTK window does not
    // shrink, a Qt window does not grow with its embedded window): their top-level window is asked to change by
    // the editor's change. A host that changed its window in any way has followed in its own way.
    if (!hostSizeBeforeChange.isEmpty() && EmbeddedWindow::getHostTopLevelSize (*this) == hostSizeBeforeChange)
        EmbeddedWindow::resizeHostTopLevel (*this, unfollowedChange.x, unfollowedChange.y);
}

int Lv2Ui::idle()
{
    messageLoop->dispatchPendingMessages();
    // The peer writes hints of its own as the window moves.
    updateSizeHints();
    checkHostFollowed();
    sendPendingChanges();
    return 0;
}

void Lv2Ui::audioProcessorParameterChanged (juce::AudioProcessor*, int slot, float)
{
    if (juce::isPositiveAndBelow (slot, (int)maxSlots))
    {
        valueChanged[(size_t)slot] = true;
        anyPending = true;
    }
}

void Lv2Ui::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int slot)
{
    if (juce::isPositiveAndBelow (slot, (int)maxSlots))
    {
        gestureBegan[(size_t)slot] = true;
        anyPending = true;
    }
}

void Lv2Ui::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int slot)
{
    if (juce::isPositiveAndBelow (slot, (int)maxSlots))
    {
        gestureEnded[(size_t)slot] = true;
        anyPending = true;
    }
}

void Lv2Ui::sendPendingChanges()
{
    if (!anyPending.exchange (false))
        return;

    auto& base = plugin.getProcessor().getPlugin();

    for (const auto& port : plugin.getPortTable().getControlPorts())
    {
        const auto slot = (size_t)port.slot;

        if (slot >= maxSlots)
            continue;

        const auto index = Lv2PortTable::firstControlPort + (uint32_t)port.slot;
        const bool began = gestureBegan[slot].exchange (false);
        const bool changed = valueChanged[slot].exchange (false);
        const bool ended = gestureEnded[slot].exchange (false);

        if (began && touch != nullptr)
            touch->touch (touch->handle, index, true);

        if (changed)
        {
            if (auto* parameter = base.getHostParameter (port.slot))
            {
                const auto value = Lv2PortTable::portValueOf (*parameter);
                writeFunction (controller, index, sizeof (float), 0, &value);
            }
        }

        if (ended && touch != nullptr)
            touch->touch (touch->handle, index, false);
    }
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The window-system side of an editor whose window sits inside a host's window (an LV2 UI in its ui:parent, a
    VST3 view attached to the host's window), on X11. Elsewhere, and for a top-level window of its own, it does
    nothing.

    JUCE's peer handles the window itself; this adds what hosts expect from an embedded window and JUCE does not
    do: handing the keyboard over to the host and back, and size hints that follow the window's size.
*/
namespace EmbeddedWindow
{
/** True when the component's window is embedded in another program's window rather than managed as a top-level
    window by the window manager. */
bool isEmbedded (const juce::Component& component);

/** True when the component's window has the keyboard focus of the display. */
bool hasKeyboard (const juce::Component& component);

/** Makes the component's window receive key events and gives it the keyboard focus. */
void takeKeyboard (const juce::Component& component);

/** Stops key events at the component's window, so that they go on to the host's windows around it, and gives
    the keyboard focus to the host's top-level window that holds the component's window when the component's
    window has it. Keys reach the window under the pointer whatever window has the focus: only a window that
    does not take them passes them on to the host. */
void giveKeyboardToHost (const juce::Component& component);

/** Sets the window's size hints to the given size as its base (natural) size and, with a minimum, as its minimum
    size too, so that a host sizing its frame from them follows the window both ways. Writes only when the hints
    differ: JUCE's peer rewrites them with its own as it moves the window. */
void setSizeHints (const juce::Component& component, int width, int height, bool withMinimum);

/** The size of the host's top-level window that holds the component's window; empty when there is none. */
juce::Rectangle<int> getHostTopLevelSize (const juce::Component& component);

/** Asks the window manager to change the size of the host's top-level window that holds the component's window
    by the given amounts. */
void resizeHostTopLevel (const juce::Component& component, int widthChange, int heightChange);
} // namespace EmbeddedWindow

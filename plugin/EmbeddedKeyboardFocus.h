#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Hands the keyboard between a host and the editor's text fields while the editor's window sits inside the
    host's window.

    An embedded window that takes key events gets them while it holds the display's keyboard focus (which JUCE's
    peer takes on every click) and while the pointer is over it. Whenever no text field of the editor has the
    focus, the window takes no key events and the keyboard goes back to the host's window, so that keys the
    plug-in does not use (a host's transport keys) reach the host. A text field the user clicks, or one that takes
    the focus itself (a name dialog), gets the keyboard for the editor's window. A clicked field also takes the
    focus again for a moment after the click: many hosts move the keyboard to their own window on the click, and
    when the editor's window gets it back, the peer returns the focus to the component that had it before, undoing
    the click.
*/
class EmbeddedKeyboardFocus : private juce::MouseListener, private juce::Timer
{
public:
    /** The editor window's keyboard as the window system sees it. */
    class Window
    {
    public:
        virtual ~Window() = default;
        /** True when the window sits inside another program's window. */
        virtual bool isEmbedded() = 0;
        /** True when the window has the keyboard focus and takes key events. */
        virtual bool hasKeyboard() = 0;
        /** True when the window takes key events or has the keyboard focus. */
        virtual bool holdsAnyKeys() = 0;
        virtual void takeKeyboard() = 0;
        /** Passes key events on to the host and gives it the keyboard focus. */
        virtual void giveKeyboardToHost() = 0;
    };

    /** How long after a click into a text field the field takes the focus back from the peer. */
    static constexpr juce::uint32 clickSettleMilliseconds = 500;

    /** Watches the editor's own window. */
    explicit EmbeddedKeyboardFocus (juce::Component& editor);
    /** Watches through the given window; the timer that runs update() is left off. */
    EmbeddedKeyboardFocus (juce::Component& editor, std::unique_ptr<Window> window);
    ~EmbeddedKeyboardFocus() override;

    /** Brings the window's keyboard and the clicked field's focus in line. */
    void update();

private:
    void mouseDown (const juce::MouseEvent& event) override;
    void timerCallback() override { update(); }

    /** The text field that takes typing at or around the component, or null. */
    juce::TextEditor* findTextField (juce::Component* component) const;
    static bool canType (const juce::TextEditor& field);

    juce::Component& editor;
    std::unique_ptr<Window> window;
    juce::Component::SafePointer<juce::TextEditor> clickedField;
    juce::uint32 clickTime = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedKeyboardFocus)
};

// The keyboard of an editor window inside a host's window: a peer that, as JUCE's X11 peer does, learns of the
// window's keyboard focus only from later focus events and then returns the focus to the component that had it
// before the window lost the keyboard; the window's keyboard is a fake the tests control as the host would.

#include <gtest/gtest.h>

#include "monkey/HeadlessDesk.h"
#include "plugin/EmbeddedKeyboardFocus.h"

namespace
{
/** A headless peer whose window keyboard focus changes at once and reaches JUCE with the next focus events. */
class FocusEventPeer : public monkey::HeadlessPeer
{
public:
    using monkey::HeadlessPeer::HeadlessPeer;

    bool isFocused() const override { return windowHasFocus; }
    void grabFocus() override { windowHasFocus = true; }
    // X11's peer takes the focus on every button press.
    void toFront (bool makeActive) override
    {
        if (makeActive)
            grabFocus();
    }

    /** The focus-in or focus-out event of the last change, as the peer handles it. */
    void deliverFocusEvents()
    {
        if (windowHasFocus != focusSeen)
        {
            focusSeen = windowHasFocus;

            if (focusSeen)
                handleFocusGain();
            else
                handleFocusLoss();
        }
    }

    bool windowHasFocus = true;

private:
    bool focusSeen = true;
};

class Desk : public juce::Component
{
public:
    Desk()
    {
        setBounds (0, 0, 400, 300);
        addToDesktop (0);
        setVisible (true);
    }

    ~Desk() override { removeFromDesktop(); }

    FocusEventPeer& peer() { return *static_cast<FocusEventPeer*> (getPeer()); }

private:
    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override
    {
        return new FocusEventPeer (*this, styleFlags);
    }
};

/** The window as the host and the window system see it. */
struct FakeWindow : public EmbeddedKeyboardFocus::Window
{
    explicit FakeWindow (FocusEventPeer& p)
        : peer (p)
    {
    }

    bool isEmbedded() override { return embedded; }
    bool hasKeyboard() override { return takesKeys && peer.windowHasFocus; }
    bool holdsAnyKeys() override { return takesKeys || peer.windowHasFocus; }

    void takeKeyboard() override
    {
        takesKeys = true;
        peer.windowHasFocus = true;
    }

    void giveKeyboardToHost() override
    {
        takesKeys = false;
        peer.windowHasFocus = false;
    }

    FocusEventPeer& peer;
    bool embedded = true;
    bool takesKeys = true;
};

class EmbeddedKeyboardFocusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.setWantsKeyboardFocus (true); // as the plug-in's editor does
        editor.setBounds (desk.getLocalBounds());
        desk.addAndMakeVisible (editor);

        list.setWantsKeyboardFocus (true);
        list.setBounds (0, 0, 400, 100);
        field.setBounds (0, 100, 400, 30);
        // The headless peer has no window to show the field's text cursor in, should a display be at hand.
        field.setMouseCursor (juce::MouseCursor::NormalCursor);
        knob.setBounds (0, 150, 100, 100);

        for (auto* c : {&list, static_cast<juce::Component*> (&field), static_cast<juce::Component*> (&knob)})
            editor.addAndMakeVisible (*c);

        auto window = std::make_unique<FakeWindow> (desk.peer());
        fake = window.get();
        keyboardFocus = std::make_unique<EmbeddedKeyboardFocus> (editor, std::move (window));
    }

    void TearDown() override { keyboardFocus.reset(); }

    /** A click as the window system delivers it: the peer takes the focus, then the press and release. */
    void click (juce::Component& c)
    {
        const auto at = desk.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
        desk.peer().toFront (true);

        for (const auto mods : {juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys()})
            desk.peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                          at,
                                          mods,
                                          juce::MouseInputSource::defaultPressure,
                                          juce::MouseInputSource::defaultOrientation,
                                          time += 100);

        time += 500;
    }

    void type (const juce::String& text)
    {
        for (auto c : text)
            desk.peer().handleKeyPress (juce::KeyPress ((int)c, {}, c));
    }

    /** The host moves the keyboard to its own window (as many do on a click into the editor's window). */
    void hostTakesKeyboard()
    {
        desk.peer().windowHasFocus = false;
        desk.peer().deliverFocusEvents();
    }

    Desk desk;
    juce::Component editor;
    juce::Component list;
    juce::TextEditor field;
    juce::Component knob; // a control that takes no keys: a click gives the focus to the editor
    FakeWindow* fake = nullptr;
    std::unique_ptr<EmbeddedKeyboardFocus> keyboardFocus;
    juce::int64 time = 1000;
};
} // namespace

TEST_F (EmbeddedKeyboardFocusTest, AClickedFieldTakesTheKeysBackFromThePeer)
{
    list.grabKeyboardFocus();
    hostTakesKeyboard();

    click (field);
    ASSERT_TRUE (field.hasKeyboardFocus (false));
    // The window's focus-in event: the peer returns the focus to the list, which had it when the host took over.
    desk.peer().deliverFocusEvents();
    ASSERT_TRUE (list.hasKeyboardFocus (false)) << "the peer no longer undoes the click: the fault is gone";

    keyboardFocus->update();
    EXPECT_TRUE (field.hasKeyboardFocus (false));
    EXPECT_TRUE (fake->hasKeyboard());
    desk.peer().deliverFocusEvents();
    type ("dub");
    EXPECT_EQ (field.getText(), "dub");

    // Later updates keep it so.
    keyboardFocus->update();
    EXPECT_TRUE (field.hasKeyboardFocus (false));
    EXPECT_TRUE (fake->hasKeyboard());
}

TEST_F (EmbeddedKeyboardFocusTest, WithoutAFocusedFieldTheHostGetsTheKeys)
{
    click (field);
    keyboardFocus->update();
    ASSERT_TRUE (fake->hasKeyboard());

    // A click on a control that takes no keys: the editor takes the focus, the keys go to the host.
    click (knob);
    ASSERT_TRUE (editor.hasKeyboardFocus (false));
    keyboardFocus->update();
    EXPECT_FALSE (fake->holdsAnyKeys());
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);
    desk.peer().deliverFocusEvents();

    // When the window gets the keyboard again, the peer has nothing to return the focus to: a click into the
    // field is not undone, and a field that takes the focus itself (a name dialog) gets the keys.
    click (field);
    desk.peer().deliverFocusEvents();
    EXPECT_TRUE (field.hasKeyboardFocus (false));

    click (knob);
    keyboardFocus->update();
    ASSERT_FALSE (fake->holdsAnyKeys());
    field.grabKeyboardFocus();
    keyboardFocus->update();
    EXPECT_TRUE (fake->hasKeyboard());

    // A field that disappears leaves the keys to the host, even right after a click into it.
    click (field);
    field.setVisible (false);
    keyboardFocus->update();
    EXPECT_FALSE (fake->holdsAnyKeys());
}

TEST_F (EmbeddedKeyboardFocusTest, AWindowOfItsOwnIsLeftAsTheFrameworkHasIt)
{
    fake->embedded = false;
    click (list);
    keyboardFocus->update();
    EXPECT_TRUE (list.hasKeyboardFocus (false));
    EXPECT_TRUE (fake->hasKeyboard());
}

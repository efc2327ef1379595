#include "plugin/EmbeddedKeyboardFocus.h"

#include "plugin/EmbeddedWindow.h"

namespace
{
class NativeWindow : public EmbeddedKeyboardFocus::Window
{
public:
    explicit NativeWindow (const juce::Component& c)
        : component (c)
    {
    }

    bool isEmbedded() override
    {
        // Decided once per native window: the answer does not change while the window lives.
        auto* peer = component.getPeer();
        auto* handle = peer != nullptr ? peer->getNativeHandle() : nullptr;

        if (handle != decidedFor)
        {
            decidedFor = handle;
            embedded = handle != nullptr && EmbeddedWindow::isEmbedded (component);
            takesKeys = true;
        }

        return embedded;
    }

    bool hasKeyboard() override { return takesKeys && EmbeddedWindow::hasKeyboard (component); }
    bool holdsAnyKeys() override { return takesKeys || EmbeddedWindow::hasKeyboard (component); }

    void takeKeyboard() override
    {
        EmbeddedWindow::takeKeyboard (component);
        takesKeys = true;
    }

    void giveKeyboardToHost() override
    {
        EmbeddedWindow::giveKeyboardToHost (component);
        takesKeys = false;
    }

private:
    const juce::Component& component;
    void* decidedFor = nullptr;
    bool embedded = false;
    // The peer's window takes key events from its creation on.
    bool takesKeys = true;
};
} // namespace

EmbeddedKeyboardFocus::EmbeddedKeyboardFocus (juce::Component& editorToWatch)
    : EmbeddedKeyboardFocus (editorToWatch, std::make_unique<NativeWindow> (editorToWatch))
{
    startTimer (40);
}

EmbeddedKeyboardFocus::EmbeddedKeyboardFocus (juce::Component& editorToWatch, std::unique_ptr<Window> windowToUse)
    : editor (editorToWatch)
    , window (std::move (windowToUse))
{
    editor.addMouseListener (this, true);
}

EmbeddedKeyboardFocus::~EmbeddedKeyboardFocus() { editor.removeMouseListener (this); }

bool EmbeddedKeyboardFocus::canType (const juce::TextEditor& field)
{
    return field.isShowing() && field.isEnabled() && !field.isReadOnly() && field.getWantsKeyboardFocus();
}

juce::TextEditor* EmbeddedKeyboardFocus::findTextField (juce::Component* component) const
{
    // A click lands on the field or on a part of it that takes no focus of its own (not on its buttons).
    for (auto* c = component; c != nullptr && c != &editor; c = c->getParentComponent())
    {
        if (auto* field = dynamic_cast<juce::TextEditor*> (c))
            return canType (*field) ? field : nullptr;

        if (c->getWantsKeyboardFocus())
            return nullptr;
    }

    return nullptr;
}

void EmbeddedKeyboardFocus::mouseDown (const juce::MouseEvent& event)
{
    clickedField = findTextField (event.originalComponent);
    clickTime = juce::Time::getMillisecondCounter();
}

void EmbeddedKeyboardFocus::update()
{
    if (!window->isEmbedded())
        return;

    if (clickedField != nullptr
        && (!canType (*clickedField) || juce::Time::getMillisecondCounter() - clickTime > clickSettleMilliseconds))
        clickedField = nullptr;

    if (clickedField != nullptr)
    {
        if (!window->hasKeyboard())
            window->takeKeyboard();

        if (!clickedField->hasKeyboardFocus (false))
            clickedField->grabKeyboardFocus();

        return;
    }

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    const bool focusIsOurs = focused != nullptr && (focused == &editor || editor.isParentOf (focused));

    if (focusIsOurs && findTextField (focused) == focused)
    {
        // A field that took the focus itself (a name dialog opening).
        if (!window->hasKeyboard())
            window->takeKeyboard();

        return;
    }

    if ((focused == nullptr || focusIsOurs) && window->holdsAnyKeys())
    {
        // The focus goes first: when the window gets the keyboard back, the peer then has no component to return
        // it to, and a click decides where it goes.
        if (focused != nullptr)
            focused->giveAwayKeyboardFocus();

        window->giveKeyboardToHost();
    }
}

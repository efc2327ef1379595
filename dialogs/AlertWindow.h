#pragma once

#include "dialogs/WindowComponent.h"
#include "skin/look/DefaultLookAndFeel.h"
#include "skin/widgets/MultiLineText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace Q7R
{
/** The plug-in's own alert: a message and a row of buttons in a window frame, shown inside the editor
    as a modal front window. The pressed button's result id goes to the Caller, which then owns the
    window and deletes it.
*/
class AlertWindow : public WindowComponent, public juce::AsyncUpdater
{
public:
    enum ResultId
    {
        cancelId = 0,
        noId = 1,
        yesId = 2,
        okId = 3,
        overwriteId = 4,
        saveAsId = 5,
        discardId = 6,
        replaceId = 7,
        skipId = 8,
        noToAllId = 9,
        yesToAllId = 10,
        replaceAllId = 11,
        skipAllId = 12,
        renameId = 13
    };

    /** Ends a list of result ids. */
    static constexpr int endOfIds = -1;

    static constexpr int buttonHeight = 25;
    static constexpr int buttonGap = 10;
    static constexpr int buttonTextMargin = 25;
    static constexpr int messageWidth = 300;
    static constexpr int messageToButtonsGap = 25;
    static constexpr float messageFontHeight = 20.0f;

    class Caller
    {
    public:
        virtual ~Caller() = default;
        /** Called once when the window ends; the callee owns the window and deletes it. */
        virtual void alertClosed (AlertWindow* window, int result) = 0;
    };

    /** Tab and Shift+Tab move through the buttons only, wrapping at both ends. */
    class FocusTraverser : public juce::KeyboardFocusTraverser
    {
    public:
        explicit FocusTraverser (AlertWindow& window);
        juce::Component* getDefaultComponent (juce::Component* parent) override;
        juce::Component* getNextComponent (juce::Component* current) override;
        juce::Component* getPreviousComponent (juce::Component* current) override;
        std::vector<juce::Component*> getAllComponents (juce::Component* parent) override;

    private:
        /** The next enabled button delta places away (wrapping), or null. */
        juce::Component* step (juce::Component* current, int delta) const;

        AlertWindow& window;
    };

    /** A window without buttons; add them with addButton, then show(). The parent is the component on
        which it is shown; without one, the caller (then a component) is the parent. */
    AlertWindow (Caller* caller,
                 const juce::String& title,
                 const juce::String& text,
                 juce::Component* parent = nullptr);
    ~AlertWindow() override;

    /** "OK" (3); Escape and Return press it. */
    static std::unique_ptr<AlertWindow> showMessage (Caller* caller,
                                                     const juce::String& title,
                                                     const juce::String& text,
                                                     juce::Component* parent = nullptr);

    /** "Cancel" (0) for Escape, "OK" (3) for Return. */
    static std::unique_ptr<AlertWindow> showConfirmation (Caller* caller,
                                                          const juce::String& title,
                                                          const juce::String& text,
                                                          juce::Component* parent = nullptr);

    /** One button per id, in order, up to the first endOfIds. */
    static std::unique_ptr<AlertWindow> showAlert (Caller* caller,
                                                   const juce::String& title,
                                                   const juce::String& text,
                                                   const std::vector<int>& resultIds,
                                                   int escapeId,
                                                   int defaultId,
                                                   juce::Component* parent = nullptr);

    /** "Cancel", "No", "Yes", "OK", ... for ids 0..13; empty for any other id. */
    static juce::String getDefaultButtonText (int resultId);

    /** Adds a button; an empty text takes the id's default text. */
    juce::TextButton& addButton (int resultId, const juce::String& text = {});
    void setDefaultButton (int resultId);
    void setEscapeButton (int resultId);

    juce::TextButton* getButton (int resultId) const;
    int getNumButtons() const noexcept { return buttons.size(); }
    juce::TextButton* getButtonAt (int index) const noexcept { return buttons[index]; }
    int getResultIdAt (int index) const noexcept { return resultIds[index]; }
    juce::TextButton* getDefaultButton() const noexcept { return defaultButton; }
    juce::TextButton* getEscapeButton() const noexcept { return escapeButton; }

    void setMessage (const juce::String& text);
    juce::String getMessage() const { return message.getText(); }
    MultiLineText& getMessageLabel() noexcept { return message; }

    /** Scales the window with the GUI, fits it to its content and shows it centred on its parent as a
        modal front window; the keyboard focus follows asynchronously. False when the parent has no
        front-window host. */
    bool show();

    /** Ends the window as if the button with that id had been pressed (disabled buttons included). */
    void pressButton (int resultId);

    juce::Rectangle<int> getContentSize() override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void buttonClicked (juce::Button*) override;
    void handleAsyncUpdate() override;

protected:
    void closeButtonPressed() override;

    /** Runs after the window left its front-window stack and before the caller is told. */
    virtual void closing() {}

    /** The component that receives the keyboard focus once the window is shown. */
    virtual juce::Component* getInitialFocusComponent();

    /** Room for content between the message and the buttons. */
    virtual int getExtraContentHeight() { return 0; }
    virtual void layoutExtraContent (juce::Rectangle<int>) {}

    void moveFocus (bool forwards);

private:
    void finish (int resultId);

    Caller* caller;
    juce::Component::SafePointer<juce::Component> parent;
    DialogButtonLF buttonLookAndFeel{*this};
    MultiLineText message;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::Array<int> resultIds;
    juce::TextButton* defaultButton = nullptr;
    juce::TextButton* escapeButton = nullptr;
    bool finished = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertWindow)
};
} // namespace Q7R

#pragma once

#include "skin/widgets/TextEditorEx.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

/** A colour as eight hexadecimal digits (ARGB) in a text field, with a "#" button that opens a colour
    selector. Typing or choosing a colour tells the listeners. Not bound to a parameter.
*/
class ColourEditor : public juce::Component,
                     public juce::Button::Listener,
                     public juce::ChangeListener,
                     public juce::TextEditor::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void colourEditorChanged (ColourEditor& editor) = 0;
    };

    explicit ColourEditor (const juce::String& name);
    ~ColourEditor() override;

    /** Shows the colour in the field (empty for the fully transparent 0); with notify the listeners hear of it. */
    void setCurrentColour (juce::Colour colour, bool notify);
    juce::Colour getCurrentColour() const noexcept { return colour; }

    /** The field's text for a colour: eight upper-case hexadecimal digits, empty for 0. */
    static juce::String toText (juce::Colour colour);

    void addListener (Listener* listener) { listeners.addIfNotAlreadyThere (listener); }
    void removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

    juce::TextEditor& getField() noexcept { return field; }
    juce::TextButton& getButton() noexcept { return button; }
    /** The open colour selector, while it is shown. */
    juce::ColourSelector* getSelector() const noexcept { return selector.get(); }

    /** Opens the colour selector below the editor (inside the window that hosts front windows). */
    void openSelector();

    void resized() override;
    void buttonClicked (juce::Button* clicked) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;

private:
    /** A text button whose label always shows in full: at 20 pixels a framework button would shorten "#". */
    class SquareButton : public juce::TextButton
    {
    public:
        using juce::TextButton::TextButton;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    };

    void tellListeners();

    TextEditorEx field;
    SquareButton button{"#"};
    std::unique_ptr<juce::ColourSelector> selector;
    juce::Colour colour;
    juce::Array<Listener*> listeners;
    bool showingColour = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourEditor)
};

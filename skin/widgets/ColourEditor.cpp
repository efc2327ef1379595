/*
 * Keeps one colour in step across the member, the hex text field and an optional selector popup.
 * setCurrentColour rewrites the field under the showingColour guard. Typing parses the field into
 * the member and pushes it to the selector. Selector changes come back through
 * changeListenerCallback. The selector is owned here but shown by the FrontWindow found for this
 * component, which closes it when it is replaced or this editor goes.
 */
#include "skin/widgets/ColourEditor.h"

#include "dialogs/FrontWindow.h"
#include "skin/look/ColourIds.h"
#include "skin/widgets/TextDisplay.h"

ColourEditor::ColourEditor (const juce::String& name)
    : juce::Component (name)
{
    // At most eight digits, two for each of alpha, red, green and blue.
    field.setInputRestrictions (8, "0123456789abcdefABCDEF");
    field.setTextToShowWhenEmpty ("AARRBBGG", juce::Colours::grey);
    field.addListener (this);
    button.setWantsKeyboardFocus (false);
    button.addListener (this);
    addAndMakeVisible (field);
    addAndMakeVisible (button);
    setSize (110, 20);
}

ColourEditor::~ColourEditor()
{
    // The front window shows the selector, so it is closed there before the unique_ptr destroys
    // it.
    if (selector != nullptr)
        if (auto* frontWindow = FrontWindow::find (this))
            frontWindow->close (*selector);
}

juce::String ColourEditor::toText (juce::Colour c)
{
    // Zero shows as an empty field; other values are padded to eight digits, so 0x123 gives
    // "00000123".
    return c.getARGB() == 0 ? juce::String()
                            : juce::String::toHexString ((int)c.getARGB()).paddedLeft ('0', 8).toUpperCase();
}

void ColourEditor::setCurrentColour (juce::Colour newColour, bool notify)
{
    // The change is measured before storing, so listeners hear only of a real change, while the
    // field is rewritten either way.
    const auto changed = newColour != colour;
    colour = newColour;

    // Shown without reading it back as typing.
    const juce::ScopedValueSetter<bool> showing (showingColour, true);
    field.setText (toText (colour), false);

    if (changed && notify)
        tellListeners();
}

void ColourEditor::tellListeners()
{
    // Walking backwards with a bounds check means a listener that removes itself or others during
    // the call causes no overrun.
    for (int i = listeners.size(); --i >= 0;)
    {
        if (i < listeners.size())
            listeners.getUnchecked (i)->colourEditorChanged (*this);
    }
}

void ColourEditor::resized()
{
    // The button is a square of at most 20 pixels at the right, centred vertically; the field
    // takes the rest less a 1-pixel gap. At 110 by 20 the button sits at x 90 and the field is 89
    // wide.
    const auto side = juce::jmin (getHeight(), 20);
    button.setBounds (getWidth() - side, (getHeight() - side) / 2, side, side);
    field.setBounds (0, 0, juce::jmax (0, getWidth() - side - 1), getHeight());
}

void ColourEditor::textEditorTextChanged (juce::TextEditor&)
{
    // Set while setCurrentColour writes the field; otherwise that write would be parsed back and
    // could notify a second time.
    if (showingColour)
        return;

    // Partial text parses as it stands: "FF" gives 0x000000FF, blue with zero alpha; an empty
    // field gives 0.
    const auto typed = juce::Colour ((juce::uint32)field.getText().getHexValue32());

    if (typed != colour)
    {
        colour = typed;
        tellListeners();
    }

    // The selector follows even when the colour is unchanged, without notification, so it does not
    // call back here.
    if (selector != nullptr)
        selector->setCurrentColour (colour, juce::dontSendNotification);
}

void ColourEditor::openSelector()
{
    auto* frontWindow = FrontWindow::find (this);

    if (frontWindow == nullptr)
        return;

    // Opening again replaces a selector that is already shown.
    if (selector != nullptr)
        frontWindow->close (*selector);

    selector = std::make_unique<juce::ColourSelector> (
        juce::ColourSelector::showColourAtTop | juce::ColourSelector::showAlphaChannel
        | juce::ColourSelector::showSliders | juce::ColourSelector::showColourspace);
    selector->setColour (
        juce::ColourSelector::backgroundColourId,
        findColourOr (*this, FrameworkColourIds::windowBackgroundColourId, juce::Colours::lightgrey));
    selector->setCurrentColour (colour, juce::dontSendNotification);
    selector->addChangeListener (this);
    selector->setSize (260, 300);

    using J = juce::Justification;
    frontWindow->showAt (this, *selector, this, J::bottomRight, J::topRight, {0, 2}, FrontWindow::transientLayer);
}

void ColourEditor::SquareButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto& lf = getLookAndFeel();
    lf.drawButtonBackground (g, *this, findColour (buttonColourId), highlighted, down);
    g.setFont (lf.getTextButtonFont (*this, getHeight()));
    g.setColour (findColour (textColourOffId).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}

void ColourEditor::buttonClicked (juce::Button*) { openSelector(); }

void ColourEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Messages from a replaced selector are ignored. Writing the field here is guarded, so the
    // selector is not set back to its own colour.
    if (selector != nullptr && source == selector.get())
        setCurrentColour (selector->getCurrentColour(), true);
}

#pragma once

#include "dialogs/PopupMenuEx.h"
#include "skin/look/ColourIds.h"
#include "skin/widgets/ContainedComponent.h"
#include "skin/widgets/ParameterController.h"

#include <memory>

class Skin;

/** Fills a text widget's rounded background, when it has a background colour. */
void fillTextWidgetBackground (juce::Graphics& g, const juce::Component& widget);

/** Draws a text widget's line: the shadow text (a row of the widest glyphs, so that unlit segments show) in
    the shadow colour when there is one, then the text in the text colour. */
void drawTextWidgetLine (juce::Graphics& g,
                         const juce::Component& widget,
                         const juce::Font& font,
                         juce::Rectangle<float> area,
                         int justification,
                         const juce::String& shadowText,
                         const juce::String& text,
                         juce::Colour defaultTextColour,
                         bool useEllipsis);

/** Sets a text widget's text, background and shadow colours from the element's "txtCol", "bkgCol" and "shdCol",
    each only when the element has it. */
void readTextWidgetColours (juce::Component& widget, const juce::ValueTree& element);

/** One line of text over an optional rounded background, usually a parameter's value with its unit.

    Behind the text a "shadow" text may be drawn in its own colour: with a segment-display font the default
    shadow (a row of characters that light every segment) shows the unlit segments. Without text the
    placeholder is shown. Text that does not fit is cut, never shortened with an ellipsis.
*/
class TextDisplay : public juce::Component,
                    public ParameterController,
                    public juce::SettableTooltipClient,
                    public ContainedComponent
{
public:
    enum ColourIds
    {
        backgroundColourId = FrameworkColourIds::textWidgetBackgroundColourId,
        textColourId = FrameworkColourIds::textWidgetTextColourId,
        shadowColourId = FrameworkColourIds::textWidgetShadowColourId
    };

    TextDisplay (const juce::String& name, const juce::String& text);
    /** From a "TextDisplay" element: position and size ("w" x "h", 150 x 30 when empty), "placeholder",
        "shadow", "justification", the "font" child, the colours "txtCol", "bkgCol", "shdCol", then the parameter
        "param" (any kind) and the decoration. */
    TextDisplay (const juce::ValueTree& element, Skin& skin);
    ~TextDisplay() override;

    // Each setter repaints only when the value changed.
    void setText (const juce::String& newText);
    void setPlaceholder (const juce::String& newPlaceholder);
    void setShadowText (const juce::String& newShadowText);
    void setJustification (int newFlags);
    void setFont (const juce::Font& newFont);

    const juce::String& getText() const noexcept { return text; }
    const juce::String& getPlaceholder() const noexcept { return placeholder; }
    const juce::String& getShadowText() const noexcept { return shadowText; }
    int getJustification() const noexcept { return justification; }
    const juce::Font& getFont() const noexcept { return font; }

    /** Where text is drawn: the whole bounds here. */
    virtual juce::Rectangle<float> getTextArea() const;

    /** Shows the parameter's value text with its unit. */
    void parameterValueChanged (Parameter& parameter) override;

    void paint (juce::Graphics& g) override;

    /** The shadow text of a display whose document names none: 200 characters U+00A5. */
    static juce::String defaultShadowText();

protected:
    /** Reads the element; without bindAndDecorate the derived class binds and decorates (its own choice of
        parameter kinds only takes effect once it is constructed). */
    TextDisplay (const juce::ValueTree& element, Skin& skin, bool bindAndDecorate);

private:
    juce::String text, placeholder, shadowText;
    juce::Font font;
    int justification = juce::Justification::centredLeft;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextDisplay)
};

//==============================================================================
/** The name of the current preset, with optional previous / next arrows (shown while the mouse is over the
    display) and a small menu, opened with Shift or the right button, that offers saving, initialising and
    reloading the preset. What the user asks for is reported to the listeners as a code; the display acts on
    nothing itself.
*/
class PresetNameDisplay : public TextDisplay, public juce::Button::Listener, private PopupMenuEx::Listener
{
public:
    /** Behaviour flags; the same values are the codes reported to the listeners. */
    enum Flags
    {
        previousFlag = 1, // a previous arrow (with nextFlag: both arrows exist)
        nextFlag = 2,     // a next arrow
        browseFlag = 4,   // a plain left click on the text reports "browse"
        saveFlag = 8,     // menu item "Save"
        initFlag = 16,    // menu item "Init"
        reloadFlag = 32   // menu item "Reload"
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** code: 1 previous, 2 next, 4 browse, 8 save, 16 init, 32 reload; 0 when the menu closed unused. */
        virtual void presetButtonClicked (PresetNameDisplay& display, int code) = 0;
    };

    /** As a TextDisplay; "showPrevNext" (boolean) adds the arrows. */
    PresetNameDisplay (const juce::ValueTree& element, Skin& skin);
    ~PresetNameDisplay() override;

    using ParameterController::addListener;
    using ParameterController::removeListener;
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Replaces the flags; the arrows exist while both arrow flags are set. */
    void setFlags (int newFlags);
    int getFlags() const noexcept { return flags; }

    juce::Button* getPreviousButton() const noexcept { return previousButton.get(); }
    juce::Button* getNextButton() const noexcept { return nextButton.get(); }
    /** The last menu opened, while it exists. */
    PopupMenuEx* getMenu() const noexcept { return menu.get(); }

    /** Left of the previous arrow while the arrows are shown. */
    juce::Rectangle<float> getTextArea() const override;

    bool acceptsParameter (const Parameter* parameter) override;

    void resized() override;
    void colourChanged() override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void buttonClicked (juce::Button* button) override;

private:
    void itemChosen (PopupMenuEx& chosenFrom, int id, const juce::String& text) override;
    void menuDismissed (PopupMenuEx& dismissed) override;

    void updateArrows();
    void styleArrow (juce::DrawableButton& button, bool pointsLeft);
    void showArrows (bool shouldShow);
    void openMenu();
    void report (int code);

    int flags = browseFlag;
    std::unique_ptr<juce::DrawableButton> previousButton, nextButton;
    std::unique_ptr<PopupMenuEx> menu;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameDisplay)
};

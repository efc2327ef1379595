/*
 * Paints one line of text over an optional rounded background, with an optional shadow text drawn
 * beneath it in its own colour, through helpers that other text widgets can share. TextDisplay
 * reads its geometry, texts, font and colours from a skin element and shows the bound parameter's
 * display text, falling back to the placeholder when its text is empty. PresetNameDisplay builds
 * its previous and next arrow buttons only while both arrow flags are set and shows them while the
 * mouse is over the display, narrowing the text area. With Shift or the right button it offers a
 * menu of the flagged items. Each arrow, browse click, menu choice or unused menu close is passed
 * to its listeners as a code.
 */
#include "skin/widgets/TextDisplay.h"

#include "parameters/ParameterTypes.h"
#include "skin/FontElement.h"
#include "skin/GuiAttributes.h"
#include "skin/Skin.h"
#include "skin/look/ColourIds.h"

void fillTextWidgetBackground (juce::Graphics& g, const juce::Component& widget)
{
    const auto background = findColourOr (widget, TextDisplay::backgroundColourId, juce::Colours::transparentBlack);

    // Only a background that is not transparent is filled, so with the transparent default nothing
    // is drawn.
    if (!background.isTransparent())
    {
        g.setColour (background);
        g.fillRoundedRectangle (widget.getLocalBounds().toFloat(), 3.5f);
    }
}

void drawTextWidgetLine (juce::Graphics& g,
                         const juce::Component& widget,
                         const juce::Font& font,
                         juce::Rectangle<float> area,
                         int justification,
                         const juce::String& shadowText,
                         const juce::String& text,
                         juce::Colour defaultTextColour,
                         bool useEllipsis)
{
    g.setFont (font);
    const juce::Justification placement (justification);
    const auto shadow = findColourOr (widget, TextDisplay::shadowColourId, juce::Colours::transparentBlack);

    if (!shadow.isTransparent())
    {
        g.setColour (shadow);
        // The shadow is never ellipsised, so its glyphs stay aligned with the segments of a
        // segment-display font.
        g.drawText (shadowText, area, placement, false);
    }

    g.setColour (findColourOr (widget, TextDisplay::textColourId, defaultTextColour));
    g.drawText (text, area, placement, useEllipsis);
}

void readTextWidgetColours (juce::Component& widget, const juce::ValueTree& element)
{
    // Each pair maps an element attribute to a colour id; attributes the element lacks leave that
    // colour unset.
    for (auto [attribute, colourId] : {std::pair<const char*, int> ("txtCol", TextDisplay::textColourId),
                                       std::pair<const char*, int> ("bkgCol", TextDisplay::backgroundColourId),
                                       std::pair<const char*, int> ("shdCol", TextDisplay::shadowColourId)})
    {
        if (element.hasProperty (attribute))
            widget.setColour (colourId, GuiAttributes::readColour (element, attribute));
    }
}

//==============================================================================
TextDisplay::TextDisplay (const juce::String& name, const juce::String& initialText)
    : juce::Component (name)
    , text (initialText)
    , shadowText (defaultShadowText())
    , font (13.0f)
{
}

TextDisplay::TextDisplay (const juce::ValueTree& element, Skin& skin)
    : TextDisplay (element, skin, true)
{
}

TextDisplay::TextDisplay (const juce::ValueTree& element, Skin& skin, bool bindAndDecorate)
    : juce::Component (element["name"].toString())
{
    using namespace GuiAttributes;

    auto width = readInt (element, "w");
    auto height = readInt (element, "h");

    // Either size being zero or negative resets both, so w 200 with h 0 gives 150 x 30, not 200 x
    // 30.
    if (width <= 0 || height <= 0)
    {
        width = 150;
        height = 30;
    }

    setBounds (readInt (element, "x"), readInt (element, "y"), width, height);
    placeholder = readText (element, "placeholder");
    shadowText = element.hasProperty ("shadow") ? readText (element, "shadow") : defaultShadowText();
    justification = readJustification (element, "justification", juce::Justification::centredLeft);

    const auto fontElement = element.getChildWithName ("font");
    // Without a font child the skin's Tahoma is used at 13 points.
    font = fontElement.isValid() ? readFontElement (fontElement, skin) : skin.getFont ("Tahoma").withHeight (13.0f);

    readTextWidgetColours (*this, element);

    // PresetNameDisplay passes false and binds in its own constructor, where its acceptsParameter
    // override is in effect; a virtual call made during this constructor would reach only the
    // TextDisplay version.
    if (bindAndDecorate)
    {
        attachFromElement (element, skin.getParameterManager());
        attachContainer (element, *this);
    }
}

TextDisplay::~TextDisplay() = default;

juce::String TextDisplay::defaultShadowText()
{
    // 200 repeats are meant to be wider than any display, so the shadow is simply cut at the
    // area's edge.
    return juce::String::repeatedString (juce::String::charToString (0xA5), 200);
}

void TextDisplay::setText (const juce::String& newText)
{
    // Equal values return early, so parameter updates that leave the text unchanged cause no
    // repaint.
    if (text == newText)
        return;

    text = newText;
    repaint();
}

void TextDisplay::setPlaceholder (const juce::String& newPlaceholder)
{
    if (placeholder == newPlaceholder)
        return;

    placeholder = newPlaceholder;
    repaint();
}

void TextDisplay::setShadowText (const juce::String& newShadowText)
{
    if (shadowText == newShadowText)
        return;

    shadowText = newShadowText;
    repaint();
}

void TextDisplay::setJustification (int newFlags)
{
    if (justification == newFlags)
        return;

    justification = newFlags;
    repaint();
}

void TextDisplay::setFont (const juce::Font& newFont)
{
    if (font == newFont)
        return;

    font = newFont;
    repaint();
}

juce::Rectangle<float> TextDisplay::getTextArea() const { return getLocalBounds().toFloat(); }

void TextDisplay::parameterValueChanged (Parameter& parameter)
{
    if (&parameter == getParameter (0))
        setText (parameter.getDisplayText());
}

void TextDisplay::paint (juce::Graphics& g)
{
    fillTextWidgetBackground (g, *this);
    // The placeholder is shown only while the text is empty, and the final false keeps text that
    // does not fit from being ellipsised.
    drawTextWidgetLine (g,
                        *this,
                        font,
                        getTextArea(),
                        justification,
                        shadowText,
                        text.isNotEmpty() ? text : placeholder,
                        juce::Colours::black,
                        false);
}

//==============================================================================
namespace
{
/** A chevron in a 16 x 16 box, pointing left or right. */
juce::Path chevronPath (bool pointsLeft)
{
    juce::Path path;
    // A left-pointing V from (10.5, 2) through (4.5, 8) to (10.5, 14), which is then stroked 2.5
    // wide with rounded joints and caps.
    path.startNewSubPath (10.5f, 2.0f);
    path.lineTo (4.5f, 8.0f);
    path.lineTo (10.5f, 14.0f);

    juce::Path stroked;
    juce::PathStrokeType (2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (stroked, path);

    if (!pointsLeft)
        stroked.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, 8.0f, 8.0f));

    // The box stays 16 x 16 whatever the stroke covers, so both arrows fit alike.
    stroked.startNewSubPath (0.0f, 0.0f);
    stroked.startNewSubPath (16.0f, 16.0f);
    return stroked;
}
} // namespace

PresetNameDisplay::PresetNameDisplay (const juce::ValueTree& element, Skin& skin)
    : TextDisplay (element, skin, false)
{
    // Setting both arrow flags through setFlags also creates the arrows; the flags otherwise start
    // as browseFlag alone.
    if (GuiAttributes::readBool (element, "showPrevNext"))
        setFlags (flags | previousFlag | nextFlag);

    attachFromElement (element, skin.getParameterManager());
    attachContainer (element, *this);
}

PresetNameDisplay::~PresetNameDisplay()
{
    // Unregisters from a menu that may still be open, so it cannot call back into a destroyed
    // display.
    if (menu != nullptr)
        menu->removeListener (this);
}

void PresetNameDisplay::addListener (Listener* listener) { listeners.addIfNotAlreadyThere (listener); }
void PresetNameDisplay::removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

void PresetNameDisplay::setFlags (int newFlags)
{
    flags = newFlags;
    updateArrows();
}

void PresetNameDisplay::updateArrows()
{
    // The arrows exist only when both flags are set; previousFlag alone, for example, gives none.
    const auto wanted = (flags & (previousFlag | nextFlag)) == (previousFlag | nextFlag);

    // Nothing changes when the arrows' existence already matches the flags.
    if (wanted == (previousButton != nullptr))
        return;

    if (!wanted)
    {
        previousButton.reset();
        nextButton.reset();
        repaint();
        return;
    }

    previousButton = std::make_unique<juce::DrawableButton> ("Previous", juce::DrawableButton::ImageFitted);
    nextButton = std::make_unique<juce::DrawableButton> ("Next", juce::DrawableButton::ImageFitted);

    for (auto* button : {previousButton.get(), nextButton.get()})
    {
        button->setWantsKeyboardFocus (false);
        button->addListener (this);
        // Hovering the arrows counts as hovering the display.
        button->addMouseListener (this, false);
        // Added hidden; showArrows makes them visible while the mouse is over the display.
        addChildComponent (*button);
    }

    styleArrow (*previousButton, true);
    styleArrow (*nextButton, false);
    resized();
    // isMouseOver (true) counts the children too, so a pointer already over the display shows the
    // new arrows at once.
    showArrows (isMouseOver (true));
}

void PresetNameDisplay::styleArrow (juce::DrawableButton& button, bool pointsLeft)
{
    const auto textColour = findColourOr (*this, textColourId, juce::Colours::black);
    const auto background = findColourOr (*this, backgroundColourId, juce::Colours::transparentBlack);
    const auto shadow = findColourOr (*this, shadowColourId, juce::Colours::transparentBlack);
    // The arrow background is made opaque. A half-transparent grey shadow with no background, for
    // example, gives solid grey.
    auto buttonBackground = !background.isTransparent() ? background.withAlpha (1.0f) : shadow.withAlpha (1.0f);

    // With neither colour set the rule above gives black, which hides the chevron of a dark text colour; the
    // theme's button colour contrasts with the theme's text colour instead.
    if (background.isTransparent() && shadow.isTransparent())
        buttonBackground =
            findColourOr (*this, juce::TextButton::buttonColourId, buttonBackground).withAlpha (1.0f);

    juce::DrawablePath icon;
    icon.setPath (chevronPath (pointsLeft));
    icon.setFill (textColour);
    // DrawableButton::setImages copies the drawable, so the local icon may go out of scope.
    button.setImages (&icon);
    // The on colour is set to the same value, so a button in its on state looks no different.
    button.setColour (juce::DrawableButton::backgroundColourId, buttonBackground);
    button.setColour (juce::DrawableButton::backgroundOnColourId, buttonBackground);
}

void PresetNameDisplay::showArrows (bool shouldShow)
{
    // Without arrows, or when they already have the wanted visibility, nothing is restyled or
    // repainted.
    if (previousButton == nullptr || previousButton->isVisible() == shouldShow)
        return;

    // The colours may have changed with the theme since the arrows were last seen.
    if (shouldShow)
    {
        styleArrow (*previousButton, true);
        styleArrow (*nextButton, false);
    }

    previousButton->setVisible (shouldShow);
    nextButton->setVisible (shouldShow);
    repaint();
}

juce::Rectangle<float> PresetNameDisplay::getTextArea() const
{
    if (previousButton == nullptr || !previousButton->isVisible())
        return TextDisplay::getTextArea();

    // With a height of 30 and a width of 200 the arrows are 25 square at inset 2, next at x 175
    // and previous at 148, so text ends at 148 - 6.25 = 141.75; jmax keeps a narrow display's
    // right edge from going negative.
    const auto right = (float)previousButton->getX() - (float)previousButton->getWidth() * 0.25f;
    return getLocalBounds().toFloat().withRight (juce::jmax (0.0f, right));
}

bool PresetNameDisplay::acceptsParameter (const Parameter* parameter)
{
    // Only string parameters can be bound, since the display shows a preset name.
    return dynamic_cast<const StringParameter*> (parameter) != nullptr;
}

void PresetNameDisplay::resized()
{
    if (nextButton == nullptr)
        return;

    // For a height of 30 the side is 25 and the inset is 2; the next arrow touches the right edge,
    // and the previous one sits one inset to its left.
    const auto side = (int)(getHeight() * 0.85);
    const auto inset = (int)((getHeight() - side) * 0.5);
    nextButton->setBounds (getWidth() - side, inset, side, side);
    previousButton->setBounds (nextButton->getX() - inset - side, inset, side, side);
}

void PresetNameDisplay::colourChanged()
{
    // Both arrows exist together, so checking one is enough before restyling both.
    if (previousButton != nullptr)
    {
        styleArrow (*previousButton, true);
        styleArrow (*nextButton, false);
    }

    repaint();
}

void PresetNameDisplay::mouseEnter (const juce::MouseEvent&) { showArrows (true); }

void PresetNameDisplay::mouseExit (const juce::MouseEvent&)
{
    // Moving from the display onto an arrow leaves the display but not its area: the arrows stay.
    if (!isMouseOver (true))
        showArrows (false);
}

void PresetNameDisplay::mouseDown (const juce::MouseEvent& event)
{
    // Presses on the arrows arrive here too; they report through buttonClicked.
    if (event.eventComponent != this)
        return;

    // Shift or the right button never reports browse, even when no menu items are flagged and no
    // menu opens.
    if (event.mods.isShiftDown() || event.mods.isRightButtonDown())
    {
        if ((flags & (saveFlag | initFlag | reloadFlag)) != 0)
            openMenu();

        return;
    }

    // A plain left click reports browse only when browseFlag is set.
    if (event.mods.isLeftButtonDown() && (flags & browseFlag) != 0)
        report (browseFlag);
}

void PresetNameDisplay::openMenu()
{
    // The earlier menu is unregistered before it is closed, so this display no longer hears from
    // it once it is replaced.
    if (menu != nullptr)
    {
        menu->removeListener (this);
        menu->close();
    }

    menu = std::make_unique<PopupMenuEx>();

    for (auto [flag, itemText] : {std::pair<int, const char*> (saveFlag, "Save"),
                                  std::pair<int, const char*> (initFlag, "Init"),
                                  std::pair<int, const char*> (reloadFlag, "Reload")})
    {
        // Menu item ids equal the flags, so itemChosen can pass the chosen id on as the code
        // unchanged.
        if ((flags & flag) != 0)
            menu->addItem (flag, itemText);
    }

    menu->addListener (this);
    menu->showAt (*this);
}

void PresetNameDisplay::itemChosen (PopupMenuEx&, int id, const juce::String&) { report (id); }

// Code 0 tells listeners the menu closed without a choice.
void PresetNameDisplay::menuDismissed (PopupMenuEx&) { report (0); }

void PresetNameDisplay::buttonClicked (juce::Button* button)
{
    if (button == previousButton.get())
        report (previousFlag);
    else if (button == nextButton.get())
        report (nextFlag);
}

void PresetNameDisplay::report (int code)
{
    // Last registered first; a listener may remove itself meanwhile.
    for (int i = listeners.size(); --i >= 0;)
    {
        // A listener may remove itself or others during the call; this check skips indices that
        // the shrunken array no longer has.
        if (i < listeners.size())
            listeners.getUnchecked (i)->presetButtonClicked (*this, code);
    }
}

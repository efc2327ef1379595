/*
 * Keeps one optional drawable per button state as hidden child components and shows exactly the
 * one that fits the current toggle, hover and enabled state, falling back to a plain icon when a
 * state has none. The icons start out black and are recoloured in place to the button's on or off
 * text colour, with iconColours remembering each icon's current colour. The icon sits in a square
 * at one end of the button and the text is drawn in the rest. A click writes the toggle state to
 * the bound parameter, and parameter changes set the toggle state without notifying.
 */
#include "skin/widgets/TextButtonWithIcon.h"

TextButtonWithIcon::TextButtonWithIcon (const juce::String& name, Icons newIcons)
    : juce::TextButton (name)
    , icons (std::move (newIcons))
{
    // Must run before recolourIcons, which replaces each icon's last known colour; the icons are
    // assumed to be drawn in black.
    iconColours.fill (juce::Colours::black);

    for (auto& icon : icons)
    {
        if (icon != nullptr)
        {
            icon->setInterceptsMouseClicks (false, false);
            // Added hidden; updateIcon makes the chosen one visible.
            addChildComponent (*icon);
        }
    }

    recolourIcons();
    updateIcon();
}

TextButtonWithIcon::~TextButtonWithIcon() = default;

void TextButtonWithIcon::setIconScale (float scale)
{
    iconScale = juce::jlimit (0.0f, 1.0f, scale);
    resized();
    repaint();
}

void TextButtonWithIcon::setIconOnRight (bool onRight)
{
    iconOnRight = onRight;
    resized();
    repaint();
}

TextButtonWithIcon::IconState TextButtonWithIcon::getShownState() const
{
    const auto on = getToggleState();

    // Disabled takes priority over hover, so a disabled button under the mouse shows a disabled
    // icon.
    if (!isEnabled())
        return on ? disabledOnIcon : disabledOffIcon;

    if (isOver() || isDown())
        return on ? onOverIcon : offOverIcon;

    return on ? onIcon : offIcon;
}

juce::Rectangle<int> TextButtonWithIcon::getIconBounds() const
{
    // With a height of 30 and the default scale of 0.6 the side is 18 and top is 6; on the left x
    // is 12 (top plus 6), on the right it is the width minus 24.
    const auto side = juce::roundToInt ((float)getHeight() * iconScale);
    const auto top = (getHeight() - side) / 2;
    const auto x = iconOnRight ? getWidth() - side - 6 : top + 6;
    return {x, top, side, side};
}

juce::Rectangle<int> TextButtonWithIcon::getTextBounds() const
{
    const auto icon = getIconBounds();
    const auto bounds = getLocalBounds();
    // The text takes everything beyond the icon's far edge, e.g. from x 30 onwards for a left icon
    // at 12 with side 18.
    return iconOnRight ? bounds.withRight (icon.getX()) : bounds.withLeft (icon.getRight());
}

void TextButtonWithIcon::updateIcon()
{
    // The theme may have changed the button's colours since the last state change.
    recolourIcons();

    const auto state = getShownState();
    auto* wanted = icons[(size_t)state].get();

    // States without their own icon fall back to the plain one of the same toggle state, then to "off".
    if (wanted == nullptr)
        wanted = icons[getToggleState() ? (size_t)onIcon : (size_t)offIcon].get();

    if (wanted == nullptr)
        wanted = icons[(size_t)offIcon].get();

    for (auto& icon : icons)
        if (icon != nullptr)
            icon->setVisible (icon.get() == wanted);

    // A disabled button whose disabled icon is missing shows the fallback icon at half alpha; an
    // icon made for the state is shown opaque.
    if (wanted != nullptr)
        wanted->setAlpha (isEnabled() || icons[(size_t)state] != nullptr ? 1.0f : 0.5f);

    shownIcon = wanted;
}

void TextButtonWithIcon::recolourIcons()
{
    for (size_t i = 0; i < icons.size(); ++i)
    {
        if (icons[i] == nullptr)
            continue;

        // Every on state (plain, hovered and disabled) takes the on text colour; the others take
        // the off colour.
        const auto on = i == onIcon || i == onOverIcon || i == disabledOnIcon;
        const auto colour = findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);

        if (colour != iconColours[i])
        {
            // replaceColour swaps only the colour recorded for this icon, so recording the new one
            // keeps later swaps matching.
            icons[i]->replaceColour (iconColours[i], colour);
            iconColours[i] = colour;
        }
    }
}

void TextButtonWithIcon::resized()
{
    const auto area = getIconBounds().toFloat();

    // An empty icon area, such as a zero height or scale, leaves the previous transforms alone.
    for (auto& icon : icons)
        if (icon != nullptr && !area.isEmpty())
            icon->setTransformToFit (area, juce::RectanglePlacement::centred);
}

void TextButtonWithIcon::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto& lf = getLookAndFeel();
    const auto background = findColour (getToggleState() ? buttonOnColourId : buttonColourId);
    lf.drawButtonBackground (g, *this, background, highlighted, down);

    g.setFont (lf.getTextButtonFont (*this, getHeight()));
    g.setColour (findColour (getToggleState() ? textColourOnId : textColourOffId)
                     .withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    g.drawText (getButtonText(), getTextBounds().reduced (4, 0), juce::Justification::centred, true);
}

void TextButtonWithIcon::clicked()
{
    beginGesture (nullptr);
    // The toggle state has already flipped by the time clicked runs, so the new state is written,
    // wrapped in one gesture.
    setBoolValue (nullptr, getToggleState());
    endGesture (nullptr);
    notifyUserChange();
}

void TextButtonWithIcon::buttonStateChanged() { updateIcon(); }

void TextButtonWithIcon::enablementChanged()
{
    juce::TextButton::enablementChanged();
    updateIcon();
}

void TextButtonWithIcon::colourChanged()
{
    recolourIcons();
    repaint();
}

void TextButtonWithIcon::lookAndFeelChanged()
{
    juce::TextButton::lookAndFeelChanged();
    recolourIcons();
}

void TextButtonWithIcon::parameterValueChanged (Parameter& parameter)
{
    if (&parameter == getParameter (0))
        setToggleState (parameter.getBoolValue(), juce::dontSendNotification);
}

void TextButtonWithIcon::mouseDown (const juce::MouseEvent& event)
{
    // The button's own press handling runs only when press.begin accepts the event; drag and
    // release are gated the same way.
    if (press.begin (event))
        juce::TextButton::mouseDown (event);
}

void TextButtonWithIcon::mouseDrag (const juce::MouseEvent& event)
{
    if (press.isWidgetOwned())
        juce::TextButton::mouseDrag (event);
}

void TextButtonWithIcon::mouseUp (const juce::MouseEvent& event)
{
    if (press.end())
        juce::TextButton::mouseUp (event);
}

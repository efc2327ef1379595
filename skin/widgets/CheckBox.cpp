/*
 * A toggle button that draws its own box, outline and caption, with the check mark as a child
 * icon. The icon's visibility follows the toggle state and its alpha follows enablement. A click
 * flips the state through the button and then writes the new state to the first bound parameter
 * inside a gesture. Parameter changes return through parameterValueChanged without running
 * clicked(). Mouse events reach the button only when the press member agrees.
 */
#include "skin/widgets/CheckBox.h"

#include "skin/look/EmbeddedSvg.h"

namespace
{
const char* const checkMarkSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<path d="M2.5 8.5 L6.5 12.5 L13.5 3.5" fill="none" stroke="#000000" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>
</svg>)";
} // namespace

std::unique_ptr<juce::Drawable> CheckBox::createCheckMark() { return createDrawableFromEmbeddedSvg (checkMarkSvg); }

CheckBox::CheckBox (const juce::String& name)
    : juce::TextButton (name)
    , checkMark (createCheckMark())
{
    setClickingTogglesState (true);
    setWantsKeyboardFocus (false);
    // The mark ignores clicks, so a press on it still reaches the box beneath and toggles it.
    checkMark.setInterceptsMouseClicks (false, false);
    addChildComponent (checkMark);
    // The toggle state starts off, so the mark starts hidden and at full or half alpha by
    // enablement.
    updateCheckMark();
}

CheckBox::~CheckBox() = default;

void CheckBox::updateCheckMark()
{
    checkMark.setVisible (getToggleState());
    checkMark.setAlpha (isEnabled() ? 1.0f : 0.5f);
}

void CheckBox::resized()
{
    // The mark fills the box with a 3-pixel margin: height 20 gives a 14-pixel mark at (3, 3). The
    // jmax keeps the side at zero below 6 pixels.
    const auto side = juce::jmax (0, getHeight() - 6);
    checkMark.setBounds (3, 3, side, side);
}

void CheckBox::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto height = getHeight();
    // A square as tall as the button, inset by 2: height 20 gives a 16 by 16 box at (2, 2).
    const auto box = juce::Rectangle<int> (0, 0, height, height).reduced (2).toFloat();
    const auto enabled = isEnabled();
    auto fill = findColour (boxColourId);

    // Hovering blends in 12% of the on colour, pressing 30%; a disabled box shows neither.
    if (enabled && (highlighted || down))
        fill = fill.interpolatedWith (findColour (juce::TextButton::buttonOnColourId), down ? 0.3f : 0.12f);

    g.setColour (fill.withMultipliedAlpha (enabled ? 1.0f : 0.5f));
    g.fillRoundedRectangle (box, 2.0f);

    const auto outline = findColour (FrameworkColourIds::buttonOutlineColourId);
    g.setColour (outline.withMultipliedAlpha (enabled ? 1.0f : 0.5f));
    g.drawRoundedRectangle (box.reduced (0.5f), 2.0f, 1.0f);

    if (getButtonText().isEmpty())
        return;

    // The caption starts 1.2 heights in, past the box: 24 pixels at height 20.
    const auto left = juce::roundToInt (1.2 * height);
    g.setColour (findColour (juce::Label::textColourId).withMultipliedAlpha (enabled ? 1.0f : 0.5f));
    g.setFont (getLookAndFeel().getTextButtonFont (*this, height));
    g.drawText (getButtonText(),
                left,
                0,
                juce::jmax (0, getWidth() - left),
                height,
                juce::Justification::centredLeft,
                false);
}

void CheckBox::clicked()
{
    // The button has already flipped its state when clicked() runs, so getToggleState() is the
    // value to write.
    beginGesture (nullptr);
    setBoolValue (nullptr, getToggleState());
    endGesture (nullptr);
    notifyUserChange();
}

void CheckBox::buttonStateChanged() { updateCheckMark(); }

void CheckBox::enablementChanged()
{
    juce::TextButton::enablementChanged();
    updateCheckMark();
}

void CheckBox::parameterValueChanged (Parameter& parameter)
{
    // Only the first bound parameter drives the box; dontSendNotification keeps clicked() from
    // writing the value back.
    if (&parameter == getParameter (0))
        setToggleState (parameter.getBoolValue(), juce::dontSendNotification);
}

void CheckBox::mouseDown (const juce::MouseEvent& event)
{
    // A press that press.begin refuses is withheld from the button, and so are the drag and
    // release that follow it.
    if (press.begin (event))
        juce::TextButton::mouseDown (event);
}

void CheckBox::mouseDrag (const juce::MouseEvent& event)
{
    if (press.isWidgetOwned())
        juce::TextButton::mouseDrag (event);
}

void CheckBox::mouseUp (const juce::MouseEvent& event)
{
    if (press.end())
        juce::TextButton::mouseUp (event);
}

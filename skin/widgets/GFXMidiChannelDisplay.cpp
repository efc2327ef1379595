/*
 * A MIDI channel slider that mirrors its parameter's normalised value and writes the user's
 * changes back to it. refreshFromParameter sets the value without notification, so only user
 * changes reach valueChanged, which writes the parameter through writeParameter so that the
 * write's echo is not shown again. Drags bracket a parameter gesture through beginDrag and
 * endDrag, and each mouse event reaches the slider only when press claims it. Painting draws a
 * strip frame when there is an image, else the channel text in a box.
 */
#include "skin/widgets/GFXMidiChannelDisplay.h"

#include "skin/widgets/ParameterController.h"

GFXMidiChannelDisplay::GFXMidiChannelDisplay (const juce::String& name)
    : juce::Slider (name)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0);
}

void GFXMidiChannelDisplay::refreshFromParameter (Parameter& parameter)
{
    // No notification, so showing the parameter's value never calls valueChanged and writes it
    // back.
    setValue (parameter.getNormalisedValue(), juce::dontSendNotification);
    repaint();
}

int GFXMidiChannelDisplay::channelFor (double value)
{
    // The value is clamped, then scaled to 0..16 and rounded: 0.5 gives 8, 0.03 gives 0.48 and so
    // 0 ("ALL"), 1.0 gives 16.
    return juce::roundToInt (juce::jlimit (0.0, 1.0, value) * 16.0);
}

juce::String GFXMidiChannelDisplay::channelText (double value)
{
    const auto channel = channelFor (value);
    return channel == 0 ? juce::String ("ALL") : juce::String (channel);
}

int GFXMidiChannelDisplay::frameToShow() const
{
    // Frame 0 is kept for the disabled look.
    if (!isEnabled())
        return 0;

    // Enabled values map onto frames 1 to count - 1: with a frame count of 18, value 0 gives frame
    // 1 and value 1 gives frame 17.
    return juce::roundToInt (getValue() * (getFrameCount() - 2)) + 1;
}

void GFXMidiChannelDisplay::valueChanged()
{
    writeParameter ([this] (Parameter& p) { p.setNormalisedValue ((float)getValue(), true); });
    repaint();
}

void GFXMidiChannelDisplay::startedDragging() { beginDrag(); }

void GFXMidiChannelDisplay::stoppedDragging() { endDrag(); }

void GFXMidiChannelDisplay::mouseDown (const juce::MouseEvent& event)
{
    // The slider sees the press only when press.begin accepts it; drag and release follow the same
    // ownership.
    if (press.begin (event))
        juce::Slider::mouseDown (event);
}

void GFXMidiChannelDisplay::mouseDrag (const juce::MouseEvent& event)
{
    if (press.isWidgetOwned())
        juce::Slider::mouseDrag (event);
}

void GFXMidiChannelDisplay::mouseUp (const juce::MouseEvent& event)
{
    if (press.end())
        juce::Slider::mouseUp (event);
}

void GFXMidiChannelDisplay::paint (juce::Graphics& g)
{
    if (strip.hasImage())
    {
        strip.drawFrame (g, frameToShow(), 0, 0);
        return;
    }

    const auto colour = isEnabled() ? findColour (juce::Label::textColourId) : juce::Colours::grey;
    g.setColour (colour);
    g.drawRect (getLocalBounds(), 1);
    // The text is three quarters of the component's height.
    g.setFont (juce::Font ("Tahoma", (float)getHeight() * 0.75f, juce::Font::plain));
    g.drawText (channelText (getValue()), 3, 0, getWidth() - 6, getHeight(), juce::Justification::centred, false);
}

void GFXMidiChannelDisplay::sizeChanged() { setSize (getStoredSize().x, getStoredSize().y); }

void GFXMidiChannelDisplay::positionChanged() { setTopLeftPosition (getStoredPosition()); }

/*
 * Image-strip knobs: a juce rotary slider whose value selects a strip frame and writes a float
 * parameter. Incoming parameter changes set the slider silently and update the frame; user changes
 * reach valueChanged, which updates the frame and writes the normalised value through the virtual
 * conversion pair. Drag start and end bracket a gesture. PitchBender and ModWheel start from the
 * name-only knob and reset their value on release.
 */
#include "skin/widgets/ImgKnob.h"

#include "parameters/ParameterTypes.h"
#include "skin/GuiAttributes.h"
#include "skin/Skin.h"

ImgKnob::ImgKnob (const juce::String& name)
    : juce::Slider (name)
{
    setUpSlider();
}

ImgKnob::ImgKnob (const juce::ValueTree& element, Skin& skin)
    : juce::Slider (element["name"].toString())
{
    setUpSlider();
    setTopLeftPosition (GuiAttributes::readInt (element, "x"), GuiAttributes::readInt (element, "y"));

    if (!loadImage (element, skin))
        showPlaceholder (*this, knobIcon, 60, 60);

    attachFromElement (element, skin.getParameterManager());
    attachContainer (element, *this);
}

void ImgKnob::setUpSlider()
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setRange (0.0, 1.0, 0.0);
    setValue (0.0, juce::dontSendNotification);
    setMouseDragSensitivity (250);
    setVelocityBasedMode (false);
    setPopupMenuEnabled (false);
}

bool ImgKnob::acceptsParameter (const Parameter* parameter)
{
    return dynamic_cast<const FloatParameter*> (parameter) != nullptr;
}

void ImgKnob::parameterValueChanged (Parameter& parameter)
{
    if (&parameter != getParameter (0))
        return;

    // dontSendNotification keeps valueChanged from running, so the parameter is not written back
    // to itself; the frame is therefore updated here directly.
    setValue (valueFromNormalised (parameter.getNormalisedValue()), juce::dontSendNotification);
    updateFrame();
}

void ImgKnob::updateFrame()
{
    const auto range = getMaximum() - getMinimum();
    // Example: with range -1 to 1 and value 0 the proportion is (0 + 1) / 2 = 0.5; an empty range
    // falls back to proportion 0.
    setFrameFromProportion (range > 0.0 ? (float)((getValue() - getMinimum()) / range) : 0.0f);
}

bool ImgKnob::setFrameIndex (int index)
{
    const auto proportion = strip.frameToProportion (index);
    // The asynchronous notification means valueChanged, and with it the parameter write, runs
    // later rather than inside this call; the method always reports success.
    setValue (getMinimum() + proportion * (getMaximum() - getMinimum()), juce::sendNotificationAsync);
    return true;
}

int ImgKnob::stepBackIndex() const
{
    const auto n = getNumFrames();
    // Steps a tenth of the strip, clamped to the frames: with 64 frames at frame 3 the step is 6
    // and the result clamps to 0. With fewer than 10 frames the step is 0.
    return juce::jlimit (0, juce::jmax (0, n - 1), getFrameIndex() - n / 10);
}

int ImgKnob::stepForwardIndex() const
{
    const auto n = getNumFrames();
    return juce::jlimit (0, juce::jmax (0, n - 1), getFrameIndex() + n / 10);
}

void ImgKnob::valueChanged()
{
    updateFrame();
    // The value goes through normalisedFromValue, so a PitchBender at its centre value 0 writes
    // 0.5.
    setNormalisedValue (nullptr, normalisedFromValue (getValue()));
    notifyUserChange();
}

void ImgKnob::startedDragging() { beginGesture (nullptr); }
void ImgKnob::stoppedDragging() { endGesture (nullptr); }

void ImgKnob::mouseDown (const juce::MouseEvent& event)
{
    if (press.begin (event))
        juce::Slider::mouseDown (event);
}

void ImgKnob::mouseDrag (const juce::MouseEvent& event)
{
    if (press.isWidgetOwned())
        juce::Slider::mouseDrag (event);
}

void ImgKnob::mouseUp (const juce::MouseEvent& event)
{
    if (press.end())
        juce::Slider::mouseUp (event);
}

void ImgKnob::paint (juce::Graphics& g) { paintFrame (g); }

void ImgKnob::imageChanged()
{
    setSize (strip.getFrameWidth(), strip.getFrameHeight());
    repaint();
}

void ImgKnob::frameChanged() { repaint(); }

//==============================================================================
PitchBender::PitchBender (const juce::String& name)
    : ImgKnob (name)
{
    setRange (-1.0, 1.0, 0.0);
    setValue (0.0, juce::dontSendNotification);
    showPlaceholder (*this, knobIcon, 60, 60);
}

void PitchBender::stoppedDragging()
{
    ImgKnob::stoppedDragging();
    // Returns to the centre; the asynchronous notification then writes the normalised 0.5 through
    // valueChanged.
    setValue (0.0, juce::sendNotificationAsync);
}

//==============================================================================
ModWheel::ModWheel (const juce::String& name)
    : ImgKnob (name)
{
    showPlaceholder (*this, knobIcon, 60, 60);
}

void ModWheel::stoppedDragging()
{
    ImgKnob::stoppedDragging();
    // ModWheel keeps the 0 to 1 range, so release returns it to its minimum.
    setValue (0.0, juce::sendNotificationAsync);
}

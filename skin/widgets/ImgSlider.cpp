/*
 * Builds a linear image slider from a skin element and binds it to a float, int or bool parameter.
 * A custom look-and-feel draws only the thumb image, centred on the slider position, and takes the
 * thumb radius from it. An int or bool parameter switches the slider to integer mode with the
 * parameter's range and a step of 1. Otherwise the slider keeps 0 to 1 and counts each pixel of
 * its length as a frame. User changes go through valueChanged to the parameter, and parameter
 * changes set the value silently.
 */
#include "skin/widgets/ImgSlider.h"

#include "parameters/ParameterTypes.h"
#include "skin/GuiAttributes.h"
#include "skin/Skin.h"

#include <cmath>

int ImgSlider::LF::getSliderThumbRadius (juce::Slider& slider)
{
    if (auto* imgSlider = dynamic_cast<ImgSlider*> (&slider))
        return (imgSlider->isHorizontalSlider() ? imgSlider->getThumb().getWidth() : imgSlider->getThumb().getHeight())
               / 2;

    return juce::LookAndFeel_V4::getSliderThumbRadius (slider);
}

void ImgSlider::LF::drawLinearSlider (juce::Graphics& g,
                                      int x,
                                      int y,
                                      int,
                                      int,
                                      float sliderPos,
                                      float,
                                      float,
                                      juce::Slider::SliderStyle,
                                      juce::Slider& slider)
{
    auto* imgSlider = dynamic_cast<ImgSlider*> (&slider);

    if (imgSlider == nullptr || !imgSlider->getThumb().isValid())
        return;

    const auto& thumb = imgSlider->getThumb();

    // sliderPos is the thumb centre along the track: a vertical sliderPos of 100 with a 20-pixel
    // thumb draws at y = 90.
    if (imgSlider->isHorizontalSlider())
        g.drawImageAt (thumb, juce::roundToInt (sliderPos - (float)thumb.getWidth() / 2), y);
    else
        g.drawImageAt (thumb, x, juce::roundToInt (sliderPos - (float)thumb.getHeight() / 2));
}

ImgSlider::ImgSlider (const juce::ValueTree& element, Skin& skin)
    : juce::Slider (element["name"].toString())
{
    using namespace GuiAttributes;

    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setSliderStyle (juce::Slider::LinearVertical);
    setRange (0.0, 1.0, 0.0);
    setValue (0.0, juce::dontSendNotification);
    setMouseDragSensitivity (250);
    setVelocityBasedMode (false);
    setPopupMenuEnabled (false);
    setSliderSnapsToMousePosition (!readBool (element, "dragOnly"));

    const auto thumbName = readText (element, "thumb");
    thumb = thumbName.isEmpty() ? juce::Image() : skin.getImage (thumbName);

    if (readText (element, "style") == "Horizontal")
    {
        orientation = 1;
        setSliderStyle (juce::Slider::LinearHorizontal);
    }

    setTopLeftPosition (readInt (element, "x"), readInt (element, "y"));

    // The cross-axis size comes from the thumb image, so without a thumb it is 0 and the
    // placeholder below is shown.
    if (isHorizontalSlider())
        setSize (readInt (element, "w"), thumb.getHeight());
    else
        setSize (thumb.getWidth(), readInt (element, "h"));

    if (getWidth() <= 0 || getHeight() <= 0)
        showPlaceholder (*this, sliderIcon, 60, 60);

    attachFromElement (element, skin.getParameterManager());
    // The member look-and-feel is installed here and detached in the destructor before it is
    // destroyed.
    setLookAndFeel (&lookAndFeel);
    attachContainer (element, *this);
}

ImgSlider::~ImgSlider() { setLookAndFeel (nullptr); }

bool ImgSlider::acceptsParameter (const Parameter* parameter)
{
    return dynamic_cast<const FloatParameter*> (parameter) != nullptr
           || dynamic_cast<const IntParameter*> (parameter) != nullptr
           || dynamic_cast<const BoolParameter*> (parameter) != nullptr;
}

void ImgSlider::parameterAdded (Parameter& parameter)
{
    if (&parameter != getParameter (0))
        return;

    if (auto* intParameter = dynamic_cast<IntParameter*> (&parameter))
    {
        integerMode = true;
        // The range and step come from the parameter, and integer mode makes frames and writes use
        // whole numbers.
        setRange (intParameter->getMinimum(), intParameter->getMaximum(), 1.0);
    }
    else if (dynamic_cast<BoolParameter*> (&parameter) != nullptr)
    {
        integerMode = true;
        setRange (0.0, 1.0, 1.0);
    }
}

void ImgSlider::parameterValueChanged (Parameter& parameter)
{
    if (&parameter != getParameter (0))
        return;

    // Integer mode takes the raw int value and float mode the normalised one; dontSendNotification
    // keeps the change from being written back.
    setValue (integerMode ? (double)parameter.getIntValue() : (double)parameter.getNormalisedValue(),
              juce::dontSendNotification);
}

int ImgSlider::getNumFrames() const
{
    if (integerMode)
        return (int)(getMaximum() - getMinimum()) + 1;

    return juce::jmax (1, isHorizontalSlider() ? getWidth() : getHeight());
}

int ImgSlider::getFrameIndex() const
{
    if (integerMode)
        return juce::roundToInt (getValue());

    const auto range = getMaximum() - getMinimum();
    const auto proportion = range > 0.0 ? (getValue() - getMinimum()) / range : 0.0;
    // Example: a 101-pixel-high slider at value 0.5 gives frame roundToInt(100 * 0.5) = 50.
    return juce::roundToInt ((getNumFrames() - 1) * proportion);
}

bool ImgSlider::setFrameIndex (int index)
{
    const auto n = getNumFrames();

    if (integerMode)
        setValue (index, juce::sendNotificationAsync);
    else
        setValue (getMinimum() + (n > 1 ? (double)index / (n - 1) : 0.0) * (getMaximum() - getMinimum()),
                  juce::sendNotificationAsync);

    return true;
}

void ImgSlider::valueChanged()
{
    // Float mode writes the slider value directly as the normalised value, which relies on the 0
    // to 1 range set at construction.
    if (integerMode)
        setIntValue (nullptr, juce::roundToInt (getValue()));
    else
        setNormalisedValue (nullptr, (float)getValue());

    notifyUserChange();
}

void ImgSlider::startedDragging() { beginGesture (nullptr); }
void ImgSlider::stoppedDragging() { endGesture (nullptr); }

void ImgSlider::mouseDown (const juce::MouseEvent& event)
{
    // Mouse events reach juce::Slider only while Press gives this widget the event.
    if (press.begin (event))
        juce::Slider::mouseDown (event);
}

void ImgSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (press.isWidgetOwned())
        juce::Slider::mouseDrag (event);
}

void ImgSlider::mouseUp (const juce::MouseEvent& event)
{
    if (press.end())
        juce::Slider::mouseUp (event);
}

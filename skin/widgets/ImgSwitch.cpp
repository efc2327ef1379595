/*
 * Maps an integer parameter onto the frames of an image strip and back. The constructor reads the
 * element, then works out the usable frame range and the active zone before attaching, so
 * parameterAdded can set the slider's range before the first updateFrame. A value arrives either
 * from the parameter (parameterValueChanged, without notification) or from the slider
 * (valueChanged, which writes the parameter); both paths pick the frame through frameForValue.
 * Rotary stepping moves by one value at a time, and mouse events pass through Press before the
 * slider sees them.
 */
#include "skin/widgets/ImgSwitch.h"

#include "parameters/ParameterTypes.h"
#include "skin/GuiAttributes.h"
#include "skin/Skin.h"

#include <cmath>

// For linear styles the toolkit insets the drag travel by this radius at each end.
int ImgSwitch::LF::getSliderThumbRadius (juce::Slider&) { return thumbSize / 2; }

ImgSwitch::ImgSwitch (const juce::ValueTree& element, Skin& skin)
    : juce::Slider (element["name"].toString())
{
    using namespace GuiAttributes;

    setLookAndFeel (&lookAndFeel);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // Continuous 0..1 until an integer parameter supplies its own range with a step of 1.
    setRange (0.0, 1.0, 0.0);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setVelocityBasedMode (false);
    setPopupMenuEnabled (false);
    setTopLeftPosition (readInt (element, "x"), readInt (element, "y"));

    // Without an image a 60 x 60 placeholder icon is shown.
    if (!loadImage (element, skin))
        showPlaceholder (*this, switchIcon, 60, 60);

    if (element.hasProperty ("style"))
    {
        const auto styleName = readText (element, "style");
        // Any style other than "Vertical" or "Horizontal" selects the rotary style.
        style = styleName == "Vertical" ? verticalStyle : styleName == "Horizontal" ? horizontalStyle : rotaryStyle;
        setSliderStyle (style == verticalStyle     ? juce::Slider::LinearVertical
                        : style == horizontalStyle ? juce::Slider::LinearHorizontal
                                                   : juce::Slider::RotaryVerticalDrag);
    }

    noDrag = readBool (element, "noDrag");
    extraFrame = readBool (element, "imgHasExtraFrame");
    // A negative thumb size becomes 0.
    lookAndFeel.thumbSize = juce::jmax (0, readInt (element, "thumb"));

    if (element.hasProperty ("imgFrames"))
        givenFrames = parseRange (readText (element, "imgFrames"));

    if (element.hasProperty ("border"))
    {
        juce::StringArray parts;
        parts.addTokens (readText (element, "border"), ";", {});
        // Two pixel margins separated by ';': the one before the active zone and the one after it.
        borderStart = parseInt (parts[0]);
        borderEnd = parseInt (parts[1]);
    }

    // Both calls need the loaded strip. Attaching comes afterwards so the parameter's range is in
    // place before the first updateFrame.
    updateFrameRange();
    updateActiveZone();
    attachFromElement (element, skin.getParameterManager());
    attachContainer (element, *this);
    updateFrame();
}

// Clears the look-and-feel before the member it points to is destroyed.
ImgSwitch::~ImgSwitch() { setLookAndFeel (nullptr); }

bool ImgSwitch::acceptsParameter (const Parameter* parameter)
{
    return dynamic_cast<const IntParameter*> (parameter) != nullptr;
}

void ImgSwitch::parameterAdded (Parameter& parameter)
{
    // Only the first bound parameter sets the range, and the step of 1 keeps the slider on whole
    // values.
    if (auto* intParameter = dynamic_cast<IntParameter*> (&parameter); intParameter == getParameter (0))
        setRange (intParameter->getMinimum(), intParameter->getMaximum(), 1.0);
}

void ImgSwitch::parameterValueChanged (Parameter& parameter)
{
    if (&parameter != getParameter (0))
        return;

    // Because there is no notification, valueChanged does not run: the value is not written back
    // to the parameter, so the frame is updated here instead.
    setValue (parameter.getIntValue(), juce::dontSendNotification);
    updateFrame();
}

void ImgSwitch::updateFrameRange()
{
    const auto last = juce::jmax (0, getNumFrames() - 1);
    const auto first = givenFrames.getStart();
    const auto end = givenFrames.getEnd();

    // An empty given range means every frame is used.
    if (first == end)
    {
        clampedFrames = {0, last};
        return;
    }

    // Document numbers count from 1. Example: with 10 frames and a given range of 2..5, start is 1
    // and the end is jlimit (0, 9, 4) = 4, so frames 1 to 4 are used. A start out of range is
    // pinned to 0 or to the last frame, and the end never comes before the start.
    const auto start = first <= 0 ? 0 : first > getNumFrames() ? last : first - 1;
    clampedFrames = {start, juce::jmax (start, juce::jlimit (0, last, end - 1))};
}

bool ImgSwitch::usesFrameRange() const noexcept
{
    // Linear styles, and rotary ones without imgFrames, step through frames the way the base class
    // does.
    return style == rotaryStyle && givenFrames.getStart() != givenFrames.getEnd();
}

void ImgSwitch::updateActiveZone()
{
    // The rotary and vertical styles both measure along the frame height.
    const auto length = (double)(style == horizontalStyle ? strip.getFrameWidth() : strip.getFrameHeight());
    const auto active = length - borderStart - borderEnd;

    // Margins that leave no active zone are ignored rather than dividing by nothing.
    if (length <= 0.0 || active <= 0.0)
    {
        startProportion = 0.0;
        scale = 1.0;
        return;
    }

    // Example: a height of 100 with border "10;20" leaves 70 active, so startProportion is 0.1 and
    // scale is about 1.43. A proportion of 0.1 then gives the minimum and 0.8 gives the maximum.
    startProportion = borderStart / length;
    scale = length / active;
}

double ImgSwitch::proportionOfLengthToValue (double proportion)
{
    const auto value = getMinimum() + (proportion - startProportion) * scale * (getMaximum() - getMinimum());
    return juce::jlimit (getMinimum(), getMaximum(), value);
}

double ImgSwitch::valueToProportionOfLength (double value)
{
    const auto range = getMaximum() - getMinimum();
    // This is the inverse of proportionOfLengthToValue; when the range is empty, every value maps
    // to the start of the active zone.
    return range > 0.0 ? (value - getMinimum()) / range / scale + startProportion : startProportion;
}

int ImgSwitch::frameForValue() const
{
    const auto n = getNumFrames();
    const auto range = getMaximum() - getMinimum();
    const auto proportion =
        range > 0.0 ? (juce::jlimit (getMinimum(), getMaximum(), getValue()) - getMinimum()) / range : 0.0;

    if (style == rotaryStyle)
        return juce::roundToInt (clampedFrames.getStart() + proportion * clampedFrames.getLength());

    // The extra last frame is kept for the disabled state.
    if (extraFrame && !isEnabled())
        return n - 1;

    // Example: 3 frames with no extra frame and a range of 0..2. Value 1 gives a proportion of 0.5
    // and round (0.5 * 2) = 1. With an extra frame, values spread over frames 0 to n - 2 only.
    return juce::roundToInt (proportion * (n - 2 + (extraFrame ? 0 : 1)));
}

void ImgSwitch::updateFrame() { setFrameIndex (frameForValue()); }

int ImgSwitch::previousFrameIndex() const
{
    if (!usesFrameRange())
        return ImageStripComponent::previousFrameIndex();

    return juce::jlimit (clampedFrames.getStart(), clampedFrames.getEnd(), getFrameIndex() - 1);
}

int ImgSwitch::nextFrameIndex() const
{
    if (!usesFrameRange())
        return ImageStripComponent::nextFrameIndex();

    return juce::jlimit (clampedFrames.getStart(), clampedFrames.getEnd(), getFrameIndex() + 1);
}

int ImgSwitch::valueForFrame (int frame) const
{
    const auto frames = clampedFrames.getLength();
    const auto proportion = frames > 0 ? (double)(frame - clampedFrames.getStart()) / frames : 0.0;
    // This is the inverse of the rotary mapping in frameForValue.
    return juce::roundToInt (getMinimum() + proportion * (getMaximum() - getMinimum()));
}

int ImgSwitch::frameForSteppedValue (int value) const
{
    const auto range = getMaximum() - getMinimum();
    const auto clamped = juce::jlimit (getMinimum(), getMaximum(), (double)value);
    const auto proportion = range > 0.0 ? (clamped - getMinimum()) / range : 0.0;
    return juce::roundToInt (clampedFrames.getStart() + proportion * clampedFrames.getLength());
}

int ImgSwitch::stepBackIndex() const
{
    if (!usesFrameRange())
        return previousFrameIndex();

    // Steps one value, not one frame. Example: frames 0..8 with a range of 0..4. Frame 2 is value
    // 1, so stepping back gives value 0, which is frame 0; stepping forward gives value 2, which
    // is frame 4.
    return frameForSteppedValue (valueForFrame (getFrameIndex()) - 1);
}

int ImgSwitch::stepForwardIndex() const
{
    if (!usesFrameRange())
        return nextFrameIndex();

    return frameForSteppedValue (valueForFrame (getFrameIndex()) + 1);
}

void ImgSwitch::valueChanged()
{
    // The frame is updated first, then the rounded value goes to the parameter, then the user
    // change is announced.
    updateFrame();
    setIntValue (nullptr, juce::roundToInt (getValue()));
    notifyUserChange();
}

// Each drag is wrapped in a parameter gesture.
void ImgSwitch::startedDragging() { beginGesture (nullptr); }
void ImgSwitch::stoppedDragging() { endGesture (nullptr); }

void ImgSwitch::enablementChanged()
{
    juce::Slider::enablementChanged();

    // Only the extra frame depends on enablement.
    if (extraFrame)
    {
        updateFrame();
        repaint();
    }
}

void ImgSwitch::mouseDown (const juce::MouseEvent& event)
{
    // Press decides whether the slider gets this press; mouseDrag and mouseUp follow that
    // decision.
    if (press.begin (event))
        juce::Slider::mouseDown (event);
}

void ImgSwitch::mouseDrag (const juce::MouseEvent& event)
{
    // noDrag blocks dragging only for the linear styles.
    if (!press.isWidgetOwned() || (noDrag && style != rotaryStyle))
        return;

    juce::Slider::mouseDrag (event);
}

void ImgSwitch::mouseUp (const juce::MouseEvent& event)
{
    if (press.end())
        juce::Slider::mouseUp (event);
}

void ImgSwitch::paint (juce::Graphics& g) { paintFrame (g); }

void ImgSwitch::imageChanged()
{
    // The component takes the size of one frame. The frame range and active zone depend on the
    // strip's frame count and size, so both are recomputed.
    setSize (strip.getFrameWidth(), strip.getFrameHeight());
    updateFrameRange();
    updateActiveZone();
    repaint();
}

void ImgSwitch::frameChanged() { repaint(); }

/*
 * Builds a mixer from a skin element: a background, a slider strip, an optional display strip, and
 * one ImgAnim column (with a display when a display strip loaded) per parameter. An invisible
 * MasterSlider covering the columns receives the mouse, turns height into a 0 to 1 value, and
 * forwards press, drag and release in mixer coordinates. press picks a column, drag writes the
 * value to every column between the previous and current one, and write switches the open gesture
 * to each parameter it sets. release ends open gestures and clears the sweep state; outside
 * changes set the matching column's and display's frames.
 */
#include "skin/widgets/ImgMixer.h"

#include "skin/GuiAttributes.h"
#include "skin/Skin.h"

#include <cmath>

ImgMixer::MasterSlider::MasterSlider (ImgMixer& owner)
    : juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox)
    , mixer (owner)
{
    setRange (0.0, 1.0, 0.0);
    setPopupMenuEnabled (false);
}

void ImgMixer::MasterSlider::mouseDown (const juce::MouseEvent& event)
{
    if (!mousePress.begin (event))
        return;

    juce::Slider::mouseDown (event);
    // The base slider handles the event first, so the master value already reflects it when press
    // reads it.
    mixer.press (event.getEventRelativeTo (&mixer));
}

void ImgMixer::MasterSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (!mousePress.isWidgetOwned())
        return;

    juce::Slider::mouseDrag (event);
    mixer.drag (event.getEventRelativeTo (&mixer));
}

void ImgMixer::MasterSlider::mouseUp (const juce::MouseEvent& event)
{
    if (!mousePress.end())
        return;

    juce::Slider::mouseUp (event);
    mixer.release();
}

//==============================================================================
ImgMixer::ImgMixer (const juce::ValueTree& element, Skin& skin)
    : juce::Component (element["name"].toString())
{
    using namespace GuiAttributes;

    // A negative thumb attribute becomes 0; half the size is the slider's thumb radius.
    masterLookAndFeel.thumbSize = juce::jmax (0, readInt (element, "thumb"));
    masterSlider.setLookAndFeel (&masterLookAndFeel);
    addAndMakeVisible (masterSlider);

    setTopLeftPosition (readInt (element, "x"), readInt (element, "y"));

    const auto backgroundName = readText (element, "background");
    // An empty name gives an invalid image, and the size then comes from the w and h attributes.
    background = backgroundName.isEmpty() ? juce::Image() : skin.getImage (backgroundName);

    if (background.isValid())
        setSize (background.getWidth(), background.getHeight());
    else
        setSize (readInt (element, "w"), readInt (element, "h"));

    borderGaps = readBool (element, "borderGaps");

    if (readBool (element, "readOnly"))
    {
        masterSlider.setVisible (false);
        // Read-only: the master slider is hidden and neither the mixer nor its children take
        // clicks, so the columns only show values.
        setInterceptsMouseClicks (false, false);
    }

    loadStrip (skin, element, "slider");
    loadStrip (skin, element, "display");
    attachFromList (element.getChildWithName ("parameters"), skin.getParameterManager());
    // Brings the master slider back over any child added after it, so it keeps receiving the mouse
    // over the columns.
    masterSlider.toFront (false);

    // The placeholder appears only without a background and without a slider strip that has at
    // least one column.
    if (!background.isValid() && !(sliderStrip.hasImage() && !columns.isEmpty()))
        showPlaceholder (*this, mixerIcon, 100, 100);

    updateSize();
    attachContainer (element, *this);
}

ImgMixer::~ImgMixer() { masterSlider.setLookAndFeel (nullptr); }

bool ImgMixer::stripLoaded (const juce::Identifier& attribute, const ImageStrip& strip)
{
    if (attribute == juce::Identifier ("slider"))
        return sliderStrip.set (strip.getImage(), strip.getNumFrames());

    if (attribute == juce::Identifier ("display"))
    {
        // parameterAdded creates displays only when this is true, and the constructor loads the
        // strips before attachFromList.
        hasDisplays = strip.hasImage();
        return displayStrip.set (strip.getImage(), strip.getNumFrames());
    }

    return false;
}

void ImgMixer::parameterAdded (Parameter& parameter)
{
    // Columns are built from sliderStrip's image and frame count and ignore the mouse, which goes
    // to the master slider.
    auto* column = columns.add (std::make_unique<ImgAnim> (parameter.getName(), sliderStrip));
    column->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (column);

    if (hasDisplays)
    {
        auto* display = displays.add (std::make_unique<ImgAnim> (parameter.getName(), displayStrip));
        display->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (display);
    }

    updateSize();
}

void ImgMixer::parameterValueChanged (Parameter& parameter)
{
    // Every matching index is updated, so a parameter listed twice moves each of its columns;
    // displays[i] is null past the end of the OwnedArray, so columns without a display are
    // skipped.
    for (int i = 0; i < getNumParameters(); ++i)
    {
        if (getParameter (i) == &parameter)
        {
            if (auto* column = columns[i])
                column->setFrameFromProportion (parameter.getNormalisedValue());

            if (auto* display = displays[i])
                display->setFrameFromProportion (parameter.getNormalisedValue());
        }
    }
}

void ImgMixer::updateSize()
{
    const auto frameWidth = juce::jmax (sliderStrip.getFrameWidth(), displayStrip.getFrameWidth());
    // The size only grows: e.g. 8 columns of 20-pixel frames need at least 160 pixels of width.
    const auto width = juce::jmax (getWidth(), background.getWidth(), columns.size() * frameWidth);
    const auto height =
        juce::jmax (getHeight(), background.getHeight(), sliderStrip.getFrameHeight() + displayStrip.getFrameHeight());
    setSize (width, height);
    resized();
}

void ImgMixer::resized()
{
    const auto count = columns.size();
    const auto frameWidth = juce::jmax (sliderStrip.getFrameWidth(), displayStrip.getFrameWidth());
    // One gap between neighbouring columns plus one at each border when borderGaps is set.
    // Example: width 200, 4 columns of 40 pixels with borderGaps gives 5 gaps of 8, so x = 8, 56,
    // 104, 152; without them 3 gaps of 13.33 give x = 0, 53, 107, 160.
    const auto gaps = count + 2 * (borderGaps ? 1 : 0) - 1;
    const auto gap = count >= 2 && gaps > 0 ? (double)(getWidth() - count * frameWidth) / gaps : 0.0;

    for (int i = 0; i < count; ++i)
    {
        const auto x = count >= 2 ? juce::roundToInt ((borderGaps ? gap : 0.0) + i * (gap + frameWidth)) : 0;
        columns[i]->setTopLeftPosition (x, 0);

        if (auto* display = displays[i])
            display->setTopLeftPosition (x, getHeight() - displayStrip.getFrameHeight());
    }

    // Covers the full width and the slider strip's frame height, or the whole mixer when there is
    // no strip.
    masterSlider.setBounds (0, 0, getWidth(), sliderStrip.hasImage() ? sliderStrip.getFrameHeight() : getHeight());
}

int ImgMixer::columnAt (float x) const
{
    const auto count = columns.size();

    if (count == 0 || getWidth() <= 0)
        return -1;

    // Example: width 200 with 4 columns, x = 130 gives floor(4 * 130 / 200) = 2; positions outside
    // the mixer clamp to the first or last column.
    return juce::jlimit (0, count - 1, (int)std::floor ((float)count * x / (float)getWidth()));
}

void ImgMixer::write (int column, float value)
{
    auto* parameter = getParameter (column);

    if (parameter == nullptr)
        return;

    // One column's gesture at a time: the sweep ends the one it leaves.
    if (parameter != gestureParameter)
    {
        if (gestureParameter != nullptr)
            endGesture (gestureParameter);

        gestureParameter = parameter;
    }

    beginGesture (parameter);

    setNormalisedValue (parameter, value);
    notifyUserChange();
}

void ImgMixer::press (const juce::MouseEvent& event)
{
    activeColumn = columnAt (event.position.x);

    if (activeColumn < 0)
        return;

    sweeping = true;
    // With Alt the pressed column's current value is carried through the sweep; otherwise the
    // master value at the press height is used.
    sweepValue =
        event.mods.isAltDown() ? getParameter (activeColumn)->getNormalisedValue() : (float)masterSlider.getValue();
    write (activeColumn, sweepValue);
}

void ImgMixer::drag (const juce::MouseEvent& event)
{
    if (activeColumn < 0)
        return;

    // Once Command is seen, sweeping stays off until the next press, and only the pressed column
    // follows the master value.
    if (event.mods.isCommandDown())
        sweeping = false;

    if (!sweeping)
    {
        write (activeColumn, (float)masterSlider.getValue());
        return;
    }

    const auto column = columnAt (event.position.x);

    if (!event.mods.isAltDown())
        sweepValue = (float)masterSlider.getValue();

    // Writes each column from the previous one to the current one inclusive, so a fast move skips
    // none: moving from 1 to 4 writes 1, 2, 3, 4, and from 4 to 2 writes 4, 3, 2.
    const auto step = column >= activeColumn ? 1 : -1;

    for (int c = activeColumn;; c += step)
    {
        write (c, sweepValue);

        if (c == column)
            break;
    }

    activeColumn = column;
}

void ImgMixer::release()
{
    activeColumn = -1;
    sweeping = false;

    // Ends the gestures still open before forgetting the current gesture parameter, so the next
    // press starts fresh.
    endOpenGestures();
    gestureParameter = nullptr;
}

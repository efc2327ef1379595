/*
 * A fixed-width numeric display edited with the mouse. setup normalises the range, derives the
 * integer digits and decimals from it, builds the shadow text and calls layOut, which measures the
 * column boundaries (sign, integers, point, decimals) in the font and sizes the component;
 * renderText turns the value into text with blank leading zeros. setValue clamps and, when asked,
 * notifies the parameter and listeners. A press picks a step from those boundaries with getStepAt,
 * and drags and the wheel feed setValue between beginGesture and endGesture.
 */
#include "skin/widgets/NumericDisplay.h"

#include "parameters/ParameterTypes.h"
#include "skin/FontElement.h"
#include "skin/GuiAttributes.h"
#include "skin/Skin.h"

#include <cmath>

namespace
{
// Beyond these a double no longer holds every digit, and no display has room for them.
constexpr int maxIntegerDigits = 15;
constexpr int maxDecimals = 6;
// All places together stay within the integers a double holds exactly.
constexpr int maxPlaces = 15;

/** How many digits follow the decimal point in a number's text. */
int decimalsInText (const juce::String& text)
{
    const auto point = text.indexOfChar ('.');

    if (point < 0)
        return 0;

    // The digits run until the first non-digit: "-12.50" gives 2, "3.5e2" gives 1.
    return text.substring (point + 1).initialSectionContainingOnly ("0123456789").length();
}
} // namespace

NumericDisplay::NumericDisplay (const juce::String& name)
    : juce::Component (name)
{
    // The defaults, 0 decimals over 0..100, give three integer digits.
    setup (decimals, minimum, maximum);
}

NumericDisplay::NumericDisplay (const juce::ValueTree& element, Skin& skin)
    : juce::Component (element["name"].toString())
{
    using namespace GuiAttributes;

    setTopLeftPosition (readInt (element, "x"), readInt (element, "y"));

    const auto fontElement = element.getChildWithName ("font");

    if (fontElement.isValid())
        font = readFontElement (fontElement, skin);

    readTextWidgetColours (*this, element);

    continuous = readBool (element, "continous");

    if (!attachFromElement (element, skin.getParameterManager()))
    {
        const auto minText = readText (element, "min");
        const auto maxText = readText (element, "max");
        // The more precise of the two texts decides: "0" and "9.99" give 2 decimals.
        setup (juce::jmax (decimalsInText (minText), decimalsInText (maxText)),
               Parameter::parseNumberText (minText),
               Parameter::parseNumberText (maxText));
        setValue (minimum, false);
    }

    attachContainer (element, *this);
}

NumericDisplay::~NumericDisplay() = default;

void NumericDisplay::addListener (Listener* listener) { listeners.addIfNotAlreadyThere (listener); }
void NumericDisplay::removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

int NumericDisplay::decimalsForValueFormat (int valueFormat)
{
    switch (valueFormat)
    {
        case 2:
            return 1;
        case 3:
            return 2;
        case 4:
            return 0;
        case 5:
            return 1;
        case 6:
            return 2;
        case 7:
            return 3;
        default:
            return 0;
    }
}

void NumericDisplay::setup (int newDecimals, double a, double b)
{
    // Non-finite bounds (from a damaged document) read as 0.
    a = std::isfinite (a) ? a : 0.0;
    b = std::isfinite (b) ? b : 0.0;
    // Bounds are held within ±999999999999999, the largest fifteen-digit number.
    const auto limit = std::pow (10.0, maxIntegerDigits) - 1.0;
    minimum = juce::jlimit (-limit, limit, juce::jmin (a, b));
    maximum = juce::jlimit (-limit, limit, juce::jmax (a, b));
    const auto largest = std::floor (juce::jmax (std::abs (minimum), std::abs (maximum)));
    // A range of -5..250 gives 250 and 3 digits; 0..0.5 floors to 0, which still takes 1 digit.
    integerDigits = juce::jlimit (1, maxIntegerDigits, juce::String ((juce::int64)largest).length());
    // The decimals are capped so all places stay within 15: twelve integer digits leave at most 3
    // decimals.
    decimals = juce::jlimit (0, juce::jmin (maxDecimals, maxPlaces - integerDigits), newDecimals);

    // A range of -5..250 with one decimal gives "8888.8": the sign column shows as an 8 too.
    shadowText = juce::String::repeatedString ("8", integerDigits + (minimum < 0.0 ? 1 : 0));

    if (decimals > 0)
        shadowText << "." << juce::String::repeatedString ("8", decimals);

    layOut();
    // The old value is clamped into the new range before it is rendered.
    value = juce::jlimit (minimum, maximum, value);
    renderText();
    repaint();
}

void NumericDisplay::layOut()
{
    // Column boundaries are measured with 9s, one boundary after each column, for getStepAt to map
    // presses onto.
    signEnd = minimum < 0.0 ? font.getStringWidthFloat ("-") : 0.0f;
    integerEnd = signEnd + font.getStringWidthFloat (juce::String::repeatedString ("9", integerDigits));
    pointEnd = integerEnd + font.getStringWidthFloat (".");
    textWidth =
        decimals > 0 ? pointEnd + font.getStringWidthFloat (juce::String::repeatedString ("9", decimals)) : integerEnd;
    setSize ((int)std::ceil (textWidth), (int)std::ceil (font.getHeight()));
}

void NumericDisplay::setFont (const juce::Font& newFont)
{
    if (font == newFont)
        return;

    font = newFont;
    layOut();
    repaint();
}

void NumericDisplay::setValue (double newValue, bool notify)
{
    // A NaN or infinite value becomes the minimum.
    newValue = std::isfinite (newValue) ? juce::jlimit (minimum, maximum, newValue) : minimum;

    // An equal value, after clamping, changes nothing and notifies no one, so drag events that
    // land on the same step stay silent.
    if (newValue != value)
    {
        value = newValue;

        if (notify)
        {
            ParameterController::setValue (nullptr, (float)value);
            notifyUserChange();
            tellListeners();
        }

        renderText();
        repaint();
    }
}

void NumericDisplay::renderText()
{
    const auto places = integerDigits + decimals;
    const auto largest = std::pow (10.0, places) - 1.0;
    // A value rounding up past the last digit (9.96 on one digit and one decimal) shows the largest number.
    const auto scaled = (juce::int64)juce::jmin (largest, std::round (std::abs (value) * std::pow (10.0, decimals)));
    // Three integer digits and one decimal with 5.2: scaled 52 pads to "0052" and renders as "
    // 5.2". The last integer digit always shows, so 0.5 reads "  0.5".
    const auto digits = juce::String (scaled).paddedLeft ('0', places);

    valueText.clear();

    if (minimum < 0.0)
        valueText << (value < 0.0 ? "-" : " ");

    bool leading = true;

    for (int i = 0; i < places; ++i)
    {
        if (i == integerDigits)
            valueText << ".";

        const auto digit = digits[i];

        if (leading && digit == '0' && i < integerDigits - 1)
        {
            valueText << " ";
            continue;
        }

        leading = false;
        valueText << digit;
    }
}

void NumericDisplay::tellListeners()
{
    // Walking backwards and checking the size each time keeps the index valid when a listener
    // removes itself or another listener during its callback.
    for (int i = listeners.size(); --i >= 0;)
    {
        if (i < listeners.size())
            listeners.getUnchecked (i)->numericDisplayChanged (*this);
    }
}

bool NumericDisplay::acceptsParameter (const Parameter* parameter)
{
    return dynamic_cast<const FloatParameter*> (parameter) != nullptr
           || dynamic_cast<const IntParameter*> (parameter) != nullptr;
}

void NumericDisplay::parameterAdded (Parameter& parameter)
{
    // Integer parameters are tested first and always show no decimals.
    if (auto* stepped = dynamic_cast<IntParameter*> (&parameter))
        setup (0, stepped->getMinimum(), stepped->getMaximum());
    else if (auto* continuousParameter = dynamic_cast<FloatParameter*> (&parameter))
        setup (decimalsForValueFormat (parameter.getValueFormat()),
               continuousParameter->getMinimum(),
               continuousParameter->getMaximum());
}

void NumericDisplay::parameterValueChanged (Parameter& parameter)
{
    // Only the first attached parameter drives the value.
    if (&parameter == getParameter (0))
        setValue (parameter.getValue(), false);
}

double NumericDisplay::getStepAt (float x) const
{
    if (continuous)
        return 1.0;

    int digit = 0;

    // With 3 integer digits between 8 and 38 pixels, x = 20 maps to 3 × 12 / 30 = 1.2, digit 1,
    // step 10. The sign column maps to the top digit, the point to the first decimal, and anything
    // past an integer-only text to the units.
    if (x < signEnd)
        digit = 0;
    else if (x < integerEnd)
        digit = (int)((float)integerDigits * (x - signEnd) / (integerEnd - signEnd));
    else if (decimals > 0 && x < pointEnd)
        digit = integerDigits;
    else if (decimals > 0)
        digit = integerDigits + (int)((float)decimals * (x - pointEnd) / juce::jmax (1.0f, textWidth - pointEnd));
    else
        digit = integerDigits - 1;

    digit = juce::jlimit (0, integerDigits + decimals - 1, digit);
    // The step is 10 to the power of the place: digit 0 of 3 gives 100, digit 3 (first decimal)
    // gives 0.1.
    return std::pow (10.0, integerDigits - 1 - digit);
}

void NumericDisplay::mouseDown (const juce::MouseEvent& event)
{
    if (!acceptsMouse() || isEditorGesture (event))
        return;

    dragging = true;
    beginGesture (nullptr);
    notifyUserChange();
    valueAtPress = value;
    // The step picked at the press holds for the whole drag.
    step = getStepAt (event.position.x);
}

void NumericDisplay::mouseDrag (const juce::MouseEvent& event)
{
    if (!dragging)
        return;

    // Every 10 pixels upwards is one step up.
    const auto steps = std::trunc ((double)event.getDistanceFromDragStartY() / -10.0);
    setValue (valueAtPress + steps * step, true);
}

void NumericDisplay::mouseUp (const juce::MouseEvent&)
{
    if (!dragging)
        return;

    dragging = false;
    endGesture (nullptr);
    notifyUserChange();
}

void NumericDisplay::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (!acceptsMouse() || event.mods.isAnyMouseButtonDown() || wheel.deltaY == 0.0f)
    {
        // Unused wheel events go to the base Component's handling.
        juce::Component::mouseWheelMove (event, wheel);
        return;
    }

    beginGesture (nullptr);
    // Each wheel event moves by exactly one, whatever its size and whichever digit is under the
    // pointer.
    setValue (value + (wheel.deltaY > 0.0f ? 1.0 : -1.0), true);
    endGesture (nullptr);
    notifyUserChange();
}

void NumericDisplay::paint (juce::Graphics& g)
{
    // A skin that names a background colour gets it, as behind the other text displays.
    fillTextWidgetBackground (g, *this);
    drawTextWidgetLine (
        g, *this, font, getLocalBounds().toFloat(), justification, shadowText, valueText, juce::Colours::black, false);
}

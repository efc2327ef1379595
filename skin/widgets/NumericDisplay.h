#pragma once

#include "skin/widgets/ContainedComponent.h"
#include "skin/widgets/ImageStrip.h"
#include "skin/widgets/ParameterController.h"
#include "skin/widgets/TextDisplay.h"

class Skin;

/** A number of fixed width, edited by dragging its digits: a vertical drag on a digit changes the value by
    one unit of that digit every 10 pixels (with "continuous" dragging always by units). Leading zeros are
    blank, a sign column exists when the range goes below zero, and a shadow of all-lit "8"s can show the
    unlit segments of a segment-display font. The mouse wheel steps by one.
*/
class NumericDisplay : public juce::Component,
                       public AnimatedComponent,
                       public ParameterController,
                       public ContainedComponent
{
public:
    enum ColourIds
    {
        backgroundColourId = TextDisplay::backgroundColourId,
        textColourId = TextDisplay::textColourId,
        shadowColourId = TextDisplay::shadowColourId
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The user changed the value. */
        virtual void numericDisplayChanged (NumericDisplay& display) = 0;
    };

    explicit NumericDisplay (const juce::String& name);
    /** From a "NumericDisplay" element: position, the "font" child, "txtCol", "bkgCol", "shdCol", "continous",
        then "param" (a float or integer parameter gives the range and decimals) or else "min" and "max". */
    NumericDisplay (const juce::ValueTree& element, Skin& skin);
    ~NumericDisplay() override;

    /** Sets the range (either order) and decimals, lays the digits out and sizes the display to them. */
    void setup (int decimals, double minimum, double maximum);
    /** Clamps and stores the value; with notify a change is written to the parameter and reported. */
    void setValue (double newValue, bool notify);
    void setFont (const juce::Font& newFont);
    void setReadOnly (bool shouldBeReadOnly) noexcept { readOnly = shouldBeReadOnly; }
    /** Whether every drag steps by units, wherever it started. */
    void setContinuous (bool shouldBeContinuous) noexcept { continuous = shouldBeContinuous; }

    using ParameterController::addListener;
    using ParameterController::removeListener;
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    double getValue() const noexcept { return value; }
    double getMinimum() const noexcept { return minimum; }
    double getMaximum() const noexcept { return maximum; }
    int getIntegerDigits() const noexcept { return integerDigits; }
    int getDecimals() const noexcept { return decimals; }
    bool isContinuous() const noexcept { return continuous; }
    const juce::Font& getFont() const noexcept { return font; }
    /** The text drawn: sign column, digits with blank leading zeros, point and decimals. */
    const juce::String& getValueText() const noexcept { return valueText; }
    const juce::String& getShadowText() const noexcept { return shadowText; }
    /** The step a press at this x would drag by (10 to the power of the digit's place). */
    double getStepAt (float x) const;

    bool acceptsParameter (const Parameter* parameter) override;
    void parameterAdded (Parameter& parameter) override;
    void parameterValueChanged (Parameter& parameter) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    /** Decimals shown for a float parameter's value format code. */
    static int decimalsForValueFormat (int valueFormat);

private:
    void layOut();
    void renderText();
    bool acceptsMouse() const { return !readOnly && isEnabled(); }
    void tellListeners();

    juce::Array<Listener*> listeners;
    juce::Font font{13.0f};
    int integerDigits = 1;
    int decimals = 0;
    double minimum = 0.0, maximum = 100.0, value = 0.0;
    bool readOnly = false;
    bool continuous = false;
    bool dragging = false;
    double valueAtPress = 0.0;
    double step = 1.0;
    float signEnd = 0.0f, integerEnd = 0.0f, pointEnd = 0.0f, textWidth = 0.0f;
    juce::String valueText, shadowText;
    int justification = juce::Justification::centredLeft;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumericDisplay)
};

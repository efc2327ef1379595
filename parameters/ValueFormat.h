#pragma once

#include <juce_core/juce_core.h>

class Parameter;

/** Display format codes of a parameter and the display texts they produce (Parameter::getDisplayText).

    A parameter's code comes from the "format" attribute of its declaration; names are matched case-sensitively
    and an unknown or absent name means `plain`.
*/
namespace ValueFormat
{
enum Code : int
{
    plain = 0,
    integer = 1,
    decimalNoSign1 = 2,
    decimalNoSign2 = 3,
    decimal = 4,
    decimal1 = 5,
    decimal2 = 6,
    decimal3 = 7,
    decimal1Inf = 8,
    decimalKilo1 = 9,
    decimalKilo2 = 10,
    decimalOrKilo = 11,
    decimalOrKilo1 = 12,
    decimalOrKilo2 = 13,
    significantPlaces2 = 14,
    significantPlaces3 = 15,
    significantPlaces4 = 16,
    crossfade = 17,
    nanosMillis = 18,
    nanosMillisShort = 19,
    numCodes = 20
};

/** The code for a format name of the definition document; `plain` for an unknown name. */
int fromName (const juce::String& name);

/** The definition document's name of a code; empty for `plain` and unknown codes. */
juce::String getName (int code);

/** How many decimals a numeric display shows for this code. */
int getNumDecimals (int code);

/** The parameter's current value in its display format followed by its unit; empty for unknown codes. */
juce::String getDisplayText (const Parameter& parameter);

/** Sets the parameter from a text that a user typed or that getDisplayText produced: the unit may be given or
    left out, the display forms that are not the plain value ("-inf.", "75/25", "1.5k", "1.50 ms") read back
    as the value they show, and every other text goes to the parameter's own text rules (items, words,
    numbers).
*/
void setFromText (Parameter& parameter, const juce::String& text, bool notify);
} // namespace ValueFormat

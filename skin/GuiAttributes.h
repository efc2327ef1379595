#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Readers of the attribute texts of GUI documents. Every reader takes the element and the attribute's name and
    answers the stated default when the attribute is absent; malformed texts read as whatever part of them is
    usable, never as an error.
*/
namespace GuiAttributes
{
/** Integers are limited to this magnitude: no layout needs more, and sums of sizes and insets cannot overflow. */
constexpr int integerLimit = 1 << 20;

/** The leading decimal integer (optional sign); 0 without one. */
int readInt (const juce::ValueTree& element, const juce::Identifier& name, int defaultValue = 0);
int parseInt (const juce::String& text);

/** The leading decimal number; the default when absent. */
float readFloat (const juce::ValueTree& element, const juce::Identifier& name, float defaultValue = 0.0f);

/** True for "true" or "yes" (any letter case, surrounding spaces ignored) or a non-zero integer. */
bool readBool (const juce::ValueTree& element, const juce::Identifier& name, bool defaultValue = false);
bool parseBool (const juce::String& text);

/** The rule of links and gfx attributes: true when the first non-space character is 1, t, T, y or Y. */
bool readLinkBool (const juce::XmlElement& element, const juce::String& name, bool defaultValue);
bool parseLinkBool (const juce::String& text);

/** The integer of an attribute of an element-configured (gfx) control; the default when absent. */
int readXmlInt (const juce::XmlElement& element, const juce::String& name, int defaultValue);

/** Hexadecimal ARGB; characters that are not hexadecimal digits are skipped, so "0x" and "#" are harmless and
    fewer than eight digits give a colour with a low alpha. */
juce::Colour readColour (const juce::ValueTree& element, const juce::Identifier& name, juce::Colour defaultColour = {});
juce::Colour parseColour (const juce::String& text);

/** One of the justification names (flags as juce::Justification); an empty or unknown name is topLeft. */
int readJustification (const juce::ValueTree& element, const juce::Identifier& name, int defaultFlags);
int parseJustification (const juce::String& text);

/** One integer for all four sides, or top;left;bottom;right. */
juce::BorderSize<int> parseInsets (const juce::String& text);

/** One integer a (a..a) or two joined by ";", the smaller first. */
juce::Range<int> parseRange (const juce::String& text);

juce::String readText (const juce::ValueTree& element, const juce::Identifier& name);
} // namespace GuiAttributes

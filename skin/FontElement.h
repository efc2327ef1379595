#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Skin;

/** The tallest font a document may ask for, in unscaled editor pixels. */
constexpr float maxFontHeight = 256.0f;

/** The font a "font" element of a GUI document describes (the child that text widgets read): the TrueType
    resource named by "name" (default "Tahoma"; a name the package does not hold gives the platform's default
    font) at "height" (default 13, at most maxFontHeight), with the extra kerning "kerning" when given.
*/
juce::Font readFontElement (const juce::ValueTree& fontElement, Skin& skin);

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A drawable from SVG text built into the program. The texts are fixed, so one that does not parse is a
    programming error; it then draws nothing rather than leaving a null image.
*/
std::unique_ptr<juce::Drawable> createDrawableFromEmbeddedSvg (const char* svgText);

#pragma once

#include "SkinArtwork.h"

#include <map>

/** The images of the test skin that exercises every element of the GUI document language: the shipped skins'
    artwork for the image-strip controls, plus the strips of the element-configured controls (a bitmap font,
    a three-dimensional multi-state button, a rocker, MIDI channel, note and digit cells) and a few pictures.
    Drawn in one theme, at 100 %.
*/
namespace TestSkinArt
{
/** The images by resource name; a strip's name carries its frame count where its control reads it from there. */
std::map<juce::String, juce::Image> draw (const SkinArtwork& art);

/** The characters of the bitmap font, from its first glyph on. */
constexpr juce::juce_wchar firstGlyph = ' ';
constexpr juce::juce_wchar lastGlyph = '~';
constexpr int glyphWidth = 9;
constexpr int glyphHeight = 14;
} // namespace TestSkinArt

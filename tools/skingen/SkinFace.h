#pragma once

#include "SkinArtwork.h"

/** The face of the shipped skins: the layout of every control, the panel backgrounds and the GUI document that
    ties them to the plug-in's parameters.

    The layout is drawn once in reference pixels (the 100 % skin) and every size scales it, so the skins of one
    theme differ only in pixel density. Each control sits on an 8-pixel grid: a header band with the preset and
    the settings, the sixteen taps as a step sequencer (audible LEDs over sixteen columns, the mixer of the chosen
    edit mode, the tap buttons under them), and four sections below (time grid, master filter, feedback, output).
*/
namespace SkinFace
{
constexpr int referenceWidth = 1180;
constexpr int referenceHeight = 644;

/** The widths the skins are drawn at: 100, 125, 150 and 200 % of the reference width. */
inline const int sizes[] = {1180, 1475, 1770, 2360};

/** The name of the GUI document inside every package. */
inline const char* const documentName = "Main.q7rgui";

/** The font resources every package carries. */
inline const char* const regularFontResource = "fonts/DejaVuSans.ttf";
inline const char* const boldFontResource = "fonts/DejaVuSans-Bold.ttf";

/** Where the generator finds the DejaVu faces and their licence. */
struct FontFiles
{
    juce::File regular, bold, licence;
};

/** The GUI document of one skin, its resources by name (images as pictures, everything else as bytes). */
struct Skin
{
    std::unique_ptr<juce::XmlElement> document;
    std::map<juce::String, juce::Image> images;
};

/** Draws the skin of a theme at a width. */
Skin build (const SkinTheme& theme, int width, const SkinArtwork::Fonts& fonts);

/** Writes a skin's folder: the document, the images as PNG, the font files and their licence. The folder is what
    the package tool packs. */
bool write (const Skin& skin, const FontFiles& fontFiles, const juce::File& folder, juce::String& error);
} // namespace SkinFace

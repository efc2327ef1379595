#include "skin/FontElement.h"

#include "skin/GuiAttributes.h"
#include "skin/Skin.h"

juce::Font readFontElement (const juce::ValueTree& fontElement, Skin& skin)
{
    const auto name = fontElement.hasProperty ("name") ? fontElement["name"].toString() : juce::String ("Tahoma");
    // No text of the editor is taller than a few dozen pixels; a document asking for more only makes every
    // glyph cost megabytes of edge tables to draw.
    const auto height = juce::jlimit (1.0f, maxFontHeight, GuiAttributes::readFloat (fontElement, "height", 13.0f));
    auto font = skin.getFont (name).withHeight (height);

    if (fontElement.hasProperty ("kerning"))
        font.setExtraKerningFactor (GuiAttributes::readFloat (fontElement, "kerning"));

    return font;
}

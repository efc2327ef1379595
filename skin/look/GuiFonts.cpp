/*
 * Builds the two embedded DejaVu typefaces lazily in a singleton and makes fonts from them. When a
 * typeface could not be created, it falls back to a platform font.
 */
#include "skin/look/GuiFonts.h"

#include "BinaryData.h"

JUCE_IMPLEMENT_SINGLETON (GuiFonts)

GuiFonts::GuiFonts()
    : regular (
        juce::Typeface::createSystemTypefaceFor (BinaryData::DejaVuSans_ttf, (size_t)BinaryData::DejaVuSans_ttfSize))
    , bold (juce::Typeface::createSystemTypefaceFor (BinaryData::DejaVuSansBold_ttf,
                                                     (size_t)BinaryData::DejaVuSansBold_ttfSize))
{
}

// Clears the singleton pointer so a later getInstance builds a fresh instance.
GuiFonts::~GuiFonts() { clearSingletonInstance(); }

juce::Typeface::Ptr GuiFonts::getRegularTypeface() { return getInstance()->regular; }

juce::Typeface::Ptr GuiFonts::getBoldTypeface() { return getInstance()->bold; }

juce::Font GuiFonts::getFont (float height, bool useBold)
{
    // getInstance creates the singleton, and with it both typefaces, on the first call.
    auto typeface = useBold ? getBoldTypeface() : getRegularTypeface();

    // A typeface that could not be made from the data falls back to the platform's sans-serif face.
    if (typeface == nullptr)
        return juce::Font (height, useBold ? juce::Font::bold : juce::Font::plain);

    return juce::Font (typeface).withHeight (height);
}

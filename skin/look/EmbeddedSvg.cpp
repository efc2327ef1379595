/*
 * Parses built-in SVG text into a drawable. Unparsable XML asserts in debug builds and yields an
 * empty composite.
 */
#include "skin/look/EmbeddedSvg.h"

std::unique_ptr<juce::Drawable> createDrawableFromEmbeddedSvg (const char* svgText)
{
    if (auto xml = juce::parseXML (juce::String::fromUTF8 (svgText)))
        return juce::Drawable::createFromSVG (*xml);

    jassertfalse;
    return std::make_unique<juce::DrawableComposite>();
}

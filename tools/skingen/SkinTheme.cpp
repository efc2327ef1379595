/*
 * Checks theme colours for legibility and defines the two shipped palettes. contrastRatio applies
 * the sRGB linearisation and WCAG luminance weights to each colour and compares the two results.
 * getTextPairs lists the foreground/background combinations to run through it. light and dark fill
 * every colour field and set the theme's folder.
 */
#include "SkinTheme.h"

namespace
{
double linearChannel (juce::uint8 value)
{
    // Uses the sRGB transfer curve: a linear segment up to 0.04045, then the 2.4 power. Alpha is
    // ignored.
    const auto c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance (juce::Colour c)
{
    return 0.2126 * linearChannel (c.getRed()) + 0.7152 * linearChannel (c.getGreen())
           + 0.0722 * linearChannel (c.getBlue());
}
} // namespace

double SkinTheme::contrastRatio (juce::Colour a, juce::Colour b)
{
    const auto la = relativeLuminance (a);
    const auto lb = relativeLuminance (b);
    // The lighter colour always goes on top, so the ratio is at least 1. White on black gives (1 +
    // 0.05) / (0 + 0.05) = 21.
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}

std::vector<SkinTheme::TextPair> SkinTheme::getTextPairs() const
{
    return {{"text on card", text, card},
            {"caption on card", textDim, card},
            {"caption on window", textDim, window},
            {"text on button", text, control},
            {"text on pressed button", text, controlDown},
            {"unselected choice on track", textDim, track},
            {"text on accent", onAccent, accent},
            {"text on pressed accent", onAccent, accent.darker (0.15f)}};
}

SkinTheme SkinTheme::light()
{
    SkinTheme t;
    // "." marks the default theme, which is drawn directly in the skins folder.
    t.folder = ".";
    t.window = juce::Colour (0xffe3e1dc);
    t.card = juce::Colour (0xfff5f4f1);
    t.cardEdge = juce::Colour (0xffd0ccc4);
    t.text = juce::Colour (0xff1d1e21);
    t.textDim = juce::Colour (0xff55585f);
    t.accent = juce::Colour (0xffc2410c);
    t.onAccent = juce::Colour (0xffffffff);
    t.track = juce::Colour (0xffe4e1db);
    t.control = juce::Colour (0xffe9e7e2);
    t.controlDown = juce::Colour (0xffd9d6cf);
    t.ledOff = juce::Colour (0xffcdc9c1);
    return t;
}

SkinTheme SkinTheme::dark()
{
    SkinTheme t;
    t.folder = "Dark";
    t.window = juce::Colour (0xff16171a);
    t.card = juce::Colour (0xff222428);
    t.cardEdge = juce::Colour (0xff363940);
    t.text = juce::Colour (0xffe9e9eb);
    t.textDim = juce::Colour (0xffa2a6ae);
    t.accent = juce::Colour (0xfff28c38);
    t.onAccent = juce::Colour (0xff17181b);
    t.track = juce::Colour (0xff2e3136);
    t.control = juce::Colour (0xff2d3035);
    t.controlDown = juce::Colour (0xff3a3e45);
    t.ledOff = juce::Colour (0xff3c4047);
    return t;
}

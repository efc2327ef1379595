#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours of one shipped skin theme.

    Each theme has exactly one accent colour: it marks what is on, selected or active (value arcs and bars, lit
    buttons, LEDs), so a musician finds the state of every control by looking for it. Everything else is drawn in
    neutral tones.
*/
struct SkinTheme
{
    /** The theme's folder under the skins folder: "." for the default theme (drawn Light), "Dark" otherwise. */
    juce::String folder;

    juce::Colour window;      // behind the cards
    juce::Colour card;        // sections, header band
    juce::Colour cardEdge;    // hairlines around cards and controls
    juce::Colour text;        // values, names, everything a user reads first
    juce::Colour textDim;     // captions, section headers, unselected choices
    juce::Colour accent;      // the single accent: on, selected, level
    juce::Colour onAccent;    // text and glyphs drawn on the accent
    juce::Colour track;       // empty part of bars, arcs and meters
    juce::Colour control;     // face of buttons and fields
    juce::Colour controlDown; // face of a pressed button
    juce::Colour ledOff;

    /** A text colour together with the background it is drawn on, for the contrast check. */
    struct TextPair
    {
        const char* what;
        juce::Colour foreground, background;
    };

    /** Every combination of text and background the skins draw. */
    std::vector<TextPair> getTextPairs() const;

    static SkinTheme light();
    static SkinTheme dark();
    static std::vector<SkinTheme> all() { return {light(), dark()}; }

    /** WCAG contrast ratio of two opaque colours (1 to 21). */
    static double contrastRatio (juce::Colour a, juce::Colour b);
};

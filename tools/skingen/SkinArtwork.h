#pragma once

#include "SkinTheme.h"

/** Draws the images of one skin (one theme at one size).

    Every image is vector drawing rasterised at the skin's scale, so each size is drawn crisp rather than scaled
    from another. Sizes and positions are given in reference pixels (the 100 % skin, 1180 pixels wide); a strip's
    frames are stacked vertically, each frame exactly the scaled size rounded to whole pixels.
*/
class SkinArtwork
{
public:
    /** The two DejaVu faces the skins carry, read from their TrueType files. */
    struct Fonts
    {
        juce::Typeface::Ptr regular, bold;
        bool load (const juce::File& regularFile, const juce::File& boldFile);
    };

    /** The type sizes of the skins, as em sizes in reference pixels. */
    static constexpr float smallText = 11.0f; // captions, section headers, labels on controls
    static constexpr float bodyText = 13.0f;  // values
    static constexpr float titleText = 18.0f; // product name, preset name

    SkinArtwork (const SkinTheme& theme, float scale, const Fonts& fonts);

    float getScale() const noexcept { return scale; }
    int px (float referencePixels) const { return juce::roundToInt (referencePixels * scale); }

    /** A font of the given em size (reference pixels), bold faces letter-spaced for captions. */
    juce::Font font (float emSize, bool bold) const;
    /** The font height a text widget's "font" child must hold for the em size at this scale. */
    float fontHeightFor (float emSize, bool bold) const;

    using FrameDrawer = std::function<void (juce::Graphics&, int frame, juce::Rectangle<float> bounds)>;

    /** A strip of frames, each drawn in reference coordinates (bounds start at 0, 0). Opaque strips are stored
        without alpha, which halves what a skin has to decode for its largest strips. */
    juce::Image strip (float width, float height, int frames, bool opaque, const FrameDrawer& draw) const;

    juce::Image knob (float diameter) const;                               // 101 frames
    juce::Image toggleButton (const juce::String& label, float w, float h) const; // 4 frames
    juce::Image pushButton (const juce::String& label, float w, float h) const;   // 2 frames
    juce::Image arrowButton (bool pointsLeft, float size) const;            // 2 frames
    juce::Image historyButton (bool redo, float size) const;                // 2 frames: a curved arrow back or on
    /** "A | B": frames 0, 1 with A lit (normal, pressed), 2, 3 with B lit. */
    juce::Image compareSwitch (float w, float h) const;
    /** "A>B" in frames 0, 1 (normal, pressed), "B>A" in frames 2, 3. */
    juce::Image compareCopy (float w, float h) const;
    juce::Image segmentedSwitch (const juce::StringArray& labels, float segment, float h) const;
    /** Rows from top to bottom; frame k lights row (rows - 1 - k), so the top row is the highest value. */
    juce::Image verticalSelector (const juce::StringArray& labelsTopDown, float w, float rowHeight) const;
    juce::Image choicePill (const juce::StringArray& items, float w, float h) const;
    juce::Image led (float size) const;                                     // 2 frames
    juce::Image levelMeter (float w, float h, int frames, bool segmented) const;
    juce::Image padlock (float size) const;                                 // 4 frames
    juce::Image gear (float size) const;                                    // 2 frames: normal, hovered
    juce::Image midiButton (float w, float h) const;                        // 2 states

    /** Mixer columns: a bar on a track. The bar's top follows the same mapping as the mixer's value slider, whose
        track is inset by half the thumb at both ends. */
    enum class BarStyle
    {
        fromBottom,
        fromBottomSegmented,
        fromCentre
    };
    static constexpr int barFrames = 51;
    juce::Image mixerBars (float w, float h, float thumb, BarStyle style, const juce::String& topMark,
                           const juce::String& bottomMark) const;
    /** A stack of cells, cells 0..k lit, with the value text in the bottom cell (delay multiples). */
    juce::Image mixerSteps (float w, float h, const juce::StringArray& values) const;
    /** A stack of cells from bottom to top, only cell k lit (filter types). */
    juce::Image mixerChoices (float w, float h, const juce::StringArray& choicesBottomUp) const;

    /** Draws text in the theme's caption style. */
    void caption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                  juce::Justification justification, juce::Colour colour) const;

    const SkinTheme& theme;

private:
    float scale;
    const Fonts& fonts;
};

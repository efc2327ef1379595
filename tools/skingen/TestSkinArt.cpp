/*
 * Draws every image of the test skin into a map keyed by resource path. The generic control art
 * comes from SkinArtwork, and the file-local helpers add the strips for element-configured
 * controls. Each strip is drawn through art.strip, whose callback receives the frame index and
 * that frame's bounds. Most names carry their frame count after the last "_", which
 * SkinPreview::frameCountOf reads back. glyphs, lamp, rocker, the cell strips and the pictures
 * carry none.
 */
#include "TestSkinArt.h"

namespace
{
/** A display cell: a dark glass with the character in the theme's accent (lit) or a faint grey (unlit). */
void drawCell (const SkinArtwork& art,
               juce::Graphics& g,
               juce::Rectangle<float> b,
               const juce::String& text,
               bool lit,
               float textSize)
{
    // The glass is a fixed dark grey in every theme, so lit and unlit characters keep their
    // contrast whatever the card colour is.
    g.setColour (juce::Colour (0xff1b1d21));
    g.fillRoundedRectangle (b.reduced (0.5f), 2.0f);
    g.setColour (lit ? art.theme.accent.brighter (0.3f) : juce::Colour (0xff4a4e56));
    g.setFont (art.font (textSize, true));
    g.drawText (text, b, juce::Justification::centred, false);
}

/** A strip of display cells, one per text; frame 0 is the disabled look when its text is empty. */
juce::Image cells (const SkinArtwork& art, float w, float h, const juce::StringArray& texts, float textSize)
{
    // Each frame draws its own text. An empty text is drawn as an unlit "-", which gives the
    // disabled look at frame 0. The texts are captured by value, so the callback does not refer
    // back to the caller's array.
    return art.strip (w,
                      h,
                      texts.size(),
                      false,
                      [&art, texts, textSize] (juce::Graphics& g, int k, juce::Rectangle<float> b)
                      { drawCell (art, g, b, texts[k].isEmpty() ? "-" : texts[k], texts[k].isNotEmpty(), textSize); });
}

/** The bitmap font: every glyph in a plain set, then again inverted for the character under the caret. */
juce::Image glyphs (const SkinArtwork& art)
{
    using namespace TestSkinArt;
    // From ' ' to '~' this gives 95 glyphs. The image is 9 pixels wide and 14 × 95 × 2 = 2660
    // tall.
    const auto count = (int)(lastGlyph - firstGlyph) + 1;
    juce::Image image (juce::Image::ARGB, glyphWidth, glyphHeight * count * 2, true);
    juce::Graphics g (image);
    g.setFont (art.font (SkinArtwork::bodyText - 1.0f, false));

    for (int set = 0; set < 2; ++set)
    {
        for (int i = 0; i < count; ++i)
        {
            // Glyph i of set s starts at (s × 95 + i) × 14. The inverted 'A' (i = 33) starts at
            // (95 + 33) × 14 = 1792.
            const juce::Rectangle<int> cell (0, (set * count + i) * glyphHeight, glyphWidth, glyphHeight);
            g.setColour (set == 0 ? juce::Colour (0xff1b1d21) : art.theme.accent.brighter (0.3f));
            g.fillRect (cell);
            g.setColour (set == 0 ? art.theme.accent.brighter (0.3f) : juce::Colour (0xff1b1d21));
            // Wide letters are narrowed to the cell rather than left out.
            g.drawFittedText (juce::String::charToString (firstGlyph + i), cell, juce::Justification::centred, 1, 0.5f);
        }
    }

    return image;
}

/** Three states (off, half, full) of a lamp button, each with a normal and a pressed frame. */
juce::Image lampButton (const SkinArtwork& art)
{
    return art.strip (28.0f,
                      28.0f,
                      6,
                      false,
                      [&art] (juce::Graphics& g, int k, juce::Rectangle<float> b)
                      {
                          // Frames pair up as state × 2 + pressed. Frame 3 is the half-lit state
                          // pressed, and frame 5 the fully lit state pressed.
                          const auto state = k / 2;
                          const bool pressed = (k % 2) == 1;
                          // A pressed frame shifts the face down one pixel, so the button appears
                          // to sink.
                          const auto box = b.reduced (1.5f).translated (0.0f, pressed ? 1.0f : 0.0f);
                          g.setColour (pressed ? art.theme.controlDown : art.theme.control);
                          g.fillRoundedRectangle (box, 4.0f);
                          g.setColour (art.theme.cardEdge.darker (0.2f));
                          g.drawRoundedRectangle (box, 4.0f, 1.0f);
                          const auto lamp = juce::Rectangle<float> (12.0f, 12.0f).withCentre (box.getCentre());
                          g.setColour (state == 0 ? art.theme.ledOff
                                                  : art.theme.accent.withAlpha (state == 1 ? 0.5f : 1.0f));
                          g.fillEllipse (lamp);
                      });
}

/** A vertical rocker: "less" (lower half) pressed, none pressed, "more" (upper half) pressed. */
juce::Image rocker (const SkinArtwork& art)
{
    return art.strip (24.0f,
                      48.0f,
                      3,
                      false,
                      [&art] (juce::Graphics& g, int k, juce::Rectangle<float> b)
                      {
                          const auto box = b.reduced (0.5f);
                          g.setColour (art.theme.cardEdge);
                          g.fillRoundedRectangle (box, 4.0f);

                          for (int half = 0; half < 2; ++half)
                          {
                              const bool more = half == 0;
                              // Half 0 is the upper "more" half and is pressed only in frame 2.
                              // The lower half is pressed only in frame 0, and frame 1 has neither
                              // pressed.
                              const bool pressed = (more && k == 2) || (!more && k == 0);
                              auto area = box.reduced (2.0f);
                              // Each half is one pixel short of half the inner height, which
                              // leaves a two-pixel seam between them.
                              area = more ? area.removeFromTop (area.getHeight() / 2.0f - 1.0f)
                                          : area.removeFromBottom (area.getHeight() / 2.0f - 1.0f);
                              g.setColour (pressed ? art.theme.accent : art.theme.control);
                              g.fillRoundedRectangle (area, 3.0f);
                              juce::Path arrow;
                              const auto c = area.getCentre();
                              // The apex is three pixels above the centre for "more" and three
                              // below for "less", so each arrow points away from the seam.
                              arrow.addTriangle (c.x - 5.0f,
                                                 c.y + (more ? 3.0f : -3.0f),
                                                 c.x + 5.0f,
                                                 c.y + (more ? 3.0f : -3.0f),
                                                 c.x,
                                                 c.y + (more ? -3.0f : 3.0f));
                              g.setColour (pressed ? art.theme.onAccent : art.theme.text);
                              g.fillPath (arrow);
                          }
                      });
}

/** Small pictures: a sine, a square and a saw wave. */
juce::Image wave (const SkinArtwork& art, int shape)
{
    juce::Image image (juce::Image::ARGB, 64, 40, true);
    juce::Graphics g (image);
    g.setColour (art.theme.control);
    g.fillRoundedRectangle (0.5f, 0.5f, 63.0f, 39.0f, 4.0f);
    juce::Path path;

    for (int x = 0; x <= 56; ++x)
    {
        // x from 0 to 56 maps phase from 0 to 2, so every shape shows two cycles. The sine's
        // argument reduces to phase × 2π.
        const auto phase = (float)x / 56.0f * 2.0f;
        float y = 0.0f;

        if (shape == 0)
            y = std::sin (phase * juce::MathConstants<float>::twoPi * 0.5f * 2.0f);
        else if (shape == 1)
            y = std::fmod (phase, 1.0f) < 0.5f ? 1.0f : -1.0f;
        else
            y = 1.0f - 2.0f * std::fmod (phase, 1.0f);

        // y from -1 to 1 maps to 33 down to 7 pixels, inside the 40-pixel picture, with a
        // four-pixel left margin.
        const juce::Point<float> p (4.0f + (float)x, 20.0f - 13.0f * y);
        x == 0 ? path.startNewSubPath (p) : path.lineTo (p);
    }

    g.setColour (art.theme.accent);
    g.strokePath (path, juce::PathStrokeType (2.0f));
    return image;
}
} // namespace

std::map<juce::String, juce::Image> TestSkinArt::draw (const SkinArtwork& art)
{
    std::map<juce::String, juce::Image> images;
    // The card is a single frame with no count in its name, so frameCountOf reads it as 1.
    images["images/card_430x262.png"] = art.strip (430.0f,
                                                   262.0f,
                                                   1,
                                                   false,
                                                   [&art] (juce::Graphics& g, int, juce::Rectangle<float> b)
                                                   {
                                                       g.setColour (art.theme.card);
                                                       g.fillRoundedRectangle (b.reduced (0.5f), 6.0f);
                                                       g.setColour (art.theme.cardEdge);
                                                       g.drawRoundedRectangle (b.reduced (0.5f), 6.0f, 1.0f);
                                                   });
    images["images/knob_101.png"] = art.knob (44.0f);
    images["images/toggle_4.png"] = art.toggleButton ("ON", 60.0f, 22.0f);
    images["images/push_2.png"] = art.pushButton ("TAP", 44.0f, 22.0f);
    images["images/switch_3.png"] = art.segmentedSwitch ({"A", "B", "C"}, 22.0f, 22.0f);
    images["images/led_2.png"] = art.led (18.0f);
    images["images/bars_51.png"] = art.mixerBars (14.0f, 80.0f, 10.0f, SkinArtwork::BarStyle::fromBottom, {}, {});
    images["images/choice_3.png"] = art.choicePill ({"1/4", "1/8", "1/16"}, 60.0f, 22.0f);
    images["images/thumb.png"] = art.strip (22.0f,
                                            12.0f,
                                            1,
                                            false,
                                            [&art] (juce::Graphics& g, int, juce::Rectangle<float> b)
                                            {
                                                g.setColour (art.theme.accent);
                                                g.fillRoundedRectangle (b.reduced (1.0f), 3.0f);
                                                g.setColour (art.theme.onAccent);
                                                g.fillRect (b.getCentreX() - 5.0f, b.getCentreY() - 0.5f, 10.0f, 1.0f);
                                            });

    for (int shape = 0; shape < 3; ++shape)
        images["images/pictures/" + juce::StringArray{"sine", "square", "saw"}[shape] + ".png"] = wave (art, shape);

    images["images/glyphs.png"] = glyphs (art);
    images["images/lamp.png"] = lampButton (art);
    images["images/rocker.png"] = rocker (art);

    // MIDI channel: frame 0 disabled, then "ALL" and the channels 1 to 16.
    juce::StringArray channels{"", "ALL"};

    // This gives 18 frames: disabled, "ALL", then channel n at frame n + 1.
    for (int channel = 1; channel <= 16; ++channel)
        channels.add (juce::String (channel));

    images["images/midichannel.png"] = cells (art, 40.0f, 22.0f, channels, SkinArtwork::bodyText);

    // Note cells: letters (frames 1..7), accidentals ("-" and "#"), octaves 0..10; frame 0 is the disabled look.
    images["images/notes.png"] =
        cells (art, 16.0f, 22.0f, {"", "C", "D", "E", "F", "G", "A", "B", ""}, SkinArtwork::bodyText);
    // The note strip's last empty text gives a second disabled frame, at index 8.
    images["images/tones.png"] = cells (art, 12.0f, 22.0f, {"", "-", "#"}, SkinArtwork::bodyText);
    juce::StringArray octaves{""};

    for (int octave = 0; octave <= 10; ++octave)
        octaves.add (juce::String (octave));

    // The octave strip has 13 frames: disabled, octaves 0 to 10 at frames 1 to 11, and a trailing
    // disabled frame.
    octaves.add ("");
    images["images/octaves.png"] = cells (art, 20.0f, 22.0f, octaves, SkinArtwork::bodyText);

    // Pattern digits: the digit alphabet (a blank, 0-9, C D E F G A B, "#", "-") and "P.".
    juce::StringArray digits{" "};

    // A blank, 10 digits, 7 letters and "#-" make 20 frames. "P." makes 21, the count in the name
    // digit_21. The blank " " is not empty, so it is drawn lit as a space, not as "-".
    for (auto c : juce::String ("0123456789CDEFGAB#-"))
        digits.add (juce::String::charToString (c));

    digits.add ("P.");
    images["images/digit_21.png"] = cells (art, 18.0f, 22.0f, digits, SkinArtwork::bodyText);
    return images;
}

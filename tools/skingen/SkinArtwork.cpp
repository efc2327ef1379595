/*
 * Draws the skin's control images as vertical film strips, one frame per value or state, in a
 * SkinTheme's colours and the two loaded fonts. Fonts::load reads the regular and bold typefaces
 * from files, and a SkinArtwork built from a theme, a scale and those fonts hands each control's
 * frame-drawing lambda to strip. strip stacks the frames top to bottom, clips and offsets each
 * one, and scales the design-unit rectangle onto the frame's pixels, so the lambdas draw at a
 * fixed design size whatever the scale. The frame index k carries the state: a value step, an off,
 * on or pressed combination, or the selected item.
 */
#include "SkinArtwork.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float knobStart = -0.75f * pi; // the value arc sweeps 270 degrees, open at the bottom
constexpr float knobEnd = 0.75f * pi;

// Returns null when the file cannot be read or is empty; the typeface is built from the bytes held
// in memory.
juce::Typeface::Ptr loadTypeface (const juce::File& file)
{
    juce::MemoryBlock data;

    if (!file.loadFileAsData (data) || data.getSize() == 0)
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

juce::Path roundedBox (juce::Rectangle<float> r, float radius)
{
    juce::Path p;
    p.addRoundedRectangle (r, radius);
    return p;
}
} // namespace

// Both files are tried even when the first fails; the result is true only when both typefaces
// loaded.
bool SkinArtwork::Fonts::load (const juce::File& regularFile, const juce::File& boldFile)
{
    regular = loadTypeface (regularFile);
    bold = loadTypeface (boldFile);
    return regular != nullptr && bold != nullptr;
}

SkinArtwork::SkinArtwork (const SkinTheme& t, float s, const Fonts& f)
    : theme (t)
    , scale (s)
    , fonts (f)
{
}

// Bold text at or below smallText gets extra letter spacing of 0.06 of its height; larger or
// regular text keeps the font's own spacing.
juce::Font SkinArtwork::font (float emSize, bool bold) const
{
    juce::Font f (bold ? fonts.bold : fonts.regular);
    f = f.withPointHeight (emSize);

    if (bold && emSize <= smallText)
        f.setExtraKerningFactor (0.06f);

    return f;
}

// The font's height in design units times scale gives the height the text takes in the output
// image.
float SkinArtwork::fontHeightFor (float emSize, bool bold) const
{
    return font (emSize, bold).getHeight() * scale;
}

// Frame k starts k times frameHeight down the image. The lambda always draws inside {0, 0, width,
// height} in design units, and the transform stretches that onto the frame's pixels, so one
// drawing serves every scale.
juce::Image SkinArtwork::strip (float width, float height, int frames, bool opaque, const FrameDrawer& draw) const
{
    const auto frameWidth = px (width);
    const auto frameHeight = px (height);
    // Opaque strips use RGB, which has no alpha; the others are ARGB and cleared first, so
    // whatever a frame does not paint stays transparent.
    juce::Image image (opaque ? juce::Image::RGB : juce::Image::ARGB, frameWidth, frameHeight * frames, !opaque);
    juce::Graphics g (image);

    for (int k = 0; k < frames; ++k)
    {
        // Saving the state per frame undoes the clip, origin and transform after each frame;
        // without it they would add up from frame to frame.
        juce::Graphics::ScopedSaveState state (g);
        // The clip keeps strokes that overhang one frame out of its neighbours.
        g.reduceClipRegion (0, k * frameHeight, frameWidth, frameHeight);
        g.setOrigin (0, k * frameHeight);
        g.addTransform (juce::AffineTransform::scale ((float) frameWidth / width, (float) frameHeight / height));

        // An RGB frame cannot show what lies behind it, so it starts from the card colour.
        if (opaque)
            g.fillAll (theme.card);

        draw (g, k, {0.0f, 0.0f, width, height});
    }

    return image;
}

// Every label uses the small bold font; text wider than its area is not shortened with an
// ellipsis.
void SkinArtwork::caption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                           juce::Justification justification, juce::Colour colour) const
{
    g.setColour (colour);
    g.setFont (font (smallText, true));
    g.drawText (text, area, justification, false);
}

// 101 frames give values 0 to 1 in hundredths: frame 50 is 0.5, whose angle is 0, a pointer
// straight up.
juce::Image SkinArtwork::knob (float diameter) const
{
    return strip (diameter, diameter, 101, false, [this] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const auto centre = b.getCentre();
        // The arc runs 3 units inside the edge so the 3.5-wide stroke stays within the frame.
        const auto arcRadius = b.getWidth() * 0.5f - 3.0f;
        const auto value = k / 100.0f;
        const juce::PathStrokeType arcStroke (3.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

        juce::Path track;
        track.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, knobStart, knobEnd, true);
        g.setColour (theme.cardEdge);
        g.strokePath (track, arcStroke);

        const auto angle = knobStart + value * (knobEnd - knobStart);

        // Frame 0 shows only the track, with no accent arc.
        if (k > 0)
        {
            juce::Path arc;
            arc.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, knobStart, angle, true);
            g.setColour (theme.accent);
            g.strokePath (arc, arcStroke);
        }

        // The body sits 7 units inside the arc, leaving a gap between ring and knob.
        const auto bodyRadius = arcRadius - 7.0f;
        const auto body = juce::Rectangle<float> (bodyRadius * 2.0f, bodyRadius * 2.0f).withCentre (centre);
        g.setGradientFill (juce::ColourGradient (theme.control.brighter (0.08f), centre.x, body.getY(),
                                                 theme.control.darker (0.06f), centre.x, body.getBottom(), false));
        g.fillEllipse (body);
        g.setColour (theme.cardEdge);
        g.drawEllipse (body.reduced (0.5f), 1.0f);

        // sin and -cos turn an angle measured clockwise from the top into a unit vector in y-down
        // coordinates; the pointer runs from 35% of the body radius to 3 units short of its rim.
        const auto direction = juce::Point<float> (std::sin (angle), -std::cos (angle));
        const auto inner = centre + direction * (bodyRadius * 0.35f);
        const auto outer = centre + direction * (bodyRadius - 3.0f);
        g.setColour (theme.text);
        g.drawLine ({inner, outer}, 2.5f);
    });
}

juce::Image SkinArtwork::toggleButton (const juce::String& label, float w, float h) const
{
    // Frames 0 and 1 are off, 2 and 3 on, and odd frames are pressed; only off frames get an
    // outline.
    return strip (w, h, 4, false, [this, label] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const bool on = k >= 2;
        const bool pressed = (k % 2) == 1;
        const auto box = b.reduced (0.5f);

        if (on)
            g.setColour (pressed ? theme.accent.darker (0.15f) : theme.accent);
        else
            g.setColour (pressed ? theme.controlDown : theme.control);

        g.fillPath (roundedBox (box, 4.0f));

        if (!on)
        {
            g.setColour (theme.cardEdge);
            g.strokePath (roundedBox (box, 4.0f), juce::PathStrokeType (1.0f));
        }

        caption (g, label, b, juce::Justification::centred, on ? theme.onAccent : theme.text);
    });
}

juce::Image SkinArtwork::pushButton (const juce::String& label, float w, float h) const
{
    // Frame 0 is up and outlined, frame 1 pressed and filled with the accent; the other buttons
    // below with two frames follow the same order.
    return strip (w, h, 2, false, [this, label] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const auto box = b.reduced (0.5f);
        g.setColour (k == 1 ? theme.accent : theme.control);
        g.fillPath (roundedBox (box, 4.0f));

        if (k == 0)
        {
            g.setColour (theme.cardEdge);
            g.strokePath (roundedBox (box, 4.0f), juce::PathStrokeType (1.0f));
        }

        caption (g, label, b, juce::Justification::centred, k == 1 ? theme.onAccent : theme.text);
    });
}

juce::Image SkinArtwork::arrowButton (bool pointsLeft, float size) const
{
    return strip (size, size, 2, false, [this, pointsLeft] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const auto box = b.reduced (0.5f);
        g.setColour (k == 1 ? theme.accent : theme.control);
        g.fillPath (roundedBox (box, 4.0f));

        if (k == 0)
        {
            g.setColour (theme.cardEdge);
            g.strokePath (roundedBox (box, 4.0f), juce::PathStrokeType (1.0f));
        }

        const auto c = b.getCentre();
        const auto d = b.getWidth() * 0.14f;
        // dir 1 puts the chevron's vertex left of its arms, so it points left; -1 mirrors it. The
        // arms reach 0.6 d sideways and 1.2 d up and down, with d 14% of the width.
        const auto dir = pointsLeft ? 1.0f : -1.0f;
        juce::Path chevron;
        chevron.startNewSubPath (c.x + dir * d * 0.6f, c.y - d * 1.2f);
        chevron.lineTo (c.x - dir * d * 0.6f, c.y);
        chevron.lineTo (c.x + dir * d * 0.6f, c.y + d * 1.2f);
        g.setColour (k == 1 ? theme.onAccent : theme.text);
        g.strokePath (chevron, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    });
}

juce::Image SkinArtwork::historyButton (bool redo, float size) const
{
    return strip (size, size, 2, false, [this, redo] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const auto box = b.reduced (0.5f);
        g.setColour (k == 1 ? theme.accent : theme.control);
        g.fillPath (roundedBox (box, 4.0f));

        if (k == 0)
        {
            g.setColour (theme.cardEdge);
            g.strokePath (roundedBox (box, 4.0f), juce::PathStrokeType (1.0f));
        }

        // An arc over the top that ends in a head pointing down on the left (undo); redo is its mirror image.
        const auto c = b.getCentre().translated (0.0f, b.getHeight() * 0.06f);
        const auto r = b.getWidth() * 0.24f;
        const auto end = -0.55f * pi;
        juce::Path arc;
        // The arc's centre sits 6% of the height below the frame's middle; from 0.55π, just below
        // 3 o'clock, the arc runs anticlockwise over the top to -0.55π, just below 9 o'clock.
        arc.addCentredArc (c.x, c.y, r, r, 0.0f, 0.55f * pi, end, true);

        const juce::Point<float> tip (c.x + r * std::sin (end), c.y - r * std::cos (end));
        // direction is the arc's tangent at its end: at -0.55π it is about (0.16, 0.99), mostly
        // downward; across is at right angles to it.
        const juce::Point<float> direction (-std::cos (end), -std::sin (end));
        const juce::Point<float> across (-direction.y, direction.x);
        const auto head = b.getWidth() * 0.16f;
        juce::Path arrow;
        // The head's point lies 0.7 head beyond the tip and its base 0.3 head behind it, 1.2 head
        // wide.
        arrow.addTriangle (tip + direction * (head * 0.7f),
                           tip - direction * (head * 0.3f) + across * (head * 0.6f),
                           tip - direction * (head * 0.3f) - across * (head * 0.6f));

        // Redo flips arc and head left for right about the frame's centre.
        const auto mirror = redo ? juce::AffineTransform::scale (-1.0f, 1.0f, b.getCentreX(), b.getCentreY())
                                 : juce::AffineTransform();
        g.setColour (k == 1 ? theme.onAccent : theme.text);
        g.strokePath (arc, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded), mirror);
        g.fillPath (arrow, mirror);
    });
}

juce::Image SkinArtwork::compareSwitch (float w, float h) const
{
    // Frames 0 and 1 light the A half, 2 and 3 the B half; odd frames are pressed. The lit half's
    // letter is onAccent and the other dim.
    return strip (w, h, 4, false, [this] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const bool bActive = k >= 2;
        const bool pressed = (k % 2) == 1;
        const auto box = b.reduced (0.5f);
        g.setColour (pressed ? theme.controlDown : theme.control);
        g.fillPath (roundedBox (box, 4.0f));

        auto lit = box.reduced (2.0f);
        lit = bActive ? lit.removeFromRight (lit.getWidth() * 0.5f) : lit.removeFromLeft (lit.getWidth() * 0.5f);
        g.setColour (theme.accent);
        g.fillPath (roundedBox (lit, 3.0f));

        g.setColour (theme.cardEdge);
        g.strokePath (roundedBox (box, 4.0f), juce::PathStrokeType (1.0f));

        auto halves = b;
        const auto left = halves.removeFromLeft (b.getWidth() * 0.5f);
        caption (g, "A", left, juce::Justification::centred, bActive ? theme.textDim : theme.onAccent);
        caption (g, "B", halves, juce::Justification::centred, bActive ? theme.onAccent : theme.textDim);
    });
}

juce::Image SkinArtwork::compareCopy (float w, float h) const
{
    // Frames 0 and 1 read "A>B", 2 and 3 "B>A"; odd frames are pressed and filled with the accent.
    return strip (w, h, 4, false, [this] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const bool pressed = (k % 2) == 1;
        const auto box = b.reduced (0.5f);
        g.setColour (pressed ? theme.accent : theme.control);
        g.fillPath (roundedBox (box, 4.0f));

        if (!pressed)
        {
            g.setColour (theme.cardEdge);
            g.strokePath (roundedBox (box, 4.0f), juce::PathStrokeType (1.0f));
        }

        caption (g, k >= 2 ? "B>A" : "A>B", b, juce::Justification::centred, pressed ? theme.onAccent : theme.text);
    });
}

juce::Image SkinArtwork::segmentedSwitch (const juce::StringArray& labels, float segment, float h) const
{
    const auto n = labels.size();
    // The strip is segment times n wide with one frame per label, and frame k selects segment k.
    return strip (segment * (float) n, h, n, false, [this, labels, segment, n] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const auto box = b.reduced (0.5f);
        g.setColour (theme.control);
        g.fillPath (roundedBox (box, 4.0f));
        g.setColour (theme.cardEdge);
        g.strokePath (roundedBox (box, 4.0f), juce::PathStrokeType (1.0f));

        for (int i = 0; i < n; ++i)
        {
            const auto cell = juce::Rectangle<float> (segment * (float) i, 0.0f, segment, b.getHeight());

            // A divider is drawn only between two unselected segments: with three segments and k
            // 0, the divider at 1 borders the selection and is skipped while the one at 2 is
            // drawn; with k 1 neither is drawn.
            if (i > 0 && i != k && i - 1 != k)
            {
                g.setColour (theme.cardEdge);
                g.fillRect (cell.getX() - 0.5f, 6.0f, 1.0f, b.getHeight() - 12.0f);
            }

            if (i == k)
            {
                g.setColour (theme.accent);
                g.fillPath (roundedBox (cell.reduced (2.0f), 3.0f));
            }

            caption (g, labels[i], cell, juce::Justification::centred, i == k ? theme.onAccent : theme.textDim);
        }
    });
}

juce::Image SkinArtwork::verticalSelector (const juce::StringArray& labelsTopDown, float w, float rowHeight) const
{
    const auto n = labelsTopDown.size();
    return strip (w, rowHeight * (float) n, n, false, [this, labelsTopDown, rowHeight, n] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const auto box = b.reduced (0.5f);
        g.setColour (theme.control);
        g.fillPath (roundedBox (box, 4.0f));
        g.setColour (theme.cardEdge);
        g.strokePath (roundedBox (box, 4.0f), juce::PathStrokeType (1.0f));

        // Frames count rows from the bottom while labels are given top down: with three rows frame
        // 0 selects row 2, the bottom one, and frame 2 the top.
        const auto selectedRow = n - 1 - k;

        for (int row = 0; row < n; ++row)
        {
            const auto cell = juce::Rectangle<float> (0.0f, rowHeight * (float) row, b.getWidth(), rowHeight);

            if (row == selectedRow)
            {
                g.setColour (theme.accent);
                g.fillPath (roundedBox (cell.reduced (2.0f), 3.0f));
            }

            caption (g, labelsTopDown[row], cell.withTrimmedLeft (12.0f), juce::Justification::centredLeft,
                     row == selectedRow ? theme.onAccent : theme.textDim);
        }
    });
}

juce::Image SkinArtwork::choicePill (const juce::StringArray& items, float w, float h) const
{
    // One frame per item, each showing only its item in capitals.
    return strip (w, h, items.size(), false, [this, items] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const auto box = b.reduced (0.5f);
        g.setColour (theme.control);
        g.fillPath (roundedBox (box, 4.0f));
        g.setColour (theme.cardEdge);
        g.strokePath (roundedBox (box, 4.0f), juce::PathStrokeType (1.0f));
        caption (g, items[k].toUpperCase(), b, juce::Justification::centred, theme.text);
    });
}

juce::Image SkinArtwork::led (float size) const
{
    return strip (size, size, 2, false, [this] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const auto c = b.getCentre();
        // The core stays 9 units wide whatever the size; the rest of the frame is room for the
        // glow.
        const auto core = juce::Rectangle<float> (9.0f, 9.0f).withCentre (c);

        if (k == 1)
        {
            // The radial gradient fades from the accent at 45% alpha in the centre to nothing at
            // half the width, the frame's edge; a white spot shifted up and left sits on the lit
            // core.
            g.setGradientFill (juce::ColourGradient (theme.accent.withAlpha (0.45f), c.x, c.y,
                                                     theme.accent.withAlpha (0.0f), c.x + b.getWidth() * 0.5f, c.y, true));
            g.fillEllipse (b);
            g.setColour (theme.accent);
            g.fillEllipse (core);
            g.setColour (juce::Colours::white.withAlpha (0.45f));
            g.fillEllipse (core.reduced (2.5f).translated (-0.8f, -0.8f));
        }
        else
        {
            g.setColour (theme.ledOff);
            g.fillEllipse (core);
            g.setColour (theme.cardEdge.darker (0.1f));
            g.drawEllipse (core.reduced (0.5f), 1.0f);
        }
    });
}

juce::Image SkinArtwork::levelMeter (float w, float h, int frames, bool segmented) const
{
    return strip (w, h, frames, false, [this, frames, segmented] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        // Frame k shows k divided by frames - 1, so the first frame is empty and the last full;
        // two or more frames are needed.
        const auto value = (float) k / (float) (frames - 1);
        // The corner radius is capped at half the width so a narrow meter still gets a valid
        // rounded shape.
        const auto radius = juce::jmin (2.0f, b.getWidth() * 0.5f);
        g.setColour (theme.track.darker (0.04f));
        g.fillPath (roundedBox (b, radius));

        if (segmented)
        {
            constexpr float pitch = 6.0f;
            // Cells step 6 units, 4 lit and 2 of gap; the added 2 is the gap the top cell does not
            // need. A 100-tall meter holds floor(102 / 6) = 17 cells, and at value 0.25
            // round(4.25) = 4 of them light from the bottom.
            const auto count = (int) std::floor ((b.getHeight() + 2.0f) / pitch);
            const auto lit = juce::roundToInt (value * (float) count);
            // top is the spare height above the highest cell, 0 for a 100-tall meter and 4 for a
            // 50-tall one with its 8 cells, so the cells rest against the bottom.
            const auto top = b.getHeight() - (float) count * pitch + 2.0f;

            for (int i = 0; i < count; ++i)
            {
                const auto y = b.getBottom() - (float) (i + 1) * pitch + 2.0f;
                g.setColour (i < lit ? theme.accent : theme.ledOff);
                g.fillRect (juce::Rectangle<float> (b.getX() + 1.0f, juce::jmax (top, y), b.getWidth() - 2.0f, pitch - 2.0f));
            }
        }
        else if (k > 0)
        {
            // Neutral, so that the tap's level never reads as the accent of the bar it flanks.
            const auto fill = b.withTop (b.getBottom() - value * b.getHeight());
            g.setColour (theme.textDim.interpolatedWith (theme.track, 0.3f));
            g.fillPath (roundedBox (fill, radius));
        }
    });
}

juce::Image SkinArtwork::padlock (float size) const
{
    // Drawn on a 20-unit grid u. Frames 0 and 1 are unlocked, 2 and 3 locked; odd frames are
    // pressed and sit on a controlDown circle.
    return strip (size, size, 4, false, [this] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const bool locked = k >= 2;
        const bool pressed = (k % 2) == 1;
        const auto u = b.getWidth() / 20.0f;

        if (pressed)
        {
            g.setColour (theme.controlDown);
            g.fillEllipse (b);
        }

        const auto colour = locked ? theme.accent : theme.textDim;
        const auto body = juce::Rectangle<float> (4.5f * u, 9.0f * u, 11.0f * u, 8.5f * u);
        g.setColour (colour);
        g.fillPath (roundedBox (body, 1.5f * u));

        juce::Path shackle;
        const auto left = 7.0f * u, right = 13.0f * u, top = 3.0f * u;
        shackle.startNewSubPath (left, body.getY());
        shackle.lineTo (left, top + 3.0f * u);
        shackle.quadraticTo (left, top, (left + right) * 0.5f, top);
        shackle.quadraticTo (right, top, right, top + 3.0f * u);
        // Locked, the right leg runs down into the body; unlocked it stops 4.5 u below the top and
        // the whole shackle shifts 2.5 u right and 1 u up, so it stands open.
        shackle.lineTo (right, locked ? body.getY() : top + 4.5f * u);

        if (!locked)
            shackle.applyTransform (juce::AffineTransform::translation (2.5f * u, -1.0f * u));

        g.strokePath (shackle, juce::PathStrokeType (1.8f * u, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        // The keyhole takes the card colour on the dim unlocked body and onAccent on the locked
        // accent body.
        g.setColour (locked ? theme.onAccent : theme.card);
        g.fillEllipse (juce::Rectangle<float> (2.2f * u, 2.2f * u).withCentre (body.getCentre().translated (0.0f, -0.5f * u)));
    });
}

juce::Image SkinArtwork::gear (float size) const
{
    return strip (size, size, 2, false, [this] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const auto c = b.getCentre();
        // Drawn on a 32-unit grid: teeth between radii 8.2 and 11, with a hole of radius 3.8.
        const auto u = b.getWidth() / 32.0f;
        const auto outer = 11.0f * u, inner = 8.2f * u, hole = 3.8f * u;
        constexpr int teeth = 8;
        juce::Path p;

        for (int i = 0; i < teeth * 4; ++i)
        {
            // Each tooth: rise, top, fall, root; the top is a little narrower than the gap.
            const auto phase = i % 4;
            // Each tooth spans 45° and its four points fall at 0, 0.14, 0.43 and 0.57 of that
            // span: tooth 1 leaves the root at 45°, reaches the top at about 51.3°, leaves it at
            // about 64.4° and is back at the root by about 70.7°.
            const auto angle = (2.0f * pi / teeth) * ((float) (i / 4) + (phase == 0 ? 0.0f : phase == 1 ? 0.14f : phase == 2 ? 0.43f : 0.57f));
            const auto radius = (phase == 1 || phase == 2) ? outer : inner;
            const auto point = c + juce::Point<float> (std::sin (angle), -std::cos (angle)) * radius;

            if (i == 0)
                p.startNewSubPath (point);
            else
                p.lineTo (point);
        }

        p.closeSubPath();
        p.addEllipse (juce::Rectangle<float> (hole * 2.0f, hole * 2.0f).withCentre (c));
        // Even-odd filling makes the circle inside the outline a hole instead of filling it.
        p.setUsingNonZeroWinding (false);
        // Frame 1 is lit with the accent, frame 0 dim.
        g.setColour (k == 1 ? theme.accent : theme.textDim);
        g.fillPath (p);
    });
}

juce::Image SkinArtwork::midiButton (float w, float h) const
{
    return strip (w, h, 2, false, [this] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const auto box = b.reduced (0.5f);
        // Frame 0 is off and outlined, frame 1 on.
        const bool on = k == 1;
        g.setColour (on ? theme.accent : theme.control);
        g.fillPath (roundedBox (box, 4.0f));

        if (!on)
        {
            g.setColour (theme.cardEdge);
            g.strokePath (roundedBox (box, 4.0f), juce::PathStrokeType (1.0f));
        }

        // A socket of five pins left of the word, the sign musicians know for MIDI.
        const auto socket = juce::Rectangle<float> (12.0f, 12.0f).withCentre ({b.getX() + 13.0f, b.getCentreY()});
        const auto ink = on ? theme.onAccent : theme.text;
        g.setColour (ink);
        g.drawEllipse (socket, 1.2f);

        for (int i = 0; i < 5; ++i)
        {
            // The five pins sit at -90°, -45°, 0°, 45° and 90° from the top, 3.3 units from the
            // socket's centre, a half ring over its upper side.
            const auto angle = pi * (-0.5f + (float) i * 0.25f) + pi * 0.0f;
            const auto pin = socket.getCentre() + juce::Point<float> (std::sin (angle), -std::cos (angle)) * 3.3f;
            g.fillEllipse (juce::Rectangle<float> (1.6f, 1.6f).withCentre (pin));
        }

        // The word starts 22 units in so it clears the socket.
        caption (g, "LEARN", b.withTrimmedLeft (22.0f), juce::Justification::centred, ink);
    });
}

juce::Image SkinArtwork::mixerBars (float w, float h, float thumb, BarStyle style, const juce::String& topMark,
                                    const juce::String& bottomMark) const
{
    // One opaque frame per barFrames step, frame k showing value k / (barFrames - 1).
    return strip (w, h, barFrames, true, [=] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const auto value = (float) k / (float) (barFrames - 1);
        const auto inset = thumb * 0.5f;
        // yOf keeps half a thumb clear at each end, so values 0 and 1 land where the thumb's
        // centre stops: in a 200-tall column with a 20 thumb, yOf(1) is 10, yOf(0) 190 and
        // yOf(0.75) 10 + 0.25 × 180 = 55.
        const auto yOf = [&] (float v) { return inset + (1.0f - v) * (b.getHeight() - 2.0f * inset); };
        const auto well = roundedBox (b.reduced (0.5f), 4.0f);

        g.setColour (theme.track);
        g.fillPath (well);

        juce::Rectangle<float> bar;

        // fromCentre fills between the middle and the value, above or below it, and a 1-unit line
        // marks the middle.
        if (style == BarStyle::fromCentre)
        {
            const auto centre = yOf (0.5f);
            const auto top = yOf (value);
            bar = juce::Rectangle<float>::leftTopRightBottom (0.0f, juce::jmin (centre, top), b.getWidth(), juce::jmax (centre, top));
            g.setColour (theme.cardEdge);
            g.fillRect (0.0f, centre - 0.5f, b.getWidth(), 1.0f);
        }
        else if (k > 0)
        {
            // The other styles fill up from the bottom; frame 0 leaves bar empty.
            bar = juce::Rectangle<float>::leftTopRightBottom (0.0f, yOf (value), b.getWidth(), b.getBottom());
        }

        {
            juce::Graphics::ScopedSaveState state (g);
            // Clipping to the well makes the bar's square corners follow the well's rounded
            // outline.
            g.reduceClipRegion (well);
            g.setColour (theme.accent);
            g.fillRect (bar);

            if (style == BarStyle::fromBottomSegmented)
            {
                // Gaps across the bar, like the repeats of an echo fading upwards.
                g.setColour (theme.track);

                // Starting 10 units above the bottom, a 2-unit gap in track colour every 10 units,
                // up to the bar's top.
                for (float y = b.getBottom() - 10.0f; y > bar.getY(); y -= 10.0f)
                    g.fillRect (0.0f, y, b.getWidth(), 2.0f);
            }

            // The value's edge, bright enough to read where a bar ends at a glance; a column at its lowest value
            // shows only a quiet line, so that nothing there reads as on.
            const auto edge = bar.isEmpty() ? yOf (value) - 1.0f
                                            : style == BarStyle::fromCentre && value < 0.5f ? bar.getBottom() - 2.0f : bar.getY();
            g.setColour (bar.isEmpty() && style != BarStyle::fromCentre ? theme.textDim : theme.text);
            // The line is 2 units tall: for an empty bar it starts 1 above yOf(value), centred on
            // it; a fromCentre bar below the middle gets it 2 units inside its lower end. At
            // exactly 0.5 a fromCentre bar is empty and the line lies on the middle in text
            // colour.
            g.fillRect (0.0f, edge, b.getWidth(), 2.0f);
        }

        g.setColour (theme.cardEdge);
        g.strokePath (well, juce::PathStrokeType (1.0f));

        // A mark turns onAccent where the bar reaches into its 14-unit band, so it stays readable
        // on the accent.
        const auto mark = [&] (const juce::String& text, juce::Rectangle<float> area) {
            if (text.isNotEmpty())
                caption (g, text, area, juce::Justification::centred, bar.intersects (area) ? theme.onAccent : theme.textDim);
        };
        mark (topMark, {0.0f, 4.0f, b.getWidth(), 14.0f});
        mark (bottomMark, {0.0f, b.getBottom() - 18.0f, b.getWidth(), 14.0f});
    });
}

juce::Image SkinArtwork::mixerSteps (float w, float h, const juce::StringArray& values) const
{
    const auto n = values.size();
    // One frame per value; frame k lights cells 0 to k from the bottom and labels only cell k:
    // with four values and k 2, the lower three cells are lit and the third reads values[2].
    return strip (w, h, n, true, [=] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const auto cell = b.getHeight() / (float) n;

        for (int i = 0; i < n; ++i)
        {
            const auto area = juce::Rectangle<float> (0.0f, b.getBottom() - (float) (i + 1) * cell, b.getWidth(), cell).reduced (0.0f, 1.0f);
            g.setColour (i <= k ? theme.accent : theme.track);
            g.fillPath (roundedBox (area, 2.0f));

            if (i == k)
                caption (g, values[k], area, juce::Justification::centred, theme.onAccent);
        }
    });
}

juce::Image SkinArtwork::mixerChoices (float w, float h, const juce::StringArray& choicesBottomUp) const
{
    const auto n = choicesBottomUp.size();
    // Only cell k is lit, and every cell carries its label, the choices listed from the bottom up.
    return strip (w, h, n, true, [=] (juce::Graphics& g, int k, juce::Rectangle<float> b) {
        const auto cell = b.getHeight() / (float) n;

        for (int i = 0; i < n; ++i)
        {
            const auto area = juce::Rectangle<float> (0.0f, b.getBottom() - (float) (i + 1) * cell, b.getWidth(), cell).reduced (0.0f, 1.5f);
            g.setColour (i == k ? theme.accent : theme.track);
            g.fillPath (roundedBox (area, 3.0f));
            caption (g, choicesBottomUp[i], area, juce::Justification::centred, i == k ? theme.onAccent : theme.textDim);
        }
    });
}

/*
 * Builds a frame from a skin element and paints its background, four border bands and an optional
 * header text inside one band. Every setter returns early on an unchanged value and otherwise
 * calls updateInsets, so the painted insets always derive from the border plus the header band,
 * and each change repaints. The paint method fills the background, draws the bands at the insets
 * and hands the header to paintHeader, which sizes the font from its band's thickness and rotates
 * the graphics context for side bands.
 */
#include "skin/widgets/FrameComponent.h"

#include "skin/GuiAttributes.h"
#include "skin/look/ColourIds.h"

#include <cmath>

FrameComponent::FrameComponent (const juce::ValueTree& element)
{
    // The name is read before the validity check, so an invalid tree gives an empty name and keeps
    // every other default.
    setName (element["name"].toString());

    if (!element.isValid())
        return;

    using namespace GuiAttributes;

    if (element.hasProperty ("header"))
        header = readText (element, "header");

    headerPosition = readJustification (element, "hdrPos", headerPosition);
    headerJustification = readJustification (element, "hdrJust", headerJustification);

    if (element.hasProperty ("border"))
        border = parseInsets (readText (element, "border"));

    if (element.hasProperty ("bkgCol"))
        setColour (backgroundColourId, readColour (element, "bkgCol"));

    if (element.hasProperty ("borderCol"))
        setColour (borderColourId, readColour (element, "borderCol"));

    if (element.hasProperty ("textCol"))
        setColour (headerTextColourId, readColour (element, "textCol"));

    // Runs once after all fields are read, so the header size, position and border combine into
    // the insets together.
    updateInsets();
}

void FrameComponent::setHeader (const juce::String& text)
{
    if (text == header)
        return;

    header = text;
    updateInsets();
}

void FrameComponent::setHeaderPosition (int flags)
{
    if (flags == headerPosition)
        return;

    headerPosition = flags;
    updateInsets();
}

void FrameComponent::setHeaderJustification (int flags)
{
    if (flags == headerJustification)
        return;

    headerJustification = flags;
    updateInsets();
}

void FrameComponent::setBorder (int top, int left, int bottom, int right)
{
    const juce::BorderSize<int> newBorder (top, left, bottom, right);

    if (newBorder == border)
        return;

    border = newBorder;
    updateInsets();
}

void FrameComponent::setDrawBackground (bool shouldDraw)
{
    if (shouldDraw == drawBackground)
        return;

    drawBackground = shouldDraw;
    repaint();
}

// Insets start as the border, and only the header's side grows to at least getHeaderSize(): with a
// top border of 2 and a top header of size 20, the top inset becomes 20, while a top border of 30
// stays 30.
void FrameComponent::updateInsets()
{
    insets = border;

    if (hasHeader())
    {
        const auto size = getHeaderSize();

        switch (headerPosition)
        {
            case juce::Justification::left:
                insets.setLeft (juce::jmax (border.getLeft(), size));
                break;
            case juce::Justification::right:
                insets.setRight (juce::jmax (border.getRight(), size));
                break;
            case juce::Justification::top:
                insets.setTop (juce::jmax (border.getTop(), size));
                break;
            case juce::Justification::bottom:
                insets.setBottom (juce::jmax (border.getBottom(), size));
                break;
            // Any position that is not exactly one of the four single side flags leaves the insets
            // equal to the border, and paintHeader then draws nothing.
            default:
                break;
        }
    }

    repaint();
}

void FrameComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (drawBackground)
    {
        // With no colour set the fallback is transparent, so nothing is filled.
        const auto background = findColourOr (*this, backgroundColourId, juce::Colours::transparentBlack);

        if (!background.isTransparent())
            g.fillAll (background);
    }

    if (!insets.isEmpty())
    {
        // The bands overlap at the corners in the same colour, which leaves the result unchanged.
        g.setColour (findColourOr (*this, borderColourId, juce::Colours::black));
        g.fillRect (0, 0, w, insets.getTop());
        g.fillRect (0, 0, insets.getLeft(), h);
        g.fillRect (0, h - insets.getBottom(), w, insets.getBottom());
        g.fillRect (w - insets.getRight(), 0, insets.getRight(), h);
    }

    if (header.isNotEmpty())
        paintHeader (g);
}

void FrameComponent::paintHeader (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto top = insets.getTop();
    const auto left = insets.getLeft();
    const auto bottom = insets.getBottom();
    const auto right = insets.getRight();
    const auto indent = getHeaderIndent();

    float f = 0.0f;

    // The font height is 0.8 of the band's thickness: a top inset of 20 gives a 16 px font, a lead
    // of 2 and a line height of 16, so the text sits at y = 2 inside the band.
    switch (headerPosition)
    {
        case juce::Justification::top:
            f = 0.8f * (float)top;
            break;
        case juce::Justification::bottom:
            f = 0.8f * (float)bottom;
            break;
        case juce::Justification::left:
            f = 0.8f * (float)left;
            break;
        case juce::Justification::right:
            f = 0.8f * (float)right;
            break;
        default:
            return;
    }

    if (f <= 0.0f)
        return;

    g.setColour (findColourOr (*this, headerTextColourId, juce::Colours::white));
    g.setFont (g.getCurrentFont().boldened().withHeight (f));

    const auto lead = (int)(f / 8.0f);
    const auto lineHeight = (int)std::ceil (f);
    const juce::Justification justification (headerJustification);

    // With w = 200, an indent of 4 and side insets of 2 each, the text box runs from x = 4 and is
    // 192 wide.
    if (headerPosition == juce::Justification::top || headerPosition == juce::Justification::bottom)
    {
        if (left + right >= w)
            return;

        const auto y = headerPosition == juce::Justification::top ? lead : h - bottom + lead;
        g.drawText (header,
                    juce::jmax (indent, left),
                    y,
                    w - juce::jmax (2 * indent, left + right),
                    lineHeight,
                    justification,
                    true);
        return;
    }

    if (top + bottom >= h)
        return;

    // Restores the graphics transform when the function returns, so the rotation cannot leak into
    // later painting.
    const juce::Graphics::ScopedSaveState saved (g);

    if (headerPosition == juce::Justification::left)
    {
        // Reads upwards: the line runs from the bottom end of the band to its top end.
        const auto start = juce::jmax (indent, bottom);
        const auto length = h - start - juce::jmax (indent, top);
        // A rotation of 1.5 pi about (0, h) maps the box origin (start, h + lead) to (lead, h -
        // start), so the line rises from the bottom end of the band.
        g.addTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi * 1.5f, 0.0f, (float)h));
        g.drawText (header, start, h + lead, length, lineHeight, justification, true);
    }
    else
    {
        // Reads downwards, the tops of the letters towards the outer edge like the left band's.
        const auto start = juce::jmax (indent, top);
        const auto length = h - start - juce::jmax (indent, bottom);
        // A quarter turn about (w, 0) maps the box origin (w + start, right - lead - lineHeight)
        // to x = w - right + lead + lineHeight, y = start, so the line runs down the right band.
        g.addTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi, (float)w, 0.0f));
        g.drawText (header, w + start, right - lead - lineHeight, length, lineHeight, justification, true);
    }
}

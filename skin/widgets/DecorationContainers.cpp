/*
 * Builds the decorations drawn around a wrapped widget: a frame, a caption, a straight scale and a
 * ring scale, each a Container configured once from a skin element's attributes. Each constructor
 * reads its attributes, fills and attaches a caption label through the helpers below, and sets
 * that label's visibility. updateLayout later turns the widget's current size into insets (the
 * margin the container adds on each side) and into stored positions for everything drawn, and
 * paintDecoration draws from those stored positions. The scale containers shift all their geometry
 * so its top-left lands at the container's origin, which makes the widget's offset equal the top
 * and left insets.
 */
#include "skin/widgets/DecorationContainers.h"

#include "skin/GuiAttributes.h"
#include "skin/look/GuiFonts.h"

#include <cmath>

namespace
{
/** Sets the caption's text from ";"-separated lines; returns the line count (0 for an empty text). */
int setCaptionText (juce::Label& label, const juce::String& text)
{
    // An empty text gives an empty caption and a count of zero, which the containers read as no
    // caption.
    if (text.isEmpty())
    {
        label.setText ({}, juce::dontSendNotification);
        return 0;
    }

    juce::StringArray lines;
    // Splits on ';' with no quote handling, so "Gain;dB" is shown as "Gain\ndB" and the function
    // returns 2.
    lines.addTokens (text, ";", {});
    label.setText (lines.joinIntoString ("\n"), juce::dontSendNotification);
    return lines.size();
}

void prepareCaption (juce::Label& label, juce::LookAndFeel& lookAndFeel, juce::Component& container)
{
    label.setEditable (false);
    label.setBorderSize ({});
    label.setLookAndFeel (&lookAndFeel);
    // Clicks pass through the caption to whatever lies beneath it.
    label.setInterceptsMouseClicks (false, false);
    // Added hidden; each container's updateDecorationVisibility decides whether it shows.
    container.addChildComponent (label);
}

float widestLine (const juce::String& text, const juce::Font& font)
{
    float widest = 0.0f;

    // Measures each newline-separated line in the given font and keeps the widest; an empty text
    // gives 0.
    for (auto& line : juce::StringArray::fromLines (text))
        widest = juce::jmax (widest, font.getStringWidthFloat (line));

    return widest;
}

juce::Rectangle<float> unionOf (juce::Rectangle<float> a, juce::Rectangle<float> b)
{
    // An empty rectangle counts as absent, so a missing part of a layout never stretches the union
    // toward its position.
    if (a.isEmpty())
        return b;

    return b.isEmpty() ? a : a.getUnion (b);
}
} // namespace

//==============================================================================
FrameContainer::FrameContainer (const juce::ValueTree& element, juce::Component& widget)
    : Container (widget)
    , frame (element)
{
    // The frame only draws; mouse events reach the components beneath it.
    frame.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (frame);
}

// The frame covers the whole container; its own insets, returned by getInsets, decide how far
// inside it the widget sits.
void FrameContainer::resized() { frame.setBounds (getLocalBounds()); }

//==============================================================================
LabelContainer::LF::LF (juce::Component& user)
    : DefaultLookAndFeel (user)
    , font (GuiFonts::getFont ((float)lineHeight, true).withHorizontalScale (0.935f).withExtraKerningFactor (-0.06f))
{
}

LabelContainer::LabelContainer (const juce::ValueTree& element, juce::Component& widget)
    : Container (widget)
{
    using namespace GuiAttributes;

    // Only the four centred sides are laid out; any other justification leaves the caption hidden
    // and adds no insets.
    labelPosition = readJustification (element, "justification", juce::Justification::centredBottom);

    // The caption's text leans towards the widget.
    switch (labelPosition)
    {
        case juce::Justification::centredTop:
            label.setJustificationType (juce::Justification::centredBottom);
            break;
        case juce::Justification::centredBottom:
            label.setJustificationType (juce::Justification::centredTop);
            break;
        case juce::Justification::centredLeft:
            label.setJustificationType (juce::Justification::centredRight);
            break;
        case juce::Justification::centredRight:
            label.setJustificationType (juce::Justification::centredLeft);
            break;
        default:
            break;
    }

    // A positive offset moves the caption away from the widget and a negative one toward and over
    // it; updateLayout limits it to the widget's own size.
    offset = readInt (element, "offset");
    lineCount = setCaptionText (label, readText (element, "label"));

    if (element.hasProperty ("txtCol"))
        label.setColour (juce::Label::textColourId, readColour (element, "txtCol"));

    // Must follow setCaptionText, since updateDecorationVisibility reads the label's text.
    prepareCaption (label, lookAndFeel, *this);
    updateDecorationVisibility();
}

// Detaches the caption from the container's look-and-feel member before the members are destroyed.
LabelContainer::~LabelContainer() { label.setLookAndFeel (nullptr); }

void LabelContainer::updateDecorationVisibility()
{
    const bool placed =
        labelPosition == juce::Justification::centredTop || labelPosition == juce::Justification::centredBottom
        || labelPosition == juce::Justification::centredLeft || labelPosition == juce::Justification::centredRight;
    // Shown only with text and on one of the four sides that updateLayout can place.
    label.setVisible (placed && label.getText().isNotEmpty());
}

void LabelContainer::updateLayout()
{
    // Reset first, so an empty caption or an unhandled position leaves the widget with no margin.
    insets = {};

    if (label.getText().isEmpty())
        return;

    const auto w = getWidget().getWidth();
    const auto h = getWidget().getHeight();
    const auto g = getLabelGap();
    const auto textHeight = LF::lineHeight * lineCount;
    // Overhang on each side when the widget is narrower than a 120-pixel caption: a widget 80 wide
    // gives e = 20, which centres the caption across it.
    const auto e = w < sideWidth ? (sideWidth - w) / 2 : 0;
    // Overhang above and below when a side caption is taller than the widget: two lines (32
    // pixels) beside a widget 20 high give d = 6.
    const auto d = h < textHeight ? (textHeight - h) / 2 : 0;
    // Room above or below is offset plus gap plus text height, with the offset never below -h and
    // the total never below 0. For h = 50, one line, gap 4 and offset 0 this is 20; an offset of
    // -30 gives -10, clamped to 0, so the caption overlaps the widget.
    const auto aboveOrBelow = juce::jmax (juce::jmax (-h, offset) + g + textHeight, 0);
    // The same rule for a side caption, with its fixed 120-pixel width in place of the text
    // height.
    const auto beside = juce::jmax (juce::jmax (-w, offset) + g + sideWidth, 0);

    switch (labelPosition)
    {
        case juce::Justification::centredTop:
            insets = {aboveOrBelow, e, 0, e};
            break;
        case juce::Justification::centredBottom:
            insets = {0, e, aboveOrBelow, e};
            break;
        case juce::Justification::centredLeft:
            insets = {d, beside, d, 0};
            break;
        case juce::Justification::centredRight:
            insets = {d, 0, d, beside};
            break;
        default:
            return;
    }

    // The container's full width and height: the widget plus its insets.
    const auto c = insets.getLeft() + w + insets.getRight();
    const auto dd = insets.getTop() + h + insets.getBottom();

    switch (labelPosition)
    {
        case juce::Justification::centredTop:
            label.setBounds (0, 0, juce::jmax (c, sideWidth), textHeight);
            break;
        case juce::Justification::centredBottom:
            // Aligned to the container's bottom. With w = 80, h = 50 and one line, the insets are
            // 0, 20, 20, 20, the container is 120 by 70, and the caption lies at y = 54, four
            // pixels below the widget.
            label.setBounds (0, dd - textHeight, juce::jmax (c, sideWidth), textHeight);
            break;
        case juce::Justification::centredLeft:
            label.setBounds (0, 0, sideWidth, juce::jmax (textHeight, dd));
            break;
        default:
            // Right side: the caption takes the last 120 pixels of the container's width.
            label.setBounds (c - sideWidth, 0, sideWidth, juce::jmax (textHeight, dd));
            break;
    }
}

//==============================================================================
TickPattern::TickPattern (const juce::String& pattern)
{
    for (auto character : pattern)
    {
        // Characters past the 32nd are ignored, so count never exceeds the array's size.
        if (count == (int)longTick.size())
            break;

        // For "-....-" the count is 6, with long ticks at 0 and 5, and hasLongTick becomes true.
        longTick[(size_t)count] = character == '-';
        hasLongTick = hasLongTick || character == '-';
        ++count;
    }
}

//==============================================================================
LinearScaleContainer::LinearScaleContainer (const juce::ValueTree& element, juce::Component& widget)
    : Container (widget)
    , ticks (element["scale"].toString())
{
    using namespace GuiAttributes;

    // The value texts are ';'-separated, one per tick position; without the attribute, no value
    // texts are drawn.
    if (element.hasProperty ("values"))
        values.addTokens (readText (element, "values"), ";", {});

    // widestValue is measured in a default font; updateLayout and paintDecoration size the value
    // columns from it.
    const juce::Font defaultFont;

    for (auto& value : values)
        widestValue = juce::jmax (widestValue, defaultFont.getStringWidthFloat (value));

    textColour = readColour (element, "txtCol", textColour);
    position = readJustification (element, "position", position);

    if (element.hasProperty ("padding"))
        padding = parseInsets (readText (element, "padding"));

    if (element.hasProperty ("bkgInset"))
        backgroundInset = parseInsets (readText (element, "bkgInset"));

    backgroundColour = readColour (element, "bkgCol", backgroundColour);
    drawBackground = readBool (element, "bkgState");

    captionLines = setCaptionText (caption, readText (element, "label"));
    caption.setColour (juce::Label::textColourId, textColour);
    caption.setJustificationType (juce::Justification::centred);
    // Measured with the caption's look-and-feel font, so updateLayout can widen the caption box to
    // fit a long line.
    widestCaptionLine = widestLine (caption.getText(), lookAndFeel.getLabelFont (caption));
    prepareCaption (caption, lookAndFeel, *this);
    updateDecorationVisibility();
}

LinearScaleContainer::~LinearScaleContainer() { caption.setLookAndFeel (nullptr); }

bool LinearScaleContainer::isVerticalScale() const noexcept
{
    // Only left and right give a vertical scale; every other position counts as horizontal.
    return position == juce::Justification::left || position == juce::Justification::right;
}

void LinearScaleContainer::updateDecorationVisibility() { caption.setVisible (caption.getText().isNotEmpty()); }

void LinearScaleContainer::updateLayout()
{
    const auto w = (float)getWidget().getWidth();
    const auto h = (float)getWidget().getHeight();
    // Band thickness: 12 if any tick is long, else 9, matching the tick lengths paintDecoration
    // draws.
    const auto t = ticks.hasLongTick ? 12.0f : 9.0f;
    const auto pT = (float)padding.getTop();
    const auto pL = (float)padding.getLeft();
    const auto pB = (float)padding.getBottom();
    const auto pR = (float)padding.getRight();
    // The height of a default font, used as the height of a row of horizontal value texts.
    const auto fh = juce::Font().getHeight();
    const bool hasTicks = ticks.count > 0;

    band = {};
    textArea = {};

    // A band exists only with ticks or values and on one of the four sides, and a padding side
    // separates it from the widget. With w = 100, h = 40, bottom position, pT = 2, pL = pR = 5 and
    // t = 9, the band is (5, 42, 90, 9).
    if (hasTicks || !values.isEmpty())
    {
        switch (position)
        {
            case juce::Justification::left:
                band = {-pR - t, pT, t, h - pT - pB};
                break;
            case juce::Justification::right:
                band = {w + pL, pT, t, h - pT - pB};
                break;
            case juce::Justification::top:
                band = {pL, -pB - t, w - pL - pR, t};
                break;
            case juce::Justification::bottom:
                band = {pL, h + pT, w - pL - pR, t};
                break;
            default:
                break;
        }
    }

    // With ticks, the value texts go one pixel beyond the band's far side; without ticks, they sit
    // against the band's widget-side edge.
    if (!values.isEmpty() && !band.isEmpty())
    {
        const auto m = widestValue;
        const auto bx = band.getX();
        const auto by = band.getY();

        switch (position)
        {
            case juce::Justification::left:
                textArea = hasTicks ? juce::Rectangle<float> (bx - 1 - m, pT, m, band.getHeight())
                                    : juce::Rectangle<float> (bx + t - m - 1, pT, m + 1, band.getHeight());
                break;
            case juce::Justification::right:
                textArea = hasTicks ? juce::Rectangle<float> (bx + t + 1, pT, m, band.getHeight())
                                    : juce::Rectangle<float> (bx, pT, m, band.getHeight());
                break;
            case juce::Justification::top:
                textArea = hasTicks ? juce::Rectangle<float> (bx, by - 1 - fh, band.getWidth(), fh)
                                    : juce::Rectangle<float> (bx, by + t - fh, band.getWidth(), fh);
                break;
            default:
                textArea = hasTicks ? juce::Rectangle<float> (bx, by + t + 1, band.getWidth(), fh)
                                    : juce::Rectangle<float> (bx, by, band.getWidth(), fh);
                break;
        }
    }

    const juce::Rectangle<float> widgetBox (0.0f, 0.0f, w, h);

    // The value texts are centred on their ticks, so the first and the last reach half a text beyond the
    // area's ends; the container makes room for them rather than cutting them in half.
    const auto textExtent = textArea.isEmpty()  ? textArea
                            : isVerticalScale() ? textArea.expanded (0.0f, fh / 2)
                                                : textArea.expanded (widestValue / 2, 0.0f);
    // With value texts, their half-text-expanded extent stands for the scale; otherwise the band
    // alone does.
    const auto scaleArea = values.isEmpty() ? band : textExtent;
    juce::Rectangle<float> captionBox;

    // The caption spans the widget and the scale, widened to its widest line up to 120 pixels, and
    // is centred on them. Its top is the union's height plus one pixel plus the padding on the
    // scale's side.
    if (captionLines > 0)
    {
        const auto u = unionOf (widgetBox, scaleArea);
        const auto captionWidth = juce::jmax (u.getWidth(), juce::jmin (widestCaptionLine, 120.0f));
        const auto farPadding = position == juce::Justification::left    ? pL
                                : position == juce::Justification::right ? pR
                                : position == juce::Justification::top   ? pT
                                                                         : pB;
        captionBox = {u.getCentreX() - captionWidth / 2,
                      u.getHeight() + 1 + farPadding,
                      captionWidth,
                      (float)(LabelContainer::LF::lineHeight * captionLines)};
    }

    auto minX = 0.0f;
    auto minY = 0.0f;

    // minX and minY end at the most negative corner of any drawn part and never above 0, so only
    // parts left of or above the widget produce a shift.
    for (auto& r : {band, textExtent, captionBox})
    {
        if (!r.isEmpty())
        {
            minX = juce::jmin (minX, r.getX());
            minY = juce::jmin (minY, r.getY());
        }
    }

    // Whole pixels, so that the decoration and the widget (placed at integer insets) stay aligned.
    minX = std::floor (minX);
    minY = std::floor (minY);

    const juce::Point<float> shift (-minX, -minY);
    band = band.isEmpty() ? band : band + shift;
    textArea = textArea.isEmpty() ? textArea : textArea + shift;
    const auto shiftedWidget = widgetBox + shift;

    // The caption moves sideways with the shift, but its top is only clamped to 0.
    if (!captionBox.isEmpty())
        captionBox = captionBox.withPosition (captionBox.getX() - minX, juce::jmax (0.0f, captionBox.getY()));

    auto all = unionOf (unionOf (shiftedWidget, scaleArea + shift), captionBox);
    widgetArea = shiftedWidget.toNearestInt();
    // The top and left insets equal the shift, so the widget lands at widgetArea; the bottom and
    // right insets are rounded up to cover whatever extends past it.
    insets = {(int)std::round (-minY),
              (int)std::round (-minX),
              (int)std::ceil (all.getBottom() - shiftedWidget.getBottom()),
              (int)std::ceil (all.getRight() - shiftedWidget.getRight())};

    caption.setBounds (captionBox.toNearestInt());
}

void LinearScaleContainer::paintDecoration (juce::Graphics& g)
{
    if (drawBackground)
    {
        // A transparent bkgCol falls back to the text colour at half its alpha.
        g.setColour (backgroundColour.isTransparent() ? textColour.withMultipliedAlpha (0.5f) : backgroundColour);
        // backgroundInset shrinks the filled area inside the widget's box.
        g.fillRect (backgroundInset.subtractedFrom (widgetArea));
    }

    // Beyond the background, nothing is drawn without caption text or value texts.
    if (caption.getText().isEmpty() && values.isEmpty())
        return;

    // There are as many positions as the longer of the tick and value lists; the shorter list
    // simply stops early.
    const auto n = juce::jmax (ticks.count, values.size());

    if (n == 0)
        return;

    g.setColour (textColour);
    const bool vertical = isVerticalScale();
    const auto length = vertical ? band.getHeight() : band.getWidth();
    const auto start = vertical ? band.getY() : band.getX();
    // Positions are spread evenly over the band, with both ends included: a 90-pixel band with 10
    // positions gives a step of 10. A single position sits at the band's start.
    const auto step = n > 1 ? length / (float)(n - 1) : 0.0f;
    const auto fh = g.getCurrentFont().getHeight();

    for (int i = 0; i < n; ++i)
    {
        const auto p = start + (float)i * step;

        if (i < ticks.count)
        {
            const bool isLong = ticks.longTick[(size_t)i];
            const auto tickLength = isLong ? 12.0f : 9.0f;
            // When long ticks exist, short ones are 3 pixels shorter and are moved toward the
            // widget on left and top scales, so every tick touches the band's widget-side edge.
            const auto shift = ticks.hasLongTick && !isLong ? 3.0f : 0.0f;

            // Ticks are 2 pixels thick and centred on their position.
            if (vertical)
                g.fillRect (band.getX() + (position == juce::Justification::left ? shift : 0.0f),
                            p - 1,
                            tickLength,
                            2.0f);
            else
                g.fillRect (p - 1,
                            band.getY() + (position == juce::Justification::top ? shift : 0.0f),
                            2.0f,
                            tickLength);
        }

        if (i < values.size())
        {
            // Vertical texts are centred on their tick and aligned toward the widget; horizontal
            // ones get a 60-pixel box centred on the tick.
            if (vertical)
                g.drawText (values[i],
                            juce::Rectangle<float> (textArea.getX(), p - fh / 2, widestValue, fh),
                            position == juce::Justification::left ? juce::Justification::centredRight
                                                                  : juce::Justification::centredLeft,
                            true);
            else
                g.drawText (values[i],
                            juce::Rectangle<float> (p - 30, textArea.getY(), 60, fh),
                            position == juce::Justification::top ? juce::Justification::centred
                                                                 : juce::Justification::centredTop,
                            true);
        }
    }
}

//==============================================================================
CircularScaleContainer::CircularScaleContainer (const juce::ValueTree& element, juce::Component& widget)
    : Container (widget)
    , ticks (element.hasProperty ("scale") ? element["scale"].toString() : juce::String ("-....-....-"))
{
    using namespace GuiAttributes;

    minText = readText (element, "min");
    midText = readText (element, "mid");
    maxText = readText (element, "max");
    textColour = readColour (element, "txtCol", textColour);
    // The ring sweeps symmetrically from startAngle to -startAngle, measured from straight up, so
    // the angle is clamped to -180..0.
    startAngle = juce::jlimit (-180.0f, 0.0f, readFloat (element, "angle", -150.0f));

    captionLines = setCaptionText (caption, readText (element, "label"));
    caption.setColour (juce::Label::textColourId, textColour);
    caption.setJustificationType (juce::Justification::centred);
    prepareCaption (caption, lookAndFeel, *this);
    updateDecorationVisibility();
}

CircularScaleContainer::~CircularScaleContainer() { caption.setLookAndFeel (nullptr); }

void CircularScaleContainer::updateDecorationVisibility() { caption.setVisible (caption.getText().isNotEmpty()); }

void CircularScaleContainer::updateLayout()
{
    // The ring fits the widget's shorter side: a 60 by 80 widget gives d = 60, a centre of (30,
    // 30) and a radius of 38, eight pixels outside the widget's circle.
    const auto d = (float)juce::jmin (getWidget().getWidth(), getWidget().getHeight());
    const auto fh = font.getHeight();
    auto c = juce::Point<float> (d / 2, d / 2);
    radius = (d + 16) / 2;

    // A box around the ring, reaching 8 pixels past the widget square on each side; every other
    // part is placed around it.
    const juce::Rectangle<float> ring (-8.0f, -8.0f, juce::jmax (0.0f, d + 16), juce::jmax (0.0f, d + 16));
    auto u = ring;

    midBox = minBox = maxBox = {};

    if (midText.isNotEmpty())
    {
        const auto width = juce::jmax (60.0f, d + 16);
        // The mid text sits above the ring in a box at least 60 pixels wide and one font height
        // plus 2 tall.
        midBox = {c.x - width / 2, -8.0f - (fh + 2), width, fh + 2};
        u = u.getUnion (midBox);
    }

    if (minText.isNotEmpty() || maxText.isNotEmpty())
    {
        // The 60-pixel min and max boxes flank the ring's lower half, 0.5 radius sideways and
        // 0.8660255 radius down from the centre, which are the sine and negative cosine of 150
        // degrees.
        const auto top = c.y + 0.8660255f * radius - 5;
        minBox = {c.x - 0.5f * radius - 62, top, 60.0f, fh};
        maxBox = {c.x + 0.5f * radius + 2, top, 60.0f, fh};
        u = u.getUnion (minBox).getUnion (maxBox);
    }

    auto all = u;
    juce::Rectangle<float> captionBox;

    if (captionLines > 0)
    {
        // The caption goes 2 pixels below all other parts, at least 120 pixels wide and centred on
        // them.
        captionBox = {u.getX(),
                      u.getBottom() + 2,
                      u.getWidth(),
                      (float)(LabelContainer::LF::lineHeight * captionLines)};

        if (captionBox.getWidth() < 120.0f)
            captionBox = captionBox.withSizeKeepingCentre (120.0f, captionBox.getHeight());

        all = all.getUnion (captionBox);
    }

    // Everything is shifted so the union's top-left becomes the container's origin; the centre and
    // the text boxes are stored in those coordinates.
    const juce::Point<float> shift (-all.getX(), -all.getY());
    centre = c + shift;
    midBox += shift;
    minBox += shift;
    maxBox += shift;

    // The top and left insets are the shift; the bottom and right insets cover whatever lies
    // beyond the widget's own size.
    insets = {(int)std::round (-all.getY()),
              (int)std::round (-all.getX()),
              (int)std::ceil (all.getBottom()) - getWidget().getHeight(),
              (int)std::ceil (all.getRight()) - getWidget().getWidth()};

    caption.setBounds ((captionBox + shift).toNearestInt());
}

void CircularScaleContainer::paintDecoration (juce::Graphics& g)
{
    g.setColour (textColour);

    for (int i = 0; i < ticks.count; ++i)
    {
        // Ticks are evenly spaced from startAngle to -startAngle: the default -150 with 11 ticks
        // gives -150, -120 and so on up to 150. A single tick sits at startAngle.
        const auto degrees =
            ticks.count > 1 ? startAngle + (float)i * std::abs (2 * startAngle) / (float)(ticks.count - 1) : startAngle;
        const auto a = juce::degreesToRadians (degrees);
        // Angle 0 points straight up, and positive angles turn clockwise on screen.
        const auto tip = centre + juce::Point<float> (radius * std::sin (a), -radius * std::cos (a));
        // Each tick is a line from the centre to the ring, 3 pixels thick when long and 1.2
        // otherwise.
        g.drawLine ({centre, tip}, ticks.longTick[(size_t)i] ? 3.0f : 1.2f);
    }

    g.setFont (font);
    g.drawText (midText, midBox, juce::Justification::centred, false);
    g.drawText (minText, minBox, juce::Justification::centredRight, false);
    g.drawText (maxText, maxBox, juce::Justification::centredLeft, false);
}

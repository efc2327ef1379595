/*
 * Overrides JUCE V3 slider drawing for the two horizontal linear styles only: a flat 6-pixel grey
 * bar across the middle of the track and one or two narrow rounded thumbs coloured from
 * buttonColourId. Every other style is handed straight to LookAndFeel_V3. The radius reported to
 * JUCE and the drawn thumb width differ, since the width is that radius capped at 8. LinearBar
 * sliders also get a bold value text box.
 */
#include "skin/look/DefaultSliderLAF.h"

namespace
{
// Only LinearHorizontal and TwoValueHorizontal match; ThreeValueHorizontal and LinearBar fall
// through to V3 drawing.
bool isHorizontalLinear (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::TwoValueHorizontal;
}
} // namespace

void DefaultSliderLAF::drawLinearSliderBackground (juce::Graphics& g,
                                                   int x,
                                                   int y,
                                                   int width,
                                                   int height,
                                                   float sliderPos,
                                                   float minSliderPos,
                                                   float maxSliderPos,
                                                   juce::Slider::SliderStyle style,
                                                   juce::Slider& slider)
{
    if (!isHorizontalLinear (style))
    {
        LookAndFeel_V3::drawLinearSliderBackground (g,
                                                    x,
                                                    y,
                                                    width,
                                                    height,
                                                    sliderPos,
                                                    minSliderPos,
                                                    maxSliderPos,
                                                    style,
                                                    slider);
        return;
    }

    // A fixed mid-grey that does not follow the theme.
    g.setColour (juce::Colour (0xFF808080));
    // 6 pixels tall and centred: for a 20-pixel track the bar spans y + 7 to y + 13.
    g.fillRect (x, y + height / 2 - 3, width, 6);
}

// JUCE uses this radius when it lays out the track; the thumbs drawn below are narrower.
int DefaultSliderLAF::getSliderThumbRadius (juce::Slider&) { return 10; }

void DefaultSliderLAF::drawLinearSliderThumb (juce::Graphics& g,
                                              int x,
                                              int y,
                                              int width,
                                              int height,
                                              float sliderPos,
                                              float minSliderPos,
                                              float maxSliderPos,
                                              juce::Slider::SliderStyle style,
                                              juce::Slider& slider)
{
    if (!isHorizontalLinear (style))
    {
        LookAndFeel_V3::drawLinearSliderThumb (g,
                                               x,
                                               y,
                                               width,
                                               height,
                                               sliderPos,
                                               minSliderPos,
                                               maxSliderPos,
                                               style,
                                               slider);
        return;
    }

    // The thumb width is the radius capped at 8, so with this class's radius of 10 each thumb is 8
    // pixels wide and as tall as the track.
    const auto l = (float)juce::jmin (getSliderThumbRadius (slider), 8);
    const auto top = (float)y;
    const auto h = (float)height;

    if (style == juce::Slider::TwoValueHorizontal)
    {
        // The minimum thumb sits left of its position, ending 1 pixel past it, and the maximum
        // thumb sits right of its position. For min = max = 100 and l = 8 they span 93..101 and
        // 100..108.
        drawThumb (g, {minSliderPos - l + 1.0f, top, l, h}, slider);
        drawThumb (g, {maxSliderPos, top, l, h}, slider);
    }
    else
    {
        // A single thumb is centred on the position: at 100 with l = 8 it spans 96..104.
        drawThumb (g, {sliderPos - l / 2.0f, top, l, h}, slider);
    }
}

void DefaultSliderLAF::drawThumb (juce::Graphics& g, juce::Rectangle<float> area, juce::Slider& slider)
{
    // The half-pixel inset lands the 1-pixel outline on pixel centres.
    const auto thumb = area.reduced (0.5f);
    // The colour is looked up from the slider, so a colour set on the slider wins over the
    // look-and-feel's. Disabled sliders draw at half opacity.
    const auto colour =
        slider.findColour (juce::TextButton::buttonColourId).withMultipliedAlpha (slider.isEnabled() ? 1.0f : 0.5f);

    // A vertical gradient from 20% brighter at the top to 20% darker at the bottom.
    g.setGradientFill (
        juce::ColourGradient::vertical (colour.brighter (0.2f), thumb.getY(), colour.darker (0.2f), thumb.getBottom()));
    g.fillRoundedRectangle (thumb, 2.0f);
    // The outline contrasts with the fill, so it stays visible on light and dark button colours
    // alike.
    g.setColour (colour.contrasting (0.6f));
    g.drawRoundedRectangle (thumb, 2.0f, 1.0f);
}

juce::Label* DefaultSliderLAF::createSliderTextBox (juce::Slider& slider)
{
    // The V3 text box is kept as built; only a LinearBar slider switches it to a bold copy of its
    // own font.
    auto* label = LookAndFeel_V3::createSliderTextBox (slider);

    if (slider.getSliderStyle() == juce::Slider::LinearBar)
        label->setFont (label->getFont().boldened());

    return label;
}

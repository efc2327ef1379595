/*
 * Builds the bipolar amount slider. The constructor fixes a horizontal style with no text box, a
 * -1..+1 range with 0 as both start and double-click value, and installs the slider's own look.
 * resized measures the scale texts in the scale font, and the look's drawLinearSlider reads those
 * widths back through the slider to draw a centre-anchored bar and decide which scale texts fit.
 * The widths are zero until the first resize.
 */
#include "skin/widgets/ModulationSlider.h"

#include <numeric>

const char* const ModulationSlider::scaleTexts[numScaleTexts] = {"-1.0", "-0.5", "0.0", "+0.5", "+1.0"};

ModulationSlider::ModulationSlider()
{
    setSliderStyle (juce::Slider::LinearHorizontal);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // Steps of 0.0001 give 20000 positions across the range.
    setRange (-1.0, 1.0, 0.0001);
    setValue (0.0, juce::dontSendNotification);
    setDoubleClickReturnValue (true, 0.0);
    setLookAndFeel (&lf);
}

// The look is cleared before the member lf is destroyed, so the slider is never left pointing at a
// destroyed look.
ModulationSlider::~ModulationSlider() { setLookAndFeel (nullptr); }

void ModulationSlider::resized()
{
    // These widths drive the fitting tests in drawLinearSlider.
    for (int i = 0; i < numScaleTexts; ++i)
        textWidths[(size_t)i] = font.getStringWidthFloat (scaleTexts[i]);

    juce::Slider::resized();
}

void ModulationSlider::LF::drawLinearSlider (juce::Graphics& g,
                                             int x,
                                             int,
                                             int width,
                                             int height,
                                             float position,
                                             float,
                                             float,
                                             juce::Slider::SliderStyle,
                                             juce::Slider& slider)
{
    // The cast holds because this look is only installed by ModulationSlider's own constructor, on
    // itself.
    auto& owner = static_cast<ModulationSlider&> (slider);
    const auto font = owner.getScaleFont();
    const auto& widths = owner.getScaleTextWidths();
    const auto ink = slider.findColour (juce::Label::textColourId);
    const auto accent = slider.findColour (juce::TextButton::buttonOnColourId);

    // The bar takes what the scale texts leave; the track spans the slider's own x range so the toolkit's mouse
    // mapping and the drawing agree.
    const auto textHeight = std::ceil (font.getHeight());
    const auto barHeight = juce::jmax (4.0f, (float)height - textHeight - 3.0f);
    const juce::Rectangle<float> track ((float)x, 1.0f, (float)width, barHeight - 1.0f);
    const auto centre = track.getCentreX();

    g.setColour (ink.withAlpha (0.12f));
    g.fillRoundedRectangle (track, 2.0f);
    g.setColour (accent.withMultipliedAlpha (slider.isEnabled() ? 1.0f : 0.4f));
    // The bar runs between the centre and the thumb position in either order: a value right of
    // centre fills centre..position, one left of it fills position..centre.
    g.fillRect (juce::Rectangle<float>::leftTopRightBottom (juce::jmin (centre, position),
                                                            track.getY(),
                                                            juce::jmax (centre, position),
                                                            track.getBottom()));
    g.setColour (ink.withAlpha (0.6f));
    // A one-pixel centre line that reaches one pixel above and below the track.
    g.fillRect (centre - 0.5f, track.getY() - 1.0f, 1.0f, track.getHeight() + 2.0f);

    // Scale texts at -1, -0.5, 0, +0.5, +1, kept inside the slider at both ends. When the slider is too narrow for
    // all five, the halves give way first, then the centre, so no two texts run into each other.
    g.setFont (font);
    g.setColour (ink.withMultipliedAlpha (slider.isEnabled() ? 0.85f : 0.4f));
    const auto totalWidth = std::accumulate (widths.begin(), widths.end(), 0.0f);
    const auto gap = 6.0f;
    const auto available = (float)slider.getWidth();
    // With five texts 20 pixels wide, the halves need 100 + 24 ≤ 0.9 × width (138 pixels or more)
    // and the centre needs 60 + 12 ≤ 0.9 × width (80 or more).
    const bool showHalves = totalWidth + 4.0f * gap <= available * 0.9f;
    const bool showCentre = widths[0] + widths[2] + widths[4] + 2.0f * gap <= available * 0.9f;

    for (int i = 0; i < numScaleTexts; ++i)
    {
        if ((i == 1 || i == 3) && !showHalves)
            continue;

        if (i == 2 && !showCentre)
            continue;

        // Ticks sit at 0, ¼, ½, ¾ and all of the track width.
        const auto tickX = track.getX() + track.getWidth() * (float)i / (float)(numScaleTexts - 1);
        // Centred on its tick, then clamped into 0..width minus text width so the end texts stay
        // inside; the inner jmax keeps the range valid when a text is wider than the slider.
        const auto left =
            juce::jlimit (0.0f, juce::jmax (0.0f, available - widths[(size_t)i]), tickX - widths[(size_t)i] / 2.0f);
        g.drawText (scaleTexts[i],
                    juce::Rectangle<float> (left, barHeight + 2.0f, widths[(size_t)i] + 1.0f, textHeight),
                    juce::Justification::centredLeft,
                    false);
    }
}

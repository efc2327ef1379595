/*
 * Shows a parameter's value in a small bubble beside a control, as a child of the editor.
 * parameterValueChanged sets the text, from the optional formatter or from the parameter's display
 * text, and sizes the bubble to it in unscaled pixels. After the first update it also calls place.
 * place converts the control's bounds into editor coordinates and puts the bubble on the preferred
 * side with a gap. It flips an above or below bubble that would leave the editor, keeps the bubble
 * inside, and applies the GUI scale.
 */
#include "editor/ParameterTooltip.h"

#include "skin/ScaledGUI.h"
#include "skin/look/GuiFonts.h"

namespace
{
constexpr float fontHeight = 20.0f;
constexpr int height = 20;
constexpr int gap = 4;
} // namespace

ParameterTooltip::ParameterTooltip (juce::Component& editorComponent,
                                    juce::Component& controlComponent,
                                    Parameter& parameter,
                                    Side preferredSide,
                                    std::function<juce::String (Parameter&)> textForValue,
                                    juce::Colour textColour,
                                    juce::Colour backgroundColour)
    : editor (editorComponent)
    , control (&controlComponent)
    , side (preferredSide)
    , textFor (std::move (textForValue))
    , background (backgroundColour)
{
    setName ("ParameterTooltip");
    // Mouse events pass through the bubble to the controls beneath it.
    setInterceptsMouseClicks (false, false);
    label.setFont (GuiFonts::getFont (fontHeight));
    label.setJustificationType (juce::Justification::centred);
    label.setBorderSize ({});
    label.setColour (juce::Label::textColourId, textColour);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    // Binding shows the current value at once (the first update only sets the text); placing follows.
    addParameter (&parameter);
    // From here on each value change also re-places the bubble; the constructor places it once
    // itself.
    firstUpdate = false;
    place();
}

ParameterTooltip::~ParameterTooltip() = default;

void ParameterTooltip::parameterValueChanged (Parameter& parameter)
{
    const auto text = textFor != nullptr ? textFor (parameter) : parameter.getDisplayText();
    label.setText (text, juce::dontSendNotification);

    // Empty text gives a zero size, and place then returns early, so the bubble is not drawn.
    if (text.isEmpty())
        setSize (0, 0);
    else
        setSize (juce::roundToInt (label.getFont().getStringWidthFloat (text)) + 10, height);

    label.setBounds (getLocalBounds());

    if (!firstUpdate)
        place();
}

void ParameterTooltip::place()
{
    auto* c = control.getComponent();

    // The control may be gone, in which case the bubble stays where it is.
    if (c == nullptr || getWidth() == 0)
        return;

    // The tooltip is a child of the editor, drawn at the GUI scale: the control's box and the bubble in editor
    // pixels, the bubble beside the control.
    auto& scaled = ScaledGUI::of (editor);
    // A scale of 0 or less is treated as 1.
    const float s = scaled.scale > 0.0f ? scaled.scale : 1.0f;
    // Example: a 72x20 bubble at scale 1.5 is 108x30 in editor pixels.
    const int w = juce::roundToInt ((float)getWidth() * s), h = juce::roundToInt ((float)getHeight() * s);
    // The control's bounds are in its parent's coordinates and are converted into the editor's.
    const auto box = editor.getLocalArea (c->getParentComponent(), c->getBounds());
    juce::Rectangle<int> bubble (w, h);

    switch (side)
    {
        // Example: with the box's top at 200, a gap of 4 and h of 30, the centre is at 181 and the
        // bubble spans 166 to 196.
        case above:   bubble.setCentre (box.getCentreX(), box.getY() - gap - h / 2); break;
        case below:   bubble.setCentre (box.getCentreX(), box.getBottom() + gap + h / 2); break;
        case leftOf:  bubble.setCentre (box.getX() - gap - w / 2, box.getCentreY()); break;
        case rightOf: bubble.setCentre (box.getRight() + gap + w / 2, box.getCentreY()); break;
    }

    // Flipped to the other side when it would leave the editor, then kept inside.
    const auto area = editor.getLocalBounds();

    // Only above and below flip to the opposite side; left and right bubbles are only kept inside
    // the area.
    if (bubble.getY() < 0 && side == above)
        bubble.setY (box.getBottom() + gap);
    else if (bubble.getBottom() > area.getBottom() && side == below)
        bubble.setY (box.getY() - gap - h);

    // The unscaled size is saved and set again after setBoundsScaled, so the bubble keeps the size
    // its text was measured at.
    const auto size = getLocalBounds();
    scaled.setBoundsScaled (*this, bubble.constrainedWithin (area));
    setSize (size.getWidth(), size.getHeight());
}

void ParameterTooltip::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (background);
    g.fillRoundedRectangle (area, 3.0f);
    // The border uses a colour contrasting with the background, so it shows on light and dark
    // fills.
    g.setColour (background.contrasting (0.35f));
    g.drawRoundedRectangle (area.reduced (0.5f), 3.0f, 1.0f);
}

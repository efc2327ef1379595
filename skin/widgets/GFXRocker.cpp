/*
 * A two-halved rocker that sends an action code from the half that is pressed and shows that half
 * as pressed until release. configure reads the orientation after the base class; mouseDown picks
 * the half, marks it pressed and notifies the listeners; mouseUp only clears the pressed look. It
 * never writes a parameter. Painting uses the strip, with pressedHalf as the frame index, or draws
 * two shaded halves with arrows.
 */
#include "skin/widgets/GFXRocker.h"

#include "skin/Skin.h"
#include "skin/widgets/ParameterController.h"

GFXRocker::GFXRocker (const juce::String& name)
    : juce::Component (name)
{
}

void GFXRocker::configure (juce::XmlElement& xml, Skin& skin)
{
    // The base reads links and shared attributes before the tag check.
    BaseGFXController::configure (xml, skin);

    if (!xml.hasTagName ("Rocker"))
        return;

    // Any "type" other than "horizontal" leaves the rocker vertical.
    horizontal = xml.getStringAttribute ("type") == "horizontal";
    sizeChanged();
    positionChanged();
}

void GFXRocker::setAction (const juce::String& actionName, int code)
{
    if (actionName == "onLessClick")
        onLessClick = code;
    else if (actionName == "onMoreClick")
        onMoreClick = code;
    else if (actionName == "onLessClickWithCtrl")
        onLessClickWithCtrl = code;
    else if (actionName == "onMoreClickWithCtrl")
        onMoreClickWithCtrl = code;
}

void GFXRocker::mouseDown (const juce::MouseEvent& event)
{
    // Events that ParameterController::isEditorGesture reports get no pressed half and no action.
    if (ParameterController::isEditorGesture (event))
        return;

    // Horizontal: the left half, x up to width / 2, is "less"; vertical: the lower half, y from
    // height / 2, is "less". With a width of 41, x = 20 is less and x = 21 is more.
    const bool less = horizontal ? event.x <= getWidth() / 2 : event.y >= getHeight() / 2;
    pressedHalf = less ? lessHalf : moreHalf;
    repaint();

    const bool command = event.mods.isCommandDown();
    // The command key picks the "WithCtrl" codes with no fallback; a code of -1 sends nothing.
    const auto code =
        less ? (command ? onLessClickWithCtrl : onLessClick) : (command ? onMoreClickWithCtrl : onMoreClick);

    if (code >= 0)
        callListeners ([this, code] (GUIController::Listener& l) { l.controllerAction (*this, code); });
}

void GFXRocker::mouseUp (const juce::MouseEvent&)
{
    // Repaints only when a half was shown pressed.
    if (pressedHalf != noHalf)
    {
        pressedHalf = noHalf;
        repaint();
    }
}

void GFXRocker::paint (juce::Graphics& g)
{
    if (strip.hasImage())
    {
        // The enum values are the frame indices: 0 is less pressed, 1 is nothing pressed, 2 is
        // more pressed.
        strip.drawFrame (g, pressedHalf, 0, 0);
        return;
    }

    auto bounds = getLocalBounds().toFloat();
    g.fillAll (juce::Colour::greyLevel (0.9f));

    // The two halves with a 2-pixel gap between them, "more" on the top or on the right.
    auto inner = bounds.reduced (2.0f);
    // The less half takes half of what remains after the gap: a height of 40 gives 36 inside, 17
    // for less, and the 19 left minus the 2-pixel gap gives 17 for more.
    const auto lessArea = horizontal ? inner.removeFromLeft ((inner.getWidth() - 2.0f) / 2.0f)
                                     : inner.removeFromBottom ((inner.getHeight() - 2.0f) / 2.0f);
    const auto moreArea = horizontal ? inner.withTrimmedLeft (2.0f) : inner.withTrimmedBottom (2.0f);

    const auto drawHalf = [&] (juce::Rectangle<float> area, bool pressed, bool more)
    {
        g.setColour (juce::Colour::greyLevel (pressed ? 0.5f : 0.7f));
        g.fillRect (area);

        // An arrow pointing the way the half moves the value.
        const auto side = juce::jmin (area.getWidth(), area.getHeight()) * 0.45f;
        const auto arrowBox = juce::Rectangle<float> (side, side).withCentre (area.getCentre());
        juce::Path arrow;
        // The triangle points up before rotation.
        arrow.addTriangle (arrowBox.getX(),
                           arrowBox.getBottom(),
                           arrowBox.getRight(),
                           arrowBox.getBottom(),
                           arrowBox.getCentreX(),
                           arrowBox.getY());
        // Vertical: more keeps pointing up and less turns half a circle to point down; horizontal:
        // a quarter turn either way points more right and less left, since screen y grows
        // downward.
        const auto angle = horizontal
                               ? (more ? juce::MathConstants<float>::halfPi : -juce::MathConstants<float>::halfPi)
                               : (more ? 0.0f : juce::MathConstants<float>::pi);
        arrow.applyTransform (juce::AffineTransform::rotation (angle, arrowBox.getCentreX(), arrowBox.getCentreY()));
        g.setColour (juce::Colour::greyLevel (pressed ? 0.95f : 0.25f));
        g.fillPath (arrow);
    };

    drawHalf (lessArea, pressedHalf == lessHalf, false);
    drawHalf (moreArea, pressedHalf == moreHalf, true);

    g.setColour (juce::Colour::greyLevel (0.25f));
    // The 1-pixel outline is drawn last, over both halves.
    g.drawRect (bounds, 1.0f);
}

void GFXRocker::sizeChanged() { setSize (getStoredSize().x, getStoredSize().y); }

void GFXRocker::positionChanged() { setTopLeftPosition (getStoredPosition()); }

/*
 * Shows a room with two microphones and two speakers in a scrollable, zoomable view, with each
 * object bound to optional position and angle parameters. RoomVisualizer reads the element and
 * binds the room size to the RoomView. It binds each object's position and angle to that object's
 * own RoomObject controller, and puts the view in a viewport. Parameter values flow into the
 * objects and the view as asynchronous callbacks. Mouse drags flow back out through moveTo and
 * turnTo, which write the parameters, notify the listeners and call the view's objectChanged.
 * layout resizes the view whenever the room size or zoom changes, and the zoom is refitted to the
 * viewport on each resize.
 */
#include "skin/widgets/RoomVisualizer.h"

#include "parameters/ParameterManager.h"
#include "parameters/ParameterTypes.h"
#include "skin/GuiAttributes.h"
#include "skin/Skin.h"

// Pixels per room unit, in ascending order, so fitZoom can keep the last factor that fits.
const int RoomVisualizer::zoomFactors[numZoomFactors] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512};

namespace
{
constexpr float margin = 16.0f;
constexpr float objectRadius = 9.0f;

struct ObjectSpec
{
    const char* label;
    const char* xAttribute;
    const char* yAttribute;
    const char* angleAttribute;
    const char* colourAttribute;
    juce::uint32 defaultColour;
    bool speaker;
    // x and y are fractions of the room's width and length; angle is in degrees, with 0 pointing
    // up as paint draws it.
    float x, y, angle; // where an unbound object stands
};

const ObjectSpec objectSpecs[RoomVisualizer::numObjects] = {
    {"M1", "mic1XParam", "mic1YParam", "mic1AngleParam", "mic1Col", 0xFF008000, false, 0.4f, 0.7f, 0.0f},
    {"M2", "mic2XParam", "mic2YParam", "mic2AngleParam", "mic2Col", 0x66008000, false, 0.6f, 0.7f, 0.0f},
    {"S1", "spk1XParam", "spk1YParam", "spk1AngleParam", "spk1Col", 0xFFFF0000, true, 0.25f, 0.2f, 180.0f},
    {"S2", "spk2XParam", "spk2YParam", "spk2AngleParam", "spk2Col", 0x66FF0000, true, 0.75f, 0.2f, 180.0f}};

Parameter* findParameter (const juce::ValueTree& element, const char* attribute, Skin& skin)
{
    // An absent attribute leaves that role unbound.
    return element.hasProperty (attribute) ? skin.getParameterManager().getParameter (element[attribute].toString())
                                           : nullptr;
}
} // namespace

//==============================================================================
RoomVisualizer::RoomObject::RoomObject (RoomView& owner, const juce::String& text, bool isSpeaker, juce::Colour c)
    : label (text)
    , speaker (isSpeaker)
    , colour (c)
    , view (owner)
{
}

void RoomVisualizer::RoomObject::bind (Parameter* newX, Parameter* newY, Parameter* newAngle)
{
    // The roles are known before binding, which shows the current values at once; what is refused (a parameter
    // named twice) plays no role.
    xParameter = newX;
    yParameter = newY;
    angleParameter = newAngle;

    for (auto** role : {&xParameter, &yParameter, &angleParameter})
        if (*role != nullptr && !addParameter (*role))
            *role = nullptr;
}

void RoomVisualizer::RoomObject::parameterValueChanged (Parameter& parameter)
{
    // Positions come from the normalised value whatever the parameter's own range, so 0..1 spans
    // the room; the angle is the plain value in degrees.
    if (&parameter == xParameter)
        x = juce::jlimit (0.0f, 1.0f, parameter.getNormalisedValue());
    else if (&parameter == yParameter)
        y = juce::jlimit (0.0f, 1.0f, parameter.getNormalisedValue());
    else if (&parameter == angleParameter)
        angle = parameter.getValue();

    view.objectChanged();
}

void RoomVisualizer::RoomObject::moveTo (float newX, float newY)
{
    // Clamping holds a drag beyond the walls on the wall.
    x = juce::jlimit (0.0f, 1.0f, newX);
    y = juce::jlimit (0.0f, 1.0f, newY);

    // An unbound role keeps the position only in the view.
    if (xParameter != nullptr)
        setNormalisedValue (xParameter, x);

    if (yParameter != nullptr)
        setNormalisedValue (yParameter, y);

    notifyUserChange();
    view.objectChanged();
}

void RoomVisualizer::RoomObject::turnTo (float degrees)
{
    // Into -180..180, or 0..360 for a parameter that has no negative angles.
    degrees = std::remainder (degrees, 360.0f);

    // Only float parameters are checked for a non-negative minimum. For example, 270 becomes -90
    // after the remainder, and becomes 270 again when the angle parameter's minimum is 0 or more.
    if (auto* floatParameter = dynamic_cast<FloatParameter*> (angleParameter);
        floatParameter != nullptr && floatParameter->getMinimum() >= 0.0f && degrees < 0.0f)
        degrees += 360.0f;

    angle = degrees;

    if (angleParameter != nullptr)
    {
        setValue (angleParameter, degrees);
        // Reading the value back makes the drawn angle the parameter's value rather than the
        // requested one.
        angle = angleParameter->getValue();
    }

    notifyUserChange();
    view.objectChanged();
}

//==============================================================================
RoomVisualizer::RoomView::RoomView (juce::Viewport& owner)
    : viewport (owner)
{
    for (int i = 0; i < numObjects; ++i)
    {
        const auto& spec = objectSpecs[i];
        auto& object =
            *(objects[(size_t)i] =
                  std::make_unique<RoomObject> (*this, spec.label, spec.speaker, juce::Colour (spec.defaultColour)));
        // These defaults stand until a bound parameter reports its value.
        object.x = spec.x;
        object.y = spec.y;
        object.angle = spec.angle;
    }
}

void RoomVisualizer::RoomView::bindRoom (Parameter* width, Parameter* length)
{
    widthParameter = width;
    lengthParameter = length;

    for (auto** role : {&widthParameter, &lengthParameter})
        if (*role != nullptr && !addParameter (*role))
            *role = nullptr;
}

void RoomVisualizer::RoomView::parameterValueChanged (Parameter& parameter)
{
    // A room needs some size; a parameter at 0 (or below) keeps the smallest drawable room.
    if (&parameter == widthParameter)
        roomWidth = juce::jmax (0.01f, parameter.getValue());
    else if (&parameter == lengthParameter)
        roomLength = juce::jmax (0.01f, parameter.getValue());

    // The view's size depends on the room size, so every change runs layout again.
    layout();
    repaint();
}

juce::String RoomVisualizer::RoomView::getSizeText() const
{
    // Each dimension is shown with two decimals.
    return juce::String (roomWidth, 2) + juce::String (juce::CharPointer_UTF8 (" \xc3\x97 "))
           + juce::String (roomLength, 2);
}

void RoomVisualizer::RoomView::fitZoom()
{
    // The margins on both sides come off first.
    const auto availableWidth = (float)viewport.getWidth() - 2.0f * margin;
    const auto availableHeight = (float)viewport.getHeight() - 2.0f * margin;
    int index = 0;

    // Keeps the largest factor at which both dimensions fit; when none fits, the zoom stays at x1.
    // A 10 by 8 room in a 400 by 300 viewport leaves 368 by 268: x32 gives 320 by 256 and fits,
    // x64 does not, so the index is 5.
    for (int i = 0; i < numZoomFactors; ++i)
        if (roomWidth * (float)zoomFactors[i] <= availableWidth
            && roomLength * (float)zoomFactors[i] <= availableHeight)
            index = i;

    zoomIndex = index;
    layout();
}

void RoomVisualizer::RoomView::setZoomIndex (int index)
{
    index = juce::jlimit (0, numZoomFactors - 1, index);

    // An unchanged index skips layout and repaint.
    if (index == zoomIndex)
        return;

    zoomIndex = index;
    layout();
    repaint();
}

void RoomVisualizer::RoomView::layout()
{
    const auto zoom = (float)zoomFactors[zoomIndex];
    // Sizes are kept within what a component can have, whatever the parameters say.
    const auto limit = (float)GuiAttributes::integerLimit;
    const auto width = (int)juce::jmin (limit, roomWidth * zoom + 2.0f * margin);
    const auto height = (int)juce::jmin (limit, roomLength * zoom + 2.0f * margin);
    // The view is never smaller than the viewport, and roomArea centres a small room inside it.
    // The 10 by 8 room at x32 needs 352 by 288, so the view becomes 400 by 300.
    setSize (juce::jmax (width, viewport.getWidth()), juce::jmax (height, viewport.getHeight()));
}

juce::Rectangle<float> RoomVisualizer::RoomView::roomArea() const
{
    const auto zoom = (float)zoomFactors[zoomIndex];
    const auto width = roomWidth * zoom;
    const auto length = roomLength * zoom;
    // Centring uses the view's actual size, so the space around the room can be larger than the
    // margin.
    return {((float)getWidth() - width) / 2.0f, ((float)getHeight() - length) / 2.0f, width, length};
}

juce::Point<float> RoomVisualizer::RoomView::objectPosition (const RoomObject& object) const
{
    const auto room = roomArea();
    return {room.getX() + object.x * room.getWidth(), room.getY() + object.y * room.getHeight()};
}

int RoomVisualizer::RoomView::objectAt (juce::Point<float> point) const
{
    // Searches from the last object because paint draws the objects in order, so the one on top is
    // hit first; the hit radius is 12 pixels.
    for (int i = numObjects; --i >= 0;)
        if (objectPosition (*objects[(size_t)i]).getDistanceFrom (point) <= objectRadius + 3.0f)
            return i;

    return -1;
}

void RoomVisualizer::RoomView::paint (juce::Graphics& g)
{
    const auto ink = findColour (juce::Label::textColourId);
    g.fillAll (findColour (juce::TextEditor::backgroundColourId));

    const auto room = roomArea();
    const auto zoom = (float)zoomFactors[zoomIndex];

    // A grid of one unit, or of ten units when one unit would be too dense to read.
    const auto step = zoom >= 8.0f ? zoom : zoom * 10.0f;
    // At x4 the lines fall every 40 pixels (ten units); at x16 they fall every 16 pixels (one
    // unit).
    g.setColour (ink.withAlpha (0.04f));
    g.fillRect (room);
    g.setColour (ink.withAlpha (0.12f));

    // Stopping half a pixel short keeps a grid line off the border drawn afterwards.
    for (auto gx = room.getX() + step; gx < room.getRight() - 0.5f; gx += step)
        g.drawVerticalLine ((int)gx, room.getY(), room.getBottom());

    for (auto gy = room.getY() + step; gy < room.getBottom() - 0.5f; gy += step)
        g.drawHorizontalLine ((int)gy, room.getX(), room.getRight());

    g.setColour (ink);
    g.drawRect (room.expanded (1.0f), 2.0f);
    g.setFont (juce::Font (12.0f));
    // The size and zoom factor sit just above the room's top-left corner.
    g.drawText (getSizeText() + "   x" + juce::String (zoomFactors[zoomIndex]),
                juce::Rectangle<float> (room.getX(), room.getY() - 16.0f, 260.0f, 15.0f),
                juce::Justification::bottomLeft,
                false);

    for (auto& object : objects)
    {
        const auto centre = objectPosition (*object);
        const auto radians = juce::degreesToRadians (object->angle);
        // Each shape is built pointing up and then rotated about the object's centre, matching the
        // clockwise-from-up angle that a turning drag produces.
        const auto facing = juce::AffineTransform::rotation (radians, centre.x, centre.y);
        juce::Path body;

        // The speaker's opening lies above its cabinet before rotation.
        if (object->speaker)
        {
            // A cabinet with its cone opening towards the facing direction.
            body.addRoundedRectangle (centre.x - objectRadius,
                                      centre.y - objectRadius * 0.6f,
                                      objectRadius * 2.0f,
                                      objectRadius * 1.6f,
                                      2.0f);
            body.startNewSubPath (centre.x - objectRadius * 0.5f, centre.y - objectRadius * 0.6f);
            body.lineTo (centre.x - objectRadius, centre.y - objectRadius * 1.3f);
            body.lineTo (centre.x + objectRadius, centre.y - objectRadius * 1.3f);
            body.lineTo (centre.x + objectRadius * 0.5f, centre.y - objectRadius * 0.6f);
            body.closeSubPath();
        }
        else
        {
            // A microphone is a circle with a triangular tip above it.
            body.addEllipse (centre.x - objectRadius,
                             centre.y - objectRadius,
                             objectRadius * 2.0f,
                             objectRadius * 2.0f);
            body.addTriangle (centre.x - 4.0f,
                              centre.y - objectRadius + 1.0f,
                              centre.x + 4.0f,
                              centre.y - objectRadius + 1.0f,
                              centre.x,
                              centre.y - objectRadius - 7.0f);
        }

        // The label below is drawn outside the path, so it stays upright at any angle.
        body.applyTransform (facing);
        g.setColour (object->colour);
        g.fillPath (body);
        g.setColour (ink.withAlpha (0.8f));
        g.strokePath (body, juce::PathStrokeType (1.0f));

        g.setFont (juce::Font (11.0f, juce::Font::bold));
        g.setColour (ink);
        g.drawText (object->label + " " + juce::String (juce::roundToInt (object->angle))
                        + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0")),
                    juce::Rectangle<float> (centre.x - 40.0f, centre.y + objectRadius + 3.0f, 80.0f, 14.0f),
                    juce::Justification::centred,
                    false);
    }
}

void RoomVisualizer::RoomView::mouseDown (const juce::MouseEvent& event)
{
    // A press with Shift or the right button is left to the editor, and a press off every object
    // drags nothing.
    dragged = isEditorGesture (event) ? -1 : objectAt (event.position);

    if (dragged < 0)
        return;

    // Alt at the moment of the press decides turning for the whole drag.
    turning = event.mods.isAltDown();
    auto& object = *objects[(size_t)dragged];

    // A gesture begins on every bound role, whether the drag moves or turns.
    for (auto* parameter : {object.xParameter, object.yParameter, object.angleParameter})
        if (parameter != nullptr)
            object.beginGesture (parameter);
}

void RoomVisualizer::RoomView::mouseDrag (const juce::MouseEvent& event)
{
    if (dragged < 0)
        return;

    auto& object = *objects[(size_t)dragged];
    const auto room = roomArea();

    if (turning)
    {
        // atan2 of x and minus y measures clockwise from up: a pointer to the right gives 90
        // degrees, and one below gives 180.
        const auto offset = event.position - objectPosition (object);

        // Within 2 pixels of the centre the direction is too unsteady, so no turn is made.
        if (offset.getDistanceFromOrigin() > 2.0f)
            object.turnTo (juce::radiansToDegrees (std::atan2 (offset.x, -offset.y)));
    }
    else if (!room.isEmpty())
    {
        // The pointer becomes fractions of the room; an empty room is skipped, since dividing by
        // its zero size would fail.
        object.moveTo ((event.position.x - room.getX()) / room.getWidth(),
                       (event.position.y - room.getY()) / room.getHeight());
    }
}

void RoomVisualizer::RoomView::mouseUp (const juce::MouseEvent&)
{
    if (dragged < 0)
        return;

    auto& object = *objects[(size_t)dragged];

    // Ends gestures for the same roles that began them; endGesture ignores any gesture not begun
    // here.
    for (auto* parameter : {object.xParameter, object.yParameter, object.angleParameter})
        if (parameter != nullptr)
            object.endGesture (parameter);

    dragged = -1;
}

void RoomVisualizer::RoomView::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Each wheel event moves one zoom step whatever the size of its delta: a positive deltaY zooms
    // in, and setZoomIndex clamps the result.
    if (wheel.deltaY != 0.0f)
        setZoomIndex (zoomIndex + (wheel.deltaY > 0.0f ? 1 : -1));
}

//==============================================================================
RoomVisualizer::RoomVisualizer (const juce::ValueTree& element, Skin& skin)
    : juce::Component (element["name"].toString())
{
    using namespace GuiAttributes;

    view.bindRoom (findParameter (element, "roomWidthParam", skin), findParameter (element, "roomLengthParam", skin));

    for (int i = 0; i < numObjects; ++i)
    {
        const auto& spec = objectSpecs[i];
        auto& object = view.getObject (i);
        // Colours come from the element, or else from the spec's defaults.
        object.colour = readColour (element, spec.colourAttribute, juce::Colour (spec.defaultColour));
        object.bind (findParameter (element, spec.xAttribute, skin),
                     findParameter (element, spec.yAttribute, skin),
                     findParameter (element, spec.angleAttribute, skin));
    }

    // The viewport does not own the view, which is a member of this component.
    viewport.setViewedComponent (&view, false);
    viewport.setScrollBarsShown (true, true, true, true);
    addAndMakeVisible (viewport);
    // Bounds come last: a change of size runs resized, which fits the zoom to the room already
    // bound.
    setBounds (readInt (element, "x"), readInt (element, "y"), readInt (element, "w"), readInt (element, "h"));
}

// Detaching the view leaves the viewport with no pointer to it while the members are destroyed.
RoomVisualizer::~RoomVisualizer() { viewport.setViewedComponent (nullptr, false); }

void RoomVisualizer::resized()
{
    viewport.setBounds (getLocalBounds());
    // Each resize refits the zoom, replacing any zoom chosen with the wheel.
    view.fitZoom();
}

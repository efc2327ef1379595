#pragma once

#include "skin/widgets/ParameterController.h"

#include <array>

class Skin;

/** A top view of a room with two microphones and two speakers, all placed by parameters: the room's width and
    length, and each object's x and y (as proportions of the room: the normalised values of their parameters)
    and angle (degrees, 0 facing the top wall, clockwise). The view sits in a viewport; it starts at the largest
    zoom factor at which the room fits and the mouse wheel steps through the zoom table. Dragging an object moves
    it; dragging with Alt turns it towards the mouse.
*/
class RoomVisualizer : public juce::Component
{
public:
    static constexpr int numObjects = 4;
    static constexpr int numZoomFactors = 10;
    static const int zoomFactors[numZoomFactors];

    class RoomView;

    /** One microphone or speaker: its parameters and current values. */
    class RoomObject : public ParameterController
    {
    public:
        RoomObject (RoomView& view, const juce::String& label, bool speaker, juce::Colour colour);

        void bind (Parameter* x, Parameter* y, Parameter* angle);
        void parameterValueChanged (Parameter& parameter) override;

        /** Moves the object (proportions of the room, clamped) and writes its bound parameters. */
        void moveTo (float newX, float newY);
        /** Turns the object (degrees) and writes its bound angle parameter. */
        void turnTo (float degrees);

        const juce::String label;
        const bool speaker;
        juce::Colour colour;
        float x = 0.5f, y = 0.5f, angle = 0.0f;
        Parameter* xParameter = nullptr;
        Parameter* yParameter = nullptr;
        Parameter* angleParameter = nullptr;

    private:
        RoomView& view;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoomObject)
    };

    /** The drawn room, as large as the room at the current zoom factor (at least the viewport's size). */
    class RoomView : public juce::Component, public ParameterController
    {
    public:
        explicit RoomView (juce::Viewport& viewport);

        void bindRoom (Parameter* width, Parameter* length);
        void parameterValueChanged (Parameter& parameter) override;

        RoomObject& getObject (int index) { return *objects[(size_t)index]; }
        float getRoomWidth() const noexcept { return roomWidth; }
        float getRoomLength() const noexcept { return roomLength; }
        int getZoomIndex() const noexcept { return zoomIndex; }
        /** The room's size text: width "×" length with two decimals. */
        juce::String getSizeText() const;

        /** Chooses the largest zoom factor at which the room fits the viewport, then lays out. */
        void fitZoom();
        void setZoomIndex (int index);
        void layout();

        /** Pixel position of an object, and the room rectangle, in the view's coordinates. */
        juce::Point<float> objectPosition (const RoomObject& object) const;
        juce::Rectangle<float> roomArea() const;
        /** The object under a point (the top-most), or -1. */
        int objectAt (juce::Point<float> point) const;

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseDrag (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    private:
        friend class RoomObject;
        void objectChanged() { repaint(); }

        juce::Viewport& viewport;
        std::array<std::unique_ptr<RoomObject>, numObjects> objects;
        Parameter* widthParameter = nullptr;
        Parameter* lengthParameter = nullptr;
        float roomWidth = 10.0f, roomLength = 8.0f;
        int zoomIndex = 5;
        int dragged = -1;
        bool turning = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoomView)
    };

    RoomVisualizer (const juce::ValueTree& element, Skin& skin);
    ~RoomVisualizer() override;

    RoomView& getRoomView() noexcept { return view; }
    juce::Viewport& getViewport() noexcept { return viewport; }

    void resized() override;

private:
    juce::Viewport viewport;
    RoomView view{viewport};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoomVisualizer)
};

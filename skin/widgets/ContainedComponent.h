#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A skin widget that may be dressed by a decoration container (a caption, a scale, a frame).

    The widget never knows it is wrapped: when it is added to a parent, its container steps in between, grows
    around it by the room the decoration needs and keeps the widget where the document placed it. The widget
    owns its container.
*/
class ContainedComponent
{
public:
    /** The decoration around one widget. It listens to the widget: it adopts the widget's parent, takes the
        widget's visibility, resizes with it and moves so that the widget stays at the position it was given (in
        the coordinates of the container's parent). It lets clicks through to its children. */
    class Container : public juce::Component, private juce::ComponentListener, private juce::AsyncUpdater
    {
    public:
        explicit Container (juce::Component& widget);
        ~Container() override;

        /** The room around the widget: top, left, bottom, right. */
        virtual juce::BorderSize<int> getInsets() const;
        /** Recomputes the insets and the decoration's geometry for the widget's current size. */
        virtual void updateLayout();
        /** Draws the decoration; the widget is drawn over it. */
        virtual void paintDecoration (juce::Graphics& g);
        /** Shows or hides the decoration's own child components. */
        virtual void updateDecorationVisibility();

        juce::Component& getWidget() const noexcept { return widget; }

        void paint (juce::Graphics& g) override;

    private:
        void componentParentHierarchyChanged (juce::Component&) override;
        void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
        void componentVisibilityChanged (juce::Component&) override;
        void handleAsyncUpdate() override;

        void widgetResized();
        void widgetMoved();
        void placeWidget();

        juce::Component& widget;
        juce::Point<int> widgetPosition;
        bool laidOut = false;
        bool placingWidget = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Container)
    };

    ContainedComponent() = default;
    virtual ~ContainedComponent();

    /** Builds the decoration named by the element's "Container" child ("type": "CircularScale", "Label", "Frame"
        or "LinearScale") around the widget, replacing the one held before. Nothing happens without a "Container"
        child, without a "type" or with another type. Widgets call this at the end of their construction. */
    void attachContainer (const juce::ValueTree& element, juce::Component& widget);

    Container* getContainer() const noexcept { return container.get(); }

private:
    void releaseContainer();

    std::unique_ptr<Container> container;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContainedComponent)
};

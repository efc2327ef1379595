/*
 * Lets a widget gain a decoration without knowing about it. attachContainer builds the Container
 * subclass the element names and keeps it, and the Container listens to the widget. When the
 * widget joins a parent, the container takes its place there and adopts the widget. After that,
 * widget resizes grow the container by the insets, and widget moves become container moves applied
 * asynchronously, while the widget returns to the inset corner.
 */
#include "skin/widgets/ContainedComponent.h"

#include "skin/widgets/DecorationContainers.h"

ContainedComponent::~ContainedComponent() { releaseContainer(); }

void ContainedComponent::releaseContainer()
{
    if (container == nullptr)
        return;

    auto& widget = container->getWidget();

    // The widget is taken out only while this container still holds it; a widget placed elsewhere
    // is left there.
    if (widget.getParentComponent() == container.get())
        container->removeChildComponent (&widget);

    container.reset();
}

void ContainedComponent::attachContainer (const juce::ValueTree& element, juce::Component& widget)
{
    const auto decoration = element.getChildWithName ("Container");

    // Without a usable decoration element, any current container stays.
    if (!decoration.isValid() || !decoration.hasProperty ("type"))
        return;

    const auto type = decoration["type"].toString();
    std::unique_ptr<Container> made;

    if (type == "CircularScale")
        made = std::make_unique<CircularScaleContainer> (decoration, widget);
    else if (type == "Label")
        made = std::make_unique<LabelContainer> (decoration, widget);
    else if (type == "Frame")
        made = std::make_unique<FrameContainer> (decoration, widget);
    else if (type == "LinearScale")
        made = std::make_unique<LinearScaleContainer> (decoration, widget);
    else
        return;

    // The old container goes only once the new type is recognised, so an unknown type keeps the
    // current decoration.
    releaseContainer();
    container = std::move (made);
}

//==============================================================================
ContainedComponent::Container::Container (juce::Component& w)
    : widget (w)
{
    // The container's own area lets clicks through, while the widget and the decoration's children
    // still get them.
    setInterceptsMouseClicks (false, true);
    setVisible (widget.isVisible());
    widget.addComponentListener (this);
}

ContainedComponent::Container::~Container()
{
    // This stops a pending move from running on a destroyed container.
    cancelPendingUpdate();
    widget.removeComponentListener (this);
}

juce::BorderSize<int> ContainedComponent::Container::getInsets() const { return {}; }
void ContainedComponent::Container::updateLayout() {}
void ContainedComponent::Container::paintDecoration (juce::Graphics&) {}
void ContainedComponent::Container::updateDecorationVisibility() {}

void ContainedComponent::Container::paint (juce::Graphics& g) { paintDecoration (g); }

void ContainedComponent::Container::componentParentHierarchyChanged (juce::Component&)
{
    auto* parent = widget.getParentComponent();

    // Null means the widget was removed; this means the adoption below has re-entered here.
    if (parent == nullptr || parent == this)
        return;

    // The container takes the widget's place in the parent and then adopts the widget, which calls
    // back here with parent == this.
    parent->addChildComponent (this);
    setVisible (widget.isVisible());
    addChildComponent (widget);

    // On the first adoption, the container is sized and placed so that the widget keeps its given
    // position.
    if (!laidOut)
    {
        widgetResized();
        widgetMoved();
        laidOut = true;
    }
}

void ContainedComponent::Container::componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized)
{
    // Ignored before adoption and for the move placeWidget itself makes.
    if (widget.getParentComponent() != this || placingWidget)
        return;

    if (wasResized)
        widgetResized();

    if (wasMoved)
        widgetMoved();
}

void ContainedComponent::Container::componentVisibilityChanged (juce::Component&) { setVisible (widget.isVisible()); }

void ContainedComponent::Container::widgetResized()
{
    const auto before = getInsets();
    updateLayout();
    const auto insets = getInsets();
    setSize (insets.getLeft() + widget.getWidth() + insets.getRight(),
             insets.getTop() + widget.getHeight() + insets.getBottom());

    // New insets would shift the widget inside; it keeps its place in the parent instead.
    if (laidOut && (before.getLeft() != insets.getLeft() || before.getTop() != insets.getTop()))
    {
        // If the left or top inset changes, the widget's place in the parent is captured, unless a
        // pending update already holds a newer one. The container is then moved to keep it: a left
        // inset going from 0 to 10 with the container at (50, 50) moves the container to (40, 50).
        if (!isUpdatePending())
            widgetPosition = getPosition() + widget.getPosition();

        triggerAsyncUpdate();
        placeWidget();
    }

    updateDecorationVisibility();
    repaint();
}

void ContainedComponent::Container::widgetMoved()
{
    // A position given to the widget is meant in the parent's coordinates. Every move is remembered (the
    // latest wins, also while an update is pending) and the container follows when the update runs.
    widgetPosition = widget.getPosition();
    triggerAsyncUpdate();
    placeWidget();
}

void ContainedComponent::Container::placeWidget()
{
    const auto insets = getInsets();
    const juce::ScopedValueSetter<bool> placing (placingWidget, true);
    widget.setTopLeftPosition (insets.getLeft(), insets.getTop());
}

void ContainedComponent::Container::handleAsyncUpdate()
{
    const auto insets = getInsets();
    // The insets are read when the update runs, so a later inset change is taken into account.
    setTopLeftPosition (widgetPosition.x - insets.getLeft(), widgetPosition.y - insets.getTop());
}

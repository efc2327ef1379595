/*
 * Listens to every child, so any add, removal, move or resize reruns layout. layout sizes the row
 * to the stack and then places each child. watched records the children being listened to, so the
 * listener can be removed when a child leaves or the row is destroyed. The layingOut guard stops
 * the moves that layout itself makes from starting it again.
 */
#include "skin/widgets/ComponentRow.h"

ComponentRow::ComponentRow (bool isVertical, int newAlignment)
    : vertical (isVertical)
    , alignment (newAlignment)
{
}

ComponentRow::~ComponentRow()
{
    for (auto* child : watched)
        child->removeComponentListener (this);
}

void ComponentRow::setVertical (bool shouldBeVertical)
{
    if (shouldBeVertical != vertical)
    {
        vertical = shouldBeVertical;
        layout();
    }
}

void ComponentRow::setAlignment (int newAlignment)
{
    if (newAlignment != alignment)
    {
        alignment = newAlignment;
        layout();
    }
}

void ComponentRow::setGap (int pixels)
{
    if (pixels != gap)
    {
        gap = pixels;
        layout();
    }
}

void ComponentRow::childrenChanged()
{
    // Children still present keep listening; adding the listener again below does not duplicate
    // it.
    for (auto* child : watched)
        if (getIndexOfChildComponent (child) < 0)
            child->removeComponentListener (this);

    watched.clearQuick();

    for (auto* child : getChildren())
    {
        child->addComponentListener (this);
        watched.add (child);
    }

    layout();
}

void ComponentRow::componentMovedOrResized (juce::Component&, bool, bool) { layout(); }

// The toolkit tells a parent of a removed child only while it is on screen; the child itself always hears of it.
void ComponentRow::componentParentHierarchyChanged (juce::Component& child)
{
    // Only a child that has left this row is dropped; changes higher up the hierarchy are ignored.
    if (child.getParentComponent() == this)
        return;

    child.removeComponentListener (this);
    watched.removeFirstMatchingValue (&child);
    layout();
}

// No listener removal is needed, since the child is going.
void ComponentRow::componentBeingDeleted (juce::Component& child) { watched.removeFirstMatchingValue (&child); }

void ComponentRow::layout()
{
    // Moving and resizing children below calls componentMovedOrResized, which would otherwise
    // re-enter here.
    if (layingOut)
        return;

    const juce::ScopedValueSetter<bool> guard (layingOut, true);
    const auto& children = getChildren();

    int along = 0;
    int across = 0;

    for (auto* child : children)
    {
        along += vertical ? child->getHeight() : child->getWidth();
        across = juce::jmax (across, vertical ? child->getWidth() : child->getHeight());
    }

    // There are n-1 gaps: widths 10, 20 and 30 with gap 5 give a length of 70.
    if (!children.isEmpty())
        along += (children.size() - 1) * gap;

    if (vertical)
        setSize (across, along);
    else
        setSize (along, across);

    int offset = 0;

    for (auto* child : children)
    {
        const auto size = vertical ? child->getWidth() : child->getHeight();
        // Across 20 and child 10: centre puts the child at 5, end at 10, start at 0.
        const auto cross = alignment == alignCentre ? (across - size) / 2 : alignment == alignEnd ? across - size : 0;

        if (vertical)
            child->setTopLeftPosition (cross, offset);
        else
            child->setTopLeftPosition (offset, cross);

        offset += (vertical ? child->getHeight() : child->getWidth()) + gap;
    }
}

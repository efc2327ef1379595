#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Stacks its children side by side (left to right) or in a column (top to bottom) with a gap between them,
    aligned across the row at the start, the centre or the end, and takes the size of the stack. It lays
    itself out again whenever a child is added, removed, moved or resized. It does not own its children.
*/
class ComponentRow : public juce::Component, private juce::ComponentListener
{
public:
    enum Alignment
    {
        alignStart = 0,
        alignCentre = 1,
        alignEnd = 2
    };

    explicit ComponentRow (bool vertical = false, int alignment = alignStart);
    ~ComponentRow() override;

    void setVertical (bool shouldBeVertical);
    void setAlignment (int newAlignment);
    void setGap (int pixels);

    bool isVertical() const noexcept { return vertical; }
    int getAlignment() const noexcept { return alignment; }
    int getGap() const noexcept { return gap; }

    void childrenChanged() override;

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;
    void layout();

    bool vertical;
    int alignment;
    int gap = 0;
    bool layingOut = false;
    juce::Array<juce::Component*> watched;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentRow)
};

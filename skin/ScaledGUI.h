#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A GUI scale: the ratio between the loaded skin's width and the editor's reference width. Windows and popups
    that are not part of the skin (dialogs, menus, the browser) use it to appear at the skin's size. Each editor
    owns one (through ScaledGUI::Owner), so that two plug-in instances at different sizes never open windows at
    each other's scale; of() finds the one a component sits in. Message thread only.
*/
class ScaledGUI
{
public:
    ScaledGUI() = default;

    float scale = 1.0f;

    /** A component that gives itself and everything inside it a scale of its own (the editor). */
    class Owner;

    /** The scale of the nearest owner among the component and its parents, or the default scale outside every
        owner (tools and tests that show framework windows on their own). */
    static ScaledGUI& of (const juce::Component& component);

    /** The default scale, for components outside every owner. */
    static ScaledGUI* getInstance();

    /** Gives the component a transform that scales it by the GUI scale about its origin. */
    void applyTo (juce::Component& component) const;

    /** Places the component so that it covers the rectangle (in its parent's pixels) once scaled. */
    void setBoundsScaled (juce::Component& component, juce::Rectangle<int> area) const;

    /** The component's width in its parent's pixels, rounded up. */
    int scaledCeil (const juce::Component& component) const;

    /** An invisible stand-in for an anchor (a settings button, say) that popup menus open at, so that they
        appear at the anchor's place and at the skin's scale. It sits in front of the editor's other children
        (the nearest ancestor that hosts front windows), lets every click through, and stays unattached when the
        anchor is not inside an editor. */
    class PopupMenuTargetComponent : public juce::Component
    {
    public:
        explicit PopupMenuTargetComponent (juce::Component& anchor);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupMenuTargetComponent)
    };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledGUI)
};

class ScaledGUI::Owner
{
public:
    Owner() = default;
    virtual ~Owner() = default;

    ScaledGUI& getScaledGUI() noexcept { return scaledGUI; }
    const ScaledGUI& getScaledGUI() const noexcept { return scaledGUI; }

private:
    ScaledGUI scaledGUI;

    JUCE_DECLARE_NON_COPYABLE (Owner)
};

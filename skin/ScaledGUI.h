#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The global GUI scale: the ratio between the loaded skin's width and the editor's reference width. Windows
    and popups that are not part of the skin (dialogs, menus, the browser) use it to appear at the skin's size.
    Message thread only.
*/
class ScaledGUI : private juce::DeletedAtShutdown
{
public:
    float scale = 1.0f;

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

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (ScaledGUI)

private:
    ScaledGUI() = default;
    ~ScaledGUI() override { clearSingletonInstance(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledGUI)
};

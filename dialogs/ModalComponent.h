#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A component that catches every press outside itself: while shown it sits inside a covering window that
    spans the host (the nearest ModalComponent::Desktop ancestor, else the top-level component); a press on
    the covering window is passed to the modal component, which by default dismisses itself.
*/
class ModalComponent : public juce::Component
{
public:
    /** Implemented by the component that hosts modal components (the editor). */
    class Desktop
    {
    public:
        virtual ~Desktop() = default;
        /** The area, in the host's coordinates, in which modal components are centred. */
        virtual juce::Rectangle<int> getDesktopArea() = 0;
    };

    class CoveringWindow : public juce::Component
    {
    public:
        explicit CoveringWindow (ModalComponent& owner);
        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;

    private:
        ModalComponent& modal;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoveringWindow)
    };

    enum PlacementMode
    {
        centredInDesktop = 0,
        atPosition = 1
    };

    ModalComponent();
    ~ModalComponent() override;

    /** Shows the component centred in the desktop area of the host found from the context component. */
    void showCentred (juce::Component& context);

    /** Shows the component at a position given in the coordinates of relativeTo. */
    void showAt (juce::Point<int> position, juce::Component& relativeTo);

    /** Takes the component and its covering window away. */
    void dismiss();

    bool isModalShowing() const noexcept { return coveringWindow.getParentComponent() != nullptr; }
    int getPlacementMode() const noexcept { return placementMode; }
    CoveringWindow& getCoveringWindow() noexcept { return coveringWindow; }

    /** Whether the covering window dims the host (white at 25 % opacity). */
    void setTinted (bool shouldTint);
    bool isTinted() const noexcept { return tinted; }

    /** The host of modal components for a context component. */
    static juce::Component* findHost (juce::Component& context);

protected:
    /** A press outside the component, on the covering window. */
    virtual void coveringWindowPressed() { dismiss(); }

    /** Called after dismiss() took the component away. */
    virtual void modalDismissed() {}

private:
    void attachTo (juce::Component& host);

    int placementMode = centredInDesktop;
    juce::Point<int> position;
    bool tinted = false;
    CoveringWindow coveringWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalComponent)
};

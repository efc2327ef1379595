#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The stack of in-window overlays of a host component (the editor): alerts, panels, the browser.

    Windows are shown in layers: layer 0 is transient (an outside click or the next layer-0 window closes it);
    layers 2 and 3 are modal (a translucent cover dims the host behind them and outside clicks leave them
    open). The stack refers to its windows weakly; whoever created a window owns it.
*/
class FrontWindow
{
public:
    /** Told when a window that it showed has closed. */
    class Callback
    {
    public:
        virtual ~Callback() = default;
        virtual void frontWindowClosed (juce::Component* window, juce::Component* caller) = 0;
    };

    enum Layer
    {
        transientLayer = 0,
        modalLayer = 2,
        alertLayer = 3
    };

    /** Placement flags, as juce::Justification: left is 0 or 1, right 2, horizontal centre 4; top 0 or 8,
        bottom 16, vertical centre 32. */
    static constexpr int centred = juce::Justification::horizontallyCentred | juce::Justification::verticallyCentred;

    /** Translucent white layer behind modal windows; it takes its parent's full size and catches clicks. */
    class Cover : public juce::Component
    {
    public:
        Cover();
        void paint (juce::Graphics&) override;
        void parentSizeChanged() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Cover)
    };

    explicit FrontWindow (juce::Component& owner);
    virtual ~FrontWindow();

    /** Shows the window centred over the owner. */
    void show (juce::Component* caller, juce::Component& window, int layer);

    /** Shows the window with the point chosen by windowJustification at the anchor's point chosen by
        anchorJustification (anchor: the owner when null), moved by offset and kept inside the owner.
        The caller becomes the window's callback when it is a FrontWindow::Callback.
    */
    void showAt (juce::Component* caller,
                 juce::Component& window,
                 juce::Component* anchor,
                 int anchorJustification,
                 int windowJustification,
                 juce::Point<int> offset,
                 int layer);

    /** Closes the window and, first, every window above it. */
    void close (juce::Component& window);
    void closeAll();
    bool isShown (const juce::Component& window) const;
    int getNumShown() const noexcept { return (int)entries.size(); }
    juce::Component* getWindow (int index) const;
    juce::Component& getOwner() const noexcept { return owner; }
    const Cover& getCover() const noexcept { return cover; }

    /** A mouse press somewhere in the owner (the hider reports every one): unless it lies inside one of the
        transient windows at the top of the stack, those windows close, from the top. */
    void ownerPressed (const juce::Component* pressed);

    /** The FrontWindow of the component or of its nearest ancestor that has one. */
    static FrontWindow* find (juce::Component* component);

    /** Shows the window (centred) on the FrontWindow found from the component; the component is the caller.
        Returns false when no ancestor has a FrontWindow. */
    static bool showIn (juce::Component& component, juce::Component& window, int layer);

    /** The scale of a component's transform along x and y. */
    static juce::Point<float> getScale (const juce::Component& component);

private:
    struct Entry
    {
        juce::Component::SafePointer<juce::Component> window;
        int layer = 0;
        juce::Component::SafePointer<juce::Component> caller;
    };

    class Hider;
    friend class Hider;

    int indexOf (const juce::Component& window) const;
    int firstOfTopTransientRun() const;
    void closeTopTransientWindows();
    void closeEntry (int index, bool notify);
    void updateCover();
    void removeDeadEntries();

    juce::Component& owner;
    std::vector<Entry> entries;
    Cover cover;
    std::unique_ptr<Hider> hider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrontWindow)
};

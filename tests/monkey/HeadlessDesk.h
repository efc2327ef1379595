#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace monkey
{
/** A window peer without a window system: it keeps its bounds, always has the keyboard focus, and paints nothing.
    Events handed to it go through JUCE's own dispatch (mouse sources, listeners, double clicks, the focused
    component's keys), as events of a real window do. */
class HeadlessPeer : public juce::ComponentPeer
{
public:
    HeadlessPeer (juce::Component& component, int styleFlags)
        : juce::ComponentPeer (component, styleFlags)
        , bounds (component.getBounds())
    {
    }

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override
    {
        bounds = newBounds;
        handleMovedOrResized();
    }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    using juce::ComponentPeer::globalToLocal;
    using juce::ComponentPeer::localToGlobal;
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    juce::ComponentPeer::OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return true; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return true; }
    void grabFocus() override {}
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
    void repaint (const juce::Rectangle<int>&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return {"Software Renderer"}; }

private:
    juce::Rectangle<int> bounds;
};

/** The host's window: a top-level component on a headless peer. */
class HeadlessDesk : public juce::Component
{
public:
    HeadlessDesk (int width, int height)
    {
        // Without a window system there is no screen; menus and windows place themselves on this one.
        auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());

        if (displays.displays.isEmpty())
        {
            juce::Displays::Display screen;
            screen.isMain = true;
            screen.totalArea = screen.userArea = {0, 0, 1920, 1080};
            screen.topLeftPhysical = {};
            screen.scale = 1.0;
            screen.dpi = 96.0;
            displays.displays.add (screen);
        }

        setOpaque (true);
        setBounds (0, 0, width, height);
        addToDesktop (0);
        setVisible (true);
    }

    ~HeadlessDesk() override { removeFromDesktop(); }

    HeadlessPeer& getHeadlessPeer() { return *static_cast<HeadlessPeer*> (getPeer()); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

protected:
    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override { return new HeadlessPeer (*this, styleFlags); }
};
} // namespace monkey

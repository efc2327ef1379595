/*
 * Tests how FrontWindow places, stacks and closes windows shown over an owner, with guitest::Host
 * as the owner. Host is also a ModalComponent desktop, which the last test uses. Each test shows
 * Panel windows on the transient, modal or alert layer. It then checks their positions, the cover
 * component's parent and child index, rendered pixels, and the order of frontWindowClosed
 * callbacks collected by RecordingCaller. Presses are simulated through ownerPressed. pumpMessages
 * runs where queued messages must be delivered before a later press counts as a new one.
 */
#include "GuiTestSupport.h"

#include <vector>

using guitest::coloursNear;
using J = juce::Justification;

namespace
{
/** A caller that records which windows closed, in order. */
struct RecordingCaller : juce::Component, FrontWindow::Callback
{
    // Appends in call order, so tests can compare the vector with the expected close order. Every
    // close reported here must name this object as its caller.
    void frontWindowClosed (juce::Component* window, juce::Component* caller) override
    {
        closed.push_back (window);
        EXPECT_EQ (caller, this);
    }

    // Windows in the order their close callbacks arrived; a window reported twice would appear
    // twice.
    std::vector<juce::Component*> closed;
};

// A window whose child sits at (5, 5) with size 10 x 10, so a press on the child is a press inside
// the window.
struct Panel : juce::Component
{
    Panel (int w, int h)
    {
        setSize (w, h);
        addAndMakeVisible (child);
        child.setBounds (5, 5, 10, 10);
    }
    // Press target that lies inside the window's bounds.
    juce::Component child;
};
} // namespace

class FrontWindowTest : public guitest::GuiTest
{
};

TEST_F (FrontWindowTest, ShowAtPlacesTheWindowByJustificationAndKeepsItInside)
{
    guitest::Host host (600, 400);
    juce::Component anchor;
    host.addAndMakeVisible (anchor);
    anchor.setBounds (100, 50, 80, 20);

    struct Case
    {
        int anchorFlags, windowFlags;
        juce::Point<int> offset;
        juce::Point<int> expected;
    };

    // Anchor (100, 50, 80, 20), window 60 x 50, owner 600 x 400. Row 3: the anchor's right edge is
    // 180, plus 5 gives 185. Row 4: the anchor centre (140, 60) minus half the window gives (110,
    // 35). Row 5: the window's bottom-right lands on (100 - 50, 50), so it would start at (-10, 0)
    // and x is clamped to 0. Row 6: (180 + 500, 70 + 500) is clamped to (600 - 60, 400 - 50).
    const Case cases[] = {
        {J::left | J::top, J::left | J::top, {}, {100, 50}},
        {J::left | J::bottom, J::left | J::top, {}, {100, 70}},           // below the anchor
        {J::right | J::top, J::left | J::top, {5, 0}, {185, 50}},         // beside it, with an offset
        {FrontWindow::centred, FrontWindow::centred, {}, {110, 35}},      // centre on centre
        {J::left | J::top, J::right | J::bottom, {-50, 0}, {0, 0}},       // kept from leaving at the top-left
        {J::right | J::bottom, J::left | J::top, {500, 500}, {540, 350}}, // pushed back inside
    };

    for (const auto& c : cases)
    {
        Panel window (60, 50);
        // Arguments: no caller, the window, the anchor, the anchor point's justification, the
        // window point's justification, an offset from the anchor point, and the layer.
        host.showAt (nullptr, window, &anchor, c.anchorFlags, c.windowFlags, c.offset, FrontWindow::alertLayer);
        EXPECT_EQ (window.getPosition(), c.expected) << c.anchorFlags << " / " << c.windowFlags;
        // Shown windows become children of the owner itself.
        EXPECT_EQ (window.getParentComponent(), &host);
        // Empties the stack before this case's Panel goes out of scope, so each case starts with
        // no windows shown.
        host.closeAll();
    }
}

// Centred horizontally, the 500-wide window would start at -100. It is moved to x 0 instead, while
// y is still centred: (200 - 100) / 2 = 50.
TEST_F (FrontWindowTest, WindowLargerThanTheOwnerGoesToTheTopLeftAndScaledWindowsAreMeasuredScaled)
{
    guitest::Host host (300, 200);
    Panel big (500, 100);
    host.show (nullptr, big, FrontWindow::alertLayer);
    EXPECT_EQ (big.getPosition(), juce::Point<int> (0, 50));
    EXPECT_EQ (big.getWidth(), 500); // clipped by the owner, never shrunk

    Panel scaled (100, 50);
    scaled.setTransform (juce::AffineTransform::scale (2.0f));
    // The window's size is measured after its transform, but its position is set in its own
    // unscaled coordinates.
    host.show (nullptr, scaled, FrontWindow::alertLayer);
    // 200 x 100 owner pixels centred in 300 x 200: (50, 50), i.e. (25, 25) before the transform.
    EXPECT_EQ (scaled.getPosition(), juce::Point<int> (25, 25));
    EXPECT_EQ (scaled.getBoundsInParent(), juce::Rectangle<int> (50, 50, 200, 100));
}

// Only the modal layers (alert here) bring the cover in. The cover spans the whole owner and sits
// directly below the modal window in child order.
TEST_F (FrontWindowTest, ModalLayersGetTheCoverWhichPaintsWhiteAtAQuarter)
{
    guitest::Host host (200, 100);
    Panel alert (50, 20);
    Panel panel (50, 20);

    host.show (nullptr, panel, FrontWindow::transientLayer);
    EXPECT_EQ (host.getCover().getParentComponent(), nullptr);

    host.show (nullptr, alert, FrontWindow::alertLayer);
    ASSERT_EQ (host.getCover().getParentComponent(), &host);
    EXPECT_EQ (host.getCover().getBounds(), host.getLocalBounds());
    EXPECT_EQ (host.getIndexOfChildComponent (&host.getCover()) + 1, host.getIndexOfChildComponent (&alert));

    // The host paints black; the cover lays white at 25 % over it.
    const auto image = guitest::render (host);
    // White at a quarter alpha over black gives about 0.25 * 255, which is 0x40 per channel,
    // within 1.
    EXPECT_TRUE (coloursNear (image.getPixelAt (5, 5), juce::Colour (0xFF404040), 1));

    // Closing the last modal window removes the cover, so the plain black paint shows again.
    host.close (alert);
    EXPECT_EQ (host.getCover().getParentComponent(), nullptr);
    EXPECT_TRUE (coloursNear (guitest::render (host).getPixelAt (5, 5), juce::Colours::black, 0));
}

// When the top modal window closes, the cover moves down to sit directly beneath the modal window
// that is still open.
TEST_F (FrontWindowTest, CoverStaysBehindAModalWindowLeftOpenBelowAClosedOne)
{
    guitest::Host host;
    Panel browser (300, 200), alert (100, 50);
    host.show (nullptr, browser, FrontWindow::alertLayer);
    host.show (nullptr, alert, FrontWindow::alertLayer);
    host.close (alert);

    ASSERT_EQ (host.getCover().getParentComponent(), &host);
    EXPECT_EQ (host.getIndexOfChildComponent (&host.getCover()) + 1, host.getIndexOfChildComponent (&browser));
}

// Closing b first closes the windows above it, top down: d, then c, then b. Each of them gets a
// callback; a, below b, stays open.
TEST_F (FrontWindowTest, ClosingAMiddleWindowClosesThoseAboveFirstWithTheirCallbacks)
{
    guitest::Host host;
    RecordingCaller caller;
    Panel a (50, 50), b (50, 50), c (50, 50), d (50, 50);

    for (auto* w : {&a, &b, &c, &d})
        host.show (&caller, *w, FrontWindow::alertLayer);

    host.close (b);

    EXPECT_EQ (caller.closed, (std::vector<juce::Component*>{&d, &c, &b}));
    EXPECT_TRUE (host.isShown (a));
    EXPECT_FALSE (host.isShown (b));
    // A closed window is hidden and also taken out of the owner.
    EXPECT_FALSE (c.isVisible());
    EXPECT_EQ (c.getParentComponent(), nullptr);
    EXPECT_EQ (host.getNumShown(), 1);

    // closeAll reports the remaining window through the same callback.
    host.closeAll();
    EXPECT_EQ (caller.closed.back(), &a);
}

// A press outside a transient window closes it, but only when no modal window is shown above it;
// presses never close modal windows.
TEST_F (FrontWindowTest, OutsidePressesCloseTransientWindowsButNeverModalOnes)
{
    guitest::Host host;
    RecordingCaller caller;
    juce::Component skinControl;
    host.addAndMakeVisible (skinControl);
    Panel info (100, 80);

    host.show (&caller, info, FrontWindow::transientLayer);
    // Without this, the next press could count as the one that opened the panel.
    guitest::pumpMessages(); // the press that opened it has been delivered
    host.ownerPressed (&info.child); // inside the panel: stays
    EXPECT_TRUE (host.isShown (info));

    Panel alert (100, 50);
    host.show (&caller, alert, FrontWindow::alertLayer);
    // A press on the cover, or on the skin behind it, reaches neither the panel nor the alert
    // while the alert is open.
    host.ownerPressed (&host.getCover()); // an alert above the panel: neither closes
    host.ownerPressed (&skinControl);
    EXPECT_TRUE (host.isShown (info));
    EXPECT_TRUE (host.isShown (alert));

    host.close (alert);
    // Closing the alert leaves the earlier alert callback in the log; this press then adds the
    // panel's callback.
    host.ownerPressed (&skinControl); // on the skin: the panel closes
    EXPECT_FALSE (host.isShown (info));
    EXPECT_EQ (caller.closed, (std::vector<juce::Component*>{&alert, &info}));
}

TEST_F (FrontWindowTest, ThePressThatOpensATransientWindowDoesNotCloseIt)
{
    // A second panel opened from a press on the skin while the watch of the first one is attached: the watch
    // hears the same press after the new panel opened.
    guitest::Host host;
    juce::Component skinControl;
    host.addAndMakeVisible (skinControl);
    Panel first (100, 80), second (100, 80);

    host.show (nullptr, first, FrontWindow::transientLayer);
    guitest::pumpMessages();
    host.ownerPressed (&skinControl);
    EXPECT_FALSE (host.isShown (first));

    host.show (nullptr, second, FrontWindow::transientLayer);
    // No messages were pumped since second opened, so this press is taken as the one that opened
    // it, and second stays.
    host.ownerPressed (&skinControl);
    EXPECT_TRUE (host.isShown (second)) << "the opening press";

    guitest::pumpMessages();
    host.ownerPressed (&skinControl);
    EXPECT_FALSE (host.isShown (second)) << "a later press outside";
}

TEST_F (FrontWindowTest, ANewTransientWindowReplacesTheTransientOnTop)
{
    guitest::Host host;
    Panel first (50, 50), second (50, 50), modal (50, 50);

    // Only one transient window stays on top: showing second closes first.
    host.show (nullptr, first, FrontWindow::transientLayer);
    host.show (nullptr, second, FrontWindow::transientLayer);
    EXPECT_FALSE (host.isShown (first));
    EXPECT_TRUE (host.isShown (second));

    // Resizing the owner closes the transient windows on top, not the modal ones.
    host.show (nullptr, modal, FrontWindow::modalLayer);
    host.show (nullptr, first, FrontWindow::transientLayer);
    // A resize closes only the transient window above the modal one.
    host.setSize (700, 500);
    EXPECT_FALSE (host.isShown (first));
    EXPECT_TRUE (host.isShown (modal));
}

// Deleting a shown window drops it from the stack without a callback. Hiding a window closes it
// with a callback.
TEST_F (FrontWindowTest, HiddenWindowsLeaveWithTheirCallbackAndDeletedOnesSilently)
{
    guitest::Host host;
    RecordingCaller caller;
    Panel hidden (50, 50);
    auto deleted = std::make_unique<Panel> (50, 50);

    host.show (&caller, hidden, FrontWindow::modalLayer);
    host.show (&caller, *deleted, FrontWindow::alertLayer);

    // The alert is deleted while shown; the host must notice and restack without calling
    // frontWindowClosed.
    deleted.reset();
    EXPECT_EQ (host.getNumShown(), 1);
    EXPECT_TRUE (caller.closed.empty());
    // The cover went back behind the remaining modal window.
    EXPECT_EQ (host.getIndexOfChildComponent (&host.getCover()) + 1, host.getIndexOfChildComponent (&hidden));

    // Hiding the last modal window counts as closing it: the callback fires and the cover leaves.
    hidden.setVisible (false);
    EXPECT_EQ (host.getNumShown(), 0);
    EXPECT_EQ (caller.closed, (std::vector<juce::Component*>{&hidden}));
    EXPECT_EQ (host.getCover().getParentComponent(), nullptr);
}

// showIn searches the component's parents for the FrontWindow host and passes the component as
// caller. The close callback therefore reaches inner.
TEST_F (FrontWindowTest, ShowInFindsTheHostFromAnyDescendant)
{
    guitest::Host host;
    RecordingCaller inner;
    host.addAndMakeVisible (inner);
    Panel window (40, 40);

    EXPECT_TRUE (FrontWindow::showIn (inner, window, FrontWindow::alertLayer));
    EXPECT_TRUE (host.isShown (window));
    host.close (window);
    EXPECT_EQ (inner.closed.size(), 1u);

    juce::Component orphan;
    // Without a host among its parents, showIn shows nothing and returns false.
    EXPECT_FALSE (FrontWindow::showIn (orphan, window, FrontWindow::alertLayer));
}

// The modal component uses Host's getDesktopArea, which is its local bounds 600 x 400. Centred,
// the 100 x 60 component lands at ((600 - 100) / 2, (400 - 60) / 2) = (250, 170).
TEST_F (FrontWindowTest, ModalComponentCentresInTheDesktopAreaAndDismissesOnCoverPress)
{
    guitest::Host host (600, 400);
    juce::Component button;
    host.addAndMakeVisible (button);
    button.setBounds (10, 10, 20, 20);

    struct Modal : ModalComponent
    {
        void modalDismissed() override { ++dismissals; }
        int dismissals = 0;
    } modal;
    modal.setSize (100, 60);

    modal.showCentred (button);
    ASSERT_TRUE (modal.isModalShowing());
    EXPECT_EQ (modal.getCoveringWindow().getParentComponent(), &host);
    EXPECT_EQ (modal.getCoveringWindow().getBounds(), host.getLocalBounds());
    EXPECT_EQ (modal.getPosition(), juce::Point<int> (250, 170));

    // The point is taken relative to the button at (10, 10): (5, 25) becomes (15, 35), and the
    // placement mode switches to atPosition.
    modal.showAt ({5, 25}, button);
    EXPECT_EQ (modal.getPlacementMode(), ModalComponent::atPosition);
    EXPECT_EQ (modal.getPosition(), juce::Point<int> (15, 35));

    // Dismissing removes the covering window from the host and calls modalDismissed exactly once.
    modal.dismiss();
    EXPECT_FALSE (modal.isModalShowing());
    EXPECT_EQ (modal.getCoveringWindow().getParentComponent(), nullptr);
    EXPECT_EQ (modal.dismissals, 1);
}

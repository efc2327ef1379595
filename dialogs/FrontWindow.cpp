#include "dialogs/FrontWindow.h"

#include <algorithm>
#include <cmath>

//==============================================================================
/** Watches the owner and the shown windows: outside presses and changes of the owner close the transient
    windows, taking the owner away closes them all; a window that is hidden, taken away or deleted leaves the
    stack. */
class FrontWindow::Hider : public juce::MouseListener, public juce::ComponentListener, public juce::AsyncUpdater
{
public:
    explicit Hider (FrontWindow& fw)
        : frontWindow (fw)
    {
        frontWindow.owner.addComponentListener (this);
    }

    ~Hider() override
    {
        cancelPendingUpdate();
        frontWindow.owner.removeMouseListener (this);
        frontWindow.owner.removeComponentListener (this);
    }

    // The press that opened a transient window is still being delivered when it is shown, so the mouse
    // listener is (re)attached afterwards, from the message loop.
    void handleAsyncUpdate() override
    {
        frontWindow.owner.removeMouseListener (this);
        frontWindow.owner.addMouseListener (this, true);
    }

    void mouseDown (const juce::MouseEvent& e) override { frontWindow.ownerPressed (e.originalComponent); }

    void componentMovedOrResized (juce::Component& component, bool, bool) override
    {
        if (&component == &frontWindow.owner)
            frontWindow.closeTopTransientWindows();
    }

    void componentVisibilityChanged (juce::Component& component) override
    {
        if (&component == &frontWindow.owner)
        {
            if (!component.isVisible())
                frontWindow.closeTopTransientWindows();

            return;
        }

        if (!component.isVisible())
            leaveStack (component);
    }

    void componentParentHierarchyChanged (juce::Component& component) override
    {
        // Taking the owner away (its host window closed) ends everything shown in it. Giving it a place (a
        // host attaching the window) ends only the transient windows: an alert raised while the window was
        // being opened must still be there to read once the window is on screen.
        if (&component == &frontWindow.owner)
        {
            if (component.getParentComponent() == nullptr)
                frontWindow.closeAll();
            else
                frontWindow.closeTopTransientWindows();
        }
        else if (component.getParentComponent() != &frontWindow.owner)
            leaveStack (component);
    }

    void componentBeingDeleted (juce::Component& component) override
    {
        if (&component == &frontWindow.owner)
            return;

        component.removeComponentListener (this);
        const auto index = frontWindow.indexOf (component);

        if (index >= 0)
        {
            // A deleted window simply leaves the stack: its callback must not see a dying component.
            frontWindow.entries.erase (frontWindow.entries.begin() + index);
            frontWindow.updateCover();
        }
    }

private:
    void leaveStack (juce::Component& window)
    {
        const auto index = frontWindow.indexOf (window);

        if (index >= 0)
            frontWindow.closeEntry (index, true);
    }

    FrontWindow& frontWindow;
};

//==============================================================================
FrontWindow::Cover::Cover() { setInterceptsMouseClicks (true, false); }

void FrontWindow::Cover::paint (juce::Graphics& g) { g.fillAll (juce::Colours::white.withAlpha (0.25f)); }

void FrontWindow::Cover::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

//==============================================================================
FrontWindow::FrontWindow (juce::Component& ownerComponent)
    : owner (ownerComponent)
    , hider (std::make_unique<Hider> (*this))
{
}

FrontWindow::~FrontWindow()
{
    for (auto& entry : entries)
        if (auto* window = entry.window.getComponent())
            window->removeComponentListener (hider.get());

    entries.clear();
    hider.reset();

    if (cover.getParentComponent() == &owner)
        owner.removeChildComponent (&cover);
}

juce::Point<float> FrontWindow::getScale (const juce::Component& component)
{
    const auto t = component.getTransform();
    const auto sx = std::hypot (t.mat00, t.mat10);
    const auto sy = std::hypot (t.mat01, t.mat11);
    return {sx > 0.0f ? sx : 1.0f, sy > 0.0f ? sy : 1.0f};
}

void FrontWindow::show (juce::Component* caller, juce::Component& window, int layer)
{
    showAt (caller, window, nullptr, centred, centred, {}, layer);
}

void FrontWindow::showAt (juce::Component* caller,
                          juce::Component& window,
                          juce::Component* anchor,
                          int anchorJustification,
                          int windowJustification,
                          juce::Point<int> offset,
                          int layer)
{
    removeDeadEntries();

    auto* anchorComponent = anchor != nullptr ? anchor : &owner;
    const auto anchorArea = anchorComponent == &owner
                                ? owner.getLocalBounds()
                                : owner.getLocalArea (anchorComponent, anchorComponent->getLocalBounds());

    const auto pointAlong = [] (int flags, int start, int length, int centreFlag, int endFlag) {
        return (flags & centreFlag) != 0 ? start + length / 2 : (flags & endFlag) != 0 ? start + length : start;
    };

    using J = juce::Justification;
    const auto refX =
        pointAlong (anchorJustification, anchorArea.getX(), anchorArea.getWidth(), J::horizontallyCentred, J::right);
    const auto refY =
        pointAlong (anchorJustification, anchorArea.getY(), anchorArea.getHeight(), J::verticallyCentred, J::bottom);

    const auto scale = getScale (window);
    const auto width = juce::roundToInt ((float)window.getWidth() * scale.x);
    const auto height = juce::roundToInt ((float)window.getHeight() * scale.y);

    auto x = refX - pointAlong (windowJustification, 0, width, J::horizontallyCentred, J::right) + offset.x;
    auto y = refY - pointAlong (windowJustification, 0, height, J::verticallyCentred, J::bottom) + offset.y;

    // Kept inside the owner; a window larger than the owner goes to its top-left corner.
    x = juce::jmax (0, juce::jmin (x, owner.getWidth() - width));
    y = juce::jmax (0, juce::jmin (y, owner.getHeight() - height));

    window.setTopLeftPosition (juce::roundToInt ((float)x / scale.x), juce::roundToInt ((float)y / scale.y));

    const auto existing = indexOf (window);

    if (existing >= 0)
    {
        if (entries[(size_t)existing].layer == layer)
            return;

        window.removeComponentListener (hider.get());
        entries.erase (entries.begin() + existing);
    }

    if (layer == transientLayer)
        closeTopTransientWindows();

    entries.push_back ({&window, layer, caller});

    owner.addAndMakeVisible (window);
    window.toFront (false);
    updateCover();
    window.repaint();
    window.addComponentListener (hider.get());

    if (layer == transientLayer)
        hider->triggerAsyncUpdate();
}

void FrontWindow::close (juce::Component& window)
{
    while (true)
    {
        const auto index = indexOf (window);

        if (index < 0)
            return;

        closeEntry ((int)entries.size() - 1, true);
    }
}

void FrontWindow::closeAll()
{
    while (!entries.empty())
        closeEntry ((int)entries.size() - 1, true);
}

void FrontWindow::ownerPressed (const juce::Component* pressed)
{
    // The press that opens a transient window reaches the watch after the window opened (when the watch is
    // already attached for an earlier window): until the watch is attached again it is not an outside press.
    if (hider->isUpdatePending())
        return;

    const auto first = firstOfTopTransientRun();

    if (first < 0)
        return;

    for (auto i = (size_t)first; i < entries.size(); ++i)
        if (auto* window = entries[i].window.getComponent())
            if (window == pressed || window->isParentOf (pressed))
                return;

    closeTopTransientWindows();
}

bool FrontWindow::isShown (const juce::Component& window) const { return indexOf (window) >= 0; }

juce::Component* FrontWindow::getWindow (int index) const
{
    return juce::isPositiveAndBelow (index, (int)entries.size()) ? entries[(size_t)index].window.getComponent()
                                                                 : nullptr;
}

FrontWindow* FrontWindow::find (juce::Component* component)
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* frontWindow = dynamic_cast<FrontWindow*> (c))
            return frontWindow;

    return nullptr;
}

bool FrontWindow::showIn (juce::Component& component, juce::Component& window, int layer)
{
    if (auto* frontWindow = find (&component))
    {
        frontWindow->show (&component, window, layer);
        return true;
    }

    return false;
}

int FrontWindow::indexOf (const juce::Component& window) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].window.getComponent() == &window)
            return (int)i;

    return -1;
}

int FrontWindow::firstOfTopTransientRun() const
{
    auto first = -1;

    for (auto i = (int)entries.size() - 1; i >= 0 && entries[(size_t)i].layer == transientLayer; --i)
        first = i;

    return first;
}

void FrontWindow::closeTopTransientWindows()
{
    while (!entries.empty() && entries.back().layer == transientLayer)
        closeEntry ((int)entries.size() - 1, true);
}

void FrontWindow::closeEntry (int index, bool notify)
{
    const auto entry = entries[(size_t)index];
    entries.erase (entries.begin() + index);

    auto* window = entry.window.getComponent();

    if (window != nullptr)
        window->removeComponentListener (hider.get());

    updateCover();

    if (window != nullptr)
    {
        window->setVisible (false);

        if (window->getParentComponent() == &owner)
            owner.removeChildComponent (window);
    }

    if (notify)
        if (auto* callback = dynamic_cast<Callback*> (entry.caller.getComponent()))
            callback->frontWindowClosed (window, entry.caller.getComponent());
}

// The cover sits right behind the topmost modal window, so a modal window that stays open after the one
// above it closed keeps the host dimmed.
void FrontWindow::updateCover()
{
    juce::Component* topModal = nullptr;

    for (auto it = entries.rbegin(); it != entries.rend() && topModal == nullptr; ++it)
        if (it->layer >= modalLayer)
            topModal = it->window.getComponent();

    if (topModal == nullptr || topModal->getParentComponent() != &owner)
    {
        if (cover.getParentComponent() == &owner)
            owner.removeChildComponent (&cover);

        return;
    }

    if (cover.getParentComponent() != &owner)
        owner.addAndMakeVisible (cover);

    cover.setBounds (owner.getLocalBounds());
    cover.toBehind (topModal);
}

void FrontWindow::removeDeadEntries()
{
    entries.erase (std::remove_if (entries.begin(), entries.end(), [] (const Entry& e) { return e.window == nullptr; }),
                   entries.end());
}

/*
 * Shows a component above everything else in a host by putting it inside a covering window
 * stretched over the whole host, so any press outside the component lands on the covering window.
 * findHost picks the host, attachTo inserts the covering window and then the component, and
 * showCentred or showAt position it. dismiss undoes the insertion and then calls modalDismissed.
 * Whether the component is showing is read only from whether the covering window has a parent.
 */
#include "dialogs/ModalComponent.h"

#include "dialogs/FrontWindow.h"

ModalComponent::CoveringWindow::CoveringWindow (ModalComponent& owner)
    : modal (owner)
{
    setInterceptsMouseClicks (true, true);
}

void ModalComponent::CoveringWindow::paint (juce::Graphics& g)
{
    if (modal.tinted)
        g.fillAll (juce::Colours::white.withAlpha (0.25f));
}

void ModalComponent::CoveringWindow::mouseDown (const juce::MouseEvent& e)
{
    // Only presses received by the covering window itself count as outside; by default
    // coveringWindowPressed then dismisses.
    if (e.eventComponent == this)
        modal.coveringWindowPressed();
}

ModalComponent::ModalComponent()
    : coveringWindow (*this)
{
}

ModalComponent::~ModalComponent()
{
    // Both links are cut so that neither the covering window nor the host keeps a child that is
    // being destroyed.
    coveringWindow.removeChildComponent (this);

    if (auto* host = coveringWindow.getParentComponent())
        host->removeChildComponent (&coveringWindow);
}

juce::Component* ModalComponent::findHost (juce::Component& context)
{
    // Starts at the context itself and walks up its parents, returning the first that implements
    // Desktop; with none, the top-level component hosts.
    for (auto* c = &context; c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<Desktop*> (c) != nullptr)
            return c;

    return context.getTopLevelComponent();
}

void ModalComponent::attachTo (juce::Component& host)
{
    // The covering window goes in first, sized to the host and brought to the front without taking
    // focus. The component is then added on top of it and made visible again, since dismiss hides
    // it.
    if (coveringWindow.getParentComponent() != &host)
        host.addAndMakeVisible (coveringWindow);

    coveringWindow.setBounds (host.getLocalBounds());
    coveringWindow.toFront (false);

    if (getParentComponent() != &coveringWindow)
        coveringWindow.addAndMakeVisible (*this);

    setVisible (true);
}

void ModalComponent::showCentred (juce::Component& context)
{
    auto* host = findHost (context);

    if (host == nullptr)
        return;

    placementMode = centredInDesktop;
    attachTo (*host);

    const auto area = dynamic_cast<Desktop*> (host) != nullptr ? dynamic_cast<Desktop*> (host)->getDesktopArea()
                                                               : host->getLocalBounds();
    // Example: desktop area centred on (400, 300), component 200 x 100, scale 1.5: width 300,
    // height 150, position (250, 225), top-left set to (167, 150).
    const auto scale = FrontWindow::getScale (*this);
    const auto width = juce::roundToInt ((float)getWidth() * scale.x);
    const auto height = juce::roundToInt ((float)getHeight() * scale.y);
    position = {area.getCentreX() - width / 2, area.getCentreY() - height / 2};
    setTopLeftPosition (juce::roundToInt ((float)position.x / scale.x), juce::roundToInt ((float)position.y / scale.y));
    grabKeyboardFocus();
}

void ModalComponent::showAt (juce::Point<int> newPosition, juce::Component& relativeTo)
{
    auto* host = findHost (relativeTo);

    if (host == nullptr)
        return;

    placementMode = atPosition;
    attachTo (*host);

    position = coveringWindow.getLocalPoint (&relativeTo, newPosition);
    const auto scale = FrontWindow::getScale (*this);
    setTopLeftPosition (juce::roundToInt ((float)position.x / scale.x), juce::roundToInt ((float)position.y / scale.y));
    grabKeyboardFocus();
}

void ModalComponent::dismiss()
{
    if (!isModalShowing())
        return;

    setVisible (false);
    coveringWindow.removeChildComponent (this);

    if (auto* host = coveringWindow.getParentComponent())
        host->removeChildComponent (&coveringWindow);

    // Runs last, when isModalShowing already answers false.
    modalDismissed();
}

void ModalComponent::setTinted (bool shouldTint)
{
    if (tinted != shouldTint)
    {
        tinted = shouldTint;
        coveringWindow.repaint();
    }
}

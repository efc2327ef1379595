/*
 * Walks a built panel tree twice: once to give every GUIController the controller listener, once
 * to give every ParameterController the parameter listener. Both walks recurse only into Panel
 * children. The parameter walk also looks through a decoration container to the widget it wraps,
 * because the container, not the widget, is the panel's child.
 */
#include "skin/widgets/BindingContext.h"

#include "skin/widgets/ContainedComponent.h"
#include "skin/widgets/Panel.h"

namespace
{
void addControllerListener (juce::Component& panel, GUIController::Listener& listener)
{
    for (auto* child : panel.getChildren())
    {
        // A nested Panel is descended into and is not itself offered the listener.
        if (auto* nested = dynamic_cast<Panel*> (child))
            addControllerListener (*nested, listener);
        else if (auto* controller = dynamic_cast<GUIController*> (child))
            controller->addListener (&listener);
    }
}

void addParameterListener (juce::Component& panel, ParameterController::Listener& listener)
{
    for (auto* child : panel.getChildren())
    {
        if (auto* nested = dynamic_cast<Panel*> (child))
        {
            addParameterListener (*nested, listener);
            continue;
        }

        auto* widget = child;

        // A decorated widget sits inside its container, so the container is swapped for the widget
        // before the type test.
        if (auto* container = dynamic_cast<ContainedComponent::Container*> (child))
            widget = &container->getWidget();

        if (auto* controller = dynamic_cast<ParameterController*> (widget))
            controller->addListener (&listener);
    }
}
} // namespace

void attachBindingContext (Panel& root,
                           GUIController::Listener& controllerListener,
                           ParameterController::Listener& parameterListener)
{
    // A widget that is both kinds of controller gets both listeners.
    addControllerListener (root, controllerListener);
    addParameterListener (root, parameterListener);
}

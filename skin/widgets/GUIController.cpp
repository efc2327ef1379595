/*
 * Binds a control to one connected parameter and a list of listeners. configure reads "paramReset"
 * and connects the parameter named by a "connectedTo" link. connect moves the asynchronous
 * listener registration and refreshes at once, and parameterChanged refreshes unless the control
 * is writing the value itself. beginDrag and endDrag bracket one parameter gesture and tell the
 * listeners; the destructor ends an open gesture and unregisters.
 */
#include "skin/widgets/GUIController.h"

#include "parameters/ParameterManager.h"
#include "skin/GuiAttributes.h"
#include "skin/Skin.h"

#include <utility>

GUIController::~GUIController()
{
    // A control removed mid-drag would otherwise leave its parameter's gesture open.
    endOpenGesture();

    if (connectedParameter != nullptr)
        connectedParameter->removeAsyncListener (this);
}

void GUIController::parameterChanged (Parameter& parameter)
{
    if (!updating)
        refreshFromParameter (parameter);
}

Parameter* GUIController::getParameterAt (const juce::MouseEvent&, juce::Component**) { return connectedParameter; }

void GUIController::refreshFromParameter (Parameter&) {}

void GUIController::configure (juce::XmlElement& xml, Skin& skin)
{
    // Without the attribute, reset stays allowed.
    paramReset = GuiAttributes::readLinkBool (xml, "paramReset", true);

    auto* links = xml.getChildByName ("links");

    if (links == nullptr)
        return;

    for (auto* link : links->getChildWithTagNameIterator ("link"))
    {
        auto* parameter = skin.getParameterManager().getParameter (link->getStringAttribute ("param"));

        // Links whose parameter is not found, or whose "as" is not "connectedTo", are skipped;
        // with several matching links each connect replaces the previous one, so the last one
        // stays.
        if (parameter != nullptr && link->getStringAttribute ("as") == "connectedTo")
            connect (parameter);
    }
}

void GUIController::connect (Parameter* parameter)
{
    // Reconnecting the same parameter adds no second registration and no extra refresh.
    if (parameter == connectedParameter)
        return;

    if (connectedParameter != nullptr)
        connectedParameter->removeAsyncListener (this);

    connectedParameter = parameter;

    if (connectedParameter != nullptr)
    {
        connectedParameter->addAsyncListener (this);
        // Shows the current value at once instead of waiting for the next change.
        refreshFromParameter (*connectedParameter);
    }
}

void GUIController::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void GUIController::removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

void GUIController::beginDrag()
{
    // The gesture begins only once per drag, and remembers its parameter, so the end goes to the
    // same parameter even if connect changed in between.
    if (connectedParameter != nullptr && gestureParameter == nullptr)
    {
        gestureParameter = connectedParameter;
        gestureParameter->beginGesture();
    }

    callListeners ([this] (Listener& l) { l.controllerDragStarted (*this); });
}

void GUIController::endDrag()
{
    endOpenGesture();
    callListeners ([this] (Listener& l) { l.controllerDragEnded (*this); });
}

void GUIController::endOpenGesture()
{
    // Clearing before ending means a second call finds nothing and cannot end the gesture twice.
    if (auto* parameter = std::exchange (gestureParameter, nullptr))
        parameter->endGesture();
}

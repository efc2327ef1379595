/*
 * Binds a widget to parameters and relays values in both directions: values arriving from the
 * parameters reach parameterValueChanged, and widget writes go through select to the main
 * parameter or to a named bound one. Gestures are tracked so that each begin has its end. Binding
 * runs the hooks in a fixed order and only then starts listening, and the destructor ends open
 * gestures before it stops listening.
 */
#include "skin/widgets/ParameterController.h"

#include "parameters/ParameterManager.h"

ParameterController::~ParameterController()
{
    // A drag cut short still lets the parameters see the end of each gesture begun here.
    endOpenGestures();

    for (auto* p : parameters)
        p->removeAsyncListener (this);
}

void ParameterController::parameterChanged (Parameter& parameter) { parameterValueChanged (parameter); }

bool ParameterController::acceptsParameter (const Parameter*) { return true; }
void ParameterController::parameterValueChanged (Parameter&) {}
void ParameterController::parameterAdded (Parameter&) {}
void ParameterController::parameterRejected (const Parameter*) {}

bool ParameterController::attachFromElement (const juce::ValueTree& element, ParameterManager& manager)
{
    if (!element.hasProperty ("param"))
        return false;

    return addParameter (manager.getParameter (element["param"].toString()));
}

void ParameterController::attachFromList (const juce::ValueTree& listElement, ParameterManager& manager)
{
    // Anything but a "parameters" element binds nothing; children of any other type are skipped,
    // and unknown names end in parameterRejected.
    if (!listElement.isValid() || !listElement.hasType ("parameters"))
        return;

    for (const auto& child : listElement)
        if (child.hasType ("param"))
            addParameter (manager.getParameter (child["name"].toString()));
}

bool ParameterController::addParameter (Parameter* parameter)
{
    // A null parameter reaches parameterRejected too, so overrides must accept a null pointer.
    if (parameter == nullptr || !acceptsParameter (parameter) || parameters.contains (parameter))
    {
        parameterRejected (parameter);
        return false;
    }

    parameters.add (parameter);
    // parameterAdded runs first so a widget adapts its range before parameterValueChanged shows
    // the current value; the listener is added last.
    parameterAdded (*parameter);
    parameterValueChanged (*parameter);
    parameter->addAsyncListener (this);
    return true;
}

Parameter* ParameterController::select (Parameter* parameter) const
{
    // With nothing bound, getFirst gives null and the write is dropped.
    if (parameter == nullptr)
        return parameters.getFirst();

    // A parameter not bound here is never written.
    return parameters.contains (parameter) ? parameter : nullptr;
}

void ParameterController::setValue (Parameter* parameter, float value)
{
    if (auto* p = select (parameter))
        p->setValue (value, true);
}

void ParameterController::setNormalisedValue (Parameter* parameter, float normalised)
{
    if (auto* p = select (parameter))
        p->setNormalisedValue (normalised, true);
}

void ParameterController::setIntValue (Parameter* parameter, int value)
{
    if (auto* p = select (parameter))
        p->setIntValue (value, true);
}

void ParameterController::setBoolValue (Parameter* parameter, bool value)
{
    if (auto* p = select (parameter))
        p->setBoolValue (value, true);
}

void ParameterController::beginGesture (Parameter* parameter)
{
    // Asking again for a gesture already open does nothing, so the parameter sees a single begin.
    if (auto* p = select (parameter); p != nullptr && !openGestures.contains (p))
    {
        openGestures.add (p);
        p->beginGesture();
    }
}

void ParameterController::endGesture (Parameter* parameter)
{
    if (auto* p = select (parameter); p != nullptr && openGestures.contains (p))
    {
        openGestures.removeFirstMatchingValue (p);
        p->endGesture();
    }
}

void ParameterController::endOpenGestures()
{
    // Closes them from the last begun to the first.
    while (!openGestures.isEmpty())
        openGestures.removeAndReturn (openGestures.size() - 1)->endGesture();
}

void ParameterController::notifyUserChange()
{
    for (int i = listeners.size(); --i >= 0;)
    {
        listeners.getUnchecked (i)->controllerValueChanged (*this);
        // A callback that removes listeners shrinks the array, and clamping keeps i in range. With
        // three listeners, if the last removes itself and the first, i goes from 2 to 1, and the
        // next pass reaches the one that is left.
        i = juce::jmin (i, listeners.size());
    }
}

void ParameterController::addListener (Listener* listener)
{
    // Null and duplicate listeners are ignored.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void ParameterController::removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

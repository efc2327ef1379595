#pragma once

#include "dialogs/BlinkingComponent.h"
#include "parameters/Parameter.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Skin;

/** The binding of the element-configured controls: one connected parameter, chosen by the "links" of the
    control's element, followed as an asynchronous listener; observers (the editor) hear of drags, value
    changes and actions.
*/
class GUIController : public Parameter::Listener, public BlinkingComponent
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The user started dragging a value (after the parameter's gesture began). */
        virtual void controllerDragStarted (GUIController&) {}
        /** The drag ended (after the parameter's gesture ended). */
        virtual void controllerDragEnded (GUIController&) {}
        /** The control wrote a new value to its parameter; the result is ignored. */
        virtual bool controllerValueChanged (GUIController&) { return false; }
        /** A button with an assigned action code was clicked. */
        virtual void controllerAction (GUIController&, int /*code*/) {}
    };

    GUIController() = default;
    ~GUIController() override;

    /** Refreshes from the parameter unless the control is writing it itself (updating). */
    void parameterChanged (Parameter& parameter) override;

    /** The parameter under the mouse; the connected one unless the control has several parts, which may also
        say which sub-component is meant. */
    virtual Parameter* getParameterAt (const juce::MouseEvent& event, juce::Component** part);
    /** Shows the parameter's value. */
    virtual void refreshFromParameter (Parameter& parameter);
    /** Reads "paramReset" and the "links" of the element; subclasses read their own attributes too. */
    virtual void configure (juce::XmlElement& xml, Skin& skin);

    /** Follows the parameter from now on (none: follows nothing). */
    void connect (Parameter* parameter);
    Parameter* getConnectedParameter() const noexcept { return connectedParameter; }

    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    bool isResetAllowed() const noexcept { return paramReset; }

    /** Ends the gesture of a drag that has not ended (the control goes, or its window closes, mid-drag). */
    void endOpenGesture();
    bool hasOpenGesture() const noexcept { return gestureParameter != nullptr; }

protected:
    /** Calls every listener, the last registered first; a listener may remove itself during the call. */
    template <typename Callback>
    void callListeners (Callback&& callback)
    {
        for (int i = listeners.size(); --i >= 0;)
            if (i < listeners.size())
                callback (*listeners.getUnchecked (i));
    }

    /** A user drag on the connected parameter: the gesture begins (once), then the listeners hear of it. */
    void beginDrag();
    /** The gesture ends (when one began), then the listeners hear of it. */
    void endDrag();
    /** Runs a write to the connected parameter (its echo is not shown again), then tells the listeners. */
    template <typename Write>
    void writeParameter (Write&& write)
    {
        if (connectedParameter == nullptr)
            return;

        const juce::ScopedValueSetter<bool> writing (updating, true);
        write (*connectedParameter);
        callListeners ([this] (Listener& l) { l.controllerValueChanged (*this); });
    }

    juce::Array<Listener*> listeners;
    Parameter* connectedParameter = nullptr;
    bool paramReset = true;
    /** Set by subclasses around their own writes, so that the echo of the write is not shown again. */
    bool updating = false;

private:
    Parameter* gestureParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GUIController)
};

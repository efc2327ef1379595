#pragma once

#include "parameters/Parameter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

class ParameterManager;

/** The binding of a skin widget to one or more parameters (the first one is its main parameter).

    The widget follows its parameters as an asynchronous listener: parameterValueChanged runs on the message
    thread whatever thread changed the value, and once right away when a parameter is bound, so the widget
    shows the current value from the start. User changes are written with the setters below and reported to
    the listeners (the editor) with notifyUserChange.
*/
class ParameterController : public Parameter::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The user changed a value through the controller; the controller ignores the result. */
        virtual bool controllerValueChanged (ParameterController& controller) = 0;
    };

    ParameterController() = default;
    ~ParameterController() override;

    void parameterChanged (Parameter& parameter) override;

    /** Whether this kind of parameter can drive the widget; all by default. */
    virtual bool acceptsParameter (const Parameter* parameter);
    /** The parameter's value changed (or it was just bound): the widget shows it without writing back. */
    virtual void parameterValueChanged (Parameter& parameter);
    /** A parameter was bound; widgets adapt their range here. */
    virtual void parameterAdded (Parameter& parameter);
    /** A parameter was refused (none, of the wrong kind, or bound already). */
    virtual void parameterRejected (const Parameter* parameter);

    /** Binds the parameter named by the element's "param" attribute; whether one was bound. */
    bool attachFromElement (const juce::ValueTree& element, ParameterManager& manager);
    /** Binds, in order, the parameters named by the "name" of every "param" child of a "parameters" element. */
    void attachFromList (const juce::ValueTree& listElement, ParameterManager& manager);

    bool addParameter (Parameter* parameter);
    Parameter* getParameter (int index) const { return parameters[index]; }
    int getNumParameters() const noexcept { return parameters.size(); }
    bool hasParameter (const Parameter* parameter) const
    {
        return parameters.contains (const_cast<Parameter*> (parameter));
    }

    // Writes with notification: to the given parameter when it is bound, to the main parameter when none is given.
    void setValue (Parameter* parameter, float value);
    void setNormalisedValue (Parameter* parameter, float normalised);
    void setIntValue (Parameter* parameter, int value);
    void setBoolValue (Parameter* parameter, bool value);
    /** A gesture on the parameter: begun once however often it is asked for, ended only when it was begun
        here, so that every begin the host sees has its end. */
    void beginGesture (Parameter* parameter);
    void endGesture (Parameter* parameter);

    /** Tells the listeners, last registered first; a listener may remove itself meanwhile. */
    void notifyUserChange();

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Whether a press belongs to the editor's gestures (Shift: reset, right button: parameter info) rather
        than to the control. Widgets ask once, at the press, through a Press. */
    static bool isEditorGesture (const juce::MouseEvent& event)
    {
        return event.mods.isShiftDown() || event.mods.isRightButtonDown();
    }

    /** Who owns a mouse press on a widget, decided once when the button goes down: the editor or the widget.
        The answer holds until the release whatever keys or buttons change meanwhile, so a press the widget
        took always reaches its release (and the gesture it began ends), and one the editor took never
        reaches the widget. */
    class Press
    {
    public:
        /** A press: whether the widget takes it. */
        bool begin (const juce::MouseEvent& event) noexcept
        {
            widgetOwned = !isEditorGesture (event);
            return widgetOwned;
        }
        /** During the press: whether the widget took it. */
        bool isWidgetOwned() const noexcept { return widgetOwned; }
        /** The release: whether the widget took the press, which ends here. */
        bool end() noexcept { return std::exchange (widgetOwned, false); }

    private:
        bool widgetOwned = false;
    };

    /** Ends every gesture this controller began and has not ended (the widget goes, or its window closes,
        in the middle of a drag). */
    void endOpenGestures();
    bool hasOpenGesture() const noexcept { return !openGestures.isEmpty(); }

    /** Whether the editor may reset the parameter on a double click. */
    bool resetAllowed = true;

private:
    Parameter* select (Parameter* parameter) const;

    juce::Array<Parameter*> parameters;
    juce::Array<Listener*> listeners;
    juce::Array<Parameter*> openGestures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterController)
};

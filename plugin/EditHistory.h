#pragma once

#include "parameters/Parameter.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class ParameterManager;

/** The undo history of one plug-in instance: the user's edits of a range of parameters, one step per edit.

    A step collects every change from its first change until nothing holds it open any more: a gesture of the
    editor's controls (a drag, from press to release), a group (a preset load, an A/B switch) or a mouse press
    on the editor (a mixer sweep crosses several parameters, one gesture after the other). A change that
    nothing holds open is a step of its own. Changes made while a NotRecorded scope lives on the same thread
    (host automation, MIDI control, a restored state, undo and redo themselves) are never recorded.

    Undo and redo set the values as host gestures (begin, value, end), so hosts record them as ordinary edits.
    Steps may carry actions for state that is not a parameter (the padlock, the compared slots).

    Message thread only; the plug-in hands it the changes it hears on the message thread. Listeners hear of every
    change of the history through the change broadcaster (the editor's buttons follow it).
*/
class EditHistory : public Parameter::Listener, public juce::ChangeBroadcaster
{
public:
    /** The oldest steps are dropped beyond this many. */
    static constexpr int maxSteps = 128;

    /** Redoes (false) or undoes (true) state that is not a parameter value. */
    using Action = std::function<void (bool undoing)>;

    /** Records the parameters of the half-open index range [first, end). */
    EditHistory (ParameterManager& manager, int firstIndex, int endIndex);
    ~EditHistory() override;

    /** While one lives, changes made on the message thread are not the user's and are not recorded; changes on
        any other thread never are. */
    class NotRecorded
    {
    public:
        NotRecorded() noexcept;
        ~NotRecorded();

    private:
        JUCE_DECLARE_NON_COPYABLE (NotRecorded)
    };

    static bool isSuspendedOnThisThread() noexcept;

    bool covers (int parameterIndex) const noexcept
    {
        return parameterIndex >= firstIndex && parameterIndex < endIndex;
    }

    //==============================================================================
    // What the plug-in hands over, for the covered parameters on the message thread.
    /** A change the user made. */
    void userValueChanged (Parameter& parameter);
    void userGestureBegan (Parameter& parameter);
    void userGestureEnded (Parameter& parameter);
    /** A change that is not recorded: its value is where the next recorded change of the parameter starts. */
    void valueSeen (Parameter& parameter);

    /** Everything between a begin and its end is one step, named by the outermost name given (none: the step is
        named after what changed). Groups nest. */
    void beginGroup (const juce::String& name = {});
    void endGroup();

    /** A mouse press on the editor holds the step open until its release. A press that never saw its release
        ends when the next one begins. */
    void beginPress();
    void endPress();

    /** Adds an action to the step under way, or makes it a step of its own. Ignored while not recording. */
    void addAction (const juce::String& name, Action action);

    //==============================================================================
    bool canUndo() const noexcept { return !undoSteps.empty() || hasPendingChanges(); }
    bool canRedo() const noexcept { return !redoSteps.empty() && !hasPendingChanges(); }
    /** The name of the step an undo or redo would apply ("Tap 3 Volume"); empty when there is none. */
    juce::String getUndoName() const;
    juce::String getRedoName() const;
    int getNumUndoSteps() const noexcept { return (int)undoSteps.size(); }
    int getNumRedoSteps() const noexcept { return (int)redoSteps.size(); }

    /** Ends the step under way, then undoes the last step; false when there was none. */
    bool undo();
    bool redo();
    void clear();

    /** Asynchronous listener of the covered parameters: changes from other threads (automation, MIDI) move the
        values that the next recorded changes start from. */
    void parameterChanged (Parameter& parameter) override;

private:
    struct Change
    {
        Parameter* parameter;
        float before, after;
    };

    struct Step
    {
        juce::String name;
        std::vector<Change> changes;
        std::vector<Action> actions;
    };

    Step& pendingStep();
    void touch (Parameter& parameter, float before);
    bool hasPendingChanges() const noexcept;
    void commitWhenIdle();
    /** Files the step under way (changes that came back to their start are dropped). */
    void commit();
    void apply (Step& step, bool undoing);
    juce::String describe (const Step& step) const;
    float& knownValue (const Parameter& parameter) { return known[(size_t)(parameter.getIndex() - firstIndex)]; }

    ParameterManager& manager;
    const int firstIndex, endIndex;
    std::vector<float> known;

    std::unique_ptr<Step> pending;
    juce::Array<Parameter*> openGestures;
    int groupDepth = 0;
    bool pressing = false;

    std::deque<std::unique_ptr<Step>> undoSteps, redoSteps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditHistory)
};

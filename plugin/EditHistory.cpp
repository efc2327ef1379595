/*
 * Turns the user's edits of one index range of parameters into named undo steps, and plays them
 * back as host gestures. The plug-in reports each user change and gesture edge; touch stores, per
 * parameter, the value the step started from, taken from the `known` array, which valueSeen and
 * parameterChanged keep current while the history is not recording. Open gestures, groups and a
 * mouse press hold the pending step open; commitWhenIdle files it once none does. commit drops the
 * changes that came back to their start, names the step and pushes it onto the undo list. undo and
 * redo apply steps inside a NotRecorded scope, so their own changes are not recorded.
 */
#include "plugin/EditHistory.h"

#include "parameters/ParameterManager.h"

#include <algorithm>

namespace
{
// Only the message thread edits and records, so the depth is counted there alone: no per-thread storage, which a
// plug-in library would have to allocate when the host's audio thread first touched it.
int notRecordedDepth = 0;

// Any thread without a running message manager counts as not the message thread.
bool onMessageThread() noexcept { return juce::MessageManager::existsAndIsCurrentThread(); }

/** The name without its numbers: "Tap 3 Volume" gives "Tap Volume". */
juce::String withoutNumbers (const juce::String& name)
{
    // Collects the words to keep; a token such as "Tap3" holds letters and stays whole.
    juce::StringArray words;

    // Splits on spaces only: "Tap 3 Volume" gives "Tap", "3" and "Volume", and "3" is dropped.
    for (const auto& word : juce::StringArray::fromTokens (name, " ", {}))
        if (!word.containsOnly ("0123456789"))
            words.add (word);

    // Rejoins the kept words with single spaces, so "Tap 3 Volume" and "Tap 12 Volume" both come
    // out as "Tap Volume".
    return words.joinIntoString (" ");
}
} // namespace

// A scope begins and ends on one thread, so the destructor finds the thread the constructor counted on.
EditHistory::NotRecorded::NotRecorded() noexcept
{
    // Off the message thread the depth is left alone, because such changes are never recorded
    // anyway.
    if (onMessageThread())
        ++notRecordedDepth;
}

EditHistory::NotRecorded::~NotRecorded()
{
    if (onMessageThread())
        --notRecordedDepth;
}

// True on every other thread, and on the message thread while any NotRecorded scope lives.
bool EditHistory::isSuspendedOnThisThread() noexcept { return !onMessageThread() || notRecordedDepth > 0; }

// endIndex is raised to at least firstIndex, so a reversed range such as 10 to 4 becomes empty
// rather than giving `known` a negative size.
EditHistory::EditHistory (ParameterManager& parameterManager, int first, int end)
    : manager (parameterManager)
    , firstIndex (first)
    , endIndex (juce::jmax (first, end))
    , known ((size_t)(endIndex - firstIndex), 0.0f)
{
    // Seeds each known value from the parameter as it is now; an index the manager has no
    // parameter for keeps 0.
    for (int index = firstIndex; index < endIndex; ++index)
        if (auto* parameter = manager.getParameter (index))
            knownValue (*parameter) = parameter->getValue();

    // Registers for the covered range only, so parameterChanged can move the start values when
    // something else changes a parameter.
    manager.addListenerToRanges ({{firstIndex, endIndex}}, this, false);
}

// Unregisters before the members go, so no notification reaches a half-destroyed history.
EditHistory::~EditHistory() { manager.removeAsyncListenerFromAll (this); }

//==============================================================================
EditHistory::Step& EditHistory::pendingStep()
{
    // A null pending step means no edit is under way; the first touch, group or action creates
    // one.
    if (pending == nullptr)
        pending = std::make_unique<Step>();

    return *pending;
}

void EditHistory::touch (Parameter& parameter, float before)
{
    auto& changes = pendingStep().changes;

    // Only a parameter's first touch in a step stores its start. After a drag from 0.2 to 0.5 to
    // 0.7, the change keeps 0.2, and commit fills in 0.7 as its end.
    if (std::none_of (changes.begin(), changes.end(), [&] (const Change& c) { return c.parameter == &parameter; }))
        changes.push_back ({&parameter, before, before});
}

void EditHistory::userValueChanged (Parameter& parameter)
{
    JUCE_ASSERT_MESSAGE_THREAD
    jassert (covers (parameter.getIndex()));

    // The known value is still the one from before this change, so it becomes the start.
    touch (parameter, knownValue (parameter));
    // This must come after the touch: updated first, the start would equal the new value and
    // commit would drop the change.
    knownValue (parameter) = parameter.getValue();
    commitWhenIdle();
}

void EditHistory::userGestureBegan (Parameter& parameter)
{
    // The value has not moved yet: the gesture starts from what the parameter holds now.
    touch (parameter, parameter.getValue());
    // A repeated begin for the same parameter adds no second entry, so one end closes it.
    openGestures.addIfNotAlreadyThere (&parameter);
}

void EditHistory::userGestureEnded (Parameter& parameter)
{
    // An end with no recorded begin is ignored and commits nothing.
    if (openGestures.contains (&parameter))
    {
        openGestures.removeFirstMatchingValue (&parameter);
        commitWhenIdle();
    }
}

// Moves only the start of the next recorded change; the pending step is left untouched.
void EditHistory::valueSeen (Parameter& parameter) { knownValue (parameter) = parameter.getValue(); }

void EditHistory::parameterChanged (Parameter& parameter)
{
    // knownValue indexes by offset from firstIndex, so an index outside the range would fall
    // outside `known`.
    if (covers (parameter.getIndex()))
        knownValue (parameter) = parameter.getValue();
}

void EditHistory::beginGroup (const juce::String& name)
{
    // The depth is counted even while suspended, so the matching endGroup balances. Only the
    // outermost begin names the step, and only when the step has no name yet.
    if (groupDepth++ == 0 && !isSuspendedOnThisThread())
        if (auto& step = pendingStep(); step.name.isEmpty())
            step.name = name;
}

void EditHistory::endGroup()
{
    jassert (groupDepth > 0);
    // An unmatched end leaves the depth at 0 instead of going negative.
    groupDepth = juce::jmax (0, groupDepth - 1);
    commitWhenIdle();
}

void EditHistory::beginPress()
{
    // A press whose release never came is ended first, which may file the step it held open.
    endPress();
    pressing = true;
}

void EditHistory::endPress()
{
    pressing = false;
    commitWhenIdle();
}

void EditHistory::addAction (const juce::String& name, Action action)
{
    // An action is never stored while the history is not recording.
    if (isSuspendedOnThisThread() || action == nullptr)
        return;

    auto& step = pendingStep();

    // An action names the step only when nothing is in it yet; otherwise the step keeps its
    // group's name or is named after its changes.
    if (step.name.isEmpty() && step.changes.empty())
        step.name = name;

    step.actions.push_back (std::move (action));
    // With nothing holding the step open, the action becomes a step of its own right away.
    commitWhenIdle();
}

//==============================================================================
bool EditHistory::hasPendingChanges() const noexcept
{
    if (pending == nullptr)
        return false;

    if (!pending->actions.empty())
        return true;

    // A drag that came back to its start counts as no change.
    return std::any_of (pending->changes.begin(),
                        pending->changes.end(),
                        [] (const Change& c) { return c.parameter->getValue() != c.before; });
}

void EditHistory::commitWhenIdle()
{
    // Files the step only when no gesture, group or press holds it open.
    if (openGestures.isEmpty() && groupDepth == 0 && !pressing)
        commit();
}

void EditHistory::commit()
{
    if (pending == nullptr)
        return;

    // Moving the step out clears `pending` even when the step is dropped below.
    auto step = std::move (pending);
    auto& changes = step->changes;

    for (auto& change : changes)
        change.after = change.parameter->getValue();

    // Removes the parameters that ended where they started.
    changes.erase (
        std::remove_if (changes.begin(), changes.end(), [] (const Change& c) { return c.after == c.before; }),
        changes.end());

    // A step left with neither changes nor actions is discarded, and the redo list is kept.
    if (changes.empty() && step->actions.empty())
        return;

    if (step->name.isEmpty())
        step->name = describe (*step);

    undoSteps.push_back (std::move (step));

    // With 128 steps kept, filing a 129th drops the oldest.
    while ((int)undoSteps.size() > maxSteps)
        undoSteps.pop_front();

    // A new step makes the undone steps unreachable, so they are dropped.
    redoSteps.clear();
    sendChangeMessage();
}

juce::String EditHistory::describe (const Step& step) const
{
    const auto& changes = step.changes;

    // A single change is named after its parameter, such as "Tap 3 Volume".
    if (changes.size() == 1)
        return changes.front().parameter->getName();

    // A sweep over the taps names what it changed on all of them.
    const auto common = withoutNumbers (changes.front().parameter->getName());

    // "Tap 1 Volume", "Tap 2 Volume" and "Tap 3 Volume" all strip to "Tap Volume", which gives
    // "Tap Volume x3".
    if (std::all_of (changes.begin(),
                     changes.end(),
                     [&] (const Change& c) { return withoutNumbers (c.parameter->getName()) == common; }))
        return common + " x" + juce::String ((int)changes.size());

    // Mixed names give, for three changes, "Tap 1 Volume and 2 more".
    return changes.front().parameter->getName() + " and " + juce::String ((int)changes.size() - 1) + " more";
}

juce::String EditHistory::getUndoName() const
{
    // A step under way is what undo would take back, because undo files it first.
    if (hasPendingChanges())
        return pending->name.isNotEmpty() ? pending->name : describe (*pending);

    return undoSteps.empty() ? juce::String() : undoSteps.back()->name;
}

// While changes are pending, redo would file them first and so clear the redo list; redo is then
// not offered.
juce::String EditHistory::getRedoName() const { return canRedo() ? redoSteps.back()->name : juce::String(); }

//==============================================================================
void EditHistory::apply (Step& step, bool undoing)
{
    // While the scope lives, isSuspendedOnThisThread is true, so the values set here are not
    // recorded as a new step.
    const NotRecorded notRecorded;
    // Only gestures opened here are closed again, so a gesture the user still holds stays open.
    juce::Array<Parameter*> begun;

    for (const auto& change : step.changes)
    {
        if (!change.parameter->isGestureActive())
        {
            change.parameter->beginGesture();
            begun.add (change.parameter);
        }
    }

    // All gestures begin before any value moves, so the host sees begin, value and end for each
    // parameter.
    for (const auto& change : step.changes)
    {
        change.parameter->setValue (undoing ? change.before : change.after, true);
        // The next recorded change then starts from the restored value.
        knownValue (*change.parameter) = change.parameter->getValue();
    }

    for (auto* parameter : begun)
        parameter->endGesture();

    // Undo runs the actions last to first, so a later action is taken back before an earlier one;
    // redo runs them in the order they were added.
    if (undoing)
        std::for_each (step.actions.rbegin(), step.actions.rend(), [] (const Action& a) { a (true); });
    else
        std::for_each (step.actions.begin(), step.actions.end(), [] (const Action& a) { a (false); });
}

bool EditHistory::undo()
{
    JUCE_ASSERT_MESSAGE_THREAD

    // A step under way is filed first, so the undo takes it back; what its still open gestures change later
    // makes a new step.
    commit();

    // False when nothing was filed, which includes a pending step that commit dropped.
    if (undoSteps.empty())
        return false;

    // The step moves between the lists, so undo then redo restores the same step object.
    auto step = std::move (undoSteps.back());
    undoSteps.pop_back();
    apply (*step, true);
    redoSteps.push_back (std::move (step));
    sendChangeMessage();
    return true;
}

bool EditHistory::redo()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (hasPendingChanges())
        commit();

    // False when nothing is left to redo.
    if (redoSteps.empty())
        return false;

    auto step = std::move (redoSteps.back());
    redoSteps.pop_back();
    apply (*step, false);
    undoSteps.push_back (std::move (step));
    sendChangeMessage();
    return true;
}

// Open gestures, the group depth and the press flag are kept, so begins already under way still
// balance with their ends.
void EditHistory::clear()
{
    pending.reset();
    undoSteps.clear();
    redoSteps.clear();
    sendChangeMessage();
}

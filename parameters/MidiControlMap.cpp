/*
 * Keeps a 128-slot table from controller number to parameter, which the message thread edits
 * through assign, learning and loading, and the audio thread reads in handleController. Each slot
 * is an atomic pointer, so the audio thread sees every change without a lock. A learn session
 * snapshots the table in startLearn, lets handleController move the target to whichever controller
 * moves, and stopLearn either keeps the result or restores the snapshot.
 */
#include "parameters/MidiControlMap.h"

#include "parameters/Parameter.h"
#include "parameters/ParameterManager.h"
#include "core/AtomicFile.h"
#include "core/XmlInput.h"

MidiControlMap::MidiControlMap (ParameterManager& parameterManager)
    : manager (&parameterManager)
{
    // Sets every slot to nullptr before first use, so an unbound controller reads as no parameter.
    clearSlots();
}

MidiControlMap::~MidiControlMap() = default;

juce::String MidiControlMap::fileExtensionFor (const juce::String& productAbbreviation)
{
    return "." + productAbbreviation.toLowerCase() + "ccmap";
}

void MidiControlMap::clearSlots()
{
    for (auto& slot : slots)
        slot.exchange (nullptr);
}

int MidiControlMap::getController (const Parameter* parameter) const
{
    if (parameter == nullptr)
        return -1;

    // Linear scan that returns the lowest controller holding the pointer, which is the only one as
    // long as one controller per parameter is kept.
    for (int controller = 0; controller < numControllers; ++controller)
        if (slots[(size_t)controller].load() == parameter)
            return controller;

    return -1;
}

Parameter* MidiControlMap::getParameter (int controller) const
{
    return juce::isPositiveAndBelow (controller, numControllers) ? slots[(size_t)controller].load() : nullptr;
}

int MidiControlMap::assign (Parameter* parameter, int controller)
{
    jassert (parameter != nullptr);
    jassert (controller == -1 || juce::isPositiveAndBelow (controller, numControllers));

    const int previous = getController (parameter);

    // Rebinding to the same controller changes nothing; with assertions off, a null parameter or
    // an out-of-range controller also changes nothing.
    if (parameter == nullptr || previous == controller
        || (controller != -1 && !juce::isPositiveAndBelow (controller, numControllers)))
        return previous;

    // The old slot is cleared before the new one is written, so the parameter is never left bound
    // twice; a parameter already in the new slot is overwritten.
    if (previous != -1)
        slots[(size_t)previous].exchange (nullptr);

    if (controller != -1)
        slots[(size_t)controller].exchange (parameter);

    return previous;
}

void MidiControlMap::startLearn (Parameter* target)
{
    jassert (target != nullptr);

    // Only the first call of a session takes the backup and bumps the session count; switching
    // targets mid-session keeps the original snapshot, so stopLearn (false) undoes every move of
    // the session.
    if (learnTarget.load() == nullptr)
    {
        for (size_t controller = 0; controller < slots.size(); ++controller)
            backup[controller] = slots[controller].load();

        learnSession.fetch_add (1);
    }

    learnTarget.exchange (target);
}

void MidiControlMap::stopLearn (bool keep)
{
    if (learnTarget.exchange (nullptr) == nullptr)
        return;

    if (!keep)
        for (size_t controller = 0; controller < slots.size(); ++controller)
            slots[controller].exchange (backup[controller]);
}

void MidiControlMap::handleController (const juce::MidiMessage& message) noexcept
{
    if (!message.isController())
        return;

    const int controller = message.getControllerNumber();
    const int value = message.getControllerValue();

    if (!juce::isPositiveAndBelow (controller, numControllers))
        return;

    auto* target = learnTarget.load();
    const auto session = learnSession.load();

    // A new target or session resets the audio thread's view: the target starts from the
    // controller it already holds, and nothing has been displaced yet.
    if (target != seenLearnTarget || session != seenLearnSession)
    {
        seenLearnTarget = target;
        seenLearnSession = session;
        learnTargetController = getController (target);
        displaced = nullptr;
    }

    // While learning, the target follows the controller that moves; the controller it leaves gets back the
    // parameter that the target pushed out of it.
    if (target != nullptr && controller != learnTargetController)
    {
        // Example: unbound target T meets CC 7, which holds P: P goes into displaced and T takes
        // 7. Then CC 9, holding Q, moves: slot 7 gets P back, Q is displaced and T takes 9.
        if (learnTargetController != -1)
            slots[(size_t)learnTargetController].exchange (displaced);

        displaced = slots[(size_t)controller].exchange (target);
        learnTargetController = controller;
    }

    // The 7-bit value is divided by 127: 0 gives 0, 64 about 0.504, 127 gives 1.
    if (auto* parameter = slots[(size_t)controller].load())
        parameter->setNormalisedValue ((float)value / 127.0f, true);
}

//==============================================================================
std::unique_ptr<juce::XmlElement> MidiControlMap::createXml() const
{
    auto element = std::make_unique<juce::XmlElement> ("MidiControlMap");
    element->setAttribute ("name", name);

    for (int controller = 0; controller < numControllers; ++controller)
    {
        if (auto* parameter = slots[(size_t)controller].load())
        {
            auto* assignment = element->createNewChildElement ("assign");
            assignment->setAttribute ("CC", controller);
            assignment->setAttribute ("param", parameter->getName());
        }
    }

    return element;
}

bool MidiControlMap::loadFromXml (const juce::XmlElement* element)
{
    if (element == nullptr || !(element->hasTagName ("MidiControlMap") || element->hasTagName ("MidiCCMap")))
        return false;

    // A map with no name of its own accepts any element; otherwise the element's name or
    // application attribute must match, ignoring case.
    const bool accepted = name.isEmpty() || element->getStringAttribute ("name").equalsIgnoreCase (name)
                          || element->getStringAttribute ("application").equalsIgnoreCase (name);

    if (!accepted)
        return false;

    // Clears only after acceptance: a rejected element leaves the map as it was, while an accepted
    // one replaces it completely.
    clearSlots();

    for (auto* assignment : element->getChildWithTagNameIterator ("assign"))
    {
        auto* parameter = manager->getParameter (assignment->getStringAttribute ("param"));

        if (parameter == nullptr || !manager->isMidiAssignable (*parameter))
            continue;

        // JUCE's getIntAttribute returns 0 for a missing CC attribute, so such an entry binds
        // controller 0; through assign, a later entry for the same parameter or controller wins.
        const int controller = assignment->getIntAttribute ("CC");

        if (juce::isPositiveAndBelow (controller, numControllers))
            assign (parameter, controller);
    }

    return true;
}

bool MidiControlMap::saveToFile (const juce::File& file) const
{
    juce::XmlElement::TextFormat format;
    format.newLineChars = "\r\n";
    return AtomicFile::writeXml (file, *createXml(), format);
}

bool MidiControlMap::loadFromFile (const juce::File& file)
{
    auto element = XmlInput::parseFile (file);
    return loadFromXml (element.get());
}

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>

class Parameter;
class ParameterManager;

/** Binds parameters to MIDI continuous controllers 0-127, one parameter per controller and one controller per
    parameter, with MIDI learn.

    The message thread assigns, learns and loads; the audio thread reads the slots for every controller
    message. Slots and the learn target are atomic pointer cells, so handleController() needs no lock and
    allocates nothing.
*/
class MidiControlMap
{
public:
    static constexpr int numControllers = 128;

    explicit MidiControlMap (ParameterManager& manager);
    ~MidiControlMap();

    /** The owner's name; elements of another owner are not loaded. */
    void setName (const juce::String& newName) { name = newName; }
    const juce::String& getName() const noexcept { return name; }

    /** Map files are named "." + the product abbreviation in lower case + "ccmap", e.g. ".bxccmap". */
    static juce::String fileExtensionFor (const juce::String& productAbbreviation);

    //==============================================================================
    /** Binds the parameter to the controller (unbinding whatever was there) or, with -1, unbinds it.
        Returns the controller the parameter had before, -1 for none.
    */
    int assign (Parameter* parameter, int controller);
    /** The controller bound to the parameter, -1 for none. */
    int getController (const Parameter* parameter) const;
    /** The parameter bound to the controller, or nullptr. */
    Parameter* getParameter (int controller) const;

    /** While learning, every incoming controller takes the target; stopLearn (false) undoes all of it. */
    void startLearn (Parameter* target);
    void stopLearn (bool keep);
    bool isLearning() const noexcept { return learnTarget.load() != nullptr; }
    Parameter* getLearnTarget() const noexcept { return learnTarget.load(); }

    //==============================================================================
    /** A new "MidiControlMap" element with one "assign" per bound controller, in controller order. */
    std::unique_ptr<juce::XmlElement> createXml() const;
    /** Replaces the whole map when the element is accepted; returns whether it was. */
    bool loadFromXml (const juce::XmlElement* element);
    /** Writes the element as an XML document, atomically; false when the file cannot be written. */
    bool saveToFile (const juce::File& file) const;
    /** Parses the file and loads its root element; a file that does not parse leaves the map unchanged. */
    bool loadFromFile (const juce::File& file);

    //==============================================================================
    /** Audio thread: sets the bound parameter from a controller message; other messages are ignored. */
    void handleController (const juce::MidiMessage& message) noexcept;

private:
    void clearSlots();

    ParameterManager* manager;
    juce::String name;
    std::atomic<Parameter*> learnTarget{nullptr};
    // Counts learn sessions so that the audio thread notices a new session even when it has the same target.
    std::atomic<juce::uint32> learnSession{0};
    std::array<std::atomic<Parameter*>, numControllers> slots;

    // Touched by the audio thread only.
    Parameter* seenLearnTarget = nullptr;
    juce::uint32 seenLearnSession = 0;
    int learnTargetController = -1;
    Parameter* displaced = nullptr;

    // Written by startLearn(), read by stopLearn(), both on the message thread.
    std::array<Parameter*, numControllers> backup{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiControlMap)
};

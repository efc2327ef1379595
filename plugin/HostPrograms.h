#pragma once

#include "presets/Preset.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

class BasePlugin;

/** The factory presets as the host's programs: program 0 is the preset of the factory default state, the others
    are the factory library's presets by name, in the browser's order. Choosing one loads it as the browser loads a
    preset (an undo step, the preset's name and metadata), on the message thread: a host may choose a program on
    its audio thread (a program-change parameter), where no file is read and nothing is allocated, so the choice
    waits there for the message thread's next look.
*/
class HostPrograms : private juce::Timer
{
public:
    /** Lists the programs; call after the plug-in's content sources exist. */
    explicit HostPrograms (BasePlugin& plugin);
    ~HostPrograms() override;

    int getNumPrograms() const noexcept { return names.size(); }
    /** The program's name; empty for an index out of range. */
    juce::String getName (int index) const { return names[index]; }
    /** The program whose preset is the current preset, also when the browser or a restored state loaded it; a
        choice still waiting; else 0. Hosts set their program-change parameter back after restoring a state:
        the restored state's own program makes that no change, where another one would load over the state. */
    int getCurrent() const;

    /** Chooses the program: loads it now on the message thread, soon after from any other thread. */
    void select (int index);

    /** Loads a choice made on another thread now (the message thread's regular look). */
    void loadPendingChoice();

    /** Drops a choice still waiting: a state restored after it was made wins. A host that sets its program
        parameter before restoring a session's state would otherwise have the program load over that state. */
    void forgetPendingChoice() noexcept { pending.store (-1); }

private:
    void timerCallback() override { loadPendingChoice(); }
    void load (int index);

    BasePlugin& plugin;
    juce::StringArray names;
    Preset factoryDefault;
    std::atomic<int> pending{-1};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostPrograms)
};

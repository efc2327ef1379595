#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Everything a render is made of, as read from the command line. The same settings always give the same
    output file, because the plug-in starts from its factory default state and nothing else is consulted.
*/
struct RenderOptions
{
    /** Empty for the built-in demo render. */
    juce::File inputFile;
    juce::File outputFile;

    juce::File presetFile;
    juce::File stateFile;
    juce::File midiFile;

    /** "Parameter Name=value" texts, applied in order after the state and the preset. */
    juce::StringArray parameterSettings;

    /** "controller=Parameter Name" texts: MIDI controller bindings added to the plug-in's controller map. */
    juce::StringArray controllerAssignments;

    double tempo = 120.0;
    int blockSize = 512;
    /** One of "Draft", "Normal", "High", "Ultra"; empty keeps the state's quality. */
    juce::String quality;
    bool offline = false;
    bool bypass = false;
    /** Seconds rendered after the input ends; unset means "long enough for the longest echo". */
    std::optional<double> tailSeconds;

    bool showProgress = true;
    bool showSummary = true;
    bool helpRequested = false;

    bool isDemo() const { return inputFile == juce::File(); }

    static constexpr double minimumTempo = 20.0;
    static constexpr double maximumTempo = 999.0;
    static constexpr int maximumBlockSize = 65536;
    static constexpr double maximumTailSeconds = 120.0;
    static constexpr const char* demoOutputName = "brixolan-demo.wav";

    /** Reads the arguments (without the program name). Relative paths are resolved against workingFolder.
        Returns an error naming the offending argument; --help sets helpRequested and succeeds.
    */
    static juce::Result
        parse (const juce::StringArray& arguments, const juce::File& workingFolder, RenderOptions& result);

    /** The text printed by --help. */
    static juce::String helpText();
};

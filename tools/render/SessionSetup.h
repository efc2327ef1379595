#pragma once

#include "RenderOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

class PluginAudioProcessor;

/** Brings a freshly created plug-in into the state a render asks for, the way a host restores a session, before
    the plug-in is prepared. Order: the factory default state, --state, --preset and --cc through the plug-in's
    state chunk (getStateInformation / setStateInformation), then --set and --quality through its parameters by
    their own text rules. A value a parameter does not take is reported instead of being silently replaced.
*/
class SessionSetup
{
public:
    /** Applies the options to the processor. Warnings (nothing fatal, e.g. preset entries for parameters that
        do not exist) are appended to warnings.
    */
    static juce::Result
        apply (PluginAudioProcessor& processor, const RenderOptions& options, juce::StringArray& warnings);

    /** Seconds after the input's end until the last echo of the plug-in's current settings has died away
        (to -60 dB), at the tempo; at most maximumDefaultTail.
    */
    static double suggestTailSeconds (PluginAudioProcessor& processor, double tempo);

    static constexpr double maximumDefaultTail = 60.0;

    /** The plug-in's state document, read through its state chunk; null when it gives none. */
    static std::unique_ptr<juce::XmlElement> readState (juce::AudioProcessor& processor);

    /** Restores a state document through the plug-in's state chunk. */
    static void writeState (juce::AudioProcessor& processor, const juce::XmlElement& state);

    /** The factory default state embedded in the plug-in, or null when this build carries none. */
    static std::unique_ptr<juce::XmlElement> factoryDefaultState();

    /** The plain value texts of the state's sound parameters (the current preset's values and the two
        processing-quality settings), by parameter name.
    */
    static juce::StringPairArray parameterValues (const juce::XmlElement& state);
};

#pragma once

#include "RenderOptions.h"

#include <atomic>
#include <functional>

/** One render from options to output file: opens the input (or synthesises the demo phrase), creates the
    plug-in, applies state, preset and values, plays the audio and the MIDI file through it with the echo tail,
    and writes the output atomically. The command-line program and the tests both use it.
*/
class Renderer
{
public:
    struct Summary
    {
        juce::File outputFile;
        juce::String formatDescription;
        double sampleRate = 0.0;
        int numInputChannels = 0;
        int numOutputChannels = 0;
        juce::int64 inputSamples = 0;
        juce::int64 totalSamples = 0;
        double tailSeconds = 0.0;
        juce::Array<float> peak; // per output channel, linear
        juce::Array<double> rms; // per output channel, linear
        double createSeconds = 0.0;  // creating the plug-in and bringing it into the requested state
        double prepareSeconds = 0.0; // setting the layout and preparing the plug-in
        double processSeconds = 0.0; // inside the plug-in's process calls
        double renderSeconds = 0.0;  // from preparing to the written output
        int midiMessages = 0;

        double durationSeconds() const { return sampleRate > 0.0 ? (double)totalSamples / sampleRate : 0.0; }
        /** Seconds of audio processed per second of wall-clock time spent processing. */
        double realTimeFactor() const { return processSeconds > 0.0 ? durationSeconds() / processSeconds : 0.0; }
    };

    /** Told the fraction done as the render goes on. */
    using Progress = std::function<void (double fractionDone)>;

    /** Runs the render. On failure nothing is written and any existing output is left as it was. When stop is
        given and becomes true, the render ends early as a failure.
    */
    static juce::Result render (const RenderOptions& options,
                                Summary& summary,
                                juce::StringArray& warnings,
                                const Progress& progress = {},
                                const std::atomic<bool>* stop = nullptr);

    /** The summary as printed at the end of a render. */
    static juce::String describe (const Summary& summary);
};

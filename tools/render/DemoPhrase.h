#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The demo render's input: two bars of hand-drum hits on a sixteenth-note grid, synthesised so the demo needs
    no audio file. The first hit stands alone for five sixteenths, so its echoes can be heard (and measured)
    before the rhythm goes on. Always the same samples for the same sample rate and tempo.
*/
struct DemoPhrase
{
    static constexpr double sampleRate = 44100.0;
    static constexpr int numSixteenths = 32;

    /** Sixteenth steps (0..31) that carry a hit. */
    static const juce::Array<int>& hitSteps();

    /** Length of one sixteenth note in seconds at the tempo. */
    static double sixteenthSeconds (double tempo) { return 15.0 / tempo; }

    /** Stereo phrase at the tempo (beats per minute), at sampleRate. */
    static juce::AudioBuffer<float> create (double tempo);
};

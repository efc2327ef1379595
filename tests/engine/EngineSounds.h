#pragma once

#include "engine/BrixolanCore.h"
#include "parameters/BrixolanParameterIndex.h"

#include <juce_core/juce_core.h>

/** Sounds the engine tests and the benchmark play, written as parameter texts. set (index, text) applies one
    parameter to the engine.
*/
namespace EngineSounds
{
/** The sound the product starts with. */
template <typename Set>
void applyFactoryDefault (Set&& set)
{
    using namespace BrixolanParameterIndex;
    const int volumes[] = {100, 0, 21, 51, 100, 0, 0, 66, 0, 0, 0, 0, 0, 0, 0, 0};
    const int pannings[] = {0, 0, -100, -100, -100, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0};

    for (int tap = 0; tap < BrixolanCore::numTaps; ++tap)
    {
        set (tapInput + tap, "On");
        set (tapOutput + tap, "On");
        set (tapVolume + tap, juce::String (volumes[tap]));
        set (tapDelay + tap, "x" + juce::String (tap + 1));
        set (tapFeedback + tap, tap == 0 ? "100" : "0");
        set (tapPanning + tap, juce::String (pannings[tap]));
        set (tapFilterType + tap, "Master Filter");
    }

    set (muteTap1DirectSignal, "On");
    set (masterFilterCutoff, "892.632");
    set (masterFilterResonance, "21.6");
    set (masterFilterType, "BP");
    set (shuffle, "0");
    set (masterFeedback, "0");
    set (fx, "36.4");
    set (outputVolume, "0");
    set (processingQuality, "Normal");
}

/** Changes the sound in place so that every tap sounds, repeats and is filtered, at the highest quality. */
template <typename Set>
void applyAllTapsBusy (Set&& set)
{
    using namespace BrixolanParameterIndex;
    const char* types[] = {"LP", "BP", "HP", "Master Filter"};

    for (int tap = 0; tap < BrixolanCore::numTaps; ++tap)
    {
        set (tapVolume + tap, "80");
        set (tapFeedback + tap, "70");
        set (tapPanning + tap, juce::String (tap * 12 - 90));
        set (tapFilterType + tap, types[tap % 4]);
    }

    set (masterFilterType, "LP");
    set (masterFeedback, "90");
    set (shuffle, "40");
    set (fx, "60");
    set (processingQuality, "Ultra");
}
} // namespace EngineSounds

#pragma once

/** Indices of the product's parameters, as its definition document declares them. Per-tap families start at
    the first tap's index; tap t (0..15) is that index + t.
*/
namespace BrixolanParameterIndex
{
enum : int
{
    tapInput = 0,
    tapOutput = 16,
    tapVolume = 32,
    tapDelay = 48,
    tapFeedback = 64,
    tapPanning = 80,
    tapStereoSpread = 96,
    tapFilterType = 112,
    tapCutoff = 128,
    tapResonance = 144,
    muteTap1DirectSignal = 160,
    masterFilterCutoff = 161,
    masterFilterResonance = 162,
    masterFilterType = 163,
    shuffle = 164,
    masterFeedback = 165,
    delayTime = 166,
    delayTimeSync = 167,
    delayTimeNoteScale = 168,
    delayTimeDuration = 169,
    fx = 170,
    outputVolume = 171,
    tapButtonsMode = 172,
    processingQuality = 173,
    tapEditMode = 174,
    tapLevelLeft = 175,
    tapLevelRight = 191,
    tempoTap = 207
};
} // namespace BrixolanParameterIndex

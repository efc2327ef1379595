#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The block handed from the host processor to the plug-in's process(). */
struct ProcessContext
{
    juce::AudioBuffer<float>* buffer = nullptr;
    juce::MidiBuffer* midi = nullptr;
    int numInputChannels = 0;
    int numOutputChannels = 0;
    juce::AudioPlayHead* playHead = nullptr;
    bool bypassed = false;
};

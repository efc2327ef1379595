#pragma once

#include <juce_core/juce_core.h>

/** One condition of a search: tags that an item must carry, all of them (mode allMode) or at least one. */
struct FilterGroup
{
    static constexpr int allMode = 1;

    int mode = 0;
    juce::StringArray tags;
};

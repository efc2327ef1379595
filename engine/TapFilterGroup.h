#pragma once

#include "engine/TapFilter.h"

#include <array>

/** Runs the tap filters of up to four taps side by side, one tap per vector lane.

    A single tap's filter is a chain of recurrences that leaves half of the lanes idle; four taps at a time
    fill them, one channel after the other. Every lane performs exactly the arithmetic of TapFilter::processPair
    for its tap, so the samples and the filter states that result are the same as from processing each tap
    alone. The filters must have constant coefficients for the block and no pending change of response (see
    TapFilter::canRunInGroup); their buffers are filtered in place.
*/
class TapFilterGroup
{
public:
    static constexpr int maxFilters = 4;

    TapFilterGroup() = default;

    void add (TapFilter& filter, float* left, float* right) noexcept;

    int size() const noexcept { return numFilters; }
    bool isFull() const noexcept { return numFilters == maxFilters; }

    /** Filters count samples of every added pair of buffers, then forgets them. */
    void process (int count) noexcept;

private:
    void processChannel (int channel, int count) noexcept;

    std::array<TapFilter*, maxFilters> filters{};
    std::array<float*, maxFilters> buffers[2]{};
    int numFilters = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapFilterGroup)
};

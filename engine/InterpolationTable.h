#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Polyphase windowed-sinc kernel for fractional delay reads.

    The prototype is a sinc sampled at 1/phases of a sample under a four-term Blackman-Harris window; it is
    stored rearranged so that the taps of one phase are contiguous and reversed, which makes a read a plain
    dot product with the buffer.
*/
class InterpolationTable
{
public:
    static constexpr int phases = 512;

    InterpolationTable (int numTaps, double cutoff);

    int getNumTaps() const noexcept { return taps; }
    const float* getPrototype() const noexcept { return prototype.data(); }
    const float* getCoefficients() const noexcept { return coefficients.data(); }

    /** The taps of the phase nearest below the fractional part of position. */
    const float* getPhase (int phase) const noexcept { return coefficients.data() + phase * taps; }

private:
    std::vector<float> prototype;
    std::vector<float> coefficients;
    int taps = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InterpolationTable)
};

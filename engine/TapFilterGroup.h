#pragma once

#include "engine/TapFilter.h"

#include <array>

/** Runs the tap filters of several taps side by side, one tap per lane of a vector: four lanes in the baseline
    instruction set, eight or sixteen where the processor has wider vectors (InstructionSet).

    A single tap's filter is a chain of recurrences that leaves half of the lanes idle; many taps at a time
    fill them, both channels side by side. Taps with the same response share a group of four where they can,
    so that the group computes only that response. Every lane performs exactly the arithmetic of
    TapFilter::processPair for its tap, so the samples and the filter states that result are the same as from
    processing each tap alone. The filters must have constant coefficients for the block and no pending change
    of response (see TapFilter::canRunInGroup); their buffers are filtered in place.
*/
class TapFilterGroup
{
public:
    static constexpr int maxFilters = 16;

    TapFilterGroup() = default;

    void add (TapFilter& filter, float* left, float* right) noexcept;

    /** A filter whose coefficients glide: sample i uses g[i], k[i] and a1[i], as its updateCoefficients gave
        them for that sample's cutoff and resonance.
    */
    void add (TapFilter& filter, float* left, float* right, const float* g, const float* k, const float* a1) noexcept;

    int size() const noexcept { return numFilters; }

    /** Notes the cutoffs and resonances from which the coefficients of the gliding filter added last were worked
        out, for findGlide.
    */
    void setGlideSource (const float* cutoff, const float* resonance) noexcept;

    /** Coefficients (g, k and a1 per sample) of a filter added in this block that glides along exactly the same
        count cutoffs and resonances at the same rate as filter, or nullptr. Taps that follow the master filter
        with the same offsets glide alike, and the later ones take what the first worked out.
    */
    const float* const*
        findGlide (const TapFilter& filter, const float* cutoff, const float* resonance, int count) const noexcept;

    /** Filters count samples of every added pair of buffers, then forgets them. */
    void process (int count) noexcept;

    /** A filter and the buffers it filters, with the response it computes and, when they glide, its
        coefficients per sample.
    */
    struct Entry
    {
        TapFilter* filter = nullptr;
        float* buffers[2] = {};
        const float* coefficients[3] = {}; // g, k, a1
        const float* glideSource[2] = {};  // the cutoffs and resonances the coefficients came from
        int response = 0;
        bool gliding = false;
    };

private:
    /** The lane code, built for every level of InstructionSet and chosen per call. */
    struct Lanes;

    void processLanes (const Entry* const* group, int size, int count) noexcept;

    std::array<Entry, maxFilters> entries;
    int numFilters = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapFilterGroup)
};

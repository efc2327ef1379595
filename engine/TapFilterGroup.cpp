#include "engine/TapFilterGroup.h"

#include <cstring>

namespace
{
using FilterLanes::Float4;
using FilterLanes::Int4;

/** Rows of four samples of four taps become four vectors of one sample of every tap (and back). */
inline void transpose (Float4& r0, Float4& r1, Float4& r2, Float4& r3) noexcept
{
    using FilterLanes::shuffle;
    const Float4 t0 = shuffle<0, 4, 1, 5> (r0, r1);
    const Float4 t1 = shuffle<2, 6, 3, 7> (r0, r1);
    const Float4 t2 = shuffle<0, 4, 1, 5> (r2, r3);
    const Float4 t3 = shuffle<2, 6, 3, 7> (r2, r3);
    r0 = shuffle<0, 1, 4, 5> (t0, t2);
    r1 = shuffle<2, 3, 6, 7> (t0, t2);
    r2 = shuffle<0, 1, 4, 5> (t1, t3);
    r3 = shuffle<2, 3, 6, 7> (t1, t3);
}

inline Float4 load (const float* source) noexcept
{
    Float4 v;
    std::memcpy (&v, source, sizeof (v));
    return v;
}

inline void store (float* destination, Float4 v) noexcept { std::memcpy (destination, &v, sizeof (v)); }

/** One channel of four tap filters, lane t holding tap t. The field comments name the TapFilter lanes they
    come from: each half-band branch keeps its last input and output, the filter its two integrators, last
    output and mode-change correction.
*/
struct ChannelLanes
{
    Float4 up1Input, up1A, up1B;
    Float4 up2Input, up2A, up2B;
    Float4 down1InputA, down1InputB, down1A, down1B;
    Float4 down2InputA, down2InputB, down2A, down2B;
    Float4 integrator1, integrator2, lastOutput, modeOffset;
    Float4 g, gPlusK, a1, offsetDecay;
    Int4 isHighPass, isBandPass;

    /** response: the lanes' common response (low-, band- or high-pass), or 0 when each lane picks its own.
        Without offset every lane's mode-change correction is zero, and subtracting or decaying it changes
        nothing.
    */
    template <int response, bool withOffset>
    Float4 tick (Float4 x) noexcept
    {
        const Float4 hp = (x - (gPlusK * integrator1 + integrator2)) * a1;
        const Float4 bp = integrator1 + g * hp;
        const Float4 lp = integrator2 + g * bp;
        integrator1 = g * hp + bp;
        integrator2 = g * bp + lp;
        Float4 y;

        if constexpr (response == StateVariableFilter::lowPass)
            y = lp;
        else if constexpr (response == StateVariableFilter::bandPass)
            y = bp;
        else if constexpr (response == StateVariableFilter::highPass)
            y = hp;
        else
            y = FilterLanes::select (isHighPass, hp, FilterLanes::select (isBandPass, bp, lp));

        lastOutput = y;

        if constexpr (!withOffset)
            return y;

        const Float4 output = y - modeOffset;
        modeOffset *= offsetDecay;
        return output;
    }

    template <int response, bool withOffset>
    Float4 process (Float4 u) noexcept
    {
        constexpr float cA = HalfBandStage::coefficientA;
        constexpr float cB = HalfBandStage::coefficientB;

        const Float4 a1Sample = (u - up1A) * cA + up1Input;
        const Float4 a2Sample = (u - up1B) * cB + up1Input;
        up1A = a1Sample;
        up1B = a2Sample;
        up1Input = u;

        const Float4 b1 = (a1Sample - up2A) * cA + up2Input;
        const Float4 b2 = (a1Sample - up2B) * cB + up2Input;
        up2A = (a2Sample - b1) * cA + a1Sample;
        up2B = (a2Sample - b2) * cB + a1Sample;
        up2Input = a2Sample;

        const Float4 f1 = tick<response, withOffset> (b1);
        const Float4 f2 = tick<response, withOffset> (b2);
        const Float4 f3 = tick<response, withOffset> (up2A);
        const Float4 f4 = tick<response, withOffset> (up2B);

        const Float4 firstA = down1InputA + (f2 - down1A) * cA;
        const Float4 firstB = down1InputB + (f1 - down1B) * cB;
        const Float4 c1 = (firstA + firstB) * 0.5f;
        down1A = f2 + (f4 - firstA) * cA;
        down1B = f1 + (f3 - firstB) * cB;
        const Float4 c2 = (down1A + down1B) * 0.5f;
        down1InputA = f4;
        down1InputB = f3;

        down2A = down2InputA + (c2 - down2A) * cA;
        down2B = down2InputB + (c1 - down2B) * cB;
        down2InputA = c2;
        down2InputB = c1;
        return (down2A + down2B) * 0.5f;
    }
};

/** The response a filter computes: its mode when that is band- or high-pass, low-pass otherwise. */
int responseOf (int mode) noexcept
{
    return mode == StateVariableFilter::highPass || mode == StateVariableFilter::bandPass
               ? mode
               : StateVariableFilter::lowPass;
}
} // namespace

void TapFilterGroup::add (TapFilter& filter, float* left, float* right) noexcept
{
    jassert (numFilters < maxFilters && filter.canRunInGroup());
    auto& entry = entries[(size_t)numFilters++];
    entry = Entry{}; // nothing of an earlier block's entry in this place may remain
    entry.filter = &filter;
    entry.buffers[0] = left;
    entry.buffers[1] = right;
    entry.response = responseOf (filter.getMode());
}

void TapFilterGroup::add (
    TapFilter& filter, float* left, float* right, const float* g, const float* k, const float* a1) noexcept
{
    add (filter, left, right);
    auto& entry = entries[(size_t)numFilters - 1];
    entry.coefficients[0] = g;
    entry.coefficients[1] = k;
    entry.coefficients[2] = a1;
    entry.gliding = true;
}

void TapFilterGroup::process (int count) noexcept
{
    // Filters with gliding coefficients and those without go in separate groups; within each kind, full groups
    // of one response first, then what is left as it comes.
    for (const bool gliding : {false, true})
    {
        std::array<const Entry*, maxFilters> rest{};
        int numRest = 0;

        for (int response = StateVariableFilter::lowPass; response <= StateVariableFilter::highPass; ++response)
        {
            std::array<const Entry*, maxFilters> same{};
            int numSame = 0;

            for (int i = 0; i < numFilters; ++i)
                if (entries[(size_t)i].response == response && entries[(size_t)i].gliding == gliding)
                    same[(size_t)numSame++] = &entries[(size_t)i];

            int i = 0;

            for (; i + lanes <= numSame; i += lanes)
                processLanes (same.data() + i, lanes, count);

            for (; i < numSame; ++i)
                rest[(size_t)numRest++] = same[(size_t)i];
        }

        for (int i = 0; i < numRest; i += lanes)
            processLanes (rest.data() + i, std::min (lanes, numRest - i), count);
    }

    numFilters = 0;
}

void TapFilterGroup::processLanes (const Entry* const* group, int size, int count) noexcept
{
    if (size == 1)
    {
        // One filter alone fills its own lanes with both channels.
        const Entry& entry = *group[0];
        TapFilter filter = *entry.filter;
        float* left = entry.buffers[0];
        float* right = entry.buffers[1];

        for (int i = 0; i < count; ++i)
        {
            if (entry.gliding)
                filter.setCoefficients (entry.coefficients[0][i], entry.coefficients[1][i], entry.coefficients[2][i]);

            filter.processPair (left[i], right[i]);
        }

        *entry.filter = filter;
        return;
    }

    int response = group[0]->response;
    bool withOffset = false;

    for (int t = 0; t < size; ++t)
    {
        if (group[t]->response != response)
            response = 0;

        const StateVariableFilter& svf = group[t]->filter->svf;

        for (int lane = 0; lane < 4; ++lane)
            withOffset = withOffset || svf.modeOffset[lane] != 0.0f;
    }

    if (group[0]->gliding)
        return dispatch<true> (response, withOffset, group, size, count);

    dispatch<false> (response, withOffset, group, size, count);
}

template <bool gliding>
void TapFilterGroup::dispatch (int response, bool withOffset, const Entry* const* group, int size, int count) noexcept
{
    switch (response * 2 + (withOffset ? 1 : 0))
    {
        case StateVariableFilter::lowPass * 2:
            return processChannels<StateVariableFilter::lowPass, false, gliding> (group, size, count);
        case StateVariableFilter::bandPass * 2:
            return processChannels<StateVariableFilter::bandPass, false, gliding> (group, size, count);
        case StateVariableFilter::highPass * 2:
            return processChannels<StateVariableFilter::highPass, false, gliding> (group, size, count);
        case 0:
            return processChannels<0, false, gliding> (group, size, count);
        case StateVariableFilter::lowPass * 2 + 1:
            return processChannels<StateVariableFilter::lowPass, true, gliding> (group, size, count);
        case StateVariableFilter::bandPass * 2 + 1:
            return processChannels<StateVariableFilter::bandPass, true, gliding> (group, size, count);
        case StateVariableFilter::highPass * 2 + 1:
            return processChannels<StateVariableFilter::highPass, true, gliding> (group, size, count);
        default:
            return processChannels<0, true, gliding> (group, size, count);
    }
}

/** Lanes t of one channel's state from the filter of group entry t; unused lanes repeat the first filter. */
template <typename Lanes>
void TapFilterGroup::loadLanes (Lanes& state, const Entry* const* group, int size, int channel) noexcept
{
    const int a = channel * 2; // the channel's branch-A (or duplicated) lane in a TapFilter vector
    const int b = a + 1;

    for (int t = 0; t < 4; ++t)
    {
        const TapFilter& f = *group[t < size ? t : 0]->filter;
        const StateVariableFilter& svf = f.svf;
        state.up1Input[t] = f.up1.lastInput[a];
        state.up1A[t] = f.up1.output[a];
        state.up1B[t] = f.up1.output[b];
        state.up2Input[t] = f.up2.lastInput[a];
        state.up2A[t] = f.up2.output[a];
        state.up2B[t] = f.up2.output[b];
        state.down1InputA[t] = f.down1.lastInput[a];
        state.down1InputB[t] = f.down1.lastInput[b];
        state.down1A[t] = f.down1.output[a];
        state.down1B[t] = f.down1.output[b];
        state.down2InputA[t] = f.down2.lastInput[a];
        state.down2InputB[t] = f.down2.lastInput[b];
        state.down2A[t] = f.down2.output[a];
        state.down2B[t] = f.down2.output[b];
        state.integrator1[t] = svf.integrator1[a];
        state.integrator2[t] = svf.integrator2[a];
        state.lastOutput[t] = svf.lastOutput[a];
        state.modeOffset[t] = svf.modeOffset[a];
        state.g[t] = svf.g;
        state.gPlusK[t] = svf.g + svf.k;
        state.a1[t] = svf.a1;
        state.offsetDecay[t] = svf.offsetDecay;
        state.isHighPass[t] = svf.mode == StateVariableFilter::highPass ? -1 : 0;
        state.isBandPass[t] = svf.mode == StateVariableFilter::bandPass ? -1 : 0;
    }
}

/** Writes the state back; lanes that a TapFilter duplicates (its pair layout) get the same value twice. */
template <typename Lanes>
void TapFilterGroup::storeLanes (const Lanes& state, const Entry* const* group, int size, int channel) noexcept
{
    const int a = channel * 2;
    const int b = a + 1;

    for (int t = 0; t < size; ++t)
    {
        TapFilter& f = *group[t]->filter;
        StateVariableFilter& svf = f.svf;
        f.up1.lastInput[a] = f.up1.lastInput[b] = state.up1Input[t];
        f.up1.output[a] = state.up1A[t];
        f.up1.output[b] = state.up1B[t];
        f.up2.lastInput[a] = f.up2.lastInput[b] = state.up2Input[t];
        f.up2.output[a] = state.up2A[t];
        f.up2.output[b] = state.up2B[t];
        f.down1.lastInput[a] = state.down1InputA[t];
        f.down1.lastInput[b] = state.down1InputB[t];
        f.down1.output[a] = state.down1A[t];
        f.down1.output[b] = state.down1B[t];
        f.down2.lastInput[a] = state.down2InputA[t];
        f.down2.lastInput[b] = state.down2InputB[t];
        f.down2.output[a] = state.down2A[t];
        f.down2.output[b] = state.down2B[t];
        svf.integrator1[a] = svf.integrator1[b] = state.integrator1[t];
        svf.integrator2[a] = svf.integrator2[b] = state.integrator2[t];
        svf.lastOutput[a] = svf.lastOutput[b] = state.lastOutput[t];
        svf.modeOffset[a] = svf.modeOffset[b] = state.modeOffset[t];
    }
}

template <int response, bool withOffset, bool gliding>
void TapFilterGroup::processChannels (const Entry* const* group, int size, int count) noexcept
{
    // Both channels advance together: each filter tick waits for the one before it, so two independent
    // chains keep the processor busy while either one waits.
    ChannelLanes left, right;
    loadLanes (left, group, size, 0);
    loadLanes (right, group, size, 1);
    std::array<float*, 4> leftRows{}, rightRows{};
    std::array<const float*, 4> coefficientRows[3]{};

    for (int t = 0; t < 4; ++t)
    {
        const Entry& entry = *group[t < size ? t : 0];
        leftRows[(size_t)t] = entry.buffers[0];
        rightRows[(size_t)t] = entry.buffers[1];

        for (int c = 0; c < 3; ++c)
            coefficientRows[c][(size_t)t] = entry.coefficients[c];
    }

    // Gliding coefficients of four samples, one vector of the four taps' values per sample.
    Float4 g[4], k[4], a1[4];

    auto loadCoefficients = [&] (Float4* values, int c, int i)
    {
        for (int t = 0; t < 4; ++t)
            values[t] = load (coefficientRows[c][(size_t)t] + i);

        transpose (values[0], values[1], values[2], values[3]);
    };

    auto setCoefficients = [&] (Float4 gValue, Float4 kValue, Float4 a1Value)
    {
        left.g = right.g = gValue;
        left.gPlusK = right.gPlusK = gValue + kValue;
        left.a1 = right.a1 = a1Value;
    };

    int i = 0;

    for (; i + 4 <= count; i += 4)
    {
        Float4 l[4], r[4];

        for (int t = 0; t < 4; ++t)
        {
            l[t] = load (leftRows[(size_t)t] + i);
            r[t] = load (rightRows[(size_t)t] + i);
        }

        transpose (l[0], l[1], l[2], l[3]);
        transpose (r[0], r[1], r[2], r[3]);

        if constexpr (gliding)
        {
            loadCoefficients (g, 0, i);
            loadCoefficients (k, 1, i);
            loadCoefficients (a1, 2, i);
        }

        for (int j = 0; j < 4; ++j)
        {
            if constexpr (gliding)
                setCoefficients (g[j], k[j], a1[j]);

            l[j] = left.process<response, withOffset> (l[j]);
            r[j] = right.process<response, withOffset> (r[j]);
        }

        transpose (l[0], l[1], l[2], l[3]);
        transpose (r[0], r[1], r[2], r[3]);

        for (int t = 0; t < size; ++t)
        {
            store (leftRows[(size_t)t] + i, l[t]);
            store (rightRows[(size_t)t] + i, r[t]);
        }
    }

    for (; i < count; ++i)
    {
        if constexpr (gliding)
        {
            Float4 values[3];

            for (int c = 0; c < 3; ++c)
                values[c] = Float4{coefficientRows[c][0][i],
                                   coefficientRows[c][1][i],
                                   coefficientRows[c][2][i],
                                   coefficientRows[c][3][i]};

            setCoefficients (values[0], values[1], values[2]);
        }

        const Float4 l =
            left.process<response, withOffset> (Float4{leftRows[0][i], leftRows[1][i], leftRows[2][i], leftRows[3][i]});
        const Float4 r = right.process<response, withOffset> (
            Float4{rightRows[0][i], rightRows[1][i], rightRows[2][i], rightRows[3][i]});

        for (int t = 0; t < size; ++t)
        {
            leftRows[(size_t)t][i] = l[t];
            rightRows[(size_t)t][i] = r[t];
        }
    }

    storeLanes (left, group, size, 0);
    storeLanes (right, group, size, 1);
}

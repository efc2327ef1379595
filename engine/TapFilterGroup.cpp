#include "engine/TapFilterGroup.h"

#include "engine/InstructionSet.h"

#include <algorithm>
#include <cstring>

// The code for the wider instruction sets is the same templates, instantiated inside functions built for those
// sets (each inlines everything it calls). This file is built without contraction of multiplications and
// additions into fused operations, which the wider sets offer: every level then rounds exactly as the baseline.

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

template <typename Vector = Float4>
inline Vector load (const float* source) noexcept
{
    Vector v;
    std::memcpy (&v, source, sizeof (v));
    return v;
}

template <typename Vector>
inline void store (float* destination, Vector v) noexcept
{
    std::memcpy (destination, &v, sizeof (v));
}

/** Four samples (i ... i + 3) of every row become four vectors with one lane per row. */
template <typename Vector>
inline void loadColumns (Vector (&columns)[4], const float* const* rows, int i) noexcept
{
    constexpr int n = FilterLanes::laneCount<Vector>;
    alignas (Vector) float lanes[4][(size_t)n];

    for (int q = 0; q < n; q += 4)
    {
        Float4 r[4] = {load (rows[q] + i), load (rows[q + 1] + i), load (rows[q + 2] + i), load (rows[q + 3] + i)};
        transpose (r[0], r[1], r[2], r[3]);

        for (int j = 0; j < 4; ++j)
            store (lanes[j] + q, r[j]);
    }

    for (int j = 0; j < 4; ++j)
        columns[j] = load<Vector> (lanes[j]);
}

/** The reverse of loadColumns for the first size rows. */
template <typename Vector>
inline void storeColumns (const Vector (&columns)[4], float* const* rows, int size, int i) noexcept
{
    constexpr int n = FilterLanes::laneCount<Vector>;
    alignas (Vector) float lanes[4][(size_t)n];

    for (int j = 0; j < 4; ++j)
        store (lanes[j], columns[j]);

    for (int q = 0; q < n && q < size; q += 4)
    {
        Float4 r[4] = {load (lanes[0] + q), load (lanes[1] + q), load (lanes[2] + q), load (lanes[3] + q)};
        transpose (r[0], r[1], r[2], r[3]);

        for (int t = q; t < q + 4 && t < size; ++t)
            store (rows[t] + i, r[t - q]);
    }
}

template <>
inline void loadColumns (Float4 (&columns)[4], const float* const* rows, int i) noexcept
{
    for (int t = 0; t < 4; ++t)
        columns[t] = load (rows[t] + i);

    transpose (columns[0], columns[1], columns[2], columns[3]);
}

template <>
inline void storeColumns (const Float4 (&columns)[4], float* const* rows, int size, int i) noexcept
{
    Float4 r[4] = {columns[0], columns[1], columns[2], columns[3]};
    transpose (r[0], r[1], r[2], r[3]);

    for (int t = 0; t < size; ++t)
        store (rows[t] + i, r[t]);
}

/** One channel of a group of tap filters, lane t holding tap t. Each half-band branch keeps its last input and
    output, the filter its two integrators, last output and mode-change correction.
*/
template <typename Float>
struct ChannelLanes
{
    using Mask = FilterLanes::MaskOf<Float>;

    Float up1Input, up1A, up1B;
    Float up2Input, up2A, up2B;
    Float down1InputA, down1InputB, down1A, down1B;
    Float down2InputA, down2InputB, down2A, down2B;
    Float integrator1, integrator2, lastOutput, modeOffset;
    Float g, gPlusK, a1, offsetDecay;
    Mask isHighPass, isBandPass;

    /** response: the lanes' common response (low-, band- or high-pass), or 0 when each lane picks its own.
        Without offset every lane's mode-change correction is zero, and subtracting or decaying it changes
        nothing.
    */
    template <int response, bool withOffset>
    Float tick (Float x) noexcept
    {
        const Float hp = (x - (gPlusK * integrator1 + integrator2)) * a1;
        const Float bp = integrator1 + g * hp;
        const Float lp = integrator2 + g * bp;
        integrator1 = g * hp + bp;
        integrator2 = g * bp + lp;
        Float y;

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

        const Float output = y - modeOffset;
        modeOffset *= offsetDecay;
        return output;
    }

    template <int response, bool withOffset>
    Float process (Float u) noexcept
    {
        constexpr float cA = HalfBandStage::coefficientA;
        constexpr float cB = HalfBandStage::coefficientB;

        const Float a1Sample = (u - up1A) * cA + up1Input;
        const Float a2Sample = (u - up1B) * cB + up1Input;
        up1A = a1Sample;
        up1B = a2Sample;
        up1Input = u;

        const Float b1 = (a1Sample - up2A) * cA + up2Input;
        const Float b2 = (a1Sample - up2B) * cB + up2Input;
        up2A = (a2Sample - b1) * cA + a1Sample;
        up2B = (a2Sample - b2) * cB + a1Sample;
        up2Input = a2Sample;

        const Float f1 = tick<response, withOffset> (b1);
        const Float f2 = tick<response, withOffset> (b2);
        const Float f3 = tick<response, withOffset> (up2A);
        const Float f4 = tick<response, withOffset> (up2B);

        const Float firstA = down1InputA + (f2 - down1A) * cA;
        const Float firstB = down1InputB + (f1 - down1B) * cB;
        const Float c1 = (firstA + firstB) * 0.5f;
        down1A = f2 + (f4 - firstA) * cA;
        down1B = f1 + (f3 - firstB) * cB;
        const Float c2 = (down1A + down1B) * 0.5f;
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

void TapFilterGroup::setGlideSource (const float* cutoff, const float* resonance) noexcept
{
    jassert (numFilters > 0 && entries[(size_t)numFilters - 1].gliding);
    auto& entry = entries[(size_t)numFilters - 1];
    entry.glideSource[0] = cutoff;
    entry.glideSource[1] = resonance;
}

const float* const* TapFilterGroup::findGlide (const TapFilter& filter,
                                               const float* cutoff,
                                               const float* resonance,
                                               int count) const noexcept
{
    const StateVariableFilter& svf = filter.svf;
    const auto bytes = sizeof (float) * (size_t)std::max (count, 0);

    for (int i = 0; i < numFilters; ++i)
    {
        const Entry& entry = entries[(size_t)i];
        const StateVariableFilter& other = entry.filter->svf;

        if (entry.glideSource[0] != nullptr && other.context == svf.context
            && other.oversampledPeriod == svf.oversampledPeriod && other.warpScale == svf.warpScale
            && other.dampingBias == svf.dampingBias && std::memcmp (entry.glideSource[0], cutoff, bytes) == 0
            && std::memcmp (entry.glideSource[1], resonance, bytes) == 0)
            return entry.coefficients;
    }

    return nullptr;
}

/** The lane code: one template for every vector width, and the functions that run it in the wider instruction
    sets.
*/
struct TapFilterGroup::Lanes
{
    /** The widest group that the instruction set in use runs in one vector per channel. */
    static int getMaxLanes() noexcept
    {
        switch (InstructionSet::getActive())
        {
            case InstructionSet::avx512:
                return 16;
            case InstructionSet::avx2:
                return 8;
            case InstructionSet::baseline:
            default:
                return 4;
        }
    }

    /** Filters a group of two or more filters in the narrowest vectors that hold it. Groups are never wider than
        getMaxLanes(), so the wider code runs only where the processor has its instructions.
    */
    static void process (const Entry* const* group, int size, int count) noexcept
    {
        jassert (size <= getMaxLanes());

#if BRIXOLAN_WIDE_LANES
        if (size > 8)
            return processAvx512 (group, size, count);

        if (size > 4)
            return processAvx2 (group, size, count);
#endif

        run<Float4> (group, size, count);
    }

#if BRIXOLAN_WIDE_LANES
    BRIXOLAN_TARGET ("avx2") static void processAvx2 (const Entry* const* group, int size, int count) noexcept
    {
        run<FilterLanes::Float8> (group, size, count);
    }

    BRIXOLAN_TARGET ("avx512f") static void processAvx512 (const Entry* const* group, int size, int count) noexcept
    {
        run<FilterLanes::Float16> (group, size, count);
    }
#endif

    template <typename Float>
    static void run (const Entry* const* group, int size, int count) noexcept
    {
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
            return dispatch<Float, true> (response, withOffset, group, size, count);

        dispatch<Float, false> (response, withOffset, group, size, count);
    }

    template <typename Float, bool gliding>
    static void dispatch (int response, bool withOffset, const Entry* const* group, int size, int count) noexcept
    {
        switch (response * 2 + (withOffset ? 1 : 0))
        {
            case StateVariableFilter::lowPass * 2:
                return processChannels<Float, StateVariableFilter::lowPass, false, gliding> (group, size, count);
            case StateVariableFilter::bandPass * 2:
                return processChannels<Float, StateVariableFilter::bandPass, false, gliding> (group, size, count);
            case StateVariableFilter::highPass * 2:
                return processChannels<Float, StateVariableFilter::highPass, false, gliding> (group, size, count);
            case 0:
                return processChannels<Float, 0, false, gliding> (group, size, count);
            case StateVariableFilter::lowPass * 2 + 1:
                return processChannels<Float, StateVariableFilter::lowPass, true, gliding> (group, size, count);
            case StateVariableFilter::bandPass * 2 + 1:
                return processChannels<Float, StateVariableFilter::bandPass, true, gliding> (group, size, count);
            case StateVariableFilter::highPass * 2 + 1:
                return processChannels<Float, StateVariableFilter::highPass, true, gliding> (group, size, count);
            default:
                return processChannels<Float, 0, true, gliding> (group, size, count);
        }
    }

    /** Lane t of one channel's state from the filter of group entry t; unused lanes repeat the first filter. */
    template <typename Float>
    static void loadLanes (ChannelLanes<Float>& state, const Entry* const* group, int size, int channel) noexcept
    {
        const int a = channel * 2; // the channel's branch-A (or duplicated) lane in a TapFilter vector
        const int b = a + 1;

        for (int t = 0; t < FilterLanes::laneCount<Float>; ++t)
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
    template <typename Float>
    static void storeLanes (const ChannelLanes<Float>& state, const Entry* const* group, int size, int channel) noexcept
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

    template <typename Float, int response, bool withOffset, bool gliding>
    static void processChannels (const Entry* const* group, int size, int count) noexcept
    {
        constexpr int n = FilterLanes::laneCount<Float>;

        // Both channels advance together: each filter tick waits for the one before it, so two independent
        // chains keep the processor busy while either one waits.
        ChannelLanes<Float> left, right;
        loadLanes (left, group, size, 0);
        loadLanes (right, group, size, 1);
        std::array<float*, (size_t)n> leftRows{}, rightRows{};
        std::array<const float*, (size_t)n> coefficientRows[3]{};

        for (int t = 0; t < n; ++t)
        {
            const Entry& entry = *group[t < size ? t : 0];
            leftRows[(size_t)t] = entry.buffers[0];
            rightRows[(size_t)t] = entry.buffers[1];

            for (int c = 0; c < 3; ++c)
                coefficientRows[c][(size_t)t] = entry.coefficients[c];
        }

        auto setCoefficients = [&] (Float gValue, Float kValue, Float a1Value)
        {
            left.g = right.g = gValue;
            left.gPlusK = right.gPlusK = gValue + kValue;
            left.a1 = right.a1 = a1Value;
        };

        int i = 0;

        for (; i + 4 <= count; i += 4)
        {
            // Four samples of every filter, one vector of all the filters' values per sample; gliding
            // coefficients likewise.
            Float l[4], r[4];
            loadColumns (l, leftRows.data(), i);
            loadColumns (r, rightRows.data(), i);
            Float g[4], k[4], a1[4];

            if constexpr (gliding)
            {
                loadColumns (g, coefficientRows[0].data(), i);
                loadColumns (k, coefficientRows[1].data(), i);
                loadColumns (a1, coefficientRows[2].data(), i);
            }

            for (int j = 0; j < 4; ++j)
            {
                if constexpr (gliding)
                    setCoefficients (g[j], k[j], a1[j]);

                l[j] = left.template process<response, withOffset> (l[j]);
                r[j] = right.template process<response, withOffset> (r[j]);
            }

            storeColumns (l, leftRows.data(), size, i);
            storeColumns (r, rightRows.data(), size, i);
        }

        for (; i < count; ++i)
        {
            Float l, r;

            for (int t = 0; t < n; ++t)
            {
                l[t] = leftRows[(size_t)t][i];
                r[t] = rightRows[(size_t)t][i];
            }

            if constexpr (gliding)
            {
                Float values[3];

                for (int c = 0; c < 3; ++c)
                    for (int t = 0; t < n; ++t)
                        values[c][t] = coefficientRows[c][(size_t)t][i];

                setCoefficients (values[0], values[1], values[2]);
            }

            l = left.template process<response, withOffset> (l);
            r = right.template process<response, withOffset> (r);

            for (int t = 0; t < size; ++t)
            {
                leftRows[(size_t)t][i] = l[t];
                rightRows[(size_t)t][i] = r[t];
            }
        }

        storeLanes (left, group, size, 0);
        storeLanes (right, group, size, 1);
    }
};

void TapFilterGroup::process (int count) noexcept
{
    // Filters with gliding coefficients and those without go in separate groups; within each kind, full groups
    // of one response first, then what is left as it comes. Groups are as wide as the instruction set's
    // vectors.
    const int lanes = Lanes::getMaxLanes();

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

    Lanes::process (group, size, count);
}

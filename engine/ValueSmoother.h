#pragma once

#include "engine/SampleRateContext.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>

/** One-pole smoothing of a fixed set of values toward their targets.

    Used in single precision for parameter values and in double precision for delay times (in samples),
    where single precision would make long delays jitter. A plain value: processing loops work on a local copy
    so that the compiler can keep it in registers while samples are stored.
*/
template <typename Value, int count>
class ValueSmoother
{
public:
    static_assert (count > 0, "a smoother needs at least one value");

    explicit ValueSmoother (SampleRateContext* sampleRateContext)
        : context (sampleRateContext)
    {
        coefficient44k = (Value)context->k002;
        coefficient = coefficient44k;
    }

    /** Sets the coefficient that applies at 44.1 kHz, scales it for the current rate, and jumps every value
        to its target so that nothing glides after a reset.
    */
    void reset (Value newCoefficient44k, Value rateFactor) noexcept
    {
        coefficient44k = newCoefficient44k;
        coefficient = newCoefficient44k * rateFactor;
        current = target;
    }

    /** Every value to its target at once. */
    void jumpToTargets() noexcept { current = target; }

    /** One value to its target at once. */
    void jumpToTarget (int index) noexcept { current[(size_t)index] = target[(size_t)index]; }

    /** True when every value equals its target exactly (after a reset, a jump, or nothing to glide). */
    bool isAtTargets() const noexcept { return current == target; }

    /** True when every value lies within tolerance of its target or is as close as it gets: a value stops
        moving once its step rounds to nothing, which leaves it further away the smaller the coefficient.
    */
    bool hasArrived (Value tolerance) const noexcept
    {
        for (int i = 0; i < count; ++i)
            if (!hasArrived (i, tolerance))
                return false;

        return true;
    }

    /** The same for one value. */
    bool hasArrived (int index, Value tolerance) const noexcept
    {
        return std::abs (current[(size_t)index] - target[(size_t)index]) <= tolerance || isSettled (index);
    }

    /** The rate factor that gives a coefficient meant for 44.1 kHz exactly the same time constant in seconds
        at sampleRate. The context's rateFactor only comes close (within about 30 % between 22.05 and 192 kHz),
        which is enough for the lines' controls but not for glides whose shape must not depend on the rate.
    */
    static Value exactRateFactor (Value coefficient44k, double sampleRate) noexcept
    {
        const double c = (double)coefficient44k;
        return (Value)((1.0 - std::pow (1.0 - c, 44100.0 / sampleRate)) / c);
    }

    void tick() noexcept
    {
        for (int i = 0; i < count; ++i)
            current[(size_t)i] = current[(size_t)i] - (current[(size_t)i] - target[(size_t)i]) * coefficient;
    }

    /** True when a tick would change nothing, so that any number of further ticks can be skipped. Values may
        settle an ulp away from their targets, so this compares the tick's result rather than the target.
    */
    bool isSettled() const noexcept
    {
        for (int i = 0; i < count; ++i)
            if (current[(size_t)i] - (current[(size_t)i] - target[(size_t)i]) * coefficient != current[(size_t)i])
                return false;

        return true;
    }

    /** The same for one value. */
    bool isSettled (int index) const noexcept
    {
        const auto i = (size_t)index;
        return current[i] - (current[i] - target[i]) * coefficient == current[i];
    }

    void setTarget (int index, Value value) noexcept { target[(size_t)index] = value; }

    /** Sets one value where a glide worked out elsewhere (as tick would) has taken it. */
    void setCurrent (int index, Value value) noexcept { current[(size_t)index] = value; }
    Value getTarget (int index) const noexcept { return target[(size_t)index]; }
    Value getCurrent (int index) const noexcept { return current[(size_t)index]; }
    Value getCoefficient() const noexcept { return coefficient; }

private:
    SampleRateContext* context = nullptr;
    std::array<Value, (size_t)count> current{};
    std::array<Value, (size_t)count> target{};
    Value coefficient44k{};
    Value coefficient{};
};

#include "engine/BrixolanPreDelayCore.h"

#include <algorithm>
#include <cmath>

namespace
{
float clampUnit (float x) noexcept { return x < 0.0f ? 0.0f : std::min (x, 1.0f); }
} // namespace

BrixolanPreDelayCore::BrixolanPreDelayCore (SampleRateContext* sampleRateContext)
    : BrixolanDelayLine (sampleRateContext)
    , activity (sampleRateContext)
    , delaySmoother (sampleRateContext)
    , controls (sampleRateContext)
    , filter (sampleRateContext)
{
    reset (true);
}

void BrixolanPreDelayCore::reset (bool sampleRateChanged)
{
    BrixolanDelayLine::reset (sampleRateChanged);
    delaySmoother.reset (0.0003, (double)context->rateFactorFloat);
    controls.reset (0.001f, context->rateFactorFloat);
    activity.reset();
    filter.reset();
    peakLeft = peakRight = 0.0f;
    delayGlided = false;
    // Four filter ticks per sample, each decaying a response change's correction by 1 - 0.001 k.
    switchDecay = std::pow (1.0f - 0.001f * context->rateFactorFloat, 4.0f);
    forgetFilterSwitch (0.0f, 0.0f);
}

void BrixolanPreDelayCore::setCutoff (float value) noexcept
{
    const float c = clampUnit (value);
    controls.setTarget (3, 244.71910095214844f * std::exp (4.414549827575684f * c) + -224.71910095214844f);
}

void BrixolanPreDelayCore::setResonance (float value) noexcept { controls.setTarget (4, 8.0f * clampUnit (value)); }

void BrixolanPreDelayCore::setFilterType (int type) noexcept
{
    if (type == filterType)
        return;

    const bool wasRunning = isFilterRunning();
    filterType = type;
    switchPending = switchPending || wasRunning != isFilterRunning();

    if (type == filterOff)
        filter.clear();
    else if (type >= filterLowPass && type <= filterHighPass)
        filter.setMode (type);
    else if (type == filterMaster && masterFilterType >= filterOff && masterFilterType <= filterHighPass)
        filter.setMode (masterFilterType);
}

void BrixolanPreDelayCore::setMasterFilterType (int type) noexcept
{
    if (type == masterFilterType)
        return;

    const bool wasRunning = isFilterRunning();
    masterFilterType = type;

    // Clearing a filter that keeps running restarts it from silence, which is a jump as well.
    switchPending = switchPending || wasRunning != isFilterRunning() || (wasRunning && type == filterOff);

    if (type == filterOff)
        filter.clear();

    if (filterType == filterMaster && type <= filterHighPass)
        filter.setMode (type);
}

float BrixolanPreDelayCore::readAt (const float* buffer, int index, int ringEnd, double delay) noexcept
{
    // The smoothed delay may still hold a target from before a sample-rate change that shortened the line.
    delay = std::min (delay, (double)ringEnd);
    double position = (double)index - delay;

    if (position == (double)index)
        return buffer[index];

    if (position < 1.0)
        position += (double)ringEnd;

    const int readIndex = (int)position;
    return readLinear (buffer, readIndex, (float)(position - readIndex));
}

void BrixolanPreDelayCore::process (
    const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count, bool bypassed)
{
    process (inLeft, inRight, outLeft, outRight, count, bypassed, findPeak (inLeft, count), findPeak (inRight, count));
}

bool BrixolanPreDelayCore::isSilentStateSettled() const noexcept
{
    const float meterDecay = context->meterDecayFloat;
    return controls.isSettled() && delaySmoother.getTarget (0) == delaySamplesLeft
           && delaySmoother.getTarget (1) == delaySamplesRight && delaySmoother.isSettled()
           && peakLeft * meterDecay == peakLeft && peakRight * meterDecay == peakRight;
}

void BrixolanPreDelayCore::process (const float* inLeft,
                                    const float* inRight,
                                    float* outLeft,
                                    float* outRight,
                                    int count,
                                    bool bypassed,
                                    float inputPeakLeft,
                                    float inputPeakRight,
                                    TapFilterGroup* group,
                                    const DelayGlide* glide)
{
    jassert (!awaitingFilter);
    const float meterDecay = context->meterDecayFloat;
    followsSilence = silentBlock;
    silentBlock = false;
    delayGlided = false;

    if (bypassed)
    {
        for (int i = 0; i < count; ++i)
        {
            controls.tick();
            tickDelaySmoother();
            const float left = inLeft[i];
            const float right = inRight[i];
            write (left, right);
            peakLeft *= meterDecay;
            peakRight *= meterDecay;
            outLeft[i] = left;
            outRight[i] = right;
            advance();
        }

        markRingWritten();
        activity.checkAndTick (outLeft, outRight, count);

        if (count > 0)
            forgetFilterSwitch (outLeft[count - 1], outRight[count - 1]);

        return;
    }

    // The last input samples above the threshold, found before an output in place overwrites them: from
    // there on the ring holds them until the line has read them.
    inputMarkLeft = inputPeakLeft > ActivityDetector::threshold ? ActivityDetector::findLastAbove (inLeft, count) : -1;
    inputMarkRight =
        inputPeakRight > ActivityDetector::threshold ? ActivityDetector::findLastAbove (inRight, count) : -1;
    if (activity.canBeActive (maxSamples + 2))
        activity.setReach (getReach());

    const bool volumeClosed = controls.getTarget (0) == 0.0f && controls.getCurrent (0) < ActivityDetector::threshold;
    const bool outputClosed = controls.getTarget (2) == 0.0f && controls.getCurrent (2) < ActivityDetector::threshold;
    const bool inputAbove = inputMarkLeft >= 0 || inputMarkRight >= 0;

    if (silentPathEnabled && (volumeClosed || outputClosed || (!inputAbove && !activity.isActive())))
    {
        // Smoothers and peaks keep moving while silent; once a tick changes nothing the rest are skipped.
        for (int i = 0; i < count && !isSilentStateSettled(); ++i)
        {
            controls.tick();
            tickDelaySmoother();
            peakLeft *= meterDecay;
            peakRight *= meterDecay;
        }

        activity.step (count, inputMarkLeft, inputMarkRight, -1, -1);

        if (inputPeakLeft == 0.0f && inputPeakRight == 0.0f)
        {
            writeZeros (count);
        }
        else
        {
            writeBlock (inLeft, inRight, count);
            markRingWritten();
        }

        // In place over an input of zeros the output already holds them.
        const bool zerosInPlace =
            inLeft == outLeft && inRight == outRight && inputPeakLeft == 0.0f && inputPeakRight == 0.0f;

        if (!zerosInPlace)
        {
            std::fill (outLeft, outLeft + count, 0.0f);
            std::fill (outRight, outRight + count, 0.0f);
        }

        silentBlock = true;
        return;
    }

    markRingWritten();

    if (!isActiveStateSettled())
    {
        if (isFilterRunning() && canRunFilterGlide (count))
            return processFilterGlide (inLeft, inRight, outLeft, outRight, count, group);

        if (controls.isSettled())
            return processDelayGlide (inLeft,
                                      inRight,
                                      outLeft,
                                      outRight,
                                      count,
                                      group,
                                      glide != nullptr && glide->count == count && count > 0 ? glide : nullptr);

        if (isFilterRunning())
            processActive<true> (inLeft, inRight, outLeft, outRight, count);
        else
            processActive<false> (inLeft, inRight, outLeft, outRight, count);

        return;
    }

    // Settled controls and delays stay constant for the whole block, so the block runs in passes: up to the
    // filter, the filter, and the rest.
    processSettledUpToFilter (inLeft, inRight, outLeft, outRight, count);

    if (!isFilterRunning())
        return processSettledAfterFilter (outLeft, outRight, count);

    filter.updateCoefficients (controls.getCurrent (3), controls.getCurrent (4));
    filterAndFinish (outLeft, outRight, count, group, nullptr, nullptr);
}

void BrixolanPreDelayCore::filterAndFinish (float* outLeft,
                                            float* outRight,
                                            int count,
                                            TapFilterGroup* group,
                                            const float* const* glide,
                                            const float* const* glideSource) noexcept
{
    const float* g = glide == nullptr ? nullptr : glide[0];
    const float* k = glide == nullptr ? nullptr : glide[1];
    const float* a1 = glide == nullptr ? nullptr : glide[2];

    if (group != nullptr && filter.canRunInGroup())
    {
        if (glide == nullptr)
        {
            group->add (filter, outLeft, outRight);
        }
        else
        {
            group->add (filter, outLeft, outRight, g, k, a1);
            group->setGlideSource (glideSource[0], glideSource[1]);
        }

        awaitingFilter = true;
        pendingLeft = outLeft;
        pendingRight = outRight;
        pendingCount = count;
        return;
    }

    auto localFilter = filter;

    for (int i = 0; i < count; ++i)
    {
        if (glide != nullptr)
            localFilter.setCoefficients (g[i], k[i], a1[i]);

        localFilter.processPair (outLeft[i], outRight[i]);
    }

    filter = localFilter;
    processSettledAfterFilter (outLeft, outRight, count);
}

void BrixolanPreDelayCore::prepareForBlocks (int maxBlockSize)
{
    glideCapacity = std::max (maxBlockSize, 0);
    glideCoefficients.assign ((size_t)glideCapacity * 5, 0.0f);
}

bool BrixolanPreDelayCore::canRunFilterGlide (int count) const noexcept
{
    return count <= glideCapacity && controls.isSettled (0) && controls.isSettled (1) && controls.isSettled (2)
           && delaySmoother.getTarget (0) == delaySamplesLeft && delaySmoother.getTarget (1) == delaySamplesRight
           && delaySmoother.isSettled();
}

void BrixolanPreDelayCore::processFilterGlide (const float* inLeft,
                                               const float* inRight,
                                               float* outLeft,
                                               float* outRight,
                                               int count,
                                               TapFilterGroup* group) noexcept
{
    // Only cutoff and resonance move: everything but the filter runs as when settled, and the filter replays
    // the coefficients that each sample's controls give.
    processSettledUpToFilter (inLeft, inRight, outLeft, outRight, count);

    float* g = glideCoefficients.data();
    float* k = g + glideCapacity;
    float* a1 = k + glideCapacity;
    float* cutoff = a1 + glideCapacity;
    float* resonance = cutoff + glideCapacity;
    auto levels = controls;

    for (int i = 0; i < count; ++i)
    {
        levels.tick();
        cutoff[i] = levels.getCurrent (3);
        resonance[i] = levels.getCurrent (4);
    }

    controls = levels;
    const float* const source[] = {cutoff, resonance};
    const float* const worked[] = {g, k, a1};
    const float* const* coefficients =
        group != nullptr && count > 0 ? group->findGlide (filter, cutoff, resonance, count) : nullptr;

    if (coefficients == nullptr)
    {
        filter.computeGlide (cutoff, resonance, g, k, a1, count);
        coefficients = worked;
    }
    else
    {
        // Another tap worked out the same glide in this block; the filter ends where that glide ends.
        filter.updateCoefficients (cutoff[count - 1], resonance[count - 1]);
    }

    filterAndFinish (outLeft, outRight, count, group, coefficients, source);
}

void BrixolanPreDelayCore::finishBlock() noexcept
{
    jassert (awaitingFilter);
    awaitingFilter = false;
    processSettledAfterFilter (pendingLeft, pendingRight, pendingCount);
}

int BrixolanPreDelayCore::getReach() const noexcept
{
    // The delay glides from its current value toward its target, never beyond; a linear read reaches one
    // sample past the delay.
    const double longest =
        std::max ({delaySmoother.getCurrent (0), delaySmoother.getCurrent (1), delaySamplesLeft, delaySamplesRight});
    return (int)std::ceil (std::max (0.0, std::min (longest, (double)maxSamples))) + 2;
}

void BrixolanPreDelayCore::jumpToDelay() noexcept
{
    delaySmoother.setTarget (0, delaySamplesLeft);
    delaySmoother.setTarget (1, delaySamplesRight);
    delaySmoother.jumpToTargets();
}

bool BrixolanPreDelayCore::addGlideLanes (DelayGlideLanes& lanes) const
{
    // As process decides, but for silence, which only the block's input shows: a line that falls silent only
    // costs lanes that nothing reads.
    if ((silentBlock && !activity.isActive()) || isDelaySettled() || !controls.isSettled()
        || lanes.getSize() + 2 > DelayGlideLanes::maxLanes)
        return false;

    const double coefficient = delaySmoother.getCoefficient();
    lanes.add (delaySmoother.getCurrent (0), 0.0, delaySamplesLeft, coefficient, 0.0, 0.0);
    lanes.add (delaySmoother.getCurrent (1), 0.0, delaySamplesRight, coefficient, 0.0, 0.0);
    return true;
}

void BrixolanPreDelayCore::processDelayGlide (const float* inLeft,
                                              const float* inRight,
                                              float* outLeft,
                                              float* outRight,
                                              int count,
                                              TapFilterGroup* group,
                                              const DelayGlide* glide) noexcept
{
    // Only the delay moves: each sample is written and read at its own delay, and the rest of the block runs
    // as when settled, the filter with the one set of coefficients the settled controls give.
    delayGlided = true;
    int index = writeIndex;
    const int ringEnd = maxSamples;
    const float gain = controls.getCurrent (2) * controls.getCurrent (0);
    float* leftBuffer = bufferLeft.data();
    float* rightBuffer = bufferRight.data();

    auto writeAndRead = [&] (int i, double delayLeft, double delayRight)
    {
        leftBuffer[index] = inLeft[i];
        rightBuffer[index] = inRight[i];

        if (index >= ringEnd)
        {
            leftBuffer[index - ringEnd] = inLeft[i];
            rightBuffer[index - ringEnd] = inRight[i];
        }

        outLeft[i] = readAt (leftBuffer, index, ringEnd, delayLeft) * gain;
        outRight[i] = readAt (rightBuffer, index, ringEnd, delayRight) * gain;
        index = index < ringEnd + guardSize - 1 ? index + 1 : guardSize;
    };

    if (glide != nullptr)
    {
        // The delays were worked out beforehand, as the ticks below give them. Short of a delay within a block
        // of the line's whole length (see processSettledUpToFilter) the whole block is written first and the
        // reads are done side by side.
        const double* delaysLeft = glide->delays[0];
        const double* delaysRight = glide->delays[1];
        const int stride = glide->stride;
        const double longest = std::max (
            {delaySmoother.getCurrent (0), delaySmoother.getCurrent (1), delaySamplesLeft, delaySamplesRight});

        if (longest < (double)(ringEnd - count - 2))
        {
            writeBlock (inLeft, inRight, count);
            DelayGlideLanes::readLinear (leftBuffer,
                                         delaysLeft,
                                         stride,
                                         index,
                                         guardSize,
                                         ringEnd,
                                         gain,
                                         outLeft,
                                         count);
            DelayGlideLanes::readLinear (rightBuffer,
                                         delaysRight,
                                         stride,
                                         index,
                                         guardSize,
                                         ringEnd,
                                         gain,
                                         outRight,
                                         count);
            index = writeIndex;
        }
        else
        {
            for (int i = 0; i < count; ++i)
                writeAndRead (i, delaysLeft[(size_t)(i * stride)], delaysRight[(size_t)(i * stride)]);
        }

        delaySmoother.setTarget (0, delaySamplesLeft);
        delaySmoother.setTarget (1, delaySamplesRight);
        delaySmoother.setCurrent (0, glide->first[0]);
        delaySmoother.setCurrent (1, glide->first[1]);
    }
    else
    {
        auto delays = delaySmoother;
        const double targetLeft = delaySamplesLeft;
        const double targetRight = delaySamplesRight;

        for (int i = 0; i < count; ++i)
        {
            delays.setTarget (0, targetLeft);
            delays.setTarget (1, targetRight);
            delays.tick();
            writeAndRead (i, delays.getCurrent (0), delays.getCurrent (1));
        }

        delaySmoother = delays;
    }

    writeIndex = index;

    if (!isFilterRunning())
        return processSettledAfterFilter (outLeft, outRight, count);

    filter.updateCoefficients (controls.getCurrent (3), controls.getCurrent (4));
    filterAndFinish (outLeft, outRight, count, group, nullptr, nullptr);
}

bool BrixolanPreDelayCore::isDelaySettled() const noexcept
{
    return delaySmoother.getTarget (0) == delaySamplesLeft && delaySmoother.getTarget (1) == delaySamplesRight
           && delaySmoother.isSettled();
}

bool BrixolanPreDelayCore::isActiveStateSettled() const noexcept { return controls.isSettled() && isDelaySettled(); }

void BrixolanPreDelayCore::processSettledUpToFilter (
    const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count) noexcept
{
    int index = writeIndex;
    const int ringEnd = maxSamples;
    const double delayLeft = delaySmoother.getCurrent (0);
    const double delayRight = delaySmoother.getCurrent (1);
    const float gain = controls.getCurrent (2) * controls.getCurrent (0);
    float* leftBuffer = bufferLeft.data();
    float* rightBuffer = bufferRight.data();

    // A read touches the sample just written and older ones; only a delay within a block of the line's whole
    // length would reach round to samples the block writes later. Short of that the whole block can be
    // written first.
    if (std::max (delayLeft, delayRight) < (double)(ringEnd - count - 2))
    {
        // Input and output may be the same buffers: the input is in the ring before any output is stored.
        writeBlock (inLeft, inRight, count);
        readSettled (leftBuffer, index, delayLeft, gain, outLeft, count);
        readSettled (rightBuffer, index, delayRight, gain, outRight, count);
        return;
    }

    for (int i = 0; i < count; ++i)
    {
        leftBuffer[index] = inLeft[i];
        rightBuffer[index] = inRight[i];

        if (index >= ringEnd)
        {
            leftBuffer[index - ringEnd] = inLeft[i];
            rightBuffer[index - ringEnd] = inRight[i];
        }

        outLeft[i] = readAt (leftBuffer, index, ringEnd, delayLeft) * gain;
        outRight[i] = readAt (rightBuffer, index, ringEnd, delayRight) * gain;
        index = index < ringEnd + guardSize - 1 ? index + 1 : guardSize;
    }

    writeIndex = index;
}

void BrixolanPreDelayCore::readSettled (
    const float* buffer, int index, double delay, float gain, float* out, int count) const noexcept
{
    const int ringEnd = maxSamples;
    delay = std::min (delay, (double)ringEnd);

    for (int i = 0; i < count;)
    {
        // A run ends where the write position wraps round the ring.
        const int length = std::min (count - i, ringEnd + guardSize - index);
        const double first = (double)index - delay;
        const double last = (double)(index + length - 1) - delay;
        int firstExponent = 0, lastExponent = 0;
        std::frexp (first, &firstExponent);
        std::frexp (last, &lastExponent);

        // index - delay is rounded to the spacing of its binade, and whole numbers lie on that spacing, so
        // within one binade every position of the run has the same fraction and the read index moves on by
        // one per sample: the run is a plain interpolation at a fixed fraction.
        if (first >= 1.0 && first != (double)index && firstExponent == lastExponent)
        {
            const int readIndex = (int)first;
            const float fraction = (float)(first - readIndex);
            const float* from = buffer + readIndex;

            for (int k = 0; k < length; ++k)
                out[i + k] = (from[k] + (from[k + 1] - from[k]) * fraction) * gain;
        }
        else
        {
            for (int k = 0; k < length; ++k)
                out[i + k] = readAt (buffer, index + k, ringEnd, delay) * gain;
        }

        i += length;
        index = index + length == ringEnd + guardSize ? guardSize : index + length;
    }
}

void BrixolanPreDelayCore::processSettledAfterFilter (float* outLeft, float* outRight, int count) noexcept
{
    float peakL = peakLeft;
    float peakR = peakRight;
    const float meterDecay = context->meterDecayFloat;
    const float pan = controls.getCurrent (1);
    const float panLeft = std::min (1.0f, 2.0f - pan);
    const float panRight = std::min (1.0f, pan);

    for (int i = 0; i < count; ++i)
    {
        const float left = outLeft[i] * panLeft;
        const float right = outRight[i] * panRight;
        peakL = std::max (std::abs (left), peakL) * meterDecay;
        peakR = std::max (std::abs (right), peakR) * meterDecay;
        outLeft[i] = left;
        outRight[i] = right;
    }

    correctFilterSwitch (outLeft, outRight, count);
    activity.step (count,
                   inputMarkLeft,
                   inputMarkRight,
                   ActivityDetector::findLastAbove (outLeft, count),
                   ActivityDetector::findLastAbove (outRight, count));
    peakLeft = peakL;
    peakRight = peakR;
}

template <bool filtering>
void BrixolanPreDelayCore::processActive (
    const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count) noexcept
{
    // The state is worked on in local copies: stores of output samples cannot alias locals, so the compiler
    // keeps them in registers instead of reloading every field after each store.
    auto levels = controls;
    auto delays = delaySmoother;
    auto detector = activity;
    auto localFilter = filter;
    float peakL = peakLeft;
    float peakR = peakRight;
    int index = writeIndex;
    const int ringEnd = maxSamples;
    const double targetLeft = delaySamplesLeft;
    const double targetRight = delaySamplesRight;
    const float meterDecay = context->meterDecayFloat;
    float* leftBuffer = bufferLeft.data();
    float* rightBuffer = bufferRight.data();

    for (int i = 0; i < count; ++i)
    {
        levels.tick();
        delays.setTarget (0, targetLeft);
        delays.setTarget (1, targetRight);
        delays.tick();

        const float inputLeft = inLeft[i];
        const float inputRight = inRight[i];
        detector.check (inputLeft, inputRight);
        leftBuffer[index] = inputLeft;
        rightBuffer[index] = inputRight;

        if (index >= ringEnd)
        {
            leftBuffer[index - ringEnd] = inputLeft;
            rightBuffer[index - ringEnd] = inputRight;
        }

        float left = readAt (leftBuffer, index, ringEnd, delays.getCurrent (0));
        float right = readAt (rightBuffer, index, ringEnd, delays.getCurrent (1));

        const float gain = levels.getCurrent (2) * levels.getCurrent (0);
        left *= gain;
        right *= gain;

        if constexpr (filtering)
        {
            localFilter.updateCoefficients (levels.getCurrent (3), levels.getCurrent (4));
            localFilter.processPair (left, right);
        }

        const float pan = levels.getCurrent (1);
        left *= std::min (1.0f, 2.0f - pan);
        right *= std::min (1.0f, pan);

        detector.checkOutput (left, right);
        detector.tick();

        peakL = std::max (std::abs (left), peakL) * meterDecay;
        peakR = std::max (std::abs (right), peakR) * meterDecay;
        outLeft[i] = left;
        outRight[i] = right;
        index = index < ringEnd + guardSize - 1 ? index + 1 : guardSize;
    }

    controls = levels;
    delaySmoother = delays;
    activity = detector;
    filter = localFilter;
    peakLeft = peakL;
    peakRight = peakR;
    writeIndex = index;
    correctFilterSwitch (outLeft, outRight, count);
}

void BrixolanPreDelayCore::correctFilterSwitch (float* outLeft, float* outRight, int count) noexcept
{
    if (count <= 0)
        return;

    // After silence the output comes from 0, and a correction still decaying then has nothing left to correct.
    if (followsSilence)
    {
        followsSilence = false;
        lastOutputLeft = lastOutputRight = 0.0f;
        switchOffsetLeft = switchOffsetRight = 0.0f;
    }

    if (switchPending)
    {
        switchPending = false;
        switchOffsetLeft = outLeft[0] - lastOutputLeft;
        switchOffsetRight = outRight[0] - lastOutputRight;
    }

    if (switchOffsetLeft != 0.0f || switchOffsetRight != 0.0f)
    {
        float offsetLeft = switchOffsetLeft;
        float offsetRight = switchOffsetRight;
        const float decay = switchDecay;

        // Below the silence threshold the correction is over (it would otherwise decay through denormals); it
        // ends at the same sample whatever the block size.
        for (int i = 0; i < count && (offsetLeft != 0.0f || offsetRight != 0.0f); ++i)
        {
            outLeft[i] -= offsetLeft;
            outRight[i] -= offsetRight;
            offsetLeft *= decay;
            offsetRight *= decay;

            if (std::abs (offsetLeft) < ActivityDetector::threshold
                && std::abs (offsetRight) < ActivityDetector::threshold)
                offsetLeft = offsetRight = 0.0f;
        }

        switchOffsetLeft = offsetLeft;
        switchOffsetRight = offsetRight;
    }

    lastOutputLeft = outLeft[count - 1];
    lastOutputRight = outRight[count - 1];
}

void BrixolanPreDelayCore::forgetFilterSwitch (float lastLeft, float lastRight) noexcept
{
    switchPending = false;
    switchOffsetLeft = switchOffsetRight = 0.0f;
    lastOutputLeft = lastLeft;
    lastOutputRight = lastRight;
}

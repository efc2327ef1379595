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
    delaySmoother.reset (0.0003, (double) context->rateFactorFloat);
    controls.reset (0.001f, context->rateFactorFloat);
    activity.reset();
    filter.reset();
    peakLeft = peakRight = 0.0f;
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

    filterType = type;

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

    masterFilterType = type;

    if (type == filterOff)
        filter.clear();

    if (filterType == filterMaster && type <= filterHighPass)
        filter.setMode (type);
}

float BrixolanPreDelayCore::readAt (const float* buffer, double delay) const noexcept
{
    // The smoothed delay may still hold a target from before a sample-rate change that shortened the line.
    delay = std::min (delay, (double) maxSamples);
    double position = (double) writeIndex - delay;

    if (position == (double) writeIndex)
        return buffer[writeIndex];

    if (position < 1.0)
        position += (double) maxSamples;

    const int index = (int) position;
    return readLinear (buffer, index, (float) (position - index));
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
                                    float inputPeakRight)
{
    const float meterDecay = context->meterDecayFloat;
    silentBlock = false;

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
        return;
    }

    activity.check (inputPeakLeft, inputPeakRight);

    const bool volumeClosed = controls.getTarget (0) == 0.0f && controls.getCurrent (0) < ActivityDetector::threshold;
    const bool outputClosed = controls.getTarget (2) == 0.0f && controls.getCurrent (2) < ActivityDetector::threshold;

    if (volumeClosed || outputClosed || !activity.isActive())
    {
        // Smoothers and peaks keep moving while silent; once a tick changes nothing the rest are skipped.
        for (int i = 0; i < count && !isSilentStateSettled(); ++i)
        {
            controls.tick();
            tickDelaySmoother();
            peakLeft *= meterDecay;
            peakRight *= meterDecay;
        }

        if (inputPeakLeft == 0.0f && inputPeakRight == 0.0f)
        {
            writeZeros (count);
        }
        else
        {
            for (int i = 0; i < count; ++i)
            {
                write (inLeft[i], inRight[i]);
                advance();
            }

            markRingWritten();
        }

        std::fill (outLeft, outLeft + count, 0.0f);
        std::fill (outRight, outRight + count, 0.0f);
        silentBlock = true;
        return;
    }

    markRingWritten();
    const bool filtering = isFilterRunning();
    const float* leftBuffer = bufferLeft.data();
    const float* rightBuffer = bufferRight.data();

    for (int i = 0; i < count; ++i)
    {
        controls.tick();
        tickDelaySmoother();
        write (inLeft[i], inRight[i]);

        float left = readAt (leftBuffer, delaySmoother.getCurrent (0));
        float right = readAt (rightBuffer, delaySmoother.getCurrent (1));

        const float gain = controls.getCurrent (2) * controls.getCurrent (0);
        left *= gain;
        right *= gain;

        if (filtering)
        {
            filter.updateCoefficients (controls.getCurrent (3), controls.getCurrent (4));
            filter.processPair (left, right);
        }

        const float pan = controls.getCurrent (1);
        left *= std::min (1.0f, 2.0f - pan);
        right *= std::min (1.0f, pan);

        activity.check (left, right);
        activity.tick();

        peakLeft = std::max (std::abs (left), peakLeft) * meterDecay;
        peakRight = std::max (std::abs (right), peakRight) * meterDecay;
        outLeft[i] = left;
        outRight[i] = right;
        advance();
    }
}

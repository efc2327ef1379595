#include "engine/BrixolanDelayLine.h"

#include <algorithm>
#include <cmath>

BrixolanDelayLine::BrixolanDelayLine (SampleRateContext* sampleRateContext)
    : context (sampleRateContext)
{
    resize();
}

float findPeak (const float* samples, int count) noexcept
{
    float lanes[8] = {};
    int i = 0;

    for (; i + 8 <= count; i += 8)
        for (int k = 0; k < 8; ++k)
        {
            const float magnitude = std::abs (samples[i + k]);
            lanes[k] = lanes[k] < magnitude ? magnitude : lanes[k];
        }

    float peak = 0.0f;

    for (; i < count; ++i)
        peak = std::max (peak, std::abs (samples[i]));

    for (float lane : lanes)
        peak = std::max (peak, lane);

    return peak;
}

void BrixolanDelayLine::reset (bool sampleRateChanged)
{
    writeIndex = guardSize;

    // Memory reallocated for a new size comes zeroed.
    if (sampleRateChanged)
        resize();

    // A ring whose last maxSamples writes were zeros holds nothing else (its copied positions included), so
    // the lines of a silent or new instance need not be swept again: they are long. After a reset the ring is
    // written from its first position on, and only the last guardSize ring positions are copied, so a line
    // that has not come that far since holds values only where it has been.
    if (zeroRun < maxSamples)
    {
        if (samplesSinceReset >= 0 && samplesSinceReset <= maxSamples - guardSize)
        {
            const auto end = (size_t)(guardSize + samplesSinceReset);
            std::fill (bufferLeft.data() + guardSize, bufferLeft.data() + end, 0.0f);
            std::fill (bufferRight.data() + guardSize, bufferRight.data() + end, 0.0f);
        }
        else
        {
            bufferLeft.clear();
            bufferRight.clear();
        }
    }

    zeroRun = maxSamples;
    samplesSinceReset = -1;
}

void BrixolanDelayLine::setDelayTime (double seconds)
{
    if (seconds != delayTime)
    {
        delayTime = seconds;
        computeDelays();
    }
}

void BrixolanDelayLine::setSpread (double newSpread)
{
    if (newSpread != spread)
    {
        spread = newSpread;
        computeDelays();
    }
}

void BrixolanDelayLine::setSpreadRange (double seconds)
{
    if (seconds != spreadRange)
    {
        spreadRange = seconds;
        computeDelays();
    }
}

void BrixolanDelayLine::setMaxDelay (float seconds)
{
    if ((double)seconds != maxDelay)
    {
        maxDelay = (double)seconds;
        resize();
    }
}

void BrixolanDelayLine::resize()
{
    maxSamples = (int)(context->sampleRate * maxDelay);
    jassert (maxSamples >= guardSize);

    if (size != maxSamples + guardSize)
    {
        size = maxSamples + guardSize;
        bufferLeft.allocate ((size_t)size);
        bufferRight.allocate ((size_t)size);
        writeIndex = guardSize;
        zeroRun = maxSamples;
    }

    computeDelays();
}

void BrixolanDelayLine::computeDelays() noexcept
{
    const double d = spreadRange * spread * 0.5;
    const double timeLeft = spread < 0.0 ? delayTime - d : delayTime;
    const double timeRight = spread > 0.0 ? delayTime + d : delayTime;

    // A negative or NaN time plays without delay; a time beyond the buffer plays at the maximum.
    const auto toSamples = [this] (double time)
    {
        const double samples = time * context->sampleRate;
        return samples >= 0.0 ? std::min (samples, (double)maxSamples) : 0.0;
    };

    delaySamplesLeft = toSamples (timeLeft);
    delaySamplesRight = toSamples (timeRight);
}

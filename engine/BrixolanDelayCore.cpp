#include "engine/BrixolanDelayCore.h"

#include <cmath>

namespace
{
/** Dot product of a kernel phase with the buffer, in four independent single-precision lanes so that the
    compiler can keep them in one vector register.
*/
template <int taps>
inline float dotProduct (const float* coefficients, const float* samples) noexcept
{
    static_assert (taps % 4 == 0, "kernels are summed four taps at a time");
    float lane0 = 0.0f, lane1 = 0.0f, lane2 = 0.0f, lane3 = 0.0f;

    for (int j = 0; j < taps; j += 4)
    {
        lane0 += coefficients[j] * samples[j];
        lane1 += coefficients[j + 1] * samples[j + 1];
        lane2 += coefficients[j + 2] * samples[j + 2];
        lane3 += coefficients[j + 3] * samples[j + 3];
    }

    return (lane0 + lane1) + (lane2 + lane3);
}

/** tanh written as 1 - 2 / (e^2x + 1), which saturates cleanly to +-1 for large arguments. */
inline float saturate (float x) noexcept { return 1.0f - 2.0f / (std::exp (2.0f * x) + 1.0f); }
} // namespace

BrixolanDelayCore::BrixolanDelayCore (const InterpolationTable& sinc8,
                                      const InterpolationTable& sinc16,
                                      const InterpolationTable& sinc32,
                                      SampleRateContext* sampleRateContext)
    : BrixolanDelayLine (sampleRateContext)
    , activity (sampleRateContext)
    , delaySmoother1 (sampleRateContext)
    , delaySmoother2 (sampleRateContext)
    , controls (sampleRateContext)
    , table8 (sinc8.getCoefficients())
    , table16 (sinc16.getCoefficients())
    , table32 (sinc32.getCoefficients())
{
    jassert (sinc8.getNumTaps() == 8 && sinc16.getNumTaps() == 16 && sinc32.getNumTaps() == 32);
    reset (true);
}

void BrixolanDelayCore::reset (bool sampleRateChanged)
{
    BrixolanDelayLine::reset (sampleRateChanged);
    delaySmoother1.reset (0.0003, context->rateFactor);
    delaySmoother2.reset (0.0003, context->rateFactor);
    controls.reset (0.001f, context->rateFactorFloat);
    activity.reset();
    lastLeft = lastRight = 0.0f;
}

void BrixolanDelayCore::setQuality (int index) noexcept
{
    static constexpr double offsets[] = {-1.0, 2.0, 6.0, 14.0};
    quality = index;

    if (index >= 0 && index <= 3)
        readOffset = offsets[index];
}

template <int taps>
float BrixolanDelayCore::readSinc (const float* buffer, const float* coefficients, double position) const noexcept
{
    int index = (int) position;
    const int phase = (int) ((position - index) * InterpolationTable::phases);

    // While the delay is shorter than the kernel (the smoothers rising from 0), the kernel would run past the
    // buffer's end; the guard zone holds the ring's continuation, so the same read starts one ring earlier.
    if (index > maxSamples + guardSize - taps)
        index -= maxSamples;

    return dotProduct<taps> (coefficients + phase * taps, buffer + index);
}

float BrixolanDelayCore::readLinearAt (const float* buffer, double position) const noexcept
{
    int index = (int) position;
    const float fraction = (float) (position - index);

    if (index > maxSamples + guardSize - 2)
        index -= maxSamples;

    return readLinear (buffer, index, fraction);
}

void BrixolanDelayCore::process (
    const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count, bool bypassed)
{
    process (inLeft, inRight, outLeft, outRight, count, bypassed, findPeak (inLeft, count), findPeak (inRight, count));
}

bool BrixolanDelayCore::isSilentStateSettled() const noexcept
{
    return delaySmoother1.getTarget (0) == delaySamplesLeft && delaySmoother1.getTarget (1) == delaySamplesRight
           && delaySmoother1.isSettled() && delaySmoother2.getTarget (0) == delaySmoother1.getCurrent (0)
           && delaySmoother2.getTarget (1) == delaySmoother1.getCurrent (1) && delaySmoother2.isSettled()
           && controls.isSettled();
}

void BrixolanDelayCore::process (const float* inLeft,
                                 const float* inRight,
                                 float* outLeft,
                                 float* outRight,
                                 int count,
                                 bool bypassed,
                                 float inputPeakLeft,
                                 float inputPeakRight)
{
    if (bypassed)
    {
        for (int i = 0; i < count; ++i)
        {
            tickDelaySmoothers();
            controls.tick();
            const float gain = controls.getCurrent (0);
            const float xLeft = inLeft[i] * gain;
            const float xRight = inRight[i] * gain;
            write (xLeft, xRight);
            outLeft[i] = xLeft;
            outRight[i] = xRight;
            advance();
        }

        markRingWritten();
        lastLeft = lastRight = 0.0f;
        outputPeakLeft = findPeak (outLeft, count);
        outputPeakRight = findPeak (outRight, count);
        return;
    }

    // |x * s| is |x| * |s| correctly rounded, and rounding keeps order, so the block's largest input decides
    // whether any single sample times the switch exceeds the threshold.
    const float switchGain = std::abs (inputSwitch);
    activity.check (inputPeakLeft * switchGain, inputPeakRight * switchGain);

    controls.setTarget (0, inputSwitch);
    controls.setTarget (1, feedbackGain);
    controls.setTarget (2, 0.0f);
    controls.setTarget (3, 0.0f);

    if (!activity.isActive())
    {
        // The smoothers keep gliding while silent; once a tick changes nothing, the remaining ticks are skipped.
        for (int i = 0; i < count && !isSilentStateSettled(); ++i)
        {
            tickDelaySmoothers();
            controls.tick();
        }

        writeZeros (count);
        std::fill (outLeft, outLeft + count, 0.0f);
        std::fill (outRight, outRight + count, 0.0f);
        outputPeakLeft = outputPeakRight = 0.0f;
        return;
    }

    markRingWritten();

    // Without feedback gain for the whole block the echo is exactly 0, so only the last read (the next block's
    // feedback source) is needed.
    const bool feedbackClosed = controls.getCurrent (1) == 0.0f && controls.getTarget (1) == 0.0f;

    switch ((quality >= draft && quality <= ultra ? quality : draft) * 2 + (feedbackClosed ? 1 : 0))
    {
        case normal * 2:
            processActive<normal, true> (inLeft, inRight, outLeft, outRight, count);
            break;
        case normal * 2 + 1:
            processActive<normal, false> (inLeft, inRight, outLeft, outRight, count);
            break;
        case high * 2:
            processActive<high, true> (inLeft, inRight, outLeft, outRight, count);
            break;
        case high * 2 + 1:
            processActive<high, false> (inLeft, inRight, outLeft, outRight, count);
            break;
        case ultra * 2:
            processActive<ultra, true> (inLeft, inRight, outLeft, outRight, count);
            break;
        case ultra * 2 + 1:
            processActive<ultra, false> (inLeft, inRight, outLeft, outRight, count);
            break;
        case draft * 2 + 1:
            processActive<draft, false> (inLeft, inRight, outLeft, outRight, count);
            break;
        default:
            processActive<draft, true> (inLeft, inRight, outLeft, outRight, count);
            break;
    }
}

template <int readQuality>
void BrixolanDelayCore::readBoth (const float* leftBuffer,
                                  const float* rightBuffer,
                                  double readLeft,
                                  double readRight) noexcept
{
    if constexpr (readQuality == normal)
    {
        lastLeft = readSinc<8> (leftBuffer, table8, readLeft);
        lastRight = readSinc<8> (rightBuffer, table8, readRight);
    }
    else if constexpr (readQuality == high)
    {
        lastLeft = readSinc<16> (leftBuffer, table16, readLeft);
        lastRight = readSinc<16> (rightBuffer, table16, readRight);
    }
    else if constexpr (readQuality == ultra)
    {
        lastLeft = readSinc<32> (leftBuffer, table32, readLeft);
        lastRight = readSinc<32> (rightBuffer, table32, readRight);
    }
    else
    {
        lastLeft = readLinearAt (leftBuffer, readLeft);
        lastRight = readLinearAt (rightBuffer, readRight);
    }
}

template <int readQuality, bool withFeedback>
void BrixolanDelayCore::processActive (
    const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count)
{
    const double limit = (double) maxSamples;
    const float* leftBuffer = bufferLeft.data();
    const float* rightBuffer = bufferRight.data();
    float peakLeft = 0.0f;
    float peakRight = 0.0f;

    for (int i = 0; i < count; ++i)
    {
        tickDelaySmoothers();
        const double delayLeft = std::max (0.0, std::min (delaySmoother2.getCurrent (0), limit));
        const double delayRight = std::max (0.0, std::min (delaySmoother2.getCurrent (1), limit));

        controls.tick();
        const float gain = controls.getCurrent (1);
        const float inputGain = controls.getCurrent (0);
        const float xLeft = inLeft[i] * inputGain;
        const float xRight = inRight[i] * inputGain;

        const float feedbackLeft = withFeedback ? saturate (gain * lastLeft) : 0.0f;
        const float feedbackRight = withFeedback ? saturate (gain * lastRight) : 0.0f;

        const float wLeft = xLeft + feedbackLeft;
        const float wRight = xRight + feedbackRight;
        write (wLeft, wRight);

        double readLeft = (double) writeIndex - delayLeft - readOffset;
        double readRight = (double) writeIndex - delayRight - readOffset;

        if (readLeft < 0.0)
            readLeft += limit;

        if (readRight < 0.0)
            readRight += limit;

        if (withFeedback || i == count - 1)
            readBoth<readQuality> (leftBuffer, rightBuffer, readLeft, readRight);

        const float yLeft = directOutput ? wLeft : feedbackLeft;
        const float yRight = directOutput ? wRight : feedbackRight;
        outLeft[i] = yLeft;
        outRight[i] = yRight;
        peakLeft = std::max (peakLeft, std::abs (yLeft));
        peakRight = std::max (peakRight, std::abs (yRight));

        activity.check (yLeft, yRight);
        activity.tick();
        advance();
    }

    outputPeakLeft = peakLeft;
    outputPeakRight = peakRight;
}

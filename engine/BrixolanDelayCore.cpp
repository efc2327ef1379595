#include "engine/BrixolanDelayCore.h"

#include "engine/Saturation.h"
#include "engine/SincRuns.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

namespace
{
/** Dot product of a kernel phase with the buffer in four single-precision lanes: lane k sums the taps
    k, k + 4, k + 8 ... in order, then the lanes are added pairwise.
*/
template <int taps>
inline float dotProduct (const float* coefficients, const float* samples) noexcept
{
    static_assert (taps % 4 == 0, "kernels are summed four taps at a time");
    FilterLanes::Float4 lanes{};

    for (int j = 0; j < taps; j += 4)
    {
        FilterLanes::Float4 c, x;
        std::memcpy (&c, coefficients + j, sizeof (c));
        std::memcpy (&x, samples + j, sizeof (x));
        lanes += c * x;
    }

    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

/** The kernel phase and the first sample of a windowed-sinc read at a fractional ring position. While the delay
    is shorter than the kernel (the smoothers rising from 0) the kernel would run past the buffer's end; the guard
    zone holds the ring's continuation, so the same read starts one ring earlier.
*/
template <int taps>
inline std::pair<const float*, const float*>
    locateSinc (const float* buffer, const float* coefficients, double position, int ringEnd) noexcept
{
    int index = (int)position;
    const int phase = (int)((position - index) * InterpolationTable::phases);

    if (index > ringEnd + BrixolanDelayLine::guardSize - taps)
        index -= ringEnd;

    return {coefficients + phase * taps, buffer + index};
}

template <int taps>
inline float readSinc (const float* buffer, const float* coefficients, double position, int ringEnd) noexcept
{
    const auto [kernelPhase, samples] = locateSinc<taps> (buffer, coefficients, position, ringEnd);
    return dotProduct<taps> (kernelPhase, samples);
}

inline float readLinearAt (const float* buffer, double position, int ringEnd) noexcept
{
    int index = (int)position;
    const float fraction = (float)(position - index);

    if (index > ringEnd + BrixolanDelayLine::guardSize - 2)
        index -= ringEnd;

    return buffer[index] + (buffer[index + 1] - buffer[index]) * fraction;
}

int binadeOf (double x) noexcept
{
    int exponent = 0;
    std::frexp (x, &exponent);
    return exponent;
}

/** count windowed-sinc reads at a settled delay for the write positions at, at + 1 ... (which must not wrap),
    with the same results as readSinc at each position.

    A position is (at - delay) - offset, each difference rounded to the spacing of its binade. Whole numbers
    lie on that spacing, so while both differences stay within one binade every read of a run has the same
    fraction, hence the same kernel phase, and starts one sample after the one before: the phase is loaded
    once and the reads become plain dot products. Runs that cross a binade or wrap round the ring's start are
    read one position at a time.
*/
template <int taps>
void readSincRun (const float* buffer,
                  const float* coefficients,
                  int at,
                  double delay,
                  double offset,
                  int ringEnd,
                  float* out,
                  int count) noexcept
{
    const double limit = (double)ringEnd;
    int k = 0;

    while (k < count)
    {
        const int last = count - 1;
        const double firstStep = (double)(at + k) - delay;
        const double lastStep = (double)(at + last) - delay;
        const double first = firstStep - offset;
        const double final = lastStep - offset;

        if (first < 0.0 || binadeOf (firstStep) != binadeOf (lastStep) || binadeOf (first) != binadeOf (final))
        {
            for (const int end = std::min (count, k + 16); k < end; ++k)
            {
                const double position = (double)(at + k) - delay - offset;
                out[k] = readSinc<taps> (buffer, coefficients, position < 0.0 ? position + limit : position, ringEnd);
            }

            continue;
        }

        const int index = (int)first;
        const int phase = (int)((first - index) * InterpolationTable::phases);
        const float* kernel = coefficients + phase * taps;

        // The reads that would run past the buffer's end start one ring earlier, where the guard zone holds
        // the ring's continuation.
        const int n = count - k;
        const int beforeWrap = std::max (0, std::min (n, ringEnd + BrixolanDelayLine::guardSize - taps - index + 1));
        SincRuns::read (taps, kernel, buffer + index, out + k, beforeWrap);

        if (beforeWrap < n)
            SincRuns::read (taps, kernel, buffer + index + beforeWrap - ringEnd, out + k + beforeWrap, n - beforeWrap);

        k = count;
    }
}

using Saturation::saturate;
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
    setDirectOutput (directOutput);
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
    glidedInPieces = false;
}

void BrixolanDelayCore::jumpToDelay() noexcept
{
    delaySmoother1.setTarget (0, delaySamplesLeft);
    delaySmoother1.setTarget (1, delaySamplesRight);
    delaySmoother1.jumpToTargets();
    delaySmoother2.setTarget (0, delaySamplesLeft);
    delaySmoother2.setTarget (1, delaySamplesRight);
    delaySmoother2.jumpToTargets();
}

void BrixolanDelayCore::setQuality (int index) noexcept
{
    static constexpr double offsets[] = {-1.0, 2.0, 6.0, 14.0};
    quality = index;

    if (index >= 0 && index <= 3)
        readOffset = offsets[index];
}

void BrixolanDelayCore::process (
    const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count, bool bypassed)
{
    process (inLeft, inRight, outLeft, outRight, count, bypassed, findPeak (inLeft, count), findPeak (inRight, count));
}

bool BrixolanDelayCore::isInputAbove (float inputPeakLeft, float inputPeakRight) const noexcept
{
    // |x * s| is |x| * |s| correctly rounded, and rounding keeps order, so the block's largest input decides
    // whether any single sample times the switch exceeds the threshold. The smoothed switch moves from its
    // current value toward its target, so the larger of the two bounds it for the whole block.
    const float switchGain = std::max (std::abs (inputSwitch), std::abs (controls.getCurrent (0)));
    return inputPeakLeft * switchGain > ActivityDetector::threshold
           || inputPeakRight * switchGain > ActivityDetector::threshold;
}

bool BrixolanDelayCore::addGlideLanes (DelayGlideLanes& lanes, float inputPeakLeft, float inputPeakRight) const
{
    // As process decides (a line that may still fall silent, or whose controls settle at the start of the block,
    // only costs lanes that nothing reads).
    const bool silent = silentPathEnabled && !isInputAbove (inputPeakLeft, inputPeakRight) && !activity.isActive();

    if (silent || areSmoothersSettled() || !controls.isSettled() || getGlidingChunkLength() == 0
        || lanes.getSize() + 2 > DelayGlideLanes::maxLanes)
        return false;

    const double limit = (double)maxSamples;
    const double targets[] = {delaySamplesLeft, delaySamplesRight};

    for (int channel = 0; channel < 2; ++channel)
        lanes.add (delaySmoother1.getCurrent (channel),
                   delaySmoother2.getCurrent (channel),
                   targets[channel],
                   delaySmoother1.getCoefficient(),
                   delaySmoother2.getCoefficient(),
                   limit);

    return true;
}

void BrixolanDelayCore::settleDirectGlide() noexcept
{
    if (controls.getCurrent (directControl) != controls.getTarget (directControl)
        && controls.hasArrived (directControl, directGlideEnd))
        controls.jumpToTarget (directControl);
}

bool BrixolanDelayCore::areSmoothersSettled() const noexcept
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
                                 float inputPeakRight,
                                 bool outputHoldsZeros,
                                 const DelayGlide* glide)
{
    glidedInPieces = false;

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
        activity.checkAndTick (outLeft, outRight, count);
        lastLeft = lastRight = 0.0f;
        outputPeakLeft = findPeak (outLeft, count);
        outputPeakRight = findPeak (outRight, count);
        return;
    }

    if (activity.canBeActive (maxSamples + guardSize))
        activity.setReach (getReach());

    if (silentPathEnabled && !isInputAbove (inputPeakLeft, inputPeakRight) && !activity.isActive())
    {
        // Everything the line can still read is below the threshold: it keeps time with a ring of zeros, and
        // its feedback source reads those zeros. The smoothers keep gliding; once a tick changes nothing, the
        // remaining ticks are skipped.
        for (int i = 0; i < count && !areSmoothersSettled(); ++i)
        {
            tickDelaySmoothers();
            controls.tick();
        }

        activity.step (count, -1, -1, -1, -1);
        writeZeros (count);
        lastLeft = lastRight = 0.0f;

        if (!outputHoldsZeros)
        {
            std::fill (outLeft, outLeft + count, 0.0f);
            std::fill (outRight, outRight + count, 0.0f);
        }

        outputPeakLeft = outputPeakRight = 0.0f;
        return;
    }

    markRingWritten();
    settleDirectGlide();

    // Without feedback gain for the whole block the echo is exactly 0, so only the last read (the next block's
    // feedback source) is needed.
    const bool feedbackClosed = controls.getCurrent (1) == 0.0f && controls.getTarget (1) == 0.0f;

    // Settled smoothers (a tick would change nothing) let the block run in pieces of passes; so do settled
    // controls while the delays glide, as after a change of tempo.
    const bool settled = areSmoothersSettled();
    const bool gliding = !settled && controls.isSettled();
    const int chunkLength = settled ? getSettledChunkLength() : (gliding ? getGlidingChunkLength() : 0);

    // A glide worked out for this block replaces the line's own ticks.
    if (glide != nullptr && (glide->count != count || count == 0))
        glide = nullptr;

    switch ((quality >= draft && quality <= ultra ? quality : draft) * 2 + (feedbackClosed ? 1 : 0))
    {
        case normal * 2:
            return processPath<normal, true> (inLeft, inRight, outLeft, outRight, count, chunkLength, gliding, glide);
        case normal * 2 + 1:
            return processPath<normal, false> (inLeft, inRight, outLeft, outRight, count, chunkLength, gliding, glide);
        case high * 2:
            return processPath<high, true> (inLeft, inRight, outLeft, outRight, count, chunkLength, gliding, glide);
        case high * 2 + 1:
            return processPath<high, false> (inLeft, inRight, outLeft, outRight, count, chunkLength, gliding, glide);
        case ultra * 2:
            return processPath<ultra, true> (inLeft, inRight, outLeft, outRight, count, chunkLength, gliding, glide);
        case ultra * 2 + 1:
            return processPath<ultra, false> (inLeft, inRight, outLeft, outRight, count, chunkLength, gliding, glide);
        case draft * 2 + 1:
            return processPath<draft, false> (inLeft, inRight, outLeft, outRight, count, chunkLength, gliding, glide);
        default:
            return processPath<draft, true> (inLeft, inRight, outLeft, outRight, count, chunkLength, gliding, glide);
    }
}

template <int readQuality, bool withFeedback>
void BrixolanDelayCore::processPath (const float* inLeft,
                                     const float* inRight,
                                     float* outLeft,
                                     float* outRight,
                                     int count,
                                     int chunkLength,
                                     bool gliding,
                                     const DelayGlide* glide)
{
    glidedInPieces = chunkLength > 0 && gliding;

    if (chunkLength > 0 && gliding)
        processInPieces<readQuality, withFeedback, true> (inLeft,
                                                          inRight,
                                                          outLeft,
                                                          outRight,
                                                          count,
                                                          chunkLength,
                                                          glide);
    else if (chunkLength > 0)
        processInPieces<readQuality, withFeedback, false> (inLeft,
                                                           inRight,
                                                           outLeft,
                                                           outRight,
                                                           count,
                                                           chunkLength,
                                                           nullptr);
    else
        processActive<readQuality, withFeedback> (inLeft, inRight, outLeft, outRight, count);
}

namespace
{
constexpr int kernelLength (int readQuality) noexcept
{
    return readQuality == BrixolanDelayCore::normal
               ? 8
               : (readQuality == BrixolanDelayCore::high ? 16 : (readQuality == BrixolanDelayCore::ultra ? 32 : 2));
}

/** Longest piece of a block processed in passes; its reads are kept on the stack. */
constexpr int maxChunkLength = 256;

// One sample of the feedback line's delay glide: the first smoother follows the target, the second follows the
// first, and the result is kept inside the line.
template <typename Smoother>
inline void tickDelayGlide (Smoother& first,
                            Smoother& second,
                            double targetLeft,
                            double targetRight,
                            double limit,
                            double& delayLeft,
                            double& delayRight)
{
    first.setTarget (0, targetLeft);
    first.setTarget (1, targetRight);
    first.tick();
    second.setTarget (0, first.getCurrent (0));
    second.setTarget (1, first.getCurrent (1));
    second.tick();
    delayLeft = std::max (0.0, std::min (second.getCurrent (0), limit));
    delayRight = std::max (0.0, std::min (second.getCurrent (1), limit));
}
} // namespace

int BrixolanDelayCore::getReach() const noexcept
{
    // The delays glide from their current values toward their targets, never beyond. A sample written d
    // samples ago is read while d lies within the read offset plus a kernel's length of the delay; the guard
    // zone's length covers both.
    const double longest = std::max ({delaySmoother1.getCurrent (0),
                                      delaySmoother1.getCurrent (1),
                                      delaySmoother2.getCurrent (0),
                                      delaySmoother2.getCurrent (1),
                                      delaySamplesLeft,
                                      delaySamplesRight});
    return (int)std::ceil (std::max (0.0, std::min (longest, (double)maxSamples))) + guardSize;
}

int BrixolanDelayCore::getSettledChunkLength() const noexcept
{
    const double limit = (double)maxSamples;
    const double delayLeft = std::max (0.0, std::min (delaySmoother2.getCurrent (0), limit));
    const double delayRight = std::max (0.0, std::min (delaySmoother2.getCurrent (1), limit));
    return getChunkLength (std::min (delayLeft, delayRight), std::max (delayLeft, delayRight));
}

int BrixolanDelayCore::getGlidingChunkLength() const noexcept
{
    // Each stage of the smoothers moves its values between where they are and where they are going, so every
    // delay of the block lies between the smallest and the largest of those.
    const double values[] = {delaySmoother1.getCurrent (0),
                             delaySmoother1.getCurrent (1),
                             delaySmoother2.getCurrent (0),
                             delaySmoother2.getCurrent (1),
                             delaySamplesLeft,
                             delaySamplesRight};
    const double limit = (double)maxSamples;
    const auto [smallest, largest] = std::minmax_element (std::begin (values), std::end (values));
    return getChunkLength (std::max (0.0, std::min (*smallest, limit)), std::max (0.0, std::min (*largest, limit)));
}

int BrixolanDelayCore::getChunkLength (double shortestDelay, double longestDelay) const noexcept
{
    const double limit = (double)maxSamples;
    const int taps = kernelLength (quality >= draft && quality <= ultra ? quality : draft);
    const double offset = readOffset; // kept from the last valid quality when the quality is out of range

    // Sample j of a piece reads the window [w - delay - offset, w - delay - offset + taps - 1] around its write
    // position w. Reading every window before writing the piece gives the same values as long as no window
    // reaches a position the piece writes up to that sample: the newest read stays behind the piece's first
    // write, and the oldest does not wrap around the ring onto the newest writes.
    const double shortest = shortestDelay + offset;
    const double longest = longestDelay + offset;

    if (longest > limit - 2.0)
        return 0;

    const int length = std::min ((int)shortest - taps - 1, maxChunkLength);
    return length >= 16 ? length : 0;
}

template <int readQuality, bool withFeedback, bool gliding>
void BrixolanDelayCore::processInPieces (const float* inLeft,
                                         const float* inRight,
                                         float* outLeft,
                                         float* outRight,
                                         int count,
                                         int chunkLength,
                                         const DelayGlide* glide)
{
    const int ringEnd = maxSamples;
    const double limit = (double)ringEnd;
    const double offset = readOffset;
    const float inputGain = controls.getCurrent (0);
    const float gain = controls.getCurrent (1);
    const bool direct = directOutput;
    const float* kernel = readQuality == normal ? table8 : (readQuality == high ? table16 : table32);
    float* leftBuffer = bufferLeft.data();
    float* rightBuffer = bufferRight.data();
    float lastL = lastLeft;
    float lastR = lastRight;
    auto delays1 = delaySmoother1;
    auto delays2 = delaySmoother2;
    const double targetLeft = delaySamplesLeft;
    const double targetRight = delaySamplesRight;

    // The delay of each sample of a piece: one value throughout when settled, otherwise the smoothers' values
    // sample by sample.
    double delayLeft = std::max (0.0, std::min (delays2.getCurrent (0), limit));
    double delayRight = std::max (0.0, std::min (delays2.getCurrent (1), limit));
    double delaysLeft[gliding ? maxChunkLength : 1], delaysRight[gliding ? maxChunkLength : 1];

    auto next = [ringEnd] (int i) noexcept { return i < ringEnd + guardSize - 1 ? i + 1 : guardSize; };

    auto positionOf = [&] (int at, double delay) noexcept
    {
        const double position = (double)at - delay - offset;
        return position < 0.0 ? position + limit : position;
    };

    auto read = [&] (const float* buffer, int at, double delay) noexcept
    {
        if constexpr (readQuality == normal || readQuality == high || readQuality == ultra)
            return readSinc<kernelLength (readQuality)> (buffer, kernel, positionOf (at, delay), ringEnd);
        else
            return readLinearAt (buffer, positionOf (at, delay), ringEnd);
    };

    constexpr bool sinc = readQuality == normal || readQuality == high || readQuality == ultra;

    // Per piece: every read first (each sample's read is the next sample's feedback source, so they are kept
    // one place later, behind the previous piece's last read), then the soft limit of all feedback sources,
    // four at a time, then the writes.
    float sourcesLeft[maxChunkLength + 1], sourcesRight[maxChunkLength + 1];
    float feedbackLeft[maxChunkLength], feedbackRight[maxChunkLength];
    static constexpr float zeros[maxChunkLength] = {};

    for (int start = 0; start < count; start += chunkLength)
    {
        const int length = std::min (chunkLength, count - start);

        constexpr int taps = kernelLength (sinc ? readQuality : normal);
        [[maybe_unused]] const float* phases[2][gliding && sinc ? maxChunkLength : 1];
        [[maybe_unused]] const float* samples[2][gliding && sinc ? maxChunkLength : 1];

        // The delay of each sample of a gliding piece, worked out beforehand or ticked here.
        [[maybe_unused]] const double* pieceDelays[2] = {delaysLeft, delaysRight};
        [[maybe_unused]] int delayStride = 1;

        if constexpr (gliding)
        {
            if (glide != nullptr)
            {
                delayStride = glide->stride;
                pieceDelays[0] = glide->delays[0] + (size_t)(start * delayStride);
                pieceDelays[1] = glide->delays[1] + (size_t)(start * delayStride);
            }
            else
            {
                for (int j = 0; j < length; ++j)
                    tickDelayGlide (delays1, delays2, targetLeft, targetRight, limit, delaysLeft[j], delaysRight[j]);
            }

            delayLeft = pieceDelays[0][(size_t)((length - 1) * delayStride)];
            delayRight = pieceDelays[1][(size_t)((length - 1) * delayStride)];
        }

        if constexpr (gliding && sinc && withFeedback)
        {
            // Each sample reads at its own position (positionOf, locateSinc), found for many samples side by
            // side, then all reads together.
            for (int channel = 0; channel < 2; ++channel)
                SincRuns::locateEach (taps,
                                      InterpolationTable::phases,
                                      channel == 0 ? leftBuffer : rightBuffer,
                                      kernel,
                                      pieceDelays[channel],
                                      delayStride,
                                      offset,
                                      writeIndex,
                                      guardSize,
                                      ringEnd,
                                      phases[channel],
                                      samples[channel],
                                      length);
        }

        if constexpr (withFeedback)
        {
            sourcesLeft[0] = lastL;
            sourcesRight[0] = lastR;

            if constexpr (gliding && sinc)
            {
                SincRuns::readEach (taps, phases[0], samples[0], sourcesLeft + 1, length);
                SincRuns::readEach (taps, phases[1], samples[1], sourcesRight + 1, length);
            }
            else if constexpr (gliding)
            {
                for (int j = 0, at = writeIndex; j < length; ++j, at = next (at))
                {
                    sourcesLeft[j + 1] = read (leftBuffer, at, pieceDelays[0][(size_t)(j * delayStride)]);
                    sourcesRight[j + 1] = read (rightBuffer, at, pieceDelays[1][(size_t)(j * delayStride)]);
                }
            }
            else if constexpr (sinc)
            {
                // Reads up to the write position's wrap, then from the ring's start.
                const int beforeWrap = std::min (length, ringEnd + guardSize - writeIndex);

                for (const auto& [from, first, n] : {std::tuple (writeIndex, 0, beforeWrap),
                                                     std::tuple ((int)guardSize, beforeWrap, length - beforeWrap)})
                {
                    readSincRun<taps> (leftBuffer,
                                       kernel,
                                       from,
                                       delayLeft,
                                       offset,
                                       ringEnd,
                                       sourcesLeft + 1 + first,
                                       n);
                    readSincRun<taps> (rightBuffer,
                                       kernel,
                                       from,
                                       delayRight,
                                       offset,
                                       ringEnd,
                                       sourcesRight + 1 + first,
                                       n);
                }
            }
            else
            {
                for (int j = 0, at = writeIndex; j < length; ++j, at = next (at))
                {
                    sourcesLeft[j + 1] = read (leftBuffer, at, delayLeft);
                    sourcesRight[j + 1] = read (rightBuffer, at, delayRight);
                }
            }

            lastL = sourcesLeft[length];
            lastR = sourcesRight[length];
            Saturation::saturateEach (gain, sourcesLeft, feedbackLeft, length);
            Saturation::saturateEach (gain, sourcesRight, feedbackRight, length);
        }

        // The line writes what it outputs when its direct output is on; otherwise the written samples go to
        // the sources' room, which the soft limit is done with. Either way each input sample is read before
        // the output sample at its place is stored, so input and output may be the same buffers.
        const float* fbLeft = withFeedback ? feedbackLeft : zeros;
        const float* fbRight = withFeedback ? feedbackRight : zeros;
        float* writtenLeft = direct ? outLeft + start : sourcesLeft;
        float* writtenRight = direct ? outRight + start : sourcesRight;

        for (int j = 0; j < length; ++j)
        {
            writtenLeft[j] = inLeft[start + j] * inputGain + fbLeft[j];
            writtenRight[j] = inRight[start + j] * inputGain + fbRight[j];
        }

        if (!direct)
        {
            std::copy (fbLeft, fbLeft + length, outLeft + start);
            std::copy (fbRight, fbRight + length, outRight + start);
        }

        activity.checkAndTick (writtenLeft, writtenRight, length);
        writeBlock (writtenLeft, writtenRight, length);
    }

    if constexpr (!withFeedback)
    {
        // Without feedback only the last sample's read is kept: the next block's feedback source.
        if (count > 0)
        {
            const int last = writeIndex == guardSize ? ringEnd + guardSize - 1 : writeIndex - 1;
            lastL = read (leftBuffer, last, delayLeft);
            lastR = read (rightBuffer, last, delayRight);
        }
    }

    if (gliding && glide != nullptr)
    {
        // Where the ticks of the block would have taken the smoothers.
        for (int channel = 0; channel < 2; ++channel)
        {
            delays1.setTarget (channel, channel == 0 ? targetLeft : targetRight);
            delays1.setCurrent (channel, glide->first[channel]);
            delays2.setTarget (channel, glide->first[channel]);
            delays2.setCurrent (channel, glide->second[channel]);
        }
    }

    delaySmoother1 = delays1;
    delaySmoother2 = delays2;
    lastLeft = lastL;
    lastRight = lastR;
    outputPeakLeft = findPeak (outLeft, count);
    outputPeakRight = findPeak (outRight, count);
}

template <int readQuality, bool withFeedback>
void BrixolanDelayCore::processActive (
    const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count)
{
    // The state is worked on in local copies: stores of output samples cannot alias locals, so the compiler
    // keeps them in registers instead of reloading every field after each store.
    auto delays1 = delaySmoother1;
    auto delays2 = delaySmoother2;
    auto levels = controls;
    auto detector = activity;
    float lastL = lastLeft;
    float lastR = lastRight;
    int index = writeIndex;
    const int ringEnd = maxSamples;
    const double limit = (double)ringEnd;
    const double offset = readOffset;
    const double targetLeft = delaySamplesLeft;
    const double targetRight = delaySamplesRight;
    const float* kernel = readQuality == normal ? table8 : (readQuality == high ? table16 : table32);
    float* leftBuffer = bufferLeft.data();
    float* rightBuffer = bufferRight.data();
    float peakLeft = 0.0f;
    float peakRight = 0.0f;

    for (int i = 0; i < count; ++i)
    {
        double delayLeft, delayRight;
        tickDelayGlide (delays1, delays2, targetLeft, targetRight, limit, delayLeft, delayRight);

        levels.tick();

        if (levels.hasArrived (directControl, directGlideEnd))
            levels.jumpToTarget (directControl);

        const float gain = levels.getCurrent (1);
        const float inputGain = levels.getCurrent (0);
        const float xLeft = inLeft[i] * inputGain;
        const float xRight = inRight[i] * inputGain;

        const float feedbackLeft = withFeedback ? saturate (gain * lastL) : 0.0f;
        const float feedbackRight = withFeedback ? saturate (gain * lastR) : 0.0f;

        const float wLeft = xLeft + feedbackLeft;
        const float wRight = xRight + feedbackRight;
        leftBuffer[index] = wLeft;
        rightBuffer[index] = wRight;

        if (index >= ringEnd)
        {
            leftBuffer[index - ringEnd] = wLeft;
            rightBuffer[index - ringEnd] = wRight;
        }

        double readLeft = (double)index - delayLeft - offset;
        double readRight = (double)index - delayRight - offset;

        if (readLeft < 0.0)
            readLeft += limit;

        if (readRight < 0.0)
            readRight += limit;

        if (withFeedback || i == count - 1)
        {
            if constexpr (readQuality == normal || readQuality == high || readQuality == ultra)
            {
                constexpr int taps = readQuality == normal ? 8 : (readQuality == high ? 16 : 32);
                lastL = readSinc<taps> (leftBuffer, kernel, readLeft, ringEnd);
                lastR = readSinc<taps> (rightBuffer, kernel, readRight, ringEnd);
            }
            else
            {
                lastL = readLinearAt (leftBuffer, readLeft, ringEnd);
                lastR = readLinearAt (rightBuffer, readRight, ringEnd);
            }
        }

        // On its targets the direct output is the switch itself: what was written, or the echo alone.
        const float directGain = levels.getCurrent (directControl);
        const float yLeft =
            directGain == 1.0f ? wLeft : (directGain == 0.0f ? feedbackLeft : feedbackLeft + xLeft * directGain);
        const float yRight =
            directGain == 1.0f ? wRight : (directGain == 0.0f ? feedbackRight : feedbackRight + xRight * directGain);
        outLeft[i] = yLeft;
        outRight[i] = yRight;
        peakLeft = std::max (peakLeft, std::abs (yLeft));
        peakRight = std::max (peakRight, std::abs (yRight));

        detector.check (wLeft, wRight);
        detector.tick();
        index = index < ringEnd + guardSize - 1 ? index + 1 : guardSize;
    }

    delaySmoother1 = delays1;
    delaySmoother2 = delays2;
    controls = levels;
    activity = detector;
    lastLeft = lastL;
    lastRight = lastR;
    writeIndex = index;
    outputPeakLeft = peakLeft;
    outputPeakRight = peakRight;
}

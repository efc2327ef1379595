#include "engine/BrixolanCore.h"

#include "parameters/BrixolanParameterIndex.h"
#include "parameters/Parameter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ParameterIndex = BrixolanParameterIndex;

namespace
{
/** The largest absolute value of count samples, as findPeak gives it, and their sum, which is a NaN or an
    infinity when a sample is one (or when finite samples add up past the float range, which only costs a
    needless check). In eight lanes, so that it vectorises.
*/
std::pair<float, float> findPeakAndSum (const float* samples, int count) noexcept
{
    float peaks[8] = {};
    float sums[8] = {};
    int i = 0;

    for (; i + 8 <= count; i += 8)
        for (int k = 0; k < 8; ++k)
        {
            const float magnitude = std::abs (samples[i + k]);
            peaks[k] = peaks[k] < magnitude ? magnitude : peaks[k];
            sums[k] += samples[i + k];
        }

    float peak = 0.0f;
    float sum = 0.0f;

    for (; i < count; ++i)
    {
        peak = std::max (peak, std::abs (samples[i]));
        sum += samples[i];
    }

    for (int k = 0; k < 8; ++k)
    {
        peak = std::max (peak, peaks[k]);
        sum += sums[k];
    }

    return {peak, sum};
}

/** The cells are only written by this thread, so an unchanged value needs no locked exchange. */
void exchangeIfChanged (std::atomic<float>& cell, float value) noexcept
{
    if (cell.load (std::memory_order_relaxed) != value)
        cell.exchange (value);
}
} // namespace

BrixolanCore::BrixolanCore (ParameterManager* manager, SampleRateContext* sampleRateContext, BasePlugin* owner)
    : MarbleWaveEffectCore (manager, sampleRateContext, owner)
    , sincTable8 (8, 0.5)
    , sincTable16 (16, 0.5)
    , sincTable32 (32, 0.5)
    , outputGlide (sampleRateContext)
{
    tapMultiples.fill (1);
    resetOutputGlide();

    for (int tap = 0; tap < numTaps; ++tap)
    {
        feedbackLines[(size_t)tap] =
            std::make_unique<BrixolanDelayCore> (sincTable8, sincTable16, sincTable32, context);
        positionLines[(size_t)tap] = std::make_unique<BrixolanPreDelayCore> (context);
    }

    for (int tap = 0; tap < numTaps; ++tap)
    {
        feedbackLines[(size_t)tap]->setMaxDelay (9.0f);
        positionLines[(size_t)tap]->setMaxDelay ((float)(2 * (tap + 1)));
    }

    sizeWorkBuffers (1024);

    std::vector<LineMemory*> memories;

    for (int tap = 0; tap < numTaps; ++tap)
        for (auto* line : {static_cast<BrixolanDelayLine*> (feedbackLines[(size_t)tap].get()),
                           static_cast<BrixolanDelayLine*> (positionLines[(size_t)tap].get())})
            for (auto* memory : line->getMemory())
                memories.push_back (memory);

    lineCommitter.setMemories (std::move (memories));
}

BrixolanCore::~BrixolanCore() { lineCommitter.stop(); }

void BrixolanCore::sizeWorkBuffers (int blockSize)
{
    const int length = (std::max (blockSize, 0) / 1024) * 1024 + 1024;

    if (length == bufferLength)
        return;

    bufferLength = length;

    for (int tap = 0; tap < numTaps; ++tap)
    {
        tapBufferLeft[(size_t)tap].assign ((size_t)length, 0.0f);
        tapBufferRight[(size_t)tap].assign ((size_t)length, 0.0f);
    }

    mixLeft.assign ((size_t)length, 0.0f);
    mixRight.assign ((size_t)length, 0.0f);
    finiteLeft.assign ((size_t)length, 0.0f);
    finiteRight.assign ((size_t)length, 0.0f);
    feedbackGlideLanes.prepare (length);
    positionGlideLanes.prepare (length);

    for (auto& line : positionLines)
        line->prepareForBlocks (length);
}

void BrixolanCore::reset (bool sampleRateChanged, bool blockSizeChanged)
{
    // A new rate reallocates the lines, so the commit of their old memory must end first.
    lineCommitter.stop();

    if (blockSizeChanged)
        sizeWorkBuffers (getMaximumBlockSize());

    for (int tap = 0; tap < numTaps; ++tap)
    {
        feedbackLines[(size_t)tap]->setSamplesSinceReset (samplesSinceReset);
        positionLines[(size_t)tap]->setSamplesSinceReset (samplesSinceReset);
        feedbackLines[(size_t)tap]->reset (sampleRateChanged);
        positionLines[(size_t)tap]->reset (sampleRateChanged);
        tapLevels[(size_t)tap].left.exchange (0.0f);
        tapLevels[(size_t)tap].right.exchange (0.0f);
        std::fill (tapBufferLeft[(size_t)tap].begin(), tapBufferLeft[(size_t)tap].end(), 0.0f);
        std::fill (tapBufferRight[(size_t)tap].begin(), tapBufferRight[(size_t)tap].end(), 0.0f);
        zeroPrefix[(size_t)tap] = bufferLength;
    }

    meterPeakLeft = meterPeakRight = 0.0f;
    samplesSinceReset = 0;
    glidesPossible = true;
    resetOutputGlide();

    // The lines come from the system uncommitted, and the audio thread would otherwise fault in each page the
    // first time it reaches it, for as long as the longest line. They hold only zeros now, and the audio
    // thread cannot run while the core lock is held for this reset. Lines whose memory is committed and was
    // not reallocated need nothing.
    if (sampleRateChanged || !lineCommitter.isComplete())
        lineCommitter.start();
}

float BrixolanCore::getTapLevel (int tap, int channel) const noexcept
{
    if (tap < 0 || tap >= numTaps)
        return 0.0f;

    const auto& level = tapLevels[(size_t)tap];
    return (channel == 0 ? level.left : level.right).load (std::memory_order_relaxed);
}

const float* BrixolanCore::getTapBuffer (int tap, int channel) const noexcept
{
    return (channel == 0 ? tapBufferLeft : tapBufferRight)[(size_t)tap].data();
}

void BrixolanCore::parameterChanged (Parameter& parameter)
{
    applyParameter (parameter.getIndex(),
                    parameter.getNormalisedValue(),
                    parameter.getIntValue(),
                    parameter.getBoolValue());
}

void BrixolanCore::applyParameter (int index, float n, int i, bool b)
{
    glidesPossible = true; // a delay (or what decides whether a line glides) may change
    if (index >= ParameterIndex::tapInput && index < ParameterIndex::tapResonance + numTaps)
    {
        const int tap = index % numTaps;
        auto& feedbackLine = *feedbackLines[(size_t)tap];
        auto& positionLine = *positionLines[(size_t)tap];

        switch (index - tap)
        {
            case ParameterIndex::tapInput:
                feedbackLine.setInputSwitch (n);
                break;
            case ParameterIndex::tapOutput:
                positionLine.setOutputSwitch (n);
                break;
            case ParameterIndex::tapVolume:
                positionLine.setVolume (n);
                break;
            case ParameterIndex::tapDelay:
                tapMultiples[(size_t)tap] = i + 1;
                setTapDelay (tap);
                break;
            case ParameterIndex::tapFeedback:
                tapFeedbacks[(size_t)tap] = n;
                feedbackLine.setFeedback (n * masterFeedback);
                break;
            case ParameterIndex::tapPanning:
                positionLine.setPan (1.0f - n);
                break;
            case ParameterIndex::tapStereoSpread:
                positionLine.setSpread ((double)(2.0f * n - 1.0f));
                break;
            case ParameterIndex::tapFilterType:
                positionLine.setFilterType (i);
                break;
            case ParameterIndex::tapCutoff:
                tapCutoffOffsets[(size_t)tap] = n - 0.5f;
                positionLine.setCutoff (tapCutoffOffsets[(size_t)tap] + masterCutoff);
                break;
            case ParameterIndex::tapResonance:
                tapResonanceOffsets[(size_t)tap] = n - 0.5f;
                positionLine.setResonance (tapResonanceOffsets[(size_t)tap] + masterResonance);
                break;
            default:
                break;
        }

        return;
    }

    switch (index)
    {
        case ParameterIndex::muteTap1DirectSignal:
            feedbackLines[0]->setDirectOutput (!b);
            break;
        case ParameterIndex::masterFilterCutoff:
            masterCutoff = n;
            for (int tap = 0; tap < numTaps; ++tap)
                positionLines[(size_t)tap]->setCutoff (tapCutoffOffsets[(size_t)tap] + n);
            break;
        case ParameterIndex::masterFilterResonance:
            masterResonance = n;
            for (int tap = 0; tap < numTaps; ++tap)
                positionLines[(size_t)tap]->setResonance (tapResonanceOffsets[(size_t)tap] + n);
            break;
        case ParameterIndex::masterFilterType:
            for (auto& line : positionLines)
                line->setMasterFilterType (i);
            break;
        case ParameterIndex::shuffle:
            shuffleAmount = n * 0.375f;
            placeTaps();
            break;
        case ParameterIndex::masterFeedback:
            masterFeedback = n;
            for (int tap = 0; tap < numTaps; ++tap)
                feedbackLines[(size_t)tap]->setFeedback (tapFeedbacks[(size_t)tap] * n);
            break;
        case ParameterIndex::fx:
            mix = n;
            outputGlide.setTarget (wetControl, std::min (1.0f, 2.0f * mix));
            outputGlide.setTarget (dryControl, std::min (1.0f, 2.0f * (1.0f - mix)));
            break;
        case ParameterIndex::outputVolume:
            outputGain = 4.0f * n * n;
            outputGlide.setTarget (outputGainControl, outputGain);
            break;
        case ParameterIndex::processingQuality:
            for (auto& line : feedbackLines)
                line->setQuality (i);
            break;
        default:
            break;
    }
}

void BrixolanCore::setTapDelay (int tap)
{
    const double d = tapMultiples[(size_t)tap] * gridTime;
    feedbackLines[(size_t)tap]->setDelayTime (d);
    feedbackLines[(size_t)tap]->setHoldTime (d * 1000.0);
}

void BrixolanCore::setGridTime (int synchronised, double seconds)
{
    if (synchronised != 1)
        seconds = std::trunc (seconds * 10000.0) * 0.0001;

    if (seconds == gridTime)
        return;

    const bool firstGrid = gridTime == 0.0;
    gridTime = seconds;
    glidesPossible = true;

    for (int tap = 0; tap < numTaps; ++tap)
    {
        setTapDelay (tap);
        positionLines[(size_t)tap]->setSpreadRange (gridTime);
    }

    placeTaps();

    // Before its first grid an instance has no delays to glide from: the taps start where they belong, so
    // the first echoes of a render or a bounce sound as they do after any amount of leading silence.
    if (firstGrid)
    {
        for (int tap = 0; tap < numTaps; ++tap)
        {
            feedbackLines[(size_t)tap]->jumpToDelay();
            positionLines[(size_t)tap]->jumpToDelay();
        }
    }
}

void BrixolanCore::setSilentPathEnabled (bool enabled) noexcept
{
    glidesPossible = true;

    for (int tap = 0; tap < numTaps; ++tap)
    {
        feedbackLines[(size_t)tap]->setSilentPathEnabled (enabled);
        positionLines[(size_t)tap]->setSilentPathEnabled (enabled);
    }
}

void BrixolanCore::placeTaps()
{
    const double s = shuffleAmount * gridTime;

    for (int tap = 0; tap < numTaps; ++tap)
    {
        const double position = tap * gridTime + (tap % 2 == 1 ? s : 0.0);
        positionLines[(size_t)tap]->setDelayTime (position);
        positionLines[(size_t)tap]->setHoldTime (position * 1000.0);
    }
}

void BrixolanCore::processStereo (
    float* inLeft, float* inRight, float* outLeft, float* outRight, int numSamples, bool bypassed)
{
    jassert (numSamples >= 0);
    numSamples = std::max (numSamples, 0);
    samplesSinceReset += numSamples;

    // A host that exceeds the block size it announced still gets every sample, in work-buffer-sized pieces.
    int done = 0;

    do
    {
        const int count = std::min (numSamples - done, bufferLength);
        processChunk (inLeft + done, inRight + done, outLeft + done, outRight + done, count, bypassed);
        done += count;
    } while (done < numSamples);
}

void BrixolanCore::finishGroupedTaps (int count) noexcept
{
    const int numGrouped = filterGroup.size();
    filterGroup.process (count);

    for (int i = 0; i < numGrouped; ++i)
        positionLines[(size_t)groupedTaps[(size_t)i]]->finishBlock();
}

void BrixolanCore::workOutGlides (int count, float inputPeakLeft, float inputPeakRight) noexcept
{
    feedbackGlideLanes.clear();
    positionGlideLanes.clear();
    std::array<int, numTaps> feedbackLane, positionLane; // each line's first lane, -1 for none

    for (int tap = 0; tap < numTaps; ++tap)
    {
        const auto t = (size_t)tap;
        feedbackLane[t] = feedbackLines[t]->addGlide (feedbackGlideLanes, inputPeakLeft, inputPeakRight)
                              ? feedbackGlideLanes.getSize() - 2
                              : -1;
        positionLane[t] = positionLines[t]->addGlide (positionGlideLanes) ? positionGlideLanes.getSize() - 2 : -1;
    }

    feedbackGlideLanes.run (count);
    positionGlideLanes.run (count);

    for (size_t t = 0; t < (size_t)numTaps; ++t)
    {
        feedbackGlideOf[t] = nullptr;
        positionGlideOf[t] = nullptr;

        if (feedbackLane[t] >= 0)
        {
            feedbackGlides[t] = feedbackGlideLanes.getGlide (feedbackLane[t], feedbackLane[t] + 1, count);
            feedbackGlideOf[t] = &feedbackGlides[t];
        }

        if (positionLane[t] >= 0)
        {
            positionGlides[t] = positionGlideLanes.getGlide (positionLane[t], positionLane[t] + 1, count);
            positionGlideOf[t] = &positionGlides[t];
        }
    }
}

void BrixolanCore::processChunk (
    const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count, bool bypassed)
{
    // An instance starts with every line on its settings, in whatever order its grid and its state arrived.
    if (!started)
    {
        started = true;

        for (int tap = 0; tap < numTaps; ++tap)
        {
            feedbackLines[(size_t)tap]->jumpToDelay();
            feedbackLines[(size_t)tap]->jumpToControls();
            positionLines[(size_t)tap]->jumpToDelay();
            positionLines[(size_t)tap]->jumpToControls();
        }

        outputGlide.jumpToTargets();
    }

    // Every feedback line sees the same input, so its peak is found once.
    auto [inputPeakLeft, sumLeft] = findPeakAndSum (inLeft, count);
    auto [inputPeakRight, sumRight] = findPeakAndSum (inRight, count);

    // A NaN or an infinity would stay in the rings and filters for good; such samples are played as silence.
    if (!std::isfinite (sumLeft) || !std::isfinite (sumRight))
    {
        auto finiteCopy = [count] (const float* from, float* to)
        {
            for (int i = 0; i < count; ++i)
                to[i] = std::isfinite (from[i]) ? from[i] : 0.0f;
        };

        finiteCopy (inLeft, finiteLeft.data());
        finiteCopy (inRight, finiteRight.data());
        inLeft = finiteLeft.data();
        inRight = finiteRight.data();
        inputPeakLeft = findPeak (inLeft, count);
        inputPeakRight = findPeak (inRight, count);
    }

    // The delays of every line that glides through the block are worked out first, all lines side by side. Only
    // lines that glided through the last block take part (see addGlide); once none does and no delay has been set
    // since, none is asked.
    const bool withGlides = glidesPossible && !bypassed && count > 0;

    if (withGlides)
    {
        glidesPossible = false;
        workOutGlides (count, inputPeakLeft, inputPeakRight);
    }

    for (int tap = 0; tap < numTaps; ++tap)
    {
        auto& feedbackLine = *feedbackLines[(size_t)tap];
        auto& positionLine = *positionLines[(size_t)tap];

        float* workLeft = tapBufferLeft[(size_t)tap].data();
        float* workRight = tapBufferRight[(size_t)tap].data();
        feedbackLine.process (inLeft,
                              inRight,
                              workLeft,
                              workRight,
                              count,
                              bypassed,
                              inputPeakLeft,
                              inputPeakRight,
                              count <= zeroPrefix[(size_t)tap],
                              withGlides ? feedbackGlideOf[(size_t)tap] : nullptr);

        if (feedbackLine.isActive())
            positionLine.wake();

        positionLine.process (workLeft,
                              workRight,
                              workLeft,
                              workRight,
                              count,
                              bypassed,
                              feedbackLine.getOutputPeakLeft(),
                              feedbackLine.getOutputPeakRight(),
                              &filterGroup,
                              withGlides ? positionGlideOf[(size_t)tap] : nullptr);

        if (withGlides)
            glidesPossible =
                glidesPossible || feedbackLine.glidedThroughLastBlock() || positionLine.glidedThroughLastBlock();

        // Taps are independent of each other, so a tap may finish after later taps have started.
        if (positionLine.isAwaitingFilter())
            groupedTaps[(size_t)filterGroup.size() - 1] = tap;

        // Both lines silent: the work buffers hold zeros at least up to count.
        const bool silent = !bypassed && feedbackLine.getOutputPeakLeft() == 0.0f
                            && feedbackLine.getOutputPeakRight() == 0.0f && positionLine.wasSilent();
        zeroPrefix[(size_t)tap] = silent ? std::max (zeroPrefix[(size_t)tap], count) : 0;
    }

    finishGroupedTaps (count);

    if (bypassed)
    {
        std::copy (inLeft, inLeft + count, outLeft);
        std::copy (inRight, inRight + count, outRight);
        updateMeters (nullptr, nullptr, count);

        // The glide goes on unheard, as the lines' controls do while bypassed.
        for (int i = 0; i < count && !outputGlide.isAtTargets(); ++i)
        {
            outputGlide.tick();

            if (outputGlide.hasArrived (outputGlideEnd))
                outputGlide.jumpToTargets();
        }
    }
    else
    {
        // Sums in the same order as tap by tap per sample (from tap 0 upward, starting at 0); a silent tap
        // holds exact zeros, which leave the sum unchanged, so it is skipped.
        float* sumLeft = mixLeft.data();
        float* sumRight = mixRight.data();
        std::fill (sumLeft, sumLeft + count, 0.0f);
        std::fill (sumRight, sumRight + count, 0.0f);

        for (int tap = 0; tap < numTaps; ++tap)
        {
            if (positionLines[(size_t)tap]->wasSilent())
                continue;

            const float* workLeft = tapBufferLeft[(size_t)tap].data();
            const float* workRight = tapBufferRight[(size_t)tap].data();

            for (int i = 0; i < count; ++i)
            {
                sumLeft[i] += workLeft[i];
                sumRight[i] += workRight[i];
            }
        }

        mixOutput (inLeft, inRight, sumLeft, sumRight, outLeft, outRight, count);
        updateMeters (outLeft, outRight, count);
    }

    for (int tap = 0; tap < numTaps; ++tap)
    {
        exchangeIfChanged (tapLevels[(size_t)tap].left, positionLines[(size_t)tap]->getPeakLeft());
        exchangeIfChanged (tapLevels[(size_t)tap].right, positionLines[(size_t)tap]->getPeakRight());
    }

    outputMeterLeft.exchange (std::clamp (meterPeakLeft, 0.0f, 1.0f));
    outputMeterRight.exchange (std::clamp (meterPeakRight, 0.0f, 1.0f));
}

void BrixolanCore::resetOutputGlide() noexcept
{
    const float coefficient44k = (float)(1.0 - std::exp (-1.0 / (outputGlideSeconds * 44100.0)));
    outputGlide.reset (coefficient44k, decltype (outputGlide)::exactRateFactor (coefficient44k, context->sampleRate));
}

void BrixolanCore::mixOutput (const float* inLeft,
                              const float* inRight,
                              const float* sumLeft,
                              const float* sumRight,
                              float* outLeft,
                              float* outRight,
                              int count) noexcept
{
    if (outputGlide.isAtTargets())
    {
        const float gain = outputGlide.getTarget (outputGainControl);
        const float wet = outputGlide.getTarget (wetControl);
        const float dry = outputGlide.getTarget (dryControl);

        for (int i = 0; i < count; ++i)
        {
            outLeft[i] = (sumLeft[i] * wet + inLeft[i] * dry) * gain;
            outRight[i] = (sumRight[i] * wet + inRight[i] * dry) * gain;
        }

        return;
    }

    // Gain, wet and dry move sample by sample, so that automation and controller moves neither click nor step
    // at block edges. Once every value is within a hair of its target the glide ends on the target exactly, at
    // the same sample whatever the block size, and later blocks are the same as if nothing had moved.
    auto glide = outputGlide;

    for (int i = 0; i < count; ++i)
    {
        if (!glide.isAtTargets())
        {
            glide.tick();

            if (glide.hasArrived (outputGlideEnd))
                glide.jumpToTargets();
        }

        const float gain = glide.getCurrent (outputGainControl);
        const float wet = glide.getCurrent (wetControl);
        const float dry = glide.getCurrent (dryControl);
        outLeft[i] = (sumLeft[i] * wet + inLeft[i] * dry) * gain;
        outRight[i] = (sumRight[i] * wet + inRight[i] * dry) * gain;
    }

    outputGlide = glide;
}

void BrixolanCore::updateMeters (const float* left, const float* right, int count) noexcept
{
    const float meterDecay = context->meterDecayFloat;

    // Silence (or bypass, which feeds the meters 0) looks up 0 for every sample: the peaks only decay, until
    // a multiplication no longer changes them.
    if (left == nullptr || (findPeak (left, count) == 0.0f && findPeak (right, count) == 0.0f))
    {
        meterCurrentLeft = meterCurrentRight = (float)lookUpLevel (0.0f);

        for (int i = 0; i < count; ++i)
        {
            const float nextLeft = std::max (meterCurrentLeft, meterPeakLeft) * meterDecay;
            const float nextRight = std::max (meterCurrentRight, meterPeakRight) * meterDecay;

            if (nextLeft == meterPeakLeft && nextRight == meterPeakRight)
                break;

            meterPeakLeft = nextLeft;
            meterPeakRight = nextRight;
        }

        return;
    }

    for (int i = 0; i < count; ++i)
    {
        meterCurrentLeft = (float)lookUpLevel (left[i]);
        meterCurrentRight = (float)lookUpLevel (right[i]);
        meterPeakLeft = std::max (meterCurrentLeft, meterPeakLeft) * meterDecay;
        meterPeakRight = std::max (meterCurrentRight, meterPeakRight) * meterDecay;
    }
}

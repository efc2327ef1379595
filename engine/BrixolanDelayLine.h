#pragma once

#include "engine/LineMemory.h"
#include "engine/SampleRateContext.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>

/** Largest absolute value of count samples (0 for none), in eight lanes so that it vectorises. */
float findPeak (const float* samples, int count) noexcept;

/** Stereo circular buffer shared by the feedback and position lines of a tap.

    Positions guardSize ... maxSamples + guardSize - 1 form the ring. Positions 0 ... guardSize - 1 always
    hold a copy of the ring's last guardSize positions, so a reader may run up to guardSize samples past any
    ring position without wrapping.
*/
class BrixolanDelayLine
{
public:
    static constexpr int guardSize = 32;

    explicit BrixolanDelayLine (SampleRateContext* sampleRateContext);
    virtual ~BrixolanDelayLine() = default;

    /** Clears the buffers; when the sample rate changed the sample counts are recomputed too. */
    virtual void reset (bool sampleRateChanged);

    void setDelayTime (double seconds);
    void setSpread (double newSpread);
    void setSpreadRange (double seconds);
    void setMaxDelay (float seconds);

    /** Reallocates the buffers when the sample count changed and recomputes the delays. */
    void resize();

    /** How many samples the line has been processed for since its last reset, as its owner counts them. The
        next reset then clears only the positions those samples can have written instead of the whole ring.
        Without it (after every reset) the next reset clears everything.
    */
    void setSamplesSinceReset (juce::int64 count) noexcept { samplesSinceReset = count; }

    double getDelayTime() const noexcept { return delayTime; }
    double getSpread() const noexcept { return spread; }
    double getSpreadRange() const noexcept { return spreadRange; }
    double getMaxDelay() const noexcept { return maxDelay; }
    double getDelaySamplesLeft() const noexcept { return delaySamplesLeft; }
    double getDelaySamplesRight() const noexcept { return delaySamplesRight; }
    int getMaxSamples() const noexcept { return maxSamples; }
    int getSize() const noexcept { return size; }
    int getWriteIndex() const noexcept { return writeIndex; }
    const float* getBufferLeft() const noexcept { return bufferLeft.data(); }
    const float* getBufferRight() const noexcept { return bufferRight.data(); }

    /** The memory of both channels, for committing its pages ahead of the audio thread. */
    std::array<LineMemory*, 2> getMemory() noexcept { return {&bufferLeft, &bufferRight}; }

protected:
    void advance() noexcept { writeIndex = writeIndex < maxSamples + guardSize - 1 ? writeIndex + 1 : guardSize; }

    void write (float left, float right) noexcept
    {
        bufferLeft[(size_t)writeIndex] = left;
        bufferRight[(size_t)writeIndex] = right;

        if (writeIndex >= maxSamples)
        {
            bufferLeft[(size_t)(writeIndex - maxSamples)] = left;
            bufferRight[(size_t)(writeIndex - maxSamples)] = right;
        }
    }

    /** count pairs written and advanced over, as write and advance would one at a time, in contiguous runs. */
    void writeBlock (const float* left, const float* right, int count) noexcept
    {
        const int end = maxSamples + guardSize; // one past the ring's last position

        while (count > 0)
        {
            const int run = std::min (count, end - writeIndex);
            std::copy (left, left + run, bufferLeft.data() + writeIndex);
            std::copy (right, right + run, bufferRight.data() + writeIndex);

            // The part of the run in the ring's last guardSize positions also goes to their copy.
            const int copyFrom = std::max (writeIndex, maxSamples);
            const int copyCount = writeIndex + run - copyFrom;

            if (copyCount > 0)
            {
                const int skip = copyFrom - writeIndex;
                std::copy (left + skip, left + skip + copyCount, bufferLeft.data() + copyFrom - maxSamples);
                std::copy (right + skip, right + skip + copyCount, bufferRight.data() + copyFrom - maxSamples);
            }

            writeIndex = writeIndex + run == end ? guardSize : writeIndex + run;
            left += run;
            right += run;
            count -= run;
        }
    }

    /** count writes of silence. Once the ring holds nothing but zeros only the write position moves. */
    void writeZeros (int count) noexcept
    {
        if (zeroRun >= maxSamples)
        {
            writeIndex = guardSize + (int)(((long long)(writeIndex - guardSize) + count) % maxSamples);
            return;
        }

        for (int i = 0; i < count; ++i)
        {
            write (0.0f, 0.0f);
            advance();
        }

        zeroRun = (int)std::min ((long long)zeroRun + count, (long long)maxSamples);
    }

    /** Forgets that the ring held only zeros; called by every path that writes anything else. */
    void markRingWritten() noexcept { zeroRun = 0; }

    /** Linear interpolation between buffer[trunc(position)] and the next sample. */
    static float readLinear (const float* buffer, int index, float fraction) noexcept
    {
        return buffer[index] + (buffer[index + 1] - buffer[index]) * fraction;
    }

    SampleRateContext* context = nullptr;
    LineMemory bufferLeft;
    LineMemory bufferRight;
    int size = 0;
    int writeIndex = guardSize;
    double maxDelay = 1.0;
    double delayTime = 0.1;
    double delaySamplesLeft = 0.0;
    double delaySamplesRight = 0.0;
    double spread = 0.0;
    double spreadRange = -10.0;
    int maxSamples = 0;
    int zeroRun = 0; // trailing writes of zeros, up to maxSamples
    juce::int64 samplesSinceReset = -1; // -1: not known

private:
    void computeDelays() noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixolanDelayLine)
};

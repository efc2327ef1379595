#pragma once

#include "engine/ActivityDetector.h"
#include "engine/BrixolanDelayLine.h"
#include "engine/DelayGlideLanes.h"
#include "engine/InterpolationTable.h"
#include "engine/ValueSmoother.h"

/** The feedback line of a tap: writes its input plus the saturated echo of what it read one sample earlier,
    so a signal recurs every delay with its level scaled by the feedback gain and bounded by tanh.

    Reads use linear interpolation (Draft) or windowed-sinc kernels of 8, 16 or 32 taps (Normal, High, Ultra).
    A line with no input and nothing left in its ring takes a cheap silent path that only keeps time.
*/
class BrixolanDelayCore : public BrixolanDelayLine
{
public:
    enum Quality
    {
        draft = 0,
        normal = 1,
        high = 2,
        ultra = 3
    };

    BrixolanDelayCore (const InterpolationTable& table8,
                       const InterpolationTable& table16,
                       const InterpolationTable& table32,
                       SampleRateContext* sampleRateContext);

    void reset (bool sampleRateChanged) override;

    /** The tap's input switch, 0 or 1. Like every control it glides there, except across a reset: a new
        instance starts with its input open rather than fading its first sounds in.
    */
    void setInputSwitch (float value) noexcept
    {
        inputSwitch = value;
        controls.setTarget (0, inputSwitch);
    }

    /** Tap feedback times master feedback, 0..1; the loop gain is 1.2 times that. */
    void setFeedback (float value) noexcept
    {
        feedbackGain = 1.2f * (value < 0.0f ? 0.0f : std::min (value, 1.0f));
        controls.setTarget (1, feedbackGain);
    }

    /** true: the line outputs what it writes (input plus echo); false: only the echo. The input's share of the
        output glides like the other controls, so that switching it does not click.
    */
    void setDirectOutput (bool on) noexcept
    {
        directOutput = on;
        controls.setTarget (directControl, on ? 1.0f : 0.0f);
    }

    void setHoldTime (double milliseconds) noexcept { activity.setHoldTime (milliseconds * 0.001); }

    /** 0 Draft, 1 Normal, 2 High, 3 Ultra; other values read linearly and keep the previous offset. */
    void setQuality (int index) noexcept;

    bool isActive() const noexcept { return activity.isActive(); }
    int getQuality() const noexcept { return quality; }
    double getReadOffset() const noexcept { return readOffset; }
    float getFeedbackGain() const noexcept { return feedbackGain; }
    bool getDirectOutput() const noexcept { return directOutput; }
    /** The input's share of the output as it glides toward 1 (direct output on) or 0. */
    float getDirectGain() const noexcept { return controls.getCurrent (directControl); }
    double getSmoothedDelayLeft() const noexcept { return delaySmoother2.getCurrent (0); }

    /** Processes count samples; input and output may be the same buffers. */
    void process (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count, bool bypassed);

    /** Sets the smoothed delays to the delay targets, so that the delay does not glide there. */
    void jumpToDelay() noexcept;

    /** Sets every smoothed control to its target. */
    void jumpToControls() noexcept { controls.jumpToTargets(); }

    /** With the silent path off the line computes every block in full, as if something were always in flight:
        the reference that the silent path must sound the same as.
    */
    void setSilentPathEnabled (bool enabled) noexcept { silentPathEnabled = enabled; }

    /** The same, with the largest absolute input of each channel already known (the core shares one input
        among all its lines). When outputHoldsZeros is true the caller guarantees that the output buffers
        already hold count zeros, so a silent block need not write them again.
    */
    void process (const float* inLeft,
                  const float* inRight,
                  float* outLeft,
                  float* outRight,
                  int count,
                  bool bypassed,
                  float inputPeakLeft,
                  float inputPeakRight,
                  bool outputHoldsZeros = false,
                  const DelayGlide* glide = nullptr);

    /** When the delays will glide through the next block (of any length) and the line will process it in
        passes, adds both channels' glides to lanes (left, then right) and returns true. The glide that lanes
        then work out for count samples, passed to process for a block of count samples, takes the place of the
        line's own ticks of its smoothers.
    */
    /** True when the last block ran in passes while the delays glided. */
    bool glidedThroughLastBlock() const noexcept { return glidedInPieces; }

    bool addGlide (DelayGlideLanes& lanes, float inputPeakLeft, float inputPeakRight) const
    {
        // Only a line that glided through its last block is likely to glide through the next; the first block of
        // a glide ticks the line's own smoothers, and settled or silent lines cost no more than this test.
        return glidedInPieces && addGlideLanes (lanes, inputPeakLeft, inputPeakRight);
    }

    /** Largest absolute output of the last processed block, per channel. */
    float getOutputPeakLeft() const noexcept { return outputPeakLeft; }
    float getOutputPeakRight() const noexcept { return outputPeakRight; }

private:
    template <int readQuality, bool withFeedback>
    void processActive (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count);

    /** The block in pieces of chunkLength samples, each read, soft-limited and written in passes; with the
        controls settled, and the delays either settled or (gliding) moving sample by sample.
    */
    template <int readQuality, bool withFeedback, bool gliding>
    void processInPieces (const float* inLeft,
                          const float* inRight,
                          float* outLeft,
                          float* outRight,
                          int count,
                          int chunkLength,
                          const DelayGlide* glide);

    template <int readQuality, bool withFeedback>
    void processPath (const float* inLeft,
                      const float* inRight,
                      float* outLeft,
                      float* outRight,
                      int count,
                      int chunkLength,
                      bool gliding,
                      const DelayGlide* glide);

    bool addGlideLanes (DelayGlideLanes& lanes, float inputPeakLeft, float inputPeakRight) const;

    /** Whether an input of these peaks reaches the ring, as far as the input switch may let it through. */
    bool isInputAbove (float inputPeakLeft, float inputPeakRight) const noexcept;

    /** Ends the direct output's glide on its target once it is within a hair of it: the smoother may settle an
        ulp or so away, and the passes of a settled block use the switch itself.
    */
    void settleDirectGlide() noexcept;

    /** True when a tick of the delay and control smoothers would change nothing. */
    bool areSmoothersSettled() const noexcept;

    /** Samples whose reads can all be done before any of them is written, at the settled delays or at any
        delay the gliding smoothers can reach in this block; 0 when the delays are too short (or too close to
        the line's length) for that to pay.
    */
    int getSettledChunkLength() const noexcept;
    int getGlidingChunkLength() const noexcept;
    int getChunkLength (double shortestDelay, double longestDelay) const noexcept;

    /** The longest distance behind the write position that a read of this block may reach. */
    int getReach() const noexcept;

    void tickDelaySmoothers() noexcept
    {
        delaySmoother1.setTarget (0, delaySamplesLeft);
        delaySmoother1.setTarget (1, delaySamplesRight);
        delaySmoother1.tick();
        delaySmoother2.setTarget (0, delaySmoother1.getCurrent (0));
        delaySmoother2.setTarget (1, delaySmoother1.getCurrent (1));
        delaySmoother2.tick();
    }

    ActivityDetector activity;
    ValueSmoother<double, 2> delaySmoother1;
    ValueSmoother<double, 2> delaySmoother2;
    // [0] input switch, [1] feedback gain, [2] direct output (directControl), [3] nothing.
    static constexpr int directControl = 2;
    // The direct output's glide ends on its target from this close (-120 dB), or where it stops moving.
    static constexpr float directGlideEnd = 1.0e-6f;
    ValueSmoother<float, 4> controls;
    bool directOutput = true;
    int quality = draft;
    double readOffset = -1.0;
    const float* table8 = nullptr;
    const float* table16 = nullptr;
    const float* table32 = nullptr;
    float lastLeft = 0.0f;
    float lastRight = 0.0f;
    float feedbackGain = 0.0f;
    float inputSwitch = 0.0f;
    float outputPeakLeft = 0.0f;
    float outputPeakRight = 0.0f;
    bool silentPathEnabled = true;
    bool glidedInPieces = false; // the last block ran in passes while the delays glided

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixolanDelayCore)
};

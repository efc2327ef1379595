#pragma once

#include "engine/ActivityDetector.h"
#include "engine/BrixolanDelayLine.h"
#include "engine/DelayGlideLanes.h"
#include "engine/TapFilter.h"
#include "engine/TapFilterGroup.h"
#include "engine/ValueSmoother.h"

#include <vector>

/** The position line of a tap: delays the tap's signal to its step of the sequence, then applies its level,
    output switch, filter, panning and peak metering.
*/
class BrixolanPreDelayCore : public BrixolanDelayLine
{
public:
    enum FilterType
    {
        filterOff = 0,
        filterLowPass = 1,
        filterBandPass = 2,
        filterHighPass = 3,
        filterMaster = 4
    };

    explicit BrixolanPreDelayCore (SampleRateContext* sampleRateContext);

    void reset (bool sampleRateChanged) override;

    void setVolume (float value) noexcept { controls.setTarget (0, value); }
    void setOutputSwitch (float value) noexcept { controls.setTarget (2, value); }

    /** value is 1 - normalised panning; the pan control holds twice that (1 at the centre). */
    void setPan (float value) noexcept { controls.setTarget (1, 2.0f * value); }

    void setHoldTime (double milliseconds) noexcept { activity.setHoldTime (milliseconds * 0.001); }

    /** Marks both channels active, because the feedback line in front of this one still has output. */
    void wake() noexcept
    {
        activity.setReach (getReach()); // the envelope starts after the hold this line's delay needs now
        activity.wake();
    }

    /** Sets the smoothed delay to the delay target, so that the delay does not glide there. */
    void jumpToDelay() noexcept;

    /** Sets every smoothed control to its target; a filter switched before then has no jump to correct. */
    void jumpToControls() noexcept
    {
        controls.jumpToTargets();
        forgetFilterSwitch (lastOutputLeft, lastOutputRight);
    }

    /** With the silent path off the line computes every block in full: the reference that the silent path
        must sound the same as.
    */
    void setSilentPathEnabled (bool enabled) noexcept { silentPathEnabled = enabled; }

    /** Cutoff control 0..1 mapped exponentially to 20..20000 Hz. */
    void setCutoff (float value) noexcept;

    /** Resonance control 0..1 mapped to 0..8. */
    void setResonance (float value) noexcept;

    void setFilterType (int type) noexcept;
    void setMasterFilterType (int type) noexcept;

    int getFilterType() const noexcept { return filterType; }
    int getMasterFilterType() const noexcept { return masterFilterType; }
    bool isActive() const noexcept { return activity.isActive(); }
    float getPeakLeft() const noexcept { return peakLeft; }
    float getPeakRight() const noexcept { return peakRight; }
    float getControlTarget (int index) const noexcept { return controls.getTarget (index); }
    float getControlCurrent (int index) const noexcept { return controls.getCurrent (index); }
    const TapFilter& getFilter() const noexcept { return filter; }

    /** Processes count samples; input and output may be the same buffers. */
    void process (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count, bool bypassed);

    /** The same, with the largest absolute input of each channel already known.

        With a group, a block whose controls and delays are settled and whose filter runs leaves its filter to
        the group: process returns with the signal before the filter in the outputs and isAwaitingFilter()
        true; once the group has filtered the outputs, finishBlock() completes the block.
    */
    void process (const float* inLeft,
                  const float* inRight,
                  float* outLeft,
                  float* outRight,
                  int count,
                  bool bypassed,
                  float inputPeakLeft,
                  float inputPeakRight,
                  TapFilterGroup* group = nullptr,
                  const DelayGlide* glide = nullptr);

    /** When only the delay is likely to move in the next block (of any length), adds both channels' glides to
        lanes (left, then right) and returns true. The glide that lanes then work out for count samples, passed to
        process for a block of count samples, takes the place of the line's own ticks of its delay smoother.
    */
    /** True when only the delay moved in the last block. */
    bool glidedThroughLastBlock() const noexcept { return delayGlided; }

    bool addGlide (DelayGlideLanes& lanes) const
    {
        // Only a line whose delay glided through its last block is likely to glide through the next; the first
        // block of a glide ticks the line's own smoother, and other lines cost no more than this test.
        return delayGlided && addGlideLanes (lanes);
    }

    bool isAwaitingFilter() const noexcept { return awaitingFilter; }

    /** Room for the per-sample filter coefficients of blocks of up to maxBlockSize samples, so that a block
        whose only moving controls are cutoff and resonance can run in passes too. Not for the audio thread.
    */
    void prepareForBlocks (int maxBlockSize);

    /** Pans, meters and checks the block that process left to a filter group. */
    void finishBlock() noexcept;

    /** True when the last block took the silent path, so its output was all zeros. */
    bool wasSilent() const noexcept { return silentBlock; }

private:
    bool isFilterRunning() const noexcept
    {
        return filterType != filterOff && !(filterType == filterMaster && masterFilterType == filterOff);
    }

    void tickDelaySmoother() noexcept
    {
        delaySmoother.setTarget (0, delaySamplesLeft);
        delaySmoother.setTarget (1, delaySamplesRight);
        delaySmoother.tick();
    }

    /** Linear read delay samples before the write position (the sample just written for a delay of 0). */
    static float readAt (const float* buffer, int index, int ringEnd, double delay) noexcept;

    bool addGlideLanes (DelayGlideLanes& lanes) const;
    bool isActiveStateSettled() const noexcept;
    bool isDelaySettled() const noexcept;

    /** The longest distance behind the write position that a read of this block may reach. */
    int getReach() const noexcept;

    /** A block in which only the delay glides. */
    void processDelayGlide (const float* inLeft,
                            const float* inRight,
                            float* outLeft,
                            float* outRight,
                            int count,
                            TapFilterGroup* group,
                            const DelayGlide* glide) noexcept;
    bool canRunFilterGlide (int count) const noexcept;
    void processFilterGlide (const float* inLeft,
                             const float* inRight,
                             float* outLeft,
                             float* outRight,
                             int count,
                             TapFilterGroup* group) noexcept;
    void processSettledUpToFilter (
        const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count) noexcept;
    void processSettledAfterFilter (float* outLeft, float* outRight, int count) noexcept;

    /** After the filter was switched in or out (or cleared while running), the jump between the last output
        before and the first after is subtracted and then decays, as the filter does for a change of its
        response; then the block's last output is kept for the next switch.
    */
    void correctFilterSwitch (float* outLeft, float* outRight, int count) noexcept;

    /** A block that outputs what correctFilterSwitch did not see (bypass): no jump to correct. */
    void forgetFilterSwitch (float lastLeft, float lastRight) noexcept;

    /** Runs the filter over the outputs, or leaves it to the group, then the rest of the block. glide, when not
        null, holds each sample's g, k and a1, worked out from glideSource's cutoffs and resonances.
    */
    void filterAndFinish (float* outLeft,
                          float* outRight,
                          int count,
                          TapFilterGroup* group,
                          const float* const* glide,
                          const float* const* glideSource) noexcept;

    /** count reads at a settled delay from the write position index on, times gain, after the block has been
        written; the same values as readAt sample by sample.
    */
    void readSettled (const float* buffer, int index, double delay, float gain, float* out, int count) const noexcept;

    template <bool filtering>
    void processActive (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count) noexcept;
    bool isSilentStateSettled() const noexcept;

    int filterType = filterOff;
    int masterFilterType = filterOff;
    ActivityDetector activity;
    ValueSmoother<double, 2> delaySmoother;
    ValueSmoother<float, 5> controls;
    TapFilter filter;
    float peakLeft = 0.0f;
    float peakRight = 0.0f;
    float lastOutputLeft = 0.0f; // the last output of the previous block
    float lastOutputRight = 0.0f;
    float switchOffsetLeft = 0.0f; // the jump of the last filter switch, decaying
    float switchOffsetRight = 0.0f;
    float switchDecay = 1.0f;
    bool switchPending = false; // the filter was switched in or out since the last block
    bool silentBlock = false;
    bool followsSilence = false; // the block before this one was silent
    bool awaitingFilter = false;
    bool silentPathEnabled = true;
    bool delayGlided = false; // the last block was one in which only the delay glided
    int inputMarkLeft = -1; // last input samples of the block above the silence threshold, -1 for none
    int inputMarkRight = -1;
    std::vector<float> glideCoefficients; // g, k, a1, cutoff and resonance of each sample, one after the other
    int glideCapacity = 0;
    float* pendingLeft = nullptr;
    float* pendingRight = nullptr;
    int pendingCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixolanPreDelayCore)
};

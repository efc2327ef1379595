#pragma once

#include "engine/BrixolanDelayCore.h"
#include "engine/BrixolanPreDelayCore.h"
#include "engine/InterpolationTable.h"
#include "engine/MarbleWaveEffectCore.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

/** The product's engine: sixteen taps on a tempo grid, each a feedback line followed by a position line,
    summed and mixed with the dry signal.

    Every call except the level reads happens under the plug-in's core lock. Tap levels and the output meters
    are atomic cells that the editor reads without the lock.
*/
class BrixolanCore : public MarbleWaveEffectCore
{
public:
    static constexpr int numTaps = 16;

    BrixolanCore (ParameterManager* manager, SampleRateContext* context, BasePlugin* plugin);
    ~BrixolanCore() override;

    void reset (bool sampleRateChanged, bool blockSizeChanged) override;
    void parameterChanged (Parameter& parameter) override;
    void processStereo (
        float* inLeft, float* inRight, float* outLeft, float* outRight, int numSamples, bool bypassed) override;

    /** The grid step in seconds; free (not synchronised) times are truncated to a tenth of a millisecond. */
    void setGridTime (int synchronised, double seconds);

    /** With the silent path off every line computes every block in full: the reference that the silent path
        must sound the same as. On by default.
    */
    void setSilentPathEnabled (bool enabled) noexcept;

    /** Peak level of a tap's output (channel 0 left, 1 right), safe to call without the core lock. */
    float getTapLevel (int tap, int channel) const noexcept;

    double getGridTime() const noexcept { return gridTime; }
    int getBufferLength() const noexcept { return bufferLength; }
    const float* getTapBuffer (int tap, int channel) const noexcept;
    /** The output gain and "FX" as last set; the output glides toward them (getOutputGlide). */
    float getOutputGain() const noexcept { return outputGain; }
    float getMix() const noexcept { return mix; }

    /** Output gain, wet gain and dry gain of the output stage as they glide toward their targets. */
    const ValueSmoother<float, 3>& getOutputGlide() const noexcept { return outputGlide; }

    /** Time constant of the output stage's glide, in seconds, the same at every rate: a move of "Output
        Volume" or "FX" is 95 % done after 15 ms.
    */
    static constexpr double outputGlideSeconds = 0.005;

    /** Distance from its target at which a value of the output glide ends on the target (-120 dB of unity), so
        that a fade to silence does not go on through the denormals.
    */
    static constexpr float outputGlideEnd = 1.0e-6f;
    int getTapMultiple (int tap) const noexcept { return tapMultiples[(size_t)tap]; }
    const BrixolanDelayCore& getFeedbackLine (int tap) const noexcept { return *feedbackLines[(size_t)tap]; }
    const BrixolanPreDelayCore& getPositionLine (int tap) const noexcept { return *positionLines[(size_t)tap]; }

    /** Waits until the pages of every line are committed after the last reset (they are committed on a
        thread of their own); true when they all are.
    */
    bool waitForCommittedLines() { return lineCommitter.waitUntilDone(); }

private:
    struct TapLevel
    {
        std::atomic<float> left{0.0f};
        std::atomic<float> right{0.0f};
    };

    void applyParameter (int index, float normalised, int integer, bool boolean);
    void setTapDelay (int tap);
    void placeTaps();
    void sizeWorkBuffers (int blockSize);
    void updateMeters (const float* left, const float* right, int count) noexcept;
    void processChunk (
        const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count, bool bypassed);
    void finishGroupedTaps (int count) noexcept;
    void workOutGlides (int count, float inputPeakLeft, float inputPeakRight) noexcept;
    void mixOutput (const float* inLeft,
                    const float* inRight,
                    const float* sumLeft,
                    const float* sumRight,
                    float* outLeft,
                    float* outRight,
                    int count) noexcept;
    void resetOutputGlide() noexcept;

    std::array<TapLevel, numTaps> tapLevels;
    std::array<int, numTaps> tapMultiples;
    std::array<float, numTaps> tapFeedbacks{};
    std::array<float, numTaps> tapCutoffOffsets{};
    std::array<float, numTaps> tapResonanceOffsets{};
    std::array<std::vector<float>, numTaps> tapBufferLeft;
    std::array<std::vector<float>, numTaps> tapBufferRight;
    std::array<std::unique_ptr<BrixolanDelayCore>, numTaps> feedbackLines;
    std::array<std::unique_ptr<BrixolanPreDelayCore>, numTaps> positionLines;
    InterpolationTable sincTable8;
    InterpolationTable sincTable16;
    InterpolationTable sincTable32;
    float masterFeedback = 0.0f;
    float masterCutoff = 0.0f;
    float masterResonance = 0.0f;
    float shuffleAmount = 0.0f;
    float outputGain = 0.0f;
    float mix = 0.0f;
    enum OutputControl
    {
        outputGainControl,
        wetControl,
        dryControl
    };
    ValueSmoother<float, 3> outputGlide; // targets: outputGain and the wet and dry gains of the mix
    double gridTime = 0.0;
    float meterCurrentLeft = 0.0f;
    float meterCurrentRight = 0.0f;
    float meterPeakLeft = 0.0f;
    float meterPeakRight = 0.0f;
    int bufferLength = 0;
    bool started = false;                  // false until the first block after construction
    std::array<int, numTaps> zeroPrefix{}; // samples known to be zero at the start of each tap's work buffers
    std::vector<float> mixLeft;            // the taps' sum for one block
    std::vector<float> mixRight;
    std::vector<float> finiteLeft; // the input with non-finite samples replaced by silence, when it has any
    std::vector<float> finiteRight;
    TapFilterGroup filterGroup; // filters of settled taps, run side by side
    DelayGlideLanes feedbackGlideLanes{DelayGlideLanes::twoSmoothers}; // delay glides of the block, side by side
    DelayGlideLanes positionGlideLanes{DelayGlideLanes::oneSmoother};
    std::array<DelayGlide, numTaps> feedbackGlides{}; // the glides worked out for this block
    std::array<DelayGlide, numTaps> positionGlides{};
    std::array<const DelayGlide*, numTaps> feedbackGlideOf{}; // each line's glide in this block, or nullptr
    std::array<const DelayGlide*, numTaps> positionGlideOf{};
    // Some line glided through the last block, or a delay was set since: only then are the lines asked for glides.
    bool glidesPossible = true;
    std::array<int, TapFilterGroup::maxFilters> groupedTaps{};
    juce::int64 samplesSinceReset = 0; // every line has processed these since the lines were last reset
    LineCommitter lineCommitter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixolanCore)
};

#pragma once

#include "engine/BasePluginCore.h"
#include "engine/SampleRateContext.h"

#include <array>
#include <atomic>
#include <cstddef>

class BasePlugin;

/** Effect-family layer of an engine: stereo and mono process entry points, host tempo hooks and the
    output level meters that the editor reads without the core lock.
*/
class MarbleWaveEffectCore : public BasePluginCore
{
public:
    MarbleWaveEffectCore (ParameterManager* manager, SampleRateContext* context, BasePlugin* plugin);
    ~MarbleWaveEffectCore() override = default;

    virtual void setHostTempo (double /*beatsPerMinute*/) {}
    virtual void setHostPosition (double /*quarterNotes*/) {}
    virtual void processStereo (float* /*inLeft*/,
                                float* /*inRight*/,
                                float* /*outLeft*/,
                                float* /*outRight*/,
                                int /*numSamples*/,
                                bool /*bypassed*/)
    {
    }
    virtual void processMono (float* /*channel*/, int /*numSamples*/, bool /*bypassed*/) {}

    /** Maps a sample value to a meter position 0..1 (-24 dBFS is 0, 0 dBFS is 0.8, about +6 dBFS is 1). */
    double lookUpLevel (float sample) const noexcept
    {
        // Compared before converting so that huge or non-finite samples cannot overflow the integer index.
        const float position = sample * 100.0f + 200.0f;
        int index = 0;

        if (position >= (float)(levelTableSize - 1))
            index = levelTableSize - 1;
        else if (position > 0.0f)
            index = (int)position;

        return levelTable[(std::size_t)index];
    }

    /** The host's maximum block size, set by the plug-in before it calls reset(). */
    void setMaximumBlockSize (int numSamples) noexcept { maximumBlockSize = numSamples; }
    int getMaximumBlockSize() const noexcept { return maximumBlockSize; }

    float getOutputMeterLeft() const noexcept { return outputMeterLeft.load (std::memory_order_relaxed); }
    float getOutputMeterRight() const noexcept { return outputMeterRight.load (std::memory_order_relaxed); }

    static constexpr int levelTableSize = 400;

protected:
    SampleRateContext* context = nullptr;
    BasePlugin* plugin = nullptr;
    std::atomic<float> outputMeterLeft{0.0f};
    std::atomic<float> outputMeterRight{0.0f};
    std::array<double, levelTableSize> levelTable{};
    int maximumBlockSize = 0;
};

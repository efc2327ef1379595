#include "engine/MarbleWaveEffectCore.h"

#include <algorithm>
#include <cmath>

MarbleWaveEffectCore::MarbleWaveEffectCore (ParameterManager* manager, SampleRateContext* ctx, BasePlugin* owner)
    : BasePluginCore (manager)
    , context (ctx)
    , plugin (owner)
{
    for (int k = 0; k < levelTableSize; ++k)
    {
        const double x = std::abs (k - 200) / 100.0;
        levelTable[(size_t)k] = x <= 1e-16 ? 0.0 : std::clamp (20.0 * std::log10 (x) / 30.0 + 0.8, 0.0, 1.0);
    }
}

double MarbleWaveEffectCore::lookUpLevel (float sample) const noexcept
{
    // Compared before converting so that huge or non-finite samples cannot overflow the integer index.
    const float position = sample * 100.0f + 200.0f;
    int index = 0;

    if (position >= (float)(levelTableSize - 1))
        index = levelTableSize - 1;
    else if (position > 0.0f)
        index = (int)position;

    return levelTable[(size_t)index];
}

/*
 * Builds the meter table that lookUpLevel indexes: entry k holds the position for a sample of
 * magnitude |k - 200| / 100, so k 300 (0 dBFS) gives 0.8.
 */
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

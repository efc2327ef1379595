/*
 * Sends parameter values to the core between beginParameterUpdate and endParameterUpdate, so the
 * core can treat them as one batch.
 */
#include "engine/BasePluginCore.h"

#include "parameters/ParameterManager.h"

void BasePluginCore::updateAllParameters()
{
    beginParameterUpdate();

    if (parameterManager != nullptr)
    {
        const auto ranges = getParametersToUpdate();

        if (!ranges.empty())
        {
            // Ranges are end-exclusive: {0, 3} delivers indices 0, 1 and 2. Indices with no
            // parameter are skipped.
            for (const auto& range : ranges)
                for (int index = range.first; index < range.second; ++index)
                    if (auto* parameter = parameterManager->getParameter (index))
                        parameterChanged (*parameter);
        }
        else
        {
            const int count = parameterManager->getNumParameters();

            for (int i = 0; i < count; ++i)
                if (auto* parameter = parameterManager->getParameterAt (i))
                    parameterChanged (*parameter);
        }
    }

    endParameterUpdate();
}

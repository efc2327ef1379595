#include "engine/BasePluginCore.h"

#include "parameters/ParameterManager.h"

void BasePluginCore::updateAllParameters()
{
    beginParameterUpdate();

    if (parameterManager != nullptr)
    {
        const auto ranges = getParametersToUpdate();

        if (ranges.empty())
        {
            for (int i = 0; i < parameterManager->getNumParameters(); ++i)
                if (auto* parameter = parameterManager->getParameterAt (i))
                    parameterChanged (*parameter);
        }
        else
        {
            for (const auto& range : ranges)
                for (int index = range.first; index < range.second; ++index)
                    if (auto* parameter = parameterManager->getParameter (index))
                        parameterChanged (*parameter);
        }
    }

    endParameterUpdate();
}

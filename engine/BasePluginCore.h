#pragma once

#include <utility>
#include <vector>

class Parameter;
class ParameterManager;

/** Framework layer of an audio engine: receives parameter changes from the plug-in.

    Every call into a core happens under the plug-in's core lock, so cores need no locking of their own.
*/
class BasePluginCore
{
public:
    using IndexRange = std::pair<int, int>; // [start, end)

    explicit BasePluginCore (ParameterManager* manager)
        : parameterManager (manager)
    {
    }
    virtual ~BasePluginCore() = default;

    virtual void reset (bool /*sampleRateChanged*/, bool /*blockSizeChanged*/) {}
    virtual void parameterChanged (Parameter& /*parameter*/) {}
    virtual void presetLoadStarting (int /*presetParameterSet*/) {}
    virtual void presetLoadFinished (int /*presetParameterSet*/) {}
    virtual void beginParameterUpdate() {}
    virtual void endParameterUpdate() {}

    /** Index ranges that updateAllParameters() delivers; an empty list means every parameter. */
    virtual std::vector<IndexRange> getParametersToUpdate() { return {}; }

    /** Delivers the current value of every parameter (or of the ranges the core asks for). */
    void updateAllParameters();

    ParameterManager* getParameterManager() const noexcept { return parameterManager; }

protected:
    ParameterManager* parameterManager = nullptr;
};

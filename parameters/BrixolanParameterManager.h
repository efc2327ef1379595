#pragma once

#include "parameters/BrixolanParameterIndex.h"
#include "parameters/ParameterManager.h"

/** The product's parameter set: built from the embedded definition document, with the non-linear curves of the
    master filter cutoff and the output volume, and a padlock that keeps "FX" (dry/wet) out of preset loads.
*/
class BrixolanParameterManager : public ParameterManager
{
public:
    enum ProductIndex : int
    {
        masterFilterCutoffIndex = BrixolanParameterIndex::masterFilterCutoff,
        fxIndex = BrixolanParameterIndex::fx,
        outputVolumeIndex = BrixolanParameterIndex::outputVolume,
        presetParametersEnd = BrixolanParameterIndex::tapButtonsMode,
        tempoTapIndex = BrixolanParameterIndex::tempoTap
    };

    /** Decibels, the same curve as CommonFloatParameters::OutputVolume. */
    class OutputVolumeParameter : public FloatParameter
    {
    public:
        OutputVolumeParameter (int index, const juce::String& name, float minimum, float maximum, float defaultValue);

        Parameter* clone (int newIndex, const juce::String& newName) const override;
        float normalisedToValue (float normalised) const override;
        float valueToNormalised (float value) const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputVolumeParameter)
    };

    /** Hertz: n = 0, 0.5, 1 give 20, 2000, 20000 Hz. */
    class MasterFilterCutoffParameter : public FloatParameter
    {
    public:
        MasterFilterCutoffParameter (
            int index, const juce::String& name, float minimum, float maximum, float defaultValue);

        Parameter* clone (int newIndex, const juce::String& newName) const override;
        float normalisedToValue (float normalised) const override;
        float valueToNormalised (float value) const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterFilterCutoffParameter)
    };

    /** Hands the embedded definition document to the base; the padlock starts unlocked. */
    BrixolanParameterManager();
    ~BrixolanParameterManager() override;

    /** True for "FX" while the padlock is locked. */
    bool isLocked (int index) const override;
    /** Every parameter but "Tempo Tap" shows a value line. */
    bool hasValueDisplay (const Parameter& parameter) const override;
    FloatParameter* createFloatParameter (
        int index, const juce::String& name, float minimum, float maximum, float defaultValue) override;

    /** The padlock over "FX"; the editor's padlock toggle sets it. */
    ParameterPadlockRange& getPadlock() noexcept { return padlock; }
    const ParameterPadlockRange& getPadlock() const noexcept { return padlock; }

private:
    ParameterPadlockRange padlock{fxIndex};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixolanParameterManager)
};

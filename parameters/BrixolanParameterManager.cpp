/*
 * Builds the product's parameter set from the embedded definition document and adds two float
 * curves of its own: the output volume reuses the shared decibel mapping, and the master filter
 * cutoff uses an exponential one. While the base reads the definitions, createFloatParameter picks
 * these classes by index. isLocked lets the base's preset loading skip FX while the padlock is
 * locked.
 */
#include "parameters/BrixolanParameterManager.h"

#include "BinaryData.h"

#include <cmath>

BrixolanParameterManager::OutputVolumeParameter::OutputVolumeParameter (
    int parameterIndex, const juce::String& parameterName, float minimumValue, float maximumValue, float defaultValue)
    : FloatParameter (parameterIndex, parameterName, minimumValue, maximumValue, defaultValue)
{
    // Recomputes the normalised view with this class's curve; inside the FloatParameter
    // constructor a virtual call would still resolve to the base version.
    updateNormalisedFromValue();
}

Parameter* BrixolanParameterManager::OutputVolumeParameter::clone (int newIndex, const juce::String& newName) const
{
    // The source's current value becomes the clone's default value.
    return finishClone (new OutputVolumeParameter (newIndex, newName, getMinimum(), getMaximum(), getValue()));
}

float BrixolanParameterManager::OutputVolumeParameter::normalisedToValue (float n) const
{
    return CommonFloatParameters::OutputVolume::decibelsFromNormalised (n);
}

float BrixolanParameterManager::OutputVolumeParameter::valueToNormalised (float x) const
{
    return CommonFloatParameters::OutputVolume::normalisedFromDecibels (x);
}

//==============================================================================
BrixolanParameterManager::MasterFilterCutoffParameter::MasterFilterCutoffParameter (
    int parameterIndex, const juce::String& parameterName, float minimumValue, float maximumValue, float defaultValue)
    : FloatParameter (parameterIndex, parameterName, minimumValue, maximumValue, defaultValue)
{
    updateNormalisedFromValue();
}

Parameter* BrixolanParameterManager::MasterFilterCutoffParameter::clone (int newIndex,
                                                                         const juce::String& newName) const
{
    return finishClone (new MasterFilterCutoffParameter (newIndex, newName, getMinimum(), getMaximum(), getValue()));
}

float BrixolanParameterManager::MasterFilterCutoffParameter::normalisedToValue (float n) const
{
    return std::exp (4.41455f * n) * 244.7191f - 224.7191f;
}

float BrixolanParameterManager::MasterFilterCutoffParameter::valueToNormalised (float x) const
{
    // 0.9182736 is 224.7191 / 244.7191, which makes this the inverse of normalisedToValue: x =
    // 2000 gives log(8.1727 + 0.9183) / 4.41455 ≈ 0.5.
    return std::log (x / 244.7191f + 0.9182736f) / 4.41455f;
}

//==============================================================================
BrixolanParameterManager::BrixolanParameterManager()
    : ParameterManager (BinaryData::BrixolanParameters_xml, BinaryData::BrixolanParameters_xmlSize)
{
}

BrixolanParameterManager::~BrixolanParameterManager() = default;

bool BrixolanParameterManager::isLocked (int index) const
{
    // Only FX can report locked, since the padlock range covers fxIndex alone; the base's
    // applyValues then leaves its value untouched.
    return index == fxIndex && padlock.isIndexLocked (fxIndex);
}

bool BrixolanParameterManager::hasValueDisplay (const Parameter& parameter) const
{
    // Replaces the base rule rather than extending it, so the preset previous, next and save
    // buttons get a value line here too.
    return parameter.getIndex() != tempoTapIndex;
}

FloatParameter* BrixolanParameterManager::createFloatParameter (
    int index, const juce::String& name, float minimum, float maximum, float defaultValue)
{
    // Called by the base for float definitions without a subtype; the index alone decides which
    // curve the parameter gets.
    if (index == masterFilterCutoffIndex)
        return new MasterFilterCutoffParameter (index, name, minimum, maximum, defaultValue);

    if (index == outputVolumeIndex)
        return new OutputVolumeParameter (index, name, minimum, maximum, defaultValue);

    return ParameterManager::createFloatParameter (index, name, minimum, maximum, defaultValue);
}

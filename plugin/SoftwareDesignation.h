#pragma once

#include <juce_core/juce_core.h>

/** The product's identity strings, as shown in the about box and written into stored documents. */
class SoftwareDesignation
{
public:
    virtual ~SoftwareDesignation() = default;

    virtual juce::String getProductName() const = 0;
    virtual juce::String getManufacturerName() const = 0;
    virtual juce::String getProductDescription() const = 0;
    virtual juce::String getVersionString() const = 0;
    virtual juce::String getCopyrightYear() const = 0;
    virtual juce::String getBuildDate() const = 0;
    virtual juce::String getSourceRevision() const = 0;
    virtual juce::String getBranchName() const = 0;
    virtual juce::String getShortProductCode() const = 0;
    virtual juce::String getPresetFileExtension() const = 0;
    /** The name of the licence the product is distributed under, and the full text of its licence and of the
        notices of the third-party parts it contains. */
    virtual juce::String getLicenceName() const = 0;
    virtual juce::String getLicenceNotices() const = 0;
};

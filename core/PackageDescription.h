#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** What a signed package says about itself: the attributes of its "__desc__" document.

    Every field is optional in the document; absent texts are empty and an absent revision is 0. The first child
    of the optional "ExtraData" element is kept whole (elements and attributes) for the package type to read.
*/
struct PackageDescription
{
    juce::String product;
    juce::String module;
    juce::String type;
    juce::String name;
    juce::String author;
    juce::String organization;
    int revision = 0;
    juce::ValueTree extraData;

    /** Fills every field from a description document's root element (its tag name does not matter). */
    static PackageDescription fromXml (const juce::XmlElement& root);

    /** The description document for these fields, with the root tag "PackageDescription". */
    std::unique_ptr<juce::XmlElement> toXml() const;
};

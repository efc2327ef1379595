/*
 * Converts a package description between its XML element and its plain fields. fromXml reads every
 * attribute with an empty or zero default. toXml writes only non-default values, so reading back
 * what it wrote gives the same fields.
 */
#include "core/PackageDescription.h"

PackageDescription PackageDescription::fromXml (const juce::XmlElement& root)
{
    PackageDescription d;
    d.product = root.getStringAttribute ("product");
    d.module = root.getStringAttribute ("module");
    d.type = root.getStringAttribute ("type");
    d.name = root.getStringAttribute ("name");
    d.author = root.getStringAttribute ("author");
    d.organization = root.getStringAttribute ("organization");
    d.revision = root.getIntAttribute ("revision", 0);

    // Only the first child element of ExtraData is kept. An ExtraData with no child element leaves
    // extraData invalid.
    if (auto* extra = root.getChildByName ("ExtraData"))
        if (auto* first = extra->getFirstChildElement())
            d.extraData = juce::ValueTree::fromXml (*first);

    return d;
}

std::unique_ptr<juce::XmlElement> PackageDescription::toXml() const
{
    auto root = std::make_unique<juce::XmlElement> ("PackageDescription");
    // Pointers to the text fields let one loop write all six attributes.
    const std::pair<const char*, const juce::String*> texts[] = {
        {"product", &product},
        {"module", &module},
        {"type", &type},
        {"name", &name},
        {"author", &author},
        {"organization", &organization},
    };

    // Empty texts are left out rather than written as "", which reads back to the same empty
    // field.
    for (auto& [attribute, value] : texts)
        if (value->isNotEmpty())
            root->setAttribute (attribute, *value);

    // A revision of 0 is omitted because fromXml already returns 0 when the attribute is absent.
    if (revision != 0)
        root->setAttribute ("revision", revision);

    if (extraData.isValid())
        if (auto extra = extraData.createXml())
            root->createNewChildElement ("ExtraData")->addChildElement (extra.release());

    return root;
}

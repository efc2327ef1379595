#include "skin/PackageSkin.h"
#include "core/XmlInput.h"

const char* const PackageSkin::guiDocumentExtension = ".q7rgui";

PackageSkin::PackageSkin (const juce::File& file, ParameterManager& manager)
    : Skin (manager)
    , packagePath (file.getFullPathName())
    , packageFile (file)
{
}

PackageSkin::~PackageSkin() = default;

SignedPackage& PackageSkin::getPackage()
{
    if (package == nullptr)
        package = std::make_unique<SignedPackage> (packageFile);

    return *package;
}

juce::Image PackageSkin::getImage (const juce::String& name)
{
    if (imageCache.contains (name))
        return imageCache[name];

    auto stream = getPackage().createStream (name);

    if (stream == nullptr)
        return {};

    auto image = juce::ImageFileFormat::loadFrom (*stream);
    imageCache.set (name, image);
    return image;
}

bool PackageSkin::hasResource (const juce::String& name)
{
    auto& p = getPackage();
    return p.isValid() && p.contains (name);
}

juce::String PackageSkin::readText (const juce::String& name)
{
    if (auto stream = getPackage().createStream (name))
        return stream->readEntireStreamAsString();

    return {};
}

void PackageSkin::readData (const juce::String& name, juce::MemoryBlock& block)
{
    if (auto stream = getPackage().createStream (name))
    {
        juce::MemoryOutputStream out (block, true);
        out.writeFromInputStream (*stream, -1);
    }
}

juce::ValueTree PackageSkin::loadDocument (const juce::String& name)
{
    const auto documents = getPackage().listEntries (juce::String ("*") + guiDocumentExtension, 0);

    if (documents.isEmpty())
        return {};

    if (name.isNotEmpty() && !documents.contains (name))
        return {};

    const auto text = readText (name.isEmpty() ? documents[0] : name);
    auto xml = XmlInput::parseText (text);

    if (xml == nullptr || xml->getTagName() != "PluginEditor")
        return {};

    return juce::ValueTree::fromXml (*xml);
}

#include "plugin/XmlInput.h"

namespace XmlInput
{
namespace
{
    constexpr int outerElementBytes = 8192; // enough for any root start tag the plug-in writes

    bool declaresDocumentType (const juce::String& text) { return text.contains ("<!DOCTYPE"); }
} // namespace

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text, bool outerElementOnly)
{
    if (declaresDocumentType (text))
        return nullptr;

    juce::XmlDocument document (text);
    return document.getDocumentElement (outerElementOnly);
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, bool outerElementOnly)
{
    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return nullptr;

    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, outerElementOnly ? outerElementBytes : -1);
    return parseText (juce::String::createStringFromData (data.getData(), (int)data.getSize()), outerElementOnly);
}

std::unique_ptr<juce::XmlElement> parseBinary (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356; // the marker copyXmlToBinary writes first

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return nullptr;

    const auto length = (int)juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (length <= 0)
        return nullptr;

    return parseText (
        juce::String::fromUTF8 (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, length)));
}
} // namespace XmlInput

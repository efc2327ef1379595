#include "core/AtomicFile.h"

#include <cstdio>

namespace AtomicFile
{
namespace
{
    // The temporary name is hidden and does not keep the target's extension, so folder scans that list
    // files by extension never pick up a file that is still being written.
    juce::File createTemporarySibling (const juce::File& target)
    {
        auto folder = target.getParentDirectory();
        juce::Random random;

        for (int attempt = 0; attempt < 16; ++attempt)
        {
            auto candidate = folder.getChildFile ("." + target.getFileName() + ".tmp-"
                                                  + juce::String::toHexString (random.nextInt64()));
            if (!candidate.exists())
                return candidate;
        }

        return {};
    }

    bool writeTemporary (const juce::File& temporary, const void* data, size_t numBytes)
    {
        juce::FileOutputStream out (temporary);

        if (out.failedToOpen())
            return false;

        if (numBytes > 0 && !out.write (data, numBytes))
            return false;

        out.flush(); // also syncs the file to the disk before it replaces the target
        return out.getStatus().wasOk();
    }
} // namespace

bool writeBytes (const juce::File& target, const void* data, size_t numBytes)
{
    jassert (data != nullptr || numBytes == 0);

    if (target == juce::File() || target.isDirectory() || !target.getParentDirectory().isDirectory())
        return false;

    auto temporary = createTemporarySibling (target);

    if (temporary == juce::File())
        return false;

    if (!writeTemporary (temporary, data, numBytes))
    {
        temporary.deleteFile();
        return false;
    }

    // rename() replaces the target atomically; File::moveFileTo would delete the target first.
    if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        temporary.deleteFile();
        return false;
    }

    return true;
}

bool writeText (const juce::File& target, const juce::String& text)
{
    auto utf8 = text.toUTF8();
    return writeBytes (target, utf8.getAddress(), utf8.sizeInBytes() - 1);
}

bool writeXml (const juce::File& target, const juce::XmlElement& element, const juce::XmlElement::TextFormat& format)
{
    return writeText (target, element.toString (format));
}
} // namespace AtomicFile

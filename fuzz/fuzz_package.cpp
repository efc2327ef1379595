// Fuzzes the signed package reader.
//
// The first byte picks what the rest is:
//   even: a whole package file, opened with the program's built-in key (outer archive, signature check);
//   odd:  the inner archive of a package that is correctly signed with a key made here, so the fuzzer reaches the
//         description parser, entry lookups, wildcard listing and entry reads, whatever the entry names hold
//         ("..", absolute paths, backslashes). Nothing in the reader may write a file.

#include "tools/pack/PackageSigner.h"

namespace
{
const PackageSigner::KeyPair& fuzzKey()
{
    // Small and fixed per run: the signature only has to be correct, not strong.
    static const PackageSigner::KeyPair key = PackageSigner::generateKeyPair (256);
    return key;
}

juce::File scratchFolder()
{
    static const juce::File folder = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("brixolan-package-fuzz-" + juce::String (juce::Time::currentTimeMillis()));
        f.createDirectory();
        return f;
    }();
    return folder;
}

void exercise (SignedPackage& package)
{
    if (!package.isValid())
    {
        if (package.createStream ("content") != nullptr || !package.getEntryNames().isEmpty())
            __builtin_trap();

        return;
    }

    const auto names = package.getEntryNames();

    for (auto& name : names)
    {
        if (name == SignedPackage::descriptionEntryName)
            __builtin_trap();

        package.contains (name);

        if (auto stream = package.createStream (name))
        {
            char buffer[4096];
            juce::int64 total = 0;

            // Bounded: a compressed entry may claim any size.
            while (!stream->isExhausted() && total < (1 << 20))
            {
                const auto n = stream->read (buffer, sizeof (buffer));

                if (n <= 0)
                    break;

                total += n;
            }
        }
    }

    package.listEntries ("*.q7rgui");
    package.listEntries ("?*/../*", 3);
    package.contains ("__desc__");
    package.getDescription();
}
} // namespace

juce::String SignedPackage::getBuiltInPublicKeyText() { return fuzzKey().getPublicKeyText(); }

// One-time set-up before the first input, so that it does not count against an input's time limit.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzKey();
    scratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto file = scratchFolder().getChildFile ("input.q7rpkg");

    if ((data[0] & 1) == 0)
    {
        file.replaceWithData (data + 1, size - 1);
    }
    else
    {
        juce::MemoryBlock content (data + 1, size - 1);
        juce::MemoryInputStream in (content, false);
        juce::String error;

        if (!PackageSigner::writeOuterArchive (file,
                                               content,
                                               PackageSigner::sign (SignedPackage::digestOf (in), fuzzKey()),
                                               error))
            return 0;
    }

    {
        auto package = (data[0] & 1) == 0 ? std::make_unique<SignedPackage> (file)
                                          : std::make_unique<SignedPackage> (file, fuzzKey().getPublicKey());
        exercise (*package);
    }

    // Reading a package never leaves files behind. The input itself may be absent: JUCE deletes a file
    // replaced with no data.
    for (const auto& child : scratchFolder().findChildFiles (juce::File::findFilesAndDirectories, false))
        if (child != file)
            __builtin_trap();

    return 0;
}

#pragma once

#include "tools/pack/PackageSigner.h"

#include <gtest/gtest.h>

namespace packagetest
{
/** The build's signing key, which the program's built-in public key belongs to. */
inline const PackageSigner::KeyPair& buildKey()
{
    static const PackageSigner::KeyPair key = []
    {
        PackageSigner::KeyPair k;
        juce::String error;
        const bool ok = PackageSigner::readKeyFile (juce::File (BRIXOLAN_TEST_SIGNING_KEY), k, error);
        EXPECT_TRUE (ok) << error;
        return k;
    }();
    return key;
}

/** Some other key; its size does not matter for the tests that use it. */
inline const PackageSigner::KeyPair& foreignKey()
{
    static const PackageSigner::KeyPair key = PackageSigner::generateKeyPair (512);
    return key;
}

inline PackageSigner::Entry entry (const juce::String& name, const juce::String& text)
{
    return {name, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8())};
}

inline PackageSigner::Entry entry (const juce::String& name, const juce::MemoryBlock& data) { return {name, data}; }

/** A fresh folder under the temporary folder (unique across test processes running at once), deleted with the
    object. */
struct TempFolder
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("brixolan-tests")
                            .getChildFile (juce::Uuid().toString());

    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }

    juce::File operator/ (const juce::String& name) const { return folder.getChildFile (name); }
};

/** Writes a package signed with the build's key; fails the test when writing fails. */
inline juce::File writePackage (const juce::File& file,
                                const std::vector<PackageSigner::Entry>& entries,
                                const PackageDescription& description = {},
                                const PackageSigner::KeyPair& key = buildKey())
{
    juce::String error;
    EXPECT_TRUE (PackageSigner::writePackage (file, entries, description, key, error)) << error;
    return file;
}
} // namespace packagetest

#pragma once

#include <juce_cryptography/juce_cryptography.h>
#include "core/PackageDescription.h"

/** A signed resource package (skins and content packages).

    The file is a ZIP archive with two entries: "content", itself a ZIP archive holding the resources, and
    "hash", the RSA signature of the MD5 digest of "content" written as a hexadecimal number. The package is
    only usable when the signature, raised to the public exponent modulo the public modulus, gives that digest;
    otherwise it is invalid and every lookup finds nothing. The inner entry "__desc__" describes the package and
    is never handed out by lookups or listings.

    Not thread-safe: one thread at a time.
*/
class SignedPackage
{
public:
    /** Opens and verifies the file with the public key built into the program. Never throws. */
    explicit SignedPackage (const juce::File& file);

    /** Opens and verifies the file with the given public key (e, n). */
    SignedPackage (const juce::File& file, const juce::RSAKey& publicKey);

    ~SignedPackage();

    bool isValid() const noexcept { return innerArchive != nullptr; }
    const PackageDescription& getDescription() const noexcept { return description; }

    /** A stream on the entry of exactly this name, or null (also for "__desc__"). The caller owns it. */
    std::unique_ptr<juce::InputStream> createStream (const juce::String& name) const;

    /** True when an entry other than "__desc__" has this name, ignoring letter case. */
    bool contains (const juce::String& name) const;

    /** Entry names in archive order matching a wildcard pattern ("*", "?", letter case ignored);
        maxResults 0 means no limit. */
    juce::StringArray listEntries (const juce::String& pattern, int maxResults = 0) const;

    /** Every entry name in archive order. */
    juce::StringArray getEntryNames() const { return listEntries ("*"); }

    /** The entry reserved for the package description. */
    static const char* const descriptionEntryName;

    /** The public key built into the program, as "e,n" in hexadecimal (generated from the build's signing key). */
    static juce::String getBuiltInPublicKeyText();
    static juce::RSAKey getBuiltInPublicKey();

    /** 32 lowercase hexadecimal digits of the MD5 digest of everything the stream still holds. */
    static juce::String digestOf (juce::InputStream& stream);

    /** The digest a signature text stands for: the signature's hexadecimal digits (every other character
        ignored) read as S, then S^e mod n as lowercase hexadecimal of at least 32 digits. Empty when the text
        holds no usable signature (no digits, zero, or not below the modulus). */
    static juce::String digestFromSignature (const juce::String& signatureText, const juce::RSAKey& publicKey);

private:
    void open (const juce::File& file, const juce::RSAKey& publicKey);
    int findIndex (const juce::String& name, bool ignoreCase) const;

    // Declaration order matters: the inner archive reads through contentStream, which reads from outerArchive.
    std::unique_ptr<juce::ZipFile> outerArchive;
    std::unique_ptr<juce::InputStream> contentStream;
    std::unique_ptr<juce::ZipFile> innerArchive;
    /** The inner entries that lookups see, in archive order: not "__desc__", names valid UTF-8. */
    std::vector<int> entryIndices;
    PackageDescription description;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SignedPackage)
};

#pragma once

#include "core/SignedPackage.h"

/** The signing side of signed packages: RSA key pairs, signatures and package files.

    Keys are kept in PEM files (PKCS#1 "RSA PRIVATE KEY" or PKCS#8 "PRIVATE KEY", as written by common tools).
    A signature is S = digest^d mod n, where digest is the MD5 digest of the "content" entry read as a number;
    it is stored as lowercase hexadecimal in the "hash" entry.

    The private key is outside input for the program: it is read from a file named at build time and never
    built into anything.
*/
class PackageSigner
{
public:
    struct KeyPair
    {
        juce::BigInteger modulus, publicExponent, privateExponent, prime1, prime2;

        int getModulusBits() const { return modulus.getHighestBit() + 1; }
        juce::RSAKey getPublicKey() const;
        /** "e,n" in hexadecimal, the form the program builds in. */
        juce::String getPublicKeyText() const;
    };

    /** The smallest modulus this program accepts for signing. */
    static constexpr int minimumModulusBits = 2048;

    /** A new key pair with a modulus of the given size and the public exponent 65537, from the operating
        system's random source. */
    static KeyPair generateKeyPair (int modulusBits);

    /** PEM text (PKCS#1) of the private key. */
    static juce::String toPem (const KeyPair& key);

    /** Reads a private key from PEM text; false with an error message when it is not an RSA private key. */
    static bool readPem (const juce::String& pemText, KeyPair& key, juce::String& error);

    /** Reads a private key file, refusing keys below minimumModulusBits. */
    static bool readKeyFile (const juce::File& file, KeyPair& key, juce::String& error);

    /** Writes the key as PEM, readable by its owner only. */
    static bool writeKeyFile (const juce::File& file, const KeyPair& key, juce::String& error);

    /** The "hash" text for a digest (32 hexadecimal digits). */
    static juce::String sign (const juce::String& digestHex, const KeyPair& key);

    /** One resource of a package: its entry name and bytes. */
    struct Entry
    {
        juce::String name;
        juce::MemoryBlock data;
    };

    /** The inner archive: a "__desc__" entry with the description, then the entries in the given order. */
    static juce::MemoryBlock createContent (const std::vector<Entry>& entries, const PackageDescription& description);

    /** Writes the outer archive with the entries "content" and "hash" (the hash entry left out when the text is
        empty, which only tests want). Replaces the file through a temporary file. */
    static bool writeOuterArchive (const juce::File& file,
                                   const juce::MemoryBlock& content,
                                   const juce::String& hashText,
                                   juce::String& error);

    /** Builds and signs a whole package. */
    static bool writePackage (const juce::File& file,
                              const std::vector<Entry>& entries,
                              const PackageDescription& description,
                              const KeyPair& key,
                              juce::String& error);

    /** Collects every file under a folder (recursively, hidden files included) as entries named by their path
        relative to the folder with "/" separators, sorted by name so that builds are reproducible. Fails on
        a file named "__desc__", which the package reserves. */
    static bool collectFolder (const juce::File& folder, std::vector<Entry>& entries, juce::String& error);
};

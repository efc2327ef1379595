/*
 * Opens a package file that is a ZIP archive and accepts its inner "content" archive only when the
 * RSA signature in "hash" decodes to that content's MD5 digest. open fills three members that form
 * a chain: the outer archive, a stream on its "content" entry, and an inner archive reading
 * through that stream. When verification fails, all three are left null, so every lookup finds
 * nothing. The lookups use only entryIndices, which is fixed at open time to the usable inner
 * entries other than the description. Entry names are checked as UTF-8 before any comparison.
 */
#include "core/SignedPackage.h"
#include "core/XmlInput.h"

namespace
{
// A signature for a 2048-bit or larger key is a few hundred digits; anything far bigger is not a signature and
// would only make the check slow.
constexpr juce::int64 maxSignatureBytes = 16 * 1024;
// This cap applies to the description document's text.
constexpr juce::int64 maxDescriptionBytes = 1024 * 1024;

/** Entry names are outside data: a name that is not valid UTF-8 would make JUCE's string functions read past its
    end, so such entries are never compared or handed out. */
bool hasUsableName (const juce::ZipFile::ZipEntry& entry)
{
    const auto* raw = entry.filename.toRawUTF8();
    // strlen stops at the first zero byte, so only the bytes before it are checked.
    return juce::CharPointer_UTF8::isValidString (raw, (int)std::strlen (raw));
}

const juce::ZipFile::ZipEntry* findEntry (juce::ZipFile& archive, const char* name)
{
    for (int i = 0; i < archive.getNumEntries(); ++i)
        if (auto* entry = archive.getEntry (i); hasUsableName (*entry) && entry->filename == name)
            return entry;

    return nullptr;
}

juce::String readLimitedText (juce::InputStream& stream, juce::int64 limit, bool& tooLong)
{
    const auto total = stream.getTotalLength();
    // For example, with a limit of 16384 a stream reporting 20000 bytes is rejected before any
    // reading.
    tooLong = total > limit;

    if (tooLong)
        return {};

    juce::MemoryBlock block;
    // Reading at most one byte past the limit still catches an oversized entry when its reported
    // length was wrong or unknown.
    stream.readIntoMemoryBlock (block, (ssize_t)limit + 1);

    if ((juce::int64)block.getSize() > limit)
    {
        tooLong = true;
        return {};
    }

    juce::MemoryInputStream in (block, false);
    return in.readEntireStreamAsString();
}
} // namespace

const char* const SignedPackage::descriptionEntryName = "__desc__";

SignedPackage::SignedPackage (const juce::File& file) { open (file, getBuiltInPublicKey()); }

SignedPackage::SignedPackage (const juce::File& file, const juce::RSAKey& publicKey) { open (file, publicKey); }

SignedPackage::~SignedPackage()
{
    // The members are released in reverse order of use: the inner archive reads through
    // contentStream, and contentStream reads from outerArchive.
    innerArchive.reset();
    contentStream.reset();
    outerArchive.reset();
}

juce::RSAKey SignedPackage::getBuiltInPublicKey() { return juce::RSAKey (getBuiltInPublicKeyText()); }

juce::String SignedPackage::digestOf (juce::InputStream& stream)
{
    // The digest is lowercased so it compares equal to the output of digestFromSignature.
    return juce::MD5 (stream).toHexString().toLowerCase();
}

juce::String SignedPackage::digestFromSignature (const juce::String& signatureText, const juce::RSAKey& publicKey)
{
    // Keep only the hexadecimal digits: a leading "-" or "0x" must not change the number that is checked.
    juce::String digits;

    // For example, "0x1F" keeps "01F", and "-1F" keeps "1F". Both give the same number.
    for (auto c : signatureText)
        if (juce::CharacterFunctions::getHexDigitValue (c) >= 0)
            digits << juce::String::charToString (c);

    if (digits.isEmpty() || !publicKey.isValid())
        return {};

    juce::BigInteger signature;
    signature.parseString (digits, 16);

    // The key is stored as "e,n"; RSAKey only exposes it as text, so read n back from there.
    juce::BigInteger modulus;
    // The modulus is whatever follows the first comma in the key text.
    modulus.parseString (publicKey.toString().fromFirstOccurrenceOf (",", false, false), 16);

    // A zero signature or one at or above the modulus is rejected before the key is applied.
    if (signature.isZero() || modulus.isZero() || signature >= modulus)
        return {};

    if (!publicKey.applyToValue (signature))
        return {};

    // Padding to at least 32 digits keeps the leading zeros an MD5 digest can have, so the
    // comparison is made digit for digit.
    return signature.toString (16, 32).toLowerCase();
}

void SignedPackage::open (const juce::File& file, const juce::RSAKey& publicKey)
{
    if (!file.existsAsFile())
        return;

    outerArchive = std::make_unique<juce::ZipFile> (file);

    juce::String expectedDigest;

    if (auto* hashEntry = findEntry (*outerArchive, "hash"))
    {
        if (std::unique_ptr<juce::InputStream> hashStream{outerArchive->createStreamForEntry (*hashEntry)})
        {
            bool tooLong = false;
            auto text = readLimitedText (*hashStream, maxSignatureBytes, tooLong);

            // An oversized hash entry leaves expectedDigest empty, which can never match.
            if (!tooLong)
                expectedDigest = digestFromSignature (text, publicKey);
        }
    }

    juce::String actualDigest;

    if (auto* contentEntry = findEntry (*outerArchive, "content"))
    {
        contentStream.reset (outerArchive->createStreamForEntry (*contentEntry));

        if (contentStream != nullptr)
        {
            actualDigest = digestOf (*contentStream);
            // Computing the digest read the whole stream, and the inner archive must read it from
            // the start.
            contentStream->setPosition (0);
        }
    }

    // When the hash entry is missing or unusable, expectedDigest is empty, so the package is
    // rejected even if actualDigest is also empty.
    if (expectedDigest.isNotEmpty() && expectedDigest == actualDigest)
    {
        // false means the inner archive does not own contentStream, which stays owned by this
        // object.
        innerArchive = std::make_unique<juce::ZipFile> (contentStream.get(), false);

        for (int i = 0; i < innerArchive->getNumEntries(); ++i)
            if (auto* entry = innerArchive->getEntry (i);
                hasUsableName (*entry) && entry->filename != descriptionEntryName)
                entryIndices.push_back (i);

        if (auto* descEntry = findEntry (*innerArchive, descriptionEntryName))
        {
            if (std::unique_ptr<juce::InputStream> descStream{innerArchive->createStreamForEntry (*descEntry)})
            {
                bool tooLong = false;
                auto text = readLimitedText (*descStream, maxDescriptionBytes, tooLong);

                // An oversized description yields empty text, which parses to null, so the
                // description keeps its default fields.
                if (auto xml = XmlInput::parseText (text))
                    description = PackageDescription::fromXml (*xml);
            }
        }
    }

    if (innerArchive == nullptr)
    {
        // On failure nothing stays open, and isValid reports false.
        contentStream.reset();
        outerArchive.reset();
    }
}

int SignedPackage::findIndex (const juce::String& name, bool ignoreCase) const
{
    // An invalid package finds nothing, and the reserved name is refused before the search.
    if (innerArchive == nullptr || name == descriptionEntryName)
        return -1;

    for (auto i : entryIndices)
    {
        const auto& entryName = innerArchive->getEntry (i)->filename;

        if (ignoreCase ? entryName.equalsIgnoreCase (name) : entryName == name)
            return i;
    }

    return -1;
}

std::unique_ptr<juce::InputStream> SignedPackage::createStream (const juce::String& name) const
{
    const auto index = findIndex (name, false);

    if (index < 0)
        return {};

    // Because the index came from entryIndices, only verified, listed entries can be opened.
    return std::unique_ptr<juce::InputStream> (innerArchive->createStreamForEntry (index));
}

// Unlike createStream, this lookup ignores letter case, so contains may be true for a name that
// createStream rejects.
bool SignedPackage::contains (const juce::String& name) const { return findIndex (name, true) >= 0; }

juce::StringArray SignedPackage::listEntries (const juce::String& pattern, int maxResults) const
{
    juce::StringArray names;

    if (innerArchive == nullptr)
        return names;

    for (auto i : entryIndices)
    {
        const auto& entryName = innerArchive->getEntry (i)->filename;

        if (!entryName.matchesWildcard (pattern, true))
            continue;

        names.add (entryName);

        // Any maxResults of zero or below means no limit, since only a positive value stops the
        // loop.
        if (maxResults > 0 && names.size() >= maxResults)
            break;
    }

    return names;
}

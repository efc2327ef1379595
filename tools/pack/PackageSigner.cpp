#include "tools/pack/PackageSigner.h"

#include <random>

#if !JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace
{
juce::MemoryBlock toBigEndian (const juce::BigInteger& value)
{
    const auto littleEndian = value.toMemoryBlock();
    auto* bytes = static_cast<const juce::uint8*> (littleEndian.getData());
    auto size = littleEndian.getSize();

    while (size > 0 && bytes[size - 1] == 0)
        --size;

    juce::MemoryBlock result (size);

    for (size_t i = 0; i < size; ++i)
        result[i] = (char)bytes[size - 1 - i];

    return result;
}

juce::BigInteger fromBigEndian (const juce::uint8* bytes, size_t size)
{
    juce::MemoryBlock littleEndian (size);

    for (size_t i = 0; i < size; ++i)
        littleEndian[i] = (char)bytes[size - 1 - i];

    juce::BigInteger value;
    value.loadFromMemoryBlock (littleEndian);
    return value;
}

//==============================================================================
void appendDerLength (juce::MemoryOutputStream& out, size_t length)
{
    if (length < 0x80)
    {
        out.writeByte ((char)length);
        return;
    }

    juce::uint8 bytes[8];
    int count = 0;

    for (auto l = length; l > 0; l >>= 8)
        bytes[count++] = (juce::uint8) (l & 0xff);

    out.writeByte ((char)(0x80 | count));

    while (--count >= 0)
        out.writeByte ((char)bytes[count]);
}

void appendDerInteger (juce::MemoryOutputStream& out, const juce::BigInteger& value)
{
    auto bytes = toBigEndian (value);

    // DER integers are signed: a leading byte with its top bit set needs a zero in front, and zero is one byte.
    const bool needsPadding = bytes.getSize() == 0 || (static_cast<juce::uint8> (bytes[0]) & 0x80) != 0;

    out.writeByte (0x02);
    appendDerLength (out, bytes.getSize() + (needsPadding ? 1 : 0));

    if (needsPadding)
        out.writeByte (0);

    out.write (bytes.getData(), bytes.getSize());
}

/** Walks DER data one element at a time; every read checks the remaining length. */
struct DerReader
{
    const juce::uint8* data;
    size_t size;
    size_t pos = 0;

    bool read (juce::uint8 expectedTag, const juce::uint8*& contents, size_t& length)
    {
        if (pos + 2 > size || data[pos] != expectedTag)
            return false;

        ++pos;
        size_t len = data[pos++];

        if (len & 0x80)
        {
            const auto count = len & 0x7f;

            if (count == 0 || count > 4 || pos + count > size)
                return false;

            len = 0;

            for (size_t i = 0; i < count; ++i)
                len = (len << 8) | data[pos++];
        }

        if (len > size - pos)
            return false;

        contents = data + pos;
        length = len;
        pos += len;
        return true;
    }

    bool readInteger (juce::BigInteger& value)
    {
        const juce::uint8* contents = nullptr;
        size_t length = 0;

        if (!read (0x02, contents, length) || length == 0 || (contents[0] & 0x80) != 0)
            return false;

        value = fromBigEndian (contents, length);
        return true;
    }

    /** Enters a SEQUENCE: fields then reads what it holds. */
    bool readSequence (DerReader& fields)
    {
        const juce::uint8* contents = nullptr;
        size_t length = 0;

        if (!read (0x30, contents, length))
            return false;

        fields = DerReader{contents, length};
        return true;
    }
};

bool readPkcs1 (const juce::uint8* data, size_t size, PackageSigner::KeyPair& key)
{
    DerReader outer{data, size}, fields{nullptr, 0};
    juce::BigInteger version;

    return outer.readSequence (fields) && fields.readInteger (version) && version.isZero()
           && fields.readInteger (key.modulus) && fields.readInteger (key.publicExponent)
           && fields.readInteger (key.privateExponent) && fields.readInteger (key.prime1)
           && fields.readInteger (key.prime2);
}

bool readPkcs8 (const juce::uint8* data, size_t size, PackageSigner::KeyPair& key)
{
    // PrivateKeyInfo: SEQUENCE { INTEGER version, SEQUENCE algorithm, OCTET STRING RSAPrivateKey }
    static const juce::uint8 rsaEncryptionOid[] = {0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x01, 0x01};

    DerReader outer{data, size}, info{nullptr, 0}, algorithm{nullptr, 0};
    const juce::uint8* contents = nullptr;
    size_t length = 0;
    juce::BigInteger version;

    if (!outer.readSequence (info) || !info.readInteger (version) || !info.readSequence (algorithm))
        return false;

    if (!algorithm.read (0x06, contents, length) || length != sizeof (rsaEncryptionOid)
        || std::memcmp (contents, rsaEncryptionOid, length) != 0)
        return false;

    if (!info.read (0x04, contents, length))
        return false;

    return readPkcs1 (contents, length, key);
}

juce::BigInteger randomOddNumber (int bits, std::random_device& random)
{
    juce::BigInteger value;

    for (int bit = 0; bit < bits; bit += 32)
    {
        const auto word = (juce::uint32)random();

        for (int i = 0; i < 32 && bit + i < bits; ++i)
            value.setBit (bit + i, ((word >> i) & 1) != 0);
    }

    // The two top bits make the product of two such primes exactly twice as long; the low bit makes it odd.
    value.setBit (bits - 1);
    value.setBit (bits - 2);
    value.setBit (0);
    return value;
}

juce::BigInteger generatePrime (int bits, const juce::BigInteger& publicExponent, std::random_device& random)
{
    static const std::vector<int> smallPrimes = []
    {
        std::vector<int> primes;

        for (int n = 3; n < 4000; n += 2)
        {
            bool prime = true;

            for (auto p : primes)
            {
                if (p * p > n)
                    break;

                if (n % p == 0)
                {
                    prime = false;
                    break;
                }
            }

            if (prime)
                primes.push_back (n);
        }

        return primes;
    }();

    for (;;)
    {
        auto base = randomOddNumber (bits, random);
        std::vector<int> residues;

        for (auto p : smallPrimes)
        {
            juce::BigInteger quotient (base), remainder;
            quotient.divideBy (juce::BigInteger (p), remainder);
            residues.push_back (remainder.toInteger());
        }

        // Step through odd numbers from the random start, skipping those with a small factor cheaply.
        for (int delta = 0; delta < 1 << 16; delta += 2)
        {
            bool hasSmallFactor = false;

            for (size_t i = 0; i < smallPrimes.size() && !hasSmallFactor; ++i)
                hasSmallFactor = (residues[i] + delta) % smallPrimes[i] == 0;

            if (hasSmallFactor)
                continue;

            auto candidate = base + juce::BigInteger (delta);

            if (candidate.getHighestBit() != bits - 1)
                break;

            auto candidateMinusOne = candidate - juce::BigInteger (1);
            juce::BigInteger quotient (candidateMinusOne), remainder;
            quotient.divideBy (publicExponent, remainder);

            if (remainder.isZero())
                continue;

            if (juce::Primes::isProbablyPrime (candidate, 40))
                return candidate;
        }
    }
}
} // namespace

//==============================================================================
juce::RSAKey PackageSigner::KeyPair::getPublicKey() const { return juce::RSAKey (getPublicKeyText()); }

juce::String PackageSigner::KeyPair::getPublicKeyText() const
{
    return publicExponent.toString (16) + "," + modulus.toString (16);
}

PackageSigner::KeyPair PackageSigner::generateKeyPair (int modulusBits)
{
    jassert (modulusBits >= 64 && modulusBits % 2 == 0);

    std::random_device random;
    KeyPair key;
    key.publicExponent = juce::BigInteger (65537);

    for (;;)
    {
        key.prime1 = generatePrime (modulusBits / 2, key.publicExponent, random);
        key.prime2 = generatePrime (modulusBits / 2, key.publicExponent, random);

        if (key.prime1 == key.prime2)
            continue;

        key.modulus = key.prime1 * key.prime2;
        const auto phi = (key.prime1 - juce::BigInteger (1)) * (key.prime2 - juce::BigInteger (1));
        key.privateExponent = key.publicExponent;
        key.privateExponent.inverseModulo (phi);

        if (!key.privateExponent.isZero())
            return key;
    }
}

juce::String PackageSigner::toPem (const KeyPair& key)
{
    juce::BigInteger zero, one (1);
    auto exponent1 = key.privateExponent % (key.prime1 - one);
    auto exponent2 = key.privateExponent % (key.prime2 - one);
    auto coefficient = key.prime2;
    coefficient.inverseModulo (key.prime1);

    juce::MemoryOutputStream fields;

    const juce::BigInteger* values[] = {&zero,
                                        &key.modulus,
                                        &key.publicExponent,
                                        &key.privateExponent,
                                        &key.prime1,
                                        &key.prime2,
                                        &exponent1,
                                        &exponent2,
                                        &coefficient};

    for (auto* value : values)
        appendDerInteger (fields, *value);

    juce::MemoryOutputStream der;
    der.writeByte (0x30);
    appendDerLength (der, fields.getDataSize());
    der.write (fields.getData(), fields.getDataSize());

    const auto base64 = juce::Base64::toBase64 (der.getData(), der.getDataSize());
    juce::String pem ("-----BEGIN RSA PRIVATE KEY-----\n");

    for (int i = 0; i < base64.length(); i += 64)
        pem << base64.substring (i, i + 64) << "\n";

    return pem + "-----END RSA PRIVATE KEY-----\n";
}

bool PackageSigner::readPem (const juce::String& pemText, KeyPair& key, juce::String& error)
{
    const bool pkcs1 = pemText.contains ("-----BEGIN RSA PRIVATE KEY-----");
    const bool pkcs8 = pemText.contains ("-----BEGIN PRIVATE KEY-----");

    if (!pkcs1 && !pkcs8)
    {
        error = pemText.contains ("ENCRYPTED") ? "the key file is encrypted; give an unencrypted RSA private key"
                                               : "not a PEM RSA private key";
        return false;
    }

    const auto body = pemText.fromFirstOccurrenceOf ("-----BEGIN", false, false)
                          .fromFirstOccurrenceOf ("-----", false, false)
                          .upToFirstOccurrenceOf ("-----END", false, false)
                          .removeCharacters (" \t\r\n");
    juce::MemoryOutputStream der;

    if (!juce::Base64::convertFromBase64 (der, body))
    {
        error = "the key file's base64 text is damaged";
        return false;
    }

    key = {};
    const auto* bytes = static_cast<const juce::uint8*> (der.getData());
    const bool ok = pkcs1 ? readPkcs1 (bytes, der.getDataSize(), key) : readPkcs8 (bytes, der.getDataSize(), key);

    if (!ok || key.modulus.isZero() || key.publicExponent.isZero() || key.privateExponent.isZero())
    {
        error = "the key file does not hold an RSA private key";
        return false;
    }

    return true;
}

bool PackageSigner::readKeyFile (const juce::File& file, KeyPair& key, juce::String& error)
{
    if (!file.existsAsFile())
    {
        error = "key file not found: " + file.getFullPathName();
        return false;
    }

    if (!readPem (file.loadFileAsString(), key, error))
    {
        error = file.getFullPathName() + ": " + error;
        return false;
    }

    if (key.getModulusBits() < minimumModulusBits)
    {
        error = file.getFullPathName() + ": the key has a " + juce::String (key.getModulusBits())
                + "-bit modulus; at least " + juce::String (minimumModulusBits) + " bits are needed";
        return false;
    }

    // A key whose halves do not match would sign packages that nothing verifies.
    juce::BigInteger probe (0x1234567);
    auto signedProbe = probe;
    signedProbe.exponentModulo (key.privateExponent, key.modulus);
    signedProbe.exponentModulo (key.publicExponent, key.modulus);

    if (signedProbe != probe)
    {
        error = file.getFullPathName() + ": the key's public and private halves do not match";
        return false;
    }

    return true;
}

bool PackageSigner::writeKeyFile (const juce::File& file, const KeyPair& key, juce::String& error)
{
    if (!file.getParentDirectory().createDirectory())
    {
        error = "cannot create the folder " + file.getParentDirectory().getFullPathName();
        return false;
    }

    juce::TemporaryFile temp (file);

    if (!temp.getFile().replaceWithText (toPem (key), false, false, "\n"))
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

#if !JUCE_WINDOWS
    // Owner read/write only: the private key must not be readable by other users.
    ::chmod (temp.getFile().getFullPathName().toRawUTF8(), 0600);
#endif

    if (!temp.overwriteTargetFileWithTemporary())
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    return true;
}

juce::String PackageSigner::sign (const juce::String& digestHex, const KeyPair& key)
{
    juce::BigInteger value;
    value.parseString (digestHex, 16);
    value.exponentModulo (key.privateExponent, key.modulus);
    return value.toString (16);
}

juce::MemoryBlock PackageSigner::createContent (const std::vector<Entry>& entries,
                                                const PackageDescription& description)
{
    // A fixed time stamp keeps the archive, and so its signature, the same for the same input.
    const juce::Time stamp (2017, 0, 1, 0, 0, 0, 0, false);
    juce::ZipFile::Builder builder;

    const auto descText = description.toXml()->toString();
    builder.addEntry (new juce::MemoryInputStream (descText.toRawUTF8(), descText.getNumBytesAsUTF8(), true),
                      9,
                      SignedPackage::descriptionEntryName,
                      stamp);

    // Pictures are compressed already: deflating them again saves little and costs a second inflate at every
    // skin load. The streams read the entries in place, as the entries outlive the builder.
    for (auto& entry : entries)
    {
        const auto extension = entry.name.fromLastOccurrenceOf (".", false, false).toLowerCase();
        const auto level = (extension == "png" || extension == "jpg" || extension == "jpeg") ? 0 : 9;
        builder.addEntry (new juce::MemoryInputStream (entry.data.getData(), entry.data.getSize(), false),
                          level,
                          entry.name,
                          stamp);
    }

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

bool PackageSigner::writeOuterArchive (const juce::File& file,
                                       const juce::MemoryBlock& content,
                                       const juce::String& hashText,
                                       juce::String& error)
{
    const juce::Time stamp (2017, 0, 1, 0, 0, 0, 0, false);
    juce::ZipFile::Builder builder;

    // Stored, not compressed: the inner archive is read in place with random access, and compressing a ZIP
    // archive a second time gains nothing. The stream reads the caller's block in place (it outlives the
    // builder), which also keeps an empty block from being copied through a null pointer.
    builder.addEntry (new juce::MemoryInputStream (content.getData(), content.getSize(), false), 0, "content", stamp);

    if (hashText.isNotEmpty())
        builder.addEntry (new juce::MemoryInputStream (hashText.toRawUTF8(), hashText.getNumBytesAsUTF8(), true),
                          0,
                          "hash",
                          stamp);

    if (!file.getParentDirectory().createDirectory())
    {
        error = "cannot create the folder " + file.getParentDirectory().getFullPathName();
        return false;
    }

    juce::TemporaryFile temp (file);
    bool written = false;

    if (auto out = temp.getFile().createOutputStream())
    {
        written = builder.writeToStream (*out, nullptr);
        out->flush();
        written = written && out->getStatus().wasOk();
    }

    if (!written || !temp.overwriteTargetFileWithTemporary())
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    return true;
}

bool PackageSigner::writePackage (const juce::File& file,
                                  const std::vector<Entry>& entries,
                                  const PackageDescription& description,
                                  const KeyPair& key,
                                  juce::String& error)
{
    const auto content = createContent (entries, description);
    juce::MemoryInputStream contentStream (content, false);
    return writeOuterArchive (file, content, sign (SignedPackage::digestOf (contentStream), key), error);
}

bool PackageSigner::collectFolder (const juce::File& folder, std::vector<Entry>& entries, juce::String& error)
{
    if (!folder.isDirectory())
    {
        error = "not a folder: " + folder.getFullPathName();
        return false;
    }

    auto files = folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no);
    std::vector<Entry> collected;

    for (auto& f : files)
    {
        Entry entry;
        entry.name = f.getRelativePathFrom (folder).replaceCharacter ('\\', '/');

        if (entry.name == SignedPackage::descriptionEntryName)
        {
            error = f.getFullPathName() + ": the name \"" + juce::String (SignedPackage::descriptionEntryName)
                    + "\" is reserved for the package description";
            return false;
        }

        if (!f.loadFileAsData (entry.data))
        {
            error = "cannot read " + f.getFullPathName();
            return false;
        }

        collected.push_back (std::move (entry));
    }

    std::sort (collected.begin(), collected.end(), [] (const Entry& a, const Entry& b) { return a.name < b.name; });
    entries = std::move (collected);
    return true;
}

/*
 * Tests how SignedPackage verifies a package against the built-in public key and what a verified
 * or refused package then exposes. Each test first builds a package on disk, through the
 * PackageSigner helpers or by assembling the outer archive by hand, then opens it with
 * SignedPackage and checks validity, the description, entry listing and streams. A package that
 * fails verification at any step must behave as empty: no names, no streams, no description. The
 * last tests check the signature arithmetic directly and that the built-in key matches the build's
 * signing key.
 */
#include "PackageTestSupport.h"

using namespace packagetest;

namespace
{
// Fills every description field plus an extraData tree with a property and one child, so the round
// trip can check that all of them survive.
PackageDescription fullDescription()
{
    PackageDescription d;
    d.product = "Brixolan";
    d.module = "Presets";
    d.type = "presets";
    d.name = "Factory";
    d.author = "Q7R";
    d.organization = "Q7R Group";
    d.revision = 7;
    juce::ValueTree extra ("Info");
    extra.setProperty ("colour", "blue", nullptr);
    extra.appendChild (juce::ValueTree ("Child"), nullptr);
    d.extraData = extra;
    return d;
}

// The names differ in case and folder depth so the tests can check pattern matching, case rules
// and archive order.
const std::vector<PackageSigner::Entry> threeEntries{entry ("Knob.png", "png bytes"),
                                                     entry ("docs/Main.q7rgui", "<PluginEditor/>"),
                                                     entry ("knob-large.png", "more bytes")};

// Builds the same inner archive bytes that writePackage would sign, with an empty description, so
// tests can sign them or alter them by hand.
juce::MemoryBlock contentOf (const std::vector<PackageSigner::Entry>& entries)
{
    return PackageSigner::createContent (entries, {});
}

// Hashes a block the same way SignedPackage does when it verifies, so signatures made from this
// digest match what the reader computes.
juce::String digestOf (const juce::MemoryBlock& block)
{
    juce::MemoryInputStream in (block, false);
    return SignedPackage::digestOf (in);
}
} // namespace

// Writes a fully described three-entry package signed with the build key and checks that
// everything written comes back, while the hidden "__desc__" entry never shows through any
// accessor.
TEST (SignedPackage, ValidPackageGivesDescriptionAndEntriesButNeverTheDescriptionEntry)
{
    TempFolder temp;
    SignedPackage package (writePackage (temp / "p.q7rpkg", threeEntries, fullDescription()));
    ASSERT_TRUE (package.isValid());

    const auto& d = package.getDescription();
    EXPECT_EQ (d.product, "Brixolan");
    EXPECT_EQ (d.module, "Presets");
    EXPECT_EQ (d.type, "presets");
    EXPECT_EQ (d.name, "Factory");
    EXPECT_EQ (d.author, "Q7R");
    EXPECT_EQ (d.organization, "Q7R Group");
    EXPECT_EQ (d.revision, 7);
    ASSERT_TRUE (d.extraData.hasType ("Info"));
    EXPECT_EQ (d.extraData["colour"].toString(), "blue");
    EXPECT_EQ (d.extraData.getNumChildren(), 1);

    // Archive order, "__desc__" skipped everywhere.
    EXPECT_EQ (package.getEntryNames(), juce::StringArray ({"Knob.png", "docs/Main.q7rgui", "knob-large.png"}));
    // "k*.PNG" matches both "Knob.png" and "knob-large.png", so wildcard matching ignores case.
    EXPECT_EQ (package.listEntries ("k*.PNG"), juce::StringArray ({"Knob.png", "knob-large.png"}));
    // With 1 as the second argument only the first match in archive order comes back, although
    // "knob-large.png" also matches.
    EXPECT_EQ (package.listEntries ("*.png", 1), juce::StringArray ({"Knob.png"}));
    // Each "?" stands for exactly one character, so four of them match "Main".
    EXPECT_EQ (package.listEntries ("docs/????.q7rgui"), juce::StringArray ({"docs/Main.q7rgui"}));
    EXPECT_TRUE (package.listEntries ("__*").isEmpty());
    // The description entry cannot be read as a stream even by its exact name.
    EXPECT_EQ (package.createStream ("__desc__"), nullptr);
    EXPECT_FALSE (package.contains ("__desc__"));
    EXPECT_FALSE (package.contains ("__DESC__"));

    // Streams by exact name only; contains ignores case.
    auto stream = package.createStream ("Knob.png");
    ASSERT_NE (stream, nullptr);
    EXPECT_EQ (stream->readEntireStreamAsString(), "png bytes");
    // The lower-case name finds no stream, although contains accepts the upper-case one just
    // below.
    EXPECT_EQ (package.createStream ("knob.png"), nullptr);
    EXPECT_TRUE (package.contains ("KNOB.PNG"));
    EXPECT_FALSE (package.contains ("Knob"));
}

// An inner archive made with ZipFile::Builder directly has no description entry; it is still
// properly signed, so the package must be valid and its description must keep default values.
TEST (SignedPackage, AbsentDescriptionLeavesEmptyFields)
{
    TempFolder temp;
    juce::String error;
    // createContent always writes a description; an inner archive without one comes from other tools.
    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream ("a", 1, true), 0, "a.txt", juce::Time());
    juce::MemoryOutputStream inner;
    builder.writeToStream (inner, nullptr);
    const auto block = inner.getMemoryBlock();
    // The signature is computed over the same block that becomes the "content" entry, so
    // verification succeeds and only the missing description is tested.
    ASSERT_TRUE (PackageSigner::writeOuterArchive (temp / "p.q7rpkg",
                                                   block,
                                                   PackageSigner::sign (digestOf (block), buildKey()),
                                                   error));

    SignedPackage package (temp / "p.q7rpkg");
    ASSERT_TRUE (package.isValid());
    // Empty name, revision 0 and an invalid extraData tree are what an absent description leaves.
    EXPECT_EQ (package.getDescription().name, "");
    EXPECT_EQ (package.getDescription().revision, 0);
    EXPECT_FALSE (package.getDescription().extraData.isValid());
    EXPECT_EQ (package.getEntryNames(), juce::StringArray ({"a.txt"}));
}

// Each case writes the same content with a different "hash" text. Only the good signature, and the
// same digits with extra non-hex characters around them, may verify. Every refused package must
// then also hide its entries and description.
TEST (SignedPackage, BadSignaturesAndDamagedFilesGiveAnInvalidPackageThatFindsNothing)
{
    TempFolder temp;
    const auto content = contentOf (threeEntries);
    // The reference signature that every other case changes in one way.
    const auto goodSignature = PackageSigner::sign (digestOf (content), buildKey());
    const auto otherContent = contentOf ({entry ("Knob.png", "other bytes")});

    // Same value modulo n as the good signature, but not a canonical one: refused.
    juce::BigInteger shifted;
    // Parses the hex signature, then adds the modulus so the number changes while the value modulo
    // the modulus stays the same.
    shifted.parseString (goodSignature, 16);
    shifted += buildKey().modulus;

    struct Case
    {
        const char* what;
        juce::String hash;
        bool valid;
    };

    // In the second case "-0x" leaves the digit "0" once the "-" and "x" are dropped. The space,
    // CR and LF vanish too, so the remaining digits are a leading zero followed by the good
    // signature, which is the same number.
    const Case cases[] = {
        {"correct signature", goodSignature, true},
        {"non-hexadecimal characters are ignored",
         "-0x" + goodSignature.substring (0, 5) + " \r\n" + goodSignature.substring (5) + "\n",
         true},
        {"hash missing", {}, false},
        {"signed with another key", PackageSigner::sign (digestOf (content), foreignKey()), false},
        {"signed over different bytes", PackageSigner::sign (digestOf (otherContent), buildKey()), false},
        {"the digest itself instead of a signature", digestOf (content), false},
        {"no hexadecimal digits", "not a signature", false},
        {"zero", "0000", false},
        {"signature plus the modulus", shifted.toString (16), false},
    };

    // Each case gets its own file, named after its description, inside the temporary folder.
    for (auto& c : cases)
    {
        const auto file = temp / (juce::String (c.what) + ".q7rpkg");
        juce::String error;
        // A missing hash is written by leaving the hash text empty.
        ASSERT_TRUE (PackageSigner::writeOuterArchive (file, content, c.hash, error)) << error;

        SignedPackage package (file);
        // The description is streamed as the failure message, so a failing case names itself.
        EXPECT_EQ (package.isValid(), c.valid) << c.what;

        // Valid cases have already been covered in full by the first test; only the refused ones
        // are checked for emptiness here.
        if (!c.valid)
        {
            EXPECT_TRUE (package.getEntryNames().isEmpty()) << c.what;
            EXPECT_FALSE (package.contains ("Knob.png")) << c.what;
            EXPECT_EQ (package.createStream ("Knob.png"), nullptr) << c.what;
            EXPECT_EQ (package.getDescription().name, "") << c.what;
        }
    }
}

// Files that lack the outer archive's structure must be refused: a hash with no content, plain
// text, an empty file, a folder and a path that does not exist.
TEST (SignedPackage, FilesThatAreNotPackagesAreInvalid)
{
    TempFolder temp;
    const auto content = contentOf (threeEntries);
    const auto signature = PackageSigner::sign (digestOf (content), buildKey());

    // Only "hash", no "content".
    juce::ZipFile::Builder onlyHash;
    // The stream is given the signature's raw UTF-8 bytes and their length, and the final true
    // tells it to keep its own copy of the data.
    onlyHash.addEntry (new juce::MemoryInputStream (signature.toRawUTF8(), (size_t)signature.length(), true),
                       0,
                       "hash",
                       juce::Time());
    {
        juce::FileOutputStream out (temp / "only-hash.q7rpkg");
        onlyHash.writeToStream (out, nullptr);
    }

    (temp / "text.q7rpkg").replaceWithText ("this is not an archive");
    (temp / "empty.q7rpkg").create();
    (temp / "folder.q7rpkg").createDirectory();

    // A correctly signed "content" that is itself not an archive verifies but holds nothing.
    juce::MemoryBlock garbage ("garbage", 7);
    juce::String error;
    ASSERT_TRUE (PackageSigner::writeOuterArchive (temp / "garbage-content.q7rpkg",
                                                   garbage,
                                                   PackageSigner::sign (digestOf (garbage), buildKey()),
                                                   error));

    // None of these files holds a "content" entry that could be verified, so each must be invalid
    // and list nothing.
    for (auto name : {"only-hash.q7rpkg", "text.q7rpkg", "empty.q7rpkg", "folder.q7rpkg", "missing.q7rpkg"})
    {
        SignedPackage package (temp / name);
        EXPECT_FALSE (package.isValid()) << name;
        EXPECT_TRUE (package.getEntryNames().isEmpty()) << name;
    }

    // Here the signature matches, so only emptiness is checked: content that is not an archive
    // yields no names and no streams.
    SignedPackage garbagePackage (temp / "garbage-content.q7rpkg");
    EXPECT_TRUE (garbagePackage.getEntryNames().isEmpty());
    EXPECT_EQ (garbagePackage.createStream ("x"), nullptr);
}

// Builds the outer archive by hand at compression level 9, so the "content" entry is stored
// deflated. Verification must hash the inflated bytes that were signed.
TEST (SignedPackage, CompressedContentEntryVerifiesOverItsUncompressedBytes)
{
    TempFolder temp;
    const auto content = contentOf (threeEntries);
    const auto signature = PackageSigner::sign (digestOf (content), buildKey());

    juce::ZipFile::Builder builder;
    // Level 9 here, where writeOuterArchive is not used, is what makes this package different from
    // the others.
    builder.addEntry (new juce::MemoryInputStream (content, true), 9, "content", juce::Time());
    builder.addEntry (new juce::MemoryInputStream (signature.toRawUTF8(), (size_t)signature.length(), true),
                      9,
                      "hash",
                      juce::Time());
    {
        juce::FileOutputStream out (temp / "deflated.q7rpkg");
        builder.writeToStream (out, nullptr);
    }

    SignedPackage package (temp / "deflated.q7rpkg");
    ASSERT_TRUE (package.isValid());
    auto stream = package.createStream ("knob-large.png");
    ASSERT_NE (stream, nullptr);
    EXPECT_EQ (stream->readEntireStreamAsString(), "more bytes");
}

// Checks the case where the digest begins with zeros, which the public-key operation drops from
// the number it returns.
TEST (SignedPackage, SignatureCheckPadsTheDigestToThirtyTwoDigits)
{
    // A digest with leading zeros comes back from the public-key operation without them.
    const juce::String digest ("00000000000000000000000000abc123");
    const auto signature = PackageSigner::sign (digest, buildKey());
    // The 26 leading zeros must be restored so the result equals the 32-digit digest text exactly.
    EXPECT_EQ (SignedPackage::digestFromSignature (signature, SignedPackage::getBuiltInPublicKey()), digest);
    // Applying the wrong public key gives some other number, so a foreign signature can never
    // reproduce the digest.
    EXPECT_NE (SignedPackage::digestFromSignature (signature, foreignKey().getPublicKey()), digest);
}

// A package signed with buildKey only verifies if the program's built-in key is that key's public
// half.
TEST (SignedPackage, BuiltInKeyIsTheBuildKeysPublicHalfAndLargeEnough)
{
    EXPECT_EQ (SignedPackage::getBuiltInPublicKey(), buildKey().getPublicKey());
    // The modulus of the build key must be at least 2048 bits.
    EXPECT_GE (buildKey().getModulusBits(), 2048);
}

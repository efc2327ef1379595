/*
 * Tests PackageSkin, which reads a GUI skin from a signed package, and SkinsFolder, which finds
 * skin files by theme and size on disk. The skin tests write a package through SkinFixture, then
 * check document loading and the GUI version check. They also cover image and font caching, raw
 * text and data reads, and how a package with a bad signature behaves. A separate test feeds
 * malformed documents through loadDocument, and another checks how registerComponent treats names.
 * The SkinsFolder tests create empty placeholder files in a temporary tree and check discovery,
 * theme and size lookup, default choice and size labels.
 */
#include "PackageTestSupport.h"
#include "BinaryData.h"
#include "parameters/BrixolanParameterManager.h"
#include "skin/PackageSkin.h"
#include "skin/SkinsFolder.h"
#include "tests/state/PathologicalDocuments.h"

using namespace packagetest;

namespace
{
// Encodes a fully transparent image of the given size as PNG, with only the top-left pixel set to
// red so decoded copies can be checked pixel by pixel.
juce::MemoryBlock pngBytes (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.setPixelAt (0, 0, juce::Colours::red);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// Returns a minimal editor document carrying a fixed id, the application name, the given gui_ver
// text and a marker attribute that tells otherwise equal documents apart.
juce::String editorDocument (const juce::String& guiVersion, const juce::String& marker = "first")
{
    // The id and application are the values the version test expects back from getId and
    // getApplication.
    return "<?xml version=\"1.0\"?>\n<PluginEditor id=\"{4d3c2b1a-0000-4000-8000-00000000abcd}\" gui_ver=\""
           + guiVersion + "\" application=\"Brixolan\" marker=\"" + marker
           + "\"><Panel name=\"root\" width=\"1200\"/></PluginEditor>";
}

// Each test gets a fresh temporary folder and a parameter manager that the skins are built with.
struct SkinFixture : public ::testing::Test
{
    TempFolder temp;
    BrixolanParameterManager parameters;

    // Writes the entries into "skin.q7rskin", signed with the build key, and opens that file as a
    // skin. A second call overwrites the same file.
    std::unique_ptr<PackageSkin> makeSkin (const std::vector<PackageSigner::Entry>& entries)
    {
        return std::make_unique<PackageSkin> (writePackage (temp / "skin.q7rskin", entries), parameters);
    }
};

/** Counts the components the factory reported. */
struct CountingSkin : public PackageSkin
{
    using PackageSkin::PackageSkin;
    // Counts every componentCreated callback, including those for components whose registration is
    // refused.
    void componentCreated (juce::Component*) override { ++created; }
    int created = 0;
};
} // namespace

// Five entries: two valid editor documents, a malformed one, one with the wrong root element, and
// a valid editor document whose extension is .xml.
TEST_F (SkinFixture, LoadDocumentPicksFirstNamedOrNothing)
{
    const auto code = juce::String::toHexString (Skin::getCodeGuiVersion());
    auto skin = makeSkin ({entry ("layout/Main.q7rgui", editorDocument (code, "first")),
                           entry ("Second.q7rgui", editorDocument (code, "second")),
                           entry ("Broken.q7rgui", "<PluginEditor><Panel></PluginEditor>"),
                           entry ("Other.q7rgui", "<SomethingElse gui_ver=\"" + code + "\"/>"),
                           entry ("Stray.xml", editorDocument (code, "stray"))});

    // An empty name takes the first editor document in archive order, here the one inside
    // "layout/".
    EXPECT_EQ (skin->loadDocument ({})["marker"].toString(), "first");
    // A name selects exactly that document, even when it is not the first.
    EXPECT_EQ (skin->loadDocument ("Second.q7rgui")["marker"].toString(), "second");

    // Attributes keep their text and children are kept.
    const auto doc = skin->loadDocument ("Second.q7rgui");
    EXPECT_TRUE (doc.hasType ("PluginEditor"));
    EXPECT_EQ (doc.getChild (0).getType().toString(), "Panel");
    // "width" stays the string "1200" and is not turned into a number.
    EXPECT_TRUE (doc.getChild (0)["width"].isString());

    // Each of these must fail. The name "second.q7rgui" fails because document names are matched
    // with case. "Stray.xml" fails even though its text is a valid editor document.
    for (auto name : {"Missing.q7rgui", "second.q7rgui", "Broken.q7rgui", "Other.q7rgui", "Stray.xml"})
        EXPECT_FALSE (skin->loadDocument (name).isValid()) << name;
}

// The code's GUI version is a number, and the gui_ver attribute is compared with it as hex text.
TEST_F (SkinFixture, GuiVersionCheckAcceptsOnlyThePackedCodeVersion)
{
    const auto code = Skin::getCodeGuiVersion();
    // Packs the version as major times 65536 plus minor times 256 plus patch: 1.0.33 gives 65569,
    // which is "10021" in hex.
    EXPECT_EQ (code, 1 * 65536 + 0 * 256 + 33);

    struct Case
    {
        juce::String guiVersion;
        bool accepted;
        juce::String error;
    };

    // Hex text with or without "0x" and in either case is accepted. The dotted form "1.0.33" and
    // an empty value count as older than the code, and "10022" counts as newer.
    const Case cases[] = {
        {juce::String::toHexString (code), true, {}},
        {"0x" + juce::String::toHexString (code).toUpperCase(), true, {}},
        {"1.0.33", false, "Skin is not compatible. Skin is older than current code."},
        {juce::String::toHexString (code + 1), false, "Skin is not compatible. Current code is older than skin."},
        {"", false, "Skin is not compatible. Skin is older than current code."},
    };

    // Each case rewrites the one skin file and opens a new skin from it.
    for (auto& c : cases)
    {
        auto skin = makeSkin ({entry ("Main.q7rgui", editorDocument (c.guiVersion))});
        // openGuiDocument runs the version check, which loadDocument does not, and records the
        // result in getLastError.
        const auto tree = skin->openGuiDocument ({});
        EXPECT_EQ (tree.isValid(), c.accepted) << c.guiVersion;
        // An accepted document leaves the last error empty.
        EXPECT_EQ (skin->getLastError(), c.error) << c.guiVersion;
        // The application and id are read from the document even when the version is refused.
        EXPECT_EQ (skin->getApplication(), "Brixolan");
        EXPECT_EQ (skin->getId().toDashedString(), "4d3c2b1a-0000-4000-8000-00000000abcd");
    }

    // A document that cannot be loaded leaves the last error as it was.
    auto skin = makeSkin ({entry ("Main.q7rgui", editorDocument ("1.0.33"))});
    // The first call sets the error; the second, with a missing name, must leave it unchanged.
    EXPECT_FALSE (skin->openGuiDocument ({}).isValid());
    EXPECT_FALSE (skin->openGuiDocument ("Missing.q7rgui").isValid());
    EXPECT_EQ (skin->getLastError(), "Skin is not compatible. Skin is older than current code.");
}

// Checks the image cache: decoded images are cached and shared, a missing entry is never cached,
// and an entry that fails to decode is cached.
TEST_F (SkinFixture, ImagesAreDecodedOnceAndMissingOnesAreNotCached)
{
    auto skin = makeSkin ({entry ("knob.png", pngBytes (3, 2)), entry ("notes.txt", "not a picture")});

    auto image = skin->getImage ("knob.png");
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 3);
    // One decode leaves one cache entry.
    EXPECT_EQ (skin->getNumCachedImages(), 1);
    // The same shared bitmap comes back.
    EXPECT_EQ (skin->getImage ("knob.png").getPixelData(), image.getPixelData());

    // A name that is not in the package adds nothing to the cache, however often it is asked for.
    EXPECT_FALSE (skin->getImage ("missing.png").isValid());
    EXPECT_FALSE (skin->getImage ("missing.png").isValid());
    EXPECT_EQ (skin->getNumCachedImages(), 1);

    // The text entry exists but does not decode, so an invalid image is cached for it and the
    // count rises to 2.
    EXPECT_FALSE (skin->getImage ("notes.txt").isValid());
    EXPECT_EQ (skin->getNumCachedImages(), 2);

    // Images outlive the skin.
    skin.reset();
    // The bitmap is shared by reference, so the image taken earlier still shows its red pixel
    // after the skin is gone.
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red);
}

// Twelve valid PNGs of widths 1 to 12, one ".png" entry that is not a PNG, and a text file.
TEST_F (SkinFixture, PreloadingDecodesEveryPictureOnceAndKeepsWhatIsCached)
{
    std::vector<PackageSigner::Entry> entries{entry ("notes.txt", "not a picture"), entry ("broken.png", "no PNG")};

    for (int i = 0; i < 12; ++i)
        entries.push_back (entry ("images/strip" + juce::String (i) + ".png", pngBytes (i + 1, 2)));

    auto skin = makeSkin (entries);
    // Decoding one image before preloading shows whether preloadImages keeps it or decodes it
    // again.
    const auto decodedBefore = skin->getImage ("images/strip3.png");
    skin->preloadImages();

    // Twelve pictures and the broken one, remembered as not a picture; the text is no picture at all.
    EXPECT_EQ (skin->getNumCachedImages(), 13);
    // The same pixel data as before the preload, so the cached image was kept.
    EXPECT_EQ (skin->getImage ("images/strip3.png").getPixelData(), decodedBefore.getPixelData());
    EXPECT_FALSE (skin->getImage ("broken.png").isValid());

    for (int i = 0; i < 12; ++i)
    {
        const auto image = skin->getImage ("images/strip" + juce::String (i) + ".png");
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), i + 1);
        EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red);
    }

    // Reading all twelve again adds nothing, so every one came from the cache.
    EXPECT_EQ (skin->getNumCachedImages(), 13);
}

// Checks that fonts, text and raw data are read from the package. Fonts are loaded from the
// embedded DejaVu Sans file, and the text contains a two-byte UTF-8 character.
TEST_F (SkinFixture, FontsTextsAndDataComeFromThePackage)
{
    juce::MemoryBlock fontData (BinaryData::DejaVuSans_ttf, (size_t)BinaryData::DejaVuSans_ttfSize);
    auto skin = makeSkin ({entry ("fonts/Sans.ttf", fontData),
                           entry ("readme.txt", juce::String (juce::CharPointer_UTF8 ("h\xc3\xa9llo")))});

    auto font = skin->getFont ("fonts/Sans.ttf");
    EXPECT_EQ (font.getTypefaceName(), "DejaVu Sans");
    // A second request returns the same typeface object, so the font is loaded once and cached.
    EXPECT_EQ (skin->getFont ("fonts/Sans.ttf").getTypefacePtr(), font.getTypefacePtr());
    // Known ignoring case but read by exact name: no bytes, so the default font.
    EXPECT_EQ (skin->getFont ("FONTS/SANS.TTF").getTypefaceName(), juce::Font().getTypefaceName());
    EXPECT_EQ (skin->getFont ("missing.ttf").getTypefaceName(), juce::Font().getTypefaceName());

    EXPECT_EQ (skin->readText ("readme.txt"), juce::String (juce::CharPointer_UTF8 ("h\xc3\xa9llo")));
    // A missing text entry reads as an empty string.
    EXPECT_EQ (skin->readText ("missing.txt"), "");
    // hasResource ignores case but never reports the hidden description entry.
    EXPECT_TRUE (skin->hasResource ("README.TXT"));
    EXPECT_FALSE (skin->hasResource ("__desc__"));

    juce::MemoryBlock block ("ab", 2);
    // readData appends to the block. The two bytes already there plus the text's six UTF-8 bytes
    // give 8.
    skin->readData ("readme.txt", block);
    EXPECT_EQ (block.getSize(), 2 + 6u);
    // A missing entry leaves the block as it was.
    skin->readData ("missing.txt", block);
    EXPECT_EQ (block.getSize(), 2 + 6u);
}

// The package is signed with the foreign key, so it is refused, and its document would have passed
// the version check.
TEST_F (SkinFixture, InvalidPackageFindsNothing)
{
    const auto file =
        writePackage (temp / "skin.q7rskin", {entry ("Main.q7rgui", editorDocument ("10021"))}, {}, foreignKey());
    PackageSkin skin (file, parameters);
    EXPECT_FALSE (skin.hasResource ("Main.q7rgui"));
    EXPECT_FALSE (skin.loadDocument ({}).isValid());
    EXPECT_FALSE (skin.openGuiDocument ({}).isValid());
    // Nothing could be opened, so no version check ran and the last error stays empty.
    EXPECT_EQ (skin.getLastError(), "");
    EXPECT_FALSE (skin.getImage ("x.png").isValid());
}

// Packs every pathological document, named by its index, into one validly signed skin and checks
// that loadDocument returns for each of them. It must give a valid tree exactly for the
// well-formed ones.
TEST (HostileInput, SkinDocumentReaderReturnsOnPathologicalDocuments)
{
    // Skins come from anywhere; a signature says who packed one, not that its documents are sound.
    TempFolder temp;
    BrixolanParameterManager parameters;
    // Each document carries its text, whether it is well-formed, and a description used as the
    // failure message.
    const auto documents = PathologicalDocuments::all ("PluginEditor");
    std::vector<PackageSigner::Entry> entries;

    for (size_t i = 0; i < documents.size(); ++i)
        entries.push_back (entry (juce::String ((int)i) + ".q7rgui", documents[i].text));

    PackageSkin skin (writePackage (temp / "skin.q7rskin", entries), parameters);

    for (size_t i = 0; i < documents.size(); ++i)
        EXPECT_EQ (skin.loadDocument (juce::String ((int)i) + ".q7rgui").isValid(), documents[i].wellFormed)
            << documents[i].what;
}

// Checks registerComponent: for each name the first component wins, and a component registered
// again under a new name keeps its first registration.
TEST_F (SkinFixture, DuplicateComponentNamesKeepTheFirst)
{
    // The skin file does not exist, since component registration does not need any package
    // content.
    CountingSkin skin (temp / "none.q7rskin", parameters);
    juce::Component first, second, unnamed, renamed;
    const auto named = [] (const juce::String& name)
    {
        juce::ValueTree element ("Button");
        element.setProperty ("name", name, nullptr);
        return element;
    };

    skin.registerComponent (named ("play"), &first);
    // A second "play" is refused: the lookup still finds the first one, and the refused component
    // gets no component ID.
    skin.registerComponent (named ("play"), &second);
    skin.registerComponent (juce::ValueTree ("Panel"), &unnamed);
    // An already registered component cannot be registered under a second name; it keeps "play" as
    // its ID.
    skin.registerComponent (named ("again"), &first);

    EXPECT_EQ (skin.findComponent ("play"), &first);
    EXPECT_EQ (first.getComponentID(), "play");
    EXPECT_EQ (second.getComponentID(), "");
    // An element without a name attribute registers under the empty name.
    EXPECT_EQ (skin.findComponent (""), &unnamed);
    EXPECT_EQ (skin.findComponent ("again"), nullptr);
    EXPECT_EQ (skin.findComponent<juce::Component> ("play"), &first);
    // The typed lookup returns null because the component stored under "play" is not a Button.
    EXPECT_EQ (skin.findComponent<juce::Button> ("play"), nullptr);
    // componentCreated ran once for each of the four calls, including the refused ones.
    EXPECT_EQ (skin.created, 4);
}

//==============================================================================
TEST (SkinsFolder, FindsSkinsOneLevelDeepAndFallsBack)
{
    TempFolder temp;
    const auto skins = temp / "Skins";

    for (auto path : {"1200.q7rskin",
                      "_base_.q7rskin",
                      "Dark/1800.q7rskin",
                      "Dark/large.q7rskin",
                      "Dark/deeper/900.q7rskin",
                      "Light/notes.txt"})
        skins.getChildFile (path).create();

    // Only the skin files at the top level and one folder down count: 1200, _base_, Dark/1800 and
    // Dark/large. The file in Dark/deeper and the text file are left out.
    auto found = SkinsFolder::findSkins (skins);
    ASSERT_EQ (found.size(), 4);
    // Skins at the top level belong to the theme ".".
    EXPECT_EQ (SkinsFolder::getThemes (found), juce::StringArray ({".", "Dark"}));
    // The theme name is matched ignoring case, so "dark" finds Dark's two sizes.
    EXPECT_EQ (SkinsFolder::getSizes (found, "dark").size(), 2);
    EXPECT_EQ (SkinsFolder::getSkinFile (skins, {"Dark", "1800"}), skins.getChildFile ("Dark/1800.q7rskin"));
    EXPECT_EQ (SkinsFolder::getSkinFile (skins, {".", "1200"}), skins.getChildFile ("1200.q7rskin"));

    SkinId chosen;
    // An empty theme means ".", and the 1200 skin matches the requested 1200.
    ASSERT_TRUE (SkinsFolder::chooseDefault (found, {}, 1200, chosen));
    EXPECT_EQ (chosen.size, "1200");
    ASSERT_TRUE (SkinsFolder::chooseDefault (found, "DARK", 1800, chosen));
    EXPECT_EQ (chosen.theme, "Dark");
    // No skin has size 1000, so the fallback "_base_" is chosen.
    ASSERT_TRUE (SkinsFolder::chooseDefault (found, {}, 1000, chosen));
    EXPECT_EQ (chosen.size, "_base_");

    // Once "_prototype_" exists it is chosen over "_base_" for the same request.
    skins.getChildFile ("_prototype_.q7rskin").create();
    found = SkinsFolder::findSkins (skins);
    ASSERT_TRUE (SkinsFolder::chooseDefault (found, {}, 1000, chosen));
    EXPECT_EQ (chosen.size, "_prototype_");
}

// A skin that exists only in another theme is not chosen for the default theme, and a folder that
// does not exist gives no skin either.
TEST (SkinsFolder, OnlyAnotherThemeMeansNoSkin)
{
    TempFolder temp;
    const auto skins = temp / "Skins";
    skins.getChildFile ("Dark/1200.q7rskin").create();

    SkinId chosen;
    EXPECT_FALSE (SkinsFolder::chooseDefault (SkinsFolder::findSkins (skins), {}, 1200, chosen));
    EXPECT_FALSE (SkinsFolder::chooseDefault (SkinsFolder::findSkins (temp / "Missing"), {}, 1200, chosen));
    EXPECT_EQ (SkinsFolder::getNotFoundMessage (skins),
               "Plugin skins not found in directory:\n" + skins.getFullPathName() + "\nPlease reinstall to repair.");
}

// Three folders are searched. Skins are listed starting from the last folder, and a skin file is
// looked up in the first folder that holds it.
TEST (SkinsFolder, SeveralFoldersListTheLastFolderFirstAndTheFirstFolderThatHoldsASkinNamesItsFile)
{
    TempFolder temp;
    const juce::Array<juce::File> folders{temp / "user", temp / "machine", temp / "bundle"};

    for (auto path : {"bundle/1200.q7rskin", "bundle/Dark/1200.q7rskin", "machine/1800.q7rskin", "user/dark/1200.q7rskin"})
        (temp / path).create();

    const auto found = SkinsFolder::findSkins (folders);
    // The user's "dark/1200" and the bundle's "Dark/1200" are one skin, since theme names ignore
    // case.
    ASSERT_EQ (found.size(), 3) << "the user's dark/1200 is the bundle's Dark/1200";
    EXPECT_TRUE (found[2].matches ({".", "1800"}));
    // The user folder comes first in the list, so its file is returned even though its folder name
    // is spelled differently.
    EXPECT_EQ (SkinsFolder::findSkinFile (folders, {"Dark", "1200"}), temp / "user/dark/1200.q7rskin");
    EXPECT_EQ (SkinsFolder::findSkinFile (folders, {".", "1200"}), temp / "bundle/1200.q7rskin");
    EXPECT_EQ (SkinsFolder::findSkinFile (folders, {".", "900"}), juce::File());
    EXPECT_EQ (SkinsFolder::getNotFoundMessage (folders),
               "Plugin skins not found in directory:\n" + folders[0].getFullPathName() + "\n"
                   + folders[1].getFullPathName() + "\n" + folders[2].getFullPathName()
                   + "\nPlease reinstall to repair.");
}

// Checks size labels against a base width of 1200.
TEST (SkinsFolder, SizeLabels)
{
    // A numeric size becomes a percentage of the base: 1800 gives 150%, and 1000 gives 83.3, shown
    // as "83%". Non-numeric sizes and "0900" are returned unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"1800", "150%"},
        {"1200", "100%"},
        {"1000", "83%"},
        {"large", "large"},
        {"0900", "0900"},
        {"_base_", "_base_"},
    };

    for (auto& [size, label] : cases)
        EXPECT_EQ (SkinsFolder::getSizeLabel (size, 1200), label) << size;
}

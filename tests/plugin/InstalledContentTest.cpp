// Where the plug-in finds its skins and factory presets (the per-user and machine-wide data folders, then the
// content its own bundle carries), and what the editor shows when no skin can be loaded at all.
#include "editor/EditorTestSupport.h"
#include "packages/PackageTestSupport.h"

#include "editor/ContentReport.h"
#include "presets/ContentSource.h"
#include "presets/PresetSources.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

using namespace editortest;

namespace
{
/** The three content folders of a ScratchPlugin: per-user, machine-wide and the bundle beside its module. */
struct ContentFolders
{
    // The expected folders are built from base the same way the tests expect DataFolders to build
    // them from the roots under base. The tests compare against these paths directly, so both
    // layouts must change together.
    explicit ContentFolders (const juce::File& base)
        : user (base.getChildFile ("user").getChildFile (DataFolders::companyFolderName).getChildFile ("Brixolan"))
        , machine (base.getChildFile ("common").getChildFile (DataFolders::companyFolderName).getChildFile ("Brixolan"))
        , bundle (base.getChildFile ("module").getChildFile (DataFolders::bundledContentFolderName))
    {
    }

    // The folders are only paths. Nothing here creates them; each test creates the ones it needs,
    // and the others stay absent.
    juce::File user, machine, bundle;
};

// Links rather than copies the shipped skins into a content folder, so the folder gets a "Skins"
// entry that points at shippedSkins().
void linkShippedSkins (const juce::File& contentFolder)
{
    // The link needs its parent to exist. The result is not checked here because a missing folder
    // would make the link step fail anyway.
    contentFolder.createDirectory();
    // The true overwrites an existing "Skins" entry. A failing ASSERT here returns only from this
    // helper, and the calling test goes on.
    ASSERT_TRUE (shippedSkins().createSymbolicLink (contentFolder.getChildFile ("Skins"), true));
}

/** Pixels of the image whose brightness is above the level. */
int countBrightPixels (const juce::Image& image, juce::Rectangle<int> area, float level)
{
    // Counts pixels over the half-open area, row by row. For example, a 10 by 2 area checks 20
    // pixels.
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > level)
                ++count;

    return count;
}

/** Waits until the notice's "Retry" click (delivered asynchronously) has loaded a skin. */
bool clickRetry (ScratchPlugin& scratch)
{
    // The caller must have made the editor show the no-skin notice, since getNoSkinNotice() is
    // dereferenced without a check.
    auto& editor = scratch.getEditor();
    editor.getNoSkinNotice()->getRetryButton().triggerClick();
    // Returns whatever pumpUntil reports about a root component appearing after the click is
    // handled.
    return pumpUntil ([&editor] { return editor.getRootComponent() != nullptr; });
}
} // namespace

// Checks the order and choice of bundled-content candidates for module paths in a plug-in bundle,
// a standalone folder and a bin/share layout.
TEST (InstalledContent, BundledContentIsTheFirstResourcesFolderBesideTheModule)
{
    struct Case
    {
        // The module path is relative to the case's temporary folder and need not exist.
        const char* module;
        // These folders are created before the search. Any other candidate stays absent.
        std::vector<const char*> existing;
        const char* expected; // empty: none
    };

    // For example, in the fifth case both candidates exist, and bin/Resources wins because it is
    // the first directory in candidate order.
    const Case cases[] = {
        {"lv2/Brixolan.lv2/Brixolan.so", {"lv2/Brixolan.lv2/Resources"}, "lv2/Brixolan.lv2/Resources"},
        {"vst3/Brixolan.vst3/Contents/x86_64-linux/Brixolan.so",
         {"vst3/Brixolan.vst3/Contents/Resources"},
         "vst3/Brixolan.vst3/Contents/Resources"},
        {"Standalone/Brixolan", {"Standalone/Resources"}, "Standalone/Resources"},
        {"local/bin/brixolan", {"local/share/brixolan"}, "local/share/brixolan"},
        // The folder beside the program wins over the shared one.
        {"local/bin/brixolan", {"local/share/brixolan", "local/bin/Resources"}, "local/bin/Resources"},
        // A file of that name is no content folder.
        {"Standalone/Brixolan", {}, ""},
    };

    // Each case gets a fresh temporary folder, so folders made for one case cannot satisfy
    // another.
    for (const auto& c : cases)
    {
        packagetest::TempFolder temp;

        // createDirectory also makes the missing parent folders.
        for (auto* folder : c.existing)
            ASSERT_TRUE ((temp / folder).createDirectory());

        if (c.existing.empty())
        {
            // Only the last case has no folders. Here the candidate path is taken by a plain file,
            // which must not be accepted.
            ASSERT_TRUE ((temp / "Standalone/Resources").create());
        }

        // A default File stands for "no content folder found".
        juce::File found;

        // Picks the first candidate that is a directory, in the order the candidates are returned,
        // so the returned order is what this test checks.
        for (auto& candidate : DataFolders::getBundledContentCandidates (temp / c.module, "Brixolan"))
            if (candidate.isDirectory())
            {
                found = candidate;
                break;
            }

        // An empty expected path maps to a default File, which matches an unchanged found.
        EXPECT_EQ (found, juce::String (c.expected).isEmpty() ? juce::File() : temp / c.expected) << c.module;
    }
}

TEST (InstalledContent, TheLoadedModuleIsFoundFromOurOwnCodeNotTheWorkingFolder)
{
    // The working folder is process-wide, so it is restored before any check can fail.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    // With the root folder as the working folder, a lookup that went by relative paths would not
    // find the test program.
    juce::File ("/").setAsCurrentWorkingDirectory();
    const auto module = DataFolderRoots::findLoadedModule();
    previous.setAsCurrentWorkingDirectory();

    // This test program holds the shared code; the kernel's name for it has its links resolved.
    EXPECT_EQ (module, juce::File ("/proc/self/exe").getLinkedTarget());
    // The result must be an existing file, not a folder or a link path.
    EXPECT_TRUE (module.existsAsFile());
}

TEST (InstalledContent, ContentFoldersAreSearchedUserThenMachineThenBundle)
{
    // Gives the test its own folder, so the searched paths can be compared exactly.
    packagetest::TempFolder scratch;
    // While roots lives, DataFolders built here resolve their roots under scratch.folder.
    // ContentFolders relies on that layout.
    ScopedDataFolderRoots roots (scratch.folder);
    const ContentFolders folders (scratch.folder);

    {
        // The bundle folder does not exist yet at this point.
        DataFolders withoutBundle ("Brixolan", {});
        const auto searched = withoutBundle.getContentFolders();
        // ASSERT_GE rather than an exact size, because the candidates that do not exist are still
        // listed.
        ASSERT_GE (searched.size(), 3);
        EXPECT_EQ (searched[0], folders.user);
        EXPECT_EQ (searched[1], folders.machine);
        EXPECT_TRUE (searched.contains (folders.bundle)) << "the candidates are reported as searched";
        // No bundled folder is reported while none of the candidates is a directory.
        EXPECT_EQ (withoutBundle.getBundledContentFolder(), juce::File());
    }

    // The DataFolders below is built after this, so the search sees the new folder.
    ASSERT_TRUE (folders.bundle.createDirectory());
    // Once the bundle folder exists, the list is exactly three folders, with the user folder
    // first.
    DataFolders withBundle ("Brixolan", {});
    EXPECT_EQ (withBundle.getContentFolders(),
               (juce::Array<juce::File>{folders.user, folders.machine, folders.bundle}));
    EXPECT_EQ (withBundle.getBundledContentFolder(), folders.bundle);
}

TEST (InstalledContent, FactoryPresetsComeFromTheFirstContentFolderThatHasAPackage)
{
    // No skins are installed, so the test depends only on the preset packages placed below.
    ScratchPlugin scratch (ScratchPlugin::Skins::none);
    const ContentFolders folders (scratch.base);
    ASSERT_TRUE (folders.bundle.getChildFile ("Presets").createDirectory());
    // The factory package is copied under the name the search looks for in each Presets folder.
    ASSERT_TRUE (juce::File (BRIXOLAN_TEST_FACTORY_PACKAGE)
                     .copyFileTo (folders.bundle.getChildFile ("Presets").getChildFile ("Presets.q7rpkg")));

    {
        // A new processor is made at each stage, so each one reads the folders as they are at that
        // point.
        PluginAudioProcessor bundled;
        auto* factory = bundled.getPlugin().getContentSource ("Factory");
        ASSERT_NE (factory, nullptr) << "the bundle's package alone gives the factory presets";
        // More than 10 items shows the bundled factory package was read, and not an empty
        // stand-alone source.
        EXPECT_GT (factory->getItems().size(), 10);
    }

    // A foreign package in the machine-wide folder does not hide the bundled one.
    const auto preset =
        juce::File (BRIXOLAN_TEST_SOURCE_DIR "/resources/factory-presets/Acid Sequence.bxprs").loadFileAsString();
    ASSERT_TRUE (folders.machine.getChildFile ("Presets").createDirectory());
    // Written with packagetest::foreignKey(), so the package should be refused and the search
    // should go on to the bundle.
    packagetest::writePackage (folders.machine.getChildFile ("Presets").getChildFile ("Presets.q7rpkg"),
                               {packagetest::entry ("Foreign.bxprs", preset)},
                               {},
                               packagetest::foreignKey());
    {
        PluginAudioProcessor shadowed;
        auto* factory = shadowed.getPlugin().getContentSource ("Factory");
        ASSERT_NE (factory, nullptr);
        // The count is unchanged, so the bundle's package still supplies the presets.
        EXPECT_GT (factory->getItems().size(), 10);
    }

    // A package in the user's folder replaces the bundled one.
    ASSERT_TRUE (folders.user.getChildFile ("Presets").createDirectory());
    // Written without a foreign key, so this package is accepted and holds just one entry.
    packagetest::writePackage (folders.user.getChildFile ("Presets").getChildFile ("Presets.q7rpkg"),
                               {packagetest::entry ("Only One.bxprs", preset)});

    PluginAudioProcessor overridden;
    auto* factory = overridden.getPlugin().getContentSource ("Factory");
    ASSERT_NE (factory, nullptr);
    // ASSERT before indexing, so [0] below is never out of range.
    ASSERT_EQ (factory->getItems().size(), 1);
    // The item name is the entry's file name without ".bxprs".
    EXPECT_EQ (factory->getItems()[0]->name, "Only One");
}

TEST (InstalledContent, TheEditorLoadsTheBundledSkinsAndAUsersSkinOverridesThem)
{
    {
        ScratchPlugin scratch (ScratchPlugin::Skins::none);
        const ContentFolders folders (scratch.base);
        // The bundle is the only folder with skins, so any skin that loads must come from it.
        linkShippedSkins (folders.bundle);

        auto& editor = scratch.getEditor();
        // The root component is checked only after the window opens.
        scratch.openWindow();
        ASSERT_NE (editor.getRootComponent(), nullptr);
        EXPECT_TRUE (editor.getCurrentSkin().matches ({".", "1180"}));
        // Checks where the loaded skin came from, not just its id.
        EXPECT_TRUE (editor.getSkinFile (editor.getCurrentSkin()).isAChildOf (folders.bundle));
        EXPECT_EQ (editor.getSkinErrorAlert(), nullptr);
        EXPECT_EQ (editor.getNoSkinNotice(), nullptr);

        // The report text is matched line by line, including its trailing newline.
        const auto report = ContentReport::describe (editor);
        EXPECT_TRUE (report.contains ("skin: ./1180\n")) << report;
        EXPECT_TRUE (report.contains ("bundled content: " + folders.bundle.getFullPathName() + "\n")) << report;
    }

    // The user's "1180" (here the shipped 1475 under that name) is the one shown: it is 1475 pixels wide.
    ScratchPlugin scratch (ScratchPlugin::Skins::none);
    // A new scratch plug-in, so nothing from the first block carries over.
    const ContentFolders folders (scratch.base);
    linkShippedSkins (folders.bundle);
    ASSERT_TRUE (folders.user.getChildFile ("Skins").createDirectory());
    // Puts the 1475 skin under the id "1180" in the user folder, so the width tells which copy
    // loaded.
    ASSERT_TRUE (
        shippedSkins().getChildFile ("1475.q7rskin").copyFileTo (folders.user.getChildFile ("Skins/1180.q7rskin")));

    auto& editor = scratch.getEditor();
    scratch.openWindow();
    ASSERT_NE (editor.getRootComponent(), nullptr);
    EXPECT_TRUE (editor.getCurrentSkin().matches ({".", "1180"}));
    // 1475 rather than 1180 shows the user's copy was loaded.
    EXPECT_EQ (editor.getWidth(), 1475);
    // The same count as the shipped set shows the user's "1180" replaced the bundled entry instead
    // of adding a second one.
    EXPECT_EQ (editor.getSkins().size(), SkinsFolder::findSkins (shippedSkins()).size()) << "one entry per skin id";
}

TEST (InstalledContent, AForeignSkinInTheMachineWideFolderDoesNotHideTheBundledOne)
{
    ScratchPlugin scratch (ScratchPlugin::Skins::none);
    const ContentFolders folders (scratch.base);
    linkShippedSkins (folders.bundle);
    // The test treats scratch.skinsFolder as the machine-wide Skins folder, which is searched
    // before the bundle.
    const auto foreign = scratch.skinsFolder.getChildFile ("1180.q7rskin");
    // The package declares a 10-pixel panel, so if it were accepted the editor width would be 10.
    packagetest::writePackage (
        foreign,
        {packagetest::entry ("Editor.q7rgui", "<PluginEditor><Panel width=\"10\"/></PluginEditor>")},
        {},
        packagetest::foreignKey());

    auto& editor = scratch.getEditor();
    scratch.openWindow();
    ASSERT_NE (editor.getRootComponent(), nullptr);
    EXPECT_TRUE (editor.getCurrentSkin().matches ({".", "1180"}));
    // A width of 1180 shows the bundled skin was used instead of the foreign copy.
    EXPECT_EQ (editor.getWidth(), 1180);
    EXPECT_TRUE (editor.getSkinFile (editor.getCurrentSkin()).isAChildOf (folders.bundle));

    // The refused copy is named in the alert.
    ASSERT_NE (editor.getSkinErrorAlert(), nullptr);
    EXPECT_TRUE (editor.getSkinErrorAlert()->getMessage().startsWith ("Bad signature: "));
    // The alert message ends with the path of the refused file, on its own line.
    EXPECT_TRUE (editor.getSkinErrorAlert()->getMessage().endsWith ("\n" + foreign.getFullPathName()));
}

TEST (InstalledContent, WithoutSkinsTheEditorPaintsWhatIsWrongAndTheAlertSurvivesTheHostAttachingTheWindow)
{
    ScratchPlugin scratch (ScratchPlugin::Skins::none);
    const ContentFolders folders (scratch.base);
    auto& editor = scratch.getEditor();
    // The alert exists even before any window is opened.
    ASSERT_NE (editor.getSkinErrorAlert(), nullptr);
    EXPECT_EQ (editor.getSkinErrorAlert()->getWindowTitle(), "Skin error");

    // The host opens its window: the wrapper adopts the editor, then the host puts the wrapper in its window.
    juce::Component hostWindow;
    hostWindow.setSize (1000, 800);
    // openWindow gives the wrapper, which is attached to the host's component only after it
    // exists, as a host would do.
    auto& wrapper = scratch.openWindow();
    hostWindow.addAndMakeVisible (wrapper);

    auto* alert = editor.getSkinErrorAlert();
    ASSERT_NE (alert, nullptr) << "the alert is closed by the host attaching the window";
    EXPECT_TRUE (editor.isShown (*alert));
    EXPECT_TRUE (alert->isVisible());
    EXPECT_EQ (alert->getParentComponent(), &editor);
    // With no skin loaded, the editor keeps an 800 by 600 size at the origin.
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 800, 600));

    auto* notice = editor.getNoSkinNotice();
    ASSERT_NE (notice, nullptr);
    EXPECT_TRUE (notice->isVisible());
    // The notice fills the whole editor.
    EXPECT_EQ (notice->getBounds(), editor.getLocalBounds());
    EXPECT_TRUE (notice->getText().startsWith (SkinProblems::headline));

    // The user and bundle folders have no Skins folder at all. The machine-wide one exists but
    // holds no packages.
    const std::pair<juce::File, const char*> searched[] = {{folders.user, "missing"},
                                                           {folders.machine, "no skin packages"},
                                                           {folders.bundle, "missing"}};

    // Each searched folder is listed as its Skins path, two spaces, and its state in parentheses.
    for (auto& [content, state] : searched)
        EXPECT_TRUE (
            notice->getText().contains (content.getChildFile ("Skins").getFullPathName() + "  (" + state + ")"))
            << notice->getText();

    // On screen: the notice's text, light on its dark background, above the alert and beside it; never black.
    const auto image = wrapper.createComponentSnapshot (wrapper.getLocalBounds(), false, 1.0f);
    // The editor sits at the wrapper's origin, so the alert's bounds in the editor are also
    // snapshot coordinates.
    const auto alertArea = alert->getBoundsInParent();
    // The band above the alert, inset 16 pixels left and right and 8 pixels top and bottom. For
    // example, an alert at y 200 gives a band from x 16 to 784 and from y 8 to 192.
    const auto textBand = juce::Rectangle<int> (0, 0, 800, alertArea.getY()).reduced (16, 8);
    EXPECT_GT (countBrightPixels (image, textBand, 0.6f), 300) << "no text painted above the alert";
    // Fewer than a quarter of the band's pixels may be bright, so a light fill does not pass as
    // text.
    EXPECT_LT (countBrightPixels (image, textBand, 0.6f), textBand.getWidth() * textBand.getHeight() / 4);
    EXPECT_GT (image.getPixelAt (4, 4).getBrightness(), 0.1f) << "the editor is black";
    // A pixel inside the alert must differ from the background corner.
    EXPECT_NE (image.getPixelAt (alertArea.getCentreX(), alertArea.getBottom() - 4), image.getPixelAt (4, 4))
        << "the alert is not painted";

    // The user installs skins and presses "Retry".
    linkShippedSkins (folders.user);
    // The alert is closed before retrying, and only after skins were linked into the user folder.
    alert->pressButton (Q7R::AlertWindow::okId);
    ASSERT_TRUE (clickRetry (scratch));
    EXPECT_TRUE (editor.getCurrentSkin().matches ({".", "1180"}));
    EXPECT_FALSE (notice->isVisible());
    // The wrapper takes the loaded skin's width.
    EXPECT_EQ (wrapper.getWidth(), 1180);
}

TEST (InstalledContent, EveryRefusedSkinIsTriedAndTheNoticeSaysWhyEachWasRefused)
{
    ScratchPlugin scratch (ScratchPlugin::Skins::none);
    const auto& skins = scratch.skinsFolder;
    // Builds an editor document that differs only in its version attribute.
    const auto editorDocument = [] (const juce::String& version)
    { return "<PluginEditor gui_ver=\"" + version + "\"><Panel name=\"root\" width=\"1180\"/></PluginEditor>"; };

    // Plain text is not a package at all.
    ASSERT_TRUE (skins.getChildFile ("1180.q7rskin").replaceWithText ("not a package"));
    packagetest::writePackage (skins.getChildFile ("1475.q7rskin"),
                               {packagetest::entry ("Editor.q7rgui", editorDocument ("10021"))},
                               {},
                               packagetest::foreignKey());
    // Signed normally, but with a version that the expected reason says is too old.
    packagetest::writePackage (skins.getChildFile ("1770.q7rskin"),
                               {packagetest::entry ("Editor.q7rgui", editorDocument ("1.0.33"))});
    {
        // A ZIP archive with content but no signature.
        juce::ZipFile::Builder archive;
        // Adds one entry with compression level 9. The archive gets no signature.
        archive.addEntry (new juce::MemoryInputStream ("x", 1, false), 9, "content", juce::Time::getCurrentTime());
        // The stream is closed at the end of this block, before the editor reads the file.
        juce::FileOutputStream out (skins.getChildFile ("2360.q7rskin"));
        ASSERT_TRUE (out.openedOk());
        archive.writeToStream (out, nullptr);
    }

    // There is one expected reason for each file, matched exactly as text.
    const std::pair<const char*, const char*> expected[] = {
        {"1180", "damaged: not a readable package"},
        {"1475", "bad signature: not signed with this build's key, or changed since it was signed"},
        {"1770", "Skin is not compatible. Skin is older than current code."},
        {"2360", "damaged: not a signed package"},
    };

    auto& editor = scratch.getEditor();
    scratch.openWindow();
    // Every skin is refused, so no root component is built.
    EXPECT_EQ (editor.getRootComponent(), nullptr);

    const auto& refusals = editor.getSkinProblems().getRefusals();
    // Exactly one refusal for each of the four files.
    ASSERT_EQ (refusals.size(), std::size (expected));
    auto* notice = editor.getNoSkinNotice();
    ASSERT_NE (notice, nullptr);
    EXPECT_TRUE (notice->isVisible());

    for (auto& [size, reason] : expected)
    {
        const auto file = skins.getChildFile (juce::String (size) + ".q7rskin");
        // Looks each refusal up by file, so the test does not depend on the order of refusals.
        const auto found = std::find_if (refusals.begin(), refusals.end(), [&] (auto& r) { return r.file == file; });
        ASSERT_NE (found, refusals.end()) << size;
        EXPECT_EQ (found->reason, reason) << size;
        // The notice lists each refusal as "path: reason".
        EXPECT_TRUE (notice->getText().contains (file.getFullPathName() + ": " + reason)) << size;
    }

    // One alert, for the skin that was wanted.
    ASSERT_NE (editor.getSkinErrorAlert(), nullptr);
    // This title differs from the "Skin error" alert shown when no skin is found at all.
    EXPECT_EQ (editor.getSkinErrorAlert()->getWindowTitle(), "Skin loading error");
    // The alert is only about the wanted skin, "1180", and not about the other refusals.
    EXPECT_TRUE (editor.getSkinErrorAlert()->getMessage().endsWith (
        "\n" + skins.getChildFile ("1180.q7rskin").getFullPathName()));
    EXPECT_TRUE (editor.isShown (*editor.getSkinErrorAlert()));
    EXPECT_TRUE (editor.getRequestedSkin().matches ({".", "1180"})) << "the wanted skin stays the remembered one";
}

// The Debian package, unpacked by tests/install/check-deb.sh (which names the unpacked tree in
// BRIXOLAN_UNPACKED_PACKAGE): its VST3 and LV2 load from there through JUCE's own plug-in hosting and process.
TEST (InstalledContent, ThePluginsOfTheUnpackedPackageLoadAndProcess)
{
    // The unpacked tree is passed in through the environment. An empty value means the test was
    // not started by that script.
    const auto tree = juce::SystemStats::getEnvironmentVariable ("BRIXOLAN_UNPACKED_PACKAGE", {});

    if (tree.isEmpty())
        GTEST_SKIP() << "run by tests/install/check-deb.sh";

    const juce::File root (tree);
    const auto vst3 = root.getChildFile ("usr/lib/vst3/Brixolan.vst3");
    const auto lv2Folder = root.getChildFile ("usr/lib/lv2");
    // Both the VST3 and LV2 bundles must carry their Skins folders.
    ASSERT_TRUE (vst3.getChildFile ("Contents/Resources/Skins").isDirectory());
    ASSERT_TRUE (lv2Folder.getChildFile ("Brixolan.lv2/Resources/Skins").isDirectory());

    juce::VST3PluginFormat vst3Format;
    juce::LV2PluginFormat lv2Format;
    // The LV2 format is given the unpacked folder to search, so the URI below can be resolved. The
    // VST3 plug-in is found directly by its path.
    lv2Format.searchPathsForPlugins (juce::FileSearchPath (lv2Folder.getFullPathName()), true, false);
    const std::pair<juce::AudioPluginFormat*, juce::String> cases[] = {{&vst3Format, vst3.getFullPathName()},
                                                                       {&lv2Format, JucePlugin_LV2URI}};

    for (auto& [format, identifier] : cases)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, identifier);
        ASSERT_FALSE (found.isEmpty()) << identifier;

        juce::String error;
        // 48 kHz with 256-sample blocks, the same values prepareToPlay receives below.
        auto instance = format->createInstanceFromDescription (*found[0], 48000.0, 256, error);
        ASSERT_NE (instance, nullptr) << identifier << ": " << error;
        EXPECT_EQ (instance->getName(), "Brixolan");

        // All buses are enabled before preparing, so the channel counts read below are the final
        // ones.
        instance->enableAllBuses();
        instance->prepareToPlay (48000.0, 256);
        // Sized to the larger of the input and output channel counts, so processBlock can use the
        // buffer for both.
        juce::AudioBuffer<float> buffer (
            juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()),
            256);
        juce::MidiBuffer midi;
        float peak = 0.0f;

        // An impulse, then a second of its echoes.
        for (int block = 0; block < 190; ++block)
        {
            // The buffer is cleared each block, so only block 0 carries input: one sample of 1.0
            // on every channel.
            buffer.clear();

            if (block == 0)
                for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                    buffer.setSample (channel, 0, 1.0f);

            instance->processBlock (buffer, midi);

            // Block 0 is skipped, so the peak only measures later output. 190 blocks of 256
            // samples is 48640 samples, about 1.01 s at 48 kHz.
            if (block > 0)
                peak = juce::jmax (peak, buffer.getMagnitude (0, buffer.getNumSamples()));
        }

        instance->releaseResources();
        EXPECT_GT (peak, 0.0f) << identifier << ": no echo";
        // A NaN or infinite peak would also pass the comparison above, so it is checked here.
        EXPECT_TRUE (std::isfinite (peak));
    }
}

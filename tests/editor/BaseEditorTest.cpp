// The base editor: skin discovery and loading, the settings menu and its keep-or-revert alerts, the editor's
// part of the plug-in state, the host windows and the reset gesture.
#include "EditorTestSupport.h"

#include "dialogs/LicencesWindow.h"
#include "parameters/BrixolanParameterIndex.h"
#include "parameters/BrixolanParameterManager.h"
#include "parameters/MidiControlMap.h"
#include "skin/PackageSkin.h"
#include "browser/ContentBrowser.h"
#include "dialogs/AlertWindow.h"
#include "skin/look/ColourIds.h"
#include "skin/look/GlobalGuiTheme.h"
#include "skin/widgets/TextEditorEx.h"
#include "skin/widgets/ImgKnob.h"

using namespace editortest;

namespace
{
// The GUI theme and ScaledGUI are shared across the process. TearDown puts both back to their
// defaults so one test's theme or scale cannot leak into the next.
class BaseEditorTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        theme->setTheme ({});
        ScaledGUI::getInstance()->scale = 1.0f;
    }

    juce::SharedResourcePointer<GlobalGuiTheme> theme;
};

/** The labels of a submenu's items, by submenu path. */
juce::StringArray labelsOf (PopupMenuEx& menu, const juce::StringArray& path)
{
    // Walks the menu one path name at a time, taking the submenu item whose text matches; if
    // several match, the last one wins. Any missing step returns an empty list. Separators are
    // skipped and ticked items get a trailing "*", so "100%*" marks the ticked entry.
    PopupMenuEx* level = &menu;

    for (auto& name : path)
    {
        PopupMenuEx* next = nullptr;

        for (int i = 0; i < level->getNumItems(); ++i)
            if (level->getItem (i).text == name && level->getItem (i).isSubMenu())
                next = level->getItem (i).subMenu.get();

        if (next == nullptr)
            return {};

        level = next;
    }

    juce::StringArray labels;

    for (int i = 0; i < level->getNumItems(); ++i)
        if (!level->getItem (i).separator)
            labels.add (level->getItem (i).text + (level->getItem (i).ticked ? "*" : ""));

    return labels;
}
} // namespace

TEST_F (BaseEditorTest, DiscoveryFallsBackToThePrototypeThenTheBaseSkin)
{
    struct Case
    {
        // Each case lists skin files as (theme folder, size) pairs, with "." for the skins folder
        // itself. It also gives the skin expected as the default, or found = false when a "Skin
        // error" alert is expected instead.
        std::vector<std::pair<const char*, const char*>> files;
        SkinId expected;
        bool found;
    };

    // A real size beats the prototype, and the prototype beats the base. A list with no files, or
    // with a base only inside a theme folder, finds nothing.
    const Case cases[] = {
        {{{".", "_base_"}}, {".", "_base_"}, true},
        {{{".", "_base_"}, {".", "_prototype_"}}, {".", "_prototype_"}, true},
        {{{".", "_base_"}, {".", "1180"}, {"Dark", "1180"}}, {".", "1180"}, true},
        // A size under a theme folder is not a default; only the skins folder itself counts.
        {{{"Dark", "_base_"}}, {}, false},
        {{}, {}, false},
    };

    for (const auto& c : cases)
    {
        // Each case gets a fresh plug-in with no shipped skins, so only the files that case adds
        // exist.
        ScratchPlugin scratch (ScratchPlugin::Skins::none);

        for (auto& [themeName, size] : c.files)
            scratch.addSkinFile (themeName, size);

        auto& editor = scratch.getEditor();

        if (c.found)
        {
            EXPECT_TRUE (editor.getDefaultSkin().matches (c.expected)) << editor.getDefaultSkin().size;
            EXPECT_TRUE (editor.getRequestedSkin().matches (c.expected));
            EXPECT_EQ (editor.getSkinErrorAlert(), nullptr);
        }
        else
        {
            ASSERT_NE (editor.getSkinErrorAlert(), nullptr);
            EXPECT_EQ (editor.getSkinErrorAlert()->getWindowTitle(), "Skin error");
            EXPECT_TRUE (editor.getSkinErrorAlert()->getMessage().startsWith ("Plugin skins not found in directory:\n"));
            EXPECT_TRUE (editor.getSkinErrorAlert()->getMessage().endsWith ("\nPlease reinstall to repair."));
            // With no skin found, opening a window installs no root and leaves the editor at its
            // 800 × 600 default.
            scratch.openWindow();
            EXPECT_EQ (editor.getRootComponent(), nullptr);
            EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 800, 600));
        }
    }
}

TEST_F (BaseEditorTest, FirstWindowLoadsTheDefaultSkinAtOnceAndClosingKeepsTheEditor)
{
    ScratchPlugin scratch;
    auto& editor = scratch.getEditor();
    EXPECT_EQ (editor.getRootComponent(), nullptr) << "nothing loads before a window opens";

    // The first window loads the default skin synchronously. The root exists and both editor and
    // window are 1180 wide as soon as openWindow returns, with scale 1.0 because 1180 is the
    // reference width.
    auto& window = scratch.openWindow();
    ASSERT_NE (editor.getRootComponent(), nullptr);
    EXPECT_TRUE (editor.getCurrentSkin().matches ({".", "1180"}));
    EXPECT_EQ (editor.getWidth(), 1180);
    EXPECT_EQ (window.getWidth(), 1180);
    EXPECT_EQ (window.getHeight(), editor.getHeight());
    EXPECT_FLOAT_EQ (editor.getScaledGUI().scale, 1.0f);
    EXPECT_NE (editor.getSettingsButton(), nullptr);

    // A SafePointer to the first root lets the final check tell whether any reopen replaced it.
    juce::Component::SafePointer<juce::Component> root (editor.getRootComponent());

    // Five close-and-reopen rounds. Each close detaches and hides the editor, and each reopen must
    // reuse the very same editor object as the window's child.
    for (int i = 0; i < 5; ++i)
    {
        scratch.closeWindow();
        EXPECT_EQ (editor.getParentComponent(), nullptr);
        EXPECT_FALSE (editor.isVisible());
        auto& again = scratch.openWindow();
        EXPECT_EQ (&again.getEditor(), &editor);
        EXPECT_EQ (editor.getParentComponent(), &again);
    }

    EXPECT_EQ (root.getComponent(), editor.getRootComponent()) << "reopening reloads nothing";
}

TEST_F (BaseEditorTest, ARootWithoutSizeLeavesTheEditorAtItsDefaultSize)
{
    // A skin can only build a sized root, so the install step is fed one directly.
    struct InstallingEditor : public BrixolanEditor
    {
        using BrixolanEditor::BrixolanEditor;
        using BrixolanEditor::installSkin;
    };

    ScratchPlugin scratch;
    InstallingEditor editor (scratch.getPlugin());
    // The editor starts at 300 × 200, so the 800 × 600 expected afterwards comes from installing a
    // 0 × 0 root, not from the starting size.
    editor.setSize (300, 200);

    // The skin points at a file that is never created; it only serves as the owner passed to the
    // Panel and to installSkin.
    PackageSkin skin (scratch.skinsFolder.getChildFile ("missing.q7rskin"), scratch.getParameters());
    juce::ValueTree element ("Panel");
    auto root = std::make_unique<Panel> (element, skin);
    root->setSize (0, 0);
    editor.installSkin ({".", "zero"}, {}, &skin, std::move (root));

    // The size falls back to the default, yet the skin id passed to installSkin is still recorded
    // as current.
    EXPECT_EQ (editor.getWidth(), 800);
    EXPECT_EQ (editor.getHeight(), 600);
    EXPECT_TRUE (editor.getCurrentSkin().matches ({".", "zero"}));
}

TEST_F (BaseEditorTest, ASkinThatBuildsNothingShowsTheLoadingErrorAndKeepsTheCurrentSkin)
{
    ScratchPlugin scratch (ScratchPlugin::Skins::none);
    scratch.addSkinFile (".", "1180");
    // 1180 is a bare skin file and 1475 a copy of a shipped skin. 1180 is therefore the default
    // but builds nothing, and 1475 is the skin that loads.
    shippedSkins().getChildFile ("1475.q7rskin").copyFileTo (scratch.skinsFolder.getChildFile ("1475.q7rskin"));

    auto& editor = scratch.getEditor();
    scratch.openWindow();

    // The first window falls back to the skin that loads and tells why the wanted one did not.
    ASSERT_NE (editor.getSkinErrorAlert(), nullptr);
    // The alert ends with the path of the skin that failed, and no "no skin" notice is shown
    // because a fallback was installed.
    EXPECT_EQ (editor.getSkinErrorAlert()->getWindowTitle(), "Skin loading error");
    EXPECT_TRUE (editor.getSkinErrorAlert()->getMessage().endsWith (
        "\n" + scratch.skinsFolder.getChildFile ("1180.q7rskin").getFullPathName()));
    EXPECT_TRUE (editor.isShown (*editor.getSkinErrorAlert()));
    ASSERT_NE (editor.getRootComponent(), nullptr);
    EXPECT_TRUE (editor.getCurrentSkin().matches ({".", "1475"}));
    EXPECT_EQ (editor.getNoSkinNotice(), nullptr);

    editor.getSkinErrorAlert()->pressButton (Q7R::AlertWindow::okId);

    // Choosing the failing size again raises the loading error again, but 1475 stays installed
    // with a live root.
    editor.menuResult (BasePluginEditor::firstSizeId); // the broken 1180
    ASSERT_TRUE (scratch.waitForSkin());
    ASSERT_NE (editor.getSkinErrorAlert(), nullptr);
    EXPECT_TRUE (editor.getCurrentSkin().matches ({".", "1475"}));
    EXPECT_NE (editor.getRootComponent(), nullptr);
}

TEST_F (BaseEditorTest, SettingsMenuListsThemesSizesScalesAndQuality)
{
    ScratchPlugin scratch (ScratchPlugin::Skins::none);

    // Four sizes in the skins folder plus one under "Dark" give two themes, the skins folder
    // itself being listed as "Light".
    for (auto size : {"1180", "1770", "large", "2360"})
        scratch.addSkinFile (".", size);

    scratch.addSkinFile ("Dark", "1180");
    auto& editor = scratch.getEditor();
    auto menu = editor.createSettingsMenu();

    juce::StringArray top;

    // Separators are skipped so only the five top-level labels are compared, in menu order.
    for (int i = 0; i < menu->getNumItems(); ++i)
        if (!menu->getItem (i).separator)
            top.add (menu->getItem (i).text);

    EXPECT_EQ (top, juce::StringArray ({"MIDI", "GUI", "Quality", "Default State", "About"}));
    EXPECT_EQ (labelsOf (*menu, {"MIDI"}), juce::StringArray ({"Load Map", "Save Map"}));
    EXPECT_EQ (labelsOf (*menu, {"GUI", "Theme"}), juce::StringArray ({"Light*", "Dark"}));
    // Whole-number sizes are shown against the reference width (1180 here); other names as they are.
    EXPECT_EQ (labelsOf (*menu, {"GUI", "Size"}), juce::StringArray ({"100%*", "150%", "200%", "large"}));
    // System scale runs from 100% to 400% in 25% steps, 13 entries, with 100% ticked at the
    // default scale.
    EXPECT_EQ (labelsOf (*menu, {"GUI", "System Scale"}),
               juce::StringArray ({"100%*", "125%", "150%", "175%", "200%", "225%", "250%", "275%", "300%", "325%",
                                   "350%", "375%", "400%"}));
    EXPECT_EQ (labelsOf (*menu, {"Default State"}), juce::StringArray ({"Restore factory", "Save current"}));
    // The real-time quality submenu has one entry per item of the real-time quality parameter.
    EXPECT_EQ (labelsOf (*menu, {"Quality", "Real-time"}).size(),
               scratch.getPlugin().getRealtimeQualityParameter()->getItems().size());
    // A numeric size is divided by the reference width: 1800 / 1200 = 1.5 gives "150%". A
    // non-numeric name comes back unchanged.
    EXPECT_EQ (SkinsFolder::getSizeLabel ("1800", 1200), "150%");
    EXPECT_EQ (SkinsFolder::getSizeLabel ("large", 1200), "large");

    // One theme: no theme submenu.
    ScratchPlugin single (ScratchPlugin::Skins::none);
    single.addSkinFile (".", "1180");
    auto singleMenu = single.getEditor().createSettingsMenu();
    // With a single theme the Theme submenu is absent, and the one size shows as the ticked
    // "100%".
    EXPECT_TRUE (labelsOf (*singleMenu, {"GUI", "Theme"}).isEmpty());
    EXPECT_EQ (labelsOf (*singleMenu, {"GUI", "Size"}), juce::StringArray ({"100%*"}));
}

TEST_F (BaseEditorTest, SizeChangeAsksToKeepItAndRevertsWithTheRestoringOverlay)
{
    ScratchPlugin scratch;
    auto& editor = scratch.getEditor();
    scratch.openWindow();
    ASSERT_TRUE (editor.getCurrentSkin().matches ({".", "1180"}));

    // The ticked size again: same skin, nothing happens.
    editor.menuResult (BasePluginEditor::firstSizeId);
    EXPECT_FALSE (editor.isUpdatePending());
    EXPECT_FALSE (editor.getSkinLoader().isTimerRunning());

    // The change is only queued at first; the loader timer then shows "LOADING SKIN" before the
    // skin is built, and it is hidden once the skin is in.
    editor.menuResult (BasePluginEditor::firstSizeId + 1); // 1475
    ASSERT_TRUE (editor.isUpdatePending());
    ASSERT_TRUE (pumpUntil ([&] { return editor.getSkinLoader().isTimerRunning(); }));
    EXPECT_EQ (editor.getSkinLoader().getText(), "LOADING SKIN");
    EXPECT_TRUE (editor.isShown (editor.getSkinLoader()));
    ASSERT_TRUE (scratch.waitForSkin());
    EXPECT_TRUE (editor.getCurrentSkin().matches ({".", "1475"}));
    EXPECT_EQ (editor.getWidth(), 1475);
    // After the switch the scale is width over reference width: 1475 / 1180 = 1.25.
    EXPECT_FLOAT_EQ (editor.getScaledGUI().scale, 1475.0f / 1180.0f);
    EXPECT_FALSE (editor.isShown (editor.getSkinLoader()));

    // The keep-or-revert alert appears only after the new skin is installed, so the test waits for
    // it rather than expecting it at once.
    ASSERT_TRUE (pumpUntil ([&] { return editor.getSizeAlert() != nullptr; }));
    auto* alert = editor.getSizeAlert();
    EXPECT_EQ (alert->getWindowTitle(), "GUI size was changed");
    EXPECT_TRUE (alert->getMessage().startsWith ("Do you want to keep this settings?\n\nPrevious size will be restored in"));

    // Running out of time answers "Cancel": the previous skin comes back under "RESTORING SKIN".
    for (int second = 0; second < BasePluginEditor::sizeAlertSeconds && editor.getSizeAlert() != nullptr; ++second)
        editor.getSizeAlert()->timerCallback();

    // timerCallback is called once per second of sizeAlertSeconds to count the alert down by hand;
    // the loop stops early if the alert closes itself.
    EXPECT_EQ (editor.getSizeAlert(), nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return editor.getSkinLoader().isTimerRunning(); }));
    EXPECT_EQ (editor.getSkinLoader().getText(), "RESTORING SKIN");
    ASSERT_TRUE (scratch.waitForSkin());
    EXPECT_TRUE (editor.getCurrentSkin().matches ({".", "1180"}));
    // The pump gives a late alert time to appear, so a revert that did ask would be caught.
    pump (100);
    EXPECT_EQ (editor.getSizeAlert(), nullptr) << "a revert asks nothing";

    // "OK" keeps a new size.
    editor.menuResult (BasePluginEditor::firstSizeId + 1);
    ASSERT_TRUE (scratch.waitForSkin());
    ASSERT_TRUE (pumpUntil ([&] { return editor.getSizeAlert() != nullptr; }));
    int hostUpdates = 0;
    // Pressing OK must notify the host display exactly once.
    editor.onHostDisplayUpdate = [&] { ++hostUpdates; };
    editor.getSizeAlert()->pressButton (Q7R::AlertWindow::okId);
    EXPECT_EQ (hostUpdates, 1);
    pump (100);
    EXPECT_TRUE (editor.getCurrentSkin().matches ({".", "1475"}));

    // A theme keeps the size: it is applied without a question.
    editor.menuResult (BasePluginEditor::firstThemeId + 1);
    ASSERT_TRUE (scratch.waitForSkin());
    EXPECT_TRUE (editor.getCurrentSkin().matches ({"Dark", "1475"}));
    EXPECT_TRUE (editor.getOwnTheme().isDark());
    // 200 ms of pumping shows that neither a size alert nor a loader follows a theme change.
    pump (200);
    EXPECT_EQ (editor.getSizeAlert(), nullptr) << "a theme change asks nothing";
    EXPECT_FALSE (editor.getSkinLoader().isTimerRunning());
    EXPECT_TRUE (editor.getCurrentSkin().matches ({"Dark", "1475"}));
}

TEST_F (BaseEditorTest, SystemScaleCancelReturnsWithoutASecondAlert)
{
    ScratchPlugin scratch;
    auto& editor = scratch.getEditor();
    auto& window = scratch.openWindow();
    const int width = editor.getWidth();

    // firstScaleId + 6 is 100% + 6 × 25% = 250%. The window is the editor width divided by the
    // scale, so a width of 1180 gives 472.
    editor.menuResult (BasePluginEditor::firstScaleId + 6); // 250 %
    EXPECT_FLOAT_EQ (editor.getSystemScale(), 2.5f);
    EXPECT_EQ (window.getWidth(), juce::roundToInt (width / 2.5f));
    ASSERT_NE (editor.getScaleAlert(), nullptr);
    EXPECT_EQ (editor.getScaleAlert()->getWindowTitle(), "System scale was changed");

    // Cancel restores 1.0 and the original window width and closes the alert without opening a
    // second one.
    editor.getScaleAlert()->pressButton (Q7R::AlertWindow::cancelId);
    EXPECT_FLOAT_EQ (editor.getSystemScale(), 1.0f);
    EXPECT_EQ (editor.getScaleAlert(), nullptr);
    EXPECT_EQ (window.getWidth(), width);

    // Out-of-range scales are clamped; the same scale again changes nothing and asks nothing.
    editor.setSystemScale (9.0f, true, false);
    EXPECT_FLOAT_EQ (editor.getSystemScale(), 4.0f);
    editor.setSystemScale (4.0f, false, false);
    EXPECT_EQ (editor.getScaleAlert(), nullptr);
}

TEST_F (BaseEditorTest, EditorStateIsWrittenAndRestoredWithThePluginState)
{
    // The chunk outlives the first plug-in so the second can be restored from it.
    juce::MemoryBlock chunk;

    {
        ScratchPlugin scratch;
        auto& editor = scratch.getEditor();
        scratch.openWindow();
        editor.setSystemScale (1.5f, true, false);
        editor.setSkin ({"Dark", "1475"}, false, false, false);
        ASSERT_TRUE (scratch.waitForSkin());
        scratch.getProcessor().getStateInformation (chunk);

        // The chunk is JUCE binary-wrapped XML. Its "Editor" child holds systemScale, the Skin
        // theme and name, a Preset child and the browser layouts.
        auto state = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int)chunk.getSize());
        ASSERT_NE (state, nullptr);
        auto* xml = state->getChildByName ("Editor");
        ASSERT_NE (xml, nullptr);
        EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("systemScale"), 1.5);
        ASSERT_NE (xml->getChildByName ("Skin"), nullptr);
        EXPECT_EQ (xml->getChildByName ("Skin")->getStringAttribute ("theme"), "Dark");
        EXPECT_EQ (xml->getChildByName ("Skin")->getStringAttribute ("name"), "1475");
        EXPECT_NE (xml->getChildByName ("Preset"), nullptr);
        ASSERT_NE (xml->getChildByName ("Browsers"), nullptr);
        EXPECT_NE (xml->getChildByName ("Browsers")->getChildByName ("ContentBrowser"), nullptr)
            << "browser layouts pass through unchanged";
    }

    // A project reopened: the state arrives before the window; the window opens on the saved skin.
    ScratchPlugin reopened;
    // The state is set before getEditor and openWindow, so the editor must take the saved skin and
    // scale from what the processor stored.
    reopened.getProcessor().setStateInformation (chunk.getData(), (int)chunk.getSize());
    auto& editor = reopened.getEditor();
    reopened.openWindow();
    EXPECT_TRUE (editor.getCurrentSkin().matches ({"Dark", "1475"}));
    EXPECT_FLOAT_EQ (editor.getSystemScale(), 1.5f);
    EXPECT_EQ (editor.getScaleAlert(), nullptr) << "a restored scale asks nothing";
    // The wrapper width is the editor width over the restored scale: 1475 / 1.5 = 983.33, which
    // rounds to 983.
    EXPECT_EQ (reopened.wrapper->getWidth(), juce::roundToInt (1475 / 1.5f));
}

TEST_F (BaseEditorTest, RestoringAMissingThemeTakesTheDefaultThemeAndThemeNamesIgnoreCase)
{
    struct Case
    {
        // Each case feeds restoreEditorState a Skin element with this theme and size name, and
        // names the skin expected afterwards.
        const char* theme;
        const char* name;
        SkinId expected;
    };

    const Case cases[] = {
        {"Blue", "1475", {".", "1475"}},   // no such theme: the size under the default theme
        {"dark", "1770", {"Dark", "1770"}}, // the folder "Dark" answers to "dark"
        {"Blue", "999", {".", "1180"}},    // nothing fits: the skin stays
    };

    for (const auto& c : cases)
    {
        ScratchPlugin scratch;
        auto& editor = scratch.getEditor();
        scratch.openWindow();

        // The state is built by hand with only a Skin child, so restoring touches nothing but the
        // skin choice.
        juce::XmlElement state ("Editor");
        auto* skin = state.createNewChildElement ("Skin");
        skin->setAttribute ("theme", c.theme);
        skin->setAttribute ("name", c.name);
        editor.restoreEditorState (state);
        ASSERT_TRUE (scratch.waitForSkin());
        EXPECT_TRUE (editor.getCurrentSkin().matches (c.expected)) << c.theme << "/" << c.name;
        // A restored skin never raises the keep-or-revert size alert.
        EXPECT_EQ (editor.getSizeAlert(), nullptr);
    }
}

TEST_F (BaseEditorTest, ShiftClickResetsToThePresetUnlessPadlocked)
{
    ScratchPlugin scratch;
    auto& editor = scratch.getEditor();
    scratch.openWindow();
    auto& parameters = scratch.getParameters();
    auto* root = editor.getRootComponent();
    ASSERT_NE (root, nullptr);

    // The knobs bound to "FX" (padlocked) and to "Master Feedback" (not).
    ImgKnob* fxKnob = nullptr;
    ImgKnob* feedbackKnob = nullptr;
    // Recursive search of the whole component tree. A knob is matched by the index of its first
    // bound parameter, and knobs with no parameters are skipped.
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c) {
        if (auto* knob = dynamic_cast<ImgKnob*> (&c))
        {
            if (auto* p = knob->getNumParameters() > 0 ? knob->getParameter (0) : nullptr)
            {
                if (p->getIndex() == BrixolanParameterIndex::fx)
                    fxKnob = knob;
                if (p->getIndex() == BrixolanParameterIndex::masterFeedback)
                    feedbackKnob = knob;
            }
        }

        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (*root);
    ASSERT_NE (fxKnob, nullptr);
    ASSERT_NE (feedbackKnob, nullptr);

    auto* fx = parameters.getParameter (BrixolanParameterIndex::fx);
    auto* feedback = parameters.getParameter (BrixolanParameterIndex::masterFeedback);
    // Each value is pushed to the far side of 0.5 (0.9 or 0.1), so it is sure to differ from the
    // preset value a reset must bring back.
    const float fxPreset = fx->getNormalisedValue();
    const float feedbackPreset = feedback->getNormalisedValue();
    fx->setNormalisedValue (fxPreset < 0.5f ? 0.9f : 0.1f, true);
    feedback->setNormalisedValue (feedbackPreset < 0.5f ? 0.9f : 0.1f, true);
    const float fxMoved = fx->getNormalisedValue();

    // With the padlock on, shift-click leaves the FX knob at its moved value but resets Master
    // Feedback to its preset value.
    static_cast<BrixolanParameterManager&> (parameters).getPadlock().setLocked (true);
    const auto shiftClick = juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier);
    editor.mouseDown (mouseEventOn (*fxKnob, shiftClick));
    editor.mouseDown (mouseEventOn (*feedbackKnob, shiftClick));

    EXPECT_FLOAT_EQ (fx->getNormalisedValue(), fxMoved);
    EXPECT_NEAR (feedback->getNormalisedValue(), feedbackPreset, 1.0e-4f);

    // A double click resets too, the padlock aside.
    static_cast<BrixolanParameterManager&> (parameters).getPadlock().setLocked (false);
    // A click count of 2 makes this a double click, which resets FX to its preset value.
    editor.mouseDoubleClick (mouseEventOn (*fxKnob, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_NEAR (fx->getNormalisedValue(), fxPreset, 1.0e-4f);

    // A plain click on a float control shows its value beside it until the button goes up.
    editor.mouseDown (mouseEventOn (*feedbackKnob, juce::ModifierKeys::leftButtonModifier));
    // The tooltip text must equal the parameter's own display text, and releasing the button
    // removes it.
    ASSERT_NE (editor.getParameterTooltip(), nullptr);
    EXPECT_EQ (editor.getParameterTooltip()->getText(), feedback->getDisplayText());
    editor.mouseUp (mouseEventOn (*feedbackKnob, {}));
    EXPECT_EQ (editor.getParameterTooltip(), nullptr);
}

TEST_F (BaseEditorTest, MenuChoicesReachQualityDefaultStateAndAbout)
{
    ScratchPlugin scratch;
    auto& editor = scratch.getEditor();
    scratch.openWindow();
    auto& plugin = scratch.getPlugin();

    // Quality menu ids are offsets from their first id, and the offset becomes the parameter's
    // integer value: firstOfflineQualityId + 1 sets 1 and firstRealtimeQualityId sets 0.
    editor.menuResult (BasePluginEditor::firstOfflineQualityId + 1);
    EXPECT_EQ (plugin.getOfflineQualityParameter()->getIntValue(), 1);
    editor.menuResult (BasePluginEditor::firstRealtimeQualityId);
    EXPECT_EQ (plugin.getRealtimeQualityParameter()->getIntValue(), 0);

    // Saving the default state asks first, and only OK writes the file.
    editor.menuResult (BasePluginEditor::saveDefaultId);
    ASSERT_NE (editor.getConfirmation (true), nullptr);
    EXPECT_EQ (editor.getConfirmation (true)->getWindowTitle(), "Save default state");
    editor.getConfirmation (true)->pressButton (Q7R::AlertWindow::okId);
    EXPECT_TRUE (plugin.getDefaultStateFile().existsAsFile());

    // Restoring asks too: Cancel keeps the default state file, and OK deletes it.
    editor.menuResult (BasePluginEditor::restoreDefaultId);
    ASSERT_NE (editor.getConfirmation (false), nullptr);
    EXPECT_EQ (editor.getConfirmation (false)->getWindowTitle(), "Restore default state ");
    editor.getConfirmation (false)->pressButton (Q7R::AlertWindow::cancelId);
    EXPECT_TRUE (plugin.getDefaultStateFile().existsAsFile());
    editor.menuResult (BasePluginEditor::restoreDefaultId);
    editor.getConfirmation (false)->pressButton (Q7R::AlertWindow::okId);
    EXPECT_FALSE (plugin.getDefaultStateFile().existsAsFile());

    editor.menuResult (BasePluginEditor::aboutId);
    // The About window appears asynchronously, so the test pumps until it exists. The internal
    // about parameter must then be back to false.
    ASSERT_TRUE (pumpUntil ([&] { return editor.getAboutWindow() != nullptr; }));
    EXPECT_TRUE (editor.isShown (*editor.getAboutWindow()));
    pump (50);
    EXPECT_FALSE (scratch.getParameters().getParameter (ParameterManager::aboutIndex)->getBoolValue());
}

TEST_F (BaseEditorTest, AboutLicencesButtonOpensTheLicenceAndNoticesInAScrollingWindowAboveIt)
{
    ScratchPlugin scratch;
    auto& editor = scratch.getEditor();
    scratch.openWindow();
    editor.menuResult (BasePluginEditor::aboutId);
    ASSERT_TRUE (pumpUntil ([&] { return editor.getAboutWindow() != nullptr; }));
    auto& about = *editor.getAboutWindow();
    // About is the topmost shown window, so its index marks where the licences window must appear
    // next.
    const auto aboutIndex = editor.getNumShown() - 1;
    ASSERT_EQ (editor.getWindow (aboutIndex), &about);

    juce::TextButton* licencesButton = nullptr;

    for (auto* child : about.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child);
            button != nullptr && button->getButtonText() == "Licences")
            licencesButton = button;

    // The Licences button is found among About's direct children and must lie fully inside it.
    ASSERT_NE (licencesButton, nullptr);
    EXPECT_TRUE (licencesButton->isVisible());
    EXPECT_TRUE (about.getLocalBounds().contains (licencesButton->getBounds()));

    for (int round = 0; round < 2; ++round) // a second press after closing opens it again
    {
        // Each click must push exactly one window above About, inside the editor's bounds. Closing
        // it must leave About on top again.
        licencesButton->triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return editor.getNumShown() == aboutIndex + 2; })) << round;
        auto* licences = dynamic_cast<LicencesWindow*> (editor.getWindow (aboutIndex + 1));
        ASSERT_NE (licences, nullptr) << "the notices open above the About window";
        EXPECT_EQ (licences->getWindowTitle(), "Licences");
        EXPECT_TRUE (editor.getLocalBounds().contains (licences->getBoundsInParent()));

        // The whole licence file and the whole list of third-party parts, as the source tree has them.
        const auto& text = licences->getTextView();
        const juce::File sourceTree (BRIXOLAN_TEST_SOURCE_DIR);

        // The full LICENSE and THIRD-PARTY.md texts from the source tree must appear in the
        // window, not an excerpt.
        for (const auto* name : {"LICENSE", "THIRD-PARTY.md"})
            EXPECT_TRUE (text.getText().contains (sourceTree.getChildFile (name).loadFileAsString())) << name;

        EXPECT_TRUE (text.isReadOnly());
        // Text over ten times the view height must scroll, so the viewport's vertical scroll bar
        // has to be visible.
        EXPECT_GT (text.getTextHeight(), text.getHeight() * 10) << "the text is far longer than the window";
        auto* viewport = dynamic_cast<juce::Viewport*> (text.getChildComponent (0));
        ASSERT_NE (viewport, nullptr);
        EXPECT_TRUE (viewport->getVerticalScrollBar().isVisible());

        licences->getCloseButton().triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return editor.getNumShown() == aboutIndex + 1; })) << round;
        EXPECT_TRUE (editor.isShown (about));
    }
}

TEST_F (BaseEditorTest, PresetNameDisplayReloadsAndInitialisesThePreset)
{
    ScratchPlugin scratch;
    auto& editor = scratch.getEditor();
    scratch.openWindow();
    auto* display = editor.getPresetNameDisplay();
    ASSERT_NE (display, nullptr);
    // Both flags must be set, so the display offers both the init and the reload action.
    EXPECT_EQ (display->getFlags() & (PresetNameDisplay::initFlag | PresetNameDisplay::reloadFlag),
               PresetNameDisplay::initFlag | PresetNameDisplay::reloadFlag);

    auto* shuffle = scratch.getParameters().getParameter (BrixolanParameterIndex::shuffle);
    const float stored = shuffle->getNormalisedValue();
    // Shuffle is moved to the far side of 0.5, so a working reload is sure to bring it back to the
    // stored value.
    shuffle->setNormalisedValue (stored < 0.5f ? 0.8f : 0.2f, true);

    // "Reload" from the display, then the same through the internal "Preset Reload" parameter.
    editor.presetButtonClicked (*display, BasePluginEditor::presetReloadCode);
    EXPECT_NEAR (shuffle->getNormalisedValue(), stored, 1.0e-4f);

    shuffle->setNormalisedValue (stored < 0.5f ? 0.8f : 0.2f, true);
    // The reload through the parameter may be applied later than the call, so the test pumps up to
    // 1000 ms for the value to return.
    scratch.getParameters().setBoolValue (ParameterManager::presetReloadIndex, true);
    ASSERT_TRUE (pumpUntil ([&] { return std::abs (shuffle->getNormalisedValue() - stored) < 1.0e-4f; }, 1000));
}

TEST_F (BaseEditorTest, FailedSavesOfTheDefaultStateAndTheMidiMapAreShown)
{
    ScratchPlugin scratch;
    auto& editor = scratch.getEditor();
    scratch.openWindow();
    auto& plugin = scratch.getPlugin();

    // A folder where the default state file should be: the write cannot succeed.
    const auto stateFile = plugin.getDefaultStateFile();
    // A directory is made at the file's path, so the save must fail. The failure alert names that
    // path, and the directory is removed afterwards.
    stateFile.deleteFile();
    ASSERT_TRUE (stateFile.createDirectory());
    editor.menuResult (BasePluginEditor::saveDefaultId);
    editor.getConfirmation (true)->pressButton (Q7R::AlertWindow::okId);
    ASSERT_NE (editor.getFailureAlert(), nullptr);
    EXPECT_EQ (editor.getFailureAlert()->getWindowTitle(), "Save default state");
    EXPECT_TRUE (editor.getFailureAlert()->getMessage().contains (stateFile.getFullPathName()));
    editor.getFailureAlert()->pressButton (Q7R::AlertWindow::okId);
    EXPECT_EQ (editor.getFailureAlert(), nullptr);
    stateFile.deleteRecursively();

    // The map extension is added before asking about overwriting, so an existing map is never replaced unasked.
    const auto folder = scratch.base.getChildFile ("maps");
    ASSERT_TRUE (folder.createDirectory());
    // The existing map already carries the extension for the product code, so choosing "Live"
    // without it must still find the file and ask before writing.
    const auto existing = folder.getChildFile ("Live").withFileExtension (
        MidiControlMap::fileExtensionFor (plugin.getShortProductCode()));
    ASSERT_TRUE (existing.replaceWithText ("keep me"));

    // The map is chosen with true here, which raises the overwrite question; false below raises
    // the Load Map failure.
    editor.midiMapFileChosen (folder.getChildFile ("Live"), true);
    ASSERT_NE (editor.getMidiMapOverwriteConfirmation(), nullptr);
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
    editor.getMidiMapOverwriteConfirmation()->pressButton (Q7R::AlertWindow::cancelId);
    EXPECT_EQ (existing.loadFileAsString(), "keep me");

    editor.midiMapFileChosen (folder.getChildFile ("Live"), true);
    editor.getMidiMapOverwriteConfirmation()->pressButton (Q7R::AlertWindow::okId);
    // After OK the file holds a written map, whose text contains "MidiControlMap".
    EXPECT_TRUE (existing.loadFileAsString().contains ("MidiControlMap"));

    // A file that is no map is reported, and the map stays as it was.
    editor.midiMapFileChosen (folder.getChildFile ("notes.txt"), false);
    ASSERT_NE (editor.getFailureAlert(), nullptr);
    EXPECT_EQ (editor.getFailureAlert()->getWindowTitle(), "Load Map");
}

namespace
{
TextEditorEx* firstEditField (juce::Component& root)
{
    // Depth-first search: each child is checked, then its subtree, before the next sibling.
    // Returns the first TextEditorEx found, or nullptr if there is none.
    for (auto* child : root.getChildren())
    {
        if (auto* field = dynamic_cast<TextEditorEx*> (child))
            return field;

        if (auto* found = firstEditField (*child))
            return found;
    }

    return nullptr;
}
} // namespace

TEST_F (BaseEditorTest, EachInstanceOpensItsWindowsInItsOwnThemeAndScale)
{
    // Two instances of a project: the first stays Light at 1180, the second goes Dark at 1475. Whatever each
    // opens afterwards (alerts, the info panel, the browser's fields) takes its own editor's look.
    ScratchPlugin scratch;
    scratch.openWindow();
    ASSERT_TRUE (scratch.waitForSkin());
    auto& light = scratch.getEditor();

    // A second processor gives a second instance. The editor under test is fetched from its plugin
    // rather than from the created window.
    PluginAudioProcessor otherProcessor;
    std::unique_ptr<juce::AudioProcessorEditor> otherWindow (otherProcessor.createEditor());
    auto& dark = static_cast<BrixolanEditor&> (*otherProcessor.getPlugin().getEditor());
    // An editor is ready when no loader timer is running, no loads are busy and no update is
    // pending. Each menu change waits for this so changes never overlap.
    const auto waitFor = [] (BasePluginEditor& e) {
        return pumpUntil ([&] {
            return !e.getSkinLoader().isTimerRunning() && e.getSkinLoader().busy.load() == 0 && !e.isUpdatePending();
        });
    };
    ASSERT_TRUE (waitFor (dark));
    dark.menuResult (BasePluginEditor::firstThemeId + 1);
    ASSERT_TRUE (waitFor (dark));
    dark.menuResult (BasePluginEditor::firstSizeId + 1);
    ASSERT_TRUE (waitFor (dark));
    ASSERT_TRUE (pumpUntil ([&] { return dark.getSizeAlert() != nullptr; }));
    // OK keeps the dark instance at 1475, while the first instance must still be Light at 1180.
    dark.getSizeAlert()->pressButton (Q7R::AlertWindow::okId);
    ASSERT_TRUE (dark.getCurrentSkin().matches ({"Dark", "1475"}));
    ASSERT_TRUE (light.getCurrentSkin().matches ({".", "1180"}));

    struct Case
    {
        BasePluginEditor& editor;
        bool isDark;
        float scale;
    };

    // Each instance must use its own look. Alerts and the info panel take its scale as a transform
    // and its palette's background, and browser fields take its palette too; the dark instance's
    // scale is 1475 / 1180 = 1.25.
    for (const auto& c : {Case{light, false, 1.0f}, Case{dark, true, 1475.0f / 1180.0f}})
    {
        SCOPED_TRACE (c.isDark ? "dark instance" : "light instance");
        const auto palette = [&] (int slot) {
            return c.isDark ? GlobalGuiTheme::getDarkColour (slot) : GlobalGuiTheme::getLightColour (slot);
        };
        EXPECT_EQ (c.editor.getOwnTheme().isDark(), c.isDark);

        // The caller ignores the close. showMessage is given the editor so the alert takes that
        // editor's scale and colours.
        struct NoCaller : Q7R::AlertWindow::Caller
        {
            void alertClosed (Q7R::AlertWindow*, int) override {}
        } caller;
        auto alert = Q7R::AlertWindow::showMessage (&caller, "Look", "Whose look?", &c.editor);
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getTransform(), juce::AffineTransform::scale (c.scale));
        EXPECT_EQ (alert->findColour (FrameworkColourIds::windowBackgroundColourId), palette (9));
        alert.reset();

        auto* knob = findNamed (*c.editor.getRootComponent(), "MasterFilterCutoff");
        ASSERT_NE (knob, nullptr);
        // The info panel is opened for parameter 0 against the MasterFilterCutoff knob; only its
        // transform and background colour are checked.
        c.editor.openParameterInfo (*knob, *c.editor.getPlugin().getParameterManager().getParameter (0));
        ASSERT_NE (c.editor.getParameterInfo(), nullptr);
        EXPECT_EQ (c.editor.getParameterInfo()->getTransform(), juce::AffineTransform::scale (c.scale));
        EXPECT_EQ (c.editor.getParameterInfo()->findColour (FrameworkColourIds::windowBackgroundColourId), palette (9));

        auto* browser = c.editor.getBrowser (0);
        ASSERT_NE (browser, nullptr);
        // The first edit field found in browser 0 must use palette slot 12 of its own instance for
        // its background.
        auto* field = firstEditField (*browser);
        ASSERT_NE (field, nullptr);
        EXPECT_EQ (field->findColour (juce::TextEditor::backgroundColourId), palette (12));
    }
}

// The preset browser inside the effect editor: a strip below the skin that lengthens the window, the preset
// buttons of the name display, audition and cancel, and the browser's layout in the editor state.
#include "EditorTestSupport.h"

#include "browser/ContentBrowser.h"
#include "parameters/BrixolanParameterIndex.h"
#include "presets/ContentSource.h"
#include "skin/ScaledGUI.h"
#include "skin/look/GlobalGuiTheme.h"

using namespace editortest;

namespace
{
class InlineBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor = &scratch.getEditor();
        scratch.openWindow();
        ASSERT_NE (editor->getBrowser (0), nullptr);
        display = editor->getPresetNameDisplay();
        ASSERT_NE (display, nullptr);
        shuffle = scratch.getParameters().getParameter (BrixolanParameterIndex::shuffle);
    }

    void TearDown() override
    {
        theme->setTheme ({});
        ScaledGUI::getInstance()->scale = 1.0f;
    }

    /** Saves the user presets, each with its own "Shuffle" value, and waits until the browser lists them. */
    void savePresets (std::initializer_list<std::pair<const char*, float>> presets)
    {
        auto* user = scratch.getPlugin().getContentSource ("User");
        ASSERT_NE (user, nullptr);

        for (auto& [name, value] : presets)
        {
            shuffle->setNormalisedValue (value, true);
            ASSERT_TRUE (user->saveCurrent (name)) << name;
        }

        ASSERT_TRUE (pumpUntil ([&] {
            for (auto& preset : presets)
                if (browser().getResults().getItems().isEmpty()
                    || std::none_of (browser().getResults().getItems().begin(),
                                     browser().getResults().getItems().end(),
                                     [&] (ContentItem* item) { return item->name == preset.first; }))
                    return false;

            return true;
        }));
    }

    ContentBrowser& browser() { return *editor->getBrowser (0); }

    juce::String currentName()
    {
        auto* item = browser().getResults().getCurrentItem();
        return item != nullptr ? item->name : juce::String();
    }

    juce::String presetNameText()
    {
        const auto* set = scratch.getPlugin().getPresetParameterSet (0);
        auto* name = set != nullptr ? scratch.getParameters().getParameter (set->name) : nullptr;
        return name != nullptr ? name->getText() : juce::String();
    }

    juce::String presetName()
    {
        return scratch.getPlugin().getCurrentPreset (0) != nullptr ? scratch.getPlugin().getCurrentPreset (0)->getName()
                                                                   : juce::String();
    }

    juce::SharedResourcePointer<GlobalGuiTheme> theme;
    ScratchPlugin scratch;
    BrixolanEditor* editor = nullptr;
    PresetNameDisplay* display = nullptr;
    Parameter* shuffle = nullptr;
};
} // namespace

TEST_F (InlineBrowserTest, BrowseOpensAStripBelowTheSkinAtEverySize)
{
    // Each skin size: the strip is as tall as the skin, in whole 20-pixel rows, and drawn at the skin's scale.
    for (auto* size : {"1180", "1770", "2360"})
    {
        SCOPED_TRACE (size);
        editor->setSkin ({".", size}, false, false, false);
        ASSERT_TRUE (scratch.waitForSkin());
        display = editor->getPresetNameDisplay();
        ASSERT_NE (display, nullptr);

        const int skinHeight = editor->getSkinHeight();
        const auto area = editor->getBrowserArea();
        EXPECT_EQ (area, juce::Rectangle<int> (0, skinHeight, editor->getWidth(), skinHeight / 20 * 20));
        EXPECT_FALSE (browser().isVisible()) << "hidden until asked for";
        EXPECT_EQ (editor->getHeight(), skinHeight);

        editor->presetButtonClicked (*display, BasePluginEditor::presetBrowseCode);
        EXPECT_TRUE (browser().isVisible());
        EXPECT_FALSE (browser().isShownAsFrontWindow());
        EXPECT_EQ (editor->getHeight(), skinHeight + area.getHeight());
        EXPECT_EQ (scratch.wrapper->getHeight(), editor->getHeight()) << "the host window follows";

        const auto placed = editor->getLocalArea (&browser(), browser().getLocalBounds());
        EXPECT_NEAR (placed.getY(), area.getY(), 2);
        EXPECT_NEAR (placed.getWidth(), area.getWidth(), 2);
        EXPECT_NEAR (placed.getHeight(), area.getHeight(), 2);
        EXPECT_NEAR (browser().getTransform().mat00, (float)editor->getWidth() / 1180.0f, 1.0e-3f);

        // Browse again closes it and the window shrinks back.
        editor->presetButtonClicked (*display, BasePluginEditor::presetBrowseCode);
        EXPECT_FALSE (browser().isVisible());
        EXPECT_EQ (editor->getHeight(), skinHeight);
        EXPECT_EQ (scratch.wrapper->getHeight(), skinHeight);
    }
}

TEST (InlineBrowserHeight, AShortScreenCutsTheStripToWholeRowsOfTheRoomLeft)
{
    struct Case
    {
        int area, skin, room, expected;
    };

    const Case cases[] = {
        {640, 644, -1, 640},   // not on a screen: the whole strip
        {640, 644, 1400, 640}, // fits
        {640, 644, 1284, 640}, // fits exactly
        {640, 644, 1000, 340}, // a 1080-line screen: whole rows of what is left
        {640, 644, 700, 240},  // hardly any room: the smallest strip, even if it runs off the screen
        {120, 130, 200, 120},  // a strip smaller than the minimum stays as it is
    };

    for (const auto& c : cases)
        EXPECT_EQ (MarbleWaveEffectEditor::fitBrowserHeight (c.area, c.skin, c.room), c.expected)
            << c.area << " " << c.skin << " " << c.room;
}

TEST_F (InlineBrowserTest, ChangingTheSkinClosesTheBrowserAndTheWindowShrinks)
{
    const int skinHeight = editor->getSkinHeight();
    scratch.getParameters().setBoolValue (ParameterManager::presetBrowseIndex, true);
    ASSERT_TRUE (pumpUntil ([&] { return browser().isVisible(); }, 1000)) << "the internal browse parameter opens it";

    editor->setSkin ({"Dark", "1180"}, false, false, false);
    ASSERT_TRUE (scratch.waitForSkin());
    EXPECT_FALSE (browser().isVisible());
    EXPECT_EQ (editor->getHeight(), skinHeight);
}

TEST_F (InlineBrowserTest, CancelBringsBackTheEditedPresetAndItsResetValues)
{
    savePresets ({{"Alpha", 0.2f}, {"Beta", 0.5f}, {"Gamma", 0.8f}});
    ASSERT_TRUE (scratch.getPlugin().getContentSource ("User")->loadItemNamed ("Alpha"));

    // The user edits the loaded preset, then auditions another one in the browser and cancels.
    shuffle->setNormalisedValue (0.3f, true);
    editor->presetButtonClicked (*display, BasePluginEditor::presetBrowseCode);
    ASSERT_NE (editor->getCapturedPreset(), nullptr);
    EXPECT_EQ (currentName(), "Alpha") << "the loaded preset is selected when the browser opens";

    editor->presetButtonClicked (*display, BasePluginEditor::presetNextCode);
    EXPECT_EQ (currentName(), "Beta");
    EXPECT_NEAR (shuffle->getNormalisedValue(), 0.5f, 1.0e-3f);

    browser().getCancelButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return !browser().isVisible(); }, 1000));
    EXPECT_NEAR (shuffle->getNormalisedValue(), 0.3f, 1.0e-3f) << "the edit made before opening is back";
    EXPECT_EQ (presetName(), "Alpha");
    EXPECT_EQ (editor->getCapturedPreset(), nullptr);

    // Shift-click reset goes to the preset the user had, not to the auditioned one.
    editor->resetParameterToPreset (*shuffle);
    EXPECT_NEAR (shuffle->getNormalisedValue(), 0.2f, 1.0e-3f);

    // "OK" keeps the auditioned preset.
    editor->presetButtonClicked (*display, BasePluginEditor::presetBrowseCode);
    editor->presetButtonClicked (*display, BasePluginEditor::presetNextCode);
    browser().getOkButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return !browser().isVisible(); }, 1000));
    EXPECT_NEAR (shuffle->getNormalisedValue(), 0.5f, 1.0e-3f);
    EXPECT_EQ (presetName(), "Beta");
}

TEST_F (InlineBrowserTest, PreviousAndNextStepFromTheLoadedPresetWithTheBrowserClosed)
{
    savePresets ({{"Alpha", 0.2f}, {"Beta", 0.5f}, {"Gamma", 0.8f}});
    ASSERT_TRUE (scratch.getPlugin().getContentSource ("User")->loadItemNamed ("Beta"));

    struct Step
    {
        int code;
        const char* expected;
        float value;
    };

    // From the loaded preset, not from the top of the list; the ends of the list hold.
    const Step steps[] = {{BasePluginEditor::presetNextCode, "Gamma", 0.8f},
                          {BasePluginEditor::presetNextCode, "Gamma", 0.8f},
                          {BasePluginEditor::presetPreviousCode, "Beta", 0.5f},
                          {BasePluginEditor::presetPreviousCode, "Alpha", 0.2f},
                          {BasePluginEditor::presetPreviousCode, "Alpha", 0.2f}};

    for (auto& step : steps)
    {
        editor->presetButtonClicked (*display, step.code);
        EXPECT_EQ (presetName(), step.expected);
        EXPECT_NEAR (shuffle->getNormalisedValue(), step.value, 1.0e-3f);
    }

    EXPECT_FALSE (browser().isVisible());

    // The internal parameter does the same, as a host or a controller would press it.
    scratch.getParameters().setBoolValue (ParameterManager::presetNextIndex, true);
    ASSERT_TRUE (pumpUntil ([&] { return presetName() == "Beta"; }, 1000));

    // "Init" loads the init preset from the library (the user's, without the factory package) and leaves
    // nothing selected.
    savePresets ({{"- Bypass -", 0.0f}});
    ASSERT_NE (browser().getResults().getCurrentItem(), nullptr);
    editor->presetButtonClicked (*display, BasePluginEditor::presetInitCode);
    EXPECT_EQ (presetName(), "- Bypass -");
    EXPECT_EQ (browser().getResults().getCurrentItem(), nullptr);
}

TEST_F (InlineBrowserTest, SaveOpensTheSaveDialogForTheCurrentNameWithOrWithoutTheBrowser)
{
    savePresets ({{"Alpha", 0.2f}});
    ASSERT_TRUE (scratch.getPlugin().getContentSource ("User")->loadItemNamed ("Alpha"));
    shuffle->setNormalisedValue (0.6f, true);
    ASSERT_TRUE (pumpUntil ([&] { return presetNameText().startsWith ("*"); }, 1000)) << presetNameText();

    editor->presetButtonClicked (*display, BasePluginEditor::presetSaveCode);
    auto* dialog = browser().getSaveDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->isVisible() && dialog->getParentComponent() == editor)
        << "the dialog shows over the skin while the browser is closed";
    EXPECT_EQ (dialog->getEnteredText(), "Alpha") << "without the modified mark";

    // Saving under a new name lists the preset and selects it.
    dialog->getEditor().setText ("Alpha 2");
    dialog->pressButton (Q7R::AlertWindow::okId);
    ASSERT_TRUE (pumpUntil ([&] { return currentName() == "Alpha 2"; }));
    EXPECT_NE (scratch.getPlugin().getContentSource ("User")->findItem ("Alpha 2"), nullptr);
}

TEST_F (InlineBrowserTest, BrowserLayoutTravelsWithTheEditorState)
{
    browser().getSearchBox().setSearchText ("alp", true);
    browser().getLeftResizer().startDrag();
    browser().getLeftResizer().dragBy (70);
    auto state = editor->createEditorState (false);

    auto* browsers = state->getChildByName ("Browsers");
    ASSERT_NE (browsers, nullptr);
    ASSERT_EQ (browsers->getNumChildElements(), 1);
    EXPECT_EQ (browsers->getChildElement (0)->getStringAttribute ("name"), "Presets");

    // Another product's browser state is skipped; this browser's own is taken.
    auto* foreign = new juce::XmlElement (*browsers->getChildElement (0));
    foreign->setAttribute ("name", "Samples");
    foreign->setAttribute ("search", "foreign");
    browsers->insertChildElement (foreign, 0);

    ScratchPlugin reopened;
    auto& restoredEditor = reopened.getEditor();
    restoredEditor.restoreEditorState (*state);
    auto* restored = restoredEditor.getBrowser (0);
    ASSERT_NE (restored, nullptr);
    EXPECT_EQ (restored->getSearchBox().getText(), "alp");
    EXPECT_EQ (restored->getLeftPaneWidth(), ContentBrowser::defaultPaneWidth + 70);
}

/*
 * Shows a window of buttons, each opening one scene: a framework dialog, menu, panel, window, the
 * test skin or the preset browser, set up in a fixed state, next to sample widgets drawn in the
 * current theme. sceneNames and sceneLabels are parallel arrays. Button i shows label i and opens
 * sceneNames[i] through openScene, which returns false for an unknown name; getSceneNames exposes
 * the same list to callers. Each kind of scene is held in its own member and replaced when
 * reopened. The listener callbacks report closes, choices and dismissals in the status line, and
 * theme changes reach this component and the skin window through themeChanged.
 */
#include "GalleryComponent.h"

#include "parameters/ParameterManager.h"
#include "skin/PackageSkin.h"
#include "skin/ScaledGUI.h"
#include "skin/look/GuiFonts.h"
#include "skin/widgets/ModulationMatrixComponent.h"

namespace
{
// The order must match sceneLabels. showMenu and the panel scene find their anchor button by the
// index of a name in this list, so reordering moves the anchors.
const char* const sceneNames[] = {"message",
                                  "confirm",
                                  "choice",
                                  "countdown",
                                  "name",
                                  "name-error",
                                  "name-filter",
                                  "menu",
                                  "submenu",
                                  "panel",
                                  "frame",
                                  "widgets",
                                  "skin",
                                  "browser",
                                  "browser-tags",
                                  "browser-save",
                                  "browser-inline"};

// Label i captions the button for sceneNames[i]; both arrays must hold the same number of entries.
const char* const sceneLabels[] = {"Message",
                                   "Confirm",
                                   "Choice",
                                   "Countdown",
                                   "Name",
                                   "Name error",
                                   "Name filter",
                                   "Menu",
                                   "Submenu",
                                   "Panel",
                                   "Frame",
                                   "Widgets",
                                   "Test skin",
                                   "Preset browser",
                                   "Browser tag edit",
                                   "Browser overwrite",
                                   "Browser in place"};

// Ids are grouped in ranges so that itemChosen can tell the group from the id alone: 1–3 quality,
// 10–12 size, 20–22 scale and 30–31 commands. The recent-maps placeholder uses 100, which lies
// outside every range.
enum MenuIds
{
    draftId = 1,
    normalId,
    highId,
    size800Id = 10,
    size1000Id,
    size1200Id,
    scale100Id = 20,
    scale150Id,
    scale200Id,
    aboutId = 30,
    exportId
};
} // namespace

/** A transient panel like the parameter info panel: a name, a value, a separator and two buttons. */
class GalleryComponent::InfoPanel : public juce::Component
{
public:
    // Fixed sample text at a fixed size of 170×112.
    InfoPanel()
    {
        name.setFont (GuiFonts::getFont (16.0f, true));
        name.setText ("Tap 3 Feedback", juce::dontSendNotification);
        value.setFont (GuiFonts::getFont (15.0f));
        value.setText ("42.0 %", juce::dontSendNotification);
        addAndMakeVisible (name);
        addAndMakeVisible (value);
        addAndMakeVisible (line);
        addAndMakeVisible (learn);
        addAndMakeVisible (clear);
        setSize (170, 112);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (findColour ((int)0xF001000));
        g.setColour (findColour ((int)0xF001001));
        g.drawRect (getLocalBounds());
    }

    // Stacks the name, then the value 2 pixels below, then the line, then the two 70×26 buttons 6
    // pixels below at the left and right edges. The name grows with fitHeight, so everything under
    // it shifts down. At width 170, Clear sits at x 92.
    void resized() override
    {
        name.setBounds (8, 8, getWidth() - 16, 20);
        name.fitHeight (getWidth() - 16);
        value.setBounds (8, name.getBottom() + 2, getWidth() - 16, 20);
        line.setTopLeftPosition (0, value.getBottom() + 2);
        line.setWidth (getWidth());
        learn.setBounds (8, line.getBottom() + 6, 70, 26);
        clear.setBounds (getWidth() - 78, line.getBottom() + 6, 70, 26);
    }

private:
    MultiLineText name;
    juce::Label value;
    HorizontalLine line;
    juce::TextButton learn{"Learn"}, clear{"Clear"};
};

/** A plain window frame with a little text in its content area. */
class FrameWindow : public WindowComponent
{
public:
    FrameWindow()
        : WindowComponent ("Plain window frame")
    {
        text.setFont (GuiFonts::getFont (15.0f));
        text.setText ("The common frame of the framework's windows: title bar, border, close button "
                      "and content margins. The close button hides it.",
                      juce::dontSendNotification);
        addAndMakeVisible (text);
        setSize (380, 180);
    }

    // The base lays out the frame first so that getContentBounds is current. The text then takes
    // the content width and grows to fit.
    void resized() override
    {
        WindowComponent::resized();
        text.setBounds (getContentBounds().withHeight (20));
        text.fitHeight (getContentBounds().getWidth());
    }

private:
    MultiLineText text;
};

/** The test skin that uses every element of the GUI document language, in a window: the package of the current
    theme, bound to the skin's own parameter set, rebuilt when the theme changes. */
class SkinWindow : public WindowComponent
{
public:
    // parameters is declared before parameterManager, so it is filled before the manager is built
    // from its raw UTF-8 bytes.
    SkinWindow()
        : WindowComponent ("Test skin: every element of the GUI document language")
        , parameters (loadParameterText())
    {
        parameterManager =
            std::make_unique<ParameterManager> (parameters.toRawUTF8(), (int)parameters.getNumBytesAsUTF8());
        parameterManager->loadDefinitions();

        // Set only when the loaded set defines a "Preset Name" parameter.
        if (auto* presetName = parameterManager->getParameter ("Preset Name"))
            presetName->setText ("Warm Tape Echo", false);

        // With zero margins, the skin root sits right at the content origin.
        setContentMargins (0, 0, 0, 0);
        loadSkin();
    }

    ~SkinWindow() override { root.reset(); }

    // Without a root, a 400×60 area is reserved for the error message.
    juce::Rectangle<int> getContentSize() override
    {
        return root != nullptr ? root->getLocalBounds() : juce::Rectangle<int> (400, 60);
    }

    void resized() override
    {
        WindowComponent::resized();

        if (root != nullptr)
            root->setTopLeftPosition (getContentBounds().getPosition());
        else
            message.setBounds (getContentBounds());
    }

protected:
    void themeChanged() override
    {
        WindowComponent::themeChanged();
        loadSkin();
    }

private:
    // Gives empty text when the build defines no parameter file.
    static juce::String loadParameterText()
    {
#ifdef BRIXOLAN_TEST_SKIN_PARAMETERS
        return juce::File (BRIXOLAN_TEST_SKIN_PARAMETERS).loadFileAsString();
#else
        return {};
#endif
    }

    // Rebuilds on every call: drops the old root, picks the "Dark" subfolder for dark themes,
    // builds a new root, and falls back to the message when no root results. Without
    // BRIXOLAN_TEST_SKIN_DIR, the root stays null and the message stays empty.
    void loadSkin()
    {
        root.reset();
#ifdef BRIXOLAN_TEST_SKIN_DIR
        const juce::File folder (BRIXOLAN_TEST_SKIN_DIR);
        const auto file =
            (getTheme().isDark() ? folder.getChildFile ("Dark") : folder).getChildFile ("Everything.q7rskin");
        PackageSkin skin (file, *parameterManager);
        root = skin.createRoot ({});

        // A few routings, so that the matrix shows its rows.
        if (auto* matrix = skin.findComponent<ModulationMatrixComponent> ("matrix"))
        {
            // Three rows: sources 0, 3 and 6; destinations 0, 4 and 8, each modulo
            // numDestinations; amounts 0.6, 0.05 and -0.5.
            for (int i = 0; i < 3; ++i)
            {
                matrix->addRow();
                matrix->setSource (i, i * 3);
                matrix->setDestination (i, (i * 4) % ModulationMatrixComponent::numDestinations);
                matrix->setAmount (i, 0.6 - 0.55 * i);
            }
        }

        // The text is set on every load but shown only when root is null.
        message.setText ("The test skin did not load: " + file.getFullPathName() + " " + skin.getLastError(),
                         juce::dontSendNotification);
#endif
        if (root != nullptr)
            addAndMakeVisible (*root);
        else
            addAndMakeVisible (message);

        // The window is refitted to the new root, and the root is positioned again at the content
        // origin.
        fitToContent();
        resized();
    }

    juce::String parameters;
    std::unique_ptr<ParameterManager> parameterManager;
    // The skin's top component, or null when loading failed.
    std::unique_ptr<juce::Component> root;
    juce::Label message;
};

//==============================================================================
GalleryComponent::GalleryComponent()
    : FrontWindow (static_cast<juce::Component&> (*this))
{
    // Set first so that every child added below is drawn with this look and feel.
    setLookAndFeel (&lookAndFeel);

    for (int i = 0; i < (int)std::size (sceneNames); ++i)
    {
        auto* button = sceneButtons.add (new juce::TextButton (sceneLabels[i]));
        const juce::String scene (sceneNames[i]);
        // The scene name is captured by value, so each button opens its own scene.
        button->onClick = [this, scene] { openScene (scene); };
        addAndMakeVisible (button);
    }

    // Switches to whichever of the two named themes is not current.
    themeButton.onClick = [this] { setTheme (theme->isDark() ? "Light" : "Dark"); };
    addAndMakeVisible (themeButton);

    status.setFont (GuiFonts::getFont (15.0f));
    status.setText ("Click a button to open a window or a menu.", juce::dontSendNotification);
    addAndMakeVisible (status);

    sampleText.setFont (GuiFonts::getFont (15.0f));
    sampleText.setText ("A MultiLineText grows with its text. Below: a separator line, the framework's edit "
                        "field, a slider drawn by the default slider look, buttons and an icon.",
                        juce::dontSendNotification);
    addAndMakeVisible (sampleText);
    addAndMakeVisible (sampleLine);
    sampleEditor.setText ("Warm Tape Echo");
    addAndMakeVisible (sampleEditor);
    sampleIcon.setDrawable (lookAndFeel.getClearImage().createCopy());
    addAndMakeVisible (sampleIcon);
    sampleSlider.setRange (0.0, 100.0, 0.1);
    sampleSlider.setValue (42.0);
    addAndMakeVisible (sampleSlider);
    sampleToggle.setClickingTogglesState (true);
    sampleToggle.setToggleState (true, juce::dontSendNotification);
    addAndMakeVisible (sampleToggle);
    disabledButton.setEnabled (false);
    addAndMakeVisible (disabledButton);

    // Called once after registering so that the button text and icon colour match the starting
    // theme.
    theme->addListener (this);
    themeChanged();
    setSize (900, 600);
}

// Stops listening first, closes the front windows, then destroys the owned scenes. The look and
// feel is detached last, since a JUCE component must not keep pointing at a LookAndFeel that is
// destroyed before it.
GalleryComponent::~GalleryComponent()
{
    theme->removeListener (this);
    closeAll();
    browserScene.reset();
    alert.reset();
    menu.reset();
    panel.reset();
    frame.reset();
    skinWindow.reset();
    setLookAndFeel (nullptr);
}

juce::StringArray GalleryComponent::getSceneNames()
{
    return juce::StringArray (sceneNames, (int)std::size (sceneNames));
}

void GalleryComponent::setTheme (const juce::String& name) { theme->setTheme (name); }

void GalleryComponent::themeChanged()
{
    themeButton.setButtonText (theme->isDark() ? "Light theme" : "Dark theme");
    sampleIcon.setIconColour (theme->getColour (1));
    // Components that cache colours (edit fields) take the new ones.
    sendLookAndFeelChange();
    repaint();
}

void GalleryComponent::setStatus (const juce::String& text) { status.setText (text, juce::dontSendNotification); }

// A 44-pixel header band with the title on the left and the theme name right-aligned, ending 170
// pixels from the right edge.
void GalleryComponent::paint (juce::Graphics& g)
{
    g.fillAll (theme->getColour (23));

    g.setColour (theme->getColour (20));
    g.fillRect (0, 0, getWidth(), 44);
    g.setColour (theme->getColour (22));
    g.setFont (GuiFonts::getFont (20.0f, true));
    g.drawText ("Brixolan GUI gallery", 20, 0, 400, 44, juce::Justification::centredLeft);
    g.setFont (GuiFonts::getFont (15.0f));
    g.drawText ("Theme: " + juce::String (theme->isDark() ? "Dark" : "Light"),
                getWidth() - 320,
                0,
                150,
                44,
                juce::Justification::centredRight);

    // A stand-in for a skin's panel behind the sample widgets.
    g.setColour (theme->getColour (28));
    g.fillRoundedRectangle (juce::Rectangle<float> (200.0f, 64.0f, (float)getWidth() - 220.0f, 300.0f), 6.0f);
}

// Scene buttons form a column from y 64 in 29-pixel steps; the 17 buttons end at y 554.
void GalleryComponent::resized()
{
    auto y = 64;

    for (auto* button : sceneButtons)
    {
        button->setBounds (20, y, 160, 26);
        y += 29;
    }

    themeButton.setBounds (getWidth() - 160, 8, 140, 28);
    status.setBounds (200, getHeight() - 40, getWidth() - 220, 24);

    // The sample widgets stack below sampleText, which grows with fitHeight, so each one is placed
    // from the bottom of the one above it.
    sampleText.setBounds (220, 80, 420, 20);
    sampleText.fitHeight (420);
    sampleLine.setTopLeftPosition (215, sampleText.getBottom() + 4);
    sampleLine.setWidth (430);
    sampleEditor.setBounds (220, sampleLine.getBottom() + 6, 260, 25);
    sampleIcon.setBounds (490, sampleLine.getBottom() + 8, 20, 20);
    sampleSlider.setBounds (220, sampleEditor.getBottom() + 16, 420, 30);
    sampleToggle.setBounds (220, sampleSlider.getBottom() + 16, 100, 28);
    disabledButton.setBounds (330, sampleSlider.getBottom() + 16, 110, 28);
}

// Each submenu is moved into its parent, so the root owns the whole tree. Root items are, in
// order, Processing Quality, GUI, Recent Maps, Export and About; showMenu relies on GUI being at
// index 1. The gallery listens on the root for choices and dismissals.
std::unique_ptr<PopupMenuEx> GalleryComponent::buildMenu()
{
    auto quality = std::make_unique<PopupMenuEx> ("Quality");
    quality->addItem (draftId, "Draft");
    quality->addItem (normalId, "Normal", true, true);
    quality->addItem (highId, "High");

    auto size = std::make_unique<PopupMenuEx> ("Size");
    size->addItem (size800Id, "800 pixels");
    size->addItem (size1000Id, "1000 pixels", true, true);
    size->addItem (size1200Id, "1200 pixels", false);

    auto scale = std::make_unique<PopupMenuEx> ("System Scale");
    scale->addItem (scale100Id, "100%", true, true);
    scale->addSeparator();
    scale->addItem (scale150Id, "150%");
    scale->addItem (scale200Id, "200%");

    auto gui = std::make_unique<PopupMenuEx> ("GUI");
    gui->addSubMenu ("Size", std::move (size));
    gui->addSubMenu ("System Scale", std::move (scale));

    auto recent = std::make_unique<PopupMenuEx> ("Recent");
    recent->addItem (100, "(none yet)", false);

    auto root = std::make_unique<PopupMenuEx> ("Settings");
    root->addSubMenu ("Processing Quality", std::move (quality));
    root->addSubMenu ("GUI", std::move (gui));
    root->addSubMenu ("Recent Maps", std::move (recent));
    root->addItem (exportId, "Export MIDI Map...", false);
    root->addSeparator();
    root->addItem (aboutId, "About");
    root->addListener (this);
    return root;
}

// The menu is built once and reused, so ticks set by itemChosen stay between openings.
void GalleryComponent::showMenu (bool openSubMenu)
{
    auto* anchor = sceneButtons[getSceneNames().indexOf (openSubMenu ? "submenu" : "menu")];

    if (menu == nullptr)
        menu = buildMenu();

    menu->showAt (*anchor, {}, PopupMenuEx::placeBeside);

    // Null when the menu did not open; there is then nothing to drive.
    auto* component = menu->getComponent();

    if (component == nullptr)
        return;

    if (auto* root = component->getLevel (0))
    {
        // The plain scene hovers the first root item and stops the menu's timer, leaving it as
        // shown.
        if (!openSubMenu)
        {
            component->itemHovered (*root, 0);
            component->stopTimer();
            return;
        }

        // The "GUI" submenu and its "Size" submenu, with the pointer on the first size.
        component->itemClicked (*root, 1);

        if (auto* gui = component->getLevel (1))
        {
            component->itemClicked (*gui, 0);

            if (auto* size = component->getLevel (2))
                component->itemHovered (*size, 0);
        }
    }
}

bool GalleryComponent::openScene (const juce::String& name)
{
    // The names handed to the input window along with its error text.
    const auto file = juce::StringArray{"My Preset", "Init", "Default"};

    if (name == "message")
    {
        // Each alert scene drops the previous alert before making its own, so at most one is held.
        alert.reset();
        alert = Q7R::AlertWindow::showMessage (this,
                                               "Preset saved",
                                               "The preset \"Warm Tape Echo\" was saved in the user folder.");
    }
    else if (name == "confirm")
    {
        alert.reset();
        alert = Q7R::AlertWindow::showConfirmation (this,
                                                    "Delete preset",
                                                    "Delete the preset \"Warm Tape Echo\"? This cannot be undone.");
    }
    else if (name == "choice")
    {
        alert.reset();
        alert = Q7R::AlertWindow::showAlert (this,
                                             "Preset exists",
                                             "A preset named \"Warm Tape Echo\" already exists in this folder.",
                                             {Q7R::AlertWindow::overwriteId,
                                              Q7R::AlertWindow::renameId,
                                              Q7R::AlertWindow::skipId,
                                              Q7R::AlertWindow::cancelId,
                                              Q7R::AlertWindow::endOfIds},
                                             Q7R::AlertWindow::cancelId,
                                             Q7R::AlertWindow::renameId);
    }
    else if (name == "countdown")
    {
        alert.reset();
        // A countdown alert starting from 15, shown before ownership moves into alert.
        auto countdown =
            std::make_unique<Q7R::TimeLimitedAlert> (this, "Keep the new size?", "The size reverts in", 15);
        countdown->show();
        alert = std::move (countdown);
    }
    else if (name.startsWith ("name"))
    {
        alert.reset();
        auto input = std::make_unique<Q7R::InputTextWindow> (this,
                                                             "Save preset",
                                                             "Name of the new preset:",
                                                             "My Preset",
                                                             file,
                                                             "A preset with this name cannot be saved.",
                                                             false,
                                                             std::make_unique<FileNameInputFilter>());
        input->show();

        // The text is set without notification, and the change handler is then called directly, so
        // the window reacts at once rather than on a later message.
        if (name == "name-error")
        {
            input->getEditor().setText ("default", false);
            input->textEditorTextChanged (input->getEditor());
        }
        else if (name == "name-filter")
        {
            // As if "/" had been typed after the name: the change arrives asynchronously, as from the keyboard.
            auto& editor = input->getEditor();
            editor.setText ("Tape", false);
            editor.moveCaretToEnd();
            editor.insertTextAtCaret ("/");
        }

        alert = std::move (input);
    }
    else if (name == "menu" || name == "submenu")
    {
        showMenu (name == "submenu");
    }
    else if (name == "panel")
    {
        // Placed to the right of the "Panel" button with tops aligned, 8 pixels across, on the
        // transient layer.
        panel = std::make_unique<InfoPanel>();
        auto* anchor = sceneButtons[getSceneNames().indexOf ("panel")];
        showAt (this,
                *panel,
                anchor,
                juce::Justification::right | juce::Justification::top,
                juce::Justification::left | juce::Justification::top,
                {8, 0},
                FrontWindow::transientLayer);
    }
    else if (name == "frame")
    {
        frame = std::make_unique<FrameWindow>();
        // The GUI scale is applied before showing, so the frame opens at its scaled size.
        ScaledGUI::getInstance()->applyTo (*frame);
        show (this, *frame, FrontWindow::modalLayer);
    }
    else if (name == "widgets")
    {
        // Only closes the front windows, leaving the sample widgets on view.
        closeAll();
    }
    else if (name == "skin")
    {
        skinWindow = std::make_unique<SkinWindow>();
        show (this, *skinWindow, FrontWindow::modalLayer);
    }
    else if (name.startsWith ("browser"))
    {
        openBrowserScene (name);
    }
    else
    {
        return false;
    }

    setStatus ("Opened: " + name);
    return true;
}

void GalleryComponent::alertClosed (Q7R::AlertWindow* window, int result)
{
    auto text = "Alert closed with result " + juce::String (result);

    // Only an input window closed with result 3 adds the entered name.
    if (auto* input = dynamic_cast<Q7R::InputTextWindow*> (window); input != nullptr && result == 3)
        text << ", name \"" << input->getEnteredText() << "\"";

    setStatus (text);

    // A late close of an older alert must not drop the current one, so only the held window is
    // released.
    if (window == alert.get())
        alert.reset();
}

void GalleryComponent::frontWindowClosed (juce::Component* window, juce::Component*)
{
    if (window != nullptr && window == panel.get())
        setStatus ("Panel closed");
    else if (window != nullptr && window == frame.get())
        setStatus ("Frame closed");
}

void GalleryComponent::itemChosen (PopupMenuEx& chosenMenu, int id, const juce::String& text)
{
    setStatus ("Menu item " + juce::String (id) + " chosen: " + text);

    // In each of the three tickable groups, the chosen item is ticked inside its own parent menu.
    // Other ids are only reported.
    if (id >= draftId && id <= highId)
        chosenMenu.findItem (id)->parent->setItemTicked (id, true, true);
    else if (id >= size800Id && id <= size1200Id)
        chosenMenu.findItem (id)->parent->setItemTicked (id, true, true);
    else if (id >= scale100Id && id <= scale200Id)
        chosenMenu.findItem (id)->parent->setItemTicked (id, true, true);
}

void GalleryComponent::menuDismissed (PopupMenuEx&) { setStatus ("Menu dismissed"); }

void GalleryComponent::openBrowserScene (const juce::String& name)
{
    // Front windows are closed first. The scene is created once and kept, so its scratch library
    // and any saved presets persist across the browser scenes.
    closeAll();

    if (browserScene == nullptr)
    {
        browserScene = std::make_unique<BrowserScene> (*this);
        browserScene->onStatus = [this] (const juce::String& text) { setStatus (text); };
    }

    browserScene->show (name == "browser-inline");
    auto& browser = browserScene->getBrowser();
    auto& results = browser.getResults();

    // Looks up a result item by exact name and returns null when none matches.
    const auto find = [&results] (const juce::String& itemName) -> ContentItem*
    {
        for (auto* item : results.getItems())
            if (item->name == itemName)
                return item;

        return nullptr;
    };

    if (name == "browser" || name == "browser-inline")
    {
        results.select (find ("Warm Tape Echo"), true, true);
    }
    else if (name == "browser-tags")
    {
        // "Warm Tape Echo" is selected. select is then called on "Lo-Fi Bounce" with false in
        // place of true, and the item info is switched to tag editing.
        results.select (find ("Warm Tape Echo"), true, true);
        results.select (find ("Lo-Fi Bounce"), false, true);
        browser.getItemInfo().setEditMode (ItemInfo::tagsEdit);
    }
    else if (name == "browser-save")
    {
        // Selects "Vocal Throw", saves under the name of another sample preset that already
        // exists, and presses OK in the save dialog when one is open.
        results.select (find ("Vocal Throw"), true, true);
        browser.savePreset ("Warm Tape Echo");

        if (auto* dialog = browser.getSaveDialog())
            dialog->pressButton (Q7R::AlertWindow::okId);
    }
}

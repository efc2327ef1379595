/*
 * Hosts a plugin's skin-driven editor: it finds skin packages in the content folders and loads the
 * chosen one through SkinLoader, either at once or on a worker thread behind a dimming overlay. It
 * then installs the built root panel and binds its widgets to the editor. Mouse presses on bound
 * controls drive value tooltips, the parameter info panel, MIDI learn, resets and undo steps. The
 * settings menu switches theme, size, system scale, quality, default state and MIDI maps, and size
 * or scale changes ask a keep-or-revert question that reverts when its time runs out. Editor state
 * goes to and from XML, and AudioProcessorEditorWrapper presents the editor to the host at its
 * scaled size.
 */
#include "editor/BasePluginEditor.h"

#include "browser/ContentBrowser.h"
#include "dialogs/LicencesWindow.h"
#include "editor/ContentReport.h"
#include "parameters/ParameterManager.h"
#include "parameters/ParameterTypes.h"
#include "plugin/BasePlugin.h"
#include "presets/Preset.h"
#include "skin/PackageSkin.h"
#include "skin/look/ColourIds.h"
#include "skin/look/GuiFonts.h"
#include "skin/widgets/BindingContext.h"
#include "skin/widgets/GFXMultiStateButton.h"
#include "skin/widgets/ImgAnim.h"
#include "skin/widgets/ImgButton.h"
#include "skin/widgets/ImgMixer.h"
#include "skin/widgets/ImgSwitch.h"
#include "skin/widgets/Panel.h"

namespace
{
// Alpha of the black overlay drawn while a skin loads.
constexpr float overlayOpacity = 0.65f;
// Thirteen steps of 0.25 run from 100% up to 400%, the same range setSystemScale clamps to.
constexpr int systemScaleSteps = 13;
constexpr int contentReportDelayMs = 1500;

// Opening text shared by the size and scale keep-or-revert alerts.
const char* const keepSettingsText = "Do you want to keep this settings?\n\n";

/** Ends the gestures of every control of the tree that a drag left open. */
void endOpenGesturesIn (juce::Component& component)
{
    // A component may be both kinds of controller, so both casts are tried before the children are
    // visited depth-first.
    if (auto* controller = dynamic_cast<ParameterController*> (&component))
        controller->endOpenGestures();

    if (auto* controller = dynamic_cast<GUIController*> (&component))
        controller->endOpenGesture();

    for (auto* child : component.getChildren())
        endOpenGesturesIn (*child);
}

/** The About window: logo, product, version, build date, licence and credits; "Licences" opens the licence and
    third-party notices in a window above it, "OK" closes it. */
class AboutWindow : public juce::Component
{
public:
    // The About window does not close itself; OK asks the front window that shows it to close it.
    AboutWindow (BasePluginEditor& e, std::unique_ptr<juce::Drawable> productLogo)
        : editor (e)
        , logo (std::move (productLogo))
    {
        setName ("About");
        okButton.setWantsKeyboardFocus (false);
        okButton.onClick = [this] {
            if (auto* front = FrontWindow::find (this))
                front->close (*this);
        };
        addAndMakeVisible (okButton);
        licencesButton.setWantsKeyboardFocus (false);
        licencesButton.onClick = [this] { showLicences(); };
        addAndMakeVisible (licencesButton);
    }

    void resized() override
    {
        // Example: at 950 wide the OK button sits at x 860 and Licences at x 754, 10 pixels to its
        // left.
        okButton.setBounds (getWidth() - 90, getHeight() - 40, 76, 26);
        licencesButton.setBounds (okButton.getX() - 106, okButton.getY(), 96, 26);
    }

    void paint (juce::Graphics& g) override
    {
        auto& lf = getLookAndFeel();
        const auto text = lf.findColour (FrameworkColourIds::editFieldTextColourId);
        g.fillAll (lf.findColour (FrameworkColourIds::windowBackgroundColourId));

        auto area = getLocalBounds().reduced (24, 20);
        // The logo takes a square as tall as the padded area, on the left.
        auto logoArea = area.removeFromLeft (area.getHeight());

        if (logo != nullptr)
            logo->drawWithin (g, logoArea.toFloat().reduced (6.0f), juce::RectanglePlacement::centred, 1.0f);

        area.removeFromLeft (28);
        auto& designation = editor.getPlugin();
        g.setColour (text);
        g.setFont (GuiFonts::getFont (40.0f, true));
        g.drawText (designation.getProductName(), area.removeFromTop (52), juce::Justification::bottomLeft);
        g.setFont (GuiFonts::getFont (20.0f));
        g.drawText (designation.getProductDescription(), area.removeFromTop (30), juce::Justification::centredLeft);
        g.setColour (text.withAlpha (0.75f));
        g.setFont (GuiFonts::getFont (17.0f));
        g.drawText ("Version " + designation.getVersionString() + " (" + designation.getSourceRevision() + "), built "
                        + designation.getBuildDate(),
                    area.removeFromTop (26),
                    juce::Justification::centredLeft);
        area.removeFromTop (16);
        // The block is fitted into at most five lines and keeps 100 pixels clear of the right
        // edge.
        g.drawFittedText (juce::String::fromUTF8 ("\xc2\xa9 ") + designation.getCopyrightYear() + " "
                              + designation.getManufacturerName() + "\nLicensed under the "
                              + designation.getLicenceName()
                              + "\nSixteen taps on a tempo grid, each with its own delay, feedback, panning, "
                                "spread and filter.\nSkins, presets and the MIDI controller map are yours to shape.",
                          area.withTrimmedRight (100),
                          juce::Justification::topLeft,
                          5);
        g.setColour (juce::Colours::black);
        g.drawRect (getLocalBounds(), 1);
    }

private:
    // The notices window is drawn at the About window's scale, and no taller than the editor leaves room for.
    void showLicences()
    {
        // Without a hosting front window there is nowhere to show the notices, so nothing happens.
        auto* front = FrontWindow::find (this);

        if (front == nullptr)
            return;

        // The notices window is created once and shown again on later clicks.
        if (licences == nullptr)
            licences = std::make_unique<LicencesWindow> (editor.getPlugin().getLicenceNotices());

        const auto scale = FrontWindow::getScale (*this);
        // Owner height in the About window's own units, less 40. Example: a 600-pixel owner at
        // scale 1 leaves 560, and jlimit keeps the height between 200 and the default height.
        const auto room = juce::roundToInt ((float)front->getOwner().getHeight() / scale.y) - 40;
        licences->setTransform (getTransform());
        licences->setSize (LicencesWindow::defaultWidth, juce::jlimit (200, LicencesWindow::defaultHeight, room));
        front->show (this, *licences, FrontWindow::alertLayer);
    }

    BasePluginEditor& editor;
    std::unique_ptr<juce::Drawable> logo;
    juce::TextButton okButton{"OK"};
    juce::TextButton licencesButton{"Licences"};
    std::unique_ptr<LicencesWindow> licences;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutWindow)
};
} // namespace

//==============================================================================
BasePluginEditor::SkinLoader::SkinLoader (BasePluginEditor& e)
    : juce::Thread ("SkinLoader")
    , editor (e)
{
    // Names the thread "SkinLoader".
    setName ("SkinLoader");
}

BasePluginEditor::SkinLoader::~SkinLoader()
{
    stopTimer();
    // The thread gives up waiting for the message-manager lock when asked to exit.
    stopThread (10000);
}

// Shows the overlay across the whole editor at the alert layer before anything is read, and resets
// busy so the editor's timers and listeners run until the thread really starts.
void BasePluginEditor::SkinLoader::start (const SkinId& id, const juce::String& overlayText, bool async)
{
    text = overlayText;
    busy = 0;
    setBounds (editor.getLocalBounds());
    editor.show (nullptr, *this, FrontWindow::alertLayer);
    skinId = id;
    skinFile = editor.getSkinFile (id);

    // The thread is started only on the first timer tick, after the message loop has run once with
    // the overlay shown.
    if (async)
    {
        firstTick = true;
        startTimer (pollIntervalMs);
        return;
    }

    // The synchronous path opens, builds and installs in one call, so the caller sees the result
    // as soon as start returns.
    openSkin();
    build();
    finish();
}

void BasePluginEditor::SkinLoader::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (overlayOpacity));
    g.setColour (juce::Colours::white);
    // The text scales with the overlay: 800 pixels wide gives a 40-point font.
    g.setFont (GuiFonts::getFont ((float)getWidth() * 0.05f));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}

void BasePluginEditor::SkinLoader::parentSizeChanged()
{
    // Follows the editor's size while loading, so the overlay keeps covering it.
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

void BasePluginEditor::SkinLoader::openSkin()
{
    // Decoding the pictures, on every core, is most of a load; on the loader thread it happens before the
    // message thread is locked, so the host's windows stay responsive meanwhile.
    skin = std::make_unique<PackageSkin> (skinFile, editor.parameterManager);
    skin->preloadImages();
}

void BasePluginEditor::SkinLoader::build()
{
    // Only a Panel root is kept; any other result is destroyed here, leaving root null so that
    // installSkin reports a failure.
    auto built = skin->createRoot ({});

    if (dynamic_cast<Panel*> (built.get()) != nullptr)
        root.reset (static_cast<Panel*> (built.release()));
}

void BasePluginEditor::SkinLoader::run()
{
    openSkin();

    {
        // Widgets are built as on the message thread: nothing else touches components meanwhile.
        const juce::MessageManagerLock lock (this);

        // If the lock is not gained, for example because the thread was asked to exit, nothing is
        // built and root stays null.
        if (lock.lockWasGained())
            build();
    }

    // Set after the lock is released, so the timer never finishes while widgets are still being
    // built.
    loaded = 1;
}

void BasePluginEditor::SkinLoader::timerCallback()
{
    // The first tick marks the loader busy and starts the thread; later ticks poll loaded, and
    // every tick repaints the overlay.
    if (firstTick)
    {
        firstTick = false;
        busy = 1;
        loaded = 0;
        startThread();
    }
    else if (loaded.load() == 1)
    {
        stopTimer();
        // The thread has already set loaded, so this only waits for run() to return.
        stopThread (1000);
        finish();
        return;
    }

    repaint();
}

void BasePluginEditor::SkinLoader::finish()
{
    // installSkin takes ownership of the root and reads the named components from the skin before
    // the skin is released below.
    editor.installSkin (skinId, skinFile, skin.get(), std::move (root));
    root.reset();
    // The overlay goes before the skin so that a failure alert shown by installSkin is not
    // covered.
    editor.close (*this);
    // Components keep the images and fonts they took from the skin.
    skin.reset();
    busy = 0;
    loaded = 0;

    // A request that arrived during the load is replayed asynchronously and loads whatever
    // requestedSkin is now.
    if (editor.reloadPending)
    {
        editor.reloadPending = false;
        editor.triggerAsyncUpdate();
    }
}

//==============================================================================
void BasePluginEditor::SkinSizeChangedAlertAsync::handleAsyncUpdate() { editor.showSizeAlert(); }

//==============================================================================
BasePluginEditor::BasePluginEditor (BasePlugin& ownerPlugin)
    : FrontWindow (static_cast<juce::Component&> (*this))
    , plugin (ownerPlugin)
    , parameterManager (ownerPlugin.getParameterManager())
{
    setName ("Editor");
    // A click on the skin gives the editor the keyboard focus, for the undo and redo keys.
    setWantsKeyboardFocus (true);
    // Installs the editor's own look-and-feel before any child exists; the destructor clears it
    // last.
    setLookAndFeel (&lookAndFeel);
    // The editor is told of every parameter change; parameterChanged drops them while a skin
    // loads.
    parameterManager.addAsyncListenerToAll (this);
    setSize (defaultWidth, defaultHeight);
}

BasePluginEditor::~BasePluginEditor()
{
    // Timers, async updates and the loader thread are stopped first, so no callback reaches a
    // half-destroyed editor.
    stopTimer();
    cancelPendingUpdate();
    sizeChangedNotifier.cancelPendingUpdate();
    skinLoader.stopTimer();
    skinLoader.stopThread (10000);
    parameterManager.removeAsyncListenerFromAll (this);
    plugin.getMidiControlMap().stopLearn (false);

    if (settingsMenu != nullptr)
        settingsMenu->close();

    // Front windows are closed before the components they show are destroyed, and skin pointers
    // are cleared before the root that owns them.
    closeAll();
    retiredWindows.clear();
    browser.reset();
    parameterTooltip.reset();
    parameterInfo.reset();
    aboutWindow.reset();
    forgetSkinComponents();
    rootComponent.reset();
    setLookAndFeel (nullptr);
}

juce::Array<juce::File> BasePluginEditor::getSkinsFolders() const
{
    juce::Array<juce::File> folders;

    // Gives one "Skins" folder per content folder, in the plugin's order.
    for (auto& folder : plugin.getContentFolders())
        folders.add (folder.getChildFile ("Skins"));

    return folders;
}

juce::File BasePluginEditor::getSkinFile (const SkinId& id) const
{
    const auto folders = getSkinsFolders();
    const auto files = SkinsFolder::findSkinFiles (folders, id);

    // Returns the first package of the skin that has not been refused. If every copy was refused
    // the first is returned, and if none is found the file is named under the last folder.
    for (auto& file : files)
        if (!skinProblems.isRefused (file))
            return file;

    if (!files.isEmpty())
        return files.getFirst();

    // A skin no folder holds any more is reported under the last folder, where the shipped skins live.
    return folders.isEmpty() ? juce::File() : SkinsFolder::getSkinFile (folders.getLast(), id);
}

void BasePluginEditor::initialise()
{
    const auto folders = getSkinsFolders();
    // Starts a fresh problem record, so refusals from an earlier search do not carry over.
    skinProblems.startSearch (folders);
    skins = SkinsFolder::findSkins (folders);
    defaultSkin = {};
    const bool found = SkinsFolder::chooseDefault (skins, getDefaultTheme(), getReferenceWidth(), defaultSkin);
    createGenericPresetBrowser();

    if (!found)
    {
        // With no usable skin a placeholder is remembered: "." for an empty default theme, and the
        // reference width as the size.
        defaultSkin = {getDefaultTheme().isEmpty() ? juce::String (".") : getDefaultTheme(),
                       juce::String (getReferenceWidth())};
        showNoSkinNotice();
        skinErrorAlert = Q7R::AlertWindow::showMessage (this,
                                                        SkinsFolder::notFoundTitle,
                                                        SkinsFolder::getNotFoundMessage (folders),
                                                        this);
    }
    else
    {
        // Before adopted() setSkin only records the request; the load itself waits until the
        // editor is in a window.
        setSkin (defaultSkin, false, false, false);
    }

    editorInitialized();
}

void BasePluginEditor::retrySkins()
{
    const auto folders = getSkinsFolders();
    skinProblems.startSearch (folders);
    skins = SkinsFolder::findSkins (folders);
    SkinId chosen;

    // A requested skin that is still installed is kept; otherwise the default is chosen again.
    if (SkinsFolder::indexOf (skins, requestedSkin) < 0)
    {
        if (!SkinsFolder::chooseDefault (skins, getDefaultTheme(), getReferenceWidth(), chosen))
        {
            showNoSkinNotice();
            return;
        }

        defaultSkin = chosen;
        requestedSkin = chosen;
    }

    loadFirstUsableSkin();
}

void BasePluginEditor::loadFirstUsableSkin()
{
    const auto wanted = requestedSkin;
    // The requested skin is tried first, then every other installed skin in list order.
    juce::Array<SkinId> candidates{wanted};

    for (auto& skin : skins)
        if (!skin.matches (wanted))
            candidates.add (skin);

    // While collecting, installSkin keeps only the first failure message instead of showing an
    // alert for each.
    collectingFailures = true;
    firstFailure.clear();

    const auto folders = getSkinsFolders();

    // Each failure refuses one package, so getSkinFile moves on to the same skin in the next folder, then to the
    // next skin.
    for (auto& candidate : candidates)
    {
        // One attempt per installed copy. Example: with two copies, a failure refuses the first,
        // getSkinFile then returns the second, and once both are refused the check below stops the
        // loop.
        for (int copies = SkinsFolder::findSkinFiles (folders, candidate).size(); --copies >= 0;)
        {
            if (skinProblems.isRefused (getSkinFile (candidate)))
                break;

            requestedSkin = candidate;
            // The synchronous load has installed the skin or refused it by the time this returns,
            // so rootComponent can be tested right away.
            reloadSkin (false);

            if (rootComponent != nullptr)
                break;
        }

        if (rootComponent != nullptr)
            break;
    }

    collectingFailures = false;

    if (rootComponent == nullptr)
    {
        // The wanted skin stays the one the state remembers.
        requestedSkin = wanted;
        showNoSkinNotice();
    }

    // One alert reports the first failure even when a later skin loaded.
    if (firstFailure.isNotEmpty())
        skinErrorAlert = Q7R::AlertWindow::showMessage (this, "Skin loading error", firstFailure, this);

    firstFailure.clear();
}

void BasePluginEditor::showNoSkinNotice()
{
    // The notice is created once and keeps its retry hook; later calls only refresh its text and
    // bounds.
    if (noSkinNotice == nullptr)
    {
        noSkinNotice = std::make_unique<NoSkinNotice>();
        noSkinNotice->onRetry = [this] { retrySkins(); };
        // Behind everything else: front windows (alerts, the loading overlay) stay above it.
        addChildComponent (*noSkinNotice, 0);
    }

    noSkinNotice->setText (skinProblems.getText());
    noSkinNotice->setBounds (getLocalBounds());
    noSkinNotice->setVisible (true);
}

void BasePluginEditor::createGenericPresetBrowser()
{
    if (plugin.getNumBrowsers() <= 0)
        return;

    // Browser 0 serves as the preset browser; the editor creates it only if the plugin has at
    // least one browser.
    browser = std::make_unique<ContentBrowser> (plugin, 0, ContentBrowser::Resources{"main", "preset", "presets"});
    addChildComponent (*browser);
    // Sized to nine tenths of the editor at creation: 1000 x 600 gives 900 x 540.
    browser->setSize (getWidth() * 9 / 10, getHeight() * 9 / 10);
    browser->onOpen = [this] { browserOpened(); };
    browser->onClose = [this] (ContentBrowser&, bool keep) { browserClosed (keep); };
    browser->onChange = [this] (ContentBrowser&)
    {
        if (onHostDisplayUpdate)
            onHostDisplayUpdate();
    };
}

void BasePluginEditor::browserOpened()
{
    // The values and the current preset record are snapshotted on opening, so a close that does
    // not keep can put both back.
    capturedPreset = std::make_unique<Preset>();
    plugin.capturePreset (*capturedPreset, 0);

    auto* record = plugin.getCurrentPreset (0);
    capturedRecord = record != nullptr ? record->createXml (parameterManager, true) : nullptr;
}

void BasePluginEditor::browserClosed (bool keep)
{
    if (!keep && capturedPreset != nullptr)
    {
        // The record's XML is restored before the captured values are loaded again.
        if (auto* record = plugin.getCurrentPreset (0); record != nullptr && capturedRecord != nullptr)
            record->readFromXml (capturedRecord.get(), parameterManager, false);

        plugin.loadPreset (capturedPreset.get(), 0, false);
    }

    // The snapshots are dropped after every close, whether kept or not.
    capturedPreset.reset();
    capturedRecord.reset();
}

SkinId BasePluginEditor::getCurrentSkin() const
{
    // currentSkin is written by installSkin under this lock, and readers take a copy under it.
    const std::lock_guard<std::mutex> lock (currentSkinLock);
    return currentSkin;
}

SkinId BasePluginEditor::getMenuSkin() const
{
    // Before the first window the requested skin stands for the one to come.
    const auto current = getCurrentSkin();
    return current.theme.isEmpty() ? requestedSkin : current;
}

void BasePluginEditor::setSkin (const SkinId& id, bool force, bool showSizeAlert, bool restoringSkin)
{
    // Without force, a request for the skin already shown does nothing.
    if (!force && id.matches (getCurrentSkin()))
        return;

    // Names are matched ignoring case; the installed spelling names the file.
    const int listed = SkinsFolder::indexOf (skins, id);
    // Example: a request for a lower-case spelling of an installed name is stored with the
    // installed spelling.
    requestedSkin = listed >= 0 ? skins[listed] : id;
    showSizeAlertAfterLoad = showSizeAlert;
    restoring = restoringSkin;

    // Before adoption the request waits; adopted() loads it.
    if (initialised)
        triggerAsyncUpdate();
}

// The load is started from the message loop, asynchronously behind the overlay.
void BasePluginEditor::handleAsyncUpdate() { reloadSkin (true); }

void BasePluginEditor::adopted()
{
    // Runs only once, on the first adoption.
    if (initialised)
        return;

    initialised = true;

    // Loads a request made before adoption, such as one from restoreEditorState, if it is
    // installed and differs from the current skin.
    if (requestedSkin.theme.isNotEmpty() && !requestedSkin.matches (getCurrentSkin())
        && SkinsFolder::indexOf (skins, requestedSkin) >= 0)
        loadFirstUsableSkin();

    if (ContentReport::isRequested())
    {
        // Reported once the window is on screen and the host has settled, as a user would find it.
        juce::Component::SafePointer<BasePluginEditor> editor (this);
        // The SafePointer lets the delayed call be skipped when the editor is gone by then.
        juce::Timer::callAfterDelay (contentReportDelayMs,
                                     [editor]
                                     {
                                         if (editor != nullptr)
                                             ContentReport::printAndQuit (*editor);
                                     });
    }
}

void BasePluginEditor::windowClosed()
{
    // A drag cut short by the window going gets no mouse release: its gesture ends here, so the host does not
    // keep the parameter touched.
    closeTooltip();

    if (rootComponent != nullptr)
        endOpenGesturesIn (*rootComponent);

    if (auto* history = plugin.getEditHistory())
        history->endPress();

    // A keep-or-revert question nobody can see must not count down unseen: it is answered "revert" now, and
    // one about to be asked is answered so too.
    if (sizeChangedNotifier.isUpdatePending())
    {
        sizeChangedNotifier.cancelPendingUpdate();
        setSkin (previousSkin, false, false, true);
    }

    // Cancel goes through alertClosed, which restores the previous skin or scale.
    for (auto* alert : {sizeAlert.get(), scaleAlert.get()})
        if (alert != nullptr)
            alert->pressButton (Q7R::AlertWindow::cancelId);
}

void BasePluginEditor::reloadSkin (bool async)
{
    // A load already under way finishes first; the newest request follows it.
    if (skinLoader.isTimerRunning() || skinLoader.busy.load() != 0)
    {
        reloadPending = true;
        return;
    }

    // The menu, the browser, the front windows and the tooltip are closed before the overlay
    // appears, so nothing keeps pointers into the old skin.
    if (settingsMenu != nullptr)
        settingsMenu->close();

    if (browser != nullptr)
        browser->hideBrowser (true);

    closeAll();
    closeTooltip();
    beforeSkinLoad();
    // The overlay text tells a restore from an ordinary load.
    skinLoader.start (requestedSkin, restoring ? "RESTORING SKIN" : "LOADING SKIN", async);
}

void BasePluginEditor::forgetSkinComponents()
{
    // Every pointer into the old skin is cleared while the old root still exists.
    if (rootComponent != nullptr)
        rootComponent->removeMouseListener (this);

    settingsButton = nullptr;
    presetNameDisplay = nullptr;
    historyButtons.reset();

    // A press on a component that goes gets no release: its step ends here.
    if (auto* history = plugin.getEditHistory())
        history->endPress();

    // The learn button's listener is removed before the pointer is dropped.
    if (midiLearnButton != nullptr)
        midiLearnButton->juce::Button::removeListener (this);

    midiLearnButton = nullptr;
    infoAnchor = nullptr;
}

void BasePluginEditor::installSkin (const SkinId& id, const juce::File& file, PackageSkin* skin, std::unique_ptr<Panel> root)
{
    if (skin == nullptr || root == nullptr)
    {
        // On failure the package is refused so the next search skips it.
        const auto skinError = skin != nullptr ? skin->getLastError() : juce::String();
        const auto diagnosis = SkinProblems::diagnose (file, skinError);
        skinProblems.addRefusal (file, diagnosis);
        // A package that cannot be read has no error of its own to tell: the diagnosis says what is wrong.
        const auto reason = skin == nullptr ? juce::String ("Internal error.")
                            : skinError.isNotEmpty()
                                ? skinError
                                : diagnosis.substring (0, 1).toUpperCase() + diagnosis.substring (1) + ".";
        const auto message = reason + "\n" + file.getFullPathName();

        if (!collectingFailures)
            skinErrorAlert = Q7R::AlertWindow::showMessage (this, "Skin loading error", message, this);
        else if (firstFailure.isEmpty())
            firstFailure = message;

        // A failed load cancels the pending restore flag and the size question; the current skin
        // stays in place.
        restoring = false;
        showSizeAlertAfterLoad = false;
        return;
    }

    {
        const std::lock_guard<std::mutex> lock (currentSkinLock);
        // The skin shown before is kept so a cancelled size question can go back to it.
        previousSkin = currentSkin;
        currentSkin = id;
    }

    closeTooltip();

    if (parameterInfo != nullptr)
        closeParameterInfo();

    forgetSkinComponents();
    rootComponent.reset();

    if (noSkinNotice != nullptr)
        noSkinNotice->setVisible (false);

    getOwnTheme().setTheme (id.theme);
    rootComponent = std::move (root);
    // Index 0 puts the root behind the notice and every front window.
    addChildComponent (*rootComponent, 0);

    // Example: a 1500-wide root with a reference width of 1000 gives scale 1.5 and About bounds of
    // 1425 x 480.
    const float scale =
        rootComponent->getWidth() > 0 ? (float)rootComponent->getWidth() / (float)getReferenceWidth() : 1.0f;
    getScaledGUI().scale = scale;
    aboutBounds = {0, 0, juce::roundToInt (950.0f * scale), juce::roundToInt (320.0f * scale)};

    attachBindingContext (*rootComponent, *this, *this);
    // The editor listens to the mouse on every descendant, which drives the tooltip, info panel,
    // learn and undo handling below.
    rootComponent->addMouseListener (this, true);

    // The editor takes the root's size; a root without size falls back to the default size.
    if (rootComponent->getWidth() > 0 && rootComponent->getHeight() > 0)
        setSize (rootComponent->getWidth(), rootComponent->getHeight());
    else
        setSize (defaultWidth, defaultHeight);

    // Each named widget may be missing from a skin, leaving its pointer null.
    settingsButton = skin->findComponent<ImgAnim> ("Settings");
    presetNameDisplay = skin->findComponent<PresetNameDisplay> ("PresetName");
    midiLearnButton = skin->findComponent<GFXMultiStateButton> ("MidiLearnButton");
    historyButtons = std::make_unique<HistoryButtons> (plugin, *skin);

    if (midiLearnButton != nullptr)
    {
        midiLearnButton->juce::Button::addListener (this);
        midiLearnButton->setTooltip ("MIDI learn: click, then move a control");
        // A fresh button shows the armed state that survived the reload.
        midiLearnButton->showState (midiLearnArmed ? 1 : 0);
    }

    if (presetNameDisplay != nullptr)
    {
        presetNameDisplay->addListener (static_cast<PresetNameDisplay::Listener*> (this));
        // The init and reload flags are added to whatever flags the skin gave the display.
        presetNameDisplay->setFlags (presetNameDisplay->getFlags() | PresetNameDisplay::initFlag
                                     | PresetNameDisplay::reloadFlag);
    }

    skinLoaded (*skin, id.size, id.theme);
    rootComponent->setVisible (true);
    afterSkinInstalled();
    repaint();

    restoring = false;

    // The question goes through the async notifier, so windowClosed can still cancel it before it
    // is shown.
    if (showSizeAlertAfterLoad)
    {
        showSizeAlertAfterLoad = false;
        sizeChangedNotifier.triggerAsyncUpdate();
    }
}

void BasePluginEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

//==============================================================================
void BasePluginEditor::visibilityChanged() { updateDisplayTimer(); }

void BasePluginEditor::parentHierarchyChanged() { updateDisplayTimer(); }

void BasePluginEditor::updateDisplayTimer()
{
    // Nobody sees the displays of a closed window: they are not refreshed until it opens again.
    if (isVisible() && getParentComponent() != nullptr)
    {
        // Starts the timer only if it is not already running, so repeated notifications do not
        // restart its interval.
        if (!isTimerRunning())
            startTimer (displayIntervalMs);
    }
    else
    {
        stopTimer();
    }
}

void BasePluginEditor::timerCallback()
{
    // Displays are not refreshed while the loader thread is building widgets.
    if (skinLoader.busy.load() != 0)
        return;

    updateDisplays (isVisible());
}

juce::Rectangle<int> BasePluginEditor::getDesktopArea() { return getLocalBounds(); }

bool BasePluginEditor::isAbletonLive() const { return hostType.isAbletonLive(); }

void BasePluginEditor::parameterChanged (Parameter& parameter)
{
    // Changes arriving during a load are dropped, not queued.
    if (skinLoader.busy.load() != 0)
        return;

    parameterValueChanged (parameter);
}

void BasePluginEditor::parameterValueChanged (Parameter&) {}

bool BasePluginEditor::runPresetAction (int code)
{
    // Returns false when the skin has no preset name display, so the action is not run.
    if (presetNameDisplay == nullptr)
        return false;

    presetButtonClicked (*presetNameDisplay, code);
    return true;
}

bool BasePluginEditor::hasValueDisplay (GUIController& controller)
{
    auto* p = controller.getConnectedParameter();
    return p != nullptr && parameterManager.hasValueDisplay (*p);
}

bool BasePluginEditor::hasValueDisplay (ParameterController& controller)
{
    // A controller without parameters has no value display.
    auto* p = controller.getNumParameters() > 0 ? controller.getParameter (0) : nullptr;
    return p != nullptr && parameterManager.hasValueDisplay (*p);
}

juce::String BasePluginEditor::getValueText (Parameter& parameter) { return parameter.getDisplayText(); }

juce::String BasePluginEditor::getValueTextForDisplay (Parameter& parameter) { return parameter.getDisplayText(); }

void BasePluginEditor::presetButtonClicked (PresetNameDisplay& display, int code)
{
    // Clicks from any display other than the current skin's are ignored.
    if (&display != presetNameDisplay)
        return;

    switch (code)
    {
        case presetInitCode:
            // The browser's selection is cleared only when the init preset actually loaded.
            if (plugin.loadInitPreset() && browser != nullptr)
                browser->getResults().clearSelection();

            break;

        case presetReloadCode:
            plugin.reloadCurrentPreset (0);
            break;

        case presetPreviousCode:
        case presetNextCode:
            // Stepping goes through the browser when there is one, so its list stays in step;
            // otherwise the plugin steps on its own.
            if (browser != nullptr)
                browser->stepThroughPresets (code == presetPreviousCode ? -1 : 1);
            else
                plugin.stepThroughPresets (code == presetPreviousCode ? -1 : 1);

            break;

        case presetBrowseCode:
            if (browser == nullptr)
                break;

            if (browser->isVisible())
                browser->hideBrowser (true);
            else
                browser->showBrowser (true, this);

            break;

        case presetSaveCode:
            if (browser == nullptr)
                break;

            // The current value of the preset name parameter is the name offered for saving.
            if (const auto* set = plugin.getPresetParameterSet (0))
                if (auto* name = parameterManager.getParameter (set->name))
                    browser->savePreset (name->getText());

            break;

        default:
            break;
    }
}

//==============================================================================
void BasePluginEditor::showSizeAlert()
{
    // Assigning a new alert destroys any earlier size alert still in the slot.
    sizeAlert = std::make_unique<Q7R::TimeLimitedAlert> (this,
                                                         "GUI size was changed",
                                                         juce::String (keepSettingsText)
                                                             + "Previous size will be restored in",
                                                         sizeAlertSeconds,
                                                         this);
    sizeAlert->show();
}

void BasePluginEditor::setSystemScale (float scale, bool noAlert, bool restoringScale)
{
    // Example: 5 is clamped to 4; a value equal to the current scale returns before anything
    // changes.
    scale = juce::jlimit (1.0f, 4.0f, scale);

    if (juce::approximatelyEqual (scale, systemScale))
        return;

    // The old scale is kept so a cancelled question can return to it.
    previousSystemScale = systemScale;
    systemScale = scale;
    // The editor is drawn shrunk by the scale: at 1.5 its transform is about 0.667.
    setTransform (juce::AffineTransform::scale (1.0f / scale));

    // The wrapper resizes to the editor's scaled size.
    if (auto* wrapper = dynamic_cast<AudioProcessorEditorWrapper*> (getParentComponent()))
        wrapper->followEditor();

    // Neither a restore nor a revert asks the question again.
    if (!noAlert && !restoringScale)
    {
        scaleAlert = std::make_unique<Q7R::TimeLimitedAlert> (this,
                                                              "System scale was changed",
                                                              juce::String (keepSettingsText)
                                                                  + "Previous scale will be restored in",
                                                              sizeAlertSeconds,
                                                              this);
        scaleAlert->show();
    }
}

void BasePluginEditor::alertClosed (Q7R::AlertWindow* window, int result)
{
    // The window is deleted once its pointer is taken out of its slot, after the slot was cleared.
    std::unique_ptr<Q7R::AlertWindow> closed;
    using Id = Q7R::AlertWindow::ResultId;

    if (window == sizeAlert.get())
    {
        closed.reset (sizeAlert.release());

        // On OK the host is asked to refresh its display, except in Ableton Live.
        if (result == Id::okId && onHostDisplayUpdate != nullptr && !isAbletonLive())
            onHostDisplayUpdate();
        else if (result == Id::cancelId)
            setSkin (previousSkin, false, false, true);
    }
    else if (window == scaleAlert.get())
    {
        closed.reset (scaleAlert.release());

        if (result == Id::okId && onHostDisplayUpdate != nullptr && !isAbletonLive())
            onHostDisplayUpdate();
        else if (result == Id::cancelId)
            setSystemScale (previousSystemScale, true, false);
    }
    else if (window == restoreDefaultConfirm.get())
    {
        closed = std::move (restoreDefaultConfirm);

        if (result == Id::okId)
            plugin.restoreFactoryDefaultState();
    }
    else if (window == saveDefaultConfirm.get())
    {
        closed = std::move (saveDefaultConfirm);

        // A failed save replaces this question with a failure message naming the file.
        if (result == Id::okId && !plugin.saveDefaultState())
            showFailure ("Save default state",
                         "The default state could not be written to\n"
                             + plugin.getDefaultStateFile().getFullPathName());
    }
    else if (window == midiMapOverwriteConfirm.get())
    {
        closed = std::move (midiMapOverwriteConfirm);

        if (result == Id::okId && !plugin.getMidiControlMap().saveToFile (pendingMidiMapFile))
            showFailure ("Save Map",
                         "The MIDI CC map could not be written to\n" + pendingMidiMapFile.getFullPathName());
    }
    else if (window == failureAlert.get())
    {
        closed = std::move (failureAlert);
    }
    else if (window == skinErrorAlert.get())
    {
        closed = std::move (skinErrorAlert);
    }
}

//==============================================================================
std::unique_ptr<PopupMenuEx> BasePluginEditor::createSettingsMenu()
{
    // Item ids fall into ranges, themes, sizes, scales and quality choices, that menuResult
    // decodes by subtracting the range start.
    auto menu = std::make_unique<PopupMenuEx> ("Settings");
    // Before any skin is shown, the ticks follow the requested skin.
    const auto current = getMenuSkin();

    auto midi = std::make_unique<PopupMenuEx> ("MIDI");
    midi->addItem (loadMidiMapId, "Load Map");
    midi->addItem (saveMidiMapId, "Save Map");

    if (midiMenuHook != nullptr)
        midiMenuHook (*midi);

    menu->addSubMenu ("MIDI", std::move (midi));

    auto gui = std::make_unique<PopupMenuEx> ("GUI");
    // The lists are stored so that menuResult maps ids back to the same entries.
    themes = SkinsFolder::getThemes (skins);

    // A theme submenu appears only when there is more than one theme; "." is labelled "Light".
    if (themes.size() > 1)
    {
        auto themeMenu = std::make_unique<PopupMenuEx> ("Theme");

        for (int i = 0; i < themes.size(); ++i)
            themeMenu->addItem (firstThemeId + i,
                                themes[i] == "." ? juce::String ("Light") : themes[i],
                                true,
                                themes[i].equalsIgnoreCase (current.theme));

        gui->addSubMenu ("Theme", std::move (themeMenu));
    }

    sizes = SkinsFolder::getSizes (skins, current.theme);
    // The natural sort puts "900" before "1200", where a plain text sort would not.
    sizes.sortNatural();
    auto sizeMenu = std::make_unique<PopupMenuEx> ("Size");

    for (int i = 0; i < sizes.size(); ++i)
        sizeMenu->addItem (firstSizeId + i,
                           SkinsFolder::getSizeLabel (sizes[i], getReferenceWidth()),
                           true,
                           sizes[i].equalsIgnoreCase (current.size));

    gui->addSubMenu ("Size", std::move (sizeMenu));

    auto scaleMenu = std::make_unique<PopupMenuEx> ("System Scale");

    for (int i = 0; i < systemScaleSteps; ++i)
    {
        // Separators come before 200%, 300% and 400% (steps 4, 8 and 12).
        if (i == 4 || i == 8 || i == 12)
            scaleMenu->addSeparator();

        const float scale = 1.0f + 0.25f * (float)i;
        // Example: step 1 is 1.25 and is labelled "125%".
        scaleMenu->addItem (firstScaleId + i,
                            juce::String (juce::roundToInt (scale * 100.0f)) + "%",
                            true,
                            juce::approximatelyEqual (scale, systemScale));
    }

    gui->addSubMenu ("System Scale", std::move (scaleMenu));

    if (guiMenuHook != nullptr)
        guiMenuHook (*gui);

    menu->addSubMenu ("GUI", std::move (gui));

    if (plugin.getQualityParameter() != nullptr)
    {
        auto quality = std::make_unique<PopupMenuEx> ("Quality");
        // Both copies get a submenu; one whose parameter is null stays empty.
        const std::pair<EnumParameter*, int> copies[] = {{plugin.getRealtimeQualityParameter(), firstRealtimeQualityId},
                                                         {plugin.getOfflineQualityParameter(), firstOfflineQualityId}};
        const char* const names[] = {"Real-time", "Offline"};

        for (int c = 0; c < 2; ++c)
        {
            auto* parameter = copies[c].first;
            auto choices = std::make_unique<PopupMenuEx> (names[c]);

            if (parameter != nullptr)
                for (int i = 0; i < parameter->getItems().size(); ++i)
                    choices->addItem (copies[c].second + i, parameter->getItems()[i], true, parameter->getIntValue() == i);

            quality->addSubMenu (names[c], std::move (choices));
        }

        menu->addSubMenu ("Quality", std::move (quality));
    }

    auto defaults = std::make_unique<PopupMenuEx> ("Default State");
    defaults->addItem (restoreDefaultId, "Restore factory");
    defaults->addItem (saveDefaultId, "Save current");
    menu->addSubMenu ("Default State", std::move (defaults));

    menu->addSeparator();
    menu->addItem (aboutId, "About");
    return menu;
}

void BasePluginEditor::showSettingsMenu()
{
    // Any open menu is closed first, so only one exists at a time.
    if (settingsMenu != nullptr)
        settingsMenu->close();

    settingsMenu = createSettingsMenu();
    settingsMenu->addListener (this);

    juce::Component* anchor = settingsButton != nullptr ? static_cast<juce::Component*> (settingsButton) : this;
    menuTarget.reset();

    if (anchor != this)
    {
        // The target stands in for the settings button at the skin's scale, so the menu opens at
        // the button.
        menuTarget = std::make_unique<ScaledGUI::PopupMenuTargetComponent> (*anchor);
        settingsMenu->showAt (*menuTarget);
    }
    else
    {
        // Without a settings button the menu opens from a 1 x 1 area at the top-right corner.
        settingsMenu->showAt (*this, {getWidth() - 1, 0, 1, 1});
    }
}

void BasePluginEditor::itemChosen (PopupMenuEx&, int id, const juce::String&)
{
    // The scaled target is hidden once the menu is gone, whether an item was chosen or not.
    if (menuTarget != nullptr)
        menuTarget->setVisible (false);

    menuResult (id);
}

void BasePluginEditor::menuDismissed (PopupMenuEx&)
{
    if (menuTarget != nullptr)
        menuTarget->setVisible (false);
}

void BasePluginEditor::menuResult (int id)
{
    // Id 0 means no item was chosen.
    if (id == 0)
        return;

    const auto current = getMenuSkin();

    if (id >= firstThemeId && id < firstScaleId)
    {
        // The lists are rebuilt and sorted as in createSettingsMenu, so each id still maps to the
        // entry that was shown.
        themes = SkinsFolder::getThemes (skins);
        sizes = SkinsFolder::getSizes (skins, current.theme);
        sizes.sortNatural();

        SkinId chosen = current;

        // A theme id keeps the current size and a size id keeps the current theme; a combination
        // that is not installed does nothing.
        if (id < firstSizeId)
            chosen.theme = themes[id - firstThemeId];
        else
            chosen.size = sizes[id - firstSizeId];

        // Only a new size can push the window off the screen and needs the keep-or-revert question; a theme
        // keeps the size.
        if (chosen.theme.isNotEmpty() && chosen.size.isNotEmpty() && SkinsFolder::indexOf (skins, chosen) >= 0)
            setSkin (chosen, false, id >= firstSizeId, false);
    }
    else if (id >= firstScaleId && id < 300)
    {
        // Example: firstScaleId + 2 sets a scale of 1.5.
        setSystemScale (1.0f + 0.25f * (float)(id - firstScaleId), false, false);
    }
    else if (id >= firstRealtimeQualityId && id < 1200)
    {
        // Offline ids start at firstOfflineQualityId; everything below it in the range is
        // real-time.
        const bool offline = id >= firstOfflineQualityId;
        auto* parameter = offline ? plugin.getOfflineQualityParameter() : plugin.getRealtimeQualityParameter();

        if (parameter != nullptr)
            parameter->setIntValue (id - (offline ? firstOfflineQualityId : firstRealtimeQualityId), true);
    }
    else if (id == loadMidiMapId || id == saveMidiMapId)
    {
        chooseMidiMapFile (id == saveMidiMapId);
    }
    else if (id == aboutId)
    {
        // About is requested through the about parameter, not opened directly.
        parameterManager.setBoolValue (ParameterManager::aboutIndex, true);
    }
    else if (id == saveDefaultId)
    {
        saveDefaultConfirm = Q7R::AlertWindow::showConfirmation (
            this,
            "Save default state",
            "Do you want to save current plugin's state as default?\n\nIt'll be used each time plugin is inserted.",
            this);
    }
    else if (id == restoreDefaultId)
    {
        restoreDefaultConfirm = Q7R::AlertWindow::showConfirmation (
            this,
            "Restore default state ",
            "Do you want to restore factory default state?\n\nIt'll be loaded now and used each time plugin is inserted.",
            this);
    }
    else
    {
        // Ids the editor does not handle itself are passed to every registered hook.
        for (auto& hook : menuResultHooks)
            if (hook != nullptr)
                hook (id);
    }
}

void BasePluginEditor::chooseMidiMapFile (bool save)
{
    const auto extension = MidiControlMap::fileExtensionFor (plugin.getShortProductCode());
    // The chooser is kept in a member, so it lives while the asynchronous dialog is open.
    fileChooser = std::make_unique<juce::FileChooser> (juce::String (save ? "Save" : "Load") + " MIDI CC map",
                                                       juce::File(),
                                                       "*" + extension);
    // The chooser's own overwrite warning would ask about the name as typed, before the extension is added:
    // the editor asks about the file it will really write.
    const int chooserFlags = save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    // The callback checks the SafePointer, because the editor may be gone by the time a file is
    // chosen.
    juce::Component::SafePointer<BasePluginEditor> self (this);

    fileChooser->launchAsync (chooserFlags,
                              [self, save] (const juce::FileChooser& chooser)
                              {
                                  // An empty result means the chooser was cancelled.
                                  if (self != nullptr && chooser.getResult() != juce::File())
                                      self->midiMapFileChosen (chooser.getResult(), save);
                              });
}

void BasePluginEditor::midiMapFileChosen (const juce::File& file, bool save)
{
    if (save)
    {
        // Saving always uses the map extension, even when the typed name had another extension.
        saveMidiMap (file.withFileExtension (MidiControlMap::fileExtensionFor (plugin.getShortProductCode())));
        return;
    }

    // A map that cannot be read is reported with its full path.
    if (!plugin.getMidiControlMap().loadFromFile (file))
        showFailure ("Load Map", "No MIDI CC map could be read from\n" + file.getFullPathName());
}

void BasePluginEditor::saveMidiMap (const juce::File& file)
{
    if (file.exists())
    {
        // The path is remembered for alertClosed, which writes the file if the overwrite is
        // confirmed.
        pendingMidiMapFile = file;
        midiMapOverwriteConfirm.reset();
        midiMapOverwriteConfirm = Q7R::AlertWindow::showConfirmation (
            this,
            "Overwrite confirmation",
            "'" + file.getFileName() + "'  already exists.\nDo you want to overwrite it?");
        return;
    }

    if (!plugin.getMidiControlMap().saveToFile (file))
        showFailure ("Save Map", "The MIDI CC map could not be written to\n" + file.getFullPathName());
}

void BasePluginEditor::showFailure (const juce::String& title, const juce::String& text)
{
    // An earlier failure alert is dropped before the new one is shown.
    failureAlert.reset();
    failureAlert = Q7R::AlertWindow::showMessage (this, title, text);
}

//==============================================================================
void BasePluginEditor::openAboutWindow()
{
    // An About window already open is closed before a new one replaces it.
    if (aboutWindow != nullptr)
        close (*aboutWindow);

    aboutWindow = createAboutWindow();

    // A subclass may return no window, and then nothing is shown.
    if (aboutWindow == nullptr)
        return;

    addChildComponent (*aboutWindow);
    const auto area = getAboutBounds();
    // The window is placed in reference units, scaled like the skin.
    getScaledGUI().setBoundsScaled (*aboutWindow, area);
    show (this, *aboutWindow, FrontWindow::alertLayer);
}

std::unique_ptr<juce::Component> BasePluginEditor::createAboutWindow()
{
    return std::make_unique<AboutWindow> (*this, getLogo());
}

void BasePluginEditor::frontWindowClosed (juce::Component* window, juce::Component*)
{
    if (window != nullptr && window == parameterInfo.get())
    {
        // The expanded state of the MIDI section carries over to the next panel.
        infoPinned = parameterInfo->getMidiSectionExpanded();
        // The panel may be in the middle of its own button click: it goes a moment later.
        retiredWindows.retire (parameterInfo.release());
        // Closing the panel also ends any MIDI learn it started.
        plugin.getMidiControlMap().stopLearn (false);
    }
    else if (window != nullptr && window == aboutWindow.get())
    {
        retiredWindows.retire (aboutWindow.release());
    }
}

//==============================================================================
BasePluginEditor::BoundControl BasePluginEditor::findBoundControl (const juce::MouseEvent& event) const
{
    // Walks up from the pressed component to the editor and returns the first controller with a
    // parameter at that point; it returns empty when nothing is bound.
    for (auto* c = event.eventComponent; c != nullptr && c != this; c = c->getParentComponent())
    {
        if (auto* gui = dynamic_cast<GUIController*> (c))
        {
            juce::Component* part = nullptr;
            // A GUI controller may carry several parameters; the one under the mouse is asked for.
            auto* parameter = gui->getParameterAt (event.getEventRelativeTo (c), &part);

            if (parameter != nullptr)
                return {c, gui, nullptr, parameter};
        }

        if (auto* controller = dynamic_cast<ParameterController*> (c); controller != nullptr && controller->getNumParameters() > 0)
        {
            Parameter* parameter = controller->getParameter (0);

            // A mixer's parameter is the column under the mouse.
            if (auto* mixer = dynamic_cast<ImgMixer*> (c))
                parameter = controller->getParameter (mixer->columnAt (event.getEventRelativeTo (c).position.x));

            if (parameter != nullptr)
                return {c, nullptr, controller, parameter};
        }
    }

    return {};
}

void BasePluginEditor::mouseDown (const juce::MouseEvent& event)
{
    // Presses on the editor's own background do nothing, and start no undo step.
    if (event.eventComponent == this)
        return;

    // Whatever the press changes until its release is one undo step (a mixer sweep crosses many parameters).
    if (auto* history = plugin.getEditHistory())
        history->beginPress();

    // The settings button takes only the left button, and opens the menu instead of acting as a
    // control.
    if (settingsButton != nullptr && event.eventComponent == settingsButton && event.mods.isLeftButtonDown())
    {
        showSettingsMenu();
        return;
    }

    const auto bound = findBoundControl (event);

    if (bound.parameter == nullptr)
        return;

    auto& parameter = *bound.parameter;

    // A popup-menu click opens the info panel in every mode, before learn and shift handling.
    if (event.mods.isPopupMenu())
    {
        openParameterInfo (*bound.component, parameter);
        return;
    }

    if (!event.mods.isLeftButtonDown())
        return;

    if (midiLearnArmed)
    {
        openParameterInfo (*bound.component, parameter);

        // Learn starts only if the panel really opened for this parameter; string parameters and
        // parameters without MIDI assignment are refused.
        if (parameterInfo != nullptr && &parameterInfo->getInfoParameter() == &parameter)
        {
            setMidiLearnArmed (false);
            parameterInfo->startLearn();
        }

        return;
    }

    // Shift-click resets instead of starting a drag tooltip.
    if (event.mods.isShiftDown())
    {
        resetParameterToPreset (parameter);
        return;
    }

    // Float parameters always get a value tooltip, other kinds only when showsValueTooltip allows
    // it.
    if (dynamic_cast<FloatParameter*> (&parameter) != nullptr || showsValueTooltip (parameter.getIndex()))
    {
        closeTooltip();
        auto& lf = getLookAndFeel();
        parameterTooltip = std::make_unique<ParameterTooltip> (
            *this,
            *bound.component,
            parameter,
            ParameterTooltip::above,
            [this] (Parameter& p) { return getValueTextForDisplay (p); },
            lf.findColour (FrameworkColourIds::editFieldTextColourId),
            lf.findColour (FrameworkColourIds::windowBackgroundColourId));
        addAndMakeVisible (*parameterTooltip);
        infoAnchor = bound.component;
    }
}

void BasePluginEditor::mouseUp (const juce::MouseEvent&)
{
    // Every release closes the tooltip and ends the undo step begun on the press.
    closeTooltip();

    if (auto* history = plugin.getEditHistory())
        history->endPress();
}

bool BasePluginEditor::keyPressed (const juce::KeyPress& key)
{
    auto* history = plugin.getEditHistory();
    const auto mods = key.getModifiers();

    // Only command-key shortcuts without Alt are handled, and only when the plugin keeps an edit
    // history.
    if (history == nullptr || !mods.isCommandDown() || mods.isAltDown())
        return false;

    // The key code is lower-cased, so Z and z are the same key.
    const auto character = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar)key.getKeyCode());

    // A text field passes these keys on when it has nothing left to undo: they stay its own.
    if (dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr)
        return character == 'z' || character == 'y';

    // Cmd+Z undoes, Cmd+Shift+Z redoes, and Cmd+Y redoes as well.
    if (character == 'z')
    {
        if (mods.isShiftDown())
            history->redo();
        else
            history->undo();

        return true;
    }

    if (character == 'y' && !mods.isShiftDown())
    {
        history->redo();
        return true;
    }

    return false;
}

void BasePluginEditor::mouseDoubleClick (const juce::MouseEvent& event)
{
    // Right-click double clicks are left to the popup handling in mouseDown.
    if (event.mods.isPopupMenu())
        return;

    const auto bound = findBoundControl (event);

    if (bound.parameter == nullptr)
        return;

    // Switches and buttons take double clicks as two clicks; text displays edit on them.
    auto* c = bound.component;

    if (dynamic_cast<ImgSwitch*> (c) != nullptr || dynamic_cast<ImgButton*> (c) != nullptr
        || dynamic_cast<TextDisplay*> (c) != nullptr)
        return;

    // Reset permission comes from whichever kind of controller was found.
    const bool allowed = bound.guiController != nullptr ? bound.guiController->isResetAllowed()
                                                        : bound.parameterController->resetAllowed;

    if (allowed)
        resetParameterToPreset (*bound.parameter);
}

void BasePluginEditor::mouseEnter (const juce::MouseEvent& event)
{
    // Frame 1 is the hover look, used only when the button image has more than one frame.
    if (settingsButton != nullptr && event.eventComponent == settingsButton && settingsButton->getNumFrames() > 1)
        settingsButton->setFrameIndex (1);
}

void BasePluginEditor::mouseExit (const juce::MouseEvent& event)
{
    if (settingsButton != nullptr && event.eventComponent == settingsButton)
        settingsButton->setFrameIndex (0);
}

void BasePluginEditor::closeTooltip()
{
    if (parameterTooltip != nullptr)
    {
        // The tooltip is removed from the editor before it is destroyed.
        removeChildComponent (parameterTooltip.get());
        parameterTooltip.reset();
    }
}

void BasePluginEditor::resetParameterToPreset (Parameter& parameter)
{
    // Locked parameters are never reset.
    if (parameterManager.isLocked (parameter.getIndex()))
        return;

    // Only parameters inside the preset range go back to the preset value, but the subclass hook
    // runs for every parameter.
    if (parameter.getIndex() < plugin.getPresetParameterCount())
        plugin.resetParameterToPreset (parameter.getIndex());

    afterParameterReset (parameter);
}

//==============================================================================
void BasePluginEditor::openParameterInfo (juce::Component& anchor, Parameter& parameter)
{
    // A second press on the parameter already shown keeps the panel as it is.
    if (parameterInfo != nullptr && &parameterInfo->getInfoParameter() == &parameter)
        return;

    if (dynamic_cast<StringParameter*> (&parameter) != nullptr || !parameterManager.isMidiAssignable (parameter))
        return;

    // A learn running for an earlier parameter ends before the panel changes.
    plugin.getMidiControlMap().stopLearn (false);

    if (parameterInfo != nullptr)
        closeParameterInfo();

    closeTooltip();
    infoAnchor = &anchor;
    // infoPinned reopens the MIDI section as the last panel left it.
    parameterInfo = std::make_unique<ParameterInfo> (plugin, parameter, infoPinned);
    getScaledGUI().applyTo (*parameterInfo);
    parameterInfo->addInfoListener (this);
    // Positioning also shows the panel.
    parameterInfoResized (*parameterInfo);
}

void BasePluginEditor::setMidiLearnArmed (bool armed)
{
    // The armed state is kept even without a button, so it survives a skin reload.
    midiLearnArmed = armed;

    if (midiLearnButton != nullptr)
        midiLearnButton->showState (armed ? 1 : 0);
}

void BasePluginEditor::buttonClicked (juce::Button* button)
{
    if (button != nullptr && button == midiLearnButton)
    {
        // Arming closes an open panel, so that the next press is the choice of the control.
        if (!midiLearnArmed && parameterInfo != nullptr)
            closeParameterInfo();

        setMidiLearnArmed (!midiLearnArmed);
    }
}

void BasePluginEditor::closeParameterInfo()
{
    if (parameterInfo == nullptr)
        return;

    // A panel that is shown closes through the front window; one that is not is dropped here with
    // the same bookkeeping.
    if (isShown (*parameterInfo))
        close (*parameterInfo); // frontWindowClosed takes it from here
    else
    {
        infoPinned = parameterInfo->getMidiSectionExpanded();
        parameterInfo.reset();
        plugin.getMidiControlMap().stopLearn (false);
    }
}

void BasePluginEditor::parameterInfoResized (ParameterInfo& info)
{
    auto* anchor = infoAnchor.getComponent();

    // Without an anchor or a skin there is nowhere to place the panel.
    if (anchor == nullptr || rootComponent == nullptr)
        return;

    const auto box = getLocalArea (anchor->getParentComponent(), anchor->getBounds());
    // Example: a control ending at x 700 with a 250-wide panel in a 1000-wide skin gives 950, so
    // the panel opens to the right, 5 pixels away; in a 900-wide skin it opens to the left.
    const int scaledWidth = getScaledGUI().scaledCeil (info);

    // Opens to the right of the control when it fits in the skin, else to its left.
    const bool right = box.getRight() + scaledWidth < rootComponent->getWidth();
    const int left = juce::Justification::left | juce::Justification::verticallyCentred;
    const int rightSide = juce::Justification::right | juce::Justification::verticallyCentred;

    // Showing a shown window again only moves it.
    showAt (this,
            info,
            anchor,
            right ? rightSide : left,
            right ? left : rightSide,
            {right ? 5 : -5, 0},
            FrontWindow::transientLayer);
}

void BasePluginEditor::parameterInfoConfirmed (ParameterInfo& info)
{
    // Confirming closes the panel only if it is still shown.
    if (isShown (info))
        close (info);
}

//==============================================================================
std::unique_ptr<juce::XmlElement> BasePluginEditor::createEditorState (bool)
{
    auto xml = std::make_unique<juce::XmlElement> (getStateTagName());
    // The requested skin is saved, not the current one, so a skin still loading is remembered.
    xml->setAttribute ("systemScale", systemScale);

    auto* skin = xml->createNewChildElement ("Skin");
    skin->setAttribute ("theme", requestedSkin.theme);
    skin->setAttribute ("name", requestedSkin.size);

    Preset editorParameters;
    // The parameters the plugin captures under set 14 are stored as a Preset child.
    plugin.capturePreset (editorParameters, 14);
    xml->addChildElement (editorParameters.createXml (parameterManager, true).release());

    auto* browsers = xml->createNewChildElement ("Browsers");

    for (int i = 0; i < plugin.getNumBrowsers(); ++i)
        if (auto* b = getBrowser (i))
            browsers->addChildElement (b->createState().createXml().release());

    return xml;
}

void BasePluginEditor::restoreEditorState (const juce::XmlElement& xml)
{
    // XML that is not editor state is ignored.
    if (!isEditorState (xml))
        return;

    // The saved scale is applied without the keep-or-revert question.
    setSystemScale ((float)xml.getDoubleAttribute ("systemScale", 1.0), false, true);

    if (auto* skin = xml.getChildByName ("Skin"))
    {
        SkinId id{skin->getStringAttribute ("theme", getDefaultTheme()), skin->getStringAttribute ("name")};

        // A saved theme that is no longer installed falls back to the default theme with the same
        // size; if that is not installed either, the skin stays unchanged.
        if (SkinsFolder::indexOf (skins, id) < 0)
            id.theme = getDefaultTheme().isEmpty() ? juce::String (".") : getDefaultTheme();

        if (SkinsFolder::indexOf (skins, id) >= 0)
            setSkin (id, false, false, false);
    }

    if (auto* preset = xml.getChildByName ("Preset"))
    {
        Preset editorParameters;
        editorParameters.readFromXml (preset, parameterManager, false);
        plugin.loadPreset (&editorParameters, 14, false);
    }

    if (auto* browsers = xml.getChildByName ("Browsers"))
        for (auto* child : browsers->getChildIterator())
            if (auto* b = getBrowser (plugin.getBrowserIndex (child->getStringAttribute ("name"))))
                b->restoreState (juce::ValueTree::fromXml (*child));

    afterStateRestored();
}

//==============================================================================
AudioProcessorEditorWrapper::AudioProcessorEditorWrapper (juce::AudioProcessor& audioProcessor, BasePluginEditor& e)
    : juce::AudioProcessorEditor (audioProcessor)
    , editor (e)
{
    // The editor is adopted before it is added, so a skin requested earlier starts loading once it
    // has a parent.
    setOpaque (true);
    editor.adopted();
    addAndMakeVisible (editor);
    editor.addComponentListener (this);
    followEditor();
}

AudioProcessorEditorWrapper::~AudioProcessorEditorWrapper()
{
    // windowClosed runs while the editor is still attached, so gestures and pending questions end
    // before it leaves the window.
    editor.windowClosed();
    editor.removeComponentListener (this);
    editor.setVisible (false);
    removeChildComponent (&editor);
}

void AudioProcessorEditorWrapper::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

// The editor always sits at the origin; its size drives the wrapper, not the other way round.
void AudioProcessorEditorWrapper::resized() { editor.setTopLeftPosition (0, 0); }

void AudioProcessorEditorWrapper::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // Only size changes matter; moves are ignored.
    if (wasResized)
        followEditor();
}

void AudioProcessorEditorWrapper::followEditor()
{
    const float scale = editor.getSystemScale();
    // Example: an editor of 1200 x 800 at scale 1.5 makes the wrapper 800 x 533.
    setSize (juce::roundToInt ((float)editor.getWidth() / scale), juce::roundToInt ((float)editor.getHeight() / scale));
}

#pragma once

#include "dialogs/AlertWindow.h"
#include "dialogs/FrontWindow.h"
#include "dialogs/ModalComponent.h"
#include "dialogs/PopupMenuEx.h"
#include "dialogs/TimeLimitedAlert.h"
#include "editor/HistoryButtons.h"
#include "editor/NoSkinNotice.h"
#include "editor/ParameterInfo.h"
#include "editor/ParameterTooltip.h"
#include "editor/SkinProblems.h"
#include "parameters/Parameter.h"
#include "presets/Preset.h"
#include "skin/ScaledGUI.h"
#include "skin/SkinsFolder.h"
#include "skin/look/DefaultLookAndFeel.h"
#include "skin/widgets/GUIController.h"
#include "skin/widgets/ParameterController.h"
#include "skin/widgets/TextDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class BasePlugin;
class ContentBrowser;
class GFXMultiStateButton;
class ImgAnim;
class PackageSkin;
class Panel;
class ParameterManager;
class PluginAudioProcessor;

/** The plug-in window of every product of the framework, created once per plug-in instance and kept for its
    lifetime; each host window adopts it through an AudioProcessorEditorWrapper.

    It finds the installed skins, loads one on a background thread and installs the component tree the skin
    builds, and around the skin it offers the settings menu (MIDI map, theme, size, system scale, quality,
    default state, About), keep-or-revert alerts after size and scale changes, preset navigation, the mouse
    gestures of parameter-bound controls (reset, value tooltip, parameter info and MIDI learn) and its part of
    the plug-in state. Products derive from it and fill in the virtual hooks. Message thread only, except
    where a member says otherwise.
*/
class BasePluginEditor : public juce::Component,
                         public GlobalGuiTheme::Owner,
                         public ScaledGUI::Owner,
                         public FrontWindow,
                         public FrontWindow::Callback,
                         public juce::AsyncUpdater,
                         public Parameter::Listener,
                         public GUIController::Listener,
                         public ParameterController::Listener,
                         public ModalComponent::Desktop,
                         public juce::Timer,
                         public Q7R::AlertWindow::Caller,
                         public ParameterInfo::Listener,
                         public juce::Button::Listener,
                         public PresetNameDisplay::Listener,
                         private PopupMenuEx::Listener
{
public:
    //==============================================================================
    /** Builds a skin on its own thread (or at once on the calling thread) while it shows a dark overlay with a
        message over the editor; the editor installs the result on the message thread.
    */
    class SkinLoader : public juce::Component, public juce::Thread, public juce::Timer
    {
    public:
        static constexpr int pollIntervalMs = 50;

        explicit SkinLoader (BasePluginEditor& editor);
        ~SkinLoader() override;

        /** Shows the overlay with the text, then builds and installs the skin: at once when not async, else on
            the thread, polled every 50 ms. */
        void start (const SkinId& id, const juce::String& overlayText, bool async);

        const juce::String& getText() const noexcept { return text; }
        const SkinId& getSkinId() const noexcept { return skinId; }

        void paint (juce::Graphics& g) override;
        void parentSizeChanged() override;
        void run() override;
        void timerCallback() override;

        /** 1 while a background build is under way (from the first poll until the result is installed). */
        std::atomic<int> busy{0};
        /** 1 once the thread has finished building. */
        std::atomic<int> loaded{0};

    private:
        void openSkin();
        void build();
        void finish();

        BasePluginEditor& editor;
        SkinId skinId;
        juce::File skinFile;
        std::unique_ptr<PackageSkin> skin;
        std::unique_ptr<Panel> root;
        juce::String text;
        bool firstTick = true;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinLoader)
    };

    /** Opens the size alert from an asynchronous update, once the new skin is on screen. */
    class SkinSizeChangedAlertAsync : public juce::AsyncUpdater
    {
    public:
        explicit SkinSizeChangedAlertAsync (BasePluginEditor& e)
            : editor (e)
        {
        }
        void handleAsyncUpdate() override;

    private:
        BasePluginEditor& editor;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinSizeChangedAlertAsync)
    };

    // Settings menu item ids.
    enum MenuId
    {
        restoreDefaultId = -1,
        saveDefaultId = -2,
        aboutId = -3,
        loadMidiMapId = -10,
        saveMidiMapId = -11,
        firstThemeId = 100,
        firstSizeId = 150,
        firstScaleId = 200,
        firstRealtimeQualityId = 1000,
        firstOfflineQualityId = 1100
    };

    // Preset button codes, as the preset name display sends them.
    enum PresetCode
    {
        presetPreviousCode = 1,
        presetNextCode = 2,
        presetBrowseCode = 4,
        presetSaveCode = 8,
        presetInitCode = 16,
        presetReloadCode = 32
    };

    static constexpr int sizeAlertSeconds = 15;
    /** The displays (meters) are refreshed this often while a window shows the editor. */
    static constexpr int displayIntervalMs = 25;
    static constexpr int defaultWidth = 800, defaultHeight = 600;

    explicit BasePluginEditor (BasePlugin& plugin);
    ~BasePluginEditor() override;

    /** Finds the skins and chooses the default one (loaded when the first window opens). Called once by the
        plug-in. */
    void initialise();

    /** A wrapper adopts the editor: the first time, the requested skin is loaded at once. */
    void adopted();
    /** The host window closed: the editor stays, but nothing the user was doing in it may stay open. */
    void windowClosed();

    void setSkin (const SkinId& id, bool force, bool showSizeAlert, bool restoring);
    virtual void reloadSkin() { reloadSkin (true); }
    void reloadSkin (bool async);
    void setSystemScale (float scale, bool noAlert, bool restoring);
    float getSystemScale() const noexcept { return systemScale; }

    /** Creates the preset browser, hidden, when the plug-in has presets (called by initialise). */
    virtual void createGenericPresetBrowser();
    /** The preset browser of that index, or null. */
    ContentBrowser* getBrowser (int index) const noexcept { return index == 0 ? browser.get() : nullptr; }
    /** The parameters captured when the browser opened, restored when it closes without keeping; null when
        nothing is captured. */
    const Preset* getCapturedPreset() const noexcept { return capturedPreset.get(); }

    /** Opens the settings menu at the settings button. */
    void showSettingsMenu();
    /** Carries out a settings menu choice (0: the menu was dismissed). */
    void menuResult (int id);
    /** The menu as it would open now (rebuilds the theme and size lists). */
    std::unique_ptr<PopupMenuEx> createSettingsMenu();

    virtual std::unique_ptr<juce::XmlElement> createEditorState (bool forDefault);
    virtual void restoreEditorState (const juce::XmlElement& xml);
    virtual juce::String getStateTagName() const { return "Editor"; }
    virtual bool isEditorState (const juce::XmlElement& xml) const { return xml.hasTagName (getStateTagName()); }
    virtual void afterStateRestored() {}

    SkinId getCurrentSkin() const;
    const SkinId& getRequestedSkin() const noexcept { return requestedSkin; }
    const SkinId& getPreviousSkin() const noexcept { return previousSkin; }
    const SkinId& getDefaultSkin() const noexcept { return defaultSkin; }
    const juce::Array<SkinId>& getSkins() const noexcept { return skins; }
    /** The "Skins" folder of each content folder of the plug-in, in the order searched: per-user, machine-wide,
        then the one bundled with the plug-in. */
    juce::Array<juce::File> getSkinsFolders() const;
    /** The package of a listed skin: the first skins folder that holds it wins, unless its package was refused
        since the last search, when the next folder's is taken (a damaged or foreign copy a user or an
        administrator left must not hide the one the plug-in ships). */
    juce::File getSkinFile (const SkinId& id) const;

    /** Looks for skins again and loads the wanted one, or the first that loads ("Retry" of the notice). */
    void retrySkins();
    /** Shown in the editor's own area while no skin could be loaded; null until that first happens. */
    NoSkinNotice* getNoSkinNotice() const noexcept { return noSkinNotice.get(); }
    const SkinProblems& getSkinProblems() const noexcept { return skinProblems; }

    /** Asks the host to refresh what it shows of the plug-in (set by the plug-in). */
    std::function<void()> onHostDisplayUpdate;
    /** Products may add items to the "MIDI" and "GUI" submenus and handle the ids the base does not know. */
    std::function<void (PopupMenuEx&)> midiMenuHook, guiMenuHook;
    std::function<void (int)> menuResultHooks[3];

    BasePlugin& getPlugin() const noexcept { return plugin; }
    Panel* getRootComponent() const noexcept { return rootComponent.get(); }
    SkinLoader& getSkinLoader() noexcept { return skinLoader; }
    Q7R::TimeLimitedAlert* getSizeAlert() const noexcept { return sizeAlert.get(); }
    Q7R::TimeLimitedAlert* getScaleAlert() const noexcept { return scaleAlert.get(); }
    Q7R::AlertWindow* getSkinErrorAlert() const noexcept { return skinErrorAlert.get(); }
    Q7R::AlertWindow* getConfirmation (bool save) const noexcept
    {
        return save ? saveDefaultConfirm.get() : restoreDefaultConfirm.get();
    }
    ParameterInfo* getParameterInfo() const noexcept { return parameterInfo.get(); }
    ParameterTooltip* getParameterTooltip() const noexcept { return parameterTooltip.get(); }
    juce::Component* getAboutWindow() const noexcept { return aboutWindow.get(); }
    ImgAnim* getSettingsButton() const noexcept { return settingsButton; }
    PresetNameDisplay* getPresetNameDisplay() const noexcept { return presetNameDisplay; }

    /** Resets a parameter to its value in the loaded preset (nothing for a locked parameter). */
    void resetParameterToPreset (Parameter& parameter);

    /** What the MIDI map file chooser's answer does: loads the file, or saves the map there with the map
        extension, asking first when that file exists. Failures are shown in an alert. */
    void midiMapFileChosen (const juce::File& file, bool save);
    /** The open "Overwrite confirmation" of a map save, or the alert of a failed action; null when none. */
    Q7R::AlertWindow* getMidiMapOverwriteConfirmation() const noexcept { return midiMapOverwriteConfirm.get(); }
    Q7R::AlertWindow* getFailureAlert() const noexcept { return failureAlert.get(); }

    /** Opens the info panel for a control's parameter (as a right click does). */
    void openParameterInfo (juce::Component& anchor, Parameter& parameter);

    /** The skin's MIDI learn button arms learning: the next control pressed opens its info panel already
        learning. Pressing the button again, or the panel opening, disarms it. */
    void setMidiLearnArmed (bool armed);
    bool isMidiLearnArmed() const noexcept { return midiLearnArmed; }
    GFXMultiStateButton* getMidiLearnButton() const noexcept { return midiLearnButton; }

    //==============================================================================
    // Parameter::Listener: every parameter, asynchronously on the message thread. The rules of the internal
    // parameters are the plug-in's; products show parameters here (none in the base).
    void parameterChanged (Parameter& parameter) override;
    virtual void parameterValueChanged (Parameter& parameter);
    /** A preset action the plug-in hands over (a preset parameter went true), run as the preset display's
        button would; false while there is no preset display (no skin was ever loaded). */
    bool runPresetAction (int code);
    /** Opens the About window (the plug-in's "About" parameter went true). */
    void openAboutWindow();

    // GUIController::Listener and ParameterController::Listener
    bool controllerValueChanged (GUIController&) override { return false; }
    bool controllerValueChanged (ParameterController&) override { return false; }
    /** Whether the info panel shows a value line for the controller's parameter. */
    virtual bool hasValueDisplay (GUIController& controller);
    virtual bool hasValueDisplay (ParameterController& controller);

    virtual juce::String getValueText (Parameter& parameter);
    virtual void editorInitialized() {}
    void buttonClicked (juce::Button* button) override;
    /** A preset action from the preset name display (or the internal preset parameters). */
    void presetButtonClicked (PresetNameDisplay& display, int code) override;
    virtual void updateDisplays (bool /*visible*/) {}
    void timerCallback() override;
    juce::Rectangle<int> getDesktopArea() override;
    void alertClosed (Q7R::AlertWindow* window, int result) override;
    virtual void afterSkinInstalled() {}
    virtual int getReferenceWidth() const { return 1200; }
    virtual juce::String getDefaultTheme() const { return {}; }
    virtual void beforeSkinLoad() {}
    /** Products look up their own components here. */
    virtual void skinLoaded (PackageSkin& /*skin*/, const juce::String& /*size*/, const juce::String& /*themeName*/) {}
    virtual void afterParameterReset (Parameter&) {}
    virtual juce::String getValueTextForDisplay (Parameter& parameter);
    virtual bool showsValueTooltip (int /*parameterIndex*/) { return false; }
    void parameterInfoResized (ParameterInfo& info) override;
    void parameterInfoConfirmed (ParameterInfo& info) override;
    void frontWindowClosed (juce::Component* window, juce::Component* caller) override;
    virtual std::unique_ptr<juce::Component> createAboutWindow();
    virtual juce::Rectangle<int> getAboutBounds() const { return aboutBounds; }
    /** The product logo shown in the About window; none by default. */
    virtual std::unique_ptr<juce::Drawable> getLogo() { return nullptr; }

    void handleAsyncUpdate() override;
    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    /** Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo (text fields keep these keys for their own undo). */
    bool keyPressed (const juce::KeyPress& key) override;
    /** The skin's undo, redo and compare buttons; null while no skin is installed. */
    HistoryButtons* getHistoryButtons() const noexcept { return historyButtons.get(); }
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    /** The bound control at or above a component of the skin, with the parameter under the mouse. */
    struct BoundControl
    {
        juce::Component* component = nullptr;
        GUIController* guiController = nullptr;
        ParameterController* parameterController = nullptr;
        Parameter* parameter = nullptr;
    };
    BoundControl findBoundControl (const juce::MouseEvent& event) const;

protected:
    /** Installs a built skin (none: shows the loading error and keeps the current skin). */
    void installSkin (const SkinId& id, const juce::File& file, PackageSkin* skin, std::unique_ptr<Panel> root);
    void showSizeAlert();

    /** What the browser's opening does: the current preset parameters are captured. */
    void browserOpened();
    /** What the browser's closing does: without keep, the parameters captured at opening come back. */
    void browserClosed (bool keep);
    bool isAbletonLive() const;

    std::unique_ptr<ContentBrowser> browser;

    BasePlugin& plugin;
    ParameterManager& parameterManager;

private:
    void updateDisplayTimer();
    void closeParameterInfo();
    void closeTooltip();
    void chooseMidiMapFile (bool save);
    void saveMidiMap (const juce::File& file);
    void showFailure (const juce::String& title, const juce::String& text);
    void itemChosen (PopupMenuEx& menu, int id, const juce::String& text) override;
    void menuDismissed (PopupMenuEx& menu) override;
    void forgetSkinComponents();
    SkinId getMenuSkin() const;
    /** Loads the requested skin at once; when it fails, every other listed skin in turn until one loads. With
        none loaded the notice shows why. The "Skin loading error" alert names the first failure. */
    void loadFirstUsableSkin();
    void showNoSkinNotice();

    juce::StringArray themes, sizes;
    std::unique_ptr<Q7R::AlertWindow> restoreDefaultConfirm, saveDefaultConfirm;
    std::unique_ptr<Q7R::AlertWindow> midiMapOverwriteConfirm, failureAlert;
    juce::File pendingMidiMapFile;
    juce::TooltipWindow tooltipWindow{this, 850};
    juce::PluginHostType hostType;
    float systemScale = 1.0f, previousSystemScale = 1.0f;

    ImgAnim* settingsButton = nullptr;
    PresetNameDisplay* presetNameDisplay = nullptr;
    GFXMultiStateButton* midiLearnButton = nullptr;
    bool midiLearnArmed = false;
    std::unique_ptr<HistoryButtons> historyButtons;

    std::unique_ptr<Q7R::TimeLimitedAlert> sizeAlert, scaleAlert;
    juce::Array<SkinId> skins;
    mutable std::mutex currentSkinLock;
    SkinId defaultSkin, currentSkin, requestedSkin, previousSkin;
    bool showSizeAlertAfterLoad = false, restoring = false, initialised = false, reloadPending = false;
    SkinSizeChangedAlertAsync sizeChangedNotifier{*this};
    SkinLoader skinLoader{*this};
    std::unique_ptr<Panel> rootComponent;
    std::unique_ptr<Q7R::AlertWindow> skinErrorAlert;
    SkinProblems skinProblems;
    std::unique_ptr<NoSkinNotice> noSkinNotice;
    // While loadFirstUsableSkin tries one skin after another the first failure is kept for one alert at the end.
    bool collectingFailures = false;
    juce::String firstFailure;
    std::unique_ptr<ParameterTooltip> parameterTooltip;
    juce::Component::SafePointer<juce::Component> infoAnchor;
    std::unique_ptr<ParameterInfo> parameterInfo;
    // The first panel opens with its MIDI section expanded, so that learning is in plain sight.
    bool infoPinned = true;
    std::unique_ptr<juce::Component> aboutWindow;
    juce::Rectangle<int> aboutBounds{0, 0, 950, 320};

    /** Closed windows that are deleted from the next message, not inside their own event handlers. */
    class RetiredWindows : public juce::AsyncUpdater
    {
    public:
        RetiredWindows() = default;
        ~RetiredWindows() override { clear(); }
        void retire (juce::Component* window)
        {
            windows.add (window);
            triggerAsyncUpdate();
        }
        void clear()
        {
            cancelPendingUpdate();
            windows.clear();
        }
        void handleAsyncUpdate() override { windows.clear(); }

    private:
        juce::OwnedArray<juce::Component> windows;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RetiredWindows)
    };

    RetiredWindows retiredWindows;
    std::unique_ptr<Preset> capturedPreset;
    // The current-preset record at opening: a cancelled audition leaves the record as it found it, so that a
    // later reset to the preset's values resets to the preset the user had before opening the browser.
    std::unique_ptr<juce::XmlElement> capturedRecord;
    std::unique_ptr<PopupMenuEx> settingsMenu;
    std::unique_ptr<ScaledGUI::PopupMenuTargetComponent> menuTarget;
    std::unique_ptr<juce::FileChooser> fileChooser;
    DefaultLookAndFeel lookAndFeel{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasePluginEditor)
};

//==============================================================================
/** The host's editor window: adopts the plug-in's long-lived editor, follows its size divided by the system
    scale, paints black behind it, and lets it go (without deleting it) when the window closes.
*/
class AudioProcessorEditorWrapper : public juce::AudioProcessorEditor, private juce::ComponentListener
{
public:
    AudioProcessorEditorWrapper (juce::AudioProcessor& processor, BasePluginEditor& editor);
    ~AudioProcessorEditorWrapper() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    BasePluginEditor& getEditor() const noexcept { return editor; }
    /** Takes the editor's size divided by its system scale. */
    void followEditor();

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    BasePluginEditor& editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorEditorWrapper)
};

#pragma once

#include "browser/FiltersEditor.h"
#include "browser/ItemInfo.h"
#include "browser/ResultsList.h"
#include "browser/SourcesManager.h"
#include "dialogs/WindowComponent.h"

class BasePlugin;

/** The preset browser: finds presets by name, by tags, pinned and favourite marks; loads the selected one at
    once; saves, renames, deletes and imports presets; edits their tags, author and description; and remembers
    its layout and filter in the editor's state.

    It lives in the editor for the plug-in's lifetime. The editor shows it as a front window or inline below the
    skin, and gets told when it opens, closes (keeping the auditioned preset or not) and changes a preset. */
class ContentBrowser : public WindowComponent, public Q7R::AlertWindow::Caller, public juce::FileDragAndDropTarget
{
public:
    /** Words used in the browser's texts: the content ("main"), one item ("preset") and several ("presets"). */
    struct Resources
    {
        juce::String main{"main"};
        juce::String preset{"preset"};
        juce::String presets{"presets"};
    };

    static constexpr int minimumPaneWidth = 150;
    static constexpr int maximumPaneWidth = 300;
    static constexpr int defaultPaneWidth = 200;
    static constexpr int topRowHeight = 25;
    static constexpr int gap = 12;
    static constexpr int saveNameDisplayLength = 64;
    static constexpr int addGroupId = 1;

    /** A drag handle between two panes. */
    class Resizer : public juce::Component
    {
    public:
        Resizer (ContentBrowser& browser, int& paneWidth, bool isLeftPane);

        void resized() override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;

        /** What a drag by dx pixels does: the pane width from its start, within the limits. */
        void dragBy (int dx);
        void startDrag() { widthAtStart = paneWidth; }

    private:
        ContentBrowser& browser;
        int& paneWidth;
        bool leftPane;
        int widthAtStart = 0;
        IconButton handle{"Resize", BrowserIcons::dots};

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Resizer)
    };

    /** The left pane: "Sources" and "Filter" blocks stacked in a vertical viewport. */
    class ContentPanel : public juce::Component
    {
    public:
        explicit ContentPanel (ContentBrowser& browser);

        PaneBlockHeader& getSourcesHeader() noexcept { return sourcesHeader; }
        ActivityHeader& getFilterHeader() noexcept { return filterHeader; }
        const PaneBlockHeader& getSourcesHeader() const noexcept { return sourcesHeader; }
        const ActivityHeader& getFilterHeader() const noexcept { return filterHeader; }
        void resized() override;
        void layoutContent();

    private:
        ContentBrowser& browser;
        juce::Viewport viewport;
        juce::Component content;
        PaneBlockHeader sourcesHeader{"Sources"};
        ActivityHeader filterHeader{"Filter", true};

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentPanel)
    };

    /** Tab order: an open item-info editor, else the results; from the results to the search box. */
    class FocusTraverser : public juce::KeyboardFocusTraverser
    {
    public:
        explicit FocusTraverser (ContentBrowser& browser);
        juce::Component* getDefaultComponent (juce::Component* parent) override;
        juce::Component* getNextComponent (juce::Component* current) override;
        juce::Component* getPreviousComponent (juce::Component* current) override;

    private:
        ContentBrowser& browser;
    };

    /** Carries a new filter design to the filter editor and the item info later, outside the callback of the
        component whose edit produced it. */
    class AsyncUpdateFilterDesign : public juce::AsyncUpdater
    {
    public:
        explicit AsyncUpdateFilterDesign (ContentBrowser& browser);
        ~AsyncUpdateFilterDesign() override;
        void post (const FilterDesign& design);
        void handleAsyncUpdate() override;

    private:
        ContentBrowser& browser;
        FilterDesign pending;
    };

    ContentBrowser (BasePlugin& plugin, int browserIndex, const Resources& resources);
    ~ContentBrowser() override;

    /** Shows the browser, as a front window of the parent (layer 3) or in place, and refreshes it. */
    void showBrowser (bool asFrontWindow, juce::Component* parent);
    /** Hides it; without keep the preset selected at opening is selected (and loaded) again. */
    void hideBrowser (bool keep);
    bool isShownAsFrontWindow() const noexcept { return shownAsFrontWindow; }

    /** Selects and loads the preset delta places away in the list (previous -1, next +1), starting from the
        loaded preset when nothing is selected. */
    void stepThroughPresets (int delta);
    /** With nothing selected, selects (without loading it again) the listed preset the plug-in has loaded. */
    void selectLoadedPreset();

    /** Opens the save dialog with the name, without the modified mark "*" (leading or trailing). */
    void savePreset (const juce::String& name);

    juce::ValueTree createState() const;
    void restoreState (const juce::ValueTree& tree);

    /** Rebuilds the filter design, applies the filters, selects a just-saved or just-imported preset. */
    void refresh();
    void applyFilters();
    /** The design shown in the filter pane: package groups, the user's groups, then the unassigned tags the
        listed presets carry. */
    FilterDesign computeDesign() const;

    /** Imports preset files as the user's presets and reports the result. */
    void importFiles (const juce::StringArray& files);
    bool canImport (const juce::StringArray& files) const;

    /** The height the editor gives the browser inline. */
    static constexpr int preferredHeight = 460;

    const juce::String& getBrowserName() const noexcept { return browserName; }
    int getLeftPaneWidth() const noexcept { return leftPaneWidth; }
    int getRightPaneWidth() const noexcept { return rightPaneWidth; }

    ResultsList& getResults() noexcept { return results; }
    ItemInfo& getItemInfo() noexcept { return itemInfo; }
    SourcesManager& getSourcesManager() noexcept { return sources; }
    FiltersEditor& getFiltersEditor() noexcept { return filters; }
    ContentPanel& getLeftPane() noexcept { return leftPane; }
    SearchInput& getSearchBox() noexcept { return search; }
    IconButton& getPinnedToggle() noexcept { return pinnedToggle; }
    IconButton& getFavouriteToggle() noexcept { return favouriteToggle; }
    juce::TextButton& getOkButton() noexcept { return okButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    Resizer& getLeftResizer() noexcept { return leftResizer; }
    Resizer& getRightResizer() noexcept { return rightResizer; }
    Q7R::InputTextWindow* getSaveDialog() const noexcept { return saveDialog.get(); }
    Q7R::AlertWindow* getOverwriteConfirmation() const noexcept { return overwriteConfirmation.get(); }
    Q7R::AlertWindow* getImportReport() const noexcept { return importReport.get(); }
    Q7R::AlertWindow* getSaveFailure() const noexcept { return saveFailure.get(); }
    PopupMenuEx* getOpenMenu() const noexcept { return menu.get(); }

    std::function<void()> onOpen;
    std::function<void (ContentBrowser&, bool keep)> onClose;
    std::function<void (ContentBrowser&)> onChange;

    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    void alertClosed (Q7R::AlertWindow* window, int result) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override { return canImport (files); }
    void filesDropped (const juce::StringArray& files, int, int) override { importFiles (files); }

protected:
    void closeButtonPressed() override { hideBrowser (true); }

private:
    using ItemRef = ContentItemRef;

    class GroupMenuListener : public PopupMenuEx::Listener
    {
    public:
        explicit GroupMenuListener (ContentBrowser& b)
            : browser (b)
        {
        }
        void itemChosen (PopupMenuEx&, int id, const juce::String&) override;
        void menuDismissed (PopupMenuEx&) override {}

    private:
        ContentBrowser& browser;
    };

    bool isImportable (const juce::File& file, const ContentSource& writable) const;
    void designReady (const FilterDesign& design);
    void selectionChanged();
    void editModeChanged();
    void saveNow (const juce::String& name);
    void showSaveFailure (const juce::String& name, const juce::String& reason);
    /** A name as the dialogs show it: long ones cut with "...". */
    static juce::String shortened (const juce::String& name);
    void readPackageDesign();
    void layoutPanes();
    ContentItem* findListed (const ItemRef& ref) const;

    BasePlugin& plugin;
    int browserIndex;
    Resources resources;
    juce::String browserName;
    juce::File filterFolder;
    FilterDesign packageDesign;
    DefaultLookAndFeel lookAndFeel{*this};
    DialogButtonLF dialogLookAndFeel{*this};

    ItemInfo itemInfo;
    ResultsList results;
    SourcesManager sources;
    FiltersEditor filters;
    ContentPanel leftPane;
    SearchInput search{"Find preset..."};
    IconButton pinnedToggle{"Pinned only", BrowserIcons::pin, BrowserIcons::pinOn, true};
    IconButton favouriteToggle{"Favorites only", BrowserIcons::star, BrowserIcons::starOn, true};
    juce::TextButton okButton{"OK"};
    juce::TextButton cancelButton{"Cancel"};

    bool leftPaneShown = true;
    bool rightPaneShown = true;
    int leftPaneWidth = defaultPaneWidth;
    int rightPaneWidth = defaultPaneWidth;
    Resizer leftResizer{*this, leftPaneWidth, true};
    Resizer rightResizer{*this, rightPaneWidth, false};

    ItemRef selectionAtOpen;
    bool shownAsFrontWindow = false;

    std::unique_ptr<Q7R::InputTextWindow> saveDialog;
    std::unique_ptr<Q7R::AlertWindow> overwriteConfirmation;
    std::unique_ptr<Q7R::AlertWindow> importReport;
    std::unique_ptr<Q7R::AlertWindow> saveFailure;
    juce::String pendingSaveName;
    juce::String lastSavedName;
    juce::StringArray importedNames;
    int importAttempts = 0;

    std::unique_ptr<PopupMenuEx> menu;
    GroupMenuListener groupMenuListener{*this};
    AsyncUpdateFilterDesign filterDesignNotifier{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentBrowser)
};

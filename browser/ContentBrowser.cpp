/*
 * Runs a preset browser window: a left pane with the content sources and the filter editor, a
 * results list, an item info pane, a search row and OK/Cancel buttons. Tag designs are built by
 * computeDesign from the package's own filter design, the user's groups and the sources' tags,
 * then handed to the filter editor and the item info. applyFilters then asks the sources for items
 * matching the filter conditions, the search text and the pinned and favourite toggles, and hands
 * them to the list. Saving and importing go through alert windows that all report back to
 * alertClosed, which chains the name dialog, the overwrite question and failure messages. Pane
 * widths, expanded blocks and filters round-trip through createState and restoreState.
 */
#include "browser/ContentBrowser.h"

#include "dialogs/FrontWindow.h"
#include "plugin/BasePlugin.h"
#include "presets/PackageContent.h"

//==============================================================================
ContentBrowser::Resizer::Resizer (ContentBrowser& owner, int& width, bool isLeftPane)
    : browser (owner)
    , paneWidth (width)
    , leftPane (isLeftPane)
{
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    handle.setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    // The handle is only drawn: with its clicks off, every press and drag reaches the resizer
    // itself.
    handle.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (handle);
}

void ContentBrowser::Resizer::resized()
{
    // The handle is a square half as wide again as the strip, centred on it; a 6 px strip gets a 9
    // by 9 handle.
    const auto size = juce::roundToInt (getWidth() * 1.5f);
    handle.setBounds (getLocalBounds().withSizeKeepingCentre (size, size));
}

void ContentBrowser::Resizer::mouseDown (const juce::MouseEvent&) { startDrag(); }

void ContentBrowser::Resizer::mouseDrag (const juce::MouseEvent& e) { dragBy (e.getDistanceFromDragStartX()); }

void ContentBrowser::Resizer::dragBy (int dx)
{
    // The width is measured from widthAtStart, so a long drag does not drift. Dragging right
    // widens the left pane and narrows the right one: from 250, a drag of +30 gives 280 on the
    // left and 220 on the right, both kept between the minimum and the maximum. browser.resized
    // then lays out all the panes.
    paneWidth = juce::jlimit (minimumPaneWidth, maximumPaneWidth, leftPane ? widthAtStart + dx : widthAtStart - dx);
    browser.resized();
}

//==============================================================================
ContentBrowser::ContentPanel::ContentPanel (ContentBrowser& owner)
    : browser (owner)
{
    content.addAndMakeVisible (sourcesHeader);
    content.addAndMakeVisible (browser.sources);
    content.addAndMakeVisible (filterHeader);
    content.addAndMakeVisible (browser.filters);
    // The viewport only views the content; false leaves the content owned by this panel.
    viewport.setViewedComponent (&content, false);
    // The vertical scrollbar only, because the content is sized to the visible width.
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (8);
    addAndMakeVisible (viewport);

    // Expanding or collapsing a block moves the blocks below it, so either header lays out the
    // whole column again.
    sourcesHeader.onExpandedChanged = [this] { layoutContent(); };
    filterHeader.onExpandedChanged = [this] { layoutContent(); };
}


void ContentBrowser::ContentPanel::resized()
{
    viewport.setBounds (getLocalBounds());
    layoutContent();
}

void ContentBrowser::ContentPanel::layoutContent()
{
    constexpr int border = 5;
    // getMaximumVisibleWidth leaves out the scrollbar, so the blocks never sit under it.
    const auto width = juce::jmax (0, viewport.getMaximumVisibleWidth());
    const auto inner = juce::jmax (0, width - 2 * border);
    // Worked through: y starts at 5, the sources header ends at 29, and its block begins at 33. An
    // expanded sources list of 100 px puts the filter header at 143; a collapsed one puts it at
    // 38.
    int y = border;

    sourcesHeader.setBounds (border, y, inner, PaneBlockHeader::height);
    y += PaneBlockHeader::height + 4;
    browser.sources.setVisible (sourcesHeader.isExpanded());

    if (sourcesHeader.isExpanded())
    {
        browser.sources.setBounds (border, y, inner, browser.sources.getPreferredHeight());
        y += browser.sources.getPreferredHeight() + 2 * border;
    }
    else
    {
        y += border;
    }

    filterHeader.setBounds (border, y, inner, PaneBlockHeader::height);
    // The filter block starts 6 px below its header, and its height is asked for at the given
    // inner width.
    y += PaneBlockHeader::height + 6;
    browser.filters.setVisible (filterHeader.isExpanded());

    if (filterHeader.isExpanded())
    {
        const auto height = browser.filters.getHeightForWidth (inner);
        browser.filters.setBounds (border, y, inner, height);
        y += height;
    }

    // The content ends 5 px below the last block; this height is what the viewport scrolls.
    content.setSize (width, y + border);
}

//==============================================================================
ContentBrowser::FocusTraverser::FocusTraverser (ContentBrowser& owner)
    : browser (owner)
{
}

juce::Component* ContentBrowser::FocusTraverser::getDefaultComponent (juce::Component*)
{
    // A disabled component cannot take the focus: offering it would send JUCE back here for ever.
    const auto usable = [] (juce::Component& c) { return c.isEnabled() ? &c : nullptr; };

    // While the author or the description is being edited, its editor takes the focus; otherwise
    // the results list does.
    switch (browser.itemInfo.getEditMode())
    {
        case ItemInfo::authorEdit:
            return usable (browser.itemInfo.getAuthorEditor());
        case ItemInfo::descriptionEdit:
            return usable (browser.itemInfo.getDescriptionEditor());
        default:
            return usable (browser.results);
    }
}

juce::Component* ContentBrowser::FocusTraverser::getNextComponent (juce::Component* current)
{
    // There are only two stops, the list and the search box. From the list the focus goes to
    // search, and from anything else it goes back to the list.
    auto* next = current == &browser.results ? static_cast<juce::Component*> (&browser.search)
                                             : static_cast<juce::Component*> (&browser.results);
    return next->isEnabled() ? next : nullptr;
}

juce::Component* ContentBrowser::FocusTraverser::getPreviousComponent (juce::Component* current)
{
    // With only two stops, going backwards is the same as going forwards.
    return getNextComponent (current);
}

//==============================================================================
ContentBrowser::AsyncUpdateFilterDesign::AsyncUpdateFilterDesign (ContentBrowser& owner)
    : browser (owner)
{
}

// Cancelling keeps a pending update from reaching a browser that is being destroyed.
ContentBrowser::AsyncUpdateFilterDesign::~AsyncUpdateFilterDesign() { cancelPendingUpdate(); }

void ContentBrowser::AsyncUpdateFilterDesign::post (const FilterDesign& design)
{
    // Only the latest design is kept: several posts before the message loop runs end in one update
    // carrying the last of them.
    pending = design;
    triggerAsyncUpdate();
}

void ContentBrowser::AsyncUpdateFilterDesign::handleAsyncUpdate()
{
    browser.designReady (pending);
    // Conditions on tags that left the design are gone: the listing follows.
    browser.applyFilters();
}

void ContentBrowser::GroupMenuListener::itemChosen (PopupMenuEx&, int id, const juce::String&)
{
    // Only the add-group entry acts; any other id is ignored.
    if (id == addGroupId)
        browser.filters.getFilterComp().addGroup();
}

//==============================================================================
ContentBrowser::ContentBrowser (BasePlugin& p, int index, const Resources& names)
    : WindowComponent (p.getBrowserName (index))
    , plugin (p)
    , browserIndex (index)
    , resources (names)
    , browserName (p.getBrowserName (index))
    , filterFolder (p.getBrowserFilterFolder (index))
    , filters (filterFolder.getChildFile ("User.filter"))
    , leftPane (*this)
{
    setLookAndFeel (&lookAndFeel);
    setWantsKeyboardFocus (true);
    setContentMargins (10, 10, 10, 10);

    // The package design is read first, because computeDesign and the filter and item info parts
    // all need it.
    readPackageDesign();

    juce::Array<ContentSource*> browserSources;

    // The main source, then the user source, each only when present; each is refreshed before the
    // list sees it.
    for (auto* source : {plugin.getBrowserMainSource (browserIndex), plugin.getBrowserUserSource (browserIndex)})
    {
        if (source != nullptr)
        {
            source->refresh (false);
            browserSources.add (source);
        }
    }

    sources.addSources (browserSources);

    // Events of the parts.
    sources.onSourcesChanged = [this]
    {
        refresh();

        if (onChange)
            onChange (*this);
    };

    filters.onDesignChanged = [this]
    {
        // Design edits are posted: the design is rebuilt and applied on the next message loop,
        // once, however many edits come in between.
        filterDesignNotifier.post (computeDesign());

        if (onChange)
            onChange (*this);
    };
    filters.onActivityChanged = [this]
    {
        // Switching a filter on or off changes only the listing, so the design is not rebuilt.
        applyFilters();

        if (onChange)
            onChange (*this);
    };
    filters.onTagRenamed = [this] (const juce::String& oldName, const juce::String& newName)
    {
        // A renamed tag is renamed in every source, active or not.
        for (auto* source : sources.getSources())
            source->renameTag (oldName, newName);
    };

    results.setItemInfo (&itemInfo);
    results.setExportFolder (plugin.getTempFolder());
    results.onLayoutNeeded = [this] { layoutPanes(); };
    results.onSelectionChanged = [this] { selectionChanged(); };
    results.onItemDoubleClicked = [this] { hideBrowser (true); };
    results.onItemNameChanged = [this] (ContentItem& item, const juce::String&)
    {
        // The loaded preset is the renamed one: it takes the new name.
        if (&item == results.getCurrentItem())
            if (const auto* set = plugin.getPresetParameterSet (0))
                if (auto* nameParameter = plugin.getParameterManager().getParameter (set->name))
                    nameParameter->setText (item.name, true);
    };
    results.onItemsDeleted = [this]
    {
        // The deleted items are gone from their listings: the list must not keep them for a moment longer.
        applyFilters();
    };
    // Drops are accepted only when at least one file could be imported; see canImport.
    results.isInterestedInFiles = [this] (const juce::StringArray& files) { return canImport (files); };
    results.onFilesDropped = [this] (const juce::StringArray& files) { importFiles (files); };

    itemInfo.onEditModeChanged = [this] { editModeChanged(); };
    itemInfo.onDesignEdited = [this]
    {
        // Tags edited in the item info are copied into the filter editor without its own
        // notification. The design is then rebuilt asynchronously like any other design change.
        filters.setDesign (itemInfo.getTagsComp().getDesign(), false);
        filterDesignNotifier.post (computeDesign());
    };

    search.onSearchChanged = [this] { applyFilters(); };
    pinnedToggle.setTooltip ("Show pinned presets only");
    favouriteToggle.setTooltip ("Show favorite presets only");
    pinnedToggle.onClick = [this] { applyFilters(); };
    favouriteToggle.onClick = [this] { applyFilters(); };

    for (auto* button : {&okButton, &cancelButton})
    {
        button->setLookAndFeel (&dialogLookAndFeel);
        button->setWantsKeyboardFocus (false);
    }

    okButton.onClick = [this] { hideBrowser (true); };
    cancelButton.onClick = [this] { hideBrowser (false); };

    auto& filterHeader = leftPane.getFilterHeader();
    filterHeader.onActivityChanged = [this]
    {
        // The header's on/off switch sets the filter editor's activity, and the filters are
        // applied again straight away.
        filters.setActive (leftPane.getFilterHeader().isActive());
        applyFilters();

        if (onChange)
            onChange (*this);
    };
    filterHeader.onAdd = [this]
    {
        // A new menu is made each time; the assignment releases the previous one.
        menu = std::make_unique<PopupMenuEx>();
        menu->addItem (addGroupId, "Add group");
        menu->addListener (&groupMenuListener);

        if (auto* add = leftPane.getFilterHeader().getAddButton())
            menu->showAt (*add);
    };
    filterHeader.getAddButton()->setTooltip ("Add group");

    for (auto* c : std::initializer_list<juce::Component*>{&leftPane,
                                                           &leftResizer,
                                                           &results,
                                                           &rightResizer,
                                                           &itemInfo,
                                                           &search,
                                                           &pinnedToggle,
                                                           &favouriteToggle,
                                                           &okButton,
                                                           &cancelButton})
        addAndMakeVisible (c);

    // At construction the design is applied at once rather than posted, so the first listing
    // already has its tags.
    designReady (computeDesign());
    applyFilters();
    setSize (900, preferredHeight);
}

ContentBrowser::~ContentBrowser()
{
    // The menu is told to stop calling the listener before the browser goes away.
    if (menu != nullptr)
        menu->removeListener (&groupMenuListener);

    for (auto* button : {&okButton, &cancelButton})
        button->setLookAndFeel (nullptr);

    // The look-and-feel pointers are cleared before the browser's own look-and-feel objects go,
    // since a JUCE component must not point at a deleted one.
    setLookAndFeel (nullptr);
}

void ContentBrowser::readPackageDesign()
{
    // Only a package main source carries a design. With any other source, packageDesign stays as
    // it was and the parts are not given it.
    auto* package = dynamic_cast<PackageContent*> (plugin.getBrowserMainSource (browserIndex));

    if (package == nullptr)
        return;

    // A package without a .filter entry leaves packageDesign unchanged, yet it is still handed to
    // the filters and the item info.
    if (auto stream = package->getPackage().createStream (".filter"))
        packageDesign = FilterDesign::fromXmlText (stream->readEntireStreamAsString());

    filters.setPackageDesign (packageDesign);
    itemInfo.setPackageDesign (packageDesign);
}

juce::String ContentBrowser::shortened (const juce::String& name)
{
    // Were the limit 40, a 50-character name would show as its first 39 characters and three dots.
    // A name exactly at the limit is kept whole.
    return name.length() > saveNameDisplayLength ? name.substring (0, saveNameDisplayLength - 1) + "..." : name;
}

//==============================================================================
FilterDesign ContentBrowser::computeDesign() const
{
    // Groups come in three layers: the package's groups whole, then the user's groups, then one
    // nameless group of tags that no group claims. A tag already grouped is not repeated in a
    // later user group or in the nameless one.
    FilterDesign design;
    design.name = FiltersEditor::workingDesignName;
    juce::StringArray grouped;

    for (auto& group : packageDesign.groups)
    {
        design.groups.push_back (group);
        grouped.addArray (group.tags);
    }

    const auto isPackageGroup = [this] (const juce::String& name)
    {
        for (auto& group : packageDesign.groups)
            if (group.name == name)
                return true;

        return false;
    };

    for (auto group : filters.getUserDesign().groups)
    {
        // Nameless user groups, and those sharing a package group's name, are dropped, so the only
        // nameless group is the one built below.
        if (group.name.isEmpty() || isPackageGroup (group.name))
            continue;

        juce::StringArray own;

        // Example: with package group A holding red and blue, a user group B of blue, green and
        // green keeps only green.
        for (auto& tag : group.tags)
            if (!grouped.contains (tag))
                own.addIfNotAlreadyThere (tag);

        group.tags = own;
        grouped.addArray (own);
        design.groups.push_back (group);
    }

    juce::StringArray unassigned;

    // Tags are taken from active sources only, and empty tags are ignored. Continuing the example,
    // sources tagged red, green and yellow add a nameless group holding yellow, sorted naturally
    // and placed last.
    for (auto* source : sources.getActiveSources())
        for (auto* tags : {&source->getItemTags(), &source->getUserTags()})
            for (auto& tag : *tags)
                if (tag.isNotEmpty() && !grouped.contains (tag))
                    unassigned.addIfNotAlreadyThere (tag);

    if (!unassigned.isEmpty())
    {
        unassigned.sortNatural();
        design.groups.push_back ({{}, unassigned, false});
    }

    return design;
}

void ContentBrowser::designReady (const FilterDesign& design)
{
    // The left pane is laid out again because the filter block's height may change with the new
    // groups.
    filters.setDesign (design, true);
    itemInfo.setDesign (design);
    leftPane.layoutContent();
}

void ContentBrowser::applyFilters()
{
    // The list asks for the layout once it holds the new items.
    results.setItems (sources.query (
        filters.getConditions(), search.getText(), favouriteToggle.getToggleState(), pinnedToggle.getToggleState()));
}

ContentItem* ContentBrowser::findListed (const ItemRef& ref) const
{
    // A reference counts only if its source belongs to this browser and its item is in the current
    // listing; an item that is filtered out counts as absent.
    if (ref.source == nullptr || !sources.getSources().contains (ref.source))
        return nullptr;

    auto* item = ref.resolve();
    return results.getItems().contains (item) ? item : nullptr;
}

void ContentBrowser::refresh()
{
    // The user design is reloaded, then the design is rebuilt and applied at once, not posted, so
    // the listing below is up to date.
    filters.reloadUserDesign();
    designReady (computeDesign());
    applyFilters();

    // After a save, the saved item is selected if the listing shows it.
    if (lastSavedName.isNotEmpty())
    {
        auto* writable = sources.getWritableSource();
        auto* saved = writable != nullptr ? findListed ({writable, lastSavedName}) : nullptr;

        // Selected once: later refreshes leave the user's selection alone.
        lastSavedName = {};

        if (saved != nullptr)
            results.select (saved, true, true);
    }

    // After an import, every imported item still listed is selected: the first with true as
    // select's second argument, the rest with false. A report follows.
    if (!importedNames.isEmpty())
    {
        auto* writable = sources.getWritableSource();
        bool first = true;

        for (auto& name : importedNames)
            if (auto* item = writable != nullptr ? findListed ({writable, name}) : nullptr)
            {
                results.select (item, first, false);
                first = false;
            }

        // With 3 of 5 files saved the message reads "3 of 5 item(s) successfully imported."; with
        // all 5 saved it reads "5 item(s) successfully imported.". When none succeeded, no report
        // is shown.
        auto text = juce::String (importedNames.size());

        if (importedNames.size() != importAttempts)
            text << " of " << importAttempts;

        text << " item(s) successfully imported.";
        importedNames.clear();
        // Any earlier report window is dropped before the new one is shown.
        importReport.reset();
        importReport = Q7R::AlertWindow::showMessage (this, "Import completed", text);
    }
}

void ContentBrowser::selectionChanged()
{
    // The current item is loaded as soon as it is selected.
    if (auto* item = results.getCurrentItem())
        item->load();

    // The item info pane shows only when it has an item, so the panes are laid out again.
    layoutPanes();
    results.repaint();

    if (onChange)
        onChange (*this);
}

void ContentBrowser::editModeChanged()
{
    const auto editing = itemInfo.getEditMode() != ItemInfo::noEdit;

    // When several items are being edited, or nothing is selected in the list, the list narrows to
    // the edited items. Leaving the edit shows everything again and reapplies the filters.
    if (editing && (itemInfo.getSelectedItems().size() > 1 || results.getSelection().isEmpty()))
        results.showEditedItems (itemInfo.getSelectedItems());
    else if (!editing)
        results.showAllItems();

    // The list too: deleting or selecting another preset would pull the edited items away from the edit.
    for (auto* c : std::initializer_list<juce::Component*>{&leftPane,
                                                           &results,
                                                           &search,
                                                           &pinnedToggle,
                                                           &favouriteToggle,
                                                           &okButton,
                                                           &cancelButton})
        c->setEnabled (!editing);

    if (!editing)
        applyFilters();
}

//==============================================================================
void ContentBrowser::selectLoadedPreset()
{
    auto* loaded = plugin.getCurrentPreset (0);

    // This acts only when the list has no current item and a named preset is loaded; otherwise the
    // user's selection stands.
    if (results.getCurrentItem() != nullptr || loaded == nullptr || loaded->getName().isEmpty())
        return;

    // A project or state restores its preset without the list: the item of that name stands for it.
    for (auto* item : results.getItems())
        if (item->name == loaded->getName())
        {
            // The first listed item with that name wins.
            results.select (item, true, false);
            return;
        }
}

void ContentBrowser::stepThroughPresets (int delta)
{
    // Stepping needs a starting point, so the loaded preset is selected first if nothing is
    // current.
    selectLoadedPreset();
    results.selectRelative (false, delta, false);
}

void ContentBrowser::showBrowser (bool asFrontWindow, juce::Component* parent)
{
    selectLoadedPreset();
    auto* current = results.getCurrentItem();
    // The selection at opening is remembered so that Cancel can return to it.
    selectionAtOpen = ItemRef (current);

    auto* host = parent != nullptr ? FrontWindow::find (parent) : nullptr;
    // A front window needs both the request and a FrontWindow found for the parent; otherwise the
    // browser just becomes visible.
    shownAsFrontWindow = asFrontWindow && host != nullptr;

    if (shownAsFrontWindow)
        host->show (parent, *this, FrontWindow::alertLayer);
    else
        setVisible (true);

    // Sources and design are refreshed each time the browser opens.
    refresh();

    if (isShowing())
        results.grabKeyboardFocus();

    if (onOpen)
        onOpen();
}

void ContentBrowser::hideBrowser (bool keep)
{
    // A hidden browser is left alone, so onClose fires once per opening.
    if (!isVisible())
        return;

    // Cancel reselects the item chosen at opening, if it is still listed and no longer current.
    if (!keep)
        if (auto* item = findListed (selectionAtOpen); item != nullptr && item != results.getCurrentItem())
            results.select (item, true, true);

    // The browser is closed through the front window only when that window still shows it;
    // otherwise it is simply hidden.
    if (auto* host = shownAsFrontWindow ? FrontWindow::find (getParentComponent()) : nullptr;
        host != nullptr && host->isShown (*this))
        host->close (*this);
    else
        setVisible (false);

    giveAwayKeyboardFocus();
    // A running item info edit is confirmed on both OK and Cancel.
    itemInfo.confirmEdit();

    if (onClose)
        onClose (*this, keep);
}

//==============================================================================
void ContentBrowser::savePreset (const juce::String& name)
{
    if (sources.getWritableSource() == nullptr)
        return;

    // The modified mark goes in front of the name; a trailing one is taken off as well.
    auto initial = name;

    // Only one mark is removed: "*Lead" and "Lead*" both give "Lead", while "*Lead*" gives
    // "Lead*".
    if (initial.startsWithChar ('*'))
        initial = initial.substring (1);
    else if (initial.endsWithChar ('*'))
        initial = initial.dropLastCharacters (1);

    // Any earlier dialog is dropped first; the entered name arrives later in alertClosed.
    saveDialog.reset();
    saveDialog = std::make_unique<Q7R::InputTextWindow> (this,
                                                         "Save " + resources.main + " " + resources.preset,
                                                         "Enter name:",
                                                         initial,
                                                         juce::StringArray(),
                                                         "File already exists.",
                                                         false,
                                                         std::make_unique<FileNameInputFilter>());
    saveDialog->show();
}

void ContentBrowser::saveNow (const juce::String& name)
{
    auto* writable = sources.getWritableSource();

    if (writable == nullptr)
        return;

    // On failure the name is kept, and the dialog comes back after the message.
    if (!writable->saveCurrent (name))
    {
        showSaveFailure (name,
                         "The " + resources.preset + " could not be written to\n" + writable->getStorageDescription()
                             + "\n\nCheck that the folder can be written and that no other file has this name.");
        return;
    }

    // refresh selects the item with this name, once.
    lastSavedName = name;
    refresh();
}

void ContentBrowser::showSaveFailure (const juce::String& name, const juce::String& reason)
{
    // The dialog comes back with the name once the user has read why: nothing typed is lost.
    pendingSaveName = name;
    saveFailure.reset();
    saveFailure = Q7R::AlertWindow::showMessage (this, "Save failed", reason);
}

void ContentBrowser::alertClosed (Q7R::AlertWindow* window, int result)
{
    // Whatever window closed, the keys go back to the list.
    if (results.isShowing())
        results.grabKeyboardFocus();

    if (window == saveDialog.get())
    {
        // Moving the dialog out clears the member before anything below may open a new one; the
        // window itself is released at the end of this branch.
        const auto closed = std::move (saveDialog);
        const auto name = closed->getEnteredText();
        auto* writable = sources.getWritableSource();

        // Cancel, an empty name or the lack of a writable source ends the save silently.
        if (result != Q7R::AlertWindow::okId || name.isEmpty() || writable == nullptr)
            return;

        // An unusable name goes through the failure message, which reopens the dialog with that
        // name.
        if (!ContentSource::isSafeItemName (name))
        {
            showSaveFailure (
                name,
                "\"" + shortened (name)
                    + "\" cannot be used as a file name.\nA name must not be \".\" or \"..\", and not be longer "
                      "than 200 characters.");
            return;
        }

        // An existing item with that name needs confirmation, and the name waits in
        // pendingSaveName.
        if (writable->findItem (name) != nullptr)
        {
            pendingSaveName = name;
            overwriteConfirmation.reset();
            overwriteConfirmation = Q7R::AlertWindow::showConfirmation (
                this,
                "Overwrite confirmation",
                "'" + shortened (name) + "'  already exists.\nDo you want to overwrite it?");
            return;
        }

        saveNow (name);
    }
    else if (window == overwriteConfirmation.get())
    {
        const auto closed = std::move (overwriteConfirmation);

        // Yes overwrites; No reopens the dialog with the same name so that it can be changed.
        if (result == Q7R::AlertWindow::okId)
            saveNow (pendingSaveName);
        else
            savePreset (pendingSaveName);
    }
    else if (window == saveFailure.get())
    {
        saveFailure.reset();
        // After a failure message, the dialog opens again with the name that failed.
        savePreset (pendingSaveName);
    }
    else if (window == importReport.get())
    {
        importReport.reset();
    }
}

//==============================================================================
bool ContentBrowser::isImportable (const juce::File& file, const ContentSource& writable) const
{
    // Files in the temporary folder are this plug-in's own drag-outs coming back.
    const auto temp = plugin.getTempFolder();
    // An empty temp folder excludes nothing; otherwise files inside it are refused. In both cases
    // the extension must be the writable source's item extension.
    return (temp == juce::File() || !file.isAChildOf (temp)) && file.hasFileExtension (writable.getItemExtension());
}

bool ContentBrowser::canImport (const juce::StringArray& files) const
{
    auto* writable = sources.getWritableSource();

    if (writable == nullptr)
        return false;

    // One importable file among many is enough for the drop to be accepted; the others are skipped
    // on import.
    for (auto& path : files)
        if (isImportable (juce::File (path), *writable))
            return true;

    return false;
}

void ContentBrowser::importFiles (const juce::StringArray& files)
{
    auto* writable = sources.getWritableSource();

    // A source that cannot save items takes no imports.
    if (writable == nullptr || !writable->canSaveItems())
        return;

    importedNames.clear();
    importAttempts = 0;

    for (auto& path : files)
    {
        const juce::File file (path);

        if (!isImportable (file, *writable))
            continue;

        // Only importable files count as attempts, and an empty name from saveCopyOf marks a
        // failure.
        ++importAttempts;
        const auto name = writable->saveCopyOf (file);

        if (name.isNotEmpty())
            importedNames.add (name);
    }

    // refresh selects the imported items and shows the report; with no importable file, nothing
    // changes.
    if (importAttempts > 0)
        refresh();
}

//==============================================================================
bool ContentBrowser::keyPressed (const juce::KeyPress& key)
{
    // While the item info edits, OK and Cancel are off: the keys end the edit and do nothing else.
    if (itemInfo.getEditMode() != ItemInfo::noEdit)
    {
        if (key == juce::KeyPress::escapeKey)
            itemInfo.cancelEdit();
        else if (key == juce::KeyPress::returnKey)
            itemInfo.confirmEdit();
        else
            return false;

        return true;
    }

    // Inside a host window the keys pass on unhandled; only a front window takes Escape and
    // Return.
    if (!shownAsFrontWindow)
        return false;

    // The same as clicking "Cancel" or "OK", at once.
    if (key == juce::KeyPress::escapeKey || key == juce::KeyPress::returnKey)
    {
        hideBrowser (key == juce::KeyPress::returnKey);
        return true;
    }

    return false;
}

std::unique_ptr<juce::ComponentTraverser> ContentBrowser::createKeyboardFocusTraverser()
{
    return std::make_unique<FocusTraverser> (*this);
}

void ContentBrowser::resized()
{
    WindowComponent::resized();
    layoutPanes();
}

void ContentBrowser::layoutPanes()
{
    auto area = getContentBounds();

    // With no room yet, nothing is placed.
    if (area.isEmpty())
        return;

    auto top = area.removeFromTop (topRowHeight);
    // The top row from the right: favourite toggle, 4 px, pinned toggle, 8 px, then the search box
    // taking the rest. The toggles are squares of the row height, inset by 2 px.
    favouriteToggle.setBounds (top.removeFromRight (topRowHeight).reduced (2));
    top.removeFromRight (4);
    pinnedToggle.setBounds (top.removeFromRight (topRowHeight).reduced (2));
    top.removeFromRight (8);
    search.setBounds (top);
    area.removeFromTop (10);

    auto bottom = area.removeFromBottom (Q7R::AlertWindow::buttonHeight);
    area.removeFromBottom (10);

    // Cancel is placed first at the far right, with OK to its left, 10 px apart. Each is at least
    // 80 px wide: a best width of 45 gives 80, and one of 75 gives 95.
    for (auto* button : {&cancelButton, &okButton})
    {
        const auto width = juce::jmax (80, button->getBestWidthForHeight (Q7R::AlertWindow::buttonHeight) + 20);
        button->setBounds (bottom.removeFromRight (width));
        bottom.removeFromRight (10);
    }

    leftPane.setVisible (leftPaneShown);
    leftResizer.setVisible (leftPaneShown);

    if (leftPaneShown)
    {
        leftPane.setBounds (area.removeFromLeft (leftPaneWidth));
        leftResizer.setBounds (area.removeFromLeft (gap));
    }

    // The right pane needs both the setting and an item to show.
    const auto rightVisible = rightPaneShown && itemInfo.hasItem();
    itemInfo.setVisible (rightVisible);
    rightResizer.setVisible (rightVisible);

    if (rightVisible)
    {
        itemInfo.setBounds (area.removeFromRight (rightPaneWidth));
        rightResizer.setBounds (area.removeFromRight (gap));
    }

    // Setting the bounds lays the rows out, which asks for this layout again: only when they change.
    if (results.getBounds() != area)
        results.setBounds (area);
}

//==============================================================================
juce::ValueTree ContentBrowser::createState() const
{
    juce::ValueTree tree ("ContentBrowser");
    tree.setProperty ("name", browserName, nullptr);
    tree.setProperty ("leftPane", leftPaneWidth, nullptr);
    tree.setProperty ("rightPane", rightPaneWidth, nullptr);
    tree.setProperty ("sourcesExpanded", leftPane.getSourcesHeader().isExpanded(), nullptr);
    tree.setProperty ("filtersExpanded", leftPane.getFilterHeader().isExpanded(), nullptr);
    tree.setProperty ("tagsExpanded", itemInfo.getTagsHeader().isExpanded(), nullptr);
    tree.setProperty ("authorExpanded", itemInfo.getAuthorHeader().isExpanded(), nullptr);
    tree.setProperty ("descExpanded", itemInfo.getDescriptionHeader().isExpanded(), nullptr);

    // search, pinned and favorite are written only when set; restoreState reads missing ones as
    // empty or off.
    if (search.getText().isNotEmpty())
        tree.setProperty ("search", search.getText(), nullptr);

    if (pinnedToggle.getToggleState())
        tree.setProperty ("pinned", true, nullptr);

    if (favouriteToggle.getToggleState())
        tree.setProperty ("favorite", true, nullptr);

    tree.appendChild (sources.createState(), nullptr);
    tree.appendChild (filters.createState(), nullptr);
    return tree;
}

void ContentBrowser::restoreState (const juce::ValueTree& tree)
{
    // A tree of another type, or with another browser's name, is ignored, so browsers do not take
    // each other's state.
    if (!tree.hasType ("ContentBrowser") || tree["name"].toString() != browserName)
        return;

    // The refresh below applies the search with everything else.
    search.setSearchText (tree["search"].toString(), false);
    pinnedToggle.setToggleState (tree["pinned"], juce::dontSendNotification);
    favouriteToggle.setToggleState (tree["favorite"], juce::dontSendNotification);
    sources.restoreState (tree.getChildWithName ("SourcesManager"));
    filters.restoreState (tree.getChildWithName ("FiltersEditor"));
    // The header mirrors the restored activity silently, and the refresh below applies it.
    leftPane.getFilterHeader().setActive (filters.isActive(), false);
    refresh();

    // Stored widths are kept within the pane limits; a missing width leaves the current one.
    for (auto [property, width] : {std::pair<const char*, int*>{"leftPane", &leftPaneWidth},
                                   std::pair<const char*, int*>{"rightPane", &rightPaneWidth}})
        if (tree.hasProperty (property))
            *width = juce::jlimit (minimumPaneWidth, maximumPaneWidth, (int)tree[property]);

    // Blocks missing from the tree open expanded.
    leftPane.getSourcesHeader().setExpanded (tree.getProperty ("sourcesExpanded", true), false);
    leftPane.getFilterHeader().setExpanded (tree.getProperty ("filtersExpanded", true), false);
    itemInfo.getTagsHeader().setExpanded (tree.getProperty ("tagsExpanded", true), false);
    itemInfo.getAuthorHeader().setExpanded (tree.getProperty ("authorExpanded", true), false);
    itemInfo.getDescriptionHeader().setExpanded (tree.getProperty ("descExpanded", true), false);
    // The headers were set without notification, so the layouts are run here by hand.
    leftPane.layoutContent();
    itemInfo.resized();
    layoutPanes();
}

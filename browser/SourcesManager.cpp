/*
 * Shows each content source as one toggle row in a vertical list, and routes the browser's queries
 * and its saved state through those sources. The manager owns the rows, which are buttons: a left
 * click toggles the source through setSourceActive, and a right click opens a one-entry menu whose
 * choice comes back through itemChosen. Every change that alters what the browser should list ends
 * in onSourcesChanged. Toggles and reloads call it at once, while a source's own onChanged queues
 * one coalesced call through the async updater. addSources must run before restoreState, because
 * restoring only touches sources that are already in the list.
 */
#include "browser/SourcesManager.h"

#include "skin/look/GuiFonts.h"

SourcesManager::Item::Item (SourcesManager& ownerManager, ContentSource& contentSource)
    : juce::Button (contentSource.getName())
    , owner (ownerManager)
    , source (contentSource)
{
    setWantsKeyboardFocus (false);
    // Read-only sources and writable ones get different tooltips, matching the package and folder
    // icons drawn in paintButton.
    setTooltip (source.isReadOnly() ? "Factory presets (read-only)" : "Your presets");
}

SourcesManager::Item::~Item() = default;

void SourcesManager::Item::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    // A disabled row keeps its layout but draws every icon and its text at half opacity.
    const auto alpha = isEnabled() ? 1.0f : 0.5f;
    auto area = getLocalBounds();

    // The hover fill appears only when the row is enabled, so a disabled row gives no sign that it
    // can be clicked.
    if (highlighted && isEnabled())
    {
        g.setColour (BrowserColours::hover (*theme));
        g.fillRoundedRectangle (area.toFloat(), 3.0f);
    }

    // The row is cut from the left: a 22 px column for the checkbox, then an 18 px column for the
    // kind icon, then the name. On a 200 px row the name gets 200 - 22 - 18 - 3 = 157 px.
    const auto box = area.removeFromLeft (22).toFloat().withSizeKeepingCentre (14.0f, 14.0f);
    icons->draw (g,
                 source.isActive() ? BrowserIcons::checkboxOn : BrowserIcons::checkboxOff,
                 (source.isActive() ? BrowserColours::accent (*theme) : BrowserColours::icon (*theme)).withMultipliedAlpha (alpha),
                 box);

    const auto kind = area.removeFromLeft (18).toFloat().withSizeKeepingCentre (13.0f, 13.0f);
    icons->draw (g,
                 source.isReadOnly() ? BrowserIcons::package : BrowserIcons::folder,
                 BrowserColours::icon (*theme).withMultipliedAlpha (alpha),
                 kind);

    // An inactive source's name is dimmed even when the row is enabled, so the text shows the same
    // state as the checkbox.
    g.setColour ((source.isActive() ? BrowserColours::text (*theme) : BrowserColours::dimText (*theme))
                     .withMultipliedAlpha (alpha));
    g.setFont (GuiFonts::getFont (13.0f));
    // The name is drawn on a single line, and drawFittedText squeezes or truncates it to fit the
    // remaining width.
    g.drawFittedText (source.getName(), area.withTrimmedLeft (3), juce::Justification::centredLeft, 1);
}

void SourcesManager::Item::mouseUp (const juce::MouseEvent& e)
{
    // Button::mouseUp is not called on this path, so no click is triggered. Resetting the state
    // clears the pressed look left over from the mouse-down.
    if (e.mods.isPopupMenu())
    {
        // The right button opens the menu and never switches the source.
        setState (juce::Button::buttonNormal);

        // The menu opens only if the release is still inside the row, so dragging off the row
        // cancels it like a normal click would.
        if (isEnabled() && contains (e.getPosition()))
            owner.showMenu (*this);

        return;
    }

    juce::Button::mouseUp (e);
}

void SourcesManager::Item::clicked (const juce::ModifierKeys& mods)
{
    // Toggling goes through the owner rather than the source directly, so every row repaints and
    // the browser is told.
    if (!mods.isPopupMenu())
        owner.setSourceActive (source, !source.isActive());
}

//==============================================================================
SourcesManager::SourcesManager() = default;

SourcesManager::~SourcesManager()
{
    // A queued update would call back into a destroyed object, so it is dropped first.
    cancelPendingUpdate();

    if (menu != nullptr)
        menu->removeListener (this);

    // Each source's onChanged lambda captures this manager, so clearing it stops a source that
    // lives on from calling into freed memory.
    for (auto* source : sources)
        source->onChanged = nullptr;
}

void SourcesManager::addSources (const juce::Array<ContentSource*>& newSources)
{
    for (auto* source : newSources)
    {
        // Null pointers and sources already in the list are skipped, so calling addSources twice
        // with the same source adds one row.
        if (source == nullptr || sources.contains (source))
            continue;

        sources.add (source);
        // The OwnedArray owns the new row and deletes it with the manager. The row index always
        // equals the source's index in sources.
        addAndMakeVisible (items.add (new Item (*this, *source)));
        // A change the source makes by itself (a save, a delete, marks) refreshes the browser once, later.
        source->onChanged = [this] { triggerAsyncUpdate(); };
    }

    // The new rows have no bounds until they are laid out here.
    resized();
}

juce::Array<ContentSource*> SourcesManager::getActiveSources() const
{
    juce::Array<ContentSource*> active;

    for (auto* source : sources)
        if (source->isActive())
            active.add (source);

    return active;
}

// When more than one source can save items, the one added first wins.
ContentSource* SourcesManager::getWritableSource() const
{
    for (auto* source : sources)
        if (source->canSaveItems())
            return source;

    return nullptr;
}

juce::Array<ContentItem*> SourcesManager::query (const std::vector<FilterGroup>& groups,
                                                 const juce::String& search,
                                                 bool favouriteOnly,
                                                 bool pinnedOnly) const
{
    juce::Array<ContentItem*> result;

    // Results are concatenated in the order the sources were added, with no merging or removal of
    // duplicates.
    for (auto* source : sources)
        result.addArray (source->findItems (groups, search, favouriteOnly, pinnedOnly));

    return result;
}

void SourcesManager::setSourceActive (ContentSource& source, bool active)
{
    // Setting the same state again returns here, so it neither repaints nor notifies.
    if (source.isActive() == active)
        return;

    source.setActive (active);

    for (auto* item : items)
        item->repaint();

    // The callback runs synchronously, before setSourceActive returns.
    if (onSourcesChanged)
        onSourcesChanged();
}

void SourcesManager::showMenu (Item& item)
{
    // The source is remembered separately, because itemChosen receives only the menu and the
    // chosen id.
    menuSource = &item.getSource();
    // Opening a new menu destroys any previous one held here.
    menu = std::make_unique<PopupMenuEx>();
    menu->addItem (reloadId, "Reload");

    menu->addListener (this);
    menu->showAt (item);
}

void SourcesManager::itemChosen (PopupMenuEx&, int id, const juce::String&)
{
    auto* source = menuSource;

    // The remembered source is checked against the current list before it is used.
    if (source == nullptr || !sources.contains (source))
        return;

    if (id == reloadId)
    {
        source->refresh (true);

        // The listing was rebuilt: the browser asks again at once, before anything uses the old items.
        cancelPendingUpdate();

        if (onSourcesChanged)
            onSourcesChanged();
    }

    // Rows repaint for every choice, including ids other than reloadId.
    for (auto* item : items)
        item->repaint();
}

void SourcesManager::handleAsyncUpdate()
{
    // Because the async updater coalesces triggers, several onChanged calls made before the
    // message loop runs produce a single notification here.
    if (onSourcesChanged)
        onSourcesChanged();
}

juce::ValueTree SourcesManager::createState() const
{
    juce::ValueTree tree ("SourcesManager");
    juce::ValueTree list ("Sources");
    juce::StringArray activeNames;

    for (auto* source : sources)
    {
        // Sources that return no state element contribute only their name to the active list.
        if (auto element = source->createStateElement())
            list.appendChild (juce::ValueTree::fromXml (*element), nullptr);

        if (source->isActive())
            activeNames.add (source->getName());
    }

    // For example, two active sources named Factory and User are saved as "Factory;User". With no
    // source active the property is an empty string, which is still present.
    tree.setProperty ("activeSources", activeNames.joinIntoString (";"), nullptr);
    tree.appendChild (list, nullptr);
    return tree;
}

void SourcesManager::restoreState (const juce::ValueTree& tree)
{
    if (!tree.hasType ("SourcesManager"))
        return;

    // A state without the list (written before sources could be switched off) leaves every source on.
    if (tree.hasProperty ("activeSources"))
    {
        // An empty property yields no tokens, so every source is switched off.
        const auto activeNames = juce::StringArray::fromTokens (tree["activeSources"].toString(), ";", {});

        for (auto* source : sources)
            source->setActive (activeNames.contains (source->getName()));
    }

    // Every saved element is offered to every source, and each source's restoreState receives
    // elements that may belong to others.
    for (const auto& child : tree.getChildWithName ("Sources"))
        if (auto element = child.createXml())
            for (auto* source : sources)
                source->restoreState (*element);

    for (auto* item : items)
        item->repaint();
}

void SourcesManager::resized()
{
    // Row i sits at y = i * rowHeight; with 20 px rows the third row starts at 40. The total
    // height matches getPreferredHeight.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setBounds (0, i * rowHeight, getWidth(), rowHeight);
}

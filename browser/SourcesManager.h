#pragma once

#include "browser/BrowserWidgets.h"
#include "dialogs/PopupMenuEx.h"
#include "presets/ContentSource.h"

/** The list of content sources in the browser's left pane: one row per source with a toggle that includes it in
    the search or leaves it out, and a menu to reload it (the product's sources cannot be removed). It asks the sources for the browser's query and keeps which of them are on in
    the browser's state, together with each source's pinned marks. */
class SourcesManager : public juce::Component, public PopupMenuEx::Listener, private juce::AsyncUpdater
{
public:
    static constexpr int rowHeight = 20;
    static constexpr int reloadId = 1;

    /** One row: the source's active toggle and its name. */
    class Item : public juce::Button, private GlobalGuiTheme::Listener
    {
    public:
        Item (SourcesManager& owner, ContentSource& source);
        ~Item() override;

        ContentSource& getSource() const noexcept { return source; }
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
        void mouseUp (const juce::MouseEvent&) override;
        using juce::Button::clicked;
        void clicked (const juce::ModifierKeys&) override;

    private:
        void themeChanged() override { repaint(); }

        SourcesManager& owner;
        ContentSource& source;
        GlobalGuiTheme::Link theme{*this, *this};
        juce::SharedResourcePointer<BrowserIcons::Cache> icons;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Item)
    };

    SourcesManager();
    ~SourcesManager() override;

    void addSources (const juce::Array<ContentSource*>& sources);
    const juce::Array<ContentSource*>& getSources() const noexcept { return sources; }
    juce::Array<ContentSource*> getActiveSources() const;
    /** The first source that can save items, or null. */
    ContentSource* getWritableSource() const;

    /** Every active source's answer to the query, one after the other. */
    juce::Array<ContentItem*> query (const std::vector<FilterGroup>& groups,
                                     const juce::String& search,
                                     bool favouriteOnly,
                                     bool pinnedOnly) const;

    void setSourceActive (ContentSource& source, bool active);

    juce::ValueTree createState() const;
    void restoreState (const juce::ValueTree& tree);

    int getPreferredHeight() const { return sources.size() * rowHeight; }
    Item* getItem (int index) const { return items[index]; }

    void showMenu (Item& item);
    void itemChosen (PopupMenuEx&, int id, const juce::String&) override;
    void menuDismissed (PopupMenuEx&) override {}
    PopupMenuEx* getOpenMenu() const noexcept { return menu.get(); }

    /** A source was switched on or off, reloaded, or changed by itself. */
    std::function<void()> onSourcesChanged;

    void resized() override;

private:
    void handleAsyncUpdate() override;

    juce::Array<ContentSource*> sources;
    juce::OwnedArray<Item> items;
    std::unique_ptr<PopupMenuEx> menu;
    ContentSource* menuSource = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourcesManager)
};

#pragma once

#include "presets/ContentItem.h"
#include "presets/FilterGroup.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <map>
#include <set>

class PresetHost;

/** A source of presets: a folder the user can change or a read-only package shipped with the product.

    The source lists its items with their metadata, loads an item into the plug-in and, when its storage allows,
    saves, renames, deletes and edits items. It also keeps the user's data about its items: tags added to items
    that cannot be rewritten, favourite marks and pinned marks.

    Message thread only, except for the changed flag, which the browser clears from its timer.
*/
class ContentSource
{
public:
    //==============================================================================
    /** The user's tags for the items of a read-only source, kept in a ".tagging" file. */
    class UserTagging : public juce::AsyncUpdater
    {
    public:
        using Map = std::map<juce::String, juce::StringArray>;

        UserTagging (ContentSource& source, const juce::File& file);
        ~UserTagging() override;

        /** Clears the store and reads the file when it exists, keeping the names of the current items. */
        void load();
        /** Applies the changes made since the last save to the file as it is now (another instance may have
            written it meanwhile), names sorted; nothing when there is no file. */
        bool save();

        juce::StringArray getTags (const juce::String& itemName) const;
        /** Stores the tags for the name (an empty list removes it) and saves asynchronously. */
        void setTags (const juce::String& itemName, const juce::StringArray& tags);
        const Map& getAll() const noexcept { return userTags; }
        const juce::File& getFile() const noexcept { return file; }

        /** Reads a "UserTagging" element; false (and nothing read) for any other element. */
        static bool parse (const juce::XmlElement& element, Map& result);
        static std::unique_ptr<juce::XmlElement> createElement (const Map& tags);

        void handleAsyncUpdate() override;

    private:
        ContentSource& source;
        juce::File file;
        Map userTags;
        /** Item name -> the tags set since the last save (empty: removed). */
        Map pendingChanges;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserTagging)
    };

    //==============================================================================
    /** A set of marked item names: the favourites (kept in a ".favorites" file) or the pinned items (kept in the
        editor's state). */
    class UserAttributes : public juce::AsyncUpdater
    {
    public:
        UserAttributes (ContentSource& source, const juce::String& name, const juce::File& file);
        ~UserAttributes() override;

        bool contains (const juce::String& itemName) const;
        /** Marks or unmarks the name, then saves (or tells its owner) asynchronously. */
        void set (const juce::String& itemName, bool marked);
        /** Moves a mark to a new name; nothing when the old name is not marked. */
        void rename (const juce::String& oldName, const juce::String& newName);
        void remove (const juce::String& itemName);

        /** Loads the marks from a "UserAttributes" element; names no current item has are dropped when the
            source has items. Only for sources with attributes. */
        void loadFrom (const juce::XmlElement* element, const juce::StringArray& currentItemNames);
        /** Reloads from the file (an absent or unreadable file gives no marks). */
        void loadFromFile (const juce::StringArray& currentItemNames);
        /** Applies the marks set and cleared since the last save to the file as it is now. */
        bool saveToFile();

        /** "UserAttributes" with the store's name and one "item" per marked name, in ascending order. */
        std::unique_ptr<juce::XmlElement> createElement() const;

        /** The names a "UserAttributes" element marks; false for any other element. */
        static bool parse (const juce::XmlElement& element, std::set<juce::String>& result);

        const juce::String& getName() const noexcept { return name; }
        const juce::File& getFile() const noexcept { return file; }
        const std::set<juce::String>& getMarked() const noexcept { return marked; }

        std::function<void()> onChanged;

        void handleAsyncUpdate() override;

    private:
        void noteChange (const juce::String& itemName, bool isMarked);

        ContentSource& source;
        juce::String name;
        juce::File file;
        std::set<juce::String> marked;
        /** Item name -> marked or not, set since the last save; only for a store with a file. */
        std::map<juce::String, bool> pendingChanges;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserAttributes)
    };

    //==============================================================================
    ContentSource (PresetHost& host,
                   const juce::String& name,
                   int contentType,
                   bool readOnly,
                   bool taggable,
                   bool attributesEnabled);
    virtual ~ContentSource();

    // Storage operations; the base reports failure, returns nothing or does nothing.
    virtual bool canSaveItems() const;
    virtual juce::String getItemExtension() const;
    virtual bool canEditItems() const;
    virtual juce::StringArray getOwnTags() const;
    virtual void scan (bool force);
    virtual bool loadItem (const ContentItem& item);
    virtual bool loadItemFromText (const juce::String& text, const juce::String& itemName);
    virtual bool writeItemTags (const juce::String& itemName, const juce::StringArray& tags);
    virtual bool writeItemAuthor (const juce::String& itemName, const juce::String& text);
    virtual bool writeItemDescription (const juce::String& itemName, const juce::String& text);
    virtual bool renameItemStorage (const juce::String& oldName, const juce::String& newName);
    virtual bool deleteItemStorage (const ContentItem& item);
    virtual bool saveCurrentAsNew (const juce::String& itemName);
    virtual bool overwriteWithCurrent (const juce::String& itemName);
    virtual bool importFile (const juce::File& file, const juce::String& itemName);
    virtual juce::File exportItem (const juce::String& itemName, const juce::File& folder);
    virtual juce::String readItemText (const juce::String& itemName);
    virtual juce::String getCurrentText();
    /** Where the items are kept, as the user can find it (a folder's path); empty when there is nothing to say. */
    virtual juce::String getStorageDescription() const;

    //==============================================================================
    /** Scans (when forced or not yet scanned), rebuilds the tag unions, applies the user's tags and marks, and
        calls onChanged. */
    void refresh (bool force);

    juce::Array<ContentItem*> getItems() const;
    /** The item of exactly this name, else the first whose name equals it ignoring case (a name typed or stored
        elsewhere); null for an empty name. */
    ContentItem* findItem (const juce::String& itemName) const;
    /** The item of exactly this name; null when there is none. */
    ContentItem* findExactItem (const juce::String& itemName) const;
    /** The items' own tags followed by the user's tags that are not among them. */
    juce::StringArray getAllTags() const;

    bool loadItemNamed (const juce::String& itemName);
    /** Overwrites the item of that name, or saves a new one. */
    bool saveCurrent (const juce::String& itemName);
    /** Copies a preset file into the source under a unique name; returns that name or empty. */
    juce::String saveCopyOf (const juce::File& file);
    bool renameItem (const juce::String& oldName, const juce::String& newName);
    bool deleteItem (const juce::String& itemName);

    bool setItemTags (const juce::String& itemName, const juce::StringArray& tags);
    bool setItemAuthor (const juce::String& itemName, const juce::String& text);
    bool setItemDescription (const juce::String& itemName, const juce::String& text);
    void renameTag (const juce::String& oldTag, const juce::String& newTag);

    bool setPinned (ContentItem& item, bool shouldBePinned);
    bool togglePinned (ContentItem& item);
    bool setFavourite (ContentItem& item, bool shouldBeFavourite);
    bool toggleFavourite (ContentItem& item);

    /** "ContentSource" element with the source's name and its pinned store. */
    std::unique_ptr<juce::XmlElement> createStateElement() const;
    void restoreState (const juce::XmlElement& element);

    /** The items (in listing order) that pass every condition; nothing when the source is inactive. */
    juce::Array<ContentItem*> findItems (const std::vector<FilterGroup>& groups,
                                         const juce::String& searchText,
                                         bool favouritesOnly,
                                         bool pinnedOnly) const;

    /** The name itself when no item has it (ignoring letter case, as for any name the user brings), else the first
        free "name (n)", n = 1, 2, ... */
    juce::String makeUniqueName (const juce::String& itemName) const;

    /** Whether a name can be used as a file name in the source's folder: not empty, no path separators, no
        control characters, not "." or "..". Names from outside never reach the file system otherwise. */
    static bool isSafeItemName (const juce::String& itemName);

    PresetHost& getHost() const noexcept { return host; }
    const juce::String& getName() const noexcept { return name; }
    int getContentType() const noexcept { return contentType; }
    bool isActive() const noexcept { return active; }
    void setActive (bool shouldBeActive) noexcept { active = shouldBeActive; }
    bool isReadOnly() const noexcept { return readOnly; }
    bool isTaggable() const noexcept { return taggable; }
    bool hasAttributes() const noexcept { return attributesEnabled; }
    const juce::StringArray& getItemTags() const noexcept { return itemTags; }
    const juce::StringArray& getUserTags() const noexcept { return userTags; }
    UserTagging& getUserTagging() noexcept { return userTagging; }
    UserAttributes& getFavourites() noexcept { return favourites; }
    UserAttributes& getPinnedStore() noexcept { return pinned; }

    /** The folder of the user's data about sources: the "UserPresets" folder's "settings". */
    static juce::File getSettingsFolder (const PresetHost& host);

    std::function<void()> onChanged;
    /** Set to 1 by every successful modification; the browser clears it. */
    std::atomic<int> changed{0};

protected:
    /** Sets the changed flag and schedules a refresh on the message thread. */
    void markChanged();
    juce::StringArray getItemNames() const;
    void applyPinnedMarks();

    juce::ReferenceCountedArray<ContentItem> items;

private:
    struct ChangeNotifier : public juce::AsyncUpdater
    {
        explicit ChangeNotifier (ContentSource& s)
            : source (s)
        {
        }
        ~ChangeNotifier() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override { source.refresh (false); }
        ContentSource& source;
    };

    PresetHost& host;
    juce::StringArray itemTags;
    juce::StringArray userTags;
    juce::String name;
    int contentType;
    bool active = true;
    bool readOnly;
    bool taggable;
    bool attributesEnabled;
    UserTagging userTagging;
    UserAttributes favourites;
    UserAttributes pinned;
    ChangeNotifier changeNotifier{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentSource)
};

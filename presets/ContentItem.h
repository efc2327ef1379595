#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class ContentSource;

/** One listed item (preset) of a content source.

    Edits go through the source, which checks what its storage allows; the item changes its own fields only when
    the source reports success.

    Items are counted: a source drops its items when it rescans or deletes one, while the browser's list and item
    info may still hold them until they get the new listing. What they hold stays readable meanwhile; across
    listings an item is identified by its source and its exact name (ContentItemRef).
*/
struct ContentItem : public juce::ReferenceCountedObject
{
    using Ptr = juce::ReferenceCountedObjectPtr<ContentItem>;

    ContentItem() = default;
    ContentItem (const ContentItem&) = default;
    ContentItem& operator= (const ContentItem&) = default;

    ContentSource* source = nullptr;
    juce::String name;
    /** For read-only sources: the item's own tags followed by the user's tags. */
    juce::StringArray tags;
    juce::String author;
    juce::String desc;
    bool pinned = false;
    bool favourite = false;

    /** Natural order of the names ignoring case (digit runs compare as numbers); for equal names, items of a
        read-only source come first. Negative, zero or positive. */
    static int compare (const ContentItem& a, const ContentItem& b);
    bool operator<(const ContentItem& other) const { return compare (*this, other) < 0; }

    /** Same source and the same name. Names are exact here, as on the file system that stores them: "Bass" and
        "bass" can be two presets. */
    bool isSameItem (const ContentItem& other) const;

    bool setTags (const juce::StringArray& newTags);
    bool setAuthor (const juce::String& newAuthor);
    bool setDescription (const juce::String& newDescription);
    bool rename (const juce::String& newName);
    bool remove();
    bool load();
    bool setPinned (bool shouldBePinned);
    bool togglePinned();
    bool setFavourite (bool shouldBeFavourite);
    bool toggleFavourite();

    bool isReadOnly() const;
    bool isTaggable() const;
    bool hasAttributes() const;

private:
    /** After a successful edit of a copy, takes the listed item's fields. */
    void takeFieldsFromListing();
};

/** What identifies an item across listings: its source and its exact name. */
struct ContentItemRef
{
    ContentSource* source = nullptr;
    juce::String name;

    ContentItemRef() = default;
    ContentItemRef (ContentSource* s, const juce::String& n)
        : source (s)
        , name (n)
    {
    }
    explicit ContentItemRef (const ContentItem* item)
    {
        if (item != nullptr)
            *this = {item->source, item->name};
    }

    bool isEmpty() const noexcept { return source == nullptr; }
    /** The source's item of this name now; null when it has none. */
    ContentItem* resolve() const;

    bool operator== (const ContentItemRef& other) const { return source == other.source && name == other.name; }
    bool operator!= (const ContentItemRef& other) const { return !operator== (other); }
    bool operator<(const ContentItemRef& other) const
    {
        return source != other.source ? std::less<ContentSource*>() (source, other.source) : name < other.name;
    }
};

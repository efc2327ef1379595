#pragma once

#include <juce_core/juce_core.h>

class ContentSource;

/** One listed item (preset) of a content source.

    Edits go through the source, which checks what its storage allows; the item changes its own fields only when
    the source reports success.
*/
struct ContentItem
{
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

    /** Same source and names equal ignoring case. */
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

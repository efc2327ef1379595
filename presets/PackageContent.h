#pragma once

#include "presets/ContentSource.h"
#include "core/SignedPackage.h"

/** A read-only signed content package shipped with the product. Items are the entries with the source's
    extension; the item name is the entry's file name without folder and extension. User tags, favourites and
    pinned marks are kept outside the package. */
class PackageContent : public ContentSource
{
public:
    PackageContent (PresetHost& host,
                    const juce::String& name,
                    const juce::File& packageFile,
                    int contentType,
                    const juce::String& extension,
                    bool taggable,
                    bool attributesEnabled);

    juce::StringArray getOwnTags() const override;
    void scan (bool force) override;
    bool loadItem (const ContentItem& item) override;
    juce::File exportItem (const juce::String& itemName, const juce::File& folder) override;
    juce::String readItemText (const juce::String& itemName) override;

    const SignedPackage& getPackage() const noexcept { return package; }
    const juce::String& getExtension() const noexcept { return extension; }

    /** The item name of an entry: its last path part (after "/" or "\") without the extension. */
    static juce::String itemNameOfEntry (const juce::String& entryName, const juce::String& extension);

protected:
    /** The package entry of a listed item: entries may sit in folders of the package. */
    juce::String getEntryName (const juce::String& itemName) const;

    // Entry-format hooks.
    virtual ContentItem createItemFromEntry (const juce::String& entryName, const juce::String& itemName) = 0;
    virtual bool loadItemEntry (const juce::String& entryName, const juce::String& itemName) = 0;

    SignedPackage package;

private:
    juce::String extension;
    bool scanned = false;
    juce::StringArray packageTags;
    std::map<juce::String, juce::String> entryOfItem;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PackageContent)
};

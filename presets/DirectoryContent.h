#pragma once

#include "presets/ContentSource.h"

/** A folder of item files that the user can change. Only files directly in the folder with the source's
    extension are items; the item name is the file name without extension.

    The file format is the business of a derived class (the preset templates), through the hooks below.
*/
class DirectoryContent : public ContentSource
{
public:
    DirectoryContent (PresetHost& host,
                      const juce::String& name,
                      int contentType,
                      const juce::File& folder,
                      const juce::String& extension);

    bool canSaveItems() const override;
    juce::String getItemExtension() const override;
    bool canEditItems() const override;
    void scan (bool force) override;
    bool loadItem (const ContentItem& item) override;
    bool writeItemTags (const juce::String& itemName, const juce::StringArray& tags) override;
    bool writeItemAuthor (const juce::String& itemName, const juce::String& text) override;
    bool writeItemDescription (const juce::String& itemName, const juce::String& text) override;
    bool renameItemStorage (const juce::String& oldName, const juce::String& newName) override;
    bool deleteItemStorage (const ContentItem& item) override;
    bool saveCurrentAsNew (const juce::String& itemName) override;
    bool overwriteWithCurrent (const juce::String& itemName) override;
    bool importFile (const juce::File& file, const juce::String& itemName) override;
    juce::File exportItem (const juce::String& itemName, const juce::File& folder) override;
    juce::String readItemText (const juce::String& itemName) override;
    juce::String getStorageDescription() const override;

    const juce::File& getFolder() const noexcept { return folder; }
    /** folder/name + extension; an empty file for a name that cannot be a file name. */
    juce::File getItemFile (const juce::String& itemName) const;

protected:
    // File-format hooks.
    virtual ContentItem createItemFromFile (const juce::File& file) = 0;
    virtual bool saveCurrentToFile (const juce::File& file) = 0;
    virtual bool loadItemFile (const juce::File& file) = 0;
    virtual bool writeTagsToFile (const juce::File& file, const juce::StringArray& tags) = 0;
    virtual bool writeAuthorToFile (const juce::File& file, const juce::String& text) = 0;
    virtual bool writeDescriptionToFile (const juce::File& file, const juce::String& text) = 0;

private:
    /** Re-reads the listed item's metadata from its file. */
    void updateItemFromFile (const juce::String& itemName);

    juce::File folder;
    juce::String extension;
    bool scanned = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirectoryContent)
};

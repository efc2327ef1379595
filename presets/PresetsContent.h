#pragma once

#include "presets/DirectoryContent.h"
#include "presets/PackageContent.h"
#include "presets/Preset.h"
#include "presets/PresetHost.h"
#include "core/AtomicFile.h"
#include "core/XmlInput.h"
#include "presets/TagList.h"

namespace PresetContentDetail
{
/** Stores an edited preset's metadata as the plug-in's current-preset metadata, but only when that preset is
    the current one: another item's tags must not end up on the preset the user is playing. */
template <typename PresetType>
void updateCurrentMetadata (PresetHost& host, int contentType, const PresetType& edited)
{
    if (auto* current = host.getCurrentPreset (contentType))
    {
        auto currentName = current->getName();

        if (currentName.startsWithChar ('*'))
            currentName = currentName.substring (1);

        if (currentName.equalsIgnoreCase (edited.getName()))
        {
            current->setTags (edited.getTags());
            current->setAuthor (edited.getAuthor());
            current->setDescription (edited.getDescription());
        }
    }
}

template <typename PresetType>
ContentItem makeItem (ContentSource* source, const juce::String& name, const PresetType& preset)
{
    ContentItem item;
    item.source = source;
    item.name = name;
    item.tags = preset.getTags();
    item.author = preset.getAuthor();
    item.desc = preset.getDescription();
    return item;
}

/** Applies a preset to the source's preset parameter set: the plug-in brackets the load with its core hooks,
    marks the set as loading, applies values, name and metadata and resets the change detector. */
template <typename PresetType>
bool applyToPlugin (PresetHost& host, int contentType, const PresetType& preset)
{
    host.loadPreset (&preset, contentType, true);
    return true;
}
} // namespace PresetContentDetail

//==============================================================================
/** A folder of preset files of the given preset class. */
template <typename PresetType>
class PresetsDirectoryContent : public DirectoryContent
{
public:
    PresetsDirectoryContent (PresetHost& ownerHost,
                             const juce::String& sourceName,
                             int type,
                             const juce::File& directory,
                             const juce::String& fileExtension)
        : DirectoryContent (ownerHost, sourceName, type, directory, fileExtension)
    {
    }

    bool loadItemFromText (const juce::String& text, const juce::String& itemName) override
    {
        return loadItemText (text, itemName);
    }

    juce::String getCurrentText() override { return getCurrentPresetText(); }

    /** Only a file whose document is a preset becomes an item: anything else dropped on the browser would list
        as a preset that loads nothing. */
    bool importFile (const juce::File& file, const juce::String& itemName) override
    {
        const auto xml = XmlInput::parseFile (file);
        return xml != nullptr && xml->getTagName() == "Preset" && DirectoryContent::importFile (file, itemName);
    }

protected:
    ContentItem createItemFromFile (const juce::File& file) override
    {
        // Only the root element's attributes are needed for the listing.
        PresetType preset (file, manager(), true);
        return PresetContentDetail::makeItem (this, file.getFileNameWithoutExtension(), preset);
    }

    juce::String getCurrentPresetText()
    {
        PresetType preset;
        getHost().capturePreset (preset, getContentType());
        return preset.toXmlText (manager());
    }

    bool saveCurrentToFile (const juce::File& file) override
    {
        PresetType preset;
        getHost().capturePreset (preset, getContentType());
        return preset.saveToFile (file, manager());
    }

    bool loadItemFile (const juce::File& file) override
    {
        PresetType preset (file, manager(), false);
        return PresetContentDetail::applyToPlugin (getHost(), getContentType(), preset);
    }

    bool loadItemText (const juce::String& text, const juce::String& itemName)
    {
        PresetType preset (text, manager(), false, itemName);
        return PresetContentDetail::applyToPlugin (getHost(), getContentType(), preset);
    }

    bool writeTagsToFile (const juce::File& file, const juce::StringArray& tags) override
    {
        return TagList::canStore (tags) && rewrite (file, "tags", TagList::join (tags));
    }

    bool writeAuthorToFile (const juce::File& file, const juce::String& text) override
    {
        return rewrite (file, "author", text);
    }

    bool writeDescriptionToFile (const juce::File& file, const juce::String& text) override
    {
        return rewrite (file, "desc", text);
    }

private:
    ParameterManager& manager() const { return getHost().getParameterManager(); }

    /** Changes one metadata attribute in the file's own document and writes that document back, so that what
        this version does not read (values of parameters it does not know, the "ExtraData" of another product)
        stays in the file. A file that does not read as a preset is left alone. */
    bool rewrite (const juce::File& file, const juce::String& attribute, const juce::String& value)
    {
        auto xml = XmlInput::parseFile (file);

        if (xml == nullptr || xml->getTagName() != "Preset")
            return false;

        Preset::setMetadataAttribute (*xml, attribute, value);

        if (!AtomicFile::writeXml (file, *xml, Preset::documentFormat()))
            return false;

        PresetType edited;
        edited.readFromXml (xml.get(), manager(), true);
        edited.setName (file.getFileNameWithoutExtension());
        PresetContentDetail::updateCurrentMetadata (getHost(), getContentType(), edited);
        return true;
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsDirectoryContent)
};

//==============================================================================
/** A signed package of presets of the given preset class; scanned at construction. */
template <typename PresetType>
class PresetsPackageContent : public PackageContent
{
public:
    PresetsPackageContent (PresetHost& ownerHost,
                           const juce::String& sourceName,
                           const juce::File& packagePath,
                           int type,
                           const juce::String& fileExtension,
                           bool isTaggable,
                           bool hasAttributes)
        : PackageContent (ownerHost, sourceName, packagePath, type, fileExtension, isTaggable, hasAttributes)
    {
        scan (true);
    }

    juce::String getCurrentText() override
    {
        PresetType preset;
        getHost().capturePreset (preset, getContentType());
        return preset.toXmlText (getHost().getParameterManager());
    }

protected:
    ContentItem createItemFromEntry (const juce::String& entryName, const juce::String& itemName) override
    {
        PresetType preset (package, entryName, getHost().getParameterManager(), true, itemName);
        return PresetContentDetail::makeItem (this, itemName, preset);
    }

    bool loadItemEntry (const juce::String& entryName, const juce::String& itemName) override
    {
        PresetType preset (package, entryName, getHost().getParameterManager(), false, itemName);
        return PresetContentDetail::applyToPlugin (getHost(), getContentType(), preset);
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsPackageContent)
};

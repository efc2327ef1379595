/*
 * Helpers for content tests: presetText builds a preset's XML text with an author, optional tags
 * and named parameter values, and PluginFixture points the plug-in's data folder roots at a
 * scratch folder so that a test can place a factory package before calling start(). Every accessor
 * that reaches the plug-in goes through processor, so start() must come first.
 */
#pragma once

#include "../packages/PackageTestSupport.h"
#include "plugin/BasePlugin.h"
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"
#include "presets/PresetSources.h"

namespace contenttest
{
/** A preset document as the library stores it: metadata attributes and parameter values by name. */
inline juce::String presetText (const juce::String& tags,
                                const std::vector<std::pair<const char*, const char*>>& values = {},
                                const juce::String& author = "Tester")
{
    juce::XmlElement root ("Preset");
    root.setAttribute ("author", author);

    // An empty tags string leaves the attribute out entirely instead of writing an empty one.
    if (tags.isNotEmpty())
        root.setAttribute ("tags", tags);

    auto* parameters = root.createNewChildElement ("Parameters");

    for (auto& [name, value] : values)
    {
        auto* param = parameters->createNewChildElement ("param");
        param->setAttribute ("name", name);
        param->setAttribute ("value", value);
    }

    return root.toString();
}

/** A plug-in whose data folders live in a scratch folder; the factory package (when any) is placed before the
    plug-in starts, as installation does. */
struct PluginFixture : public ::testing::Test
{
    packagetest::TempFolder temp;
    // Declared after temp, so it is built from the scratch folder and destroyed before that
    // folder.
    ScopedDataFolderRoots roots{temp.folder};
    std::unique_ptr<PluginAudioProcessor> processor;

    juce::File appDataPresets() const
    {
        return DataFolderRoots::current()
            .commonApplicationData.getChildFile (DataFolders::companyFolderName)
            .getChildFile ("Brixolan")
            .getChildFile ("Presets");
    }

    juce::File writeFactoryPackage (const std::vector<PackageSigner::Entry>& entries,
                                    const juce::String& fileName = "Presets.q7rpkg")
    {
        // The folder must exist before the package is written into it.
        appDataPresets().createDirectory();
        return packagetest::writePackage (appDataPresets().getChildFile (fileName), entries);
    }

    // Assigning replaces any earlier processor, so a test can start the plug-in again after
    // changing files.
    void start() { processor = std::make_unique<PluginAudioProcessor>(); }
    BasePlugin& plugin() const { return processor->getPlugin(); }
    // user() dereferences its source without a check, while factory() returns the pointer for the
    // caller to test against null.
    ContentSource& user() const { return *plugin().getContentSource ("User"); }
    ContentSource* factory() const { return plugin().getContentSource ("Factory"); }
    juce::File userFolder() const { return plugin().getFolder ("UserPresets"); }

    void setText (const char* parameterName, const juce::String& text) const
    {
        // The parameter found by name is dereferenced without a check.
        plugin().getParameterManager().getParameter (juce::String (parameterName))->setText (text, true);
    }

    juce::String textOf (const char* parameterName) const
    {
        return plugin().getParameterManager().getText (plugin().getParameterManager().getIndexOf (parameterName));
    }

    template <typename ItemArray>
    static juce::StringArray namesOf (const ItemArray& items)
    {
        // Works for any range of pointers to items with a name member, keeping their order.
        juce::StringArray names;

        for (auto* item : items)
            names.add (item->name);

        return names;
    }
};
} // namespace contenttest

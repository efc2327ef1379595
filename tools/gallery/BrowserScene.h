#pragma once

#include "browser/ContentBrowser.h"
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"
#include "presets/Preset.h"

#include <memory>

/** The preset browser on a plug-in whose data folders live in a scratch folder holding the build's factory
    package and a few user presets, so that it can be looked at and driven without touching the real library.
    It does for the browser what the editor does: captures the preset at opening and plays it again when the
    browser closes with "Cancel". */
class BrowserScene
{
public:
    explicit BrowserScene (juce::Component& host);
    ~BrowserScene();

    ContentBrowser& getBrowser() noexcept { return *browser; }
    BasePlugin& getPlugin() noexcept { return processor->getPlugin(); }
    /** As a front window over the host, or in place below a strip with the preset's name and a save button, as
        the effect editor shows it below the skin. */
    void show (bool inPlace);

    std::function<void (const juce::String& status)> onStatus;

private:
    juce::String presetNameText();

    void writeLibrary();

    juce::Component& host;
    juce::File base;
    std::unique_ptr<ScopedDataFolderRoots> roots;
    std::unique_ptr<PluginAudioProcessor> processor;
    std::unique_ptr<ContentBrowser> browser;
    Preset captured;
    juce::TextButton saveButton{"Save preset..."};
    juce::Label presetName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserScene)
};

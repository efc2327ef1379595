/*
 * Builds and prints the content report. isRequested limits it to the Standalone wrapper started
 * with the option on its command line. describe gathers one "name: value" line per fact from the
 * plugin and its editor. printAndQuit writes that text to standard output, flushes it and asks the
 * application to quit.
 */
#include "editor/ContentReport.h"

#include "editor/BasePluginEditor.h"
#include "plugin/BasePlugin.h"
#include "presets/ContentSource.h"
#include "presets/PresetSources.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>

namespace ContentReport
{
bool isRequested()
{
    // Both conditions must hold, so in a plug-in wrapper the result is false whatever the command
    // line holds.
    return juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone
           && juce::JUCEApplicationBase::getCommandLineParameterArray().contains (option);
}

juce::String describe (const BasePluginEditor& editor)
{
    auto& plugin = editor.getPlugin();
    juce::String report;

    for (auto& folder : plugin.getContentFolders())
        report << "content folder: " << folder.getFullPathName() << "\n";

    report << "bundled content: " << plugin.getBundledContentFolder().getFullPathName() << "\n";

    // The package is chosen from the same folder list printed above, so the report shows the
    // choice made from exactly those folders.
    report << "factory package: " << PresetSources::chooseFactoryPackage (plugin.getContentFolders()).getFullPathName()
           << "\n";

    if (auto* factory = plugin.getContentSource ("Factory"))
        for (auto* item : factory->getItems())
            report << "factory preset: " << item->name << "\n";

    const auto current = editor.getCurrentSkin();

    // A skin counts as shown only while the editor has a root component; otherwise the line reads
    // "none" and the refusals listed below give the reasons.
    if (editor.getRootComponent() != nullptr)
    {
        report << "skin: " << current.theme << "/" << current.size << "\n";
        report << "skin file: " << editor.getSkinFile (current).getFullPathName() << "\n";
    }
    else
    {
        report << "skin: none\n";
    }

    for (auto& refusal : editor.getSkinProblems().getRefusals())
        report << "skin refused: " << refusal.file.getFullPathName() << ": " << refusal.reason << "\n";

    return report;
}

void printAndQuit (const BasePluginEditor& editor)
{
    const auto text = describe (editor);
    std::fputs (text.toRawUTF8(), stdout);
    // Flushed before quitting so the whole report reaches a pipe or file before the process ends.
    std::fflush (stdout);
    juce::JUCEApplicationBase::quit();
}
} // namespace ContentReport

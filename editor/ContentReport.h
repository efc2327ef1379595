#pragma once

#include <juce_core/juce_core.h>

class BasePluginEditor;

/** "--content-report": the Standalone program, started with this option, prints where it found its content
    once its window has opened (the content folders in the order searched, the factory presets it lists, the
    skin it shows or why it shows none) and quits. It checks an installation, or a copy of the program's folder,
    exactly as the program itself sees it.
*/
namespace ContentReport
{
constexpr const char* option = "--content-report";

/** True in the Standalone program started with the option. */
bool isRequested();

/** The report, one fact a line ("name: value"). */
juce::String describe (const BasePluginEditor& editor);

/** Prints the report to the standard output and asks the program to quit. */
void printAndQuit (const BasePluginEditor& editor);
} // namespace ContentReport

#pragma once

#include <juce_core/juce_core.h>

/** The text form of a tag list, shared by preset files, tagging files and filter designs.

    Tags are written joined with "|". Reading accepts that layout and the grouped one, "Group:tag|tag;Group:tag",
    whose group names are dropped. Empty pieces are kept (two bars in a row give an empty tag).
*/
namespace TagList
{
juce::StringArray parse (const juce::String& text);
juce::String join (const juce::StringArray& tags);
} // namespace TagList

#pragma once

#include <juce_core/juce_core.h>

/** The text form of a tag list, shared by preset files, tagging files and filter designs.

    Tags are written joined with "|". Reading accepts that layout and the grouped one, "Group:tag|tag;Group:tag",
    whose group names are dropped; a ";" entry without a group name still gives its tags. Empty pieces are kept
    (two bars in a row give an empty tag).

    ":" and "|" separate names in these layouts, so no tag may hold either: a tag read as "Group:tag" is the
    tag after its group name, and a list that would read back differently is never written.
*/
namespace TagList
{
juce::StringArray parse (const juce::String& text);
juce::String join (const juce::StringArray& tags);

/** Whether the list reads back unchanged from its joined text: no tag holds ":" or "|", and a list of a
    single empty tag (which would read back as no tags) is not one. */
bool canStore (const juce::StringArray& tags);
} // namespace TagList

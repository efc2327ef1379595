#include "presets/TagList.h"

namespace TagList
{
juce::StringArray parse (const juce::String& text)
{
    juce::StringArray tags;

    if (text.isEmpty())
        return tags;

    if (!text.containsChar (':'))
    {
        tags.addTokens (text, "|", {});
        return tags;
    }

    juce::StringArray groups;
    groups.addTokens (text, ";", {});

    for (auto& group : groups)
    {
        const auto groupTags = group.fromFirstOccurrenceOf (":", false, false);

        if (groupTags.isNotEmpty())
        {
            juce::StringArray pieces;
            pieces.addTokens (groupTags, "|", {});
            tags.addArray (pieces);
        }
    }

    return tags;
}

juce::String join (const juce::StringArray& tags) { return tags.joinIntoString ("|"); }
} // namespace TagList

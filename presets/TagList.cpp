#include "presets/TagList.h"

namespace TagList
{
namespace
{
    // Splits at every separator and keeps empty pieces ("a||b" has three); an empty text has none.
    void splitKeepingEmpty (const juce::String& text, juce::juce_wchar separator, juce::StringArray& into)
    {
        if (text.isEmpty())
            return;

        for (int start = 0;;)
        {
            const int next = text.indexOfChar (start, separator);

            if (next < 0)
            {
                into.add (text.substring (start));
                return;
            }

            into.add (text.substring (start, next));
            start = next + 1;
        }
    }
} // namespace

juce::StringArray parse (const juce::String& text)
{
    juce::StringArray tags;

    if (!text.containsChar (':'))
    {
        splitKeepingEmpty (text, '|', tags);
        return tags;
    }

    juce::StringArray entries;
    splitKeepingEmpty (text, ';', entries);

    for (const auto& entry : entries)
    {
        juce::StringArray pieces;
        splitKeepingEmpty (entry.fromFirstOccurrenceOf (":", false, false), '|', pieces);

        // An entry without a group name is all tags; a piece that itself looks like "Group:tag" (a missing ";")
        // gives the tag after its last ":", so that no tag read here holds the separator. A piece that looks like
        // "Group:" is a group without tags, as a bare "Group:" entry is.
        if (!entry.containsChar (':'))
            splitKeepingEmpty (entry, '|', pieces);

        for (const auto& piece : pieces)
            if (!piece.containsChar (':') || !piece.endsWithChar (':'))
                tags.add (piece.fromLastOccurrenceOf (":", false, false));
    }

    return tags;
}

juce::String join (const juce::StringArray& tags) { return tags.joinIntoString ("|"); }

bool canStore (const juce::StringArray& tags)
{
    if (tags.size() == 1 && tags[0].isEmpty())
        return false;

    for (const auto& tag : tags)
        if (tag.containsAnyOf (":|"))
            return false;

    return true;
}
} // namespace TagList

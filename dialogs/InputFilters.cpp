/*
 * Each named filter only hands its forbidden set to the base class. The base's filterNewText
 * strips those characters from every inserted piece of text.
 */
#include "dialogs/InputFilters.h"

CharactersInputFilter::CharactersInputFilter (const juce::String& forbiddenCharacters,
                                              std::function<void()> onForbiddenCharacters)
    : forbidden (forbiddenCharacters)
    , onForbidden (std::move (onForbiddenCharacters))
{
}

juce::String CharactersInputFilter::filterNewText (juce::TextEditor&, const juce::String& newInput)
{
    if (!newInput.containsAnyOf (forbidden))
        return newInput;

    // The callback runs only when the inserted text held a forbidden character, once per insertion
    // and before the characters are removed.
    if (onForbidden)
        onForbidden();

    return newInput.removeCharacters (forbidden);
}

FileNameInputFilter::FileNameInputFilter()
    : CharactersInputFilter ("\\/:*?\"<>|")
{
}

TagAndGroupNamesInputFilter::TagAndGroupNamesInputFilter()
    : CharactersInputFilter ("|;,/\\'\"<>:")
{
}

NewTagsInputFilter::NewTagsInputFilter()
    : CharactersInputFilter ("|;,/\\'\"<>")
{
}

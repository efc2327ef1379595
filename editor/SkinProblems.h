#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Why the editor shows no skin: the skins folders it searched and, for every package it tried, why it was
    refused. The editor paints this in its own area when no skin could be loaded at all, so a user who meets a
    broken or missing installation reads what is wrong instead of an empty window.
*/
class SkinProblems
{
public:
    struct Refusal
    {
        juce::File file;
        juce::String reason;
    };

    /** Forgets the refusals and remembers the folders of a new search. */
    void startSearch (const juce::Array<juce::File>& skinsFolders);
    void addRefusal (const juce::File& file, const juce::String& reason);

    const juce::Array<juce::File>& getSearchedFolders() const noexcept { return searchedFolders; }
    const std::vector<Refusal>& getRefusals() const noexcept { return refusals; }
    bool isRefused (const juce::File& file) const;

    /** Why a skin package built no editor: missing, damaged (not a readable package, not a signed package, no
        usable GUI document), a bad signature, or the skin's own error (a GUI version that does not match). */
    static juce::String diagnose (const juce::File& file, const juce::String& skinError);

    /** What the editor shows: a headline, each folder searched with what it holds, each refused package with
        its reason, and what to do about it. */
    juce::String getText() const;

    static const char* const headline;

private:
    juce::Array<juce::File> searchedFolders;
    std::vector<Refusal> refusals;
};

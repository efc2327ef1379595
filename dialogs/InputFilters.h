#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Removes forbidden characters from text entered into an edit field and tells a callback when it did. */
class CharactersInputFilter : public juce::TextEditor::InputFilter
{
public:
    explicit CharactersInputFilter (const juce::String& forbiddenCharacters,
                                    std::function<void()> onForbiddenCharacters = {});

    juce::String filterNewText (juce::TextEditor&, const juce::String& newInput) override;

    const juce::String& getForbiddenCharacters() const noexcept { return forbidden; }
    void setCallback (std::function<void()> callback) { onForbidden = std::move (callback); }

private:
    juce::String forbidden;
    std::function<void()> onForbidden;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CharactersInputFilter)
};

/** Keeps out the characters that file names may not hold on any system: \ / : * ? " < > | */
class FileNameInputFilter : public CharactersInputFilter
{
public:
    FileNameInputFilter();
};

/** Keeps out the characters that separate tags and groups in stored lists: | ; , / \ ' " < > and ":", which
    separates a group name from its tags (a name holding it would read back as the part after it). For every
    window in which a single tag or group name is typed. */
class TagAndGroupNamesInputFilter : public CharactersInputFilter
{
public:
    TagAndGroupNamesInputFilter();
};

/** For the window that adds tags to a group, which reads "Group:Tag" as the tag after the group name: the same
    characters as TagAndGroupNamesInputFilter except ":". */
class NewTagsInputFilter : public CharactersInputFilter
{
public:
    NewTagsInputFilter();
};

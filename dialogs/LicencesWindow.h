#pragma once

#include "dialogs/WindowComponent.h"
#include "skin/widgets/TextEditorEx.h"

/** The licences and third-party notices that the About window's "Licences" button opens: a front window with a
    title bar and the whole text in a read-only field that scrolls. Its close button hides it, which takes it off
    the front-window stack.
*/
class LicencesWindow : public WindowComponent
{
public:
    static constexpr int defaultWidth = 900;
    static constexpr int defaultHeight = 560;

    explicit LicencesWindow (const juce::String& notices);

    const TextEditorEx& getTextView() const noexcept { return textView; }

    void resized() override;

private:
    TextEditorEx textView{"LicencesText"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LicencesWindow)
};

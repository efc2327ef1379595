#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A label whose height follows its wrapped text: whenever the text or the width changes, the label grows or
    shrinks to fit the text laid out at the current width.
*/
class MultiLineText : public juce::Label
{
public:
    explicit MultiLineText (const juce::String& name = {}, const juce::String& text = {});

    /** Lays the text out for a width (0: the current width; nothing happens while that is 0 too) and takes
        that width and the height of the laid-out text plus the border.
    */
    void fitHeight (int width = 0);

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    void textWasChanged() override;

private:
    juce::TextLayout layoutText (float wrapWidth, juce::Colour colour);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiLineText)
};

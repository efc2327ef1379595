#pragma once

#include "skin/widgets/GUIController.h"
#include "skin/widgets/ImgAnim.h"

#include <array>

/** A pattern number shown in four digit cells, in one of three numberings chosen by the element's "mode":
    "numeric" (the default: "P." and the number), "note" (letter, "#" or "-", octave) or "bankAndSlot" (the bank
    and the slot within it, two cells each). Each cell draws from its own strip, whose frame k shows character k
    of the digit alphabet (a blank, the ten digits, "CDEFGAB", "#", "-", then "P."), or, without a strip, as text.
*/
class PatternNumberDisplay : public GUIController, public juce::Component
{
public:
    enum Mode
    {
        noteMode = 0,
        numericMode,
        bankAndSlotMode
    };

    static constexpr int numDigits = 4;
    /** The frame of "P." in a digit strip; frames below it are the characters of digitAlphabet. */
    static constexpr int patternMarkFrame = 20;
    static const char* const digitAlphabet;

    explicit PatternNumberDisplay (const juce::String& name);

    /** With the tag "PatternNumberDisplay": the ranges, "slotMax", "mode", the bounds "left", "top", "width",
        "height" and the digit strips of the "gfx" child. */
    void configure (juce::XmlElement& xml, Skin& skin) override;
    void refreshFromParameter (Parameter& parameter) override;

    int getMode() const noexcept { return mode; }
    int getValue() const noexcept { return value; }
    int getSlotsPerBank() const noexcept { return slotsPerBank; }
    /** The range of values of the current mode. */
    juce::Range<int> getModeRange() const;
    /** The four cells for the current value, as frames of the digit strips. */
    std::array<int, numDigits> getDigitFrames() const;
    /** The text of a digit frame ("P." for the pattern mark). */
    static juce::String frameText (int frame);

    void resized() override;
    void paint (juce::Graphics& g) override;

protected:
    void blinkStateChanged() override { repaint(); }

private:
    void showValue();

    int mode = numericMode;
    int value = 1;
    juce::Range<int> noteRange{0, 127}, numericRange{1, 16}, bankAndSlotRange{1, 96};
    int slotsPerBank = 12;
    std::array<std::unique_ptr<ImgAnim>, numDigits> digits;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternNumberDisplay)
};

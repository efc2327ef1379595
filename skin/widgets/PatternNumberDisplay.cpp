/*
 * Turns an integer value into four frame indices, one per cell, and shows them through each cell's
 * image strip or, for a cell without an image, as text that the display paints itself. configure
 * rebuilds the ranges and cell components from XML. Both configure and refreshFromParameter end in
 * showValue, which pushes the frames from getDigitFrames to the cells. paint recomputes the same
 * frames for the text cells.
 */
#include "skin/widgets/PatternNumberDisplay.h"

#include "skin/GuiAttributes.h"
#include "skin/Skin.h"

// Character k is the text of frame k: 0 is a blank, 1 to 10 are the digits 0 to 9, 11 to 17 are
// the note letters, 18 is "#" and 19 is "-".
const char* const PatternNumberDisplay::digitAlphabet = " 0123456789CDEFGAB#-";

namespace
{
const char* const digitNames[PatternNumberDisplay::numDigits] = {
    "firstDigit", "secondDigit", "thirdDigit", "fourthDigit"};
const char* const digitComponentNames[PatternNumberDisplay::numDigits] = {"PatternNumberDisplayFirstDigit",
                                                                          "PatternNumberDisplaySecondDigit",
                                                                          "PatternNumberDisplayThirdDigit",
                                                                          "PatternNumberDisplayFourthDigit"};
constexpr int blankFrame = 0;
constexpr int sharpFrame = 18;
constexpr int dashFrame = 19;

// Digit 0 is frame 1 and digit 9 is frame 10.
int digitFrame (int digit) { return 1 + digit; }

juce::Range<int>
    readRange (const juce::XmlElement& xml, const char* minName, const char* maxName, juce::Range<int> defaults)
{
    using namespace GuiAttributes;
    const auto a = readXmlInt (xml, minName, defaults.getStart());
    const auto b = readXmlInt (xml, maxName, defaults.getEnd());
    // Reversed attributes are swapped, so a min of 20 and a max of 5 give 5..20.
    return {juce::jmin (a, b), juce::jmax (a, b)};
}

/** Writes a number right-aligned into cells [first, first + count) with blanks in front. */
void putNumber (std::array<int, PatternNumberDisplay::numDigits>& cells, int first, int count, int number)
{
    for (int i = first + count - 1; i >= first; --i)
    {
        // Only the last cell may show a zero, so leading zeros become blanks and 0 itself shows as
        // a single 0. For example, 7 in three cells gives blank, blank, frame 8.
        const bool blank = number == 0 && i != first + count - 1;
        cells[(size_t)i] = blank ? blankFrame : digitFrame (number % 10);
        number /= 10;
    }
}
} // namespace

PatternNumberDisplay::PatternNumberDisplay (const juce::String& name)
    : juce::Component (name)
{
    // Clicks land on the display itself, never on its cells.
    setInterceptsMouseClicks (true, false);
}

void PatternNumberDisplay::configure (juce::XmlElement& xml, Skin& skin)
{
    using namespace GuiAttributes;
    GUIController::configure (xml, skin);

    if (!xml.hasTagName ("PatternNumberDisplay"))
        return;

    noteRange = readRange (xml, "notePatternMin", "notePatternMax", {0, 127});
    numericRange = readRange (xml, "numericPatternMin", "numericPatternMax", {1, 16});
    bankAndSlotRange = readRange (xml, "bankAndSlotPatternMin", "bankAndSlotPatternMax", {1, 96});

    const auto slots = readXmlInt (xml, "slotMax", 12);
    // Values under 5 become 4 and values over 16 become 16; for example, 3 gives 4 and 20 gives
    // 16.
    slotsPerBank = slots > 16 ? 16 : (slots < 5 ? 4 : slots);

    const auto modeName = xml.getStringAttribute ("mode");
    // A missing or unknown mode is numeric.
    mode = modeName == "note" ? noteMode : (modeName == "bankAndSlot" ? bankAndSlotMode : numericMode);

    auto* gfx = xml.getChildByName ("gfx");

    for (int i = 0; i < numDigits; ++i)
    {
        ImageStrip strip;

        if (gfx != nullptr && gfx->hasAttribute (digitNames[i]))
        {
            const auto resource = gfx->getStringAttribute (digitNames[i]);
            strip.set (skin.getImage (resource), ImageStrip::frameCountFromName (resource));
        }

        // The old cell is detached before the assignment below destroys it, so configure may run
        // more than once.
        if (digits[(size_t)i] != nullptr)
            removeChildComponent (digits[(size_t)i].get());

        digits[(size_t)i] = std::make_unique<ImgAnim> (digitComponentNames[i], strip);
        digits[(size_t)i]->setInterceptsMouseClicks (false, false);
        addChildComponent (*digits[(size_t)i]);
        // A cell without an image stays hidden, and paint draws it as text instead.
        digits[(size_t)i]->setVisible (strip.hasImage());
    }

    setBounds (readXmlInt (xml, "left", 0),
               readXmlInt (xml, "top", 0),
               readXmlInt (xml, "width", 0),
               readXmlInt (xml, "height", 0));
    // Called directly because setBounds runs resized only when the size changes.
    resized();
    showValue();
}

juce::Range<int> PatternNumberDisplay::getModeRange() const
{
    return mode == noteMode ? noteRange : (mode == numericMode ? numericRange : bankAndSlotRange);
}

void PatternNumberDisplay::refreshFromParameter (Parameter& parameter)
{
    value = parameter.getIntValue();
    showValue();
}

std::array<int, PatternNumberDisplay::numDigits> PatternNumberDisplay::getDigitFrames() const
{
    const auto range = getModeRange();
    // The value is clamped to the mode's range first; 40 in numeric mode with the default 1..16
    // shows as 16.
    const auto v = juce::jlimit (range.getStart(), range.getEnd(), value);
    std::array<int, numDigits> cells{};

    if (mode == noteMode)
    {
        // Letter, accidental, octave in the last two cells.
        constexpr int letterOfSemitone[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
        constexpr bool sharp[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
        // Frame 11 is "C". Note 61 gives 61 % 12 = 1, so letter index 0 ("C") with a sharp ("#"),
        // and octave 61 / 12 = 5 appears in the last two cells as blank, "5". The octave reaches
        // at most 10.
        const auto note = juce::jlimit (0, 127, v);
        cells[0] = 11 + letterOfSemitone[note % 12];
        cells[1] = sharp[note % 12] ? sharpFrame : dashFrame;
        putNumber (cells, 2, 2, note / 12);
    }
    else if (mode == numericMode)
    {
        // The pattern mark takes the first cell, leaving three cells for numbers up to 999.
        cells[0] = patternMarkFrame;
        putNumber (cells, 1, 3, juce::jlimit (0, 999, v));
    }
    else
    {
        // Values count from 1. The bank, counted from 0, fills the first two cells, and the slot
        // within it, counted from 1, fills the last two. With 12 slots, 30 gives index 29: bank 2,
        // slot 6. The bank is capped at 99.
        const auto index = juce::jmax (0, v - 1);
        putNumber (cells, 0, 2, juce::jmin (99, index / slotsPerBank));
        putNumber (cells, 2, 2, index % slotsPerBank + 1);
    }

    return cells;
}

juce::String PatternNumberDisplay::frameText (int frame)
{
    if (frame == patternMarkFrame)
        return "P.";

    // Negative frames and frames past the pattern mark give empty text.
    return frame >= 0 && frame < patternMarkFrame ? juce::String::charToString ((juce::juce_wchar)digitAlphabet[frame])
                                                  : juce::String();
}

void PatternNumberDisplay::showValue()
{
    const auto frames = getDigitFrames();

    for (int i = 0; i < numDigits; ++i)
        if (digits[(size_t)i] != nullptr)
            digits[(size_t)i]->setFrameIndex (frames[(size_t)i]);

    repaint();
}

void PatternNumberDisplay::resized()
{
    // Integer division can leave up to three pixels unused at the right; a width of 102 gives
    // cells of 25.
    const auto digitWidth = getWidth() / numDigits;

    for (int i = 0; i < numDigits; ++i)
        if (digits[(size_t)i] != nullptr)
            digits[(size_t)i]->setBounds (i * digitWidth, 0, digitWidth, getHeight());
}

void PatternNumberDisplay::paint (juce::Graphics& g)
{
    const auto frames = getDigitFrames();
    const auto digitWidth = getWidth() / numDigits;
    // The font height follows the display height.
    g.setFont (juce::Font ((float)getHeight() * 0.7f, juce::Font::bold));

    for (int i = 0; i < numDigits; ++i)
    {
        // Cells with an image are drawn by their own child components.
        if (digits[(size_t)i] != nullptr && digits[(size_t)i]->getStrip().hasImage())
            continue;

        const juce::Rectangle<int> cell (i * digitWidth, 0, digitWidth, getHeight());
        g.setColour (findColour (juce::TextEditor::backgroundColourId));
        g.fillRect (cell.reduced (1, 0));
        // Grey text marks a disabled display.
        g.setColour (isEnabled() ? findColour (juce::Label::textColourId) : juce::Colours::grey);
        g.drawText (frameText (frames[(size_t)i]), cell, juce::Justification::centred, false);
    }
}

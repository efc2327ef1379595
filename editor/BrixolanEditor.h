#pragma once

#include "editor/MarbleWaveEffectEditor.h"

#include <array>
#include <vector>

class Brixolan;
class ImgButton;
class ImgMixer;

/** Turns taps on a button into an interval: the mean of the last four intervals, restarting when a tap comes
    more than twice the mean after the previous one. */
class TempoTapDetector
{
public:
    /** A tap at the given time (milliseconds); the mean interval, or 0 when the tap (re)started the count. */
    int tap (juce::uint32 nowMs);
    void reset();

private:
    juce::uint32 lastTap = 0;
    int average = 0;
    std::array<int, 4> intervals{};
    int position = 0;
    int count = 0;
};

/** The product's editor: the sixteen-tap panel (one visible edit mixer chosen by "Tap Edit Mode", the level
    mixers, audible indicators, input/output and free/sync panels), tap meters, tempo tap and the "FX" padlock.
*/
class BrixolanEditor : public MarbleWaveEffectEditor
{
public:
    static constexpr int numTaps = 16;
    static constexpr int numMixers = 8;
    /** The edit mixers, in the order of the "Tap Edit Mode" choices. */
    static const char* const mixerNames[numMixers];
    static constexpr int filterTypeChoice = 2;

    struct NoteEntry
    {
        juce::String duration, scale;
        double length = 0.0; // in whole notes
    };

    explicit BrixolanEditor (Brixolan& product);
    ~BrixolanEditor() override;

    void parameterValueChanged (Parameter& parameter) override;
    bool hasValueDisplay (GUIController& controller) override;
    using MarbleWaveEffectEditor::hasValueDisplay;
    void buttonClicked (juce::Button* button) override;
    void updateDisplays (bool visible) override;
    void skinLoaded (PackageSkin& skin, const juce::String& size, const juce::String& themeName) override;
    std::unique_ptr<juce::Drawable> getLogo() override;

    /** A tap of the tempo button at the given time: sets "Delay Time", or the synchronised note value. */
    void tempoTap (juce::uint32 nowMs);

    const std::vector<NoteEntry>& getNoteTable() const noexcept { return noteTable; }
    /** The entry nearest to a length in whole notes (the first of equally near ones); none for an empty table. */
    static const NoteEntry* findNearestNote (const std::vector<NoteEntry>& table, double length);
    static std::vector<NoteEntry> createNoteTable();

    /** The meter value of a tap level: 0 below -50 dB, else dB / 50 + 1, at most 1. */
    static float tapLevelToDisplay (float level) noexcept;

    ImgMixer* getMixer (int index) const noexcept { return mixers[(size_t)index]; }
    ImgMixer* getTapLevelMixer (bool right) const noexcept { return right ? tapLevelRight : tapLevelLeft; }
    ImgAnim* getTapAudible (int tap) const noexcept { return tapAudible[(size_t)tap]; }
    ImgButton* getPadlockButton() const noexcept { return fxPadlockButton; }
    Panel* getPanel (const juce::String& name) const;
    std::pair<float, float> getTapLevel (int tap) const noexcept { return tapLevels[(size_t)tap]; }

private:
    void applyTapPanelRule (Parameter& parameter);

    Brixolan& brixolan;
    std::array<ImgAnim*, numTaps> tapAudible{};
    std::array<ImgMixer*, numMixers> mixers{};
    ImgMixer* tapLevelLeft = nullptr;
    ImgMixer* tapLevelRight = nullptr;
    Panel* tapInputsPanel = nullptr;
    Panel* tapOutputsPanel = nullptr;
    ImgButton* fxPadlockButton = nullptr;
    Panel* delayTimePanel = nullptr;
    Panel* delaySyncTimePanel = nullptr;
    TempoTapDetector tempoTapDetector;
    std::vector<NoteEntry> noteTable;
    std::array<std::pair<float, float>, numTaps> tapLevels{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixolanEditor)
};

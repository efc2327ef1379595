#pragma once

#include "editor/MarbleWaveEffectEditor.h"

#include <array>

class Brixolan;
class ImgButton;
class ImgMixer;

/** The product's editor: the sixteen-tap panel (one visible edit mixer chosen by "Tap Edit Mode", the level
    mixers, audible indicators, input/output and free/sync panels), tap meters and the "FX" padlock. Tempo tap
    is the plug-in's.
*/
class BrixolanEditor : public MarbleWaveEffectEditor
{
public:
    static constexpr int numTaps = 16;
    static constexpr int numMixers = 8;
    /** The edit mixers, in the order of the "Tap Edit Mode" choices. */
    static const char* const mixerNames[numMixers];
    static constexpr int filterTypeChoice = 2;

    explicit BrixolanEditor (Brixolan& product);
    ~BrixolanEditor() override;

    void parameterValueChanged (Parameter& parameter) override;
    bool hasValueDisplay (GUIController& controller) override;
    using MarbleWaveEffectEditor::hasValueDisplay;
    void buttonClicked (juce::Button* button) override;
    void updateDisplays (bool visible) override;
    void skinLoaded (PackageSkin& skin, const juce::String& size, const juce::String& themeName) override;
    std::unique_ptr<juce::Drawable> getLogo() override;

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

    std::array<ImgAnim*, numTaps> tapAudible{};
    std::array<ImgMixer*, numMixers> mixers{};
    ImgMixer* tapLevelLeft = nullptr;
    ImgMixer* tapLevelRight = nullptr;
    Panel* tapInputsPanel = nullptr;
    Panel* tapOutputsPanel = nullptr;
    ImgButton* fxPadlockButton = nullptr;
    Panel* delayTimePanel = nullptr;
    Panel* delaySyncTimePanel = nullptr;
    std::array<std::pair<float, float>, numTaps> tapLevels{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixolanEditor)
};

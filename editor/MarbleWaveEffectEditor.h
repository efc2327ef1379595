#pragma once

#include "editor/BasePluginEditor.h"

class MarbleWaveEffect;

/** The editor of the effect family: the preset browser as a strip below the skin, which lengthens the window
    while it is open, and the skin's left and right output meters, fed from the core every 25 ms while audio
    runs and falling back to zero when it stops.
*/
class MarbleWaveEffectEditor : public BasePluginEditor
{
public:
    /** Per editor tick without audio, a meter above this falls by decayFactor; at or below it, it drops to 0. */
    static constexpr float decayFactor = 0.675f;
    static constexpr float decayFloor = 0.01f;

    explicit MarbleWaveEffectEditor (MarbleWaveEffect& effectPlugin);
    ~MarbleWaveEffectEditor() override;

    int getReferenceWidth() const override { return 1180; }
    void skinLoaded (PackageSkin& skin, const juce::String& size, const juce::String& themeName) override;
    void updateDisplays (bool visible) override;
    void editorInitialized() override;
    void presetButtonClicked (PresetNameDisplay& display, int code) override;

    /** Where the browser sits below the skin, in editor pixels, at its largest. */
    juce::Rectangle<int> getBrowserArea() const noexcept { return browserArea; }

    /** The smallest strip the browser is cut down to when the screen is short. */
    static constexpr int minimumBrowserHeight = 240;

    /** The strip's height once open: the whole area when it fits below the skin on the screen (room, in editor
        pixels, counted from the editor's top), else whole 20-pixel rows of the room left, never below the
        minimum. */
    static int fitBrowserHeight (int areaHeight, int skinHeight, int room) noexcept;

    float getLevelLeft() const noexcept { return levelLeft; }
    float getLevelRight() const noexcept { return levelRight; }
    int getSkinHeight() const noexcept { return skinHeight; }

    /** One step of a meter's fall while no audio runs. */
    static float decay (float level) noexcept { return level > decayFloor ? level * decayFactor : 0.0f; }

protected:
    /** Whether audio runs: the plug-in was prepared and has a core. */
    bool isProcessing() const;

    MarbleWaveEffect& effect;

private:
    void setEditorHeight (int height);
    /** The room from the editor's top to the bottom of its screen, in editor pixels; -1 when not on screen. */
    int getScreenRoom() const;

    int skinHeight = 0;
    juce::Rectangle<int> browserArea;
    float levelLeft = 0.0f, levelRight = 0.0f;
    ImgAnim* leftMeter = nullptr;
    ImgAnim* rightMeter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarbleWaveEffectEditor)
};

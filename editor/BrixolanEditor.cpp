/*
 * Editor for a sixteen-tap effect. After a skin loads, it looks up the tap widgets by name, then
 * shows or hides them as parameters change. It also keeps an "FX" padlock button in step with the
 * parameter manager's padlock and writes per-tap meter values into parameters on each display
 * update. Until skinLoaded runs, every widget pointer is null, and each rule skips widgets that
 * are missing. applyTapPanelRule is the one place that maps a parameter to widget state, for both
 * the initial state and later changes.
 */
#include "editor/BrixolanEditor.h"

#include "engine/BrixolanCore.h"
#include "parameters/BrixolanParameterIndex.h"
#include "parameters/BrixolanParameterManager.h"
#include "plugin/Brixolan.h"
#include "skin/PackageSkin.h"
#include "skin/look/EmbeddedSvg.h"
#include "skin/widgets/ImgAnim.h"
#include "skin/widgets/ImgButton.h"
#include "skin/widgets/ImgMixer.h"
#include "skin/widgets/Panel.h"

#include <cmath>

namespace
{
namespace Index = BrixolanParameterIndex;

// Sixteen taps fanning out from a source and fading along a tempo grid.
const char* const logoSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240" viewBox="0 0 240 240">
<rect x="4" y="4" width="232" height="232" rx="36" fill="#1d2330"/>
<rect x="4" y="4" width="232" height="232" rx="36" fill="none" stroke="#f0a23b" stroke-width="6"/>
<g fill="#f0a23b">
<rect x="30" y="60" width="9" height="120" rx="4"/><rect x="42" y="66" width="9" height="108" rx="4" opacity="0.95"/>
<rect x="54" y="72" width="9" height="96" rx="4" opacity="0.9"/><rect x="66" y="78" width="9" height="84" rx="4" opacity="0.85"/>
<rect x="78" y="84" width="9" height="72" rx="4" opacity="0.8"/><rect x="90" y="90" width="9" height="60" rx="4" opacity="0.75"/>
<rect x="102" y="95" width="9" height="50" rx="4" opacity="0.7"/><rect x="114" y="100" width="9" height="40" rx="4" opacity="0.65"/>
<rect x="126" y="104" width="9" height="32" rx="4" opacity="0.6"/><rect x="138" y="107" width="9" height="26" rx="4" opacity="0.55"/>
<rect x="150" y="110" width="9" height="20" rx="4" opacity="0.5"/><rect x="162" y="112" width="9" height="16" rx="4" opacity="0.45"/>
<rect x="174" y="114" width="9" height="12" rx="4" opacity="0.4"/><rect x="186" y="115" width="9" height="10" rx="4" opacity="0.35"/>
<rect x="198" y="116" width="9" height="8" rx="4" opacity="0.3"/><rect x="210" y="117" width="9" height="6" rx="3" opacity="0.25"/>
</g>
<path d="M30 196 H210" stroke="#8ab4f8" stroke-width="4" stroke-dasharray="8 4"/>
</svg>)";
} // namespace

//==============================================================================
const char* const BrixolanEditor::mixerNames[numMixers] = {"ResonanceMixer",    "CutoffMixer",  "FilterTypeMixer",
                                                           "StereoSpreadMixer", "PanningMixer", "FeedbackMixer",
                                                           "DelayMixer",        "VolumeMixer"};

BrixolanEditor::BrixolanEditor (Brixolan& product)
    : MarbleWaveEffectEditor (product)
{
}

BrixolanEditor::~BrixolanEditor() = default;

// Maps a linear level to a meter position in 0..1. Levels at or below 1e-16 take -320 dB, so log10
// is never given zero.
float BrixolanEditor::tapLevelToDisplay (float level) noexcept
{
    const double dB = level > 1.0e-16f ? 20.0 * std::log10 ((double)level) : -320.0;

    if (dB < -50.0)
        return 0.0f;

    // Worked values: level 0.1 gives -20 dB, which becomes -20 / 50 + 1 = 0.6. Level 2 gives about
    // +6 dB, clamped to 0, so 1.0. Level 0.001 gives -60 dB, which returned 0 above.
    return (float)(juce::jmin (dB, 0.0) / 50.0 + 1.0);
}

// Returns the pointers stored by skinLoaded. Any other name, or a panel the skin lacks, gives
// nullptr.
Panel* BrixolanEditor::getPanel (const juce::String& name) const
{
    if (name == "TapInputsPanel")
        return tapInputsPanel;
    if (name == "TapOutputsPanel")
        return tapOutputsPanel;
    if (name == "DelayTimePanel")
        return delayTimePanel;
    if (name == "DelaySyncTimePanel")
        return delaySyncTimePanel;

    return nullptr;
}

//==============================================================================
void BrixolanEditor::skinLoaded (PackageSkin& skin, const juce::String& size, const juce::String& themeName)
{
    MarbleWaveEffectEditor::skinLoaded (skin, size, themeName);

    // Skin names are 1-based: tap 0 looks up "Tap1Audible" and tap 15 looks up "Tap16Audible". A
    // missing component leaves a null entry.
    for (int i = 0; i < numTaps; ++i)
        tapAudible[(size_t)i] = skin.findComponent<ImgAnim> ("Tap" + juce::String (i + 1) + "Audible");

    // mixers follows mixerNames, the order of the "Tap Edit Mode" choices, so the array index
    // equals the choice computed in applyTapPanelRule.
    for (int i = 0; i < numMixers; ++i)
        mixers[(size_t)i] = skin.findComponent<ImgMixer> (mixerNames[i]);

    tapLevelLeft = skin.findComponent<ImgMixer> ("TapLevelLeft");
    tapLevelRight = skin.findComponent<ImgMixer> ("TapLevelRight");
    tapInputsPanel = skin.findComponent<Panel> ("TapInputsPanel");
    tapOutputsPanel = skin.findComponent<Panel> ("TapOutputsPanel");
    fxPadlockButton = skin.findComponent<ImgButton> ("FXPadLock");
    delayTimePanel = skin.findComponent<Panel> ("DelayTimePanel");
    delaySyncTimePanel = skin.findComponent<Panel> ("DelaySyncTimePanel");

    // The level mixers only show the taps' output; they lie over the edit mixers, which take the clicks.
    for (auto* levels : {tapLevelLeft, tapLevelRight})
        if (levels != nullptr)
            levels->setInterceptsMouseClicks (false, false);

    if (fxPadlockButton != nullptr)
    {
        // Registers through juce::Button's listener list so that clicks reach buttonClicked below.
        fxPadlockButton->juce::Button::addListener (this);

        // The state is set without notification, so loading a skin neither fires buttonClicked nor
        // records an undo step.
        if (auto* manager = dynamic_cast<BrixolanParameterManager*> (&parameterManager))
            fxPadlockButton->setToggleState (manager->getPadlock().isLocked(), juce::dontSendNotification);
    }

    // parameterValueChanged only reacts to changes, so current values are replayed here to make
    // the fresh widgets match the parameters.
    for (const int index : {(int)Index::tapEditMode, (int)Index::delayTimeSync, (int)Index::tapButtonsMode})
        if (auto* p = parameterManager.getParameter (index))
            applyTapPanelRule (*p);

    for (int i = 0; i < numTaps; ++i)
        if (auto* p = parameterManager.getParameter (Index::tapVolume + i))
            applyTapPanelRule (*p);
}

void BrixolanEditor::parameterValueChanged (Parameter& parameter)
{
    MarbleWaveEffectEditor::parameterValueChanged (parameter);
    applyTapPanelRule (parameter);
}

void BrixolanEditor::applyTapPanelRule (Parameter& parameter)
{
    const int index = parameter.getIndex();

    // Tap volumes occupy sixteen consecutive indices, so index - tapVolume is the tap number.
    // Frame 1 marks a volume above zero and frame 0 marks zero.
    if (index >= Index::tapVolume && index < Index::tapVolume + numTaps)
    {
        if (auto* led = tapAudible[(size_t)(index - Index::tapVolume)])
            led->setFrameIndex (parameter.getValue() > 0.0f ? 1 : 0);
    }
    else if (index == Index::delayTimeSync)
    {
        const bool sync = parameter.getBoolValue();

        if (delaySyncTimePanel != nullptr)
            delaySyncTimePanel->setVisible (sync);
        if (delayTimePanel != nullptr)
            delayTimePanel->setVisible (!sync);
    }
    else if (index == Index::tapButtonsMode)
    {
        // Panels are chosen by the choice text; any text other than "Outputs" or "Inputs" hides
        // both.
        const auto mode = parameter.getText();

        if (tapOutputsPanel != nullptr)
            tapOutputsPanel->setVisible (mode == "Outputs");
        if (tapInputsPanel != nullptr)
            tapInputsPanel->setVisible (mode == "Inputs");
    }
    else if (index == Index::tapEditMode)
    {
        // The normalised value 0..1 times 7 gives choices 0..7, one per mixer. For example, 0.2857
        // becomes 2, the filter type mixer. Only the mixer matching the choice stays visible.
        const int choice = juce::roundToInt (parameter.getNormalisedValue() * 7.0f);

        for (int i = 0; i < numMixers; ++i)
            if (auto* mixer = mixers[(size_t)i])
                mixer->setVisible (i == choice);

        // The level overlays are handled only when both exist. They hide for the filter type
        // choice (2). toFront(false) raises them above the edit mixer just shown, without taking
        // focus.
        if (tapLevelLeft != nullptr && tapLevelRight != nullptr)
        {
            for (auto* levels : {tapLevelLeft, tapLevelRight})
            {
                levels->setVisible (choice != filterTypeChoice);
                levels->toFront (false);
            }
        }
    }
}

bool BrixolanEditor::hasValueDisplay (GUIController& controller)
{
    // The tempo tap control never gets a value display; every other control defers to the base
    // class.
    if (auto* p = controller.getConnectedParameter(); p != nullptr && p->getIndex() == Index::tempoTap)
        return false;

    return MarbleWaveEffectEditor::hasValueDisplay (controller);
}

void BrixolanEditor::buttonClicked (juce::Button* button)
{
    MarbleWaveEffectEditor::buttonClicked (button);

    if (button != nullptr && button == fxPadlockButton)
    {
        if (auto* manager = dynamic_cast<BrixolanParameterManager*> (&parameterManager))
        {
            // The button's toggle state becomes the padlock state.
            const bool locked = fxPadlockButton->getToggleState();
            manager->getPadlock().setLocked (locked);

            // Undo passes undoing = true, so the lock becomes !locked; redo passes false and
            // restores locked. For example, after locking, undo unlocks and redo locks again.
            if (auto* history = plugin.getEditHistory())
                history->addAction ("FX Padlock",
                                    [manager, locked] (bool undoing)
                                    { manager->getPadlock().setLocked (locked != undoing); });
        }
    }
}

void BrixolanEditor::updateDisplays (bool visible)
{
    MarbleWaveEffectEditor::updateDisplays (visible);

    // The padlock also changes when a state loads (a project or a default state is restored).
    if (auto* manager = dynamic_cast<BrixolanParameterManager*> (&parameterManager);
        manager != nullptr && fxPadlockButton != nullptr)
        if (fxPadlockButton->getToggleState() != manager->getPadlock().isLocked())
            fxPadlockButton->setToggleState (manager->getPadlock().isLocked(), juce::dontSendNotification);

    // If the effect core is not a BrixolanCore, the editor behaves as if not processing and only
    // replays stored levels.
    auto* core = dynamic_cast<BrixolanCore*> (effect.getEffectCore());
    const bool processing = isProcessing() && core != nullptr;

    for (int tap = 0; tap < numTaps; ++tap)
    {
        auto& level = tapLevels[(size_t)tap];

        // Channel 0 feeds the left meter and channel 1 the right.
        if (processing)
            level = {tapLevelToDisplay (core->getTapLevel (tap, 0)), tapLevelToDisplay (core->getTapLevel (tap, 1))};

        // The stored levels are written on every update, whether processing or not, so the meters
        // keep showing values.
        parameterManager.setNormalisedValue (Index::tapLevelLeft + tap, level.first);
        parameterManager.setNormalisedValue (Index::tapLevelRight + tap, level.second);

        // decay runs after the write, so this update shows the held value and the next one shows
        // the decayed value.
        if (!processing)
            level = {decay (level.first), decay (level.second)};
    }
}

// The logo is drawn from the SVG string embedded above.
std::unique_ptr<juce::Drawable> BrixolanEditor::getLogo() { return createDrawableFromEmbeddedSvg (logoSvg); }

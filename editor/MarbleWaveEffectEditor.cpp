#include "editor/MarbleWaveEffectEditor.h"

#include "plugin/MarbleWaveEffect.h"
#include "skin/PackageSkin.h"
#include "skin/widgets/ImgAnim.h"

MarbleWaveEffectEditor::MarbleWaveEffectEditor (MarbleWaveEffect& effectPlugin)
    : BasePluginEditor (effectPlugin)
    , effect (effectPlugin)
{
}

MarbleWaveEffectEditor::~MarbleWaveEffectEditor() = default;

void MarbleWaveEffectEditor::skinLoaded (PackageSkin& skin, const juce::String& size, const juce::String& themeName)
{
    BasePluginEditor::skinLoaded (skin, size, themeName);
    skinHeight = getHeight();
    leftMeter = skin.findComponent<ImgAnim> ("LeftVUMeter");
    rightMeter = skin.findComponent<ImgAnim> ("RightVUMeter");
}

bool MarbleWaveEffectEditor::isProcessing() const { return effect.isActive() && effect.getEffectCore() != nullptr; }

void MarbleWaveEffectEditor::updateDisplays (bool visible)
{
    BasePluginEditor::updateDisplays (visible);

    if (isProcessing())
    {
        levelLeft = effect.getEffectCore()->getOutputMeterLeft();
        levelRight = effect.getEffectCore()->getOutputMeterRight();
    }

    for (auto [meter, level] : {std::pair<ImgAnim*, float> (leftMeter, levelLeft), {rightMeter, levelRight}})
        if (meter != nullptr && meter->getNumFrames() > 0)
            meter->setFrameIndex (juce::roundToInt (juce::jlimit (0.0f, 1.0f, level) * (float)(meter->getNumFrames() - 1)));

    if (!isProcessing())
    {
        levelLeft = decay (levelLeft);
        levelRight = decay (levelRight);
    }
}

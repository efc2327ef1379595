#include "editor/MarbleWaveEffectEditor.h"

#include "browser/ContentBrowser.h"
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

    // Whole 20-pixel rows of results, at the skin's scale.
    browserArea = {0, skinHeight, getWidth(), (skinHeight / 20) * 20};

    if (browser != nullptr)
        ScaledGUI::getInstance()->setBoundsScaled (*browser, browserArea);
}

void MarbleWaveEffectEditor::editorInitialized()
{
    BasePluginEditor::editorInitialized();

    if (browser == nullptr)
        return;

    browser->onOpen = [this]
    {
        if (!browser->isShownAsFrontWindow())
            setEditorHeight (skinHeight + browserArea.getHeight());

        browserOpened();
    };
    browser->onClose = [this] (ContentBrowser& closed, bool keep)
    {
        browserClosed (keep);

        if (!closed.isVisible())
        {
            setEditorHeight (skinHeight);
            unfocusAllComponents();
        }
    };
}

void MarbleWaveEffectEditor::setEditorHeight (int height)
{
    if (height != getHeight())
        setSize (getWidth(), height);
}

void MarbleWaveEffectEditor::presetButtonClicked (PresetNameDisplay& display, int code)
{
    // Without a skin there is no strip to open below it: the base shows the browser as a window.
    if (&display != getPresetNameDisplay() || code != presetBrowseCode || browser == nullptr || skinHeight <= 0)
    {
        BasePluginEditor::presetButtonClicked (display, code);
        return;
    }

    if (browser->isVisible())
        browser->hideBrowser (true);
    else
        browser->showBrowser (false, this);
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

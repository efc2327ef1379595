/*
 * Adds two things to the shared editor: a preset browser strip opened below the skin, and two
 * output meters. skinLoaded records the skin's height, finds the meters and sets the strip's area.
 * editorInitialized hooks the browser's open and close callbacks, which grow the editor by the
 * strip's height (shortened to fit the screen) and shrink it back to skinHeight. updateDisplays
 * runs each editor tick; it copies the core's output levels while processing and otherwise lets
 * the held levels fall toward zero.
 */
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
    // Read after the base has sized the editor to the skin, so this is where the strip begins.
    skinHeight = getHeight();
    leftMeter = skin.findComponent<ImgAnim> ("LeftVUMeter");
    rightMeter = skin.findComponent<ImgAnim> ("RightVUMeter");

    // Whole 20-pixel rows of results, at the skin's scale.
    browserArea = {0, skinHeight, getWidth(), (skinHeight / 20) * 20};

    // A browser that already exists is moved to the new area at the new skin's scale.
    if (browser != nullptr)
        getScaledGUI().setBoundsScaled (*browser, browserArea);
}

void MarbleWaveEffectEditor::editorInitialized()
{
    BasePluginEditor::editorInitialized();

    if (browser == nullptr)
        return;

    browser->onOpen = [this]
    {
        // The editor grows only when the browser is shown inside it, not as a front window.
        if (!browser->isShownAsFrontWindow())
        {
            // A window taller than the screen would hide the browser's lower half and its buttons.
            const auto height = fitBrowserHeight (browserArea.getHeight(), skinHeight, getScreenRoom());
            getScaledGUI().setBoundsScaled (*browser, browserArea.withHeight (height));
            // The new editor height is the skin plus the strip: a 600-pixel skin with a 500-pixel
            // strip gives 1100.
            setEditorHeight (skinHeight + height);
        }

        browserOpened();
    };
    browser->onClose = [this] (ContentBrowser& closed, bool keep)
    {
        browserClosed (keep);

        // The editor returns to the skin's height only once the browser is no longer visible.
        if (!closed.isVisible())
        {
            setEditorHeight (skinHeight);
            unfocusAllComponents();
        }
    };
}

int MarbleWaveEffectEditor::fitBrowserHeight (int areaHeight, int skinHeight, int room) noexcept
{
    // A negative room means the editor is not on screen, and the full area is kept. Example: area
    // 600, skin 600, room 1100: 1200 exceeds 1100, so (1100 - 600) / 20 * 20 = 500, within
    // [jmin(240, 600), 600]. A room of 750 gives 140, which is raised to 240.
    if (room < 0 || skinHeight + areaHeight <= room)
        return areaHeight;

    return juce::jlimit (juce::jmin (minimumBrowserHeight, areaHeight), areaHeight, (room - skinHeight) / 20 * 20);
}

int MarbleWaveEffectEditor::getScreenRoom() const
{
    const auto screen = getScreenBounds();

    // Without a peer, screen bounds or height there is nothing to measure; a zero height would
    // also divide by zero below.
    if (getPeer() == nullptr || screen.isEmpty() || getHeight() <= 0)
        return -1;

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screen);

    if (display == nullptr)
        return -1;

    // A small margin keeps the window's lower border clear of the screen's edge.
    constexpr int margin = 8;
    // Example: a 600-pixel editor drawn 900 pixels tall gives a ratio of 1.5. With the user area's
    // bottom at 1400 and the window top at 200, room = (1400 - 200 - 8) / 1.5 = 794.
    const auto screenPixelsPerEditorPixel = (float)screen.getHeight() / (float)getHeight();
    return (int)((float)(display->userArea.getBottom() - screen.getY() - margin) / screenPixelsPerEditorPixel);
}

void MarbleWaveEffectEditor::setEditorHeight (int height)
{
    // The size is set only when it changes, so an equal height causes no resize.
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

    // The same button toggles the strip: it hides an open browser and opens a hidden one.
    if (browser->isVisible())
        browser->hideBrowser (true);
    else
        browser->showBrowser (false, this);
}

bool MarbleWaveEffectEditor::isProcessing() const { return effect.isActive() && effect.getEffectCore() != nullptr; }

void MarbleWaveEffectEditor::updateDisplays (bool visible)
{
    BasePluginEditor::updateDisplays (visible);

    // The levels persist between ticks. While processing they are replaced by the core's meters;
    // otherwise they keep their last value and decay.
    if (isProcessing())
    {
        levelLeft = effect.getEffectCore()->getOutputMeterLeft();
        levelRight = effect.getEffectCore()->getOutputMeterRight();
    }

    // Each level is clamped to 0..1 and mapped to a frame: 0.5 on a 41-frame meter gives frame 20.
    // A meter with no frames is skipped.
    for (auto [meter, level] : {std::pair<ImgAnim*, float> (leftMeter, levelLeft), {rightMeter, levelRight}})
        if (meter != nullptr && meter->getNumFrames() > 0)
            meter->setFrameIndex (juce::roundToInt (juce::jlimit (0.0f, 1.0f, level) * (float)(meter->getNumFrames() - 1)));

    // The decay comes after drawing, so the last level seen is shown once before it falls. For
    // example 0.5 falls to 0.3375, then 0.228, and once it is at or below 0.01 it becomes 0.
    if (!isProcessing())
    {
        levelLeft = decay (levelLeft);
        levelRight = decay (levelRight);
    }
}

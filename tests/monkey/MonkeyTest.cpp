// A monkey at the editor: random presses, drags, releases with modifiers changing on the way, double clicks,
// wheel turns, keys and typing over random points of the editor and whatever it has open (menus, dialogs, the
// info panel, the preset browser's panes), mixed with skin, theme and size changes, preset loads, browser
// reloads, deletes, renames, tag and favourite edits, and the window closing and opening again; meanwhile an
// audio thread plays blocks and another thread automates parameters, as a host does.
//
// The events go through JUCE's own dispatch on a window peer without a window system, so listeners, double
// clicks, keyboard focus and modal layers work as in a host. At the end every gesture the host saw begin has
// ended, and nothing is left open that the user cannot close.
//
//   BRIXOLAN_MONKEY_SEED=n      the run of that seed (printed at the start of every run; fixed by default)
//   BRIXOLAN_MONKEY_EVENTS=n    events per run (default 3000; scripts/asan.sh runs 100000)
#include "../editor/EditorTestSupport.h"
#include "HeadlessDesk.h"

#include "browser/ContentBrowser.h"
#include "dialogs/AlertWindow.h"
#include "dialogs/ModalComponent.h"
#include "dialogs/PopupMenuEx.h"
#include "parameters/BrixolanParameterIndex.h"
#include "presets/ContentSource.h"
#include "skin/look/GlobalGuiTheme.h"

#include <atomic>
#include <typeinfo>
#include <iostream>
#include <map>
#include <random>
#include <thread>

using namespace editortest;

namespace
{
int environmentNumber (const char* name, int fallback)
{
    const auto text = juce::SystemStats::getEnvironmentVariable (name, {});
    return text.isNotEmpty() ? text.getIntValue() : fallback;
}

/** What the host sees of gestures: begins and ends per parameter, from any thread. */
struct GestureCounter : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        ++open[index];
        ++begins;
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        --open[index];
        ++ends;
    }

    /** The parameters whose gestures began more often than they ended (or ended without beginning). */
    std::map<int, int> unbalanced()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        std::map<int, int> result;

        for (auto& [index, count] : open)
            if (count != 0)
                result[index] = count;

        return result;
    }

    std::mutex mutex;
    std::map<int, int> open;
    int begins = 0, ends = 0;
};

/** The components of the tree that can take events, depth first. */
void collectTargets (juce::Component& component, juce::Array<juce::Component*>& targets)
{
    if (!component.isVisible())
        return;

    if (component.isEnabled() && component.getWidth() > 0 && component.getHeight() > 0)
        targets.add (&component);

    for (auto* child : component.getChildren())
        collectTargets (*child, targets);
}

class Monkey
{
public:
    Monkey (ScratchPlugin& scratchToUse, monkey::HeadlessDesk& deskToUse, unsigned int seed)
        : scratch (scratchToUse)
        , desk (deskToUse)
        , random (seed)
    {
    }

    void run (int events)
    {
        for (eventCount = 0; eventCount < events;)
        {
            const auto kind = pick (1000);

            if (kind < 420)
                mouseGesture();
            else if (kind < 500)
                doubleClick();
            else if (kind < 580)
                wheel();
            else if (kind < 760)
                keys();
            else if (kind < 900)
                hover();
            else if (kind < 930)
                presetAction();
            else if (kind < 965)
                browserAction();
            else if (kind < 975)
                skinChange();
            else if (kind < 985)
                closeAndReopen();
            else
                paintEverything();

            pump();
        }
    }

    /** Lets go of every button and closes whatever is open the way a user would: an alert with one of its
        buttons, a modal layer with a press beside it. False when something stays open. */
    bool closeEverything()
    {
        releaseButtons();

        // What the last events set in motion (a skin load, an alert about to appear, a window attaching) may
        // take a while on a busy machine: every attempt lets it finish before looking.
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            scratch.waitForSkin();
            editortest::pump (10);
            pump();
            auto* open = findOpenModalWindow (desk);

            if (open == nullptr)
                return true;

            lastOpenWindow = describe (*open);

            if (auto* alert = dynamic_cast<Q7R::AlertWindow*> (open))
            {
                auto* button = alert->getEscapeButton() != nullptr ? alert->getEscapeButton() : alert->getButtonAt (0);

                if (button != nullptr)
                    button->triggerClick();
            }
            else
            {
                // A press on the covering window, beside what it holds up.
                mouse (desk.getLocalPoint (open, juce::Point<float> (1.0f, 1.0f)),
                       juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
                mouse (position, {});
            }
        }

        return findOpenModalWindow (desk) == nullptr;
    }

    /** The class and title of a window, for the failure message. */
    static juce::String describe (juce::Component& window)
    {
        auto text = juce::String (typeid (window).name());

        if (auto* frame = dynamic_cast<WindowComponent*> (&window))
            text << " \"" << frame->getWindowTitle() << "\"";

        return text;
    }

    /** A covering window of a modal component or an alert shown in the tree; null when there is none. */
    static juce::Component* findOpenModalWindow (juce::Component& root)
    {
        if (!root.isVisible())
            return nullptr;

        if (dynamic_cast<ModalComponent::CoveringWindow*> (&root) != nullptr
            || dynamic_cast<Q7R::AlertWindow*> (&root) != nullptr)
            return &root;

        for (auto* child : root.getChildren())
            if (auto* found = findOpenModalWindow (*child))
                return found;

        return nullptr;
    }

    int eventCount = 0;
    int skinChanges = 0, reopenings = 0, presetActions = 0, browserActions = 0;
    juce::String lastOpenWindow;

private:
    int pick (int n) { return (int)(random() % (unsigned int)n); }
    bool chance (int percent) { return pick (100) < percent; }

    void pump()
    {
        // Whatever is posted is delivered; now and then timers (the editor's, the skin loader's, alerts'
        // countdowns) get a moment too.
        editortest::pump (pick (20) == 0 ? 2 : 0);

        for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
        {
        }
    }

    juce::ModifierKeys randomModifiers (bool withButton)
    {
        int flags = 0;

        if (chance (20))
            flags |= juce::ModifierKeys::shiftModifier;
        if (chance (10))
            flags |= juce::ModifierKeys::altModifier;
        if (chance (10))
            flags |= juce::ModifierKeys::ctrlModifier;

        if (withButton)
            flags |= chance (80) ? juce::ModifierKeys::leftButtonModifier : juce::ModifierKeys::rightButtonModifier;

        return juce::ModifierKeys (flags);
    }

    /** A point over something: mostly inside a component that can take events, else anywhere. */
    juce::Point<float> randomPoint()
    {
        juce::Array<juce::Component*> targets;
        collectTargets (desk, targets);

        if (targets.isEmpty() || chance (15))
            return {(float)pick (desk.getWidth()), (float)pick (desk.getHeight())};

        auto* target = targets[pick (targets.size())];
        const auto area = desk.getLocalArea (target, target->getLocalBounds()).getIntersection (desk.getLocalBounds());

        if (area.isEmpty())
            return {(float)pick (desk.getWidth()), (float)pick (desk.getHeight())};

        return {(float)(area.getX() + pick (area.getWidth())), (float)(area.getY() + pick (area.getHeight()))};
    }

    void mouse (juce::Point<float> at, juce::ModifierKeys mods)
    {
        time += 1 + pick (30);
        position = at;
        buttons = mods.withOnlyMouseButtons();
        desk.getHeadlessPeer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                                 at,
                                                 mods,
                                                 juce::MouseInputSource::defaultPressure,
                                                 juce::MouseInputSource::defaultOrientation,
                                                 time);
        ++eventCount;
    }

    void releaseButtons()
    {
        if (buttons.isAnyMouseButtonDown())
            mouse (position, {});
    }

    void mouseGesture()
    {
        auto mods = randomModifiers (true);
        auto at = randomPoint();
        mouse (at, mods);

        for (int drags = pick (6); --drags >= 0;)
        {
            at += {(float)(pick (81) - 40), (float)(pick (81) - 40)};

            // Modifiers change on the way: Shift pressed or let go, the other button joins.
            if (chance (15))
                mods = mods.withFlags (juce::ModifierKeys::shiftModifier)
                           .withoutFlags (chance (50) ? juce::ModifierKeys::shiftModifier : 0);
            if (chance (5))
                mods = mods.withFlags (juce::ModifierKeys::rightButtonModifier);

            mouse (at, mods);
        }

        // The release, with whatever keys are held by then.
        mouse (at, randomModifiers (false));
        time += 400; // the next press is not a double click
    }

    void doubleClick()
    {
        const auto at = randomPoint();
        const auto mods =
            chance (85) ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : randomModifiers (true);

        for (int i = 0; i < 2; ++i)
        {
            mouse (at, mods);
            mouse (at, {});
        }

        time += 400;
    }

    void hover() { mouse (randomPoint(), {}); }

    void wheel()
    {
        juce::MouseWheelDetails details;
        details.deltaX = chance (20) ? (float)(pick (3) - 1) * 0.2f : 0.0f;
        details.deltaY = (float)(pick (5) - 2) * 0.15f;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;
        time += 5;
        desk.getHeadlessPeer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse,
                                                 randomPoint(),
                                                 time,
                                                 details);
        ++eventCount;
    }

    void key (const juce::KeyPress& press)
    {
        desk.getHeadlessPeer().handleKeyPress (press);
        ++eventCount;
    }

    void keys()
    {
        static const int specialKeys[] = {juce::KeyPress::escapeKey,
                                          juce::KeyPress::returnKey,
                                          juce::KeyPress::tabKey,
                                          juce::KeyPress::deleteKey,
                                          juce::KeyPress::backspaceKey,
                                          juce::KeyPress::upKey,
                                          juce::KeyPress::downKey,
                                          juce::KeyPress::leftKey,
                                          juce::KeyPress::rightKey,
                                          juce::KeyPress::spaceKey,
                                          juce::KeyPress::homeKey,
                                          juce::KeyPress::endKey};

        if (chance (40))
        {
            // Typing into whatever has the focus.
            static const juce::String characters = "abcdefghijklmnopqrstuvwxyz ABC0123456789.-_/\\*()[]\u00e9\u00df";

            for (int n = 1 + pick (8); --n >= 0;)
            {
                const auto c = characters[pick (characters.length())];
                key (juce::KeyPress ((int)c, {}, c));
            }

            return;
        }

        const auto mods = chance (30) ? randomModifiers (false) : juce::ModifierKeys();
        const auto code = chance (80) ? specialKeys[pick ((int)std::size (specialKeys))] : (int)('a' + pick (26));
        key (juce::KeyPress (code, mods, 0));
    }

    void presetAction()
    {
        auto& editor = scratch.getEditor();
        auto* display = editor.getPresetNameDisplay();

        if (display == nullptr)
            return;

        static const int codes[] = {BasePluginEditor::presetPreviousCode,
                                    BasePluginEditor::presetNextCode,
                                    BasePluginEditor::presetBrowseCode,
                                    BasePluginEditor::presetSaveCode,
                                    BasePluginEditor::presetInitCode,
                                    BasePluginEditor::presetReloadCode};
        editor.presetButtonClicked (*display, codes[pick ((int)std::size (codes))]);
        ++presetActions;
        ++eventCount;
    }

    void browserAction()
    {
        auto* browser = scratch.getEditor().getBrowser (0);

        if (browser == nullptr)
            return;

        auto& results = browser->getResults();
        auto& sources = browser->getSourcesManager();
        const auto& listed = results.getItems();
        auto* item = listed.isEmpty() ? nullptr : listed[pick (listed.size())].get();
        ++browserActions;
        ++eventCount;

        switch (pick (7))
        {
            case 0: // "Reload" from a source's menu
                if (auto* row = sources.getItem (pick (juce::jmax (1, sources.getSources().size()))))
                {
                    sources.showMenu (*row);

                    if (auto* menu = sources.getOpenMenu())
                        sources.itemChosen (*menu, SourcesManager::reloadId, {});
                }
                break;
            case 1:
                if (item != nullptr)
                    results.select (item, chance (70), true);
                break;
            case 2:
                if (!results.getSelection().isEmpty())
                {
                    results.openDeleteConfirmation();

                    if (auto* confirmation = results.getDeleteConfirmation())
                        confirmation->pressButton (chance (60) ? Q7R::AlertWindow::okId : Q7R::AlertWindow::cancelId);
                }
                break;
            case 3:
                if (item != nullptr && !item->isReadOnly())
                {
                    results.openRenameWindow (*item);

                    if (auto* window = results.getRenameWindow())
                    {
                        window->getEditor().setText (item->name + (chance (50) ? " x" : ""), true);
                        window->pressButton (chance (70) ? Q7R::AlertWindow::okId : Q7R::AlertWindow::cancelId);
                    }
                }
                break;
            case 4:
                if (item != nullptr)
                    chance (50) ? item->toggleFavourite() : item->togglePinned();
                break;
            case 5: // an edit of the item info, ended or left open for the monkey
                browser->getItemInfo().setEditMode (1 + pick (3));
                break;
            default: // another instance or the file manager changed the folder
                if (auto* user = scratch.getPlugin().getContentSource ("User"))
                {
                    scratch.getParameters().setNormalisedValue (BrixolanParameterIndex::shuffle,
                                                                (float)pick (100) / 100.0f);
                    user->saveCurrent ("Monkey " + juce::String (pick (20)));
                }
                break;
        }
    }

    void skinChange()
    {
        static const SkinId skins[] = {{".", "1180"}, {"Dark", "1180"}, {".", "1475"}, {"Dark", "1475"}, {".", "1770"}};
        scratch.getEditor().setSkin (skins[pick ((int)std::size (skins))], chance (30), chance (30), false);
        ++skinChanges;
        ++eventCount;

        if (chance (50))
            scratch.waitForSkin();
    }

    void closeAndReopen()
    {
        releaseButtons();
        scratch.closeWindow();
        pump();
        desk.addAndMakeVisible (scratch.openWindow());
        ++reopenings;
        ++eventCount;
    }

    void paintEverything()
    {
        desk.createComponentSnapshot (desk.getLocalBounds(), true, 1.0f);
        ++eventCount;
    }

    ScratchPlugin& scratch;
    monkey::HeadlessDesk& desk;
    std::mt19937 random;
    juce::Point<float> position;
    juce::ModifierKeys buttons;
    juce::int64 time = 1000000;
};

} // namespace

TEST (Monkey, RandomUseNeverBreaksTheEditorAndEveryGestureEnds)
{
    // A fixed seed by default, so that the test suite is the same at every run; scripts/asan.sh draws new ones.
    const auto seed = (unsigned int)environmentNumber ("BRIXOLAN_MONKEY_SEED", 20261214);
    const auto events = environmentNumber ("BRIXOLAN_MONKEY_EVENTS", 3000);
    std::cout << "Monkey seed " << seed << " (BRIXOLAN_MONKEY_SEED=" << seed << " replays it), " << events << " events"
              << std::endl;
    RecordProperty ("seed", (int)seed);

    juce::SharedResourcePointer<GlobalGuiTheme> theme;
    ScratchPlugin scratch;

    // The factory presets and a few of the user's, so that the browser has something to work on.
    const auto presets = scratch.skinsFolder.getSiblingFile ("Presets");
    ASSERT_TRUE (presets.createDirectory());
    ASSERT_TRUE (juce::File (BRIXOLAN_TEST_FACTORY_PACKAGE).copyFileTo (presets.getChildFile ("Presets.q7rpkg")));

    auto& processor = scratch.getProcessor();
    GestureCounter gestures;
    processor.addListener (&gestures);

    if (auto* user = scratch.getPlugin().getContentSource ("User"))
        for (auto* name : {"Bass", "bass", "Lead", "Pad (1)"})
            user->saveCurrent (name);

    monkey::HeadlessDesk desk (1400, 1000);
    desk.addAndMakeVisible (scratch.openWindow());
    ASSERT_TRUE (scratch.waitForSkin());

    // Presets dragged out to other programs travel in a window of the window system, which this desk has not.
    if (auto* browser = scratch.getEditor().getBrowser (0))
        browser->getResults().setExportFolder ({});

    processor.prepareToPlay (48000.0, 256);
    std::atomic<bool> running{true};

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;

            for (int n = 0; running.load(); ++n)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 256; ++i)
                        buffer.setSample (ch, i, 0.25f * std::sin (0.02f * (float)(i + n * 256)));

                midi.clear();
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, n % 128), 3);
                processor.processBlock (buffer, midi);
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        });

    std::thread automation (
        [&]
        {
            auto& hostParameters = processor.getParameters();

            for (int n = 0; running.load(); ++n)
            {
                hostParameters[(n * 13) % hostParameters.size()]->setValueNotifyingHost ((float)((n * 37) % 100)
                                                                                         / 100.0f);
                std::this_thread::sleep_for (std::chrono::milliseconds (3));
            }
        });

    Monkey monkey (scratch, desk, seed);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    monkey.run (events);
    EXPECT_TRUE (monkey.closeEverything())
        << "a window stays open whatever the user does: " << monkey.lastOpenWindow << " (seed " << seed << ")";
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

    running.store (false);
    audio.join();
    automation.join();

    std::cout << "Monkey: " << monkey.eventCount << " events in " << seconds << " s; " << monkey.skinChanges
              << " skin changes, " << monkey.reopenings << " reopenings, " << monkey.presetActions
              << " preset actions, " << monkey.browserActions << " browser actions; gestures " << gestures.begins
              << " begun, " << gestures.ends << " ended" << std::endl;

    // With every button up, no gesture is open (the host would keep the parameter touched); after the window
    // closed, none either.
    const auto reportOpenGestures = [&] (const char* when)
    {
        for (auto& [index, open] : gestures.unbalanced())
            ADD_FAILURE() << "parameter " << index << " (" << processor.getParameters()[index]->getName (64)
                          << "): " << open << " gesture(s) without an end " << when << " (seed " << seed << ")";
    };

    reportOpenGestures ("with every button up");
    scratch.closeWindow();
    pump (20);
    reportOpenGestures ("after the window closed");

    // The window opens again with its face.
    desk.addAndMakeVisible (scratch.openWindow());
    EXPECT_TRUE (scratch.waitForSkin());
    EXPECT_NE (scratch.getEditor().getRootComponent(), nullptr) << "seed " << seed;

    scratch.closeWindow();
    processor.removeListener (&gestures);
    processor.releaseResources();
    theme->setTheme ({});
    ScaledGUI::getInstance()->scale = 1.0f;
}

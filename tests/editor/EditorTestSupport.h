#pragma once

#include "editor/BrixolanEditor.h"
#include "parameters/ParameterManager.h"
#include "plugin/Brixolan.h"
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"
#include "skin/widgets/Panel.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace editortest
{
/** Delivers posted messages (and timers) for about the given time, or until the condition holds. */
template <typename Condition>
bool pumpUntil (Condition&& condition, int milliseconds = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)milliseconds;

    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

inline void pump (int milliseconds)
{
    pumpUntil ([] { return false; }, milliseconds);
}

inline juce::File shippedSkins() { return juce::File (BRIXOLAN_TEST_SKINS_DIR); }

/** A plug-in whose data folders live in a fresh scratch folder. The skins folder is filled by the test:
    linked to the shipped skins, or with stand-in files for the skin list alone. */
class ScratchPlugin
{
public:
    enum class Skins
    {
        shipped,
        none
    };

    explicit ScratchPlugin (Skins skins = Skins::shipped)
        : base (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("brixolan-tests")
                    .getChildFile ("editor-" + juce::Uuid().toDashedString()))
    {
        base.createDirectory();
        roots = std::make_unique<ScopedDataFolderRoots> (base);
        skinsFolder = base.getChildFile ("common").getChildFile (DataFolders::companyFolderName).getChildFile ("Brixolan").getChildFile ("Skins");
        skinsFolder.getParentDirectory().createDirectory();

        if (skins == Skins::shipped)
            shippedSkins().createSymbolicLink (skinsFolder, true);
        else
            skinsFolder.createDirectory();
    }

    ~ScratchPlugin()
    {
        wrapper.reset();
        processor.reset();
        roots.reset();
        base.deleteRecursively();
    }

    /** Adds an empty stand-in skin file (enough for the skin list). */
    void addSkinFile (const juce::String& theme, const juce::String& size)
    {
        auto folder = theme == "." ? skinsFolder : skinsFolder.getChildFile (theme);
        folder.createDirectory();
        folder.getChildFile (size + ".q7rskin").replaceWithText ("not a package");
    }

    PluginAudioProcessor& getProcessor()
    {
        if (processor == nullptr)
            processor = std::make_unique<PluginAudioProcessor>();

        return *processor;
    }

    Brixolan& getPlugin() { return static_cast<Brixolan&> (getProcessor().getPlugin()); }
    ParameterManager& getParameters() { return getPlugin().getParameterManager(); }
    BrixolanEditor& getEditor() { return static_cast<BrixolanEditor&> (*getPlugin().getEditor()); }

    /** Opens a host window on the editor (the first one loads the skin at once). */
    AudioProcessorEditorWrapper& openWindow()
    {
        wrapper.reset (static_cast<AudioProcessorEditorWrapper*> (getProcessor().createEditor()));
        return *wrapper;
    }

    void closeWindow() { wrapper.reset(); }

    /** Waits until the skin loader has finished. */
    bool waitForSkin()
    {
        return pumpUntil ([this] {
            auto& loader = getEditor().getSkinLoader();
            return !loader.isTimerRunning() && loader.busy.load() == 0 && !getEditor().isUpdatePending();
        });
    }

    juce::File base, skinsFolder;
    std::unique_ptr<ScopedDataFolderRoots> roots;
    std::unique_ptr<PluginAudioProcessor> processor;
    std::unique_ptr<AudioProcessorEditorWrapper> wrapper;
};

/** A mouse event on a component of the editor, as the editor's mouse listener receives it. */
inline juce::MouseEvent mouseEventOn (juce::Component& component, juce::ModifierKeys mods, int clicks = 1)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             centre,
                             mods,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &component,
                             &component,
                             juce::Time::getCurrentTime(),
                             centre,
                             juce::Time::getCurrentTime(),
                             clicks,
                             false);
}

/** The first component of the tree, depth first, with that name. */
inline juce::Component* findNamed (juce::Component& root, const juce::String& name)
{
    if (root.getName() == name)
        return &root;

    for (auto* child : root.getChildren())
        if (auto* found = findNamed (*child, name))
            return found;

    return nullptr;
}
} // namespace editortest

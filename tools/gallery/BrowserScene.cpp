/*
 * Builds a throwaway preset library in a per-process temporary folder and opens the plug-in's
 * content browser on it, so the browser can be shown and driven without touching the real data
 * folders. The constructor first removes folders left by galleries whose processes have ended. It
 * then points the data-folder roots at its own folder and writes the factory package, sample user
 * presets and a filter there. Only after that does it create the processor, so the plug-in
 * resolves its folders inside the scratch library. Browser callbacks capture the preset on
 * opening, reload it on a cancelled close and report each change through onStatus; the destructor
 * tears all of this down in reverse order.
 */
#include "BrowserScene.h"

#include "parameters/ParameterManager.h"
#include "plugin/BasePlugin.h"

#if JUCE_LINUX
    #include <unistd.h>
#endif

namespace
{
// One sample user preset: every field is written as a text attribute, and shuffle becomes the
// value of the "Shuffle" parameter.
struct SamplePreset
{
    const char* name;
    const char* tags;
    const char* author;
    const char* desc;
    const char* shuffle;
};

// The user presets written into the scratch library. Entries with an empty description get no
// "desc" attribute at all. The gallery selects some of these by name ("Warm Tape Echo", "Vocal
// Throw", "Lo-Fi Bounce"), so renaming them breaks its browser scenes.
const SamplePreset samplePresets[] = {
    {"Warm Tape Echo", "Echo|Warm|Long", "Mara", "A soft tape echo for vocals: the repeats darken as they fade.", "12"},
    {"Vocal Throw", "Echo|Short", "Mara", "Single throws on the off-beat.", "0"},
    {"Drum Room Taps", "Ambience|Short|Wide", "Theo", "Sixteen short taps that build a small room.", "20"},
    {"Dub Siren Chain", "Dub|Long|Moving", "Theo", "Long feedback chain for dub mixes.", "33"},
    {"Guitar Dotted", "Dotted|Echo", "Ines", "", "0"},
    {"Pad Swell 2", "Swell|Wide|Warm", "Ines", "", "0"},
    {"Pad Swell 10", "Swell|Wide", "Ines", "", "0"},
    {"Lo-Fi Bounce", "Rhythmic|Warm", "Mara", "", "45"},
    {"Snare Flam", "Short", "Theo", "", "0"},
    {"Stereo Scatter", "Wide|Moving|Rhythmic", "Ines", "", "60"},
};
// The process id goes after the last "-" so that ownerHasEnded can read it back; for example, id
// 4242 gives "brixolan-gallery-4242".
juce::File scratchFolderOf (int processId)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getChildFile ("brixolan-gallery-" + juce::String (processId));
}

// On Linux this is the real process id. Elsewhere it is a random number below 2^30 that only keeps
// concurrent galleries apart, since ownerHasEnded cannot check it there.
int currentProcessId()
{
#if JUCE_LINUX
    return (int)::getpid();
#else
    return juce::Random::getSystemRandom().nextInt (1 << 30);
#endif
}

/** Whether the process that made a scratch folder has ended; only known where processes show in /proc. */
bool ownerHasEnded (const juce::File& folder)
{
#if JUCE_LINUX
    // Takes the text after the last "-" of the folder name and looks for it under /proc:
    // "brixolan-gallery-4242" counts as ended when /proc/4242 is not a directory.
    return !juce::File ("/proc/" + folder.getFileName().fromLastOccurrenceOf ("-", false, false)).isDirectory();
#else
    // Without /proc no folder is ever treated as ended, so no leftover folder is removed.
    juce::ignoreUnused (folder);
    return false;
#endif
}
} // namespace

BrowserScene::BrowserScene (juce::Component& hostComponent)
    : host (hostComponent)
    , base (scratchFolderOf (currentProcessId()))
{
    // A gallery ended by a signal (as the screenshot script ends it) leaves its library behind: the libraries of
    // galleries that are no longer running go now.
    for (auto& folder : base.getParentDirectory().findChildFiles (juce::File::findDirectories, false, "brixolan-gallery-*"))
        if (ownerHasEnded (folder))
            folder.deleteRecursively();

    // The override must be in place before writeLibrary reads DataFolderRoots::current() and
    // before any PluginAudioProcessor is made, including the probe instance inside writeLibrary.
    base.createDirectory();
    roots = std::make_unique<ScopedDataFolderRoots> (base);
    writeLibrary();
    // Created only once the roots and the library are in place, so its data folders resolve inside
    // base.
    processor = std::make_unique<PluginAudioProcessor>();

    browser = std::make_unique<ContentBrowser> (getPlugin(), 0, ContentBrowser::Resources{});
    // Index 0 is used here and in the reload on cancel, so both refer to the same slot.
    browser->onOpen = [this] { getPlugin().capturePreset (captured, 0); };
    browser->onClose = [this] (ContentBrowser&, bool keep)
    {
        // Cancel plays back the preset captured at opening; OK keeps whatever the browser loaded.
        if (!keep)
            getPlugin().loadPreset (&captured, 0, true);

        if (onStatus)
            onStatus ((keep ? "Browser closed with OK, preset: " : "Browser cancelled, preset: ")
                      + presetNameText());
    };
    // show(true) replaces this handler with one that also refreshes the name label.
    browser->onChange = [this] (ContentBrowser&)
    {
        if (onStatus)
            onStatus ("Preset: " + presetNameText());
    };
}

// The preset name is read as the text of the parameter at presetNameIndex.
juce::String BrowserScene::presetNameText()
{
    return getPlugin().getParameterManager().getText (ParameterManager::presetNameIndex);
}

// Children are detached from the host before the browser dies. The browser goes before the
// processor whose plug-in it was built on. The roots override is cleared before base is deleted,
// so no override is left pointing at a removed folder.
BrowserScene::~BrowserScene()
{
    host.removeChildComponent (&saveButton);
    host.removeChildComponent (&presetName);
    host.removeChildComponent (browser.get());
    browser.reset();
    processor.reset();
    roots.reset();
    base.deleteRecursively();
}

void BrowserScene::writeLibrary()
{
    // The factory package lands in <common application data>/<company folder>/Brixolan/Presets
    // under the fixed name Presets.q7rpkg.
    const auto appPresets = DataFolderRoots::current()
                                .commonApplicationData.getChildFile (DataFolders::companyFolderName)
                                .getChildFile ("Brixolan")
                                .getChildFile ("Presets");
    appPresets.createDirectory();
    juce::File (BRIXOLAN_GALLERY_FACTORY_PACKAGE).copyFileTo (appPresets.getChildFile ("Presets.q7rpkg"));

    // The plug-in makes its user folder; a probe instance tells where it is.
    const auto userFolder = PluginAudioProcessor().getPlugin().getFolder ("UserPresets");
    userFolder.createDirectory();

    // Each sample becomes <Preset author tags [desc]><Parameters><param name="Shuffle"
    // value=…/></Parameters></Preset>, written as "<name>.bxprs" in the user folder.
    for (const auto& sample : samplePresets)
    {
        juce::XmlElement preset ("Preset");
        preset.setAttribute ("author", sample.author);
        preset.setAttribute ("tags", sample.tags);

        if (juce::String (sample.desc).isNotEmpty())
            preset.setAttribute ("desc", sample.desc);

        auto* param = preset.createNewChildElement ("Parameters")->createNewChildElement ("param");
        param->setAttribute ("name", "Shuffle");
        param->setAttribute ("value", sample.shuffle);
        preset.writeTo (userFolder.getChildFile (juce::String (sample.name) + ".bxprs"));
    }

    // A user filter holding one group, "My Sounds", with the tags Warm|Swell.
    userFolder.getChildFile ("User.filter")
        .replaceWithText ("<Filter name=\"User\"><group name=\"My Sounds\" tags=\"Warm|Swell\" all=\"0\"/></Filter>");
}

void BrowserScene::show (bool inPlace)
{
    // As a front window, the browser takes the host area less 10 pixels on each side; a 900×600
    // host gives 880×580.
    if (!inPlace)
    {
        const auto area = host.getLocalBounds().reduced (10);
        browser->setSize (area.getWidth(), area.getHeight());
        browser->showBrowser (true, &host);
        return;
    }

    // In place, the save button saves under the current preset name, and onChange is replaced so
    // the label follows every change.
    saveButton.onClick = [this] { browser->savePreset (presetNameText()); };
    presetName.setText (presetNameText(), juce::dontSendNotification);
    browser->onChange = [this] (ContentBrowser&)
    {
        presetName.setText (presetNameText(), juce::dontSendNotification);

        if (onStatus)
            onStatus ("Preset: " + presetNameText());
    };
    host.addAndMakeVisible (saveButton);
    host.addAndMakeVisible (presetName);
    host.addAndMakeVisible (*browser);
    saveButton.setBounds (10, 8, 130, 26);
    presetName.setBounds (260, 8, 360, 26);
    // The browser fills the host below a 42-pixel strip, which holds the button and label at y 8
    // to 34.
    browser->setBounds (host.getLocalBounds().withTrimmedTop (42));
    browser->setCloseButtonShown (false);
    browser->showBrowser (false, &host);
}

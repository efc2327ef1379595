// GUI documents: the input is the document of a signed skin package that also holds a few images and a second
// document to include. The skin builds the component tree (unknown tags, missing images, absurd sizes and
// numbers, deep nesting, inclusion cycles), the tree is laid out and painted into a small image, the pickers of
// its enumeration displays are opened and painted over it, then everything is deleted. Nothing may crash, hang
// or leave a component behind.
#include "FuzzSupport.h"

#include "parameters/BrixolanParameterManager.h"
#include "tools/pack/PackageSigner.h"
#include "skin/PackageSkin.h"
#include "dialogs/FrontWindow.h"
#include "skin/widgets/BindingContext.h"
#include "skin/widgets/EnumDisplay.h"
#include "skin/widgets/Panel.h"

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
const PackageSigner::KeyPair& fuzzKey()
{
    static const PackageSigner::KeyPair key = PackageSigner::generateKeyPair (256);
    return key;
}

juce::MemoryBlock strip (int width, int height, int frames)
{
    juce::Image image (juce::Image::ARGB, width, height * frames, true);
    juce::Graphics (image).fillAll (juce::Colours::grey);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

PackageSigner::Entry entry (const juce::String& name, const juce::MemoryBlock& data) { return {name, data}; }

PackageSigner::Entry entry (const juce::String& name, const juce::String& text)
{
    return {name, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8())};
}

juce::File packageFile()
{
    static const juce::File file =
        juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getChildFile ("brixolan-gui-fuzz-" + juce::String (juce::Time::currentTimeMillis()) + ".q7rskin");
    return file;
}

struct Editor : GUIController::Listener, ParameterController::Listener
{
    bool controllerValueChanged (ParameterController&) override { return true; }
    bool controllerValueChanged (GUIController&) override { return true; }
};

/** The editor's stand-in as a host of front windows, where pickers open. */
struct Host : juce::Component, FrontWindow
{
    Host()
        : FrontWindow (static_cast<juce::Component&> (*this))
    {
        setSize (256, 256);
    }

    ~Host() override { closeAll(); }
};

/** Opens the picker of every enumeration display in the tree (strips and tile counts come from the input). */
void openPickers (juce::Component& component, juce::Graphics& g, Host& host)
{
    if (auto* display = dynamic_cast<EnumDisplay*> (&component))
    {
        display->openPicker();
        host.paintEntireComponent (g, false);
        display->closePicker();
    }

    for (auto* child : component.getChildren())
        openPickers (*child, g, host);
}

/** The package's pictures, made once: every input only brings its documents. */
const std::vector<PackageSigner::Entry>& pictures()
{
    static const std::vector<PackageSigner::Entry> entries{entry ("knob_31.png", strip (32, 32, 31)),
                                                           entry ("button_4.png", strip (24, 16, 4)),
                                                           entry ("fader_9.png", strip (8, 40, 9)),
                                                           entry ("thumb.png", strip (12, 6, 1)),
                                                           entry ("back.png", strip (64, 48, 1))};
    return entries;
}
} // namespace

juce::String SignedPackage::getBuiltInPublicKeyText() { return fuzzKey().getPublicKeyText(); }

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

// Making the signing key and the pictures takes longer than the time allowed for one input.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Never shut down: JUCE's own statics are destroyed at exit before any static of this program could do it.
    juce::initialiseJuce_GUI();
    pictures();
    fuzzKey();
    FuzzSupport::productParameters();

    // The first document also loads the system's fonts and fills the look-and-feel's caches, which takes longer
    // than one input may: one goes through before any input is timed.
    static const char warmUp[] = R"(<?xml version="1.0"?>
<PluginEditor gui_ver="$VERSION" application="Brixolan">
  <Panel name="root" background="back.png" header="Taps">
    <controls>
      <ImgKnob name="k" x="4" y="4" img="knob_31.png" param="Tap 1 Feedback"><Container type="Label" label="Feed"/></ImgKnob>
    </controls>
  </Panel>
</PluginEditor>)";
    LLVMFuzzerTestOneInput (reinterpret_cast<const uint8_t*> (warmUp), sizeof (warmUp) - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& parameters = FuzzSupport::productParameters();
    const auto text = FuzzSupport::textFrom (data, size);

    // The inputs are documents of the code's own GUI version: otherwise nearly every input stops at the check.
    const auto version = juce::String::toHexString (Skin::getCodeGuiVersion());
    const auto document = text.replace ("$VERSION", version);

    juce::String error;
    auto entries = pictures();
    entries.push_back (entry ("Main.q7rgui", document));
    entries.push_back (entry ("Part.q7rgui", document));

    if (!PackageSigner::writePackage (packageFile(), entries, {}, fuzzKey(), error))
        FuzzSupport::fail ("the test package could not be written");

    {
        PackageSkin skin (packageFile(), parameters);
        auto root = skin.createRoot ({});

        if (auto* panel = dynamic_cast<Panel*> (root.get()))
        {
            Editor editor;
            attachBindingContext (*panel, editor, editor);

            for (int i = 0; i < 100 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
            {
            }

            juce::Image image (juce::Image::ARGB, 64, 64, true);
            juce::Graphics g (image);
            root->paintEntireComponent (g, false);

            Host host;
            host.addAndMakeVisible (*root);
            openPickers (*root, g, host);
            host.removeChildComponent (root.get());
        }
    }

    // Deferred repositioning of decorations may still be queued; it must find nothing to do.
    for (int i = 0; i < 100 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }

    return 0;
}

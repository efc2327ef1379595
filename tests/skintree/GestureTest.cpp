// Every gesture a control begins ends, whatever keys and buttons change between press and release: counted
// where the host sees them, on the plug-in's own host parameters.
#include "SkinTreeSupport.h"

#include "plugin/BasePlugin.h"
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"

#include "skin/widgets/EnumDisplay.h"
#include "skin/widgets/GFXMidiChannelDisplay.h"
#include "skin/widgets/ImgButton.h"
#include "skin/widgets/ImgKnob.h"
#include "skin/widgets/ImgMixer.h"
#include "skin/widgets/ImgSlider.h"
#include "skin/widgets/ImgSwitch.h"
#include "skin/widgets/ToolbarDrawableButton.h"

using namespace skintree;

namespace
{
/** The host's side: gesture begins and ends of every host parameter. */
struct HostGestureCounter : juce::AudioProcessorListener
{
    // These totals cover every host parameter together. The tests only compare them with each
    // other or with small bounds.
    int began = 0, ended = 0;

    void reset() { began = ended = 0; }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // Counts every gesture begin on any parameter. The tests never check which parameter it came
    // from.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++began; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ended; }
};

const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
const auto leftShift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
const auto leftRight =
    juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::rightButtonModifier);
// A right-button-only state, used as the release in a sequence where the left button was let go
// first.
const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

/** A press, a drag and a release, each with its own modifiers (what the toolkit reports at that moment). */
struct Sequence
{
    const char* name;
    // The modifiers are fed in directly at press, drag and release, so a sequence can change keys
    // or buttons partway through, as a real mouse can.
    juce::ModifierKeys down, drag, up;
    // True when the press starts with the left button alone. Presses that begin with Shift or the
    // right button are expected to be taken by the editor: they must begin no gesture and leave
    // the value unchanged.
    bool widgetOwnsPress;
};

// The first entry, a plain left drag, is also the follow-up press in the first test and the
// half-finished drag in the second.
const Sequence sequences[] = {
    {"plain", left, left, left, true},
    {"Shift pressed during the drag", left, leftShift, leftShift, true},
    {"Shift held at the release only", left, left, leftShift, true},
    {"right button added during the drag", left, leftRight, right, true},
    {"right button added, left released first", left, leftRight, leftRight, true},
    {"Shift press (the editor's reset)", leftShift, leftShift, left, false},
    {"Shift press released plainly", leftShift, left, left, false},
    {"right press (the editor's info panel)", right, right, right, false},
    {"right press with the left added", right, leftRight, left, false},
};

struct Kind
{
    const char* name;
    // The markup of a single control named "w", inserted into the root panel's controls by build.
    const char* element;
    // The parameter whose gesture state and text are checked after the control is played.
    const char* parameter;
};

// Bound to host parameters of each type: "FX" (float), "Tap 1 Delay" (choice), "Tap 1 Input" (switch),
// "Tap 1 Volume" (integer).
const Kind kinds[] = {
    {"knob", "<ImgKnob name=\"w\" img=\"knob_101.png\" param=\"FX\"/>", "FX"},
    {"slider", "<ImgSlider name=\"w\" thumb=\"thumb.png\" h=\"100\" param=\"FX\"/>", "FX"},
    {"switch", "<ImgSwitch name=\"w\" img=\"switch_4.png\" param=\"Tap 1 Delay\"/>", "Tap 1 Delay"},
    {"momentary button", "<ImgButton name=\"w\" img=\"button_2.png\" param=\"Tap 1 Input\"/>", "Tap 1 Input"},
    {"toggle button", "<ImgButton name=\"w\" img=\"button_4.png\" toggle=\"1\" param=\"Tap 1 Input\"/>", "Tap 1 Input"},
    {"mixer",
     "<ImgMixer name=\"w\" w=\"200\" slider=\"fader_101.png\"><parameters><param name=\"Tap 1 Volume\"/>"
     "<param name=\"Tap 2 Volume\"/><param name=\"Tap 3 Volume\"/><param name=\"Tap 4 "
     "Volume\"/></parameters></ImgMixer>",
     "Tap 1 Volume"},
    {"enumeration display",
     "<EnumDisplay name=\"w\" param=\"Tap 1 Delay\" mode=\"VerticalSlider\" img=\"button_4.png\"/>",
     "Tap 1 Delay"},
    {"MIDI channel display",
     "<MidiChannelDisplay name=\"w\" w=\"40\" h=\"40\"><links><link as=\"connectedTo\" param=\"FX\"/></links>"
     "</MidiChannelDisplay>",
     "FX"},
};

/** A plug-in with its host parameters, and skins built over its parameter manager. */
struct GestureTest : guitest::GuiTest
{
    // Members are constructed in declaration order. The temporary folder exists before the data
    // folder roots point at it, and both exist before the processor is built.
    packagetest::TempFolder temp;
    ScopedDataFolderRoots roots{temp.folder};
    PluginAudioProcessor processor;
    // Replaced on every build, which destroys the previous skin.
    std::unique_ptr<PackageSkin> skin;
    HostGestureCounter host;

    void SetUp() override
    {
        guitest::GuiTest::SetUp();
        // The listener is attached after the base setup and detached before the base teardown, so
        // it is registered exactly while the processor is in use.
        processor.addListener (&host);
    }

    void TearDown() override
    {
        processor.removeListener (&host);
        guitest::GuiTest::TearDown();
    }

    // The result is dereferenced without a check, so the name must match an existing parameter.
    Parameter& parameter (const juce::String& name) { return *parameters().getParameter (name); }
    ParameterManager& parameters() { return processor.getPlugin().getParameterManager(); }

    std::unique_ptr<juce::Component> build (const juce::String& control)
    {
        using packagetest::entry;
        // A fresh file name on each build means packages from earlier loop iterations are never
        // overwritten.
        const auto file = temp / (juce::Uuid().toString() + ".q7rskin");
        // Every package carries all the images that any kind refers to, so one package layout
        // serves every kind of control.
        skin = std::make_unique<PackageSkin> (
            packagetest::writePackage (file,
                                       {entry ("Main.q7rgui",
                                               document ("<Panel name=\"root\" w=\"400\" h=\"300\"><controls>" + control
                                                         + "</controls></Panel>")),
                                        entry ("knob_101.png", stripPng (40, 40, 101)),
                                        entry ("switch_4.png", stripPng (20, 30, 4)),
                                        entry ("button_2.png", stripPng (30, 20, 2)),
                                        entry ("button_4.png", stripPng (30, 20, 4)),
                                        entry ("fader_101.png", stripPng (10, 60, 101)),
                                        entry ("thumb.png", stripPng (20, 10, 1))}),
            parameters());
        // The caller owns the returned root. The skin stays in the fixture so that findComponent
        // can locate the widget afterwards.
        return skin->createRoot ({});
    }

    /** The component that receives the widget's mouse events: the widget, or the part over it that takes them. */
    static juce::Component& target (juce::Component& widget)
    {
        // A mixer's drags go to its master slider, which sweeps across the column faders.
        if (auto* mixer = dynamic_cast<ImgMixer*> (&widget))
            return mixer->getMasterSlider();

        // An enumeration display is redirected only when it has a front slider. Otherwise the
        // widget itself receives the events.
        if (auto* display = dynamic_cast<EnumDisplay*> (&widget);
            display != nullptr && display->getFrontSlider() != nullptr)
            return *display->getFrontSlider();

        return widget;
    }

    /** Presses at the centre, drags up and across, and releases, with the sequence's modifiers. */
    static void play (juce::Component& component, const Sequence& sequence, bool release = true)
    {
        const auto from = component.getLocalBounds().getCentre().toFloat();
        // The drag moves 40% of the width right and 40% of the height up. For a 40 by 40 knob, the
        // drag runs from (20, 20) to (36, 4).
        const auto to = from + juce::Point<float> (component.getWidth() * 0.4f, -component.getHeight() * 0.4f);
        // The handlers are called directly rather than through event dispatch, so the widget sees
        // exactly the modifiers the sequence gives.
        component.mouseDown (mouseAt (component, from, sequence.down));
        component.mouseDrag (mouseAt (component, to, sequence.drag, from, true));

        // Skipping the release leaves a gesture open, which the second test relies on.
        if (release)
            component.mouseUp (mouseAt (component, to, sequence.up, from, true));
    }
};
} // namespace

TEST_F (GestureTest, EveryGestureThatBeginsEndsWhateverModifiersChangeOnTheWay)
{
    for (const auto& kind : kinds)
    {
        for (const auto& sequence : sequences)
        {
            SCOPED_TRACE (juce::String (kind.name) + ", " + sequence.name);
            // Each kind and sequence pair gets a freshly built skin and widget. The previous root
            // is destroyed at the end of each iteration.
            auto root = build (kind.element);
            auto* widget = skin->findComponent<juce::Component> ("w");
            ASSERT_NE (widget, nullptr);
            auto& watched = parameter (kind.parameter);
            // The text is captured so that presses owned by the editor can be shown to leave the
            // value unchanged.
            const auto before = watched.getText();
            // The counts are reset after building, so nothing that happens during construction is
            // counted.
            host.reset();

            play (target (*widget), sequence);

            // The begin and end counts must balance for every sequence, including those where the
            // right button replaces the left before the release.
            EXPECT_EQ (host.began, host.ended);
            EXPECT_FALSE (watched.isGestureActive());

            if (sequence.widgetOwnsPress)
            {
                EXPECT_GE (host.began, 1);
            }
            else
            {
                EXPECT_EQ (host.began, 0);
                EXPECT_EQ (watched.getText(), before) << "a press the editor owns leaves the control alone";
            }

            // The next plain press is a gesture of its own, seen by the host.
            host.reset();
            // A plain press after any sequence must still make a complete gesture. This catches a
            // sequence that leaves the widget stuck in some state.
            play (target (*widget), sequences[0]);
            EXPECT_GE (host.began, 1);
            EXPECT_EQ (host.began, host.ended);
        }
    }
}

TEST_F (GestureTest, AControlThatGoesOrIsToldToStopInTheMiddleOfADragEndsItsGesture)
{
    for (const auto& kind : kinds)
    {
        if (juce::String (kind.name).contains ("button"))
            continue; // a button's click is a gesture only at its release

        // The two ways a drag can be cut short: the root is destroyed mid-drag, or the widget is
        // told to end its gestures and then receives a late release.
        for (const bool destroy : {true, false})
        {
            SCOPED_TRACE (juce::String (kind.name) + (destroy ? ", destroyed" : ", told to stop"));
            auto root = build (kind.element);
            auto* widget = skin->findComponent<juce::Component> ("w");
            ASSERT_NE (widget, nullptr);
            host.reset();

            // One gesture is open (a mixer's sweep has ended those of the columns it left).
            play (target (*widget), sequences[0], false);
            const auto began = host.began;
            ASSERT_GE (began, 1);
            // Exactly one gesture is still open. A single-parameter widget shows one begin and no
            // end at this point.
            EXPECT_EQ (host.ended, began - 1);

            if (destroy)
            {
                // Destroying the components while the skin lives on must end the open gesture.
                root.reset();
            }
            else
            {
                // A widget may implement either interface, or both, so each cast is tried
                // independently.
                if (auto* controller = dynamic_cast<ParameterController*> (widget))
                    controller->endOpenGestures();
                if (auto* controller = dynamic_cast<GUIController*> (widget))
                    controller->endOpenGesture();

                // The release that may still come later ends nothing twice.
                target (*widget).mouseUp (mouseAt (target (*widget), {1.0f, 1.0f}, left));
            }

            // No new gesture may begin, and the ends must catch up to the begins.
            EXPECT_EQ (host.began, began);
            EXPECT_EQ (host.ended, began);

            // These are the parameters the non-button kinds drive. "Tap 1 Input" belongs only to
            // the skipped buttons.
            for (const auto& name : {"FX", "Tap 1 Delay", "Tap 1 Volume", "Tap 2 Volume"})
                EXPECT_FALSE (parameter (name).isGestureActive()) << name;
        }
    }
}

TEST_F (GestureTest, AToolbarButtonsClickIsOneGesture)
{
    juce::DrawablePath icon;
    // The button is used on its own, outside any skin, and is bound straight to a host parameter.
    ToolbarDrawableButton button ("Input", icon);
    button.setBounds (0, 0, 20, 20);
    ASSERT_TRUE (button.addParameter (&parameter ("Tap 1 Input")));
    // The value before the click is recorded to show that the click toggles it.
    const auto before = parameter ("Tap 1 Input").getBoolValue();

    button.triggerClick();
    // JUCE's triggerClick posts a message instead of clicking at once, so the queue must be pumped
    // before anything is checked.
    guitest::pumpMessages();

    EXPECT_NE (parameter ("Tap 1 Input").getBoolValue(), before);
    // The whole click must make exactly one begin and one end.
    EXPECT_EQ (host.began, 1);
    EXPECT_EQ (host.ended, 1);
}

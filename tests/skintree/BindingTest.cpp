/*
 * Tests how parameters are bound to skin widgets: controllers that accept or refuse parameters,
 * XML lists and links that name them, listeners told of user edits, and knobs and switches built
 * from skin XML. The test types in the anonymous namespace record what a controller reports, what
 * its listeners hear and how many host gestures a parameter sees. Most tests build controls
 * through the SkinTreeTest fixture and its gain, pan and mode parameters, change a value from the
 * widget side or the parameter side, and check both ends. Changes sent with notification reach
 * widgets only after guitest::pumpMessages runs the message loop.
 */
#include "SkinTreeSupport.h"

#include "core/XmlInput.h"
#include "skin/widgets/BindingContext.h"
#include "skin/widgets/ImgKnob.h"
#include "skin/widgets/ImgSwitch.h"
#include "skin/widgets/Include.h"
#include "skin/widgets/Panel.h"

using namespace skintree;
using packagetest::entry;

namespace
{
/** Records what a controller tells its widget. */
struct RecordingController : ParameterController
{
    // Only float parameters are accepted, so the fixture's mode parameter is refused while gain
    // and pan bind.
    bool acceptsParameter (const Parameter* p) override { return dynamic_cast<const FloatParameter*> (p) != nullptr; }
    // Each callback appends one entry to log, so a test can compare the whole sequence joined into
    // one string.
    void parameterAdded (Parameter& p) override { log.add ("added " + p.getName()); }
    void parameterValueChanged (Parameter& p) override { log.add ("value " + p.getName() + " " + p.getText()); }
    void parameterRejected (const Parameter* p) override { log.add ("rejected " + (p ? p->getName() : "none")); }

    juce::StringArray log;
};

// Listens both as a parameter-controller listener and as a GUI-controller listener, so one object
// can serve as the editor in attachBindingContext. Only the parameter-controller callback logs;
// both return true.
struct Listener : ParameterController::Listener, GUIController::Listener
{
    Listener (juce::StringArray& l, juce::String n)
        : log (l)
        , name (n)
    {
    }

    bool controllerValueChanged (ParameterController& c) override
    {
        log.add (name);

        // Setting removeSelf makes the listener unregister inside its own callback. The test
        // expects this to take effect from the next notification without disturbing the current
        // one.
        if (removeSelf != nullptr)
            c.removeListener (this);

        return true;
    }

    bool controllerValueChanged (GUIController&) override { return true; }

    juce::StringArray& log;
    juce::String name;
    ParameterController* removeSelf = nullptr;
};

/** An element-configured control as the gfx family makes them. */
struct LinkedControl : juce::Component, GUIController
{
    // configure hands the connected parameter's current value here, and the test reads it back
    // through shown; -1 marks that nothing arrived.
    void refreshFromParameter (Parameter& p) override { shown = p.getNormalisedValue(); }
    void blinkStateChanged() override {}
    // listeners is the GUIController's own listener collection, which attachBindingContext is
    // expected to extend with the editor.
    bool isHeardBy (GUIController::Listener* l) const { return listeners.contains (l); }
    float shown = -1.0f;
};

/** Counts gestures as the host would see them. */
struct GestureCounter : Parameter::Listener
{
    void parameterChanged (Parameter&) override {}
    void parameterGestureBegan (Parameter&) override { ++began; }
    void parameterGestureEnded (Parameter&) override { ++ended; }
    int began = 0, ended = 0;
};
} // namespace

TEST_F (SkinTreeTest, AddParameterRefusesNoneWrongKindAndTwice)
{
    // Set without notification so the value is already in place before binding; addParameter is
    // expected to push it at once as value Gain 0.25.
    gain->setValue (0.25f, false);
    RecordingController controller;

    EXPECT_FALSE (controller.addParameter (nullptr));
    EXPECT_FALSE (controller.addParameter (mode));
    EXPECT_TRUE (controller.addParameter (gain));
    EXPECT_FALSE (controller.addParameter (gain));
    EXPECT_TRUE (controller.addParameter (pan));

    // Step by step: null refused, mode refused by acceptsParameter, gain added and its current
    // value pushed at once, gain refused a second time as a duplicate, pan added with its value 0.
    EXPECT_EQ (controller.log.joinIntoString ("|"),
               "rejected none|rejected Mode|added Gain|value Gain 0.25|rejected Gain|added Pan|value Pan 0");
    EXPECT_EQ (controller.getParameter (0), gain);
    // Only two parameters were bound, so index 2 is out of range and yields null.
    EXPECT_EQ (controller.getParameter (2), nullptr);

    // Writes go to a bound parameter or the main one, never to an unbound one.
    controller.setNormalisedValue (nullptr, 0.5f);
    // mode was refused earlier, so writing 2 through the controller must leave it at 0.
    controller.setValue (mode, 2.0f);
    controller.setValue (pan, 0.5f);
    EXPECT_FLOAT_EQ (gain->getValue(), 0.5f);
    EXPECT_EQ (mode->getIntValue(), 0);
    EXPECT_FLOAT_EQ (pan->getValue(), 0.5f);

    // Later changes arrive asynchronously, on the message thread.
    guitest::pumpMessages();
    // Clearing after pumping drops the messages queued by the writes above, so only the next
    // change is checked.
    controller.log.clear();
    gain->setValue (0.75f, true);
    EXPECT_TRUE (controller.log.isEmpty());
    guitest::pumpMessages();
    EXPECT_EQ (controller.log.joinIntoString ("|"), "value Gain 0.75");
}

TEST_F (SkinTreeTest, AttachFromListBindsTheNamedParametersInOrder)
{
    RecordingController controller;
    // Of four children only the two param elements with known names bind. The other tag and the
    // unknown Nope are skipped, and the order follows the list, Pan before Gain.
    auto xml = XmlInput::parseText ("<parameters><param name=\"Pan\"/><other name=\"Gain\"/><param name=\"Nope\"/>"
                                    "<param name=\"Gain\"/></parameters>");
    controller.attachFromList (juce::ValueTree::fromXml (*xml), parameters);
    EXPECT_EQ (controller.getNumParameters(), 2);
    EXPECT_EQ (controller.getParameter (0), pan);
    EXPECT_EQ (controller.getParameter (1), gain);

    // A list whose root is not named parameters binds nothing, even with a valid param child.
    RecordingController wrongTag;
    juce::ValueTree params ("params");
    params.appendChild (juce::ValueTree ("param").setProperty ("name", "Gain", nullptr), nullptr);
    wrongTag.attachFromList (params, parameters);
    EXPECT_EQ (wrongTag.getNumParameters(), 0);
}

TEST_F (SkinTreeTest, ListenersHearUserChangesLastRegisteredFirst)
{
    RecordingController controller;
    juce::StringArray log;
    Listener a (log, "a"), b (log, "b"), c (log, "c");
    controller.addListener (&a);
    controller.addListener (&b);
    // The second add of b is ignored, so b is heard once per notification.
    controller.addListener (&b);
    controller.addListener (&c);
    c.removeSelf = &controller;

    controller.notifyUserChange();
    controller.notifyUserChange();
    // First notification: c, b and a in reverse registration order, and c removes itself. Second
    // notification: b, a. Together they make cbaba.
    EXPECT_EQ (log.joinIntoString (""), "cbaba");
}

TEST_F (SkinTreeTest, ConfigureConnectsOnlyExactConnectedToLinks)
{
    makeSkin ("<Panel/>");
    gain->setValue (0.5f, false);

    struct Case
    {
        const char* xml;
        Parameter* connected;
        bool resetAllowed;
    };

    // An exact connectedTo link binds, and reset is allowed by default. A capitalised as value
    // binds nothing, and so does an unknown name. Other tags and other as values are skipped until
    // a matching link. A link outside links is ignored. paramReset no or a spaced 0 forbids reset;
    // yes allows it.
    for (auto& c : std::initializer_list<Case>{
             {"<X><links><link as=\"connectedTo\" param=\"Gain\"/></links></X>", gain, true},
             {"<X paramReset=\"no\"><links><link as=\"ConnectedTo\" param=\"Gain\"/></links></X>", nullptr, false},
             {"<X paramReset=\" 0\"><links><link as=\"connectedTo\" param=\"Missing\"/></links></X>", nullptr, false},
             {"<X paramReset=\"yes\"><links><other as=\"connectedTo\" param=\"Gain\"/>"
              "<link as=\"value\" param=\"Pan\"/><link as=\"connectedTo\" param=\"Pan\"/></links></X>",
              pan,
              true},
             {"<X><link as=\"connectedTo\" param=\"Gain\"/></X>", nullptr, true}})
    {
        LinkedControl control;
        auto xml = XmlInput::parseText (c.xml);
        control.configure (*xml, *skin);
        EXPECT_EQ (control.getConnectedParameter(), c.connected) << c.xml;
        EXPECT_EQ (control.isResetAllowed(), c.resetAllowed) << c.xml;

        // configure must push the bound parameter's value to the control at once, before any
        // message is pumped.
        if (c.connected != nullptr)
            EXPECT_FLOAT_EQ (control.shown, c.connected->getNormalisedValue()) << c.xml;
    }
}

TEST_F (SkinTreeTest, KnobShowsItsParameterFromTheStart)
{
    gain->setNormalisedValue (0.5f, false);
    auto root = buildControls ("<ImgKnob name=\"k101\" img=\"knob_101.png\" param=\"Gain\"/>"
                               "<ImgKnob name=\"k64\" img=\"knob_64.png\" param=\"Gain\"/>");
    // At normalised 0.5 a 101-frame strip shows frame 50 (0.5 times 100 steps), and a 64-frame
    // strip shows frame 32 (0.5 times 63 is 31.5).
    EXPECT_EQ (find<ImgKnob> ("k101")->getFrameIndex(), 50);
    EXPECT_EQ (find<ImgKnob> ("k64")->getFrameIndex(), 32);
    // Rendering checks that the frame is what actually gets drawn, not only the stored index.
    EXPECT_EQ (frameOfPixel (guitest::render (*find ("k101")).getPixelAt (20, 20)), 50);
}

TEST_F (SkinTreeTest, KnobDragWritesTheParameterButLeavesEditorGesturesAlone)
{
    GestureCounter gestures;
    gain->addListener (&gestures);
    auto root = buildControls ("<ImgKnob name=\"knob\" img=\"knob_101.png\" param=\"Gain\"/>");
    auto* knob = find<ImgKnob> ("knob");
    juce::StringArray log;
    Listener editor (log, "editor");
    // The cast selects the ParameterController side of the knob for addListener.
    static_cast<ParameterController*> (knob)->addListener (&editor);

    // Shift or the right button belong to the editor: nothing moves.
    dragFromTo (*knob, {20, 200}, {20, 75}, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    dragFromTo (*knob, {20, 200}, {20, 75}, juce::ModifierKeys::rightButtonModifier);
    // Neither editor drag may move gain from 0, start a host gesture or tell the editor listener
    // anything.
    EXPECT_FLOAT_EQ (gain->getValue(), 0.0f);
    EXPECT_EQ (gestures.began, 0);
    EXPECT_TRUE (log.isEmpty());

    // 250 pixels of travel for the whole range: 125 pixels up is half way.
    dragFromTo (*knob, {20, 200}, {20, 75});
    // A plain drag writes gain, reports exactly one begin and one end gesture, and tells the
    // editor listener.
    EXPECT_NEAR (gain->getValue(), 0.5f, 1.0e-6);
    EXPECT_EQ (knob->getFrameIndex(), 50);
    EXPECT_EQ (gestures.began, 1);
    EXPECT_EQ (gestures.ended, 1);
    EXPECT_FALSE (log.isEmpty());
    gain->removeListener (&gestures);
}

TEST_F (SkinTreeTest, KnobFollowsChangesMadeOnAnyThread)
{
    auto root = buildControls ("<ImgKnob name=\"knob\" img=\"knob_101.png\" param=\"Gain\"/>");
    auto* knob = find<ImgKnob> ("knob");

    // The write comes from another thread; the knob must not change until the message loop
    // delivers the update.
    std::thread automation ([this] { gain->setNormalisedValue (0.25f, true); });
    automation.join();
    EXPECT_EQ (knob->getFrameIndex(), 0);
    guitest::pumpMessages();
    // 0.25 of 100 frame steps gives frame 25 once the queued update is delivered.
    EXPECT_EQ (knob->getFrameIndex(), 25);
    EXPECT_FLOAT_EQ ((float)knob->getValue(), 0.25f);
}

TEST_F (SkinTreeTest, WrongKindOrUnknownParameterLeavesTheWidgetUnbound)
{
    // The switch refuses Gain, the second knob names no known parameter and the third names none,
    // so all three stay unbound.
    auto root = buildControls ("<ImgSwitch name=\"switch\" img=\"switch_4.png\" param=\"Gain\" style=\"Vertical\"/>"
                               "<ImgKnob name=\"knob\" img=\"knob_101.png\" param=\"No Such Thing\"/>"
                               "<ImgKnob name=\"free\" img=\"knob_101.png\"/>");
    auto* sw = find<ImgSwitch> ("switch");
    EXPECT_EQ (sw->getNumParameters(), 0);
    EXPECT_EQ (find<ImgKnob> ("knob")->getNumParameters(), 0);

    // Full gain must not reach the unbound switch.
    gain->setValue (1.0f, true);
    guitest::pumpMessages();
    EXPECT_EQ (sw->getFrameIndex(), 0);

    // An unbound knob still turns, and writes nothing.
    auto* free = find<ImgKnob> ("free");
    // 300 pixels up exceeds the 250-pixel travel, so the knob ends at its last frame, 100.
    dragFromTo (*free, {20, 300}, {20, 0});
    EXPECT_EQ (free->getFrameIndex(), 100);
    EXPECT_FLOAT_EQ (gain->getValue(), 1.0f);
}

TEST_F (SkinTreeTest, EditorListensToPanelsButNotToIncludedParts)
{
    // The part is stored in the package as Part.q7rgui and pulled into the tree by the Include
    // element.
    const auto part =
        "<Part><Panel name=\"part\"><controls><ImgKnob name=\"included\" img=\"knob_101.png\" param=\"Pan\"/>"
        "</controls></Panel></Part>";
    auto root = buildControls ("<ImgKnob name=\"plain\" img=\"knob_101.png\" param=\"Gain\"/>"
                               "<Panel name=\"nested\"><controls>"
                               "<ImgKnob name=\"decorated\" img=\"knob_101.png\" param=\"Level 1\">"
                               "<Container type=\"Label\" label=\"Level\"/></ImgKnob></controls></Panel>"
                               "<Include name=\"include\" source=\"Part\"/>",
                               {entry ("Part.q7rgui", part)});
    auto linked = std::make_unique<LinkedControl>();
    auto* linkedControl = linked.get();
    // The control joins the nested panel after the tree is built, so attachBindingContext must
    // also reach controls added later.
    dynamic_cast<Panel*> (find ("nested"))->addControl (linked.release());

    juce::StringArray log;
    Listener editor (log, "editor");
    // One object serves as both the parameter listener and the GUI listener.
    attachBindingContext (dynamic_cast<Panel&> (*root), editor, editor);

    for (auto name : {"plain", "decorated", "included"})
    {
        log.clear();
        find<ImgKnob> (name)->setValue (0.5, juce::sendNotificationSync);
        // The plain and decorated knobs report one user change each, even inside a panel and under
        // a label container; the knob from the included part reports none.
        EXPECT_EQ (log.size(), juce::String (name) == "included" ? 0 : 1) << name;
    }

    // The included knob still follows its parameter.
    pan->setNormalisedValue (1.0f, true);
    guitest::pumpMessages();
    EXPECT_EQ (find<ImgKnob> ("included")->getFrameIndex(), 100);

    EXPECT_TRUE (linkedControl->isHeardBy (&editor));
}

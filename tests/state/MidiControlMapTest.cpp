/*
 * Exercises MidiControlMap, which binds MIDI controller numbers to parameters of a
 * ParameterManager, with at most one controller per parameter and one parameter per controller.
 * The tests drive it the way the plug-in does. assign sets bindings. handleController takes
 * controller messages: it either sets a bound parameter's normalised value or, between startLearn
 * and stopLearn, moves the learn target's binding. createXml/loadFromXml and
 * saveToFile/loadFromFile carry the bindings. The fixture names the map first, because loading
 * compares that name with the document's.
 */
#include <gtest/gtest.h>

#include "parameters/MidiControlMap.h"
#include "tests/state/StateTestSupport.h"

using namespace StateTest;

namespace
{
struct StateMidiMap : ::testing::Test
{
    StateMidiMap() { map.setName ("Brixolan"); }

    ProductParameters parameters;
    // Declared after parameters, whose manager it takes, so parameters is built first; the
    // parameter references below stay valid for the fixture's lifetime.
    MidiControlMap map{parameters.manager};
    Parameter& fx = parameters["FX"];
    Parameter& shuffle = parameters["Shuffle"];
    Parameter& delay1 = parameters["Tap 1 Delay"];
    Parameter& volume2 = parameters["Tap 2 Volume"];

    void move (int controller, int value = 64)
    {
        // Always channel 1 here; a later test shows the channel does not matter.
        map.handleController (juce::MidiMessage::controllerEvent (1, controller, value));
    }

    /** Controller -> parameter name of every bound slot, e.g. "1=FX 7=Shuffle". */
    juce::String bindings() const
    {
        juce::StringArray list;
        // Scans every slot in ascending order, so the string lists bindings sorted by controller,
        // and an empty map gives an empty string.
        for (int controller = 0; controller < MidiControlMap::numControllers; ++controller)
            if (auto* parameter = map.getParameter (controller))
                list.add (juce::String (controller) + "=" + parameter->getName());
        return list.joinIntoString (" ");
    }
};
} // namespace

TEST_F (StateMidiMap, AssignKeepsOneControllerPerParameterAndOneParameterPerController)
{
    // assign returns the controller the parameter held before the call, or -1 when it had none.
    EXPECT_EQ (map.assign (&fx, 1), -1);
    EXPECT_EQ (map.assign (&shuffle, 1), -1); // takes the slot, "FX" is unbound
    EXPECT_EQ (bindings(), "1=Shuffle");
    EXPECT_EQ (map.getController (&fx), -1);

    EXPECT_EQ (map.assign (&fx, 1), -1);
    EXPECT_EQ (map.assign (&fx, 7), 1); // moves, controller 1 is left empty
    EXPECT_EQ (bindings(), "7=FX");
    EXPECT_EQ (map.assign (&fx, 7), 7); // already there: no change
    // Controller -1 unbinds the parameter and still reports its previous controller, 7.
    EXPECT_EQ (map.assign (&fx, -1), 7);
    EXPECT_EQ (bindings(), "");
}

TEST_F (StateMidiMap, LearnFollowsTheMovingControllerAndCanBeUndone)
{
    // Runs the same learn twice, first discarding and then keeping its result, and unbinds all
    // three parameters at the end so both passes start from 2=FX 5=Shuffle 9=Tap 2 Volume.
    for (const bool keep : {false, true})
    {
        map.assign (&fx, 2);
        map.assign (&shuffle, 5);
        map.assign (&volume2, 9);

        map.startLearn (&fx);
        EXPECT_TRUE (map.isLearning());
        // Moving controller 5 takes it for FX, drops Shuffle's binding and empties FX's old
        // controller 2.
        move (5);
        EXPECT_EQ (bindings(), "5=FX 9=Tap 2 Volume");
        move (9, 127);
        // Moving on to 9 gives controller 5 back to Shuffle, displaces Tap 2 Volume, and value 127
        // sets FX to its maximum.
        EXPECT_EQ (bindings(), "5=Shuffle 9=FX"); // 5 got back what it had, 2 stays empty
        EXPECT_EQ (fx.getNormalisedValue(), 1.0f);
        move (9, 0); // the controller that holds the target moves no binding
        EXPECT_EQ (bindings(), "5=Shuffle 9=FX");

        // stopLearn(false) restores the bindings from before startLearn; true keeps the learned
        // ones.
        map.stopLearn (keep);
        EXPECT_FALSE (map.isLearning());
        EXPECT_EQ (bindings(), keep ? "5=Shuffle 9=FX" : "2=FX 5=Shuffle 9=Tap 2 Volume");
        // Once learning stops, a controller only sets its bound parameter and moves no binding.
        move (5, 127);
        EXPECT_EQ (bindings(), keep ? "5=Shuffle 9=FX" : "2=FX 5=Shuffle 9=Tap 2 Volume");

        for (auto* parameter : {&fx, &shuffle, &volume2})
            map.assign (parameter, -1);
    }
}

TEST_F (StateMidiMap, ANewLearnOfTheSameTargetStartsFromTheCurrentBindings)
{
    map.assign (&fx, 2);
    map.startLearn (&fx);
    move (9);
    map.stopLearn (false);
    EXPECT_EQ (bindings(), "2=FX");

    // The audio thread saw no message while the learn was off; it must not reuse the old session's record.
    map.startLearn (&fx);
    // The new session starts from 2=FX, so this move yields 5=FX with nothing left over from
    // controller 9 of the earlier session.
    move (5);
    EXPECT_EQ (bindings(), "5=FX");
    map.stopLearn (true);
}

TEST_F (StateMidiMap, ControllerValueSetsTheNormalisedValue)
{
    map.assign (&delay1, 3);
    move (3, 64); // 64/127 of an enum with 16 items is item 8
    // The items read x1 to x16, so item 8 counted from zero shows as "x9", and 127 reaches the
    // last item, "x16".
    EXPECT_EQ (delay1.getText(), "x9");
    move (3, 127);
    EXPECT_EQ (delay1.getText(), "x16");

    map.assign (&shuffle, 4);
    move (4, 64);
    // For this continuous parameter the normalised value is the controller value over 127, here
    // about 0.504.
    EXPECT_FLOAT_EQ (shuffle.getNormalisedValue(), 64.0f / 127.0f);

    // Other messages and unbound controllers change nothing.
    map.handleController (juce::MidiMessage::noteOn (1, 4, (juce::uint8)100));
    map.handleController (juce::MidiMessage::pitchWheel (1, 0));
    move (5, 0);
    EXPECT_FLOAT_EQ (shuffle.getNormalisedValue(), 64.0f / 127.0f);
    EXPECT_EQ (delay1.getText(), "x16");

    // Any channel.
    map.handleController (juce::MidiMessage::controllerEvent (16, 4, 0));
    EXPECT_EQ (shuffle.getNormalisedValue(), 0.0f);
}

TEST_F (StateMidiMap, ElementListsControllersInOrderAndLoadsOnlyItsOwnMaps)
{
    map.assign (&shuffle, 7);
    map.assign (&fx, 1);
    // The element lists bindings by ascending controller, so FX on 1 comes before Shuffle on 7
    // although it was assigned later.
    auto element = map.createXml();
    EXPECT_EQ (element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<MidiControlMap name=\"Brixolan\"><assign CC=\"1\" param=\"FX\"/><assign CC=\"7\" param=\"Shuffle\"/>"
               "</MidiControlMap>");

    struct Case
    {
        const char* xml;
        bool accepted;
        const char* bindingsAfter;
    };

    // The cases run in order on one map. A refused document keeps the previous bindings; an
    // accepted one replaces them all. Names match regardless of case. The other root name is taken
    // when its application attribute matches, and an unknown root is refused. Out-of-range
    // controllers (128, -1), an unknown parameter and "Preset Save" are dropped, and an assign
    // without CC lands on controller 0. An empty map element is accepted and clears every binding.
    const Case cases[] = {
        {"<MidiControlMap name=\"brixolan\"><assign CC=\"20\" param=\"Shuffle\"/></MidiControlMap>",
         true,
         "20=Shuffle"},
        {"<MidiControlMap name=\"Other\"><assign CC=\"21\" param=\"FX\"/></MidiControlMap>", false, "20=Shuffle"},
        {"<MidiCCMap name=\"Other\" application=\"BRIXOLAN\"><assign CC=\"22\" param=\"FX\"/></MidiCCMap>",
         true,
         "22=FX"},
        {"<Other name=\"Brixolan\"><assign CC=\"23\" param=\"FX\"/></Other>", false, "22=FX"},
        {"<MidiControlMap name=\"Brixolan\">"
         "<assign CC=\"1\" param=\"Preset Save\"/><assign CC=\"128\" param=\"FX\"/>"
         "<assign CC=\"-1\" param=\"Shuffle\"/><assign CC=\"2\" param=\"Nothing\"/>"
         "<assign param=\"Tap 1 Delay\"/><assign CC=\"3\" param=\"Tap 2 Volume\"/></MidiControlMap>",
         true,
         "0=Tap 1 Delay 3=Tap 2 Volume"},
        {"<MidiControlMap name=\"Brixolan\"/>", true, ""},
    };

    for (const auto& c : cases)
    {
        auto xml = juce::parseXML (c.xml);
        ASSERT_NE (xml, nullptr) << c.xml;
        EXPECT_EQ (map.loadFromXml (xml.get()), c.accepted) << c.xml;
        EXPECT_EQ (bindings(), c.bindingsAfter) << c.xml;
    }

    EXPECT_FALSE (map.loadFromXml (nullptr));

    // A map without a name of its own takes any map element.
    MidiControlMap anonymous (parameters.manager);
    auto other = juce::parseXML ("<MidiControlMap name=\"Other\"><assign CC=\"9\" param=\"FX\"/></MidiControlMap>");
    EXPECT_TRUE (anonymous.loadFromXml (other.get()));
    EXPECT_EQ (anonymous.getController (&fx), 9);
}

TEST_F (StateMidiMap, FileRoundTripAndFailures)
{
    ScratchFolder scratch;
    // The prefix is lowercased into the extension: "BX" gives ".bxccmap".
    EXPECT_EQ (MidiControlMap::fileExtensionFor ("BX"), ".bxccmap");

    map.assign (&fx, 1);
    map.assign (&delay1, 74);
    map.assign (&volume2, 127);
    auto file = scratch / ("Live" + MidiControlMap::fileExtensionFor ("BX"));
    ASSERT_TRUE (map.saveToFile (file));
    // Saved files begin with the XML declaration followed by two CRLF line breaks.
    EXPECT_TRUE (bytesOf (file).startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<MidiControlMap"));

    MidiControlMap loaded (parameters.manager);
    loaded.setName ("Brixolan");
    // Shuffle on 5 is absent from the file, so the check below shows that loading replaced this
    // binding.
    loaded.assign (&shuffle, 5);
    ASSERT_TRUE (loaded.loadFromFile (file));
    for (int controller = 0; controller < MidiControlMap::numControllers; ++controller)
        EXPECT_EQ (loaded.getParameter (controller), map.getParameter (controller)) << controller;

    // Broken or missing files leave the map as it was.
    const char* broken[] = {"", "<MidiControlMap name=\"Brixolan\"><assign CC=\"3\" param=\"FX\"/>", "garbage"};
    // An empty file, an element that is never closed, and text that is not XML: each load fails,
    // and FX stays on controller 1.
    for (const auto* text : broken)
    {
        auto bad = scratch / "Bad.bxccmap";
        ASSERT_TRUE (bad.replaceWithText (text));
        EXPECT_FALSE (loaded.loadFromFile (bad)) << text;
        EXPECT_EQ (loaded.getController (&fx), 1) << text;
    }
    EXPECT_FALSE (loaded.loadFromFile (scratch / "Missing.bxccmap"));
    EXPECT_EQ (loaded.getController (&volume2), 127);

    // Saving where nothing can be written fails and keeps the old file.
    auto blocker = scratch / "blocker";
    ASSERT_TRUE (blocker.replaceWithText ("file"));
    // The parent path is a regular file, so nothing can be created below it.
    EXPECT_FALSE (map.saveToFile (blocker.getChildFile ("Live.bxccmap")));
    // FX is unbound first, so a save that went through would have changed the file; the reload
    // below still finds FX on 1.
    map.assign (&fx, -1);
    auto occupied = scratch / "Occupied.bxccmap";
    // A directory with a child stands at the target path, so the file cannot replace it.
    ASSERT_TRUE (occupied.getChildFile ("x").createDirectory());
    EXPECT_FALSE (map.saveToFile (occupied));
    EXPECT_TRUE (loaded.loadFromFile (file));
    EXPECT_EQ (loaded.getController (&fx), 1);
}

/*
 * Checks how ParameterManager builds parameters from an XML definitions document, how it
 * registers, looks up, sets, notifies and restores them, and the value curves of the common float
 * subtypes. The ParametersReader fixture keeps the document string and a TestManager side by side.
 * Its load wraps an entry list in the root element, builds the manager over that string and calls
 * loadDefinitions before any test looks something up. TestManager overrides two hooks: it counts
 * definitionsLoaded calls and reports one chosen index as locked, so tests can see the hook fire
 * and steer applyValues. Every manager also holds nine framework parameters from index 100000 up,
 * and the expected counts below add them.
 */
#include <gtest/gtest.h>

#include "parameters/ParameterManager.h"
#include "parameters/ValueFormat.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>

namespace
{
// Parameters every manager registers by itself, with no document (see FrameworkParameters).
// Expected counts are this plus the entries a document adds.
constexpr int numFrameworkParameters = 9;

std::string document (const std::string& body)
{
    // Wraps the entries in an XML declaration and the PluginParameters root, whose application
    // attribute the tests read back as "Test". The tests that feed broken documents build their
    // text without this helper.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PluginParameters application=\"Test\">\r\n" + body
           + "</PluginParameters>\r\n";
}

/** A manager reading a document held by the fixture (the manager keeps only a pointer to it). */
struct TestManager : ParameterManager
{
    // Hands over the string's buffer and length. The string must stay alive and unchanged for as
    // long as the manager reads from it.
    explicit TestManager (const std::string& text)
        : ParameterManager (text.data(), (int)text.size())
    {
    }

    // Lets tests assert the hook runs exactly once per loadDefinitions, including for documents
    // that declare nothing.
    void definitionsLoaded() override { ++definitionsLoadedCalls; }
    // With the default of -1 no registered parameter is locked, because entries with index -1 are
    // never created.
    bool isLocked (int index) const override { return index == lockedIndex; }

    int definitionsLoadedCalls = 0;
    int lockedIndex = -1;
};

struct ParametersReader : ::testing::Test
{
    // Builds a fresh manager for each call, so loops over cases never see parameters left from an
    // earlier case. text is assigned before the manager is built, so the new manager points at the
    // new document.
    TestManager& load (const std::string& body)
    {
        text = document (body);
        manager = std::make_unique<TestManager> (text);
        manager->loadDefinitions();
        return *manager;
    }

    std::string text;
    std::unique_ptr<TestManager> manager;
};
} // namespace

TEST_F (ParametersReader, AttributesOfEachType)
{
    // Entries without a type attribute become float parameters, as for indices 1, 2 and 12 to 14.
    // A subtype picks one of the curve classes in CommonFloatParameters.
    auto& m = load (R"(
        <param index="1" name="Float"/>
        <param index="2" name="Reversed" min="500" max="1" value="20"/>
        <param index="3" name="Int" type="int" value=" 42x"/>
        <param index="4" name="Percent" type="int" min="0" max="100" value="250"/>
        <param index="5" name="Text" type="string" value="  keep  me "/>
        <param index="6" name="Bool" type="bool" value="On"/>
        <param index="7" name="State" type="state" value="On"/>
        <param index="8" name="Logic" type="logic" value="1"/>
        <param index="9" name="Answer" type="answer" value="yes"/>
        <param index="10" name="Enum" type="enum" enum="Off;LP;BP;HP" value="BP"/>
        <param index="11" name="Note" type="note" value="C#5"/>
        <param index="12" name="Volume" subtype="OutputVolume" min="-320" max="12" value="0"/>
        <param index="13" name="Attack" subtype="AttDec1To500" min="1" max="500" value="20"/>
        <param index="14" name="Frequency" subtype="Freq2To22kHz" min="2" max="22000" value="22000"/>
    )");

    EXPECT_EQ (m.getApplicationName(), "Test");
    // All 14 entries are valid, so each adds one parameter.
    EXPECT_EQ (m.getNumParameters(), numFrameworkParameters + 14);
    EXPECT_EQ (m.definitionsLoadedCalls, 1);

    auto* plainFloat = dynamic_cast<FloatParameter*> (m.getParameter (1));
    ASSERT_NE (plainFloat, nullptr);
    // A float with no min, max or value gets the range 0..1 and starts at 0.
    EXPECT_EQ (plainFloat->getMinimum(), 0.0f);
    EXPECT_EQ (plainFloat->getMaximum(), 1.0f);
    EXPECT_EQ (plainFloat->getValue(), 0.0f);

    auto* reversed = dynamic_cast<FloatParameter*> (m.getParameter ("Reversed"));
    ASSERT_NE (reversed, nullptr);
    // min="500" max="1" are swapped into 1..500, so the value 20 stays unclamped.
    EXPECT_EQ (reversed->getMinimum(), 1.0f);
    EXPECT_EQ (reversed->getMaximum(), 500.0f);
    EXPECT_EQ (reversed->getValue(), 20.0f);

    auto* wideInt = dynamic_cast<IntParameter*> (m.getParameter (3));
    ASSERT_NE (wideInt, nullptr);
    // An int with no bounds spans the full int range. The value " 42x" is read as its leading
    // integer, 42.
    EXPECT_EQ (wideInt->getMinimum(), INT_MIN);
    EXPECT_EQ (wideInt->getMaximum(), INT_MAX);
    EXPECT_EQ (wideInt->getIntValue(), 42);
    // The value 250 is clamped to max="100".
    EXPECT_EQ (m.getIntValue (4), 100);

    // String values keep their leading, trailing and inner spaces exactly.
    EXPECT_EQ (m.getText (5), "  keep  me ");
    EXPECT_NE (dynamic_cast<StringParameter*> (m.getParameter (5)), nullptr);

    // Each row names the exact class expected and the text it reports. Bool reads "On" as false
    // because plain bool words are case-sensitive (see ParametersBool), while State accepts "On".
    const struct
    {
        int index;
        const std::type_info& type;
        const char* text;
    } typed[] = {
        {6, typeid (BoolParameter), "false"},
        {7, typeid (StateParameter), "On"},
        {8, typeid (LogicParameter), "1"},
        {9, typeid (AnswerParameter), "yes"},
        {10, typeid (EnumParameter), "BP"},
        {11, typeid (NoteParameter), "C#5"},
        {12, typeid (CommonFloatParameters::OutputVolume), "0"},
        {13, typeid (CommonFloatParameters::AttDec1To500), "20"},
        {14, typeid (CommonFloatParameters::Freq2To22kHz), "22000"},
    };

    for (const auto& t : typed)
    {
        auto* p = m.getParameter (t.index);
        ASSERT_NE (p, nullptr) << t.index;
        // Compares typeid, so a base class such as FloatParameter in place of a curve subclass
        // fails here.
        EXPECT_EQ (typeid (*p), t.type) << t.index;
        EXPECT_EQ (p->getText(), t.text) << t.index;
    }

    // Curve classes compute their initial normalised value with their own curve.
    EXPECT_NEAR (m.getParameter (12)->getNormalisedValue(), 0.5f, 1e-6f);
    // The attack curve puts 20 at 0.5 only to about 0.01 (see Landmarks), hence the looser
    // tolerance than for volume and frequency.
    EXPECT_NEAR (m.getParameter (13)->getNormalisedValue(), 0.5f, 1e-4f);
    EXPECT_NEAR (m.getParameter (14)->getNormalisedValue(), 1.0f, 1e-6f);
}

TEST_F (ParametersReader, FlagsUnitAndFormat)
{
    // Flag attributes take "yes", "True", "1", " yes" with a leading space, "t" and "Y" as true,
    // and "no", "0", "false" or an empty string as false. format="Integer" and a missing format
    // both give ValueFormat::plain.
    auto& m = load (R"(
        <param index="1" name="A" auto=" yes" meta="True" affectLatency="1" unit="Hz" format="crossfade"/>
        <param index="2" name="B" auto="no" meta="0" affectLatency="false" format="Integer"/>
        <param index="3" name="C" auto="" unit="" format="decimal.1-inf"/>
        <param index="4" name="D" auto="t" format="nanosMillisShort"/>
        <param index="5" name="E" auto="Y"/>
    )");

    const struct
    {
        int index;
        bool automatable, meta, latency;
        const char* unit;
        int format;
    } cases[] = {
        {1, true, true, true, "Hz", ValueFormat::crossfade},
        {2, false, false, false, "", ValueFormat::plain},
        {3, false, false, false, "", ValueFormat::decimal1Inf},
        {4, true, false, false, "", ValueFormat::nanosMillisShort},
        {5, true, false, false, "", ValueFormat::plain},
    };

    for (const auto& c : cases)
    {
        auto* p = m.getParameter (c.index);
        ASSERT_NE (p, nullptr) << c.index;
        EXPECT_EQ (p->isAutomatable(), c.automatable) << c.index;
        EXPECT_EQ (p->isMeta(), c.meta) << c.index;
        EXPECT_EQ (p->affectsLatency(), c.latency) << c.index;
        EXPECT_EQ (p->getUnit(), c.unit) << c.index;
        EXPECT_EQ (p->getValueFormat(), c.format) << c.index;
        // Loading from a document never installs a text formatter.
        EXPECT_EQ (p->getTextFormatter(), nullptr) << c.index;
    }
}

TEST_F (ParametersReader, RandomIntegerDefaultIsClampedTime)
{
    // The test accepts only the two ends of 0..100, so whatever number RANDOM produces is expected
    // to be clamped onto a bound.
    auto& m = load (R"(<param index="1" name="Seed" type="int" min="0" max="100" value="RANDOM"/>)");
    const auto value = m.getIntValue (1);
    EXPECT_TRUE (value == 0 || value == 100) << value;
}

TEST_F (ParametersReader, EntriesThatCreateNothing)
{
    // Each body is a single way of failing. The manager must then hold only the framework
    // parameters, and nothing named X.
    const struct
    {
        const char* what;
        const char* body;
    } cases[] = {
        {"no index", R"(<param name="X"/>)"},
        {"index -1", R"(<param index="-1" name="X"/>)"},
        {"no name", R"(<param index="1"/>)"},
        {"empty name", R"(<param index="1" name=""/>)"},
        {"type is case-sensitive", R"(<param index="1" name="X" type="Float"/>)"},
        {"unknown type", R"(<param index="1" name="X" type="double"/>)"},
        {"unknown subtype", R"(<param index="1" name="X" subtype="Decibels"/>)"},
        {"unknown element", R"(<parameter index="1" name="X"/>)"},
        {"param inside a param", R"(<foo><param index="1" name="X"/></foo>)"},
        {"element names are case-sensitive",
         R"(<Param index="1" name="X"/><group name="G"><PARAM index="2" name="X"/></group>)"},
    };

    // Only param elements at the top level or directly inside a group are read. Those inside
    // another element such as foo are not.
    for (const auto& c : cases)
    {
        auto& m = load (c.body);
        EXPECT_EQ (m.getNumParameters(), numFrameworkParameters) << c.what;
        EXPECT_EQ (m.getParameter ("X"), nullptr) << c.what;
    }
}

TEST_F (ParametersReader, DocumentsThatDeclareNothing)
{
    // Covers empty text, non-XML text, a root named Parameters, a lowercase root, a document cut
    // off after 90 characters, and a 64-byte buffer holding an embedded NUL.
    const std::string cases[] = {
        "",
        "not xml at all <<<",
        "<?xml version=\"1.0\"?><Parameters application=\"X\"><param index=\"1\" name=\"X\"/></Parameters>",
        "<?xml version=\"1.0\"?><pluginparameters><param index=\"1\" name=\"X\"/></pluginparameters>",
        document (R"(<param index="1" name="X"/>)").substr (0, 90), // cut inside the entry
        std::string ("<PluginParameters>\0<param index=\"1\" name=\"X\"/></PluginParameters>", 64),
    };

    for (const auto& body : cases)
    {
        // Reassigned before m is built, so m points at this case's bytes. m is destroyed at the
        // end of each iteration, before text changes again.
        text = body;
        TestManager m (text);
        m.loadDefinitions();
        EXPECT_EQ (m.getNumParameters(), numFrameworkParameters) << body;
        EXPECT_EQ (m.getApplicationName(), "") << body;
        // The hook still fires once when parsing fails, so subclasses can rely on it after every
        // load.
        EXPECT_EQ (m.definitionsLoadedCalls, 1) << body;
        // Only the framework's own group remains.
        EXPECT_EQ (m.getGroups().size(), 1u) << body;
    }

    // A null document with zero length is accepted and yields only the framework parameters.
    ParameterManager withoutDocument (nullptr, 0);
    withoutDocument.loadDefinitions();
    EXPECT_EQ (withoutDocument.getNumParameters(), numFrameworkParameters);
}

TEST_F (ParametersReader, FirstDeclarationOfAnIndexOrNameWins)
{
    // Only the first entry survives. The second index 5, the second name "First", index 100000
    // (taken by a framework parameter) and the name "Preset Name" (taken by a framework name) are
    // all dropped.
    auto& m = load (R"(
        <group name="G">
            <param index="5" name="First" type="int" min="0" max="10" value="3"/>
            <param index="5" name="Second"/>
            <param index="9" name="First"/>
            <param index="100000" name="Framework clash"/>
            <param index="6" name="Preset Name"/>
        </group>
    )");

    EXPECT_EQ (m.getNumParameters(), numFrameworkParameters + 1);
    EXPECT_EQ (m.getNameOf (5), "First");
    EXPECT_EQ (m.getIntValue (5), 3);
    EXPECT_EQ (m.getParameter ("Second"), nullptr);
    EXPECT_EQ (m.getParameter (9), nullptr);
    // Index 100000 still belongs to the framework parameter, not to the clashing entry.
    EXPECT_EQ (m.getNameOf (100000), "Preset Name");

    const auto groups = m.getGroups();
    ASSERT_EQ (groups.size(), 2u);
    EXPECT_EQ (groups[0].name, "G");
    EXPECT_EQ (groups[0].first, 5);
    // Ranges are half-open [first, end). 5..6 holds only index 5, and the dropped index 9 is not
    // counted.
    EXPECT_EQ (groups[0].end, 6) << "discarded entries do not widen the group";
}

TEST_F (ParametersReader, GroupsAreRecordedSortedWithTheirRegisteredRange)
{
    // Late holds 20 and 22, Early holds 3 and 1 (its -1 entry is dropped), Empty holds nothing
    // valid, and Loose sits outside any group.
    auto& m = load (R"(
        <group name="Late"><param index="20" name="L1"/><param index="22" name="L2"/></group>
        <group name="Empty"><param name="nameless index"/></group>
        <param index="15" name="Loose"/>
        <group name="Early"><param index="3" name="E1"/><param index="1" name="E2"/><param index="-1" name="E3"/></group>
    )");

    const auto groups = m.getGroups();
    ASSERT_EQ (groups.size(), 4u);

    // Groups come back sorted by first index. Early 1..4 covers 1 and 3, and Late 20..23 covers 20
    // and 22. The nine framework parameters give 100000..100009. Empty, with first = end =
    // INT_MAX, sorts last.
    const struct
    {
        const char* name;
        int first, end;
    } expected[] = {
        {"Early", 1, 4},
        {"Late", 20, 23},
        {"Common parameters", 100000, 100009},
        {"Empty", INT_MAX, INT_MAX},
    };

    for (size_t i = 0; i < groups.size(); ++i)
    {
        EXPECT_EQ (groups[i].name, expected[i].name) << i;
        EXPECT_EQ (groups[i].first, expected[i].first) << i;
        EXPECT_EQ (groups[i].end, expected[i].end) << i;
    }

    // A parameter outside any group is still registered; it just adds no group.
    EXPECT_NE (m.getParameter ("Loose"), nullptr);
}

//==============================================================================

TEST (ParametersManager, FrameworkParameters)
{
    ParameterManager m (nullptr, 0);

    const char* names[] = {"Preset Name",
                           "Settings",
                           "About",
                           "Preset Previous",
                           "Preset Next",
                           "Preset Browse",
                           "Preset Init",
                           "Preset Reload",
                           "Preset Save"};

    // The framework parameters sit at 100000 + i and are registered in this order before anything
    // else, so position i and index 100000 + i match.
    for (int i = 0; i < 9; ++i)
    {
        auto* p = m.getParameter (100000 + i);
        ASSERT_NE (p, nullptr) << i;
        EXPECT_EQ (p->getName(), names[i]);
        EXPECT_FALSE (p->isAutomatable());
        EXPECT_EQ (m.getParameterAt (i), p) << "registration order";
    }

    // The preset name parameter starts with the text "---".
    EXPECT_EQ (m.getText (100000), "---");
    EXPECT_FALSE (m.getParameter (100001)->getBoolValue());

    // Preset Save is not MIDI-assignable but Preset Previous is. Previous, Next and Save have no
    // value display, while the preset name does.
    EXPECT_FALSE (m.isMidiAssignable (*m.getParameter (100008)));
    EXPECT_TRUE (m.isMidiAssignable (*m.getParameter (100003)));
    for (int index : {100003, 100004, 100008})
        EXPECT_FALSE (m.hasValueDisplay (*m.getParameter (index))) << index;
    EXPECT_TRUE (m.hasValueDisplay (*m.getParameter (100000)));
    EXPECT_FALSE (m.isLocked (100000));
}

TEST (ParametersManager, RegistrationAndLookups)
{
    ParameterManager m (nullptr, 0);
    // The manager takes ownership once addParameter succeeds, so the test never deletes p.
    auto* p = new FloatParameter (1, "One", 0.0f, 10.0f, 2.0f);

    EXPECT_TRUE (m.addParameter (p));
    EXPECT_FALSE (m.addParameter (p)) << "already registered: refused and still owned by the manager";
    EXPECT_EQ (m.getParameter (1), p);
    // Refused because index 1 is taken; the next line is refused because the name "One" is taken.
    EXPECT_FALSE (m.addParameter (new FloatParameter (1, "Other", 0.0f, 1.0f, 0.0f)));
    EXPECT_FALSE (m.addParameter (new FloatParameter (2, "One", 0.0f, 1.0f, 0.0f)));
    EXPECT_EQ (m.getNumParameters(), numFrameworkParameters + 1);

    EXPECT_EQ (m.getParameter ("one"), nullptr) << "names are case-sensitive";
    EXPECT_EQ (m.getIndexOf ("One"), 1);
    EXPECT_EQ (m.getIndexOf ("Nobody"), -1);
    EXPECT_EQ (m.getNameOf (77), "");
    EXPECT_EQ (m.getParameterAt (-1), nullptr);
    EXPECT_EQ (m.getParameterAt (m.getNumParameters()), nullptr);

    EXPECT_EQ (m.getValue (1), 2.0f);
    EXPECT_EQ (m.getIntValue (1), 2);
    EXPECT_EQ (m.getText (1), "2");
    // 0.5 of the range 0..10 gives 5.
    m.setNormalisedValue (1, 0.5f);
    EXPECT_EQ (m.getValue (1), 5.0f);
    // A true bool moves a float to its maximum, 10.
    m.setBoolValue (1, true);
    EXPECT_EQ (m.getValue (1), 10.0f);
    m.setText (1, "7.5");
    EXPECT_EQ (m.getValue (1), 7.5f);

    // Unregistered indices: nothing set, neutral results.
    m.setText (77, "1");
    m.setNormalisedValue (77, 1.0f);
    m.setBoolValue (77, true);
    EXPECT_EQ (m.getValue (77), 0.0f);
    EXPECT_EQ (m.getIntValue (77), 0);
    EXPECT_EQ (m.getText (77), "");

    m.captureDefaultValues();
    // Defaults are stored as normalised values: 7.5 in 0..10 gives 0.75. An unregistered index
    // gives 0.
    EXPECT_FLOAT_EQ (m.getDefaultValue (1), 0.75f);
    EXPECT_EQ (m.getDefaultValue (77), 0.0f);
    m.setText (1, "0");
    EXPECT_FLOAT_EQ (m.getDefaultValue (1), 0.75f) << "defaults are a snapshot";
}

TEST (ParametersManager, SettersByIndexNotify)
{
    // Counts every change notification it receives, whatever the parameter.
    struct Counter : Parameter::Listener
    {
        void parameterChanged (Parameter&) override { ++count; }
        int count = 0;
    } counter;

    ParameterManager m (nullptr, 0);
    m.addParameter (new FloatParameter (1, "One", 0.0f, 10.0f, 0.0f));
    m.addListenerToAll (&counter);

    // Each of the four calls moves a value (0→3, 3→10, 10→0, "---"→"Init"), so each notifies once.
    // The last shows that addListenerToAll also covers framework parameters.
    m.setText (1, "3");
    m.setNormalisedValue (1, 1.0f);
    m.setBoolValue (1, false);
    m.setText (100000, "Init");
    EXPECT_EQ (counter.count, 4);

    m.removeListenerFromAll (&counter);
    m.setText (1, "4");
    EXPECT_EQ (counter.count, 4);
}

TEST (ParametersManager, ListenersByRange)
{
    struct Recorder : Parameter::Listener
    {
        void parameterChanged (Parameter& p) override { indices.add (p.getIndex()); }
        juce::Array<int> indices;
    } sync, async;

    ParameterManager m (nullptr, 0);
    for (int i = 0; i < 10; ++i)
        m.addParameter (new IntParameter (i, "P" + juce::String (i), 0, 10, 0));

    // Ranges are half-open: {2, 4} gives 2 and 3, and {8, 20} gives only 8 and 9 because nothing
    // is registered between 10 and 19. The last argument picks synchronous (true) or asynchronous
    // delivery.
    m.addListenerToRanges ({{2, 4}, {8, 20}}, &sync, true);
    m.addListenerToRanges ({{0, 1}}, &async, false);

    for (int i = 0; i < 10; ++i)
        m.setText (i, "5");
    m.setText (100000, "changed");

    EXPECT_EQ (sync.indices, juce::Array<int> ({2, 3, 8, 9}));
    EXPECT_TRUE (async.indices.isEmpty()) << "asynchronous listeners wait for the message loop";

    // Both recorders live on the stack, so they are removed before they go out of scope.
    m.removeListenerFromAll (&sync);
    m.removeAsyncListenerFromAll (&async);
}

TEST (ParametersManager, ApplyValuesHonoursRangesAndLocks)
{
    // All five are ints in 0..100 with no value, so each starts at 0.
    const auto text = document (R"(
        <param index="0" name="P0" type="int" min="0" max="100"/>
        <param index="15" name="P15" type="int" min="0" max="100"/>
        <param index="25" name="P25" type="int" min="0" max="100"/>
        <param index="171" name="P171" type="int" min="0" max="100"/>
        <param index="172" name="P172" type="int" min="0" max="100"/>
    )");

    // Stored texts by index. 500 is not registered and must be ignored. 100000 is left out of
    // every range below, so the preset name keeps "---".
    const ParameterManager::StoredValues values = {
        {0, "10"},
        {15, "11"},
        {25, "12"},
        {171, "13"},
        {172, "14"},
        {100000, "Preset"},
        {500, "1"},
    };

    const struct
    {
        const char* what;
        ParameterManager::IndexRanges ranges;
        int lockedIndex;
        int expected[5]; // values of 0, 15, 25, 171, 172 afterwards
    } cases[] = {
        {"no ranges", {}, -1, {0, 0, 0, 0, 0}},
        {"preset range", {{0, 172}}, -1, {10, 11, 12, 13, 0}},
        {"two ranges", {{0, 10}, {20, 30}}, -1, {10, 0, 12, 0, 0}},
        {"locked index", {{0, 172}}, 15, {10, 0, 12, 13, 0}},
        {"empty range", {{5, 5}}, -1, {0, 0, 0, 0, 0}},
    };

    for (const auto& c : cases)
    {
        // A fresh manager per case, so values set by an earlier case cannot leak in.
        TestManager m (text);
        m.loadDefinitions();
        m.lockedIndex = c.lockedIndex;
        m.applyValues (values, c.ranges);

        const int indices[] = {0, 15, 25, 171, 172};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (m.getIntValue (indices[i]), c.expected[i]) << c.what << ", index " << indices[i];
        EXPECT_EQ (m.getText (100000), "---") << c.what;
    }
}

//==============================================================================

TEST (ParametersCurves, Landmarks)
{
    // Each row builds a curve parameter, sets a normalised position and checks the plain value.
    // All the volume figures fit dB = 40·log10(2n); for example n = 0.25 gives 40·log10(0.5) ≈
    // -12.0412.
    const struct
    {
        const char* what;
        std::function<FloatParameter*()> make;
        float normalised, value, tolerance;
    } cases[] = {
        {"volume 0.5", [] { return new CommonFloatParameters::OutputVolume (1, "V", -320, 12, 0); }, 0.5f, 0.0f, 1e-4f},
        {"volume 0.25",
         [] { return new CommonFloatParameters::OutputVolume (1, "V", -320, 12, 0); },
         0.25f,
         -12.0412f,
         1e-3f},
        {"volume 1", [] { return new CommonFloatParameters::OutputVolume (1, "V", -320, 12, 0); }, 1.0f, 12.0f, 0.0f},
        {"volume 0", [] { return new CommonFloatParameters::OutputVolume (1, "V", -320, 12, 0); }, 0.0f, -320.0f, 0.0f},
        {"attack 0", [] { return new CommonFloatParameters::AttDec1To500 (1, "A", 1, 500, 1); }, 0.0f, 1.0f, 1e-4f},
        {"attack 0.5", [] { return new CommonFloatParameters::AttDec1To500 (1, "A", 1, 500, 1); }, 0.5f, 20.0f, 0.01f},
        {"attack 1", [] { return new CommonFloatParameters::AttDec1To500 (1, "A", 1, 500, 1); }, 1.0f, 500.0f, 0.05f},
        {"freq 0", [] { return new CommonFloatParameters::Freq2To22kHz (1, "F", 2, 22000, 2); }, 0.0f, 2.0f, 1e-4f},
        {"freq 0.5",
         [] { return new CommonFloatParameters::Freq2To22kHz (1, "F", 2, 22000, 2); },
         0.5f,
         2000.0f,
         10.0f},
        {"freq 1", [] { return new CommonFloatParameters::Freq2To22kHz (1, "F", 2, 22000, 2); }, 1.0f, 22000.0f, 0.01f},
    };

    for (const auto& c : cases)
    {
        // The factories return raw new objects, so ownership moves to the unique_ptr here.
        std::unique_ptr<FloatParameter> p (c.make());
        p->setNormalisedValue (c.normalised, false);
        EXPECT_NEAR (p->getValue(), c.value, c.tolerance) << c.what;

        // The inverse curve leads back to the same position.
        if (c.value > -320.0f && c.value < 12.0f)
        {
            EXPECT_NEAR (p->valueToNormalised (p->getValue()), c.normalised, 1e-4f) << c.what;
        }
    }

    CommonFloatParameters::OutputVolume volume (1, "V", -320, 12, 0);
    // Unlike getValue, normalisedToValue is not clamped to the maximum: 40·log10(2) ≈ 12.0412 dB
    // instead of 12.
    EXPECT_NEAR (volume.normalisedToValue (1.0f), 12.0412f, 1e-3f);
    EXPECT_NEAR (volume.valueToNormalised (-320.0f), 0.000000005f, 1e-10f);
    EXPECT_NEAR (volume.valueToNormalised (12.0f), 0.99763f, 1e-5f);

    // Values outside the curve's domain stay finite and at the bottom instead of turning into NaN.
    CommonFloatParameters::Freq2To22kHz lowFrequency (1, "F", 0, 22000, 0);
    EXPECT_EQ (lowFrequency.getNormalisedValue(), 0.0f);
    CommonFloatParameters::AttDec1To500 shortAttack (1, "A", 0, 500, 0);
    EXPECT_EQ (shortAttack.getNormalisedValue(), 0.0f);
}

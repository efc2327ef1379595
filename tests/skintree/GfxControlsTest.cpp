/*
 * Tests the graphic controls that skin markup builds from tags. It checks which class each tag
 * yields, how attributes and strip images set bounds, states and glyphs, how each control maps
 * parameter values to frames or text, and how mouse and keyboard input becomes actions or
 * parameter changes. Controls are built through buildControls and then shown in a host, so mouse
 * handling works. RecordingListener logs, in order, the callbacks the editor would receive.
 * Painted output is checked by rendering and reading frame numbers back from strip pixels with
 * frameOfPixel.
 */
#include "SkinTreeSupport.h"

#include "skin/widgets/GFXDisplay.h"
#include "skin/widgets/GFXMidiChannelDisplay.h"
#include "skin/widgets/GFXMultiStateButton.h"
#include "skin/widgets/GFXRocker.h"
#include "skin/widgets/NoteDisplay.h"
#include "skin/widgets/PatternNumberDisplay.h"
#include "skin/widgets/RoomVisualizer.h"
#include "skin/GuiAttributes.h"

using namespace skintree;
using packagetest::entry;

namespace
{
/** The editor's side of the element-configured controls: what they reported, in order. */
struct RecordingListener : GUIController::Listener
{
    // Events are appended in call order, and the tests compare them joined with commas.
    juce::StringArray events;

    void controllerDragStarted (GUIController&) override { events.add ("start"); }
    void controllerDragEnded (GUIController&) override { events.add ("end"); }
    bool controllerValueChanged (GUIController&) override
    {
        events.add ("value");
        // Always returns true. The tests only look at the recorded order.
        return true;
    }
    void controllerAction (GUIController&, int code) override { events.add ("action " + juce::String (code)); }
};

struct TextChangeCounter : GFXDisplay::TextListener
{
    // Shows that committing with Return reports one change and that Escape reports none.
    int changes = 0;
    void displayTextChanged (GFXDisplay&) override { ++changes; }
};

// Both sets include the left button, so each describes a left click with a key held.
const auto command = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier);
const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);

/** A key typed on the keyboard: its code and the character it produces. */
juce::KeyPress typed (char character) { return juce::KeyPress (character, {}, (juce::juce_wchar)character); }

// Builds the links block that connects a control to the parameter of this name. The name is
// inserted as is.
juce::String link (const char* parameterName)
{
    return "<links><link as=\"connectedTo\" param=\"" + juce::String (parameterName) + "\"/></links>";
}
} // namespace

struct GfxControlsTest : SkinTreeTest
{
    IntParameter* note = nullptr;
    IntParameter* pattern = nullptr;

    void SetUp() override
    {
        SkinTreeTest::SetUp();
        // The Note parameter spans 0 to 127 and starts at 60, which is the note the factory test
        // expects to see.
        note = add (new IntParameter (30, "Note", 0, 127, 60));
        // The Pattern parameter spans 0 to 200 and starts at 1.
        pattern = add (new IntParameter (31, "Pattern", 0, 200, 1));
    }

    /** The control an element builds, found by its name and shown (buttons only react while visible). */
    template <typename ComponentType>
    ComponentType* build (const juce::String& element, std::vector<PackageSigner::Entry> extra = {})
    {
        // Replacing the root destroys the controls from the previous build. Every test names its
        // control "c".
        root = buildControls (element, std::move (extra));
        auto* control = find<ComponentType> ("c");

        // A control that was not found is returned as null so the caller's ASSERT can stop the
        // test, and only a found control is shown.
        if (control != nullptr)
        {
            host.addAndMakeVisible (*root);
            // Showing the root does not make its children visible, so the control is made visible
            // as well.
            control->setVisible (true);
        }

        return control;
    }

    // The host is declared before the root, so the root and its controls are destroyed first.
    guitest::Host host{400, 300};
    std::unique_ptr<juce::Component> root;
};

TEST_F (GfxControlsTest, FactoryBuildsEveryElementConfiguredControlFromItsTag)
{
    // The tag "rocker", written in lower case, is expected to build nothing, which shows that tags
    // are matched exactly.
    root = buildControls ("<MultiStateButton name=\"msb\" x=\"1\" y=\"2\" w=\"20\" h=\"20\">" + link ("Gain")
                          + "</MultiStateButton>"
                            "<Display name=\"display\" w=\"60\" h=\"16\"/>"
                            "<DisplayFloat name=\"float\" w=\"60\" h=\"16\">"
                          + link ("Pan")
                          + "</DisplayFloat>"
                            "<Rocker name=\"rocker\" w=\"20\" h=\"40\"/>"
                            "<NoteDisplay name=\"note\" w=\"60\" h=\"20\">"
                          + link ("Note")
                          + "</NoteDisplay>"
                            "<PatternNumberDisplay name=\"pattern\" width=\"80\" height=\"20\"/>"
                            "<MidiChannelDisplay name=\"midi\" w=\"40\" h=\"20\"/>"
                            "<ModulationMatrix name=\"matrix\" w=\"300\" h=\"150\"/>"
                            "<rocker name=\"lower case\"/>");
    ASSERT_NE (root, nullptr);

    EXPECT_NE (find<GFXMultiStateButton> ("msb"), nullptr);
    // The x, y, w and h attributes set the bounds in the parent.
    EXPECT_EQ (find ("msb")->getBounds(), juce::Rectangle<int> (1, 2, 20, 20));
    EXPECT_EQ (find<GFXMultiStateButton> ("msb")->getConnectedParameter(), gain);
    EXPECT_NE (find<GFXDisplay> ("display"), nullptr);
    // A display with no linked parameter shows its own name.
    EXPECT_EQ (find<GFXDisplay> ("display")->getText(), "display");
    EXPECT_NE (find<GFXDisplayFloat> ("float"), nullptr);
    EXPECT_EQ (find<GFXDisplayFloat> ("float")->getText(), "0") << "refreshed from the connected parameter";
    EXPECT_NE (find<GFXRocker> ("rocker"), nullptr);
    EXPECT_EQ (find<NoteDisplay> ("note")->getNote(), 60);
    EXPECT_NE (find<PatternNumberDisplay> ("pattern"), nullptr);
    EXPECT_NE (find<GFXMidiChannelDisplay> ("midi"), nullptr);
    // The matrix is looked up only as a plain Component.
    EXPECT_NE (find ("matrix"), nullptr);
    EXPECT_EQ (find ("lower case"), nullptr);
}

TEST_F (GfxControlsTest, MultiStateButtonKeepsAtLeastTwoStatesAndFollowsItsParameter)
{
    struct Case
    {
        const char* states;
        int expected;
    };

    // An absent state count, or one below 2, is raised to 2. The values 3 and 5 are kept as given.
    for (auto& c : std::initializer_list<Case>{{nullptr, 2}, {"1", 2}, {"0", 2}, {"-3", 2}, {"3", 3}, {"5", 5}})
    {
        SCOPED_TRACE (c.states == nullptr ? "absent" : c.states);
        // In the absent case the attribute is left out entirely rather than set to an empty
        // string.
        const auto states = c.states == nullptr ? juce::String() : " states=\"" + juce::String (c.states) + "\"";
        auto* button = build<GFXMultiStateButton> ("<MultiStateButton name=\"c\" w=\"20\" h=\"20\"" + states + ">"
                                                   + link ("Gain") + "</MultiStateButton>");
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getNumStates(), c.expected);

        // The state is the parameter's value rounded onto the states.
        gain->setNormalisedValue (1.0f, false);
        // The refresh is called directly, so only the mapping from value to state is tested, not
        // how the control is notified.
        button->refreshFromParameter (*gain);
        EXPECT_EQ (button->getCurrentState(), c.expected - 1);
        gain->setNormalisedValue (0.2f, false);
        button->refreshFromParameter (*gain);
        // With 3 states, 0.2 × 2 + 0.5 = 0.9, which floors to state 0. With 5 states, 0.2 × 4 +
        // 0.5 = 1.3, which floors to state 1.
        EXPECT_EQ (button->getCurrentState(), (int)std::floor (0.2f * (float)(c.expected - 1) + 0.5f));
    }
}

TEST_F (GfxControlsTest, ThreeDimensionalButtonShowsThePressedFrameOfItsStateWhileHeld)
{
    // Mode is set before the build, so the button starts in state 1.
    mode->setIntValue (1, false);
    auto* button = build<GFXMultiStateButton> (
        "<MultiStateButton name=\"c\" style=\"3D\" states=\"3\"><gfx resource=\"msb.png\" framesNum=\"1\"/>"
            + link ("Mode") + "</MultiStateButton>",
        {entry ("msb.png", stripPng (24, 16, 6))});
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getFrameCount(), 6) << "two frames per state; framesNum is not used";
    // With no w or h attributes, the size comes from one 24 by 16 frame of the strip.
    EXPECT_EQ (button->getBounds().getWidth(), 24);
    EXPECT_EQ (button->getBounds().getHeight(), 16);
    EXPECT_EQ (button->getCurrentState(), 1);
    // In 3D style, the frame is the state times two, and the pressed frame is the one after it.
    // State 1 shows frame 2, and frame 3 while held.
    EXPECT_EQ (button->frameToShow(), 2);

    // Reads the frame that was actually painted at the centre, so drawing is checked as well as
    // frameToShow.
    const auto shownFrame = [&] { return frameOfPixel (guitest::render (*button).getPixelAt (12, 8)); };
    EXPECT_EQ (shownFrame(), 2);

    button->mouseDown (mouseAt (*button, {12.0f, 8.0f}));
    EXPECT_EQ (button->frameToShow(), 3);
    EXPECT_EQ (shownFrame(), 3);
    button->mouseUp (mouseAt (*button, {12.0f, 8.0f}));
    EXPECT_EQ (button->frameToShow(), 2);
}

TEST_F (GfxControlsTest, ClicksSendOnlyAssignedActionCodes)
{
    auto* button = build<GFXMultiStateButton> ("<MultiStateButton name=\"c\" w=\"20\" h=\"20\"/>");
    ASSERT_NE (button, nullptr);
    RecordingListener listener;
    // Qualified so that the listener is added to GUIController's list.
    button->GUIController::addListener (&listener);

    click (*button, {10.0f, 10.0f});
    EXPECT_TRUE (listener.events.isEmpty()) << "no code assigned";

    button->setAction ("onClick", 7);
    // Action names are case-sensitive, so code 99 is never sent.
    button->setAction ("onclick", 99);
    click (*button, {10.0f, 10.0f});
    click (*button, {10.0f, 10.0f}, command);
    button->setAction ("onClickWithCtrl", 8);
    click (*button, {10.0f, 10.0f}, command);
    click (*button, {10.0f, 10.0f}, shift);
    // Trace: plain gives 7; command with no Ctrl code falls back to 7; after 8 is assigned,
    // command gives 8; Shift gives nothing.
    EXPECT_EQ (listener.events.joinIntoString (","), "action 7,action 7,action 8")
        << "the command key falls back to the plain code; Shift is the editor's";
}

TEST_F (GfxControlsTest, RockerHalvesSendTheirCodesAndCommandClicksNeedTheirOwn)
{
    struct Case
    {
        const char* type;
        juce::Point<float> at;
        juce::ModifierKeys modifiers;
        const char* expected;
    };

    const auto plain = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    // In a 20 by 40 rocker, vertical halves split at y = 20, with the lower half being "less" (1)
    // and the upper half "more" (2). Horizontal halves split at x = 10, with the left half "less".
    // Command without a Ctrl code sends nothing here, unlike the multi-state button.
    for (auto& c : std::initializer_list<Case>{{"vertical", {10.0f, 30.0f}, plain, "action 1"},
                                               {"vertical", {10.0f, 5.0f}, plain, "action 2"},
                                               {"horizontal", {5.0f, 30.0f}, plain, "action 1"},
                                               {"horizontal", {15.0f, 30.0f}, plain, "action 2"},
                                               {"vertical", {10.0f, 30.0f}, command, ""},
                                               {"vertical", {10.0f, 5.0f}, command, ""},
                                               {"vertical", {10.0f, 30.0f}, shift, ""}})
    {
        SCOPED_TRACE (juce::String (c.type) + " " + c.at.toString());
        auto* rocker =
            build<GFXRocker> ("<Rocker name=\"c\" type=\"" + juce::String (c.type) + "\" w=\"20\" h=\"40\"/>");
        ASSERT_NE (rocker, nullptr);
        rocker->setAction ("onLessClick", 1);
        rocker->setAction ("onMoreClick", 2);
        RecordingListener listener;
        rocker->addListener (&listener);

        rocker->mouseDown (mouseAt (*rocker, c.at, c.modifiers));
        // The action is sent at the press, so it is checked before the release.
        EXPECT_EQ (listener.events.joinIntoString (","), c.expected);
        rocker->mouseUp (mouseAt (*rocker, c.at, c.modifiers));
        // The pressed half is cleared on release in every case.
        EXPECT_EQ (rocker->getPressedHalf(), GFXRocker::noHalf);
    }

    // With no type attribute, the upper half at y = 5 reads as the "more" half, the same as in the
    // vertical cases.
    auto* rocker = build<GFXRocker> ("<Rocker name=\"c\" w=\"20\" h=\"40\"/>");
    rocker->setAction ("onMoreClickWithCtrl", 12);
    RecordingListener listener;
    rocker->addListener (&listener);
    // Only the "more" half has a Ctrl code, and a command press there sends that code.
    rocker->mouseDown (mouseAt (*rocker, {10.0f, 5.0f}, command));
    EXPECT_EQ (rocker->getPressedHalf(), GFXRocker::moreHalf);
    EXPECT_EQ (listener.events.joinIntoString (","), "action 12");
}

TEST_F (GfxControlsTest, BitmapFontDisplayHasTheGlyphsItsImageHoldsAndAcceptsOnlyThose)
{
    // 8 x 320 with glyphs 10 high: 32 cells, two sets of 16, from the space to "/".
    auto* display = build<GFXDisplay> (
        "<Display name=\"c\" w=\"48\" h=\"10\"><gfx resource=\"glyphs.png\" fontHeight=\"10\"/></Display>",
        {entry ("glyphs.png", stripPng (8, 10, 32))});
    ASSERT_NE (display, nullptr);
    EXPECT_EQ (display->getGlyphCount(), 16);
    EXPECT_EQ (display->getFirstCharacter(), (juce::juce_wchar)' ');
    EXPECT_EQ (display->getLastCharacter(), (juce::juce_wchar)'/');
    // 48 pixels of width divided by 8-pixel glyphs gives 6 visible cells.
    EXPECT_EQ (display->getVisibleCharacterCount(), 6);

    TextChangeCounter counter;
    display->addTextListener (&counter);
    display->setText ({});
    // Gaining focus starts editing. Return ends it later.
    display->focusGained (juce::Component::focusChangedByMouseClick);

    // '0' and 'a' fall outside ' ' to '/' and are rejected, while '!', '#' and '/' give "!#/" with
    // the caret at 3. Left moves the caret to 2, and backspace removes '#', leaving "!/" with the
    // caret at 1.
    for (auto key : {typed ('0'),
                     typed ('a'),
                     typed ('!'),
                     typed ('#'),
                     typed ('/'),
                     juce::KeyPress (juce::KeyPress::leftKey),
                     juce::KeyPress (juce::KeyPress::backspaceKey)})
        display->keyPressed (key);

    EXPECT_EQ (display->getText(), "!/");
    EXPECT_EQ (display->getCaretPosition(), 1);

    // The cell under the caret comes from the second set while the caret is on: "/" is glyph 15, so cell 31.
    const auto image = guitest::render (*display);
    // '!' is glyph 1 and draws from the first set because the caret is not on it.
    EXPECT_EQ (frameOfPixel (image.getPixelAt (20, 5)), 1) << "'!' centred in 6 cells starts at x = 16";
    EXPECT_EQ (frameOfPixel (image.getPixelAt (28, 5)), 31);

    display->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (display->isEditing());
    // Return commits, and exactly one text change is reported for the whole edit.
    EXPECT_EQ (counter.changes, 1);

    // Escape restores the text as it was, so nobody hears of a change.
    display->focusGained (juce::Component::focusChangedByMouseClick);
    // '-' lies within ' ' to '/', so it is accepted and then thrown away by Escape.
    display->keyPressed (typed ('-'));
    display->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (display->getText(), "!/");
    EXPECT_EQ (counter.changes, 1);
}

TEST_F (GfxControlsTest, FloatDisplayKeepsItsDecimalPointFromEndingTheField)
{
    struct Case
    {
        float value;
        const char* expected;
    };

    // Four cells of 8 pixels.
    auto* display = build<GFXDisplayFloat> ("<DisplayFloat name=\"c\" w=\"32\" h=\"10\"><gfx resource=\"glyphs.png\" "
                                            "fontHeight=\"10\" firstASCII=\" \"/></DisplayFloat>",
                                            {entry ("glyphs.png", stripPng (8, 10, 128))});
    ASSERT_NE (display, nullptr);
    // A separate parameter, not linked to the display, is passed straight to refreshFromParameter,
    // so only the text formatting is tested.
    FloatParameter wide (99, "Wide", -1000.0f, 1000.0f, 0.0f);

    for (auto& c : std::initializer_list<Case>{{0.5f, "0.5"}, {123.5f, " 123.5"}, {12.25f, "12.25"}, {-1.5f, "-1.5"}})
    {
        wide.setValue (c.value, false);
        display->refreshFromParameter (wide);
        EXPECT_EQ (display->getText(), c.expected) << c.value;
    }
}

TEST_F (GfxControlsTest, MidiChannelDisplayShowsAllAndTheSixteenChannels)
{
    struct Case
    {
        double value;
        const char* text;
    };

    // The expectations match channel = value × 16 with 0 meaning ALL. For example, 0.02 × 16 =
    // 0.32 still shows ALL, and 0.5 × 16 = 8.
    for (auto& c : std::initializer_list<Case>{{0.0, "ALL"}, {0.02, "ALL"}, {1.0 / 16.0, "1"}, {0.5, "8"}, {1.0, "16"}})
        EXPECT_EQ (GFXMidiChannelDisplay::channelText (c.value), c.text) << c.value;

    auto* display =
        build<GFXMidiChannelDisplay> ("<MidiChannelDisplay name=\"c\"><gfx resource=\"ch.png\" framesNum=\"18\"/>"
                                          + link ("Gain") + "</MidiChannelDisplay>",
                                      {entry ("ch.png", stripPng (30, 16, 18))});
    ASSERT_NE (display, nullptr);
    // The width comes from one 30-pixel frame of the strip.
    EXPECT_EQ (display->getBounds().getWidth(), 30);
    gain->setNormalisedValue (1.0f, false);
    display->refreshFromParameter (*gain);
    // A full value shows the last of the 18 frames.
    EXPECT_EQ (display->frameToShow(), 17);
    display->setEnabled (false);
    // A disabled display shows frame 0 whatever its value is.
    EXPECT_EQ (display->frameToShow(), 0);
    display->setEnabled (true);

    // A user change writes the parameter inside its gesture and tells the editor.
    RecordingListener listener;
    display->GUIController::addListener (&listener);
    gain->setNormalisedValue (0.0f, false);
    display->refreshFromParameter (*gain);
    // A drag of 125 pixels upward from a value of 0 is expected to land near half of the range.
    dragFromTo (*display, {15.0f, 10.0f}, {15.0f, -115.0f});
    EXPECT_NEAR (gain->getNormalisedValue(), 0.5f, 0.01f);
    // The start must come first and the end last, with at least one value change between them.
    EXPECT_EQ (listener.events[0], "start");
    EXPECT_EQ (listener.events[listener.events.size() - 1], "end");
    EXPECT_TRUE (listener.events.contains ("value"));
}

TEST_F (GfxControlsTest, NoteDisplayMovesOneNotePerTwentyPixelsOfDrag)
{
    struct Case
    {
        int start;
        float dy;
        juce::ModifierKeys modifiers;
        int expected;
    };

    const auto plain = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    // One note per 20 pixels, counting only whole steps: −45 pixels gives +2, −19 gives none, and
    // +45 gives −2. The results stop at 127 and 0, and a Shift drag leaves the note alone.
    for (auto& c : std::initializer_list<Case>{{60, -45.0f, plain, 62},
                                               {60, -19.0f, plain, 60},
                                               {60, 45.0f, plain, 58},
                                               {126, -100.0f, plain, 127},
                                               {1, 100.0f, plain, 0},
                                               {60, -45.0f, shift, 60}})
    {
        SCOPED_TRACE (juce::String (c.start) + " by " + juce::String (c.dy));
        note->setIntValue (c.start, false);
        // The display is rebuilt after the note is set, so it starts from the case's value.
        auto* display = build<NoteDisplay> ("<NoteDisplay name=\"c\"><size width=\"60\" height=\"20\"/>" + link ("Note")
                                            + "</NoteDisplay>");
        ASSERT_NE (display, nullptr);
        dragFromTo (*display, {30.0f, 50.0f}, {30.0f, 50.0f + c.dy}, c.modifiers);
        EXPECT_EQ (display->getNote(), c.expected);
        EXPECT_EQ (note->getIntValue(), c.expected);
        // The drag must close the parameter's gesture.
        EXPECT_FALSE (note->isGestureActive());
    }
}

TEST_F (GfxControlsTest, NoteDisplayCellsShowLetterAccidentalAndOctave)
{
    auto* display = build<NoteDisplay> (
        "<NoteDisplay name=\"c\" x=\"5\" y=\"6\"><gfx><notes resource=\"notes.png\"/><tones resource=\"tones.png\"/>"
        "<octaves resource=\"octaves.png\"/></gfx>"
            + link ("Note") + "</NoteDisplay>",
        {entry ("notes.png", stripPng (12, 20, 9)),
         entry ("tones.png", stripPng (8, 20, 3)),
         entry ("octaves.png", stripPng (10, 20, 13))});
    ASSERT_NE (display, nullptr);
    // With no size given, the width is the sum of the three strip widths: 12 + 8 + 10 = 30. The
    // octave cell starts at 12 + 8 = 20.
    EXPECT_EQ (display->getBounds(), juce::Rectangle<int> (5, 6, 30, 20));
    EXPECT_EQ (display->getCellBounds (NoteDisplay::octaveCell).getX(), 20);

    struct Case
    {
        int note;
        int letter, accidental, octave;
        const char* text;
    };

    // Note 61 is 61 / 12 = octave 5, remainder 1, which is C#. Note 127 is octave 10, remainder 7,
    // which is G. Letter frames count C = 1 up to B = 7, sharp is accidental frame 2, and the
    // octave frame is the octave plus 1.
    for (auto& c : std::initializer_list<Case>{{0, 1, 1, 1, "C-0"},
                                               {61, 1, 2, 6, "C#5"},
                                               {71, 7, 1, 6, "B-5"},
                                               {127, 5, 1, 11, "G-10"}})
    {
        note->setIntValue (c.note, false);
        display->refreshFromParameter (*note);
        EXPECT_EQ (display->frameFor (NoteDisplay::letterCell), c.letter) << c.note;
        EXPECT_EQ (display->frameFor (NoteDisplay::accidentalCell), c.accidental) << c.note;
        EXPECT_EQ (display->frameFor (NoteDisplay::octaveCell), c.octave) << c.note;
        EXPECT_EQ (display->textFor (NoteDisplay::letterCell) + display->textFor (NoteDisplay::accidentalCell)
                       + display->textFor (NoteDisplay::octaveCell),
                   c.text);
    }

    const auto image = guitest::render (*display);
    // Pixel x = 25 lies in the octave cell, which spans 20 to 29.
    EXPECT_EQ (frameOfPixel (image.getPixelAt (25, 10)), 11) << "octave 10 of note 127";
    display->setEnabled (false);
    // A disabled display paints frame 0 in its cells.
    EXPECT_EQ (frameOfPixel (guitest::render (*display).getPixelAt (25, 10)), 0);
}

TEST_F (GfxControlsTest, PatternNumberDisplayNumbersByItsMode)
{
    struct Case
    {
        const char* attributes;
        int value;
        const char* text;
    };

    const auto textOf = [] (const PatternNumberDisplay& display)
    {
        juce::String text;

        for (auto frame : display.getDigitFrames())
            text << "[" << PatternNumberDisplay::frameText (frame) << "]";

        return text;
    };

    // Each case builds a new display after the value is set, so the digits come from its first
    // refresh.
    for (auto& c :
         std::initializer_list<Case>{{"", 12, "[P.][ ][1][2]"},
                                     {"", 40, "[P.][ ][1][6]"},
                                     {"mode=\"note\"", 61, "[C][#][ ][5]"},
                                     {"mode=\"note\"", 127, "[G][-][1][0]"},
                                     {"mode=\"bankAndSlot\"", 14, "[ ][1][ ][2]"},
                                     {"mode=\"bankAndSlot\"", 96, "[ ][7][1][2]"},
                                     {"mode=\"bankAndSlot\" slotMax=\"40\"", 17, "[ ][1][ ][1]"},
                                     {"mode=\"bankAndSlot\" slotMax=\"3\"", 5, "[ ][1][ ][1]"},
                                     {"mode=\"bankAndSlot\" bankAndSlotPatternMax=\"200\"", 200, "[1][6][ ][8]"}})
    {
        SCOPED_TRACE (juce::String (c.attributes) + " " + juce::String (c.value));
        pattern->setIntValue (c.value, false);
        auto* display = build<PatternNumberDisplay> ("<PatternNumberDisplay name=\"c\" width=\"80\" height=\"20\" "
                                                     + juce::String (c.attributes) + ">" + link ("Pattern")
                                                     + "</PatternNumberDisplay>");
        ASSERT_NE (display, nullptr);
        EXPECT_EQ (textOf (*display), c.text);
    }

    // With strips, each digit is its own component showing its frame.
    pattern->setIntValue (7, false);
    auto* display = build<PatternNumberDisplay> (
        "<PatternNumberDisplay name=\"c\" left=\"3\" top=\"4\" width=\"80\" height=\"20\">"
        "<gfx firstDigit=\"d_21.png\" secondDigit=\"d_21.png\" thirdDigit=\"d_21.png\" fourthDigit=\"d_21.png\"/>"
            + link ("Pattern") + "</PatternNumberDisplay>",
        {entry ("d_21.png", stripPng (20, 20, 21))});
    ASSERT_NE (display, nullptr);
    // The left, top, width and height attributes place the display.
    EXPECT_EQ (display->getBounds(), juce::Rectangle<int> (3, 4, 80, 20));
    const auto image = guitest::render (*display);
    EXPECT_EQ (frameOfPixel (image.getPixelAt (10, 10)), PatternNumberDisplay::patternMarkFrame);
    // The 80-pixel width holds four 20-pixel digits. x = 10 falls in the first digit, which shows
    // the pattern mark, and x = 70 falls in the last digit.
    EXPECT_EQ (frameOfPixel (image.getPixelAt (70, 10)), 1 + 7);
}

TEST_F (GfxControlsTest, AbsurdAttributesBuildControlsThatStillPaint)
{
    root = buildControls ("<MultiStateButton name=\"m\" w=\"-20\" h=\"99999999\" states=\"-7\" style=\"3d\"><gfx "
                          "resource=\"knob_0.png\"/></MultiStateButton>"
                          "<Rocker name=\"r\" type=\"Horizontal\" w=\"40\" h=\"20\"><gfx resource=\"lamp_3.png\" "
                          "framesNum=\"0\"/></Rocker>"
                          "<Display name=\"d\" w=\"80\" h=\"12\" caretColour=\"#FFFFFFFF\" backgroundColour=\"0x\">"
                          "<gfx resource=\"switch_4.png\" fontHeight=\"0\" firstASCII=\"\"/><gfx "
                          "resource=\"thumb.png\" fontHeight=\"6\" firstASCII=\"~\"/></Display>"
                          "<NoteDisplay name=\"n\"><size width=\"-3\" height=\"99999\"/><gfx><notes "
                          "resource=\"missing.png\"/><tones/></gfx></NoteDisplay>"
                          "<PatternNumberDisplay name=\"p\" width=\"3\" height=\"1\" mode=\"bankAndSlot\" "
                          "slotMax=\"-1\" bankAndSlotPatternMin=\"99\""
                          " bankAndSlotPatternMax=\"-99\">"
                          + link ("Pattern")
                          + "</PatternNumberDisplay>"
                            "<ModulationMatrix name=\"mm\" w=\"20\" h=\"10\"/>"
                            "<RoomVisualizer name=\"room\" w=\"100\" h=\"80\" roomWidthParam=\"Pattern\" "
                            "roomLengthParam=\"Pattern\" mic1XParam=\"Gain\""
                            " mic1YParam=\"Gain\" mic1Col=\"zz\"/>");
    ASSERT_NE (root, nullptr);

    // −7 states is raised to 2, and the style "3d" does not match exactly, so the button falls
    // back to 2D.
    EXPECT_EQ (find<GFXMultiStateButton> ("m")->getNumStates(), 2);
    EXPECT_EQ (find<GFXMultiStateButton> ("m")->getStyle(), GFXMultiStateButton::style2D) << "style names are exact";
    EXPECT_FALSE (find<GFXRocker> ("r")->isHorizontal()) << "type names are exact";
    EXPECT_EQ (find<GFXDisplay> ("d")->getGlyphCount(), 0) << "a 10 pixel image has no room for two 6 pixel sets";
    // A slotMax of −1 is expected to give 4 slots per bank.
    EXPECT_EQ (find<PatternNumberDisplay> ("p")->getSlotsPerBank(), 4);
    // The minimum of 99 and maximum of −99 are expected to come out ordered as −99 to 99.
    EXPECT_EQ (find<PatternNumberDisplay> ("p")->getModeRange(), juce::Range<int> (-99, 99));
    // The height of 99999 is kept within the attribute limit.
    EXPECT_LE (find ("n")->getHeight(), GuiAttributes::integerLimit);

    // A huge room at any zoom stays within what a component can be.
    pattern->setIntValue (200, false);
    auto* room = find<RoomVisualizer> ("room");
    // Pattern is linked as the room's width and length, so pushing its maximum of 200 and picking
    // the largest zoom gives the biggest view.
    room->getRoomView().parameterValueChanged (*pattern);
    room->getRoomView().setZoomIndex (RoomVisualizer::numZoomFactors - 1);
    EXPECT_LE (room->getRoomView().getWidth(), GuiAttributes::integerLimit);

    host.addAndMakeVisible (*root);
    // No assertion follows. Painting every absurd control must simply complete.
    guitest::render (host);
}

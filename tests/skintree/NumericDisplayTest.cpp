/*
 * Tests NumericDisplay: how a value is laid out as text with a sign column, blank leading zeros
 * and fixed decimals, and where the range and decimals come from, a parameter or the element's own
 * attributes. It also covers how a vertical drag over a digit, or the mouse wheel, edits the
 * value, and how edits reach the parameter as gestures and reach listeners. The last test loads
 * displays from a fuzzing corpus into a packaged skin and checks that their sizes stay bounded and
 * that the tree paints.
 */
#include "SkinTreeSupport.h"

#include "parameters/BrixolanParameterManager.h"
#include "parameters/ParameterTypes.h"
#include "skin/widgets/EnumDisplay.h"
#include "skin/widgets/NumericDisplay.h"

using namespace skintree;

namespace
{
// Counts callbacks from both listener interfaces that one object implements. The controller
// callback returns true every time, because the counter is already positive once incremented.
struct Changes : NumericDisplay::Listener, ParameterController::Listener
{
    void numericDisplayChanged (NumericDisplay&) override { ++display; }
    bool controllerValueChanged (ParameterController&) override { return ++controller > 0; }
    int display = 0, controller = 0;
};

/** A press at one x and a vertical drag by dy pixels (negative: upwards). */
void dragDigit (NumericDisplay& display,
                float x,
                float dy,
                juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier)
{
    // y is fixed at 5, so only x picks the digit under the press.
    const juce::Point<float> from (x, 5.0f);
    dragFromTo (display, from, from.translated (0.0f, dy), modifiers);
}
} // namespace

TEST_F (SkinTreeTest, NumericDisplayRendersSignColumnBlankLeadingZerosAndDecimals)
{
    struct Case
    {
        double minimum, maximum;
        int decimals;
        double value;
        const char* text;
        const char* shadow;
    };

    // The text has one character per column: a sign column only when the minimum is negative, then
    // the integer digits the larger bound needs, the point and the decimals. The shadow puts 8 in
    // every column. Leading zeros are blank except the units digit, and values are clamped (−20
    // shows −12.0, 105 shows 100). Reversed bounds work, and 9.99 at one decimal shows 9.9, not
    // 10.0, which would need a second integer digit.
    for (auto& c : std::initializer_list<Case>{{-12.0, 12.0, 1, -3.5, "- 3.5", "888.8"},
                                               {-12.0, 12.0, 1, 0.0, "  0.0", "888.8"},
                                               {-12.0, 12.0, 1, -20.0, "-12.0", "888.8"},
                                               {12.0, -12.0, 1, 11.96, " 12.0", "888.8"},
                                               {0.0, 999.0, 1, 5.2, "  5.2", "888.8"},
                                               {0.0, 100.0, 0, 7.0, "  7", "888"},
                                               {0.0, 100.0, 0, 105.0, "100", "888"},
                                               {0.0, 500.0, 2, 0.05, "  0.05", "888.88"},
                                               {0.0, 9.99, 1, 9.99, "9.9", "8.8"},
                                               {-5.0, 5.0, 0, 0.0, " 0", "88"},
                                               {0.0, 0.5, 3, 0.25, "0.250", "8.888"}})
    {
        NumericDisplay display ("n");
        display.setup (c.decimals, c.minimum, c.maximum);
        display.setValue (c.value, false);
        EXPECT_EQ (display.getValueText(), c.text) << c.minimum << ".." << c.maximum << " " << c.value;
        EXPECT_EQ (display.getShadowText(), c.shadow) << c.minimum << ".." << c.maximum;
    }

    // Width: sign, integer digits, point and decimals of the font; height: the font's, rounded up.
    NumericDisplay display ("n");
    display.setup (1, -12.0, 12.0);
    const auto& font = display.getFont();
    // Expected width for −12..12 at one decimal: a sign, two digits, the point and one decimal,
    // each measured in the display's font.
    const auto width = font.getStringWidthFloat ("-") + font.getStringWidthFloat ("99") + font.getStringWidthFloat (".")
                       + font.getStringWidthFloat ("9");
    EXPECT_EQ (display.getWidth(), (int)std::ceil (width));
    EXPECT_EQ (display.getHeight(), (int)std::ceil (font.getHeight()));
}

TEST_F (SkinTreeTest, NumericDisplayTakesRangeFromItsParameterOrFromTheDocument)
{
    auto* delay = new FloatParameter (20, "Delay", 1.0f, 500.0f, 120.0f);
    delay->setValueFormat (2);
    add (delay);
    auto* steps = add (new IntParameter (21, "Steps", -16, 16, 3));

    const auto root =
        buildControls ("<NumericDisplay name=\"delay\" param=\"Delay\"/>"
                       "<NumericDisplay name=\"steps\" param=\"Steps\" x=\"5\" y=\"6\"/>"
                       "<NumericDisplay name=\"free\" min=\"-12\" max=\"12.25\" continous=\"yes\" param=\"Power\"/>");
    auto* d = find<NumericDisplay> ("delay");
    auto* s = find<NumericDisplay> ("steps");
    auto* f = find<NumericDisplay> ("free");
    ASSERT_TRUE (d != nullptr && s != nullptr && f != nullptr);

    // setValueFormat(2) gives one decimal (see the table at the end), and 500 needs three integer
    // digits.
    EXPECT_EQ (d->getDecimals(), 1);
    EXPECT_EQ (d->getIntegerDigits(), 3);
    EXPECT_EQ (d->getValueText(), "120.0");

    EXPECT_EQ (s->getDecimals(), 0);
    EXPECT_EQ (s->getMinimum(), -16.0);
    // −16..16 gives a sign column and two digits, so 3 shows as two blanks and then 3.
    EXPECT_EQ (s->getValueText(), "  3");
    EXPECT_EQ (s->getPosition(), juce::Point<int> (5, 6));

    // A boolean parameter is refused: the element's range, the larger count of decimals, the minimum.
    EXPECT_EQ (f->getNumParameters(), 0);
    EXPECT_EQ (f->getDecimals(), 2);
    EXPECT_EQ (f->getMinimum(), -12.0);
    EXPECT_EQ (f->getMaximum(), 12.25);
    EXPECT_EQ (f->getValue(), -12.0);
    EXPECT_TRUE (f->isContinuous());

    // The display follows the parameter without writing back.
    steps->setIntValue (-7, true);
    guitest::pumpMessages();
    // −7 fills the sign column and leaves the tens blank.
    EXPECT_EQ (s->getValueText(), "- 7");

    struct FormatCase
    {
        int code, decimals;
    };

    // Expected decimals for each value-format code from 0 to 8.
    for (auto& c :
         std::initializer_list<FormatCase>{{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}, {5, 1}, {6, 2}, {7, 3}, {8, 0}})
        EXPECT_EQ (NumericDisplay::decimalsForValueFormat (c.code), c.decimals) << c.code;
}

TEST_F (SkinTreeTest, NumericDisplayDragsTheDigitUnderThePressOrUnitsWhenContinuous)
{
    // 0..999 with one decimal: hundreds, tens, units, tenths.
    NumericDisplay display ("n");
    // With a minimum of 0 there is no sign column, so the columns from the left are hundreds,
    // tens, units, the point and tenths.
    display.setup (1, 0.0, 999.0);
    const auto& font = display.getFont();
    const auto digit = font.getStringWidthFloat ("9");
    const auto pointEnd = 3 * digit + font.getStringWidthFloat (".");

    struct Case
    {
        float x, dy;
        bool continuous;
        double expected;
    };

    // Each 10 pixels of drag is one step of the digit under the press, rounded toward zero, so 15
    // down is −1. A press on the point edits tenths. Continuous mode steps units wherever the
    // press is, so 30 up is +3, and a huge drag clamps to 999.
    for (auto& c : std::initializer_list<Case>{{1.5f * digit, -25.0f, false, 420.0}, // tens, 25 pixels: 2 steps
                                               {0.5f * digit, -10.0f, false, 500.0},
                                               {2.5f * digit, -39.0f, false, 403.0},
                                               {pointEnd + 1.0f, -20.0f, false, 400.2},
                                               {pointEnd - 1.0f, 30.0f, false, 399.7}, // the point: tenths
                                               {1.5f * digit, 15.0f, false, 390.0},
                                               {0.5f * digit, -30.0f, true, 403.0},
                                               {pointEnd + 1.0f, -30.0f, true, 403.0},
                                               {0.5f * digit, -5000.0f, false, 999.0}})
    {
        display.setValue (400.0, false);
        display.setContinuous (c.continuous);
        dragDigit (display, c.x, c.dy);
        EXPECT_NEAR (display.getValue(), c.expected, 1e-9) << c.x << " " << c.dy << " " << c.continuous;
    }

    // A continuous drag of 30 pixels up from 40.0 gives 43.0.
    display.setup (1, 0.0, 100.0);
    display.setValue (40.0, false);
    display.setContinuous (true);
    dragDigit (display, 1.0f, -30.0f);
    EXPECT_DOUBLE_EQ (display.getValue(), 43.0);
}

TEST_F (SkinTreeTest, NumericDisplayWritesItsParameterInGesturesAndTellsItsListeners)
{
    auto* level = add (new IntParameter (20, "Level", 0, 200, 100));
    const auto root = buildControls ("<NumericDisplay name=\"n\" param=\"Level\"/>");
    auto& display = *find<NumericDisplay> ("n");
    Changes changes;
    // The casts pick the addListener overload for each interface, so one object hears both kinds
    // of change.
    display.addListener (static_cast<NumericDisplay::Listener*> (&changes));
    display.addListener (static_cast<ParameterController::Listener*> (&changes));

    struct Gestures : Parameter::Listener
    {
        void parameterChanged (Parameter&) override {}
        void parameterGestureBegan (Parameter&) override { ++began; }
        void parameterGestureEnded (Parameter&) override { ++ended; }
        int began = 0, ended = 0;
    } gestures;
    level->addListener (&gestures);

    dragDigit (display, 0.5f, -10.0f); // hundreds: +100
    EXPECT_EQ (level->getIntValue(), 200);
    EXPECT_EQ (gestures.began, 1);
    EXPECT_EQ (gestures.ended, 1);
    EXPECT_EQ (changes.display, 1);
    // One drag writes inside a single gesture; the controller callback may fire more than once, so
    // only a lower bound is checked.
    EXPECT_GE (changes.controller, 2);

    // The wheel steps by one, within the range.
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = -1.0f;
    // Wheel steps move by one: down to 199, then up to 200, and a third step is held at the
    // maximum. Each wheel step opens its own gesture, so 1 + 3 = 4.
    display.mouseWheelMove (mouseAt (display, {2.0f, 2.0f}, {}), wheel);
    EXPECT_EQ (level->getIntValue(), 199);
    wheel.deltaY = 1.0f;
    display.mouseWheelMove (mouseAt (display, {2.0f, 2.0f}, {}), wheel);
    display.mouseWheelMove (mouseAt (display, {2.0f, 2.0f}, {}), wheel);
    EXPECT_EQ (level->getIntValue(), 200);
    EXPECT_EQ (gestures.began, 4);

    // Parameter changes are shown, not reported.
    level->setIntValue (50, true);
    guitest::pumpMessages();
    EXPECT_EQ (display.getValue(), 50.0);
    // The count of 3 comes from the drag and the two wheel steps that moved the value; the clamped
    // step and this outside change add none.
    EXPECT_EQ (changes.display, 3);

    // Shift, the right button, read-only and disabled displays leave the value alone.
    dragDigit (display, 0.5f, -10.0f, juce::ModifierKeys::rightButtonModifier);
    dragDigit (display,
               0.5f,
               -10.0f,
               juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier));
    display.setReadOnly (true);
    dragDigit (display, 0.5f, -10.0f);
    display.mouseWheelMove (mouseAt (display, {2.0f, 2.0f}, {}), wheel);
    display.setReadOnly (false);
    display.setEnabled (false);
    dragDigit (display, 0.5f, -10.0f);
    EXPECT_EQ (level->getIntValue(), 50);
    // None of the refused edits opened a gesture.
    EXPECT_EQ (gestures.began, 4);

    level->removeListener (&gestures);
}

TEST_F (SkinTreeTest, DisplaysFromAbsurdElementsStayBoundedAndPaint)
{
    // The display elements of the GUI fuzzing corpus, with the product's parameters.
    const auto text = juce::File (BRIXOLAN_TEST_SOURCE_DIR)
                          .getChildFile ("fuzz/corpus/fuzz_gui/displays.xml")
                          .loadFileAsString()
                          .replace ("$VERSION", juce::String::toHexString (Skin::getCodeGuiVersion()));
    // The product's parameter definitions are loaded so the corpus elements bind to its
    // parameters; $VERSION in the corpus was filled with the code's GUI version in hex.
    BrixolanParameterManager product;
    product.loadDefinitions();
    const auto file = temp / "displays.q7rskin";
    PackageSkin shipped (packagetest::writePackage (file,
                                                    {packagetest::entry ("Main.q7rgui", text),
                                                     packagetest::entry ("button_4.png", stripPng (24, 16, 4)),
                                                     packagetest::entry ("knob_31.png", stripPng (32, 32, 31))}),
                         product);
    auto root = shipped.createRoot ({});
    ASSERT_NE (root, nullptr);

    auto* huge = shipped.findComponent<NumericDisplay> ("n2");
    ASSERT_NE (huge, nullptr);
    // n2 is an oversized element: its digits are capped at 15 in all and its text at 17
    // characters, which is a sign, a point and 15 digits.
    EXPECT_LE (huge->getIntegerDigits() + huge->getDecimals(), 15);
    EXPECT_LE (huge->getValueText().length(), 17);

    // More tiles in a row than frames: the picker is only as wide as its frames.
    guitest::Host host;
    host.addAndMakeVisible (*root);
    auto* picky = shipped.findComponent<EnumDisplay> ("k");
    ASSERT_NE (picky, nullptr);
    picky->openPicker();
    ASSERT_NE (picky->getPicker(), nullptr);
    // Expected width: 31 tiles, one per frame of knob_31.png, each 4 + 34 wide, plus 6.
    EXPECT_EQ (picky->getPicker()->getWidth(), 31 * (4 + 34) + 6);

    juce::Image image (juce::Image::ARGB, 64, 64, true);
    juce::Graphics g (image);
    // Painting the whole tree must finish for every corpus element before the picker is closed.
    root->paintEntireComponent (g, false);
    picky->closePicker();
}

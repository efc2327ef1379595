/*
 * Tests the text, preset name and enumeration displays built from skin XML. The tests cover how
 * each display reads its element, which parameters it accepts, how it sizes and paints itself in
 * both themes, and what mouse, wheel, menu and picker input does to its parameter and listeners.
 * The DisplayTest fixture adds an enumeration and a float with a unit, looks up the preset name
 * parameter, and its build method makes a fresh tree, hosts it and returns the first child.
 * Changes sent with notification are checked only after guitest::pumpMessages delivers them, and
 * listener order is checked as last registered first. One test writes rendered images into the
 * build directory.
 */
#include "SkinTreeSupport.h"

#include "parameters/ParameterTypes.h"
#include "skin/FontElement.h"
#include "skin/widgets/EnumDisplay.h"
#include "skin/widgets/TextDisplay.h"

using namespace skintree;
using packagetest::entry;

namespace
{
/** The text displays' fixture: an enumeration of three items, a value with a unit and the preset name. */
struct DisplayTest : SkinTreeTest
{
    EnumParameter* quality = nullptr;
    FloatParameter* delay = nullptr;
    Parameter* presetName = nullptr;

    void SetUp() override
    {
        SkinTreeTest::SetUp();
        // Quality has three items, Draft, Normal and High, and starts at Draft, index 0.
        quality = add (new EnumParameter (20, "Quality", "Draft;Normal;High", "Draft"));
        // Delay runs from 1 to 500 with a default of 100; the unit is appended to its text, giving
        // 100 ms.
        delay = new FloatParameter (21, "Delay", 1.0f, 500.0f, 100.0f);
        delay->setUnit (" ms");
        add (delay);
        presetName = parameters.getParameter ("Preset Name");
        // Every preset name test binds to this parameter, so a missing one stops the test here.
        ASSERT_NE (presetName, nullptr);
    }

    /** A tree from the controls, hosted like the editor hosts it (front windows, menus). */
    template <typename ComponentType>
    ComponentType& build (const juce::String& controls, std::vector<PackageSigner::Entry> extra = {})
    {
        // Each call replaces the previous root, so a display returned by an earlier call is meant
        // to be used only before the next build.
        root = buildControls (controls, std::move (extra));
        EXPECT_NE (root, nullptr);
        host.addAndMakeVisible (*root);
        // Only the first child is returned, so the wanted display must come first in the controls.
        auto* component = dynamic_cast<ComponentType*> (root->getChildComponent (0));
        EXPECT_NE (component, nullptr);
        return *component;
    }

    // Hosts the tree as the editor does, so pickers are shown in it and can be counted with
    // getNumShown.
    guitest::Host host{400, 300};
    std::unique_ptr<juce::Component> root;
};

/** Records the codes a preset name display reports, tagged with the listener's name. */
struct PresetListener : PresetNameDisplay::Listener
{
    PresetListener (juce::StringArray& l, juce::String n)
        : log (l)
        , name (n)
    {
    }

    void presetButtonClicked (PresetNameDisplay&, int code) override { log.add (name + " " + juce::String (code)); }

    juce::StringArray& log;
    juce::String name;
};

/** How many pixels of the image are close to the colour. */
int countPixels (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area = {})
{
    // Near matches count, so anti-aliased glyph edges are included; an empty area means the whole
    // image.
    if (area.isEmpty())
        area = image.getBounds();

    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (guitest::coloursNear (image.getPixelAt (x, y), colour, 40))
                ++count;

    return count;
}

/** Counts gestures as the host would see them. */
struct GestureCounter : Parameter::Listener
{
    void parameterChanged (Parameter&) override {}
    void parameterGestureBegan (Parameter&) override { ++began; }
    void parameterGestureEnded (Parameter&) override { ++ended; }
    int began = 0, ended = 0;
};

// A single notched vertical wheel step; a positive deltaY is wheel up.
juce::MouseWheelDetails wheel (float deltaY)
{
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    return details;
}
} // namespace

//==============================================================================
TEST_F (DisplayTest, TextDisplayReadsItsElementAndShowsTheValueWithItsUnit)
{
    auto& plain = build<TextDisplay> ("<TextDisplay name=\"t\" x=\"7\" y=\"9\"/>");
    // Defaults when the element gives none: 150 x 30, centredLeft, a 13-pixel font, a shadow of
    // 200 copies of one character, and no parameter.
    EXPECT_EQ (plain.getBounds(), juce::Rectangle<int> (7, 9, 150, 30));
    EXPECT_EQ (plain.getShadowText(), juce::String::repeatedString (juce::String::charToString (0xA5), 200));
    EXPECT_EQ (plain.getJustification(), juce::Justification::centredLeft);
    EXPECT_EQ (plain.getFont().getHeight(), 13.0f);
    EXPECT_EQ (plain.getNumParameters(), 0);

    auto& bound = build<TextDisplay> ("<TextDisplay name=\"t\" w=\"80\" h=\"0\" param=\"Delay\" shadow=\"888\""
                                      " justification=\"centred\" placeholder=\"none\"><font height=\"21.5\"/>"
                                      "</TextDisplay>");
    EXPECT_EQ (bound.getBounds(), juce::Rectangle<int> (0, 0, 150, 30)); // a zero height empties the size
    EXPECT_EQ (bound.getShadowText(), "888");
    EXPECT_EQ (bound.getJustification(), juce::Justification::centred);
    EXPECT_EQ (bound.getFont().getHeight(), 21.5f);
    // The bound float's text and unit show as soon as the display is built.
    EXPECT_EQ (bound.getText(), "100 ms");

    // The change is posted, so the text updates only after the messages are pumped.
    delay->setValue (250.0f, true);
    guitest::pumpMessages();
    EXPECT_EQ (bound.getText(), "250 ms");
}

TEST_F (DisplayTest, TextDisplayDrawsPlaceholderInTextColourOverRoundedBackground)
{
    auto& display = build<TextDisplay> ("<TextDisplay name=\"t\" w=\"120\" h=\"30\" placeholder=\"EMPTY\""
                                        " justification=\"centred\" txtCol=\"FFFF0000\" bkgCol=\"FF0000FF\""
                                        " shdCol=\"FF00FF00\" shadow=\"\"><font height=\"20\"/></TextDisplay>");
    auto image = guitest::render (display);

    // Pixel (60, 2) lies inside the rounded blue background, and (0, 0) lies in its cut corner.
    EXPECT_GT (countPixels (image, juce::Colours::red), 20); // the placeholder, in the text colour
    EXPECT_EQ (image.getPixelAt (60, 2), juce::Colour (0xFF0000FF));
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 128); // rounded corner

    // With a text the placeholder gives way; the shadow is drawn behind it in its own colour.
    display.setText ("I");
    display.setShadowText ("WWWWWW");
    image = guitest::render (display);
    // The six-letter shadow covers far more pixels than the single narrow letter, so lime must
    // outnumber red.
    EXPECT_GT (countPixels (image, juce::Colours::lime), 40);
    EXPECT_LT (countPixels (image, juce::Colours::red), countPixels (image, juce::Colours::lime));

    // Without colours of its own the text follows the theme.
    auto& themed = build<TextDisplay> ("<TextDisplay name=\"u\" w=\"120\" h=\"30\" placeholder=\"EMPTY\"/>");
    // A display without colours of its own must pick up the new theme without being rebuilt.
    theme->setTheme ("Dark");
    EXPECT_GT (countPixels (guitest::render (themed), theme->getColour (0)), 5);
}

//==============================================================================
TEST_F (DisplayTest, PresetNameArrowsAreLaidOutAndShownOnlyWhileHovered)
{
    auto& display = build<PresetNameDisplay> ("<PresetNameDisplay name=\"p\" x=\"10\" y=\"10\" w=\"304\" h=\"32\""
                                              " showPrevNext=\"yes\" param=\"Preset Name\"/>");
    // The flag bits match the reported codes: 1 previous, 2 next, 4 browse. Later tests use 8, 16
    // and 32 for the Save, Init and Reload menu items.
    EXPECT_EQ (display.getFlags(), 1 | 2 | 4);
    auto* previous = display.getPreviousButton();
    auto* next = display.getNextButton();
    ASSERT_NE (previous, nullptr);
    ASSERT_NE (next, nullptr);

    // Side int(32 * 0.85) = 27, inset int(5 * 0.5) = 2.
    EXPECT_EQ (next->getBounds(), juce::Rectangle<int> (277, 2, 27, 27));
    EXPECT_EQ (previous->getBounds(), juce::Rectangle<int> (248, 2, 27, 27));

    EXPECT_FALSE (previous->isVisible());
    // Hidden arrows leave the whole display for text.
    EXPECT_EQ (display.getTextArea(), display.getLocalBounds().toFloat());

    display.mouseEnter (mouseAt (display, {20.0f, 10.0f}));
    EXPECT_TRUE (previous->isVisible() && next->isVisible());
    // While hovered, the text stops a quarter of an arrow width before the previous button: 248 -
    // 6.75 = 241.25.
    EXPECT_EQ (display.getTextArea(), juce::Rectangle<float> (0.0f, 0.0f, 248.0f - 27.0f / 4.0f, 32.0f));

    display.mouseExit (mouseAt (display, {20.0f, 10.0f}));
    EXPECT_FALSE (previous->isVisible() || next->isVisible());

    // The arrows exist only while both arrow flags are set.
    display.setFlags (1 | 4);
    EXPECT_EQ (display.getPreviousButton(), nullptr);
    display.setFlags (3);
    EXPECT_NE (display.getPreviousButton(), nullptr);
}

TEST_F (DisplayTest, PresetNameReportsArrowsBrowseAndTheMenuChoiceToListenersLastFirst)
{
    auto& display = build<PresetNameDisplay> ("<PresetNameDisplay name=\"p\" w=\"200\" h=\"24\" showPrevNext=\"1\""
                                              " param=\"Preset Name\"/>");
    juce::StringArray log;
    PresetListener first (log, "first"), second (log, "second");
    display.addListener (&first);
    display.addListener (&second);
    // The repeated add of first is ignored, so first is heard once, after second.
    display.addListener (&first);

    // A plain click reports the browse code 4 to each listener.
    click (display, {10.0f, 10.0f});
    EXPECT_EQ (log.joinIntoString (","), "second 4,first 4");
    log.clear();

    display.getNextButton()->triggerClick();
    display.getPreviousButton()->triggerClick();
    guitest::pumpMessages();
    // Arrow clicks report next as 2 and previous as 1, in click order, each to the listeners last
    // registered first.
    EXPECT_EQ (log.joinIntoString (","), "second 2,first 2,second 1,first 1");
    display.removeListener (&second);
    log.clear();

    // Without menu flags Shift and the right button do nothing.
    click (display, {10.0f, 10.0f}, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (display.getMenu(), nullptr);

    // The editor's flags: the menu offers "Init" and "Reload", in that order; the choice is reported.
    display.setFlags (display.getFlags() | 16 | 32);
    click (display, {10.0f, 10.0f}, juce::ModifierKeys::rightButtonModifier);
    auto* menu = display.getMenu();
    ASSERT_NE (menu, nullptr);
    ASSERT_TRUE (menu->isShowing());
    ASSERT_EQ (menu->getNumItems(), 2);
    EXPECT_EQ (menu->getItem (0).text, "Init");
    EXPECT_EQ (menu->getItem (0).id, 16);
    EXPECT_EQ (menu->getItem (1).text, "Reload");
    EXPECT_EQ (menu->getItem (1).id, 32);
    EXPECT_TRUE (log.isEmpty()); // a menu press reports nothing by itself

    auto* shown = menu->getComponent();
    // Clicking the second item, Reload, reports its id 32; second was removed, so only first hears
    // it.
    shown->itemClicked (*shown->getLevel (0), 1);
    guitest::pumpMessages();
    EXPECT_EQ (log.joinIntoString (","), "first 32");
    log.clear();

    // Shift opens it too, with "Save" first when that flag is set; closing it unused reports 0.
    display.setFlags (4 | 8 | 16);
    click (display,
           {10.0f, 10.0f},
           juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier));
    ASSERT_NE (display.getMenu(), nullptr);
    EXPECT_EQ (display.getMenu()->getItem (0).text, "Save");
    EXPECT_EQ (display.getMenu()->getNumItems(), 2);
    // Escape dismisses the menu unused, which reports 0 once the result is delivered.
    display.getMenu()->getComponent()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    guitest::pumpMessages();
    EXPECT_EQ (log.joinIntoString (","), "first 0");

    // Without the browse flag a plain click reports nothing.
    log.clear();
    display.setFlags (0);
    click (display, {10.0f, 10.0f});
    EXPECT_TRUE (log.isEmpty());
    display.removeListener (&first);
}

TEST_F (DisplayTest, PresetNameAcceptsOnlyTextParameters)
{
    // Delay is a float, so the preset display stays unbound.
    auto& display = build<PresetNameDisplay> ("<PresetNameDisplay name=\"p\" param=\"Delay\"/>");
    EXPECT_EQ (display.getNumParameters(), 0);

    // The text is set before building and without notification, so the display must read it when
    // it binds.
    presetName->setText ("Dub Siren Echo", false);
    auto& named = build<PresetNameDisplay> ("<PresetNameDisplay name=\"q\" param=\"Preset Name\"/>");
    EXPECT_EQ (named.getText(), "Dub Siren Echo");
    // Without showPrevNext there are no arrows.
    EXPECT_EQ (named.getPreviousButton(), nullptr);
}

//==============================================================================
TEST_F (DisplayTest, EnumDisplayModesSizesAndPlaceholder)
{
    struct Case
    {
        const char* mode;
        int expected;
    };

    // Mode names must match exactly: the wrong case or an empty mode falls back to ComboBox, 0.
    // Only the slider mode, 2, makes a front slider.
    for (auto& c : std::initializer_list<Case>{{"ComboBox", 0},
                                               {"CyclicButton", 1},
                                               {"VerticalSlider", 2},
                                               {"cyclicbutton", 0},
                                               {"", 0}})
    {
        auto& display =
            build<EnumDisplay> ("<EnumDisplay name=\"e\" param=\"Quality\" mode=\"" + juce::String (c.mode) + "\"/>");
        EXPECT_EQ (display.getMode(), c.expected) << c.mode;
        EXPECT_EQ (display.getFrontSlider() != nullptr, c.expected == 2) << c.mode;
    }

    // Without an image: the widest of the items and the shadow, by the font height.
    auto& text = build<EnumDisplay> ("<EnumDisplay name=\"e\" param=\"Quality\"><font height=\"20\"/></EnumDisplay>");
    const auto& font = text.getFont();
    // Normal is the widest of Draft, Normal and High; the width is rounded up to whole pixels.
    EXPECT_EQ (text.getWidth(), (int)std::ceil (font.getStringWidthFloat ("Normal")));
    EXPECT_EQ (text.getHeight(), 20);

    auto& shadowed =
        build<EnumDisplay> ("<EnumDisplay name=\"e\" param=\"Quality\" shadow=\"8888888888888\"></EnumDisplay>");
    EXPECT_EQ (shadowed.getWidth(), (int)std::ceil (shadowed.getFont().getStringWidthFloat ("8888888888888")));
    EXPECT_EQ (shadowed.getHeight(), 15); // the default font

    // With an image: one frame's size.
    auto& pictured = build<EnumDisplay> ("<EnumDisplay name=\"e\" param=\"Quality\" img=\"button_4.png\"/>");
    // The display takes the size of one 30 x 20 frame of button_4.png.
    EXPECT_EQ (pictured.getLocalBounds(), juce::Rectangle<int> (0, 0, 30, 20));
    EXPECT_FALSE (pictured.isShowingPlaceholder());

    // Neither image nor parameter (a float does not count): the placeholder.
    auto& unbound = build<EnumDisplay> ("<EnumDisplay name=\"e\" param=\"Gain\"/>");
    EXPECT_TRUE (unbound.isShowingPlaceholder());
    EXPECT_EQ (unbound.getLocalBounds(), juce::Rectangle<int> (0, 0, 60, 60));
    click (unbound, {5.0f, 5.0f});
    EXPECT_EQ (unbound.getPicker(), nullptr);
}

TEST_F (DisplayTest, EnumDisplayCyclesAndWheelsWithinTheItems)
{
    auto& display = build<EnumDisplay> ("<EnumDisplay name=\"e\" param=\"Quality\" mode=\"CyclicButton\"/>");
    GestureCounter gestures;
    quality->addListener (&gestures);
    int userChanges = 0;
    struct Counter : ParameterController::Listener
    {
        int& count;
        explicit Counter (int& c)
            : count (c)
        {
        }
        // Counts user changes; the return value is always true.
        bool controllerValueChanged (ParameterController&) override { return ++count > 0; }
    } counter (userChanges);
    display.addListener (&counter);

    std::vector<int> seen;

    // From Draft, four clicks step to 1, then 2, wrap to 0, then 1; each click is one gesture and
    // one user change.
    for (int i = 0; i < 4; ++i)
    {
        click (display, {2.0f, 2.0f});
        seen.push_back (quality->getIntValue());
    }

    EXPECT_EQ (seen, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ (gestures.began, 4);
    EXPECT_EQ (gestures.ended, 4);
    EXPECT_EQ (userChanges, 4);

    // Shift and the right button are the editor's.
    click (display, {2.0f, 2.0f}, juce::ModifierKeys::rightButtonModifier);
    click (display,
           {2.0f, 2.0f},
           juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier));
    // Both editor clicks leave the value at 1, where the cycling ended.
    EXPECT_EQ (quality->getIntValue(), 1);

    // Wheel up selects the previous item, down the next; the ends hold.
    struct WheelCase
    {
        int from;
        float delta;
        int to;
    };

    // Up at the first item holds at 0, and up from 2 goes to 1. Any negative delta, even -0.5,
    // goes down one item. Down at the last item holds at 2, and a zero delta does nothing.
    for (auto& c :
         std::initializer_list<WheelCase>{{0, 1.0f, 0}, {2, 1.0f, 1}, {1, -0.5f, 2}, {2, -1.0f, 2}, {1, 0.0f, 1}})
    {
        quality->setIntValue (c.from, false);
        // The empty modifiers hold no button. The call below relies on mouseAt's default modifiers
        // to have one down.
        display.mouseWheelMove (mouseAt (display, {2.0f, 2.0f}, {}), wheel (c.delta));
        EXPECT_EQ (quality->getIntValue(), c.to) << c.from << " " << c.delta;
    }

    // No wheel while a button is down.
    quality->setIntValue (1, false);
    display.mouseWheelMove (mouseAt (display, {2.0f, 2.0f}), wheel (1.0f));
    EXPECT_EQ (quality->getIntValue(), 1);

    display.removeListener (&counter);
    quality->removeListener (&gestures);
}

TEST_F (DisplayTest, EnumDisplayFollowsItsParameterWithFrames)
{
    quality->setIntValue (2, false);
    auto& display = build<EnumDisplay> ("<EnumDisplay name=\"e\" param=\"Quality\" img=\"button_4.png\"/>");
    // Quality 2 was set before building, so the first render must already show frame 2.
    EXPECT_EQ (frameOfPixel (guitest::render (display).getPixelAt (5, 5)), 2);

    quality->setIntValue (0, true);
    guitest::pumpMessages();
    EXPECT_EQ (frameOfPixel (guitest::render (display).getPixelAt (5, 5)), 0);

    // Setting the frame writes through to the parameter and returns true.
    EXPECT_TRUE (display.setFrameIndex (1));
    EXPECT_EQ (quality->getIntValue(), 1);
    EXPECT_EQ (display.getFrameIndex(), 1);
}

TEST_F (DisplayTest, VerticalSliderModeDragsThroughTheItems)
{
    auto& display = build<EnumDisplay> ("<EnumDisplay name=\"e\" param=\"Quality\" mode=\"VerticalSlider\""
                                        " img=\"button_4.png\"/>");
    auto* slider = display.getFrontSlider();
    ASSERT_NE (slider, nullptr);
    // The slider covers the display and spans the item indices 0 to 2.
    EXPECT_EQ (slider->getBounds(), display.getLocalBounds());
    EXPECT_EQ (slider->getMaximum(), 2.0);

    GestureCounter gestures;
    quality->addListener (&gestures);
    // Dragging far above the slider clamps at the last item, within one gesture.
    dragFromTo (*slider, {10.0f, 15.0f}, {10.0f, -200.0f});
    EXPECT_EQ (quality->getIntValue(), 2);
    EXPECT_EQ (gestures.began, 1);
    EXPECT_EQ (gestures.ended, 1);

    // Shift belongs to the editor, so dragging down must not lower the value.
    dragFromTo (*slider,
                {10.0f, 15.0f},
                {10.0f, 300.0f},
                juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (quality->getIntValue(), 2);
    quality->removeListener (&gestures);
}

//==============================================================================
TEST_F (DisplayTest, PickerGeometryFollowsStripMarginRowsAndScale)
{
    // The expected sizes below are in unscaled pixels, although the GUI scale is 1.5.
    ScaledGUI::getInstance()->scale = 1.5f;
    auto& display = build<EnumDisplay> ("<EnumDisplay name=\"e\" param=\"Quality\" img=\"button_4.png\""
                                        " tilesInRow=\"3\"/>");
    quality->setIntValue (1, false);

    // Four 30 x 20 frames, margin 1: tiles of 32 x 22, three in a row, two rows.
    Picker picker (display, display.getStrip(), 1, 3, true);
    ASSERT_EQ (picker.getNumTiles(), 4);
    // Width: three 32-pixel tiles, 4 of spacing each, plus 6 for the frame, 114. Height: 36 for
    // the label band, two rows of 22 + 4, plus 6, 94.
    EXPECT_EQ (picker.getWidth(), 3 * 4 + 3 * 32 + 6);
    EXPECT_EQ (picker.getHeight(), 36 + (22 + 4) * 2 + 6);
    EXPECT_EQ (picker.getTileBounds (0), juce::Rectangle<int> (5, 5, 32, 22));
    // Tile 2 starts at 5 + 2 * (32 + 4) = 77; tile 3 opens the second row at 5 + 22 + 4 = 31.
    EXPECT_EQ (picker.getTileBounds (2), juce::Rectangle<int> (77, 5, 32, 22));
    EXPECT_EQ (picker.getTileBounds (3), juce::Rectangle<int> (5, 31, 32, 22));
    // The selection outlines the current item, tile 1 at x 41, one pixel larger on each side.
    EXPECT_EQ (picker.getSelectionBounds(), juce::Rectangle<float> (40.0f, 4.0f, 34.0f, 24.0f));

    // All in one row without values; the label band goes.
    Picker row (display, display.getStrip(), 2, 0, false);
    // Margin 2 gives 34 x 24 tiles, and zero per row puts all four in one row: 4 * 4 + 4 * 34 + 6
    // = 158 wide.
    EXPECT_EQ (row.getWidth(), 4 * 4 + 4 * 34 + 6);
    EXPECT_EQ (row.getHeight(), 24 + 4 + 6);

    // No frames: only the frame and the label band.
    ImageStrip empty;
    Picker none (display, empty, 1, 0, true);
    EXPECT_EQ (none.getNumTiles(), 0);
    // Only the 6 pixels of frame and the 36 of label band remain.
    EXPECT_EQ (none.getBounds(), juce::Rectangle<int> (0, 0, 6, 36 + 6));

    // The hover label sits 6 pixels below its tile, centred on it but inside the picker's 5-pixel edge.
    picker.setHoveredIndex (0);
    const auto label = picker.getLabelBounds();
    // Centred on tile 0 the label would start left of the edge, so it is pushed in to x 5.
    EXPECT_EQ (label.getX(), 5);
    EXPECT_EQ (label.getY(), 5 + 22 + 6);
    EXPECT_EQ (label.getHeight(), 27);
    picker.setHoveredIndex (1);
    EXPECT_EQ (picker.getLabelBounds().getCentreX(), picker.getTileBounds (1).getCentreX());
}

TEST_F (DisplayTest, PickerOpensCentredOnTheDisplayAndAClickChoosesAndCloses)
{
    auto& display = build<EnumDisplay> ("<EnumDisplay name=\"e\" x=\"150\" y=\"100\" param=\"Quality\""
                                        " img=\"button_4.png\" pickerImg=\"lamp_3.png\"/>");
    click (display, {5.0f, 5.0f});
    auto* picker = display.getPicker();
    ASSERT_NE (picker, nullptr);
    EXPECT_TRUE (host.isShown (*picker));
    EXPECT_EQ (picker->getNumTiles(), 3); // the picker strip wins over the display's own
    // The display is 30 x 20 at (150, 100), so its centre is (165, 110).
    EXPECT_EQ (picker->getBounds().getCentre(), juce::Point<int> (165, 110));

    // No wheel while the picker is open.
    display.mouseWheelMove (mouseAt (display, {2.0f, 2.0f}, {}), wheel (-1.0f));
    // A wheel down would select item 1; the open picker blocks it, leaving 0.
    EXPECT_EQ (quality->getIntValue(), 0);

    // Hovering a tile and clicking it.
    auto& tile = *picker->getTileButton (2).getParentComponent();
    tile.mouseEnter (mouseAt (tile, {2.0f, 2.0f}));
    EXPECT_EQ (picker->getHoveredIndex(), 2);
    picker->getTileButton (2).triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (quality->getIntValue(), 2);
    // Choosing a tile writes the value and closes the picker, leaving nothing shown in the host.
    EXPECT_EQ (display.getPicker(), nullptr);
    EXPECT_EQ (host.getNumShown(), 0);

    // An outside press closes it too.
    display.openPicker();
    ASSERT_NE (display.getPicker(), nullptr);
    guitest::pumpMessages(); // the press that opened it has been delivered
    // A press on the host, outside the picker, closes it.
    host.ownerPressed (&host);
    EXPECT_EQ (display.getPicker(), nullptr);
}

TEST_F (DisplayTest, GeneratedPickerStripShowsEachItemInItsBand)
{
    auto& display = build<EnumDisplay> ("<EnumDisplay name=\"e\" param=\"Quality\" txtCol=\"FFFFFF00\""
                                        " bkgCol=\"40102030\"><font height=\"18\"/></EnumDisplay>");
    // With no image of its own, the display generates a picker strip with one frame per item, each
    // the display's size.
    const auto& strip = display.getPickerStrip();
    ASSERT_EQ (strip.getNumFrames(), 3);
    EXPECT_EQ (strip.getFrameWidth(), display.getWidth());
    EXPECT_EQ (strip.getFrameHeight(), display.getHeight());

    for (int i = 0; i < 3; ++i)
    {
        const auto frame = strip.getFrame (i);
        EXPECT_EQ (frame.getPixelAt (0, 0), juce::Colour (0xFF102030)) << i; // background made opaque
        EXPECT_GT (countPixels (frame, juce::Colours::yellow), 5) << i;
    }

    // An absurd font would ask for a strip of many megabytes: its height is capped, its kerning still widens the
    // strip past the limit, so none is made, and the display still works.
    auto& huge = build<EnumDisplay> (
        "<EnumDisplay name=\"e\" param=\"Quality\"><font height=\"1000\" kerning=\"40\"/></EnumDisplay>");
    EXPECT_EQ (huge.getHeight(), (int)maxFontHeight);
    EXPECT_GT (huge.getWidth() * huge.getHeight() * 3, 1 << 20);
    EXPECT_FALSE (huge.getPickerStrip().hasImage());
    // With no strip the picker still opens, with no tiles.
    click (huge, {5.0f, 5.0f});
    ASSERT_NE (huge.getPicker(), nullptr);
    EXPECT_EQ (huge.getPicker()->getNumTiles(), 0);

    // A strip of its own or an image means no generated one.
    EXPECT_FALSE (build<EnumDisplay> ("<EnumDisplay name=\"e\" param=\"Quality\" img=\"button_4.png\"/>")
                      .getPickerStrip()
                      .hasImage());
    // getPickerStrip then returns the picker image, whose frames are 10 wide.
    EXPECT_EQ (build<EnumDisplay> ("<EnumDisplay name=\"e\" param=\"Quality\" pickerImg=\"lamp_3.png\"/>")
                   .getPickerStrip()
                   .getFrameWidth(),
               10);
}

//==============================================================================
TEST_F (DisplayTest, FactoryMakesTheDisplaysByExactTag)
{
    root = buildControls ("<TextDisplay name=\"a\"/><PresetNameDisplay name=\"b\"/><EnumDisplay name=\"c\"/>"
                          "<textdisplay name=\"d\"/><Enumdisplay name=\"e\"/>");
    EXPECT_NE (find<TextDisplay> ("a"), nullptr);
    EXPECT_NE (find<PresetNameDisplay> ("b"), nullptr);
    EXPECT_NE (find<EnumDisplay> ("c"), nullptr);
    // Tags match case-sensitively, so other spellings build nothing.
    EXPECT_EQ (find ("d"), nullptr);
    EXPECT_EQ (find ("e"), nullptr);
}

TEST_F (DisplayTest, DisplaysPaintInBothThemes)
{
    quality->setIntValue (1, false);
    presetName->setText ("Dub Siren Echo", false);
    delay->setValue (250.0f, false);

    const juce::String controls (
        "<TextDisplay name=\"plain\" x=\"10\" y=\"10\" w=\"180\" h=\"24\" param=\"Delay\"/>"
        "<TextDisplay name=\"boxed\" x=\"10\" y=\"44\" w=\"180\" h=\"24\" param=\"Delay\" justification=\"centred\""
        " bkgCol=\"FF20262E\" txtCol=\"FF7CFC9A\" shdCol=\"FF2C3A30\"><font height=\"18\"/></TextDisplay>"
        "<TextDisplay name=\"empty\" x=\"10\" y=\"78\" w=\"180\" h=\"24\" placeholder=\"No value\"/>"
        "<TextDisplay name=\"cut\" x=\"10\" y=\"112\" w=\"60\" h=\"24\" placeholder=\"A text far too long\"/>"
        "<PresetNameDisplay name=\"preset\" x=\"200\" y=\"10\" w=\"190\" h=\"28\" showPrevNext=\"1\""
        " param=\"Preset Name\" justification=\"centred\"/>"
        "<PresetNameDisplay name=\"presetBox\" x=\"200\" y=\"48\" w=\"190\" h=\"28\" showPrevNext=\"1\""
        " param=\"Preset Name\" bkgCol=\"FF30343A\" txtCol=\"FFE8E8E8\"/>"
        "<EnumDisplay name=\"white\" x=\"200\" y=\"90\" param=\"Quality\" bkgCol=\"FF2A2A2A\"/>"
        "<EnumDisplay name=\"picture\" x=\"270\" y=\"90\" param=\"Quality\" img=\"button_4.png\"/>"
        "<EnumDisplay name=\"unbound\" x=\"320\" y=\"90\"/>"
        "<EnumDisplay name=\"text\" x=\"120\" y=\"200\" param=\"Quality\" txtCol=\"FF000000\""
        " bkgCol=\"FFE0E0E0\"><font height=\"16\"/></EnumDisplay>");

    // On a panel of the theme's window colour, as a skin background would lie behind them.
    for (auto themeName : {"Light", "Dark"})
    {
        theme->setTheme (themeName);
        // The old tree is destroyed before the new one is built and hosted for this theme.
        root.reset();
        root = makeSkin ("<Panel name=\"root\" w=\"400\" h=\"260\" bkgCol=\"" + theme->getColour (9).toString()
                         + "\"><controls>" + controls + "</controls></Panel>")
                   .createRoot ({});
        ASSERT_NE (root, nullptr);
        host.setSize (400, 260);
        host.addAndMakeVisible (*root);
        auto* preset = find<PresetNameDisplay> ("preset");
        auto* presetBox = find<PresetNameDisplay> ("presetBox");
        ASSERT_NE (preset, nullptr);
        auto* display = find<EnumDisplay> ("text");
        // An open picker with a hovered item, and preset displays under the mouse, put every
        // transient part into the rendered image.
        display->openPicker();
        ASSERT_NE (display->getPicker(), nullptr);
        display->getPicker()->setHoveredIndex (2);

        for (auto* p : {preset, presetBox})
            p->mouseEnter (mouseAt (*p, {5.0f, 5.0f}));

        const auto image = guitest::render (host);
        const auto file = juce::File (BRIXOLAN_TEST_BUILD_DIR)
                              .getChildFile ("test-output/displays-" + juce::String (themeName) + ".png");
        file.getParentDirectory().createDirectory();
        // FileOutputStream appends to an existing file, so the old image is deleted first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);

        // The arrows show while hovered, in the display's text colour.
        const auto arrow = host.getLocalArea (presetBox->getNextButton(), presetBox->getNextButton()->getLocalBounds());
        // The area is taken in host coordinates, the same as the rendered image.
        EXPECT_GT (countPixels (image, juce::Colour (0xFFE8E8E8), arrow), 5);

        // The picker is closed before the next theme replaces the tree.
        display->closePicker();
    }
}

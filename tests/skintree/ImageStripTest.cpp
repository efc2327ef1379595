/*
 * Exercises the image-strip widgets of the skin tree: a frame count parsed from a resource name,
 * one shared image cut into frame windows, and parameter values turned into frame indices in
 * knobs, animations, switches, buttons, sliders, the mixer and the picture display. Most tests
 * build controls from a skin XML snippet through the SkinTreeTest fixture and locate them by name
 * with find. They then either set a parameter and pump messages so the widget catches up, or feed
 * synthetic mouse events and read the parameter back.
 */
#include "SkinTreeSupport.h"

#include "skin/widgets/ImgAnim.h"
#include "skin/widgets/ImgButton.h"
#include "skin/widgets/ImgKnob.h"
#include "skin/widgets/ImgMixer.h"
#include "skin/widgets/ImgPictureDisplay.h"
#include "skin/widgets/ImgSlider.h"
#include "skin/widgets/ImgSwitch.h"

#include <functional>

using namespace skintree;
using packagetest::entry;

// The count is the number after the last underscore of the file name, before the extension. A
// suffix that is not a plain positive integer, no suffix, or an empty name gives 1. An underscore
// in a folder name is not read, both slash kinds separate folders, and a number past the int range
// saturates at 2147483647.
TEST (ImageStripTest, FrameCountComesFromTheResourceName)
{
    struct Case
    {
        const char* name;
        int frames;
    };

    for (auto& c : std::initializer_list<Case>{{"knob_101.png", 101},
                                               {"knob_64.png", 64},
                                               {"knob_64x.png", 1},
                                               {"knob_0.png", 1},
                                               {"knob_-3.png", 1},
                                               {"button.png", 1},
                                               {"led_on.png", 1},
                                               {"skin_2/knob.png", 1},
                                               {"parts\\led_5.png", 5},
                                               {"fader_99999999999.png", 2147483647},
                                               {"", 1}})
        EXPECT_EQ (ImageStrip::frameCountFromName (c.name), c.frames) << c.name;
}

TEST (ImageStripTest, FramesAreWindowsOntoTheSharedStrip)
{
    juce::Image image (juce::Image::ARGB, 12, 50, true); // 3 frames of 16 rows, 2 rows never shown
    ImageStrip strip;
    // set reports whether anything changed: the first call with this image and count returns true,
    // the identical repeat returns false.
    EXPECT_TRUE (strip.set (image, 3));
    EXPECT_FALSE (strip.set (image, 3));
    // 50 rows over 3 frames gives 16 by integer division, so frame 2 covers rows 32 to 47.
    EXPECT_EQ (strip.getFrameHeight(), 16);
    EXPECT_EQ (strip.getFrame (2).getBounds(), juce::Rectangle<int> (0, 0, 12, 16));

    // Painting copies no pixels: a frame reads the strip's own memory.
    const auto lastFrame = strip.getFrame (5);
    // Index 5 is past the end and is expected to give frame 2, whose first row is 2 × 16 = 32. The
    // cast picks the read-only BitmapData constructor, and equal data pointers show the frame is a
    // window into the strip.
    const juce::Image::BitmapData whole (static_cast<const juce::Image&> (image), 0, 32, 12, 16);
    const juce::Image::BitmapData frame (lastFrame, 0, 0, 12, 16);
    EXPECT_EQ (whole.data, frame.data);

    // Proportion is index over (frames − 1): 1 / 2 = 0.5, and an index past the end is clamped to
    // 1.0.
    EXPECT_DOUBLE_EQ (strip.frameToProportion (1), 0.5);
    EXPECT_DOUBLE_EQ (strip.frameToProportion (7), 1.0);
    // Clearing with an empty image counts as a change, leaves no frames and makes every proportion
    // 0.
    EXPECT_TRUE (strip.set ({}, 3));
    EXPECT_EQ (strip.getNumFrames(), 0);
    EXPECT_DOUBLE_EQ (strip.frameToProportion (1), 0.0);
}

TEST_F (SkinTreeTest, KnobFramesFollowTheValue)
{
    gain->setNormalisedValue (0.5f, false);
    auto root = buildControls ("<ImgKnob name=\"x\" img=\"knob_64x.png\" param=\"Gain\"/>"
                               "<ImgKnob name=\"zero\" img=\"knob_0.png\" param=\"Gain\"/>"
                               "<ImgKnob name=\"none\" x=\"7\" img=\"missing_9.png\" param=\"Gain\"/>");

    // knob_64x and knob_0 both parse to one frame, so each knob shows the whole image, all 80 rows
    // high.
    for (auto name : {"x", "zero"})
    {
        auto* knob = find<ImgKnob> (name);
        EXPECT_EQ (knob->getNumFrames(), 1) << name;
        EXPECT_EQ (knob->getFrameIndex(), 0) << name;
        EXPECT_EQ (knob->getBounds().getHeight(), 80) << name; // the whole image is the one frame
    }

    // A missing image: a placeholder of the default size that still turns the parameter.
    auto* none = find<ImgKnob> ("none");
    EXPECT_TRUE (none->isShowingPlaceholder());
    EXPECT_EQ (none->getBounds(), juce::Rectangle<int> (7, 0, 60, 60));
    // Dragging 50 pixels up, from y = 100 to y = 50, moves gain from 0.5 to 0.7, about 0.004 per
    // pixel, even with no picture loaded.
    dragFromTo (*none, {30, 100}, {30, 50});
    EXPECT_NEAR (gain->getValue(), 0.7f, 1.0e-6);
}

TEST_F (SkinTreeTest, FrameChangesRepaintOnlyWhenTheIndexChanges)
{
    // Counts frameChanged calls while keeping the base behaviour, so the number of frame changes
    // can be checked.
    struct CountingAnim : ImgAnim
    {
        using ImgAnim::ImgAnim;
        void frameChanged() override
        {
            ++changes;
            ImgAnim::frameChanged();
        }
        int changes = 0;
    };

    makeSkin ("<Panel/>");
    ImageStrip strip;
    // 101 frames are parsed from the name, so value v maps to frame v × 100.
    // ValueTree::setProperty returns the tree, which lets the element be built inline.
    strip.loadFromSkin (*skin, juce::ValueTree ("X").setProperty ("img", "knob_101.png", nullptr), "img");
    CountingAnim anim ("meter", strip);
    EXPECT_EQ (anim.getBounds(), juce::Rectangle<int> (0, 0, 40, 40));
    anim.addParameter (gain);

    // 0.1, 0.101 and 0.104 all land on frame 10, and 0.2, 0.2 and 0.201 on frame 20, so six
    // changes are expected to give only two frame changes.
    for (auto value : {0.1f, 0.101f, 0.104f, 0.2f, 0.2f, 0.201f})
    {
        gain->setNormalisedValue (value, true);
        guitest::pumpMessages();
    }

    EXPECT_EQ (anim.changes, 2);
    EXPECT_EQ (anim.getFrameIndex(), 20);
}

TEST_F (SkinTreeTest, ThreePositionSwitchWithExtraFrame)
{
    // Four images, one of them the extra frame, leave three positions: the maximum is 2, and frame
    // 3 is kept for the disabled look.
    auto root = buildControls ("<ImgSwitch name=\"s\" img=\"switch_4.png\" style=\"Vertical\" imgHasExtraFrame=\"1\""
                               " param=\"Mode\"/>");
    auto* sw = find<ImgSwitch> ("s");
    ASSERT_NE (sw, nullptr);
    EXPECT_EQ (sw->getBounds(), juce::Rectangle<int> (0, 0, 20, 30));
    EXPECT_EQ (sw->getMaximum(), 2.0);

    for (int value : {0, 1, 2})
    {
        mode->setIntValue (value, true);
        guitest::pumpMessages();
        EXPECT_EQ (sw->getFrameIndex(), value);
    }

    // Disabling shows the extra frame; enabling again returns to the frame of the current value,
    // 2.
    sw->setEnabled (false);
    EXPECT_EQ (sw->getFrameIndex(), 3);
    sw->setEnabled (true);
    EXPECT_EQ (sw->getFrameIndex(), 2);

    // A click on the bottom end selects the first position (vertical: the top is the maximum).
    sw->mouseDown (mouseAt (*sw, {10, 29}));
    sw->mouseUp (mouseAt (*sw, {10, 29}));
    EXPECT_EQ (mode->getIntValue(), 0);
    EXPECT_EQ (sw->getFrameIndex(), 0);

    // A shift press on the top end, where a plain click would pick the maximum, leaves the value
    // at 0.
    sw->mouseDown (mouseAt (*sw, {10, 1}, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (mode->getIntValue(), 0);
}

TEST_F (SkinTreeTest, RotarySwitchUsesItsFrameRangeAndActiveZone)
{
    // imgFrames narrows the frames used: 3;2 gives [1, 2), and 9;9, beyond the four frames, is
    // expected to give [0, 3). The border value cuts 3 inactive pixels off each end.
    auto root = buildControls ("<ImgSwitch name=\"s\" img=\"switch_4.png\" imgFrames=\"3;2\" border=\"3;3\""
                               " param=\"Mode\"/><ImgSwitch name=\"t\" img=\"switch_4.png\" imgFrames=\"9;9\"/>");
    auto* sw = find<ImgSwitch> ("s");
    EXPECT_EQ (sw->getFrameRange(), juce::Range<int> (1, 2));
    EXPECT_EQ (find<ImgSwitch> ("t")->getFrameRange(), juce::Range<int> (0, 3));

    struct Case
    {
        int value, frame, previous, next, stepBack, stepForward;
    };

    // Values 1 and 2 both sit on frame 2, the end of the usable range, so the step helpers cannot
    // move past it.
    for (auto& c : std::initializer_list<Case>{{0, 1, 1, 2, 1, 2}, {1, 2, 1, 2, 2, 2}, {2, 2, 1, 2, 2, 2}})
    {
        mode->setIntValue (c.value, true);
        guitest::pumpMessages();
        EXPECT_EQ (sw->getFrameIndex(), c.frame) << c.value;
        EXPECT_EQ (sw->previousFrameIndex(), c.previous) << c.value;
        EXPECT_EQ (sw->nextFrameIndex(), c.next) << c.value;
        EXPECT_EQ (sw->stepBackIndex(), c.stepBack) << c.value;
        EXPECT_EQ (sw->stepForwardIndex(), c.stepForward) << c.value;
    }

    // 3 inactive pixels at both ends of a 30-pixel frame: the values spread over the 24 pixels between.
    EXPECT_NEAR (sw->proportionOfLengthToValue (0.05), 0.0, 1.0e-9);
    // Proportion 0.5 is pixel 15, and (15 − 3) / 24 = 0.5 of the active zone, which is value 1.
    // Proportion 0.05 is pixel 1.5, inside the low border, so value 0.
    EXPECT_NEAR (sw->proportionOfLengthToValue (0.5), 1.0, 1.0e-9);
    EXPECT_NEAR (sw->proportionOfLengthToValue (0.9), 2.0, 1.0e-9);
    // The inverse puts value 2 at the end of the active zone: (3 + 24) / 30 = 0.9.
    EXPECT_NEAR (sw->valueToProportionOfLength (2.0), 0.9, 1.0e-9);
}

TEST_F (SkinTreeTest, ButtonsShowAndWriteTheirState)
{
    // t2 is a two-frame toggle, t4 a four-frame toggle with no parameter, and m a momentary button
    // on the same Power parameter as t2.
    auto root = buildControls ("<ImgButton name=\"t2\" img=\"button_2.png\" toggle=\"1\" param=\"Power\"/>"
                               "<ImgButton name=\"t4\" img=\"button_4.png\" toggle=\"yes\"/>"
                               "<ImgButton name=\"m\" img=\"button_4.png\" param=\"Power\"/>");
    auto* t2 = find<ImgButton> ("t2");
    auto* t4 = find<ImgButton> ("t4");
    auto* m = find<ImgButton> ("m");

    click (*t2, {5, 5});
    EXPECT_TRUE (power->getBoolValue());
    EXPECT_EQ (t2->getFrameIndex(), 1);

    // The four-frame toggle shows frame 2 when on and frame 3 while pressed in that state. The
    // release turns it off at frame 0, and disabling it while off keeps frame 0.
    click (*t4, {5, 5});
    EXPECT_EQ (t4->getFrameIndex(), 2);
    t4->mouseDown (mouseAt (*t4, {5, 5}));
    EXPECT_EQ (t4->getFrameIndex(), 3);
    t4->mouseUp (mouseAt (*t4, {5, 5}));
    EXPECT_EQ (t4->getFrameIndex(), 0);
    t4->setEnabled (false);
    EXPECT_EQ (t4->getFrameIndex(), 0);

    // The momentary button holds its parameter true exactly while it is pressed.
    power->setBoolValue (false, true);
    guitest::pumpMessages();
    m->mouseDown (mouseAt (*m, {5, 5}));
    EXPECT_TRUE (power->getBoolValue());
    EXPECT_EQ (m->getFrameIndex(), 1);
    m->mouseUp (mouseAt (*m, {5, 5}));
    EXPECT_FALSE (power->getBoolValue());
    EXPECT_EQ (m->getFrameIndex(), 0);

    // The parameter shows through; a shifted press is the editor's.
    power->setBoolValue (true, true);
    guitest::pumpMessages();
    EXPECT_EQ (m->getFrameIndex(), 1);
    EXPECT_TRUE (t2->getToggleState());
    power->setBoolValue (false, true);
    guitest::pumpMessages();
    t2->mouseDown (mouseAt (*t2, {5, 5}, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    t2->mouseUp (mouseAt (*t2, {5, 5}, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_FALSE (power->getBoolValue());
}

TEST_F (SkinTreeTest, AMomentaryButtonWritesOnlyWhenTheUserPressesAndReleasesIt)
{
    auto root = buildControls ("<ImgButton name=\"m\" img=\"button_2.png\" param=\"Power\"/>");
    auto* m = find<ImgButton> ("m");
    root->setVisible (true);
    m->setVisible (true);

    // Automation holds the value true; the button shows it pressed.
    power->setBoolValue (true, true);
    guitest::pumpMessages();
    ASSERT_EQ (m->getFrameIndex(), 1);

    // Hover, visibility, enabling and focus change the button's state but write nothing.
    juce::Component& component = *m;
    // Each entry pairs a label for the failure message with an action that changes hover,
    // visibility, enabled state or focus without a user press.
    const std::pair<const char*, std::function<void()>> touches[] = {
        {"mouse enter",
         [&] {
             component.mouseEnter (mouseAt (*m, {5, 5}, {}));
         }},
        {"mouse exit",
         [&] {
             component.mouseExit (mouseAt (*m, {50, 50}, {}));
         }},
        {"hidden", [&] { m->setVisible (false); }},
        {"shown", [&] { m->setVisible (true); }},
        {"disabled", [&] { m->setEnabled (false); }},
        {"enabled", [&] { m->setEnabled (true); }},
        {"focus lost", [&] { component.focusLost (juce::Component::focusChangedDirectly); }},
        {"a skin installed around it",
         [&]
         {
             root->setVisible (false);
             root->setVisible (true);
         }},
    };

    // Power must still be true after every action, so none of these changes made the momentary
    // button release its parameter.
    for (const auto& [name, touch] : touches)
    {
        touch();
        guitest::pumpMessages();
        EXPECT_TRUE (power->getBoolValue()) << name;
    }

    EXPECT_EQ (m->getFrameIndex(), 1);

    // The user's own press and release do write.
    power->setBoolValue (false, true);
    guitest::pumpMessages();
    // Clearing Power from outside moves the button back to frame 0 before the real press.
    EXPECT_EQ (m->getFrameIndex(), 0);
    m->mouseDown (mouseAt (*m, {5, 5}));
    EXPECT_TRUE (power->getBoolValue());
    m->mouseUp (mouseAt (*m, {5, 5}));
    EXPECT_FALSE (power->getBoolValue());
}

TEST_F (SkinTreeTest, SliderDrawsItsThumbAndStepsThroughIntegerParameters)
{
    // Diagonal is expected to become a vertical linear slider. The thumb sets the cross size, 20
    // wide upright and 10 high when horizontal; p has no thumb and shows a placeholder.
    auto root =
        buildControls ("<ImgSlider name=\"v\" x=\"3\" thumb=\"thumb.png\" h=\"110\" style=\"Diagonal\""
                       " param=\"Gain\"/>"
                       "<ImgSlider name=\"h\" thumb=\"thumb.png\" w=\"90\" style=\"Horizontal\" param=\"Mode\"/>"
                       "<ImgSlider name=\"p\" w=\"90\" style=\"Horizontal\"/>");
    auto* vertical = find<ImgSlider> ("v");
    auto* horizontal = find<ImgSlider> ("h");
    EXPECT_EQ (vertical->getBounds(), juce::Rectangle<int> (3, 0, 20, 110));
    EXPECT_EQ (vertical->getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (horizontal->getBounds(), juce::Rectangle<int> (0, 0, 90, 10));
    EXPECT_TRUE (find<ImgSlider> ("p")->isShowingPlaceholder());

    // A click jumps to the mouse: the track is inset by half the thumb (5 pixels) at each end.
    vertical->mouseDown (mouseAt (*vertical, {10, 55}));
    vertical->mouseUp (mouseAt (*vertical, {10, 55}));
    // On the 110-pixel slider the track runs from y = 5 to y = 105, so y = 55 gives (105 − 55) /
    // 100 = 0.5. The expected frame count equals the 110-pixel length.
    EXPECT_NEAR (gain->getValue(), 0.5f, 0.01f);
    EXPECT_EQ (vertical->getNumFrames(), 110);

    const auto image = guitest::render (*vertical);
    EXPECT_EQ (frameOfPixel (image.getPixelAt (10, 55)), 0); // the thumb, centred on the value
    EXPECT_EQ (image.getPixelAt (10, 20).getAlpha(), 0);     // no track

    // Mode is an integer parameter with three values, so the slider has 3 frames, and a click at x
    // = 85 of 90 lands on value 2.
    EXPECT_TRUE (horizontal->isIntegerMode());
    EXPECT_EQ (horizontal->getNumFrames(), 3);
    horizontal->mouseDown (mouseAt (*horizontal, {85, 5}));
    horizontal->mouseUp (mouseAt (*horizontal, {85, 5}));
    EXPECT_EQ (mode->getIntValue(), 2);
    EXPECT_EQ (horizontal->getFrameIndex(), 2);
}

TEST_F (SkinTreeTest, MixerSweepsTheColumnsItPasses)
{
    const auto mixer =
        "<ImgMixer name=\"mix\" w=\"200\" borderGaps=\"1\" slider=\"fader_101.png\" display=\"lamp_3.png\">"
        "<parameters><param name=\"Level 1\"/><param name=\"Level 2\"/><param name=\"Level 3\"/>"
        "<param name=\"Level 4\"/><param name=\"Level 5\"/><param name=\"Level 6\"/>"
        "<param name=\"Level 7\"/><param name=\"Level 8\"/></parameters></ImgMixer>";
    // Columns 0 to 7 are backed by parameters 10 to 17 of the fixture.
    const auto level = [this] (int column) { return parameters.getParameter (10 + column)->getNormalisedValue(); };

    // The sweep runs twice, plain and with Alt, and each run resets column k to 0.1 × k and
    // rebuilds the controls.
    for (bool alt : {false, true})
    {
        for (int column = 0; column < 8; ++column)
            parameters.getParameter (10 + column)->setNormalisedValue (0.1f * (float)column, true);

        auto root = buildControls (mixer);
        auto* mix = find<ImgMixer> ("mix");
        ASSERT_NE (mix, nullptr);
        // Eight columns take 80 pixels, leaving 120 / 9 ≈ 13.3 per gap, so column 1 starts after
        // two gaps and one column: 26.7 + 10 ≈ 37.
        EXPECT_EQ (mix->getBounds(), juce::Rectangle<int> (0, 0, 200, 68));
        EXPECT_EQ (mix->getColumn (1)->getX(), 37); // borderGaps: gap (200 - 80) / 9 before the first too
        EXPECT_EQ (mix->getDisplay (7)->getY(), 60);
        // Column 3 starts at 0.3, which is frame 30 of the 101-frame fader strip.
        EXPECT_EQ (mix->getColumn (3)->getFrameIndex(), 30);

        const auto modifiers = juce::ModifierKeys::leftButtonModifier | (alt ? juce::ModifierKeys::altModifier : 0);
        // A drag from x = 30 to x = 160 crosses columns 1 to 6 only, so columns 0 and 7 keep 0.0
        // and 0.7.
        dragFromTo (mix->getMasterSlider(), {30, 15}, {160, 15}, modifiers);
        // A plain sweep writes the master's value into each column it crosses; with Alt each one
        // is expected to take 0.1, the starting level of column 1.
        const auto swept = alt ? 0.1f : (float)mix->getMasterSlider().getValue();

        EXPECT_FLOAT_EQ (level (0), 0.0f) << alt;
        for (int column = 1; column <= 6; ++column)
            EXPECT_FLOAT_EQ (level (column), swept) << alt << " " << column;
        EXPECT_FLOAT_EQ (level (7), 0.7f) << alt;

        guitest::pumpMessages();
        // After pumping, the last swept column shows the frame for its new level, and its
        // parameter has no gesture left open.
        EXPECT_EQ (mix->getColumn (6)->getFrameIndex(), juce::roundToInt (swept * 100)) << alt;
        EXPECT_FALSE (parameters.getParameter (16)->isGestureActive());
    }
}

TEST_F (SkinTreeTest, PictureDisplayShowsTheSelectedPicture)
{
    // missing.png has no entry, so only two pictures remain, named without folder or extension.
    // The lamp strip is supplied under its backslash path.
    auto root =
        buildControls ("<ImgPictureDisplay name=\"pics\" w=\"40\" h=\"40\"><pictures><picture file=\"knob_64.png\"/>"
                       "<picture file=\"missing.png\"/><picture file=\"parts\\lamp_3.png\"/></pictures>"
                       "</ImgPictureDisplay><ImgPictureDisplay name=\"empty\" w=\"20\" h=\"20\"/>",
                       {entry ("parts\\lamp_3.png", stripPng (10, 8, 3))});
    auto* pics = find<ImgPictureDisplay> ("pics");
    EXPECT_EQ (pics->getPictureNames().joinIntoString (","), "knob_64,lamp_3");
    EXPECT_EQ (pics->getNumFrames(), 2);
    // An index past the end is clamped to the last picture and reported as a change; asking again
    // for that picture returns false.
    EXPECT_TRUE (pics->setFrameIndex (7));
    EXPECT_EQ (pics->getFrameIndex(), 1);
    EXPECT_FALSE (pics->setFrameIndex (1));

    auto* empty = find<ImgPictureDisplay> ("empty");
    // With no pictures no index can be set, and painting fills the area with the expected flat
    // colour.
    EXPECT_FALSE (empty->setFrameIndex (1));
    EXPECT_EQ (guitest::render (*empty).getPixelAt (0, 10), juce::Colour (0xFF808080));
}

TEST_F (SkinTreeTest, BenderAndWheelSpringBackWhenReleased)
{
    auto root = buildControls ("<PitchBender name=\"bend\"/><ModWheel name=\"wheel\"/>");
    auto* bend = find<PitchBender> ("bend");
    auto* wheel = find<ModWheel> ("wheel");
    ASSERT_NE (bend, nullptr);
    ASSERT_NE (wheel, nullptr);
    EXPECT_EQ (bend->getMinimum(), -1.0);

    // Shift or the right button at the release does not keep them from springing back.
    const juce::ModifierKeys releases[] = {juce::ModifierKeys::leftButtonModifier,
                                           juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier,
                                           juce::ModifierKeys::rightButtonModifier};

    // The same 100-pixel upward drag gives 0.8 on the bender and 0.4 on the wheel. Each release,
    // whatever its modifiers, must return both to 0.
    for (auto* knob : {static_cast<ImgKnob*> (bend), static_cast<ImgKnob*> (wheel)})
    {
        for (const auto release : releases)
        {
            knob->mouseDown (mouseAt (*knob, {30, 100}));
            knob->mouseDrag (mouseAt (*knob, {30, 0}, juce::ModifierKeys::leftButtonModifier, {30, 100}, true));
            EXPECT_NEAR (knob->getValue(), knob == bend ? 0.8 : 0.4, 1.0e-9);
            knob->mouseUp (mouseAt (*knob, {30, 0}, release, {30, 100}, true));
            EXPECT_EQ (knob->getValue(), 0.0) << release.getRawFlags();
        }
    }
}

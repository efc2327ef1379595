/*
 * These tests cover the special widgets: the room visualizer, the modulation matrix with its
 * toolbar and slider, and the toolbar toggle button. The fixture adds the room's parameters, and
 * buildRoom builds a RoomVisualizer from attributes that name parameters. Room tests bind by those
 * names, then check the drawn objects, the zoom steps, and mouse drags that write positions and
 * angles back to the parameters. Matrix tests click toolbar buttons and pump messages before
 * reading the rows.
 */
#include "SkinTreeSupport.h"

#include "skin/widgets/ModulationMatrixComponent.h"
#include "skin/widgets/RoomVisualizer.h"

using namespace skintree;

// Extends the base fixture with room parameters whose ids 40 to 45 do not clash with the base set.
struct SpecialControlsTest : SkinTreeTest
{
    FloatParameter *roomWidth = nullptr, *roomLength = nullptr;
    FloatParameter *micX = nullptr, *micY = nullptr, *micAngle = nullptr, *speakerAngle = nullptr;

    void SetUp() override
    {
        SkinTreeTest::SetUp();
        roomWidth = add (new FloatParameter (40, "Room Width", 1.0f, 50.0f, 8.0f));
        roomLength = add (new FloatParameter (41, "Room Length", 1.0f, 50.0f, 6.0f));
        micX = add (new FloatParameter (42, "Mic X", 0.0f, 1.0f, 0.25f));
        micY = add (new FloatParameter (43, "Mic Y", 0.0f, 1.0f, 0.5f));
        micAngle = add (new FloatParameter (44, "Mic Angle", -180.0f, 180.0f, 0.0f));
        speakerAngle = add (new FloatParameter (45, "Speaker Angle", 0.0f, 360.0f, 0.0f));
    }

    // Returns null if the document built no RoomVisualizer named room.
    RoomVisualizer* buildRoom (const juce::String& attributes)
    {
        root =
            buildControls ("<RoomVisualizer name=\"room\" x=\"10\" y=\"20\" w=\"400\" h=\"300\" " + attributes + "/>");
        return find<RoomVisualizer> ("room");
    }

    // Owns the built tree, so it outlives buildRoom; a local unique_ptr would destroy the room on
    // return.
    std::unique_ptr<juce::Component> root;
};

TEST_F (SpecialControlsTest, RoomFollowsItsParametersWithTheDefaultColoursOfItsObjects)
{
    // spk2AngleParam names a parameter the manager lacks, and spk1Col overrides the colour of the
    // first speaker.
    auto* room = buildRoom ("roomWidthParam=\"Room Width\" roomLengthParam=\"Room Length\" mic1XParam=\"Mic X\""
                            " mic1YParam=\"Mic Y\" mic1AngleParam=\"Mic Angle\" spk2AngleParam=\"Nothing\""
                            " spk1Col=\"FF0000FF\"");
    ASSERT_NE (room, nullptr);
    EXPECT_EQ (room->getBounds(), juce::Rectangle<int> (10, 20, 400, 300));
    auto& view = room->getRoomView();
    EXPECT_EQ (room->getViewport().getViewedComponent(), &view);
    // The size text shows width then length, two decimals each, from the defaults 8 and 6.
    EXPECT_EQ (view.getSizeText(), juce::String (juce::CharPointer_UTF8 ("8.00 \xc3\x97 6.00")));

    // Object 0 is the first mic. Mic X and Y span 0..1, so its position equals the parameter
    // values 0.25 and 0.5.
    auto& mic1 = view.getObject (0);
    EXPECT_EQ (mic1.label, "M1");
    EXPECT_FLOAT_EQ (mic1.x, 0.25f);
    EXPECT_FLOAT_EQ (mic1.y, 0.5f);
    EXPECT_EQ (mic1.angleParameter, micAngle);
    EXPECT_EQ (view.getObject (3).angleParameter, nullptr) << "a name the manager does not know binds nothing";

    struct ColourCase
    {
        int object;
        const char* label;
        bool speaker;
        juce::uint32 argb;
    };

    // Objects are stored as M1, M2, S1, S2. The second mic and second speaker use alpha 0x66, and
    // the first speaker takes the colour given by spk1Col.
    for (auto& c : std::initializer_list<ColourCase>{{0, "M1", false, 0xFF008000},
                                                     {1, "M2", false, 0x66008000},
                                                     {2, "S1", true, 0xFF0000FF},
                                                     {3, "S2", true, 0x66FF0000}})
    {
        EXPECT_EQ (view.getObject (c.object).label, c.label);
        EXPECT_EQ (view.getObject (c.object).speaker, c.speaker) << c.label;
        EXPECT_EQ (view.getObject (c.object).colour.getARGB(), c.argb) << c.label;
    }

    // Parameter changes arrive asynchronously and move the drawing.
    roomWidth->setValue (12.5f, true);
    micX->setValue (0.75f, true);
    guitest::pumpMessages();
    EXPECT_EQ (view.getSizeText(), juce::String (juce::CharPointer_UTF8 ("12.50 \xc3\x97 6.00")));
    EXPECT_FLOAT_EQ (mic1.x, 0.75f);
}

TEST_F (SpecialControlsTest, RoomStartsAtTheLargestZoomThatFitsAndTheWheelStepsThroughTheTable)
{
    auto* room = buildRoom ("roomWidthParam=\"Room Width\" roomLengthParam=\"Room Length\"");
    ASSERT_NE (room, nullptr);
    auto& view = room->getRoomView();

    // 8 x 6 units in 400 x 300 pixels less the margins: 32 pixels per unit fit, 64 do not.
    EXPECT_EQ (RoomVisualizer::zoomFactors[view.getZoomIndex()], 32);
    EXPECT_EQ (view.getBounds().getWidth(), 400) << "a room smaller than the viewport fills it";

    // A positive wheel step moves one entry up the zoom table, from 32 to 64.
    view.mouseWheelMove (mouseAt (view, {50.0f, 50.0f}), juce::MouseWheelDetails{0.0f, 1.0f, false, false, false});
    EXPECT_EQ (RoomVisualizer::zoomFactors[view.getZoomIndex()], 64);
    EXPECT_GT (view.getWidth(), 8 * 64) << "the view grows and the viewport scrolls";

    // Twenty steps down are more than the table needs, so the index stops at 0 instead of going
    // negative.
    for (int i = 0; i < 20; ++i)
        view.mouseWheelMove (mouseAt (view, {50.0f, 50.0f}), juce::MouseWheelDetails{0.0f, -1.0f, false, false, false});

    EXPECT_EQ (view.getZoomIndex(), 0);

    // A room no viewport can hold at any zoom keeps the smallest factor and a size a component can have.
    roomWidth->setValue (50.0f, false);
    room->setSize (20, 20);
    EXPECT_EQ (view.getZoomIndex(), 0);
}

TEST_F (SpecialControlsTest, DraggingAnObjectMovesItAndAltDragTurnsIt)
{
    auto* room = buildRoom ("roomWidthParam=\"Room Width\" roomLengthParam=\"Room Length\" mic1XParam=\"Mic X\""
                            " mic1YParam=\"Mic Y\" mic1AngleParam=\"Mic Angle\" spk1AngleParam=\"Speaker Angle\"");
    ASSERT_NE (room, nullptr);
    auto& view = room->getRoomView();
    const auto area = view.roomArea();
    const auto mic = view.objectPosition (view.getObject (0));

    // The drop point is the room's horizontal middle, 40 pixels below the room. Mic X becomes 0.5,
    // and Mic Y is clamped to its maximum, 1.
    dragFromTo (view, mic, {area.getX() + area.getWidth() * 0.5f, area.getBottom() + 40.0f});
    EXPECT_NEAR (micX->getNormalisedValue(), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ (micY->getNormalisedValue(), 1.0f) << "kept inside the room";
    // Releasing the mouse ends the parameter gesture.
    EXPECT_FALSE (micX->isGestureActive());

    const auto alt = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    const auto moved = view.objectPosition (view.getObject (0));
    // Alt turns the object instead of moving it; pointing 30 pixels left gives -90 on the
    // -180..180 mic angle.
    dragFromTo (view, moved, moved + juce::Point<float> (-30.0f, 0.0f), alt);
    EXPECT_NEAR (micAngle->getValue(), -90.0f, 0.5f) << "facing left";

    // A parameter without negative angles gets the same direction as 270 degrees.
    const auto speaker = view.objectPosition (view.getObject (2));
    // On the 0..360 speaker angle, the same leftward direction is written as 270.
    dragFromTo (view, speaker, speaker + juce::Point<float> (-30.0f, 0.0f), alt);
    EXPECT_NEAR (speakerAngle->getValue(), 270.0f, 0.5f);

    // Shift is the editor's.
    const auto before = micX->getValue();
    dragFromTo (view,
                moved,
                moved + juce::Point<float> (60.0f, 0.0f),
                juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (micX->getValue(), before);
}

TEST_F (SpecialControlsTest, ModulationMatrixToolbarAddsDeletesAndMovesRows)
{
    root = buildControls ("<ModulationMatrix name=\"matrix\" x=\"5\" y=\"6\" w=\"360\" h=\"200\"/>");
    auto* matrix = find<ModulationMatrixComponent> ("matrix");
    ASSERT_NE (matrix, nullptr);
    EXPECT_EQ (matrix->getBounds(), juce::Rectangle<int> (5, 6, 360, 200));

    const char* const names[] = {"Add Row", "Delete Row", "Move Up", "Move Down"};
    auto& add = matrix->getToolbarButton (ModulationMatrixComponent::addRowButton);
    // The toolbar buttons are children of a ComponentRow.
    auto* toolbar = dynamic_cast<ComponentRow*> (add.getParentComponent());
    ASSERT_NE (toolbar, nullptr);

    for (int i = 0; i < ModulationMatrixComponent::numToolbarButtons; ++i)
    {
        auto& button = matrix->getToolbarButton ((ModulationMatrixComponent::ToolbarButton)i);
        EXPECT_EQ (button.getName(), names[i]);
        // The buttons are 24-pixel squares placed every 26 pixels, leaving 2-pixel gaps.
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (i * 26, 0, 24, 24)) << names[i];
        EXPECT_FALSE (button.getWantsKeyboardFocus());
    }

    // Lists each row's source name and marks the selected row with "*".
    const auto rowsText = [matrix]
    {
        juce::StringArray texts;

        for (int i = 0; i < matrix->getNumRows(); ++i)
            texts.add (juce::String (ModulationMatrixComponent::sourceNames[matrix->getRow (i).source])
                       + (i == matrix->getSelectedRow() ? "*" : ""));

        return texts.joinIntoString (",");
    };

    auto& remove = matrix->getToolbarButton (ModulationMatrixComponent::deleteRowButton);
    auto& up = matrix->getToolbarButton (ModulationMatrixComponent::moveUpButton);
    auto& down = matrix->getToolbarButton (ModulationMatrixComponent::moveDownButton);
    // With no rows there is nothing to delete, so the delete button starts disabled.
    EXPECT_FALSE (remove.isEnabled());

    // Each added row becomes the selected one, so setSource gives it the sources 0, 1 and 2 in
    // turn.
    for (int source : {0, 1, 2})
    {
        add.triggerClick();
        guitest::pumpMessages();
        matrix->setSource (matrix->getSelectedRow(), source);
    }

    EXPECT_EQ (rowsText(), "LFO 1,LFO 2,LFO 3*");
    // Down is disabled on the last row and up on the first.
    EXPECT_FALSE (down.isEnabled());
    matrix->selectRow (0);
    EXPECT_FALSE (up.isEnabled());
    // Moving a row takes the selection with it.
    down.triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (rowsText(), "LFO 2,LFO 1*,LFO 3");
    up.triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (rowsText(), "LFO 1*,LFO 2,LFO 3");

    // A new row goes after the selected one.
    add.triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (rowsText(), "LFO 1,LFO 1*,LFO 2,LFO 3");
    matrix->selectRow (3);
    remove.triggerClick();
    guitest::pumpMessages();
    // Deleting the last row selects the new last row, index 2.
    EXPECT_EQ (rowsText(), "LFO 1,LFO 1,LFO 2*");

    // Choices outside the lists are refused; the amount is kept within -1..+1.
    matrix->setSource (0, ModulationMatrixComponent::numSources);
    matrix->setDestination (0, -1);
    matrix->setDestination (1, 9);
    matrix->setAmount (1, 3.0);
    EXPECT_EQ (matrix->getRow (0).source, 0);
    EXPECT_EQ (matrix->getRow (0).destination, 0);
    EXPECT_EQ (matrix->getRow (1).destination, 9);
    EXPECT_EQ (matrix->getRow (1).amount, 1.0);
    EXPECT_EQ (matrix->getSourceMenu().getNumItems(), ModulationMatrixComponent::numSources);
    EXPECT_EQ (matrix->getSourceMenu().getItem (0).text, "LFO 1");
}

TEST_F (SpecialControlsTest, ModulationSliderDrawsItsBarFromTheCentre)
{
    ModulationSlider slider;
    EXPECT_EQ (slider.getMinimum(), -1.0);
    EXPECT_EQ (slider.getMaximum(), 1.0);
    EXPECT_EQ (slider.getInterval(), 0.0001);
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);

    guitest::Host host (220, 40);
    host.addAndMakeVisible (slider);
    slider.setBounds (0, 0, 220, 40);
    // The scale text widths are measured when the slider is resized, so they are nonzero after
    // setBounds.
    EXPECT_GT (slider.getScaleTextWidths()[0], 0.0f) << "measured on resize";

    const auto accent = host.findColour (juce::TextButton::buttonOnColourId);
    const auto barColourAt = [&] (int x) { return guitest::render (host).getPixelAt (x, 10); };

    // With the range -1..1 over 220 pixels the centre is near x = 110. At 0.5 the bar covers x =
    // 140 on the right, and at -0.5 it covers x = 80 on the left.
    slider.setValue (0.5, juce::dontSendNotification);
    EXPECT_TRUE (guitest::coloursNear (barColourAt (140), accent));
    EXPECT_FALSE (guitest::coloursNear (barColourAt (80), accent));
    slider.setValue (-0.5, juce::dontSendNotification);
    EXPECT_TRUE (guitest::coloursNear (barColourAt (80), accent));
    EXPECT_FALSE (guitest::coloursNear (barColourAt (140), accent));
}

TEST_F (SpecialControlsTest, ToolbarIconsTakeTheThemesTextColour)
{
    for (auto themeName : {"Light", "Dark"})
    {
        theme->setTheme (themeName);
        guitest::Host host (300, 200);
        ModulationMatrixComponent matrix ("matrix");
        matrix.setBounds (0, 0, 300, 200);
        host.addAndMakeVisible (matrix);

        // The middle of the plus sign.
        const auto image = guitest::render (host);
        // Pixel (12, 12) is the centre of the first toolbar button, which is 24 pixels square; a
        // tolerance of 24 is allowed.
        EXPECT_TRUE (guitest::coloursNear (image.getPixelAt (12, 12), host.findColour (juce::Label::textColourId), 24))
            << themeName;
    }
}

TEST_F (SpecialControlsTest, ToolbarButtonTogglesItsParameterAndFollowsIt)
{
    juce::DrawablePath icon;
    ToolbarDrawableButton button ("Loop", icon);
    button.setSize (24, 24);
    button.setVisible (true);
    // The gain parameter is a float and is refused; the bool power parameter is accepted.
    EXPECT_FALSE (button.addParameter (gain)) << "a toggle writes booleans only";
    ASSERT_TRUE (button.addParameter (power));

    click (button, {12.0f, 12.0f});
    EXPECT_TRUE (button.getToggleState());
    EXPECT_TRUE (power->getBoolValue());

    // The parameter drives the button back once messages are pumped.
    power->setBoolValue (false, true);
    guitest::pumpMessages();
    EXPECT_FALSE (button.getToggleState());
}

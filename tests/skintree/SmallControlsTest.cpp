/*
 * These tests cover the small widgets, built either from skin documents or constructed directly.
 * Tags must match exactly, since a "Checkbox" tag builds nothing. Each widget is checked for its
 * geometry, its two-way binding to a fixture parameter (user input writes the parameter, and
 * parameter changes reach the widget after queued messages are pumped), and its drawing in both
 * themes. Parameter-driven changes update the display but do not write the parameter back or fire
 * change callbacks.
 */
#include "SkinTreeSupport.h"

#include "parameters/ParameterTypes.h"
#include "skin/widgets/CheckBox.h"
#include "skin/widgets/ColourEditor.h"
#include "skin/widgets/ComboBoxEx.h"
#include "skin/widgets/NumericDisplay.h"
#include "skin/widgets/TextButtonWithIcon.h"

using namespace skintree;

namespace
{
// Records every colour a ColourEditor reports, as text and in order, so tests can tell which
// listener heard which changes.
struct ColourChanges : ColourEditor::Listener
{
    void colourEditorChanged (ColourEditor& editor) override
    {
        seen.add (ColourEditor::toText (editor.getCurrentColour()));
    }
    juce::StringArray seen;
};

/** A square icon drawn in black, as the framework's icons are. */
std::unique_ptr<juce::Drawable> squareIcon (float inset)
{
    auto icon = std::make_unique<juce::DrawablePath>();
    juce::Path path;
    path.addRectangle (inset, inset, 16.0f - 2.0f * inset, 16.0f - 2.0f * inset);
    // Two empty subpaths at opposite corners stretch the path's bounds to the full 16 by 16 box,
    // so a larger inset gives a smaller square inside the same frame.
    path.startNewSubPath (0.0f, 0.0f);
    path.startNewSubPath (16.0f, 16.0f);
    icon->setPath (path);
    // The icon is filled black, so the button's recolouring of icons to its text colour can be
    // seen in a render.
    icon->setFill (juce::Colours::black);
    return icon;
}
} // namespace

TEST_F (SkinTreeTest, FactoryMakesCheckBoxesAndColourEditors)
{
    // The ColourEditor asks for 5 by 5 but is only positioned, and "Checkbox" differs in case from
    // the CheckBox tag, so nothing named wrong is built.
    const auto root = buildControls ("<CheckBox name=\"check\" x=\"10\" y=\"20\" w=\"120\" h=\"22\" text=\"Sync\"/>"
                                     "<ColourEditor name=\"colour\" x=\"30\" y=\"40\" w=\"5\" h=\"5\"/>"
                                     "<Checkbox name=\"wrong\"/>");
    auto* check = find<CheckBox> ("check");
    ASSERT_NE (check, nullptr);
    // A CheckBox takes all four of x, y, w and h from the document.
    EXPECT_EQ (check->getBounds(), juce::Rectangle<int> (10, 20, 120, 22));
    EXPECT_EQ (check->getButtonText(), "Sync");

    auto* colour = find<ColourEditor> ("colour");
    ASSERT_NE (colour, nullptr);
    EXPECT_EQ (colour->getPosition(), juce::Point<int> (30, 40));
    EXPECT_GT (colour->getWidth(), 5); // placed only: it keeps its own size
    EXPECT_EQ (find ("wrong"), nullptr);
}

TEST_F (SkinTreeTest, CheckBoxTogglesItsParameterAndShowsTheMarkOnlyWhenTicked)
{
    // This box is built directly, without a skin, so only the parameter added below drives it.
    CheckBox check ("c");
    check.setBounds (0, 0, 100, 20);
    check.setVisible (true);
    ASSERT_TRUE (check.addParameter (power));
    auto& mark = check.getCheckMark();
    // The mark is a 14-pixel square inset 3 pixels in the 100 by 20 box; it is hidden while the
    // box is unticked.
    EXPECT_EQ (mark.getBounds(), juce::Rectangle<int> (3, 3, 14, 14));
    EXPECT_FALSE (mark.isVisible());

    // A left click toggles the box and writes true to the bool parameter.
    click (check, {5.0f, 5.0f});
    EXPECT_TRUE (power->getBoolValue());
    EXPECT_TRUE (check.getToggleState());
    EXPECT_TRUE (mark.isVisible());

    // The parameter drives the box without being written back.
    power->setBoolValue (false, true);
    // The change notification is delivered asynchronously, so messages are pumped before checking
    // the box.
    guitest::pumpMessages();
    EXPECT_FALSE (check.getToggleState());
    EXPECT_FALSE (mark.isVisible());

    // Ticking without notification and then disabling keeps the mark visible at half opacity, and
    // the parameter stays false.
    check.setToggleState (true, juce::dontSendNotification);
    check.setEnabled (false);
    EXPECT_TRUE (mark.isVisible());
    EXPECT_NEAR (mark.getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE (power->getBoolValue());

    // The right button is the editor's.
    check.setEnabled (true);
    // A right click neither toggles the box nor writes the parameter.
    click (check, {5.0f, 5.0f}, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (check.getToggleState());
    EXPECT_FALSE (power->getBoolValue());
}

TEST_F (SkinTreeTest, ComboBoxExListsItsItemsInAMenuAndWritesTheChosenId)
{
    // A host is needed so the box is on screen and its menu can be shown.
    guitest::Host host;
    ComboBoxEx box;
    box.setBounds (10, 10, 120, 22);
    host.addAndMakeVisible (box);
    ASSERT_TRUE (box.addParameter (mode));
    EXPECT_EQ (box.getText(), "---"); // value 0 is no item's id

    box.addItem ("One", 1);
    box.addItem ("Two", 2);
    // Adding items does not change the text while the parameter value 0 matches no item id.
    EXPECT_EQ (box.getText(), "---");
    int changes = 0;
    box.onChange = [&] { ++changes; };

    // A click on the box opens its menu; the items are indexed in the order they were added.
    click (box, {5.0f, 5.0f});
    auto* menu = box.getMenu();
    ASSERT_NE (menu, nullptr);
    ASSERT_TRUE (menu->isShowing());
    ASSERT_EQ (menu->getNumItems(), 2);
    EXPECT_EQ (menu->getItem (1).text, "Two");

    auto* shown = menu->getComponent();
    const auto& window = *shown->getLevel (0);
    // The menu window's top is compared with the box's bottom in the menu component's own
    // coordinates.
    EXPECT_GE (shown->getLocalArea (&window, window.getLocalBounds()).getY(),
               shown->getLocalArea (&box, box.getLocalBounds()).getBottom()); // below the box
    // Clicking index 1 chooses the item with id 2. After pumping, the id is selected, shown and
    // written unchanged to the 0..2 mode parameter, and onChange fires once.
    shown->itemClicked (*shown->getLevel (0), 1);
    guitest::pumpMessages();
    EXPECT_EQ (box.getSelectedId(), 2);
    EXPECT_EQ (box.getText(), "Two");
    EXPECT_EQ (mode->getIntValue(), 2);
    EXPECT_EQ (changes, 1);

    // An external parameter change selects id 1 and shows "One" but does not fire onChange, so the
    // count stays 1.
    mode->setIntValue (1, true);
    guitest::pumpMessages();
    EXPECT_EQ (box.getText(), "One");
    EXPECT_EQ (changes, 1);

    // The menu ticks the current item.
    click (box, {5.0f, 5.0f});
    EXPECT_TRUE (box.getMenu()->getItem (0).ticked);
    EXPECT_FALSE (box.getMenu()->getItem (1).ticked);
    // The reopened menu is closed so it does not outlive the box.
    box.getMenu()->close();
}

TEST_F (SkinTreeTest, TextButtonWithIconShowsTheIconOfItsStateBesideTheText)
{
    TextButtonWithIcon::Icons icons;
    icons[TextButtonWithIcon::offIcon] = squareIcon (2.0f);
    icons[TextButtonWithIcon::onIcon] = squareIcon (4.0f);
    icons[TextButtonWithIcon::disabledOffIcon] = squareIcon (6.0f);
    // Raw pointers are taken before the icons are moved into the button, which then owns them. No
    // disabledOnIcon is given.
    auto* off = icons[TextButtonWithIcon::offIcon].get();
    auto* on = icons[TextButtonWithIcon::onIcon].get();
    auto* disabledOff = icons[TextButtonWithIcon::disabledOffIcon].get();

    TextButtonWithIcon button ("b", std::move (icons));
    button.setClickingTogglesState (true);
    button.setBounds (0, 0, 120, 30);
    button.setVisible (true);

    // Side 30 * 0.6 = 18, top (30 - 18) / 2 = 6, left at 6 + 6; the text takes the rest.
    EXPECT_EQ (button.getIconBounds(), juce::Rectangle<int> (12, 6, 18, 18));
    // The text starts where the icon ends, 12 + 18 = 30, and takes the remaining 90 pixels.
    EXPECT_EQ (button.getTextBounds(), juce::Rectangle<int> (30, 0, 90, 30));
    button.setIconOnRight (true);
    // On the right, the icon sits 6 pixels from the right edge: 120 - 18 - 6 = 96, and the text
    // keeps 0..96.
    EXPECT_EQ (button.getIconBounds(), juce::Rectangle<int> (120 - 18 - 6, 6, 18, 18));
    EXPECT_EQ (button.getTextBounds(), juce::Rectangle<int> (0, 0, 96, 30));

    EXPECT_EQ (button.getShownIcon(), off);
    EXPECT_TRUE (off->isVisible() && !on->isVisible());

    ASSERT_TRUE (button.addParameter (power));
    // The click toggles the button, writes true to power and swaps the visible icon from off to
    // on.
    click (button, {50.0f, 10.0f});
    EXPECT_TRUE (power->getBoolValue());
    EXPECT_EQ (button.getShownIcon(), on);
    EXPECT_TRUE (on->isVisible() && !off->isVisible());

    // Disabled and on: no icon of its own, the plain "on" one at half opacity.
    button.setEnabled (false);
    // Disabled and on selects the disabledOnIcon state, but with no icon for it the plain on icon
    // is shown at half opacity.
    EXPECT_EQ (button.getShownState(), TextButtonWithIcon::disabledOnIcon);
    EXPECT_EQ (button.getShownIcon(), on);
    EXPECT_NEAR (on->getAlpha(), 0.5f, 0.01f);
    // The parameter still drives the disabled button, and the off state has its own disabled icon.
    power->setBoolValue (false, true);
    guitest::pumpMessages();
    EXPECT_EQ (button.getShownIcon(), disabledOff);

    // The icons take the button's text colours.
    button.setEnabled (true);
    // With power now false the button is off, so its off text colour, red, should tint the icon's
    // centre.
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::red);
    button.setSize (120, 30);
    const auto image = guitest::render (button);
    const auto centre = button.getIconBounds().getCentre();
    EXPECT_TRUE (guitest::coloursNear (image.getPixelAt (centre.x, centre.y), juce::Colours::red));
}

TEST_F (SkinTreeTest, ColourEditorShowsTypesAndPicksColours)
{
    struct TextCase
    {
        juce::uint32 argb;
        const char* text;
    };

    // toText writes eight uppercase hex digits as AARRGGBB and keeps leading zeros, as 0000FF01
    // shows, while fully transparent black gives an empty string.
    for (auto& c :
         std::initializer_list<TextCase>{{0x00000000, ""}, {0xFF102030, "FF102030"}, {0x0000FF01, "0000FF01"}})
        EXPECT_EQ (ColourEditor::toText (juce::Colour (c.argb)), c.text);

    guitest::Host host;
    ColourEditor editor ("e");
    editor.setBounds (10, 10, 120, 24);
    host.addAndMakeVisible (editor);
    // The 20-pixel square button sits at the right, 2 pixels down in the 24-pixel height, and the
    // field takes the first 99 pixels.
    EXPECT_EQ (editor.getButton().getBounds(), juce::Rectangle<int> (100, 2, 20, 20));
    EXPECT_EQ (editor.getField().getBounds(), juce::Rectangle<int> (0, 0, 99, 24));
    EXPECT_EQ (editor.getField().getTextToShowWhenEmpty(), "AARRBBGG");

    ColourChanges first, second;
    editor.addListener (&first);
    editor.addListener (&second);

    // Setting the colour with false updates the field but tells no listener.
    editor.setCurrentColour (juce::Colour (0xFF336699), false);
    EXPECT_EQ (editor.getField().getText(), "FF336699");
    EXPECT_TRUE (first.seen.isEmpty());

    // Typing: only hexadecimal digits, at most eight; each change is applied and told.
    editor.getField().setText ({}, false);
    // Non-hex characters are dropped, leaving 80f000099, and only the first eight digits are kept,
    // giving 80f00009. Clearing the field beforehand told no one, so the second listener's record
    // holds this one change.
    editor.getField().insertTextAtCaret ("80xfg0000Z99");
    guitest::pumpMessages();
    EXPECT_EQ (editor.getField().getText(), "80f00009");
    EXPECT_EQ (editor.getCurrentColour(), juce::Colour (0x80F00009));
    EXPECT_EQ (second.seen.joinIntoString (","), "80F00009");

    // The "#" button opens a selector; a colour chosen there reaches the field and the listeners.
    editor.getButton().triggerClick();
    guitest::pumpMessages();
    auto* selector = editor.getSelector();
    ASSERT_NE (selector, nullptr);
    EXPECT_TRUE (host.isShown (*selector));
    // The selector opens on the editor's current colour.
    EXPECT_EQ (selector->getCurrentColour(), juce::Colour (0x80F00009));
    selector->setCurrentColour (juce::Colour (0xFF00FF00));
    guitest::pumpMessages();
    EXPECT_EQ (editor.getField().getText(), "FF00FF00");
    // The first listener heard both the typed colour and the one picked in the selector, in that
    // order.
    EXPECT_EQ (first.seen.joinIntoString (","), "80F00009,FF00FF00");
}

TEST_F (SkinTreeTest, SmallControlsPaintInBothThemes)
{
    // An extra parameter with a negative default gives the displays a signed value; it is
    // configured before being added to the manager.
    auto* delay = new FloatParameter (20, "Delay", -12.0f, 12.0f, -3.5f);
    delay->setValueFormat (2);
    add (delay);
    power->setBoolValue (true, false);

    for (auto themeName : {"Light", "Dark"})
    {
        theme->setTheme (themeName);
        const auto root =
            makeSkin ("<Panel name=\"root\" w=\"420\" h=\"200\" bkgCol=\"" + theme->getColour (9).toString()
                      + "\"><controls>"
                        "<NumericDisplay name=\"plain\" x=\"10\" y=\"10\" param=\"Delay\"/>"
                        "<NumericDisplay name=\"segment\" x=\"10\" y=\"40\" param=\"Delay\""
                        " txtCol=\"FFFF5A36\" shdCol=\"FF3A2420\" bkgCol=\"FF1A1414\">"
                        "<font height=\"26\"/></NumericDisplay>"
                        "<NumericDisplay name=\"free\" x=\"10\" y=\"90\" min=\"0\" max=\"999\"/>"
                        "<CheckBox name=\"on\" x=\"150\" y=\"10\" w=\"110\" h=\"20\" text=\"Sync\"/>"
                        "<CheckBox name=\"off\" x=\"150\" y=\"36\" w=\"110\" h=\"20\" text=\"Free\"/>"
                        "<CheckBox name=\"disabled\" x=\"150\" y=\"62\" w=\"110\" h=\"20\" text=\"Locked\"/>"
                        "<ColourEditor name=\"colour\" x=\"150\" y=\"92\"/>"
                        "</controls></Panel>")
                .createRoot ({});
        ASSERT_NE (root, nullptr);
        find<CheckBox> ("on")->setToggleState (true, juce::dontSendNotification);
        find<CheckBox> ("disabled")->setToggleState (true, juce::dontSendNotification);
        find<CheckBox> ("disabled")->setEnabled (false);
        find<ColourEditor> ("colour")->setCurrentColour (juce::Colour (0xFFF25E0D), false);

        // The combo box and icon buttons are not skin tags, so they are built here and added to
        // the root by hand; the vector keeps the buttons alive while the root shows them.
        ComboBoxEx box;
        box.addItem ("Normal", 1);
        box.addItem ("High", 2);
        box.setSelectedId (2);
        box.setBounds (280, 10, 120, 22);
        root->addAndMakeVisible (box);

        std::vector<std::unique_ptr<TextButtonWithIcon>> buttons;

        for (auto on : {false, true})
        {
            TextButtonWithIcon::Icons icons;
            icons[TextButtonWithIcon::offIcon] = squareIcon (3.0f);
            // The on state reuses the check box's own mark as its icon.
            icons[TextButtonWithIcon::onIcon] = CheckBox::createCheckMark();
            auto& button = *buttons.emplace_back (std::make_unique<TextButtonWithIcon> ("b", std::move (icons)));
            button.setButtonText (on ? "Factory" : "User");
            button.setClickingTogglesState (true);
            button.setToggleState (on, juce::dontSendNotification);
            button.setBounds (280, on ? 76 : 44, 120, 26);
            root->addAndMakeVisible (button);
        }

        guitest::Host host (420, 200);
        host.addAndMakeVisible (*root);
        const auto file = juce::File (BRIXOLAN_TEST_BUILD_DIR)
                              .getChildFile ("test-output/small-controls-" + juce::String (themeName) + ".png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        // As in the other render tests, the old file is deleted first so the stream does not
        // append to it.
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (guitest::render (host), out);

        // The segment display: value over its lit-segment shadow, on its background.
        const auto segment = host.getLocalArea (find ("segment"), find ("segment")->getLocalBounds());
        // The Delay value -3.5 is shown as "- 3.5".
        EXPECT_EQ (find<NumericDisplay> ("segment")->getValueText(), "- 3.5");
        const auto image = guitest::render (host);
        // One row inside the top edge at the centre, only the display's own background colour
        // shows.
        EXPECT_EQ (image.getPixelAt (segment.getCentreX(), segment.getY() + 1), juce::Colour (0xFF1A1414));
        // The box is taken out of the root before the end of the loop body.
        root->removeChildComponent (&box);
    }
}

/*
 * Tests GlobalGuiTheme's Light and Dark palettes, switching themes by name, listener order, icons
 * recoloured from palette slot 1, and the shared instance's lifetime. It then tests
 * DefaultLookAndFeel: colour ids mapped to palette slots or fixed colours, fonts, button outlines,
 * arrow paths and slider drawing. Expected colours are read from the palette or from rendered
 * pixels, and coloursNear allows for anti-aliasing. The fixtures reset the theme to Light before
 * and after each test. ThemeLifetime uses no fixture, because the fixture's theme pointer would
 * keep the instance alive.
 */
#include "GuiTestSupport.h"

#include "skin/look/GuiFonts.h"
#include "skin/widgets/TextEditorEx.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <vector>

using guitest::coloursNear;

namespace
{
struct RecordingListener : GlobalGuiTheme::Listener
{
    RecordingListener (std::vector<int>& l, int i)
        : log (l)
        , id (i)
    {
    }
    // Logs its id on each notification, so the log shows the order listeners were called in.
    void themeChanged() override { log.push_back (id); }
    std::vector<int>& log;
    int id;
};

// Renders the icon into a transparent 28 x 28 image and returns its most opaque pixel. Because the
// comparison is strict, the first of equally opaque pixels wins. A fully transparent image gives
// the default colour.
juce::Colour iconPixel (const juce::Drawable& icon)
{
    juce::Image image (juce::Image::ARGB, 28, 28, true);
    {
        juce::Graphics g (image);
        icon.drawWithin (g, {0.0f, 0.0f, 28.0f, 28.0f}, juce::RectanglePlacement::centred, 1.0f);
    }

    // The most opaque pixel is inside a stroke, free of anti-aliasing.
    auto best = juce::Colour();

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                best = image.getPixelAt (x, y);

    return best;
}
} // namespace

class ThemeTest : public guitest::GuiTest
{
};

TEST_F (ThemeTest, PaletteColumnsHoldTheDocumentedColours)
{
    struct Row
    {
        int slot;
        juce::uint32 light, dark;
    };

    // Each row gives a slot with its Light and Dark ARGB values. Slots 4 and 10 are the same in
    // both columns.
    const Row rows[] = {
        {0, 0xFF000000, 0xFFBBBBBB},
        {1, 0xFF7D7D7D, 0xFF878787},
        {4, 0xFFF25E0D, 0xFFF25E0D},
        {5, 0xFF871D1D, 0xFFF06464},
        {8, 0xFF514747, 0xFF998C8C},
        {9, 0xFFC9C9C9, 0xFF5E5E5E},
        {10, 0xFF000000, 0xFF000000},
        {12, 0xFFFFFFFF, 0xFF494949},
        {15, 0xFF6E6E6E, 0xFF979797},
        {22, 0xFF252525, 0xFFE9E9E9},
        {27, 0xFFF2AF0D, 0xFFB6730A},
        {28, 0xFFD3D3D3, 0xFF5E5E5E},
    };

    for (const auto& row : rows)
    {
        EXPECT_EQ (GlobalGuiTheme::getLightColour (row.slot), juce::Colour (row.light)) << "slot " << row.slot;
        EXPECT_EQ (GlobalGuiTheme::getDarkColour (row.slot), juce::Colour (row.dark)) << "slot " << row.slot;
    }

    // Slots 16, 18 and 24 repeat slots 3, 4 and 0 in both columns.
    for (auto [copy, original] : {std::pair{16, 3}, {18, 4}, {24, 0}})
    {
        EXPECT_EQ (GlobalGuiTheme::getLightColour (copy), GlobalGuiTheme::getLightColour (original));
        EXPECT_EQ (GlobalGuiTheme::getDarkColour (copy), GlobalGuiTheme::getDarkColour (original));
    }

    // Slot 29 gives a transparent colour in the Light column.
    EXPECT_TRUE (GlobalGuiTheme::getLightColour (29).isTransparent());
}

TEST_F (ThemeTest, SwitchingByNameNotifiesNewestListenerFirstAndIgnoresUnknownNames)
{
    std::vector<int> log;
    RecordingListener first (log, 1), second (log, 2), third (log, 3);
    theme->addListener (&first);
    theme->addListener (&second);
    theme->addListener (&third);

    // The lowercase "dark" switches to Dark. The three listeners are called newest first.
    theme->setTheme ("dark");
    EXPECT_TRUE (theme->isDark());
    EXPECT_EQ (theme->getColour (9), GlobalGuiTheme::getDarkColour (9));
    EXPECT_EQ (log, (std::vector<int>{3, 2, 1}));

    log.clear();
    // An unknown name is stored as the theme name, but the palette stays Dark and no listener is
    // called.
    theme->setTheme ("Midnight");
    EXPECT_EQ (theme->getThemeName(), "Midnight");
    EXPECT_TRUE (theme->isDark());
    EXPECT_EQ (theme->getColour (0), GlobalGuiTheme::getDarkColour (0));
    EXPECT_TRUE (log.empty());

    // The empty name selects Light and notifies the listeners.
    theme->setTheme ({});
    EXPECT_FALSE (theme->isDark());
    EXPECT_EQ (theme->getColour (0), GlobalGuiTheme::getLightColour (0));
    EXPECT_EQ (log, (std::vector<int>{3, 2, 1}));

    // The same name again does nothing; "." and "LIGHT" are Light names.
    log.clear();
    theme->setTheme ({});
    EXPECT_TRUE (log.empty());
    theme->setTheme ("DARK");
    theme->setTheme (".");
    EXPECT_FALSE (theme->isDark());
    theme->setTheme ("Dark");
    theme->setTheme ("LIGHT");
    EXPECT_FALSE (theme->isDark());
    // Light to "DARK", to ".", to "Dark", to "LIGHT" are four real switches. With three listeners
    // each time, that makes 12 entries.
    EXPECT_EQ (log.size(), 12u);

    theme->removeListener (&first);
    theme->removeListener (&second);
    theme->removeListener (&third);
}

TEST_F (ThemeTest, IconCopiesFollowSlotOne)
{
    // After each switch, the returned icon takes slot 1 from the active column, and switching back
    // restores the Light colour.
    for (auto icon : {GlobalGuiTheme::closeIcon, GlobalGuiTheme::searchIcon})
    {
        EXPECT_TRUE (coloursNear (iconPixel (theme->getIcon (icon)), GlobalGuiTheme::getLightColour (1)));
        theme->setTheme ("Dark");
        EXPECT_TRUE (coloursNear (iconPixel (theme->getIcon (icon)), GlobalGuiTheme::getDarkColour (1)));
        theme->setTheme ("Light");
        EXPECT_TRUE (coloursNear (iconPixel (theme->getIcon (icon)), GlobalGuiTheme::getLightColour (1)));
    }
}

TEST (ThemeLifetime, LastHolderDeletesTheThemeAndTheNextStartsLight)
{
    {
        // Both pointers share one instance, and the Dark choice lasts only as long as a holder
        // exists.
        juce::SharedResourcePointer<GlobalGuiTheme> a, b;
        EXPECT_EQ (&*a, &*b);
        a->setTheme ("Dark");
    }

    // After the last holder is gone, a new instance starts with an empty name and Light colours.
    juce::SharedResourcePointer<GlobalGuiTheme> fresh;
    EXPECT_TRUE (fresh->getThemeName().isEmpty());
    EXPECT_FALSE (fresh->isDark());
}

//==============================================================================
class LookAndFeelTest : public guitest::GuiTest
{
};

TEST_F (LookAndFeelTest, ThemedColourIdsFollowThePalette)
{
    struct Row
    {
        int id;
        int slot;
    };

    // Each id must resolve to its slot's colour in the active column, checked under Light and then
    // under Dark.
    const Row rows[] = {
        {(int)0xF00A000, 8},
        {(int)0xF00A001, 8},
        {(int)0xF001000, 9},
        {(int)0xF001001, 10},
        {(int)0xE0000000u, 5},
        {(int)0xF00A002, 0},
        {(int)0xF00A004, 12},
        {juce::Label::textColourId, 0},
        {juce::TextEditor::backgroundColourId, 12},
        {juce::TextEditor::textColourId, 0},
        {juce::TextEditor::outlineColourId, 13},
        {juce::TextEditor::highlightColourId, 4},
        {juce::CaretComponent::caretColourId, 0},
        {juce::TextButton::buttonColourId, 7},
        {juce::TextButton::buttonOnColourId, 4},
        {juce::TextButton::textColourOnId, 5},
        {juce::TextButton::textColourOffId, 5},
        {juce::PopupMenu::backgroundColourId, 9},
        {juce::PopupMenu::highlightedBackgroundColourId, 4},
        {juce::PopupMenu::textColourId, 0},
        {(int)0xF0009001u, 0},
        {juce::ScrollBar::thumbColourId, 15},
    };

    DefaultLookAndFeel lf;

    for (auto dark : {false, true})
    {
        theme->setTheme (dark ? "Dark" : "Light");

        for (const auto& row : rows)
        {
            const auto expected =
                dark ? GlobalGuiTheme::getDarkColour (row.slot) : GlobalGuiTheme::getLightColour (row.slot);
            EXPECT_EQ (lf.findColour (row.id), expected)
                << std::hex << "id 0x" << row.id << (dark ? " dark" : " light");
        }

        // These ids stay transparent, and highlightedTextColourId stays black, under both themes.
        EXPECT_TRUE (lf.findColour ((int)0xF00A005).isTransparent());
        EXPECT_TRUE (lf.findColour (juce::Label::outlineColourId).isTransparent());
        EXPECT_TRUE (lf.findColour (juce::Label::backgroundColourId).isTransparent());
        EXPECT_EQ (lf.findColour (juce::TextEditor::highlightedTextColourId), juce::Colours::black);
    }
}

// Whether the field or its look-and-feel hears of the change first, after each switch the field's
// colours must match slots 12 and 0 of the new theme.
TEST_F (LookAndFeelTest, EditFieldsTakeTheNewThemeWhicheverListenerHearsFirst)
{
    // The field registers with the theme after its look-and-feel, so it hears of a change first.
    DefaultLookAndFeel lf;
    TextEditorEx field;
    field.setLookAndFeel (&lf);

    for (auto* name : {"Dark", "Light", "Dark"})
    {
        theme->setTheme (name);
        EXPECT_EQ (field.findColour (juce::TextEditor::backgroundColourId), theme->getColour (12)) << name;
        EXPECT_EQ (field.findColour (juce::TextEditor::textColourId), theme->getColour (0)) << name;
    }

    // Detached before lf goes out of scope.
    field.setLookAndFeel (nullptr);
    theme->setTheme ({});
}

TEST_F (LookAndFeelTest, FixedColourIdsKeepTheirValuesAcrossThemes)
{
    // Each id keeps the same ARGB value, whatever the palette, checked here under Dark.
    const std::pair<int, juce::uint32> rows[] = {
        {juce::DirectoryContentsDisplayComponent::highlightColourId, 0xFFEB6E2A},
        {0x1001F00, 0x00000000},
        {0x1001F02, 0xFFFFFFFF},
        {0xE000000, 0x99FF6C00},
        {0xE000001, 0xFFFF6C00},
        {0xF010000, 0xFFFFFFFF},
        {juce::DrawableButton::backgroundColourId, 0xFFF0F0F0},
        {juce::TooltipWindow::outlineColourId, 0xFF444444},
        {3, 0xFFFFFF00},
        {0xF005000, 0xFF7C7C7C},
        {0xF003002, 0xFF5B5B5B},
        {0xF000000, 0xFFE3E3E3},
        {juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, 0x99FF6C00},
    };

    DefaultLookAndFeel lf;
    theme->setTheme ("Dark");

    for (const auto& [id, argb] : rows)
        EXPECT_EQ (lf.findColour (id), juce::Colour (argb)) << std::hex << "id 0x" << id;
}

TEST_F (LookAndFeelTest, ButtonFontLeavesRoomForTheOutline)
{
    DefaultLookAndFeel lf;
    DialogButtonLF dialogLf;
    juce::TextButton button ("OK");
    button.setLookAndFeel (&lf);

    // A 27-high button with the default outline gets 20-high DejaVu Sans.
    EXPECT_FLOAT_EQ (lf.getTextButtonFont (button, 27).getHeight(), 20.0f);
    EXPECT_EQ (lf.getTextButtonFont (button, 27).getTypefaceName(), "DejaVu Sans");

    // With the outline colour transparent, a 25-high button still gets a 20-high font.
    button.setColour ((int)0xF00A000, juce::Colours::transparentBlack);
    EXPECT_FLOAT_EQ (lf.getTextButtonFont (button, 25).getHeight(), 20.0f);

    button.setLookAndFeel (&dialogLf);
    // DialogButtonLF gives a 14.5-high font at button height 40.
    EXPECT_FLOAT_EQ (dialogLf.getTextButtonFont (button, 40).getHeight(), 14.5f);
    button.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeelTest, ButtonOutlineIsDrawnInItsColourAndLeftOutWhenTransparent)
{
    DefaultLookAndFeel lf;
    juce::TextButton button ("X");
    button.setLookAndFeel (&lf);
    button.setSize (60, 24);

    // The left edge pixel at half the 24 height, where the outline is drawn.
    const auto edge = [&] { return guitest::render (button).getPixelAt (0, 12); };

    // Off and untouched, the outline uses slot 8; 12 allows for anti-aliasing.
    EXPECT_TRUE (coloursNear (edge(), GlobalGuiTheme::getLightColour (8), 12));

    button.setToggleState (true, juce::dontSendNotification);
    // A toggled-on button uses this id's colour for its outline.
    button.setColour ((int)0xF00A001, juce::Colours::blue);
    EXPECT_TRUE (coloursNear (edge(), juce::Colours::blue, 12));

    button.setToggleState (false, juce::dontSendNotification);
    button.setColour ((int)0xF00A000, juce::Colours::transparentBlack);
    // With the off outline colour transparent, the edge no longer resembles slot 8 even within 40.
    EXPECT_FALSE (coloursNear (edge(), GlobalGuiTheme::getLightColour (8), 40));

    button.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeelTest, ArrowPathsPointTheFourWays)
{
    DefaultLookAndFeel lf;
    // Only the bounding boxes are compared, relating each direction to the right or down arrow
    // rather than to fixed sizes.
    const auto right = lf.getArrowPath (DefaultLookAndFeel::arrowRight).getBounds();
    const auto down = lf.getArrowPath (DefaultLookAndFeel::arrowDown).getBounds();
    const auto left = lf.getArrowPath (DefaultLookAndFeel::arrowLeft).getBounds();
    const auto up = lf.getArrowPath (DefaultLookAndFeel::arrowUp).getBounds();

    // Turning about (6.5, 6.5) swaps width and height and mirrors the box about the centre.
    EXPECT_NEAR (down.getWidth(), right.getHeight(), 1.0e-3);
    EXPECT_NEAR (left.getX(), 13.0f - right.getRight(), 1.0e-3);
    EXPECT_NEAR (up.getY(), 13.0f - down.getBottom(), 1.0e-3);
}

TEST_F (LookAndFeelTest, GuiFontsAreTheEmbeddedDejaVuFaces)
{
    const auto regular = GuiFonts::getRegularTypeface();
    const auto bold = GuiFonts::getBoldTypeface();
    ASSERT_NE (regular, nullptr);
    ASSERT_NE (bold, nullptr);
    EXPECT_EQ (regular->getName(), "DejaVu Sans");
    EXPECT_EQ (bold->getName(), "DejaVu Sans");
    EXPECT_EQ (bold->getStyle(), "Bold");
    EXPECT_FLOAT_EQ (GuiFonts::getFont (14.5f, true).getHeight(), 14.5f);
}

TEST_F (LookAndFeelTest, HorizontalSliderDrawsAGreyBarAndNarrowThumb)
{
    DefaultLookAndFeel lf;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&lf);
    slider.setRange (0.0, 1.0);
    slider.setValue (1.0, juce::dontSendNotification);
    slider.setBounds (0, 0, 200, 30);

    // The thumb radius comes out as 10 for this 30-high horizontal slider.
    EXPECT_EQ (lf.getSliderThumbRadius (slider), 10);

    const auto image = guitest::render (slider);
    // The bar is grey on the centre row at y 15. Five pixels above, at y 10, nothing is drawn, so
    // the bar is thinner than that.
    EXPECT_TRUE (coloursNear (image.getPixelAt (40, 15), juce::Colour (0xFF808080)));
    EXPECT_TRUE (image.getPixelAt (40, 10).isTransparent());
    // The thumb spans the slider's height at the value's position.
    const auto thumbX = (int)slider.getPositionOfValue (1.0);
    EXPECT_FALSE (image.getPixelAt (thumbX - 1, 2).isTransparent());

    slider.setLookAndFeel (nullptr);
}

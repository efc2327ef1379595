/*
 * Checks the skin's small widgets and the window frame by their geometry, their theme colours and
 * their rendered pixels. Each test builds a widget, sizes it, and either reads its bounds or draws
 * it with guitest::render and compares chosen pixels against numbered GlobalGuiTheme colour slots.
 * Tests that switch between the Light and Dark themes through the fixture's theme object recompute
 * the expected colours on each pass, so both palettes are checked with the same pixel positions.
 */
#include "GuiTestSupport.h"

#include "dialogs/WindowComponent.h"
#include "skin/widgets/HorizontalLine.h"
#include "skin/widgets/Icon.h"
#include "skin/widgets/MultiLineText.h"
#include "skin/widgets/TextEditorEx.h"

using guitest::coloursNear;

namespace
{
// Returns a content size the test sets, so fitToContent can be driven with chosen sizes.
struct SizedWindow : WindowComponent
{
    juce::Rectangle<int> content;
    juce::Rectangle<int> getContentSize() override { return content; }
};
} // namespace

class WindowFrameTest : public guitest::GuiTest
{
};

TEST_F (WindowFrameTest, LayoutPlacesContentTitleAndCloseButton)
{
    WindowComponent window ("Title");
    window.setSize (400, 300);

    // At 400x300 the content is inset 13 on the left, right and bottom (a 3-pixel frame plus 10
    // padding) and 44 at the top (the 34-pixel title bar plus 10); 400 - 26 = 374 and 300 - 44 -
    // 13 = 243. The close button fills the title bar's right end: 400 - 34 = 366.
    EXPECT_EQ (window.getContentBounds(), juce::Rectangle<int> (13, 44, 374, 243));
    EXPECT_EQ (window.getTitleLabel().getBounds(), juce::Rectangle<int> (10, 7, 332, 20));
    EXPECT_EQ (window.getCloseButton().getBounds(), juce::Rectangle<int> (366, 0, 34, 34));
    EXPECT_EQ (window.getCloseButton().getName(), "CloseButton");
    EXPECT_TRUE (window.getCloseButton().isVisible());

    window.setTitleBarShown (false);
    // Without the title bar the top inset becomes 13 like the other sides: 300 - 26 = 274.
    EXPECT_EQ (window.getContentBounds(), juce::Rectangle<int> (13, 13, 374, 274));
    EXPECT_FALSE (window.getCloseButton().isVisible());
}

TEST_F (WindowFrameTest, FitsAroundItsContentButNeverBelowTheMinimum)
{
    SizedWindow window;
    window.content = {0, 0, 300, 100};
    window.fitToContent();
    // Width 300 + 6 + 20 = 326 and height 100 + 34 + 3 + 20 = 157, which leaves the content
    // exactly 300x100.
    EXPECT_EQ (window.getWidth(), 300 + 2 * 3 + 20);
    EXPECT_EQ (window.getHeight(), 100 + 34 + 3 + 20);
    EXPECT_EQ (window.getContentBounds().getWidth(), 300);
    EXPECT_EQ (window.getContentBounds().getHeight(), 100);

    // Fitting 10x10 content would give 36x67; the window is held at its 250x80 minimum instead.
    window.content = {0, 0, 10, 10};
    window.fitToContent();
    EXPECT_EQ (window.getBounds().getWidth(), 250);
    EXPECT_EQ (window.getBounds().getHeight(), 80);
}

TEST_F (WindowFrameTest, FramePixelsUseTheWindowColoursInBothThemes)
{
    guitest::Host host;
    WindowComponent window ("Frame");
    host.addAndMakeVisible (window);
    window.setBounds (0, 0, 300, 200);

    // Slot 9 is the window background and slot 10 the frame in either palette.
    for (auto dark : {false, true})
    {
        theme->setTheme (dark ? "Dark" : "Light");
        const auto background = dark ? GlobalGuiTheme::getDarkColour (9) : GlobalGuiTheme::getLightColour (9);
        const auto frame = dark ? GlobalGuiTheme::getDarkColour (10) : GlobalGuiTheme::getLightColour (10);
        const auto image = guitest::render (window);

        EXPECT_EQ (image.getPixelAt (150, 2), frame);  // title bar, above the title text
        EXPECT_EQ (image.getPixelAt (150, 33), frame); // title bar's last row
        EXPECT_EQ (image.getPixelAt (150, 34), background);
        EXPECT_EQ (image.getPixelAt (1, 100), frame);   // left border
        EXPECT_EQ (image.getPixelAt (298, 100), frame); // right border
        EXPECT_EQ (image.getPixelAt (150, 198), frame); // bottom border
        EXPECT_EQ (image.getPixelAt (3, 100), background);
        EXPECT_EQ (image.getPixelAt (150, 150), background);
    }

    theme->setTheme ("Light");
    // With the title bar hidden the top edge is only the thin frame, so row 10 is already
    // background.
    window.setTitleBarShown (false);
    const auto image = guitest::render (window);
    EXPECT_EQ (image.getPixelAt (150, 1), GlobalGuiTheme::getLightColour (10));
    EXPECT_EQ (image.getPixelAt (150, 10), GlobalGuiTheme::getLightColour (9));
}

TEST_F (WindowFrameTest, CloseButtonHidesAPlainWindow)
{
    WindowComponent window;
    window.setSize (300, 200);
    window.setVisible (true);
    // Calling the listener method directly stands in for a mouse click on the close button.
    window.buttonClicked (&window.getCloseButton());
    EXPECT_FALSE (window.isVisible());
}

//==============================================================================
class SmallWidgetTest : public guitest::GuiTest
{
};

TEST_F (SmallWidgetTest, MultiLineTextHeightFollowsWrappedText)
{
    MultiLineText text;
    text.setFont (juce::Font (20.0f));
    text.fitHeight (0); // no width yet: nothing happens
    EXPECT_EQ (text.getWidth(), 0);

    text.setText ("One line", juce::dontSendNotification);
    text.fitHeight (300);
    const auto oneLine = text.getHeight();
    EXPECT_EQ (text.getWidth(), 300);
    EXPECT_GT (oneLine, 20);

    text.setText ("A much longer message that cannot possibly fit on a single line of three hundred pixels",
                  juce::dontSendNotification);
    // setText alone refits the height at the current width: the wrapped text must take at least
    // two rows of the single line's text height, borders removed.
    EXPECT_GE (text.getHeight(), 2 * (oneLine - text.getBorderSize().getTopAndBottom()));

    text.setSize (2000, 10); // a new width refits at once
    // At 2000 pixels the long text fits on one line, so the height drops back to the single-line
    // value.
    EXPECT_EQ (text.getHeight(), oneLine);
}

TEST_F (SmallWidgetTest, TextEditorExTakesEditFieldColoursAndFadesWhenDisabled)
{
    guitest::Host host;
    TextEditorEx editor;
    host.addAndMakeVisible (editor);
    editor.setText ("abc");

    EXPECT_EQ (editor.findColour (juce::TextEditor::backgroundColourId), GlobalGuiTheme::getLightColour (12));
    EXPECT_EQ (editor.findColour (juce::TextEditor::textColourId), GlobalGuiTheme::getLightColour (0));
    // BorderSize order is top, left, bottom, right.
    EXPECT_EQ (editor.getBorder(), juce::BorderSize<int> (3, 5, 2, 5));

    editor.setEnabled (false);
    EXPECT_TRUE (editor.findColour (juce::TextEditor::backgroundColourId).isTransparent());
    // Disabled text is drawn at half alpha.
    EXPECT_EQ (editor.findColour (juce::TextEditor::textColourId).getAlpha(), 0x80);

    editor.setEnabled (true);
    editor.setColour ((int)0xF00A004, juce::Colours::yellow);
    EXPECT_EQ (editor.findColour (juce::TextEditor::backgroundColourId), juce::Colours::yellow);

    editor.setFontHeight (22.0f);
    EXPECT_FLOAT_EQ (editor.getFont().getHeight(), 22.0f);
}

TEST_F (SmallWidgetTest, HorizontalLineIsOnePixelInSlotThree)
{
    HorizontalLine line;
    line.setWidth (100);
    // A 100-pixel-wide line gets height 11, putting its single row at y = 5.
    EXPECT_EQ (line.getHeight(), 11);

    for (auto dark : {false, true})
    {
        theme->setTheme (dark ? "Dark" : "Light");
        const auto image = guitest::render (line);
        const auto expected = dark ? GlobalGuiTheme::getDarkColour (3) : GlobalGuiTheme::getLightColour (3);
        // The line covers x = 5 to 94, inset 5 pixels from each end, and only row 5.
        EXPECT_EQ (image.getPixelAt (5, 5), expected);
        EXPECT_EQ (image.getPixelAt (94, 5), expected);
        EXPECT_TRUE (image.getPixelAt (4, 5).isTransparent());
        EXPECT_TRUE (image.getPixelAt (95, 5).isTransparent());
        EXPECT_TRUE (image.getPixelAt (50, 4).isTransparent());
        EXPECT_TRUE (image.getPixelAt (50, 6).isTransparent());
    }
}

TEST_F (SmallWidgetTest, IconKeepsItsColourAcrossDrawables)
{
    // Each call makes a fresh black 10x10 square, so the second Icon drawable is a new object with
    // its own black fill.
    const auto square = []
    {
        auto d = std::make_unique<juce::DrawablePath>();
        juce::Path p;
        p.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
        d->setPath (p);
        d->setFill (juce::Colours::black);
        return d;
    };

    Icon icon (square());
    icon.setSize (20, 20);
    EXPECT_EQ (guitest::render (icon).getPixelAt (10, 10), juce::Colours::black);

    icon.setIconColour (juce::Colours::red);
    EXPECT_EQ (guitest::render (icon).getPixelAt (10, 10), juce::Colours::red);

    // The colour set on the icon is reapplied to a replacing drawable instead of taking the new
    // one's black.
    icon.setDrawable (square());
    EXPECT_EQ (guitest::render (icon).getPixelAt (10, 10), juce::Colours::red);
}

TEST_F (SmallWidgetTest, ScaledGuiScalesBoundsAndWidths)
{
    auto& scaled = *ScaledGUI::getInstance();
    scaled.scale = 2.0f;

    juce::Component component;
    // At scale 2 the bounds are halved: 301 / 2 = 150.5 is truncated to 150, and the transform
    // draws it back as 300 in the parent.
    scaled.setBoundsScaled (component, {100, 50, 301, 200});
    EXPECT_EQ (component.getBounds(), juce::Rectangle<int> (50, 25, 150, 100));
    EXPECT_EQ (component.getBoundsInParent(), juce::Rectangle<int> (100, 50, 300, 200));
    EXPECT_EQ (scaled.scaledCeil (component), 300);

    scaled.scale = 1.25f;
    component.setSize (101, 10);
    // scaledCeil multiplies the width by the current scale and rounds up: 101 * 1.25 = 126.25
    // gives 127.
    EXPECT_EQ (scaled.scaledCeil (component), 127);
}

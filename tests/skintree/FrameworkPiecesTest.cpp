/*
 * Checks two framework pieces inside a GUI test host. The popup-menu target built for an anchor is
 * expected to attach to the enclosing editor, in its top-most slot, sized to the anchor's editor
 * area divided by the GUI scale, and transparent to clicks. A fixed label and a pane are expected
 * to be painted entirely by the look-and-feel, which is checked through sampled pixel colours and
 * the pane's content area.
 */
#include "gui/GuiTestSupport.h"

#include "dialogs/HardLabel.h"
#include "dialogs/PanelComponent.h"

using guitest::GuiTest;

TEST_F (GuiTest, PopupMenuTargetCoversItsAnchorInTheEditorAtTheGuiScale)
{
    guitest::Host editor;
    juce::Component panel, other;
    juce::TextButton anchor ("settings");
    panel.setBounds (100, 40, 200, 100);
    anchor.setBounds (20, 10, 40, 30);
    editor.addAndMakeVisible (panel);
    panel.addAndMakeVisible (anchor);
    editor.addAndMakeVisible (other);

    // The scale is set before the target is constructed because the expected bounds depend on it.
    ScaledGUI::getInstance()->scale = 2.0f;
    ScaledGUI::PopupMenuTargetComponent target (anchor);

    EXPECT_EQ (target.getParentComponent(), &editor);
    // The target must be the editor's last child, so it sits above `other`, which was added after
    // the panel.
    EXPECT_EQ (editor.getIndexOfChildComponent (&target), editor.getNumChildComponents() - 1);
    // The anchor's editor area is (120, 50, 40, 30), and each value is halved by the scale of 2 to
    // give (60, 25, 20, 15).
    EXPECT_EQ (target.getBounds(), juce::Rectangle<int> (60, 25, 20, 15));
    // Mapping the halved bounds back to the editor restores the anchor's full area, so the target
    // is expected to carry the scale as a transform.
    EXPECT_EQ (editor.getLocalArea (&target, target.getLocalBounds()), juce::Rectangle<int> (120, 50, 40, 30));
    bool clicksHere = true, clicksOnChildren = true;
    target.getInterceptsMouseClicks (clicksHere, clicksOnChildren);
    // The target must let every click through to whatever lies under it.
    EXPECT_FALSE (clicksHere || clicksOnChildren);

    // Outside an editor it stays unattached.
    juce::Component loose;
    juce::TextButton looseAnchor;
    loose.addAndMakeVisible (looseAnchor);
    ScaledGUI::PopupMenuTargetComponent unattached (looseAnchor);
    // There is no guitest::Host among the anchor's ancestors, so the target is expected to have no
    // parent.
    EXPECT_EQ (unattached.getParentComponent(), nullptr);
}

TEST_F (GuiTest, FixedLabelsAndPanesAreDrawnByTheLookAndFeel)
{
    guitest::Host host;
    HardLabel label ("Name", juce::Justification::centredLeft);
    PanelComponent pane ("Sources");
    label.setBounds (0, 0, 120, 20);
    pane.setBounds (0, 30, 150, 100);
    host.addAndMakeVisible (label);
    host.addAndMakeVisible (pane);

    const auto image = guitest::render (host);
    EXPECT_EQ (image.getPixelAt (100, 10), juce::Colour (0xFFD0D0D0));  // label box
    EXPECT_EQ (image.getPixelAt (0, 60), juce::Colour (0xFF5B5B5B));    // pane outline
    EXPECT_EQ (image.getPixelAt (140, 100), juce::Colour (0xFFC5C5C5)); // pane background
    // The content area is inset one pixel on the left, right and bottom and 24 pixels from the
    // top: 1 + 148 + 1 = 150 wide, and 24 + 75 = 99.
    EXPECT_EQ (pane.getContentBounds(), juce::Rectangle<int> (1, 24, 148, 75));

    bool labelInk = false;
    // Any pixel darker than brightness 0.3 inside the label's left part counts as drawn text, and
    // the scan stops at the first such pixel.
    for (int x = 4; x < 40 && !labelInk; ++x)
        for (int y = 4; y < 16 && !labelInk; ++y)
            labelInk = image.getPixelAt (x, y).getBrightness() < 0.3f;

    EXPECT_TRUE (labelInk);
}

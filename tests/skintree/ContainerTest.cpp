/*
 * Tests the decorations that skin XML wraps around a widget through a Container child (label,
 * frame, linear scale and circular scale), and the ComponentRow layout. For each decoration the
 * tests read the insets it adds, the bounds of its parts and the pixels it renders. For labels
 * they also check that the container is the widget's size plus the insets. Other tests check that
 * a decorated widget keeps the position the document gives it in its panel, and that hiding the
 * widget hides its container. The helpers in the anonymous namespace find a widget's container,
 * map its position into panel coordinates and sample alpha around a point.
 */
#include "SkinTreeSupport.h"

#include "skin/widgets/ComponentRow.h"
#include "skin/widgets/DecorationContainers.h"
#include "skin/widgets/ImgAnim.h"
#include "skin/widgets/ImgKnob.h"
#include "skin/widgets/Panel.h"

using namespace skintree;
using packagetest::entry;

namespace
{
/** The decoration around a named widget of the tree. */
ContainedComponent::Container* containerOf (juce::Component* widget)
{
    // A widget that is not a ContainedComponent, or carries no decoration, gives null, and callers
    // treat that as undecorated.
    auto* contained = dynamic_cast<ContainedComponent*> (widget);
    return contained != nullptr ? contained->getContainer() : nullptr;
}

/** The widget's top-left corner in the coordinates of the panel that holds its decoration. */
juce::Point<int> positionInPanel (juce::Component& widget, juce::Component& panel)
{
    // Maps the widget's origin through the component hierarchy, so the result holds whether the
    // widget sits directly in the panel or inside a container.
    return panel.getLocalPoint (&widget, juce::Point<int>());
}

/** The most opaque pixel of the 3 x 3 block around a point. */
int maxAlphaAround (const juce::Image& image, juce::Point<float> p)
{
    int alpha = 0;

    // Sampling the neighbours allows for anti-aliasing and for the truncation of the point to
    // whole pixels.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            alpha = juce::jmax (alpha, (int)image.getPixelAt ((int)p.x + dx, (int)p.y + dy).getAlpha());

    return alpha;
}
} // namespace

TEST_F (SkinTreeTest, LabelContainerMakesRoomForItsCaption)
{
    struct Case
    {
        const char* widget; // a 40 x 40 knob or a 30 x 10 lamp
        const char* container;
        juce::BorderSize<int> insets;
        juce::Rectangle<int> label;
    };

    const auto knob = "<ImgKnob name=\"w\" img=\"knob_101.png\">";
    const auto lamp = "<ImgAnim name=\"w\" img=\"led_2.png\">";

    // For the 40 x 40 knob, a two-line centredBottom label (the semicolon splits lines of 16
    // pixels) is 120 x 32 at y 44, four pixels below the knob, with 40 on each side and 36 below;
    // centredBottom is also the default. centredTop with offset 6 reserves 16 + 4 + 6 = 26 on top,
    // while a large negative offset leaves no top inset. An empty label or an unsupported
    // justification adds nothing and hides the label.
    for (auto& c : std::initializer_list<Case>{
             {knob, "justification=\"centredBottom\" label=\"Feed;back\"", {0, 40, 36, 40}, {0, 44, 120, 32}},
             {knob, "label=\"Feed;back\"", {0, 40, 36, 40}, {0, 44, 120, 32}},
             {knob, "justification=\"centredTop\" label=\"Mix\" offset=\"6\"", {26, 40, 0, 40}, {0, 0, 120, 16}},
             {knob, "justification=\"centredTop\" label=\"Mix\" offset=\"-60\"", {0, 40, 0, 40}, {0, 0, 120, 16}},
             {lamp, "justification=\"centredLeft\" label=\"On;Off\"", {11, 124, 11, 0}, {0, 0, 120, 32}},
             {lamp, "justification=\"centredRight\" label=\"On\"", {3, 0, 3, 124}, {34, 0, 120, 16}},
             {knob, "label=\"\" offset=\"30\"", {0, 0, 0, 0}, {}},
             {knob, "justification=\"top\" label=\"Nowhere\"", {0, 0, 0, 0}, {}}})
    {
        // For the 30 x 10 lamp a side label is centred vertically: (32 - 10) / 2 = 11 above and
        // below for two lines, (16 - 10) / 2 = 3 for one line, and 120 + 4 = 124 beside it. The
        // closing tag matches whichever widget the case opened.
        const auto controls = juce::String (c.widget) + "<Container type=\"Label\" " + c.container + "/>"
                              + (juce::String (c.widget).startsWith ("<ImgKnob") ? "</ImgKnob>" : "</ImgAnim>");
        // led_2.png is supplied as a generated strip of two frames, which gives the 30 x 10 lamp.
        auto root = buildControls (controls, {entry ("led_2.png", stripPng (30, 10, 2))});
        auto* container = dynamic_cast<LabelContainer*> (containerOf (find ("w")));
        ASSERT_NE (container, nullptr) << c.container;
        EXPECT_EQ (container->getInsets(), c.insets) << c.container;
        EXPECT_EQ (container->getLabel().isVisible(), !c.label.isEmpty()) << c.container;

        if (!c.label.isEmpty())
            EXPECT_EQ (container->getLabel().getBounds(), c.label) << c.container;

        const auto insets = container->getInsets();
        EXPECT_EQ (container->getWidth(), insets.getLeftAndRight() + find ("w")->getWidth()) << c.container;
        EXPECT_EQ (container->getHeight(), insets.getTopAndBottom() + find ("w")->getHeight()) << c.container;
    }
}

TEST_F (SkinTreeTest, DecoratedWidgetStaysWhereTheDocumentPutsIt)
{
    // Every kind of decoration, plus an unknown type and a Container without a type, must leave
    // the widget at the document's x and y.
    for (auto decoration : {"<Container type=\"Label\" label=\"A;B\"/>",
                            "<Container type=\"Label\" justification=\"centredTop\" label=\"A\" offset=\"9\"/>",
                            "<Container type=\"Label\" justification=\"centredLeft\" label=\"A\"/>",
                            "<Container type=\"Label\" justification=\"centredRight\" label=\"A\"/>",
                            "<Container type=\"Frame\" header=\"Tap\" hdrPos=\"left\" border=\"3\"/>",
                            "<Container type=\"LinearScale\" position=\"left\" scale=\"-..-\" values=\"0;10\"/>",
                            "<Container type=\"CircularScale\" min=\"0\" max=\"10\" mid=\"5\" label=\"Gain\"/>",
                            "<Container type=\"Unknown\"/>",
                            "<Container/>"})
    {
        auto root = buildControls (juce::String ("<ImgKnob name=\"w\" x=\"100\" y=\"50\" img=\"knob_101.png\">")
                                   + decoration + "</ImgKnob>");
        auto* widget = find ("w");
        // Pumping lets any deferred layout run before the position is read.
        guitest::pumpMessages();
        EXPECT_EQ (positionInPanel (*widget, *root), juce::Point<int> (100, 50)) << decoration;

        // Moved later, it goes exactly where it is told, in the panel's coordinates.
        widget->setTopLeftPosition (150, 70);
        widget->setTopLeftPosition (160, 80);
        guitest::pumpMessages();
        EXPECT_EQ (positionInPanel (*widget, *root), juce::Point<int> (160, 80)) << decoration;
        EXPECT_TRUE (widget->isVisible());

        // An unknown or missing type may produce no container, so the visibility link is checked
        // only where one exists.
        if (auto* container = containerOf (widget))
        {
            widget->setVisible (false);
            EXPECT_FALSE (container->isVisible()) << decoration;
        }
    }
}

TEST_F (SkinTreeTest, FrameContainerSurroundsTheWidgetWithItsBands)
{
    auto root = buildControls ("<ImgKnob name=\"w\" x=\"50\" y=\"50\" img=\"knob_101.png\">"
                               "<Container type=\"Frame\" header=\"Tap\" border=\"2;3;4;5\" borderCol=\"FFFF0000\""
                               " bkgCol=\"FF0000FF\" textCol=\"FFFFFFFF\"/></ImgKnob>");
    auto* frame = dynamic_cast<FrameContainer*> (containerOf (find ("w")));
    ASSERT_NE (frame, nullptr);
    // The border lists top, left, bottom and right; with a header the top inset is 20 rather than
    // the border's 2.
    EXPECT_EQ (frame->getInsets(), juce::BorderSize<int> (20, 3, 4, 5));
    EXPECT_EQ (frame->getFrame().getBounds(), frame->getLocalBounds());
    // Around the 40 x 40 knob this gives 3 + 40 + 5 = 48 wide and 20 + 40 + 4 = 64 high.
    EXPECT_EQ (frame->getLocalBounds(), juce::Rectangle<int> (0, 0, 48, 64));

    const auto image = guitest::render (*frame);
    EXPECT_EQ (image.getPixelAt (1, 40), juce::Colours::red);  // left band
    EXPECT_EQ (image.getPixelAt (46, 40), juce::Colours::red); // right band
    EXPECT_EQ (frameOfPixel (image.getPixelAt (20, 40)), 0);   // the widget lies above the frame
}

TEST_F (SkinTreeTest, CircularScaleDrawsElevenTicksFromMinus150To150Degrees)
{
    auto root =
        buildControls ("<ImgKnob name=\"w\" img=\"knob_101.png\"><Container type=\"CircularScale\"/></ImgKnob>");
    auto* scale = dynamic_cast<CircularScaleContainer*> (containerOf (find ("w")));
    ASSERT_NE (scale, nullptr);
    // The default scale adds 8 pixels on every side, making 56 x 56, so the centre is (28, 28) and
    // the radius 28.
    EXPECT_EQ (scale->getInsets(), juce::BorderSize<int> (8));
    EXPECT_EQ (scale->getCentre(), juce::Point<float> (28.0f, 28.0f));
    EXPECT_FLOAT_EQ (scale->getRadius(), 28.0f);

    // The decoration alone: the knob would cover the ring's inner part.
    juce::Image image (juce::Image::ARGB, scale->getWidth(), scale->getHeight(), true);
    {
        juce::Graphics g (image);
        scale->paintDecoration (g);
    }

    // Angles run clockwise from straight up: 0 degrees lies above the centre and 90 to its right.
    // The radius 26.5 is just inside the ring, where the ticks are expected.
    const auto at = [&] (float degrees)
    {
        const auto a = juce::degreesToRadians (degrees);
        return scale->getCentre() + juce::Point<float> (26.5f * std::sin (a), -26.5f * std::cos (a));
    };

    for (int tick = 0; tick < 11; ++tick)
    {
        // Ticks every 30 degrees from -150 to 150 make 11; the point halfway between two ticks
        // must stay empty.
        const auto degrees = -150.0f + 30.0f * (float)tick;
        EXPECT_GT (maxAlphaAround (image, at (degrees)), 100) << degrees;
        EXPECT_EQ (maxAlphaAround (image, at (degrees + 15.0f)), 0) << degrees + 15.0f;
    }
}

TEST_F (SkinTreeTest, LinearScaleReservesItsBandButDrawsTicksOnlyWithTextsOrCaption)
{
    auto root = buildControls ("<ImgKnob name=\"w\" img=\"knob_101.png\"><Container type=\"LinearScale\" scale=\"-.-\""
                               " bkgState=\"1\" bkgCol=\"FF00FF00\" bkgInset=\"-3\"/></ImgKnob>"
                               "<ImgKnob name=\"v\" img=\"knob_101.png\"><Container type=\"LinearScale\""
                               " values=\"0;5;10\" padding=\"0;4;0;4\"/></ImgKnob>");
    auto* ticksOnly = dynamic_cast<LinearScaleContainer*> (containerOf (find ("w")));
    ASSERT_NE (ticksOnly, nullptr);
    // The -.- scale without values or caption still reserves a 12-pixel band below the knob,
    // starting at y 40.
    EXPECT_EQ (ticksOnly->getInsets(), juce::BorderSize<int> (0, 0, 12, 0));
    EXPECT_EQ (ticksOnly->getTickBand(), juce::Rectangle<float> (0.0f, 40.0f, 40.0f, 12.0f));

    const auto image = guitest::render (*ticksOnly);
    // bkgInset -3 lets the lime background reach past the widget into the band, yet no tick is
    // drawn there.
    EXPECT_EQ (image.getPixelAt (20, 41), juce::Colours::lime); // the background reaches below the widget
    EXPECT_EQ (image.getPixelAt (0, 48).getAlpha(), 0);         // where the first long tick would be
    EXPECT_EQ (image.getPixelAt (20, 48).getAlpha(), 0);

    auto* valuesOnly = dynamic_cast<LinearScaleContainer*> (containerOf (find ("v")));
    ASSERT_NE (valuesOnly, nullptr);
    // The texts spread over the padded length; half of the first and the last text reach beyond it.
    const auto left = (float)valuesOnly->getInsets().getLeft();
    EXPECT_GT (left, 0.0f);
    // Padding of 4 at each end leaves 40 - 8 = 32 pixels for ticks and texts, starting 4 pixels in
    // from the knob, which itself begins at the left inset.
    EXPECT_EQ (valuesOnly->getTickBand(), juce::Rectangle<float> (4.0f + left, 40.0f, 32.0f, 9.0f));
    EXPECT_EQ (valuesOnly->getTextArea().getX(), 4.0f + left);
    EXPECT_EQ (valuesOnly->getTextArea().getWidth(), 32.0f);
    // The first and last texts overhang by the same amount, so the left and right insets match.
    EXPECT_EQ (valuesOnly->getInsets().getRight(), valuesOnly->getInsets().getLeft());
}

TEST (ComponentRowTest, StacksChildrenWithGapAndAlignment)
{
    // Horizontal and centre-aligned: 10 + 20 + 30 plus two 5-pixel gaps gives 70. The row is as
    // tall as its tallest child, 30, so a sits (30 - 10) / 2 = 10 down.
    ComponentRow row (false, ComponentRow::alignCentre);
    row.setGap (5);
    juce::Component a, b, c;
    a.setSize (10, 10);
    b.setSize (20, 20);
    c.setSize (30, 30);

    for (auto* child : {&a, &b, &c})
        row.addAndMakeVisible (child);

    EXPECT_EQ (row.getBounds().getWidth(), 70);
    EXPECT_EQ (row.getHeight(), 30);
    EXPECT_EQ (a.getPosition(), juce::Point<int> (0, 10));
    EXPECT_EQ (b.getPosition(), juce::Point<int> (15, 5));
    EXPECT_EQ (c.getPosition(), juce::Point<int> (40, 0));

    // A child that grows, a new alignment and a new direction each lay the row out again.
    a.setSize (10, 40);
    EXPECT_EQ (row.getHeight(), 40);
    EXPECT_EQ (c.getPosition(), juce::Point<int> (40, 5));

    row.setAlignment (ComponentRow::alignEnd);
    // End alignment puts b at 40 - 20 = 20.
    EXPECT_EQ (b.getPosition(), juce::Point<int> (15, 20));

    // Vertical and still end-aligned: the width is 30, from c, and the height is 40 + 20 + 30 plus
    // two gaps. a sits 30 - 10 = 20 across, and c sits 40 + 5 + 20 + 5 = 70 down.
    row.setVertical (true);
    EXPECT_EQ (row.getWidth(), 30);
    EXPECT_EQ (row.getHeight(), 40 + 20 + 30 + 10);
    EXPECT_EQ (a.getPosition(), juce::Point<int> (20, 0));
    EXPECT_EQ (c.getPosition(), juce::Point<int> (0, 70));

    // Removing a child also lays the row out again: 40 + 5 + 30 = 75, and c moves up to 45.
    row.removeChildComponent (&b);
    EXPECT_EQ (row.getHeight(), 75);
    EXPECT_EQ (c.getPosition(), juce::Point<int> (0, 45));
}

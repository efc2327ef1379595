/*
 * Exercises the skin factory end to end: the attribute parsers, root selection, tag matching, name
 * registration, widget attribute handling, panel sizing, Include hosting and font elements. Most
 * tests use the SkinTreeTest fixture. Its makeSkin or buildControls builds a skin from XML text
 * plus optional package entries, and find looks up the components that the skin has registered by
 * name. Each test then checks the resulting components and their properties against fixed expected
 * values.
 */
#include "SkinTreeSupport.h"

#include "skin/FontElement.h"
#include "skin/GuiAttributes.h"
#include "skin/widgets/ImgKnob.h"
#include "skin/widgets/Include.h"
#include "skin/widgets/Panel.h"

using namespace skintree;
using packagetest::entry;

TEST (GuiAttributesTest, ValueSyntaxesReadWhatTheDocumentsWrite)
{
    using namespace GuiAttributes;

    // Each case gives the expected result for both boolean readers, because the two accept
    // different spellings for the same text.
    struct BoolCase
    {
        const char* text;
        bool value, linkValue;
    };

    // Leading and trailing spaces and letter case are ignored for "yes" and "true". Any nonzero
    // number counts as true for parseBool, but only "1" does for parseLinkBool. "on" is false for
    // both, while "  t" and "yup" are true only for the link form.
    for (auto& c : std::initializer_list<BoolCase>{{" Yes ", true, true},
                                                   {"TRUE", true, true},
                                                   {"2", true, false},
                                                   {"-1", true, false},
                                                   {"1", true, true},
                                                   {"on", false, false},
                                                   {"no", false, false},
                                                   {"0", false, false},
                                                   {"", false, false},
                                                   {"  t", false, true},
                                                   {"yup", false, true}})
    {
        EXPECT_EQ (parseBool (c.text), c.value) << c.text;
        EXPECT_EQ (parseLinkBool (c.text), c.linkValue) << c.text;
    }

    struct ColourCase
    {
        const char* text;
        juce::uint32 argb;
    };

    // A six-digit value leaves alpha at zero, so "202020" is fully transparent. A '#' or "0x"
    // prefix is accepted, and the dashes in "#FF-00-00-FF" are skipped, giving 0xFF0000FF.
    for (auto& c : std::initializer_list<ColourCase>{{"202020", 0x00202020},
                                                     {"FF202020", 0xFF202020},
                                                     {"#80ff0000", 0x80FF0000},
                                                     {"0xFF00FF00", 0xFF00FF00},
                                                     {"#FF-00-00-FF", 0xFF0000FF},
                                                     {"none", 0x0000000E}})
        EXPECT_EQ (parseColour (c.text).getARGB(), c.argb) << c.text;

    struct JustificationCase
    {
        const char* text;
        int flags;
    };

    // Results are JUCE Justification flags, for example centredBottom = horizontallyCentred 4 +
    // bottom 16 = 20. Names are case-sensitive: "Centred", "middle" and the empty string all fall
    // back to 9, which is left 1 + top 8.
    for (auto& c : std::initializer_list<JustificationCase>{{"left", 1},
                                                            {"horizontallyJustified", 64},
                                                            {"centred", 36},
                                                            {"centredBottom", 20},
                                                            {"bottomRight", 18},
                                                            {"Centred", 9},
                                                            {"middle", 9},
                                                            {"", 9}})
        EXPECT_EQ (parseJustification (c.text), c.flags) << c.text;

    // A single inset value applies to all four sides. A semicolon list is read as top, left,
    // bottom, right, in BorderSize's constructor order.
    EXPECT_EQ (parseInsets ("3"), juce::BorderSize<int> (3));
    EXPECT_EQ (parseInsets ("1;2;3;4"), juce::BorderSize<int> (1, 2, 3, 4));
    EXPECT_EQ (parseRange ("5"), juce::Range<int> (5, 5));
    // The two ends are sorted, so "7;2" becomes the range 2 to 7.
    EXPECT_EQ (parseRange ("7;2"), juce::Range<int> (2, 7));
    // Leading digits are read and trailing units are ignored. Text without digits gives 0, and a
    // value past the int range is clamped to integerLimit.
    EXPECT_EQ (parseInt ("12px"), 12);
    EXPECT_EQ (parseInt ("wide"), 0);
    EXPECT_EQ (parseInt ("99999999999"), integerLimit);
}

TEST_F (SkinTreeTest, RootIsTheFirstPanelOfTheFirstDocument)
{
    // The Label ahead of the Panel and the second Panel are never built, so neither name is
    // registered.
    auto root = makeSkin ("<Label name=\"stray\"/><Panel name=\"first\" w=\"320\" h=\"240\"/><Panel name=\"second\"/>")
                    .createRoot ({});
    ASSERT_NE (dynamic_cast<Panel*> (root.get()), nullptr);
    EXPECT_EQ (root->getComponentID(), "first");
    // With no x or y, the root sits at the origin with its w and h.
    EXPECT_EQ (root->getBounds(), juce::Rectangle<int> (0, 0, 320, 240));
    EXPECT_EQ (find ("stray"), nullptr);
    EXPECT_EQ (find ("second"), nullptr);

    // A document without any Panel yields no root at all.
    EXPECT_EQ (makeSkin ("<Label name=\"only\"/>").createRoot ({}), nullptr);
}

TEST_F (SkinTreeTest, UnknownAndWrongCaseTagsCreateNothing)
{
    // Counts every call of the componentCreated hook, so the test can check that rejected tags
    // never reach it.
    struct Counting : PackageSkin
    {
        using PackageSkin::PackageSkin;
        void componentCreated (juce::Component*) override { ++created; }
        int created = 0;
    };

    // This builds the fixture's skin so that its package file and parameters can seed the counting
    // skin.
    makeSkin ("<Panel/>");
    Counting counting (skin->getPackageFile(), parameters);
    juce::ValueTree element ("Panel");
    juce::ValueTree controls ("controls");
    element.appendChild (controls, nullptr);

    // Tags match only in their exact case. Of these eight, only "ImgKnob" and "Label" are built.
    for (auto tag : {"imgKnob", "Bogus", "ImgKnob", "label", "LABEL", "Label", "panel", "IMGBUTTON"})
        controls.appendChild (juce::ValueTree (tag), nullptr);

    auto panel = counting.createComponent (element);
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (dynamic_cast<Panel&> (*panel).getNumControls(), 2);
    EXPECT_EQ (counting.created, 3); // the panel and its two controls
    // An unknown tag or an invalid tree returns null and leaves the hook count unchanged.
    EXPECT_EQ (counting.createComponent (juce::ValueTree ("Mystery")), nullptr);
    EXPECT_EQ (counting.createComponent ({}), nullptr);
    EXPECT_EQ (counting.created, 3);
}

TEST_F (SkinTreeTest, FirstComponentOfANameIsRegistered)
{
    // Two Labels share one name, and two have no name. This checks which component each name maps
    // to.
    auto root = buildControls ("<Label name=\"twin\" text=\"one\"/><Label name=\"twin\" text=\"two\"/>"
                               "<Label text=\"nameless\"/><Label text=\"also nameless\"/>");
    auto* twin = find<juce::Label> ("twin");
    ASSERT_NE (twin, nullptr);
    // The later duplicate does not replace the first registration.
    EXPECT_EQ (twin->getText(), "one");
    EXPECT_EQ (twin->getComponentID(), "twin");
    // Unnamed components register under the empty name, and here too the first one wins.
    ASSERT_NE (find<juce::Label> (""), nullptr);
    EXPECT_EQ (find<juce::Label> ("")->getText(), "nameless");
    EXPECT_EQ (find<juce::TextButton> ("twin"), nullptr); // typed look-up checks the class
}

TEST_F (SkinTreeTest, StandardWidgetsTakeTheirAttributes)
{
    // The attribute values reuse syntaxes from the parser test above. " Yes " is trimmed, "on" is
    // false and "2" is true.
    auto root = buildControls (
        "<Label name=\"label\" text=\"Hello\" x=\"1\" y=\"2\" w=\"50\" h=\"20\" justification=\"centredRight\""
        " txtCol=\"202020\" bkgCol=\"FF102030\" bold=\" Yes \" italic=\"on\" underline=\"2\"/>"
        "<TextButton name=\"button\" text=\"Go\" x=\"5\" y=\"6\" w=\"70\" h=\"25\" toggleState=\"true\"/>"
        "<TextEditor name=\"editor\" text=\"abc\" w=\"90\" h=\"20\" readOnly=\"1\" multiline=\"yes\""
        " placeholder=\"type\" inputLen=\"4\" inputChars=\"abc\" selectAll=\"true\"/>"
        "<ComboBox name=\"combo\" x=\"3\" w=\"40\" h=\"20\"/><ListBox name=\"list\" w=\"40\" h=\"30\"/>"
        "<Table name=\"table\" w=\"40\" h=\"30\"/><TreeView name=\"tree\" y=\"7\" w=\"40\" h=\"30\"/>");

    auto* label = find<juce::Label> ("label");
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 2, 50, 20));
    EXPECT_EQ (label->getJustificationType().getFlags(), juce::Justification::centredRight);
    // The six-digit text colour has zero alpha, while the eight-digit background keeps its FF
    // alpha.
    EXPECT_EQ (label->findColour (juce::Label::textColourId).getAlpha(), 0); // 202020 is invisible
    EXPECT_EQ (label->findColour (juce::Label::backgroundColourId).getARGB(), 0xFF102030u);
    EXPECT_TRUE (label->getFont().isBold());
    EXPECT_TRUE (label->getFont().isUnderlined());
    EXPECT_FALSE (label->getFont().isItalic());

    auto* button = find<juce::TextButton> ("button");
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (5, 6, 70, 25));
    // toggleState="true" makes clicking toggle the button. The expectation below shows that the
    // button does not take keyboard focus.
    EXPECT_TRUE (button->getClickingTogglesState());
    EXPECT_FALSE (button->getWantsKeyboardFocus());

    auto* editor = find<juce::TextEditor> ("editor");
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "abc");
    // readOnly also hides the caret. The background is the light grey 0xFFD3D3D3 even though the
    // element sets no colour.
    EXPECT_TRUE (editor->isReadOnly());
    EXPECT_FALSE (editor->isCaretVisible());
    EXPECT_TRUE (editor->isMultiLine());
    EXPECT_EQ (editor->getTextToShowWhenEmpty(), "type");
    EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId).getARGB(), 0xFFD3D3D3u);

    // Omitted coordinates default to 0, here y for the ComboBox.
    EXPECT_EQ (find<juce::ComboBox> ("combo")->getBounds(), juce::Rectangle<int> (3, 0, 40, 20));
    EXPECT_NE (find<juce::ListBox> ("list"), nullptr);
    EXPECT_NE (find<juce::TableListBox> ("table"), nullptr);
    auto* tree = find<juce::TreeView> ("tree");
    ASSERT_NE (tree, nullptr);
    EXPECT_EQ (tree->getY(), 7);
    // The tree view's background comes out white without any colour attribute.
    EXPECT_EQ (tree->findColour (juce::TreeView::backgroundColourId), juce::Colours::white);
}

TEST_F (SkinTreeTest, PanelSizeComesFromItsBackgroundElseItsAttributes)
{
    struct Case
    {
        const char* element;
        juce::Rectangle<int> bounds;
    };

    // A loadable background image decides the size, giving 300 by 200 and overriding w and h,
    // while x and y still apply. A missing image falls back to w and h. A missing h or a negative
    // w gives the 200 by 200 default.
    for (auto& c : std::initializer_list<Case>{
             {"<Panel name=\"p\" x=\"4\" y=\"5\" background=\"back.png\" w=\"10\" h=\"10\"/>", {4, 5, 300, 200}},
             {"<Panel name=\"p\" background=\"missing.png\" w=\"120\" h=\"80\"/>", {0, 0, 120, 80}},
             {"<Panel name=\"p\" w=\"120\"/>", {0, 0, 200, 200}},
             {"<Panel name=\"p\" w=\"-5\" h=\"40\"/>", {0, 0, 200, 200}}})
    {
        auto root = buildControls (c.element);
        auto* panel = find<Panel> ("p");
        ASSERT_NE (panel, nullptr) << c.element;
        EXPECT_EQ (panel->getBounds(), c.bounds) << c.element;
        // The panel paints its own background only when it holds no valid image.
        EXPECT_EQ (panel->isDrawingBackground(), !panel->getBackground().isValid()) << c.element;
    }
}

TEST_F (SkinTreeTest, IncludeHostsAnotherDocumentsPanelOrAPlaceholder)
{
    const auto part =
        "<Part><Panel name=\"inner\" w=\"80\" h=\"60\"><controls><ImgKnob name=\"deep\" img=\"knob_101.png\"/>"
        "</controls></Panel></Part>";
    // A good part, a missing file, a document whose only element is a Label, and malformed XML
    // cover each way an Include can resolve.
    auto root = buildControls ("<Include name=\"good\" x=\"10\" y=\"20\" source=\"parts/Strip\"/>"
                               "<Include name=\"missing\" source=\"parts/Nothing\"/>"
                               "<Include name=\"empty\" source=\"parts/Empty\"/>"
                               "<Include name=\"broken\" source=\"parts/Broken\"/>",
                               {entry ("parts/Strip.q7rgui", part),
                                entry ("parts/Empty.q7rgui", "<Part><Label/></Part>"),
                                entry ("parts/Broken.q7rgui", "<Part><Panel></Part>")});

    auto* good = find<Include> ("good");
    ASSERT_NE (good, nullptr);
    // The Include keeps its own x and y but takes its width and height from the included Panel.
    EXPECT_EQ (good->getBounds(), juce::Rectangle<int> (10, 20, 80, 60));
    EXPECT_FALSE (good->isShowingPlaceholder());
    // Names inside the included document register in the same map as the host skin's names.
    EXPECT_NE (find<ImgKnob> ("deep"), nullptr); // the included names share the skin's map

    // Every failure mode ends the same way: no content, a placeholder 100 pixels wide, and black
    // pixels at the sampled points of the render.
    for (auto name : {"missing", "empty", "broken"})
    {
        auto* include = find<Include> (name);
        ASSERT_NE (include, nullptr) << name;
        EXPECT_EQ (include->getContent(), nullptr) << name;
        EXPECT_TRUE (include->isShowingPlaceholder()) << name;
        EXPECT_EQ (include->getBounds().getWidth(), 100) << name;
        const auto image = guitest::render (*include);
        EXPECT_EQ (image.getPixelAt (0, 50), juce::Colours::black) << name;
        EXPECT_EQ (image.getPixelAt (99, 99), juce::Colours::black) << name;
    }
}

TEST_F (SkinTreeTest, IncludeCycleEndsInAPlaceholder)
{
    const auto loop =
        "<Part><Panel name=\"again\" w=\"50\" h=\"50\"><controls><Include name=\"inner\" source=\"Loop\"/>"
        "</controls></Panel></Part>";
    // The part's Panel includes its own document again, so a naive expansion would recurse
    // forever.
    auto root = buildControls ("<Include name=\"outer\" source=\"Loop\"/>", {entry ("Loop.q7rgui", loop)});

    auto* outer = find<Include> ("outer");
    auto* inner = find<Include> ("inner");
    ASSERT_NE (outer, nullptr);
    ASSERT_NE (inner, nullptr);
    // The outer Include expands once, and the inner one, reached during that expansion, gets the
    // placeholder instead.
    EXPECT_NE (outer->getContent(), nullptr);
    EXPECT_EQ (inner->getContent(), nullptr);
    EXPECT_TRUE (inner->isShowingPlaceholder());

    // The cycle guard is released: the same document can be included again side by side.
    auto again = skin->createComponent (juce::ValueTree ("Include").setProperty ("source", "Loop", nullptr));
    // A fresh Include of the same source, made after the first expansion finishes, gets real
    // content.
    ASSERT_NE (dynamic_cast<Include*> (again.get()), nullptr);
    EXPECT_NE (dynamic_cast<Include&> (*again).getContent(), nullptr);
}

TEST_F (SkinTreeTest, FontElementNamesAPackageFontOrFallsBackToTheDefault)
{
    juce::MemoryBlock ttf;
    // The system font bytes are stored in the package under fonts/Display.ttf.
    juce::File ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf").loadFileAsData (ttf);
    makeSkin ("<Panel/>", {entry ("fonts/Display.ttf", ttf)});

    struct Case
    {
        const char* xml;
        bool fromPackage;
        float height, kerning;
    };

    // A font present in the package is used with its height and kerning. A missing file falls back
    // to the default sans-serif while keeping the height. An empty element gives height 13 and no
    // extra kerning.
    for (auto& c : std::initializer_list<Case>{
             {"<font name=\"fonts/Display.ttf\" height=\"20.5\" kerning=\"0.1\"/>", true, 20.5f, 0.1f},
             {"<font name=\"fonts/Missing.ttf\" height=\"9\"/>", false, 9.0f, 0.0f},
             {"<font/>", false, 13.0f, 0.0f}})
    {
        auto xml = juce::parseXML (c.xml);
        const auto font = readFontElement (juce::ValueTree::fromXml (*xml), *skin);
        // Whether the typeface name equals the default sans-serif name shows whether the package
        // font was loaded.
        EXPECT_EQ (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName(), !c.fromPackage) << c.xml;
        EXPECT_FLOAT_EQ (font.getHeight(), c.height) << c.xml;
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), c.kerning) << c.xml;
    }
}

/*
 * Checks every skin package in the shipped skins folder, which holds one package per theme and
 * width. ShippedSkin opens a package with its own parameter manager, reads the GUI document and
 * flattens its controls, depth first, into rectangles in root-panel coordinates paired with the
 * rectangle of the panel holding each. The tests compare those rectangles, names, parameter
 * bindings and named resources across all packages: count and default choice, signatures and ids,
 * the names the editor looks up, the header layout, frame counts, fonts, scaling between sizes and
 * preview brightness. A last test checks the text colour pairs of each theme for contrast.
 */
#include "SkinFace.h"
#include "SkinPreview.h"
#include "parameters/BrixolanParameterManager.h"
#include "parameters/ParameterTypes.h"
#include "skin/PackageSkin.h"
#include "skin/SkinsFolder.h"

#include <gtest/gtest.h>

namespace
{
const juce::File skinsFolder{BRIXOLAN_TEST_SKINS_DIR};

/** One control of a GUI document with its place in the root panel and the panel that holds it. */
struct Control
{
    juce::ValueTree element;
    // The size comes from sizeOf and the position is the panel's origin plus the element's x and
    // y.
    juce::Rectangle<int> bounds; // in root panel coordinates; empty when the document gives no size
    // The holding panel's rectangle in root coordinates; for top-level controls, this is the root
    // background's rectangle at the origin.
    juce::Rectangle<int> parent;
};

/** Whether the widget of this tag binds a parameter of this kind (widgets reject the others). */
bool accepts (const juce::String& tag, const Parameter& p)
{
    const bool isFloat = dynamic_cast<const FloatParameter*> (&p) != nullptr;
    const bool isInt = dynamic_cast<const IntParameter*> (&p) != nullptr;
    const bool isBool = dynamic_cast<const BoolParameter*> (&p) != nullptr;

    if (tag == "ImgKnob")
        return isFloat;
    if (tag == "ImgSlider")
        return isFloat || isInt || isBool;
    if (tag == "ImgSwitch")
        return isInt;
    if (tag == "ImgButton")
        return isBool;
    if (tag == "PresetNameDisplay")
        return dynamic_cast<const StringParameter*> (&p) != nullptr;
    if (tag == "NumericDisplay")
        return isFloat || isInt;
    if (tag == "EnumDisplay")
        return dynamic_cast<const EnumParameter*> (&p) != nullptr;

    // These three tags bind a parameter of any kind. Any tag not listed binds none.
    return tag == "ImgAnim" || tag == "ImgMixer" || tag == "TextDisplay";
}

/** How many positions an integer parameter has (its enum items or its range). */
int positionsOf (const Parameter& p)
{
    // An enum counts its items. An integer range counts both ends, so 0..3 gives 4. Anything else
    // is counted as two positions.
    if (auto* e = dynamic_cast<const EnumParameter*> (&p))
        return e->getItems().size();

    if (auto* i = dynamic_cast<const IntParameter*> (&p))
        return i->getMaximum() - i->getMinimum() + 1;

    return 2;
}

// A missing attribute reads as an empty string, which getIntValue turns into 0.
int intOf (const juce::ValueTree& e, const char* attribute) { return e[attribute].toString().getIntValue(); }

struct ShippedSkin
{
    SkinId id;
    juce::File file;
    // Declared before skin, so the manager already exists when the PackageSkin is constructed with
    // it.
    BrixolanParameterManager parameters;
    std::unique_ptr<PackageSkin> skin;
    juce::ValueTree document;
    juce::ValueTree root;
    juce::Image background;
    std::vector<Control> controls;

    explicit ShippedSkin (const SkinId& skinId)
        : id (skinId)
        , file (SkinsFolder::getSkinFile (skinsFolder, skinId))
        , skin (std::make_unique<PackageSkin> (file, parameters))
    {
        // Definitions are loaded before the document is opened and the controls are collected,
        // because the tests look up parameters by the names the controls give.
        parameters.loadDefinitions();
        document = skin->openGuiDocument ({});
        root = document.getChildWithName ("Panel");
        background = skin->getImage (root["background"].toString());
        // The root panel covers its background image, placed at the origin.
        collect (root, {0, 0, background.getWidth(), background.getHeight()});
    }

    // The size part of the id is the width in pixels; for example, "1475" gives 1475.
    int width() const { return id.size.getIntValue(); }

    /** The size of one frame of the element's strip, or the size the document gives. */
    juce::Rectangle<int> sizeOf (const juce::ValueTree& e)
    {
        const auto tag = e.getType().toString();
        // A multi-state button takes its strip from its gfx child, a panel from its background,
        // and any other element from its img attribute.
        auto resource = tag == "MultiStateButton" ? e.getChildWithName ("gfx")["resource"].toString()
                                                  : tag == "Panel" ? e["background"].toString() : e["img"].toString();

        if (resource.isNotEmpty())
        {
            const auto image = skin->getImage (resource);
            // Frames are stacked vertically, so the height is divided by the frame count; a
            // 101-frame strip 5050 pixels high gives a 50-pixel frame. Panel backgrounds count as
            // one frame.
            const auto frames = tag == "Panel" ? 1 : SkinPreview::frameCountOf (resource);
            return {image.getWidth(), image.getHeight() / frames};
        }

        // Without an image the document's w and h are used; if both are missing, the result is
        // empty.
        return {intOf (e, "w"), intOf (e, "h")};
    }

    void collect (const juce::ValueTree& panel, juce::Rectangle<int> panelBounds)
    {
        for (const auto& child : panel.getChildWithName ("controls"))
        {
            const auto size = sizeOf (child);
            // For example, a panel at (100, 40) and a child at x = 10, y = 5 place the child at
            // (110, 45).
            const Control control{child, size.withPosition (panelBounds.getPosition() + juce::Point<int> (intOf (child, "x"), intOf (child, "y"))), panelBounds};
            controls.push_back (control);

            // Recursing right after pushing keeps each panel before its own controls. The scaling
            // test relies on this order being the same across sizes, because it compares controls
            // by index.
            if (child.hasType ("Panel"))
                collect (child, control.bounds);
        }
    }

    // Returns the first control with the name; the uniqueness check in the lookup test makes that
    // the only one.
    const Control* find (const juce::String& name) const
    {
        for (auto& c : controls)
            if (c.element["name"].toString() == name)
                return &c;

        return nullptr;
    }

    /** Every resource the document names: images of widgets, mixers and panels, and fonts. */
    juce::StringArray resources() const
    {
        // The root background is listed first. The root is not in controls, so the loop would not
        // add it.
        juce::StringArray names{root["background"].toString()};

        for (auto& c : controls)
        {
            // "thumb" names an image only on sliders; elsewhere it is a size.
            for (auto* attribute : {"img", "background", "slider", "display", "pickerImg"})
                if (c.element.hasProperty (attribute))
                    names.addIfNotAlreadyThere (c.element[attribute].toString());

            if (c.element.hasType ("ImgSlider"))
                names.addIfNotAlreadyThere (c.element["thumb"].toString());

            for (auto* child : {"gfx", "font"})
                for (auto* attribute : {"resource", "name"})
                    if (c.element.getChildWithName (child).hasProperty (attribute))
                        names.addIfNotAlreadyThere (c.element.getChildWithName (child)[attribute].toString());
        }

        // addIfNotAlreadyThere can add one empty string, for example from a slider without a
        // thumb; removing it keeps the existence check from asking for an unnamed resource.
        names.removeEmptyStrings();
        return names;
    }
};

std::vector<SkinId> shippedSkins()
{
    std::vector<SkinId> ids;

    for (auto& id : SkinsFolder::findSkins (skinsFolder))
        ids.push_back (id);

    return ids;
}
} // namespace

TEST (ShippedSkins, BothThemesAtEverySizeAreFoundAndTheReferenceSkinIsTheDefault)
{
    const auto skins = SkinsFolder::findSkins (skinsFolder);
    // Eight packages, two themes at four sizes each.
    ASSERT_EQ (skins.size(), 8);
    // "." is the theme whose packages sit directly in the skins folder.
    EXPECT_EQ (SkinsFolder::getThemes (skins), juce::StringArray (".", "Dark"));

    for (auto theme : {".", "Dark"})
    {
        auto sizes = SkinsFolder::getSizes (skins, theme);
        sizes.sortNatural();
        EXPECT_EQ (sizes, juce::StringArray ("1180", "1475", "1770", "2360")) << theme;
    }

    SkinId chosen;
    // With no preferred skin and the reference width, the chosen default must be the default theme
    // at 1180.
    ASSERT_TRUE (SkinsFolder::chooseDefault (skins, {}, SkinFace::referenceWidth, chosen));
    EXPECT_EQ (chosen.theme, ".");
    EXPECT_EQ (chosen.size, "1180");
}

TEST (ShippedSkins, EveryPackageVerifiesAndItsDocumentPassesTheVersionCheck)
{
    juce::StringArray ids;

    for (auto& id : shippedSkins())
    {
        SCOPED_TRACE ((id.theme + "/" + id.size).toStdString());
        ShippedSkin s (id);
        // The signature is checked on the file itself, apart from what PackageSkin does when
        // opening it.
        EXPECT_TRUE (SignedPackage (s.file).isValid());
        ASSERT_TRUE (s.document.isValid()) << s.skin->getLastError();
        EXPECT_EQ (s.skin->getGuiVersion(), Skin::getCodeGuiVersion());
        EXPECT_EQ (s.skin->getApplication(), "Brixolan");
        EXPECT_FALSE (s.skin->getId().isNull());
        ids.add (s.skin->getId().toString());

        // The root panel takes its size from its picture, which is as wide as the skin's name says.
        ASSERT_TRUE (s.root.isValid());
        EXPECT_EQ (s.background.getWidth(), s.width());
        // The height keeps the reference aspect ratio: at twice the reference width, the
        // background must be twice the reference height, rounded to the nearest pixel.
        EXPECT_EQ (s.background.getHeight(), juce::roundToInt (SkinFace::referenceHeight * s.width() / (double) SkinFace::referenceWidth));
    }

    // Case-sensitive removal; eight distinct ids remain only if no two packages share one.
    ids.removeDuplicates (false);
    EXPECT_EQ (ids.size(), 8) << "every skin has its own document id";
}

TEST (ShippedSkins, EveryComponentTheEditorLooksUpExistsWithItsClass)
{
    std::vector<std::pair<juce::String, juce::String>> expected{{"Settings", "ImgAnim"},
                                                                {"PresetName", "PresetNameDisplay"},
                                                                {"PresetPrevious", "ImgButton"},
                                                                {"PresetNext", "ImgButton"},
                                                                {"PresetSave", "ImgButton"},
                                                                {"MidiLearnButton", "MultiStateButton"},
                                                                {"LeftVUMeter", "ImgAnim"},
                                                                {"RightVUMeter", "ImgAnim"},
                                                                {"TapLevelLeft", "ImgMixer"},
                                                                {"TapLevelRight", "ImgMixer"},
                                                                {"TapInputsPanel", "Panel"},
                                                                {"TapOutputsPanel", "Panel"},
                                                                {"FXPadLock", "ImgButton"},
                                                                {"DelayTimePanel", "Panel"},
                                                                {"DelaySyncTimePanel", "Panel"},
                                                                {"Undo", "ImgButton"},
                                                                {"Redo", "ImgButton"},
                                                                {"CompareSlot", "ImgButton"},
                                                                {"CompareCopy", "ImgButton"}};

    // Taps are numbered 1 to 16, giving Tap1Audible through Tap16Audible.
    for (int tap = 1; tap <= 16; ++tap)
        expected.emplace_back ("Tap" + juce::String (tap) + "Audible", "ImgAnim");

    for (auto mixer : {"ResonanceMixer", "CutoffMixer", "FilterTypeMixer", "StereoSpreadMixer", "PanningMixer",
                       "FeedbackMixer", "DelayMixer", "VolumeMixer"})
        expected.emplace_back (mixer, "ImgMixer");

    for (auto& id : shippedSkins())
    {
        SCOPED_TRACE ((id.theme + "/" + id.size).toStdString());
        ShippedSkin s (id);

        for (auto& [name, tag] : expected)
        {
            const auto* control = s.find (name);
            // An assert here stops this package at the first missing name, so the class check
            // below never runs on a null control.
            ASSERT_NE (control, nullptr) << name;
            EXPECT_EQ (control->element.getType().toString(), tag) << name;
        }

        // Names are unique, so each lookup finds the control meant (the first of a name would win).
        juce::StringArray names;

        for (auto& c : s.controls)
        {
            const auto name = c.element["name"].toString();
            EXPECT_TRUE (name.isNotEmpty()) << c.element.getType().toString();
            EXPECT_FALSE (names.contains (name)) << name;
            names.add (name);
        }
    }
}

TEST (ShippedSkins, TheHeaderControlsLieSideBySideWithoutOverlapping)
{
    for (auto& id : shippedSkins())
    {
        SCOPED_TRACE ((id.theme + "/" + id.size).toStdString());
        ShippedSkin s (id);
        // The header band is 64 pixels at the reference width, scaled with the skin; at twice the
        // reference width it ends at 128.
        const int headerBottom = juce::roundToInt (64.0 * s.width() / (double)SkinFace::referenceWidth);
        std::vector<const Control*> header;

        // Controls without a size are left out. Only controls whose bottom edge lies within the
        // band count as header controls.
        for (auto& c : s.controls)
            if (!c.bounds.isEmpty() && c.bounds.getBottom() <= headerBottom)
                header.push_back (&c);

        // Preset arrows, name and SAVE, quality, LEARN, settings, undo, redo and the A/B compare.
        ASSERT_GE (header.size(), 11u);

        // Each unordered pair is compared once, since j starts after i.
        for (size_t i = 0; i < header.size(); ++i)
            for (size_t j = i + 1; j < header.size(); ++j)
                EXPECT_FALSE (header[i]->bounds.intersects (header[j]->bounds))
                    << header[i]->element["name"].toString() << " / " << header[j]->element["name"].toString();
    }
}

TEST (ShippedSkins, ControlsBindExistingParametersOfTheirKindAndReachEveryParameterTheUserSets)
{
    for (auto& id : shippedSkins())
    {
        SCOPED_TRACE ((id.theme + "/" + id.size).toStdString());
        ShippedSkin s (id);
        std::set<int> reached;

        for (auto& c : s.controls)
        {
            const auto tag = c.element.getType().toString();
            juce::StringArray parameterNames;

            if (c.element.hasProperty ("param"))
                parameterNames.add (c.element["param"].toString());

            // Elements that bind several parameters, such as mixers, list them as children of a
            // "parameters" element.
            for (const auto& item : c.element.getChildWithName ("parameters"))
                parameterNames.add (item["name"].toString());

            for (auto& parameterName : parameterNames)
            {
                const auto* p = s.parameters.getParameter (parameterName);
                ASSERT_NE (p, nullptr) << tag << " " << c.element["name"].toString() << ": " << parameterName;
                EXPECT_TRUE (accepts (tag, *p)) << c.element["name"].toString() << " cannot bind " << parameterName;
                // Parameters are recorded by index so the coverage check below can walk the index
                // range.
                reached.insert (p->getIndex());
            }
        }

        std::vector<int> unreached;

        // Every index from 0 through tapEditMode must be reached. tempoTap is checked on its own
        // below.
        for (int index = 0; index <= BrixolanParameterIndex::tapEditMode; ++index)
            if (reached.count (index) == 0)
                unreached.push_back (index);

        if (reached.count (BrixolanParameterIndex::tempoTap) == 0)
            unreached.push_back (BrixolanParameterIndex::tempoTap);

        // gtest builds the streamed message only when the check fails, so front() is called only
        // when the list has an entry.
        EXPECT_TRUE (unreached.empty()) << "first parameter no control sets: " << unreached.front();
    }
}

TEST (ShippedSkins, EveryResourceExistsWithTheFramesItsControlNeedsAndEveryControlLiesInsideItsPanel)
{
    for (auto& id : shippedSkins())
    {
        SCOPED_TRACE ((id.theme + "/" + id.size).toStdString());
        ShippedSkin s (id);

        for (auto& resource : s.resources())
        {
            ASSERT_TRUE (s.skin->hasResource (resource)) << resource;

            if (resource.endsWith (".png"))
            {
                const auto image = s.skin->getImage (resource);
                ASSERT_TRUE (image.isValid()) << resource;
                // A strip's height must divide evenly into its frames, otherwise sizeOf would cut
                // frames at the wrong rows.
                EXPECT_EQ (image.getHeight() % SkinPreview::frameCountOf (resource), 0) << resource;
            }
        }

        for (auto& c : s.controls)
        {
            const auto& e = c.element;
            const auto tag = e.getType().toString();
            const auto name = e["name"].toString();
            // This is null when the element binds no parameter; it is dereferenced below only for
            // switches and enum displays.
            const auto* p = s.parameters.getParameter (e["param"].toString());
            const auto frames = SkinPreview::frameCountOf (e["img"].toString());

            if (tag == "ImgKnob")
                EXPECT_EQ (frames, 101) << name;
            else if (tag == "ImgButton")
                EXPECT_EQ (frames, intOf (e, "toggle") != 0 ? 4 : 2) << name;
            else if (tag == "ImgSwitch" || tag == "EnumDisplay")
                EXPECT_EQ (frames, positionsOf (*p)) << name << ": one frame per position";
            else if (tag == "MultiStateButton")
                EXPECT_EQ (SkinPreview::frameCountOf (e.getChildWithName ("gfx")["resource"].toString()), intOf (e, "states")) << name;
            else if (tag == "ImgMixer")
            {
                // A choice gets one frame per item; a number range an equal number of steps per frame.
                const auto* first = s.parameters.getParameter (e.getChildWithName ("parameters").getChild (0)["name"].toString());
                const auto strip = SkinPreview::frameCountOf (e["slider"].toString());

                if (dynamic_cast<const EnumParameter*> (first) != nullptr)
                    EXPECT_EQ (strip, positionsOf (*first)) << name;
                else if (dynamic_cast<const IntParameter*> (first) != nullptr)
                    EXPECT_TRUE (strip > 1 && (positionsOf (*first) - 1) % (strip - 1) == 0) << name << ": " << strip;
                else
                    EXPECT_GT (strip, 1) << name;
            }

            EXPECT_FALSE (c.bounds.isEmpty()) << name;
            // contains accepts shared edges, so a control flush with its panel's border passes.
            EXPECT_TRUE (c.parent.contains (c.bounds)) << name << " " << c.bounds.toString() << " lies outside " << c.parent.toString();
        }
    }
}

TEST (ShippedSkins, TextIsSetInThePackagedDejaVuFontsAtReadableSizes)
{
    for (auto& id : shippedSkins())
    {
        SCOPED_TRACE ((id.theme + "/" + id.size).toStdString());
        ShippedSkin s (id);
        int texts = 0;

        for (auto& c : s.controls)
        {
            const auto font = c.element.getChildWithName ("font");

            if (!font.isValid())
                continue;

            ++texts;
            const auto typeface = s.skin->getFont (font["name"].toString());
            // Every font a control names must resolve to the packaged DejaVu Sans typeface.
            EXPECT_EQ (typeface.getTypefaceName(), "DejaVu Sans") << font["name"].toString();

            // The em size of the text, brought back to the 100 % skin.
            const auto emAtReference = typeface.withHeight ((float) font["height"].toString().getDoubleValue()).getHeightInPoints()
                                       * (float) SkinFace::referenceWidth / (float) s.width();
            // The 0.01 allows for float rounding in the scaling.
            EXPECT_GE (emAtReference, 11.0f - 0.01f) << c.element["name"].toString();
        }

        // Each package must contain at least one control with a font, so the checks above cannot
        // pass vacuously.
        EXPECT_GT (texts, 0);
    }
}

TEST (ShippedSkins, EverySizeOfAThemeIsTheSameLayoutScaled)
{
    for (auto theme : {".", "Dark"})
    {
        // Each theme's 1180 package is the layout the other sizes are compared against.
        ShippedSkin reference ({theme, "1180"});

        for (auto size : {"1475", "1770", "2360"})
        {
            SCOPED_TRACE ((juce::String (theme) + "/" + size).toStdString());
            ShippedSkin scaled ({theme, size});
            // The scale is the skin's width over the reference width.
            const auto factor = scaled.width() / (double) SkinFace::referenceWidth;
            // Same count and same depth-first order are needed, because controls are paired by
            // index below.
            ASSERT_EQ (scaled.controls.size(), reference.controls.size());

            for (size_t i = 0; i < reference.controls.size(); ++i)
            {
                const auto& a = reference.controls[i];
                const auto& b = scaled.controls[i];
                const auto name = a.element["name"].toString();
                ASSERT_EQ (b.element["name"].toString(), name);
                // The 1.5-pixel tolerance covers each size rounding its coordinates on its own.
                EXPECT_NEAR (b.bounds.getX(), a.bounds.getX() * factor, 1.5) << name;
                EXPECT_NEAR (b.bounds.getY(), a.bounds.getY() * factor, 1.5) << name;
                EXPECT_NEAR (b.bounds.getWidth(), a.bounds.getWidth() * factor, 1.5) << name;
                EXPECT_NEAR (b.bounds.getHeight(), a.bounds.getHeight() * factor, 1.5) << name;
            }
        }
    }
}

TEST (ShippedSkins, PreviewsHaveTheSkinsSizeAndTheDarkThemeIsDark)
{
    for (auto& id : shippedSkins())
    {
        SCOPED_TRACE ((id.theme + "/" + id.size).toStdString());
        ShippedSkin s (id);
        juce::String error;
        const auto picture = SkinPreview::render (*s.skin, s.parameters, {0.5f, 0.5f}, error);
        ASSERT_TRUE (picture.isValid()) << error;
        // The preview must match the root background's rectangle exactly.
        EXPECT_EQ (picture.getBounds(), s.background.getBounds());

        double brightness = 0.0;
        int samples = 0;

        // Every seventh pixel in each direction is sampled; samples counts them so that the sum
        // can be averaged.
        for (int y = 0; y < picture.getHeight(); y += 7)
            for (int x = 0; x < picture.getWidth(); x += 7, ++samples)
                brightness += picture.getPixelAt (x, y).getPerceivedBrightness();

        brightness /= samples;

        // The mean perceived brightness must be below 0.3 for Dark and above 0.7 for any other
        // theme.
        if (id.theme == "Dark")
            EXPECT_LT (brightness, 0.3);
        else
            EXPECT_GT (brightness, 0.7);
    }
}

TEST (SkinThemes, TextHasAContrastOfAtLeastFourAndAHalfToOneOnEveryBackgroundItIsDrawnOn)
{
    // Each foreground and background pair that a theme declares is checked against the 4.5:1
    // threshold.
    for (auto& theme : SkinTheme::all())
        for (auto& pair : theme.getTextPairs())
            EXPECT_GE (SkinTheme::contrastRatio (pair.foreground, pair.background), 4.5) << theme.folder << ": " << pair.what;

    // The formula itself: black on white is the largest contrast there is, a colour on itself the smallest.
    EXPECT_NEAR (SkinTheme::contrastRatio (juce::Colours::black, juce::Colours::white), 21.0, 1e-9);
    // Any colour against itself gives a ratio of 1.
    EXPECT_NEAR (SkinTheme::contrastRatio (juce::Colour (0xff777777), juce::Colour (0xff777777)), 1.0, 1e-9);
}

// The test skin under tests/skins/everything uses every element of the GUI document language. These tests load its
// packages (one per theme), check that each element became its widget, picture the trees, and click every widget.
#include "skintree/SkinTreeSupport.h"

#include "skin/widgets/CheckBox.h"
#include "skin/widgets/ColourEditor.h"
#include "skin/widgets/EnumDisplay.h"
#include "skin/widgets/GFXDisplay.h"
#include "skin/widgets/GFXMidiChannelDisplay.h"
#include "skin/widgets/GFXMultiStateButton.h"
#include "skin/widgets/GFXRocker.h"
#include "skin/widgets/ImgAnim.h"
#include "skin/widgets/ImgButton.h"
#include "skin/widgets/ImgKnob.h"
#include "skin/widgets/ImgMixer.h"
#include "skin/widgets/ImgPictureDisplay.h"
#include "skin/widgets/ImgSlider.h"
#include "skin/widgets/ImgSwitch.h"
#include "skin/widgets/Include.h"
#include "skin/widgets/ModulationMatrixComponent.h"
#include "skin/widgets/NoteDisplay.h"
#include "skin/widgets/NumericDisplay.h"
#include "skin/widgets/Panel.h"
#include "skin/widgets/PatternNumberDisplay.h"
#include "skin/widgets/RoomVisualizer.h"
#include "skin/widgets/TextDisplay.h"

#include <functional>
#include <set>

namespace
{
/** The parameters the test skin is bound to, from its definition document. */
struct TestSkinParameters
{
    // The raw definition document. It must stay declared before manager, because members are built
    // in declaration order and the manager is constructed from this block's data and size.
    juce::MemoryBlock text;
    ParameterManager manager;

    TestSkinParameters()
        : text (load())
        , manager (static_cast<const char*> (text.getData()), (int)text.getSize())
    {
        // The definitions must be loaded before any parameter can be looked up by name on the next
        // line.
        manager.loadDefinitions();
        // This requires the definitions document to define a parameter with this exact name. The
        // text gives the preset name widget something to show in the pictures.
        manager.getParameter ("Preset Name")->setText ("Warm Tape Echo", false);
    }

    // Static, so it can run in the initializer list before any member exists. It reads the file
    // named by the build-time macro into a fresh block.
    static juce::MemoryBlock load()
    {
        juce::MemoryBlock block;
        juce::File (BRIXOLAN_TEST_SKIN_PARAMETERS).loadFileAsData (block);
        return block;
    }
};

juce::File testSkinFile (const juce::String& theme)
{
    const juce::File folder (BRIXOLAN_TEST_SKIN_DIR);
    // The Light theme's package sits directly in the folder, and any other theme's package sits in
    // a subfolder named after the theme; for example, "Dark" gives <dir>/Dark/Everything.q7rskin.
    return (theme == "Light" ? folder : folder.getChildFile (theme)).getChildFile ("Everything.q7rskin");
}

/** Every element of the GUI document language and a check that a component is of the class it makes. */
template <typename T>
bool is (juce::Component* c)
{
    // A null component also gives false, so a missing widget fails the class check rather than
    // passing it.
    return dynamic_cast<T*> (c) != nullptr;
}

// The first test requires both directions: each tag it collects must be a key here, and each key
// must be used by the skin. A new element of the language therefore needs an entry here and a use
// in the test skin. Several tags map to a class of another name, for example "Display" to
// GFXDisplay.
const std::map<juce::String, std::function<bool (juce::Component*)>> elementClasses{
    {"Panel", is<Panel>},
    {"Include", is<Include>},
    {"ImgKnob", is<ImgKnob>},
    {"ImgSlider", is<ImgSlider>},
    {"ImgSwitch", is<ImgSwitch>},
    {"ImgButton", is<ImgButton>},
    {"ImgAnim", is<ImgAnim>},
    {"ImgMixer", is<ImgMixer>},
    {"ImgPictureDisplay", is<ImgPictureDisplay>},
    {"NumericDisplay", is<NumericDisplay>},
    {"TextDisplay", is<TextDisplay>},
    {"PresetNameDisplay", is<PresetNameDisplay>},
    {"EnumDisplay", is<EnumDisplay>},
    {"RoomVisualizer", is<RoomVisualizer>},
    {"MultiStateButton", is<GFXMultiStateButton>},
    {"Display", is<GFXDisplay>},
    {"DisplayFloat", is<GFXDisplayFloat>},
    {"Rocker", is<GFXRocker>},
    {"NoteDisplay", is<NoteDisplay>},
    {"PatternNumberDisplay", is<PatternNumberDisplay>},
    {"MidiChannelDisplay", is<GFXMidiChannelDisplay>},
    {"ModulationMatrix", is<ModulationMatrixComponent>},
    {"PitchBender", is<PitchBender>},
    {"ModWheel", is<ModWheel>},
    {"CheckBox", is<CheckBox>},
    {"ColourEditor", is<ColourEditor>},
    {"ComboBox", is<juce::ComboBox>},
    {"Label", is<juce::Label>},
    {"ListBox", is<juce::ListBox>},
    {"Table", is<juce::TableListBox>},
    {"TextButton", is<juce::TextButton>},
    {"TextEditor", is<juce::TextEditor>},
    {"TreeView", is<juce::TreeView>}};

// Decoration kinds, each of which must appear at least once as the type attribute of a Container
// element in the main document.
const char* const containerTypes[] = {"Label", "LinearScale", "CircularScale", "Frame"};

/** The widget elements of a document (everything under a "controls" element), depth first. */
void collectWidgets (const juce::ValueTree& element, std::vector<juce::ValueTree>& widgets, bool underControls = false)
{
    // A child is collected only when its parent is a "controls" element. The flag passed down says
    // whether the child itself is one. For controls > Panel > controls > ImgKnob, both the Panel
    // and the ImgKnob are collected, but the Panel's other children are not.
    for (const auto& child : element)
    {
        if (underControls)
            widgets.push_back (child);

        collectWidgets (child, widgets, child.hasType ("controls"));
    }
}

void collectContainerTypes (const juce::ValueTree& element, std::set<juce::String>& types)
{
    // Containers are found at any depth. A Container with no type attribute adds an empty string,
    // which matches no entry of containerTypes.
    if (element.hasType ("Container"))
        types.insert (element["type"].toString());

    for (const auto& child : element)
        collectContainerTypes (child, types);
}

struct EverythingSkin : public guitest::GuiTest
{
    // gtest builds a fresh fixture for each test, so the click test starts from the definitions'
    // defaults whatever the first test did.
    TestSkinParameters parameters;
};
} // namespace

TEST_F (EverythingSkin, EveryElementOfTheLanguageBecomesItsWidgetInBothThemes)
{
    for (auto themeName : {"Light", "Dark"})
    {
        SCOPED_TRACE (themeName);
        // The widgets are bound to the fixture's manager, so clicks later change parameters that
        // the test can read back.
        PackageSkin skin (testSkinFile (themeName), parameters.manager);
        auto root = skin.createRoot ({});
        // A root that is missing or not a Panel stops this theme, with the skin's last error as
        // the message.
        ASSERT_NE (dynamic_cast<Panel*> (root.get()), nullptr) << skin.getLastError();

        std::vector<juce::ValueTree> widgets;
        collectWidgets (skin.loadDocument ({}), widgets);
        // The packaged part document is parsed on its own, so the widgets it holds are also looked
        // up, by name, in the built tree.
        const auto part = juce::ValueTree::fromXml (skin.readText ("Part.q7rgui"));
        ASSERT_TRUE (part.isValid());
        collectWidgets (part, widgets);

        std::set<juce::String> usedTags, names;
        std::set<juce::String> usedContainers;
        // Containers are gathered from the main document only, not from the part.
        collectContainerTypes (skin.loadDocument ({}), usedContainers);

        for (const auto& element : widgets)
        {
            const auto tag = element.getType().toString();
            const auto name = element["name"].toString();
            usedTags.insert (tag);
            // insert(...).second is false for a name already seen, which is why duplicates are
            // reported.
            EXPECT_TRUE (names.insert (name).second) << "names are unique so every widget can be found: " << name;

            auto* component = skin.findComponent (name);
            ASSERT_NE (component, nullptr) << tag << " " << name;
            // The assert stops at an unknown tag before at() would throw.
            ASSERT_TRUE (elementClasses.count (tag) == 1) << "not an element of the language: " << tag;
            EXPECT_TRUE (elementClasses.at (tag) (component)) << tag << " " << name;

            // Seen: a size, and inside the root panel.
            EXPECT_FALSE (component->getBounds().isEmpty()) << name;
            // getLocalArea maps the widget's bounds through every enclosing panel into the root's
            // coordinates, so nested widgets are checked against the root too.
            const auto area = root->getLocalArea (component, component->getLocalBounds());
            EXPECT_TRUE (root->getLocalBounds().contains (area)) << name << " at " << area.toString();
        }

        // Each tag of the language must be used by at least one collected widget.
        for (const auto& [tag, check] : elementClasses)
            EXPECT_EQ (usedTags.count (tag), 1u) << "the test skin does not use " << tag;

        for (auto type : containerTypes)
            EXPECT_EQ (usedContainers.count (type), 1u) << "the test skin does not use the decoration " << type;

        // A picture of the tree, for looking at: build/test-output/everything-<theme>.png.
        theme->setTheme (themeName);
        guitest::Host host (root->getWidth(), root->getHeight());
        host.addAndMakeVisible (*root);
        guitest::pumpMessages();
        // For example, the theme "Dark" writes test-output/everything-dark.png under the build
        // folder.
        const auto file =
            juce::File (BRIXOLAN_TEST_BUILD_DIR)
                .getChildFile ("test-output/everything-" + juce::String (themeName).toLowerCase() + ".png");
        file.getParentDirectory().createDirectory();
        // The old picture is deleted first, because a JUCE FileOutputStream appends to an existing
        // file instead of replacing it.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (guitest::render (host), out);
    }
}

TEST_F (EverythingSkin, EveryWidgetTakesClicksAndTheBoundOnesChangeTheirParameters)
{
    PackageSkin skin (testSkinFile ("Light"), parameters.manager);
    auto root = skin.createRoot ({});
    ASSERT_NE (root, nullptr) << skin.getLastError();
    guitest::Host host (root->getWidth(), root->getHeight());
    host.addAndMakeVisible (*root);
    guitest::pumpMessages();

    std::vector<juce::ValueTree> widgets;
    // Only the main document's widgets are clicked here; the part's widgets are left alone.
    collectWidgets (skin.loadDocument ({}), widgets);

    for (const auto& element : widgets)
    {
        auto* component = skin.findComponent (element["name"].toString());
        ASSERT_NE (component, nullptr);

        // A combo box opens the toolkit's own menu window, which needs a screen.
        if (dynamic_cast<juce::ComboBox*> (component) != nullptr)
            continue;

        // Press and release at the centre of the widget, as the toolkit delivers them to whatever is there.
        const auto centre = component->getLocalBounds().getCentre().toFloat();
        // getComponentAt returns the deepest child under the point, so a widget made of children
        // is clicked on the child a real mouse would hit. It returns null when the hit test
        // rejects the point, and then the widget itself is clicked.
        auto* target = component->getComponentAt (centre.toInt());
        target = target != nullptr ? target : component;
        // The centre is given in the widget's coordinates and converted into the target's.
        skintree::click (*target, target->getLocalPoint (component, centre));
        guitest::pumpMessages();
    }

    auto* power = parameters.manager.getParameter ("Power");
    // This holds only if the definitions make Power start on, since exactly one click reached its
    // toggle.
    EXPECT_FALSE (power->getBoolValue()) << "the toggle was clicked once";

    auto* matrix = skin.findComponent<ModulationMatrixComponent> ("matrix");
    ASSERT_NE (matrix, nullptr);
    // The add-row button is triggered directly, without a mouse event.
    matrix->getToolbarButton (ModulationMatrixComponent::addRowButton).triggerClick();
    guitest::pumpMessages();
    // Exactly one row is expected, so the centre click on the matrix in the loop above must not
    // have added one.
    EXPECT_EQ (matrix->getNumRows(), 1);

    // The tree still paints after all of it, and goes away with the host.
    guitest::render (host);
    // host is declared after root and is destroyed first, while root is still its child; detaching
    // here separates them beforehand.
    host.removeAllChildren();
}

// The component factory of skins: GUI document elements become components.
#include "skin/Skin.h"

#include "skin/GuiAttributes.h"
#include "skin/widgets/CheckBox.h"
#include "skin/widgets/ColourEditor.h"
#include "skin/widgets/EnumDisplay.h"
#include "skin/widgets/GFXDisplay.h"
#include "skin/widgets/GFXMidiChannelDisplay.h"
#include "skin/widgets/GFXMultiStateButton.h"
#include "skin/widgets/GFXRocker.h"
#include "skin/widgets/GUIController.h"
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

namespace
{
using ElementConstructor = std::unique_ptr<juce::Component> (*) (const juce::ValueTree&, Skin&);
using NameConstructor = std::unique_ptr<juce::Component> (*) (const juce::String&);

// Adapts a widget whose constructor takes the element and the skin to the plain ElementConstructor
// pointer type; the widget receives the whole element and configures itself from it.
template <typename ComponentType>
std::unique_ptr<juce::Component> fromElement (const juce::ValueTree& element, Skin& skin)
{
    return std::make_unique<ComponentType> (element, skin);
}

// For controls constructed from the element's "name" alone; createComponent configures them
// afterwards when they are GUIControllers.
template <typename ComponentType>
std::unique_ptr<juce::Component> fromName (const juce::String& name)
{
    return std::make_unique<ComponentType> (name);
}

// Tags are tried in this order.
const std::pair<const char*, ElementConstructor> elementTags[] = {
    {"Panel", fromElement<Panel>},
    {"EnumDisplay", fromElement<EnumDisplay>},
    {"ImgAnim", fromElement<ImgAnim>},
    {"ImgButton", fromElement<ImgButton>},
    {"ImgKnob", fromElement<ImgKnob>},
    {"ImgMixer", fromElement<ImgMixer>},
    {"ImgPictureDisplay", fromElement<ImgPictureDisplay>},
    {"ImgSwitch", fromElement<ImgSwitch>},
    {"ImgSlider", fromElement<ImgSlider>},
    {"NumericDisplay", fromElement<NumericDisplay>},
    {"PresetNameDisplay", fromElement<PresetNameDisplay>},
    {"TextDisplay", fromElement<TextDisplay>},
    {"Include", fromElement<Include>},
    {"RoomVisualizer", fromElement<RoomVisualizer>},
};

// Controls made from their name alone and then configured from the element.
const std::pair<const char*, NameConstructor> namedTags[] = {
    {"MultiStateButton", fromName<GFXMultiStateButton>},
    {"Display", fromName<GFXDisplay>},
    {"DisplayFloat", fromName<GFXDisplayFloat>},
    {"Rocker", fromName<GFXRocker>},
    {"NoteDisplay", fromName<NoteDisplay>},
    {"PatternNumberDisplay", fromName<PatternNumberDisplay>},
    {"PitchBender", fromName<PitchBender>},
    {"ModWheel", fromName<ModWheel>},
    {"ModulationMatrix", fromName<ModulationMatrixComponent>},
    {"MidiChannelDisplay", fromName<GFXMidiChannelDisplay>},
};

// Each coordinate goes through readInt, so a missing one gives its default and a given one is
// clamped to the integer limit.
void placeAndSize (juce::Component& component, const juce::ValueTree& element)
{
    using namespace GuiAttributes;
    component.setBounds (readInt (element, "x"),
                         readInt (element, "y"),
                         readInt (element, "w"),
                         readInt (element, "h"));
}

// The label's component name comes from "name" and its shown text from "text".
std::unique_ptr<juce::Component> createLabel (const juce::ValueTree& element)
{
    using namespace GuiAttributes;
    auto label = std::make_unique<juce::Label> (element["name"].toString(), readText (element, "text"));

    // Justification and colours are set only when the element names them, so otherwise the label
    // keeps its look-and-feel values; the default 0 here is never used because the property is
    // known to be present.
    if (element.hasProperty ("justification"))
        label->setJustificationType (juce::Justification (readJustification (element, "justification", 0)));

    if (element.hasProperty ("txtCol"))
        label->setColour (juce::Label::textColourId, readColour (element, "txtCol"));

    if (element.hasProperty ("bkgCol"))
        label->setColour (juce::Label::backgroundColourId, readColour (element, "bkgCol"));

    // The flags are OR'ed together, e.g. bold and italic give bold|italic; with none set the style
    // is 0, plain, so any style the font had is replaced.
    const auto style = (readBool (element, "bold") ? juce::Font::bold : 0)
                       | (readBool (element, "underline") ? juce::Font::underlined : 0)
                       | (readBool (element, "italic") ? juce::Font::italic : 0);
    label->setFont (label->getFont().withStyle (style));
    return label;
}

// Clicking toggles the button's state only when "toggleState" reads true.
std::unique_ptr<juce::Component> createTextButton (const juce::ValueTree& element)
{
    using namespace GuiAttributes;
    auto button = std::make_unique<juce::TextButton> (element["name"].toString());
    button->setButtonText (readText (element, "text"));
    button->setClickingTogglesState (readBool (element, "toggleState"));
    button->setWantsKeyboardFocus (readBool (element, "keyboardFocus"));
    return button;
}

std::unique_ptr<juce::Component> createTextEditor (const juce::ValueTree& element)
{
    using namespace GuiAttributes;
    auto editor = std::make_unique<juce::TextEditor> (element["name"].toString());

    if (readBool (element, "multiline"))
    {
        editor->setMultiLine (true);
        editor->setReturnKeyStartsNewLine (true);
    }

    // A negative "inputLen" is clamped to 0, which JUCE takes as no length limit; an empty
    // "inputChars" allows any character.
    editor->setInputRestrictions (juce::jmax (0, readInt (element, "inputLen")), readText (element, "inputChars"));
    editor->setText (readText (element, "text"), false);
    editor->setTextToShowWhenEmpty (readText (element, "placeholder"), juce::Colour (0xFF808080));

    // A read-only editor also hides its caret and gets a light grey background.
    if (readBool (element, "readOnly"))
    {
        editor->setReadOnly (true);
        editor->setCaretVisible (false);
        editor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFFD3D3D3));
    }

    editor->setSelectAllWhenFocused (readBool (element, "selectAll"));
    return editor;
}
} // namespace

// Builds the component tree of the named GUI document from the first "Panel" child of its root; a
// document without one yields null.
std::unique_ptr<juce::Component> Skin::createRoot (const juce::String& name)
{
    const auto document = openGuiDocument (name);
    const auto panel = document.getChildWithName ("Panel");

    if (!panel.isValid())
        return {};

    return createComponent (panel);
}

// Resolves the element's tag through elementTags, then namedTags, then the fixed list in
// createStandardComponent; the first match wins, so a tag found in an earlier table is never
// looked up in a later one. Every component made is registered with the skin before it is
// returned, and an unknown tag gives null and registers nothing.
std::unique_ptr<juce::Component> Skin::createComponent (const juce::ValueTree& element)
{
    if (!element.isValid())
        return {};

    const auto tag = element.getType().toString();
    std::unique_ptr<juce::Component> component;

    // Linear search with an exact, case-sensitive comparison of the tag.
    for (auto& [elementTag, construct] : elementTags)
    {
        if (tag == elementTag)
        {
            component = construct (element, *this);
            break;
        }
    }

    if (component == nullptr)
    {
        for (auto& [namedTag, construct] : namedTags)
        {
            if (tag == namedTag)
            {
                // The name is the only constructor input; the element's other attributes reach the
                // control only through configure, as an XmlElement copy of the tree.
                component = construct (element["name"].toString());

                // A named control that is not a GUIController, or whose element cannot be turned
                // into XML, is kept unconfigured.
                if (auto* controller = dynamic_cast<GUIController*> (component.get()))
                {
                    if (auto xml = element.createXml())
                    {
                        controller->configure (*xml, *this);

                        // Once configured, a control connected to a parameter takes its shown
                        // state from that parameter's current value.
                        if (auto* parameter = controller->getConnectedParameter())
                            controller->refreshFromParameter (*parameter);
                    }
                }

                break;
            }
        }
    }

    if (component == nullptr)
        component = createStandardComponent (element);

    if (component == nullptr)
        return {};

    // Registration gets the element and a raw pointer; ownership stays with the returned
    // unique_ptr.
    registerComponent (element, component.get());
    return component;
}

// Fallback for plain JUCE widgets and the CheckBox and ColourEditor skin widgets. Each branch
// builds its widget from "name" plus any attributes it reads; every widget except ColourEditor is
// then placed and sized from "x", "y", "w" and "h".
std::unique_ptr<juce::Component> Skin::createStandardComponent (const juce::ValueTree& element)
{
    const auto tag = element.getType().toString();
    const auto name = element["name"].toString();
    std::unique_ptr<juce::Component> component;

    if (tag == "CheckBox")
    {
        auto checkBox = std::make_unique<CheckBox> (name);
        checkBox->setButtonText (GuiAttributes::readText (element, "text"));
        component = std::move (checkBox);
    }
    else if (tag == "ColourEditor")
    {
        // Keeps its own size: the document places it only.
        auto editor = std::make_unique<ColourEditor> (name);
        // Returning here skips placeAndSize, which would replace the editor's own size with "w"
        // and "h".
        editor->setTopLeftPosition (GuiAttributes::readInt (element, "x"), GuiAttributes::readInt (element, "y"));
        return editor;
    }
    else if (tag == "ComboBox")
    {
        component = std::make_unique<juce::ComboBox> (name);
    }
    else if (tag == "Label")
    {
        component = createLabel (element);
    }
    else if (tag == "ListBox")
    {
        component = std::make_unique<juce::ListBox> (name);
    }
    else if (tag == "Table")
    {
        component = std::make_unique<juce::TableListBox> (name);
    }
    else if (tag == "TextButton")
    {
        component = createTextButton (element);
    }
    else if (tag == "TextEditor")
    {
        component = createTextEditor (element);
    }
    else if (tag == "TreeView")
    {
        auto tree = std::make_unique<juce::TreeView> (name);
        tree->setColour (juce::TreeView::backgroundColourId, juce::Colours::white);
        component = std::move (tree);
    }

    // An unknown tag leaves component null, so nothing is placed and null is returned.
    if (component != nullptr)
        placeAndSize (*component, element);

    return component;
}

// Refuses a document that is already being built, so an Include that reaches its own document,
// directly or through other includes, cannot recurse without end: false means the caller must not
// build it. Each true return must be paired with endInclude for the same name, or that document
// can never be included again.
bool Skin::beginInclude (const juce::String& documentName)
{
    if (includesBeingBuilt.contains (documentName))
        return false;

    includesBeingBuilt.add (documentName);
    return true;
}

// removeString drops every copy of the name, though beginInclude never adds a name twice.
void Skin::endInclude (const juce::String& documentName) { includesBeingBuilt.removeString (documentName); }

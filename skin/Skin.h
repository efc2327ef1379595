#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ParameterManager;

/** A skin's resources by name (images, fonts, texts, data) and its GUI documents.

    Widgets ask the skin for what they draw while the component tree is built; the skin also keeps the names of
    the components created from its document so that the editor can find them afterwards. Images and fonts
    handed out are shared, reference-counted objects that stay valid after the skin is gone.

    Not thread-safe: the skin loader uses one skin object on one thread at a time.
*/
class Skin
{
public:
    explicit Skin (ParameterManager& parameterManager);
    virtual ~Skin();

    /** The image stored under this name; an invalid image when there is none or it is not a picture. */
    virtual juce::Image getImage (const juce::String& name) = 0;
    virtual bool hasResource (const juce::String& name) = 0;
    /** The whole resource as text (UTF-8, or UTF-16 with a byte-order mark); empty when absent. */
    virtual juce::String readText (const juce::String& name) = 0;
    /** A GUI document as an element tree whose attributes keep their text; invalid when not found or not a
        "PluginEditor" document. An empty name means the first GUI document. */
    virtual juce::ValueTree loadDocument (const juce::String& name) = 0;
    /** Appends the whole resource to the block; nothing when absent. */
    virtual void readData (const juce::String& name, juce::MemoryBlock& block) = 0;
    /** Called for every component the factory creates, after its name was registered. */
    virtual void componentCreated (juce::Component* component);

    /** The TrueType font stored under this name (cached per skin), or the default font when there is none.
        The caller sets height and style. */
    juce::Font getFont (const juce::String& name);

    /** loadDocument, then the header check: a document made for another GUI version is refused with
        getLastError() saying which side is older. */
    juce::ValueTree openGuiDocument (const juce::String& name);

    /** The root panel of a GUI document (the first document when the name is empty): the document's first
        "Panel" child, built with createComponent. None when the document cannot be opened. */
    std::unique_ptr<juce::Component> createRoot (const juce::String& name);

    /** The component an element of a GUI document describes, chosen by its tag (compared exactly), or none for
        an unknown tag. The new component's name is registered and componentCreated is called. */
    std::unique_ptr<juce::Component> createComponent (const juce::ValueTree& element);

    /** The plain widgets of GUI documents (check boxes, colour editors, labels, buttons, text editors, lists,
        trees, tables and combo boxes), positioned and sized from the element; none for any other tag. */
    static std::unique_ptr<juce::Component> createStandardComponent (const juce::ValueTree& element);

    /** Marks a GUI document as being built by an Include; false when it already is (an inclusion cycle). */
    bool beginInclude (const juce::String& documentName);
    void endInclude (const juce::String& documentName);

    /** Registers a new component under its element's "name" attribute (empty when absent): the first component
        of a name wins and a component is registered once. Then calls componentCreated. */
    void registerComponent (const juce::ValueTree& element, juce::Component* component);

    juce::Component* findComponent (const juce::String& name) const;

    template <typename ComponentType>
    ComponentType* findComponent (const juce::String& name) const
    {
        return dynamic_cast<ComponentType*> (findComponent (name));
    }

    ParameterManager& getParameterManager() const noexcept { return parameterManager; }
    const juce::String& getLastError() const noexcept { return lastError; }
    const juce::String& getApplication() const noexcept { return application; }
    int getGuiVersion() const noexcept { return guiVersion; }
    const juce::Uuid& getId() const noexcept { return id; }

    /** The GUI version this code reads, as dotted text. */
    static const char* const codeGuiVersionText;

    /** A dotted version packed as major * 65536 + minor * 256 + (patch mod 256). */
    static int packVersion (const juce::String& dottedVersion);

    /** The packed version a document's "gui_ver" must hold (written there as hexadecimal digits). */
    static int getCodeGuiVersion() { return packVersion (codeGuiVersionText); }

protected:
    juce::String lastError;

private:
    juce::HashMap<juce::String, juce::Component*> nameMap{101};
    ParameterManager& parameterManager;
    juce::Array<std::pair<juce::String, juce::Typeface::Ptr>> fonts;
    juce::String application;
    int guiVersion = 0;
    juce::Uuid id;
    juce::StringArray includesBeingBuilt;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Skin)
};

#include "skin/Skin.h"

const char* const Skin::codeGuiVersionText = "1.0.33";

Skin::Skin (ParameterManager& manager)
    : parameterManager (manager)
    , id (juce::Uuid::null())
{
}

Skin::~Skin() = default;

void Skin::componentCreated (juce::Component*) {}

juce::Font Skin::getFont (const juce::String& name)
{
    if (!hasResource (name))
        return {};

    for (auto& [fontName, typeface] : fonts)
        if (fontName == name)
            return juce::Font (typeface);

    juce::MemoryBlock data;
    readData (name, data);

    // hasResource ignores letter case but resources are read by exact name, so a name in other letter case
    // finds no bytes; making a typeface from no data would crash the font engine.
    if (data.isEmpty())
        return {};

    auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());

    if (typeface == nullptr)
        return {};

    fonts.add ({name, typeface});
    return juce::Font (typeface);
}

int Skin::packVersion (const juce::String& dottedVersion)
{
    juce::StringArray parts;
    parts.addTokens (dottedVersion, ".", {});

    return parts[0].getIntValue() * 65536 + parts[1].getIntValue() * 256 + (parts[2].getIntValue() % 256);
}

juce::ValueTree Skin::openGuiDocument (const juce::String& name)
{
    nameMap.clear();

    auto tree = loadDocument (name);

    if (!tree.isValid())
        return tree;

    id = juce::Uuid (tree.getProperty ("id").toString());
    // Every hexadecimal digit of the text, in order, forms the number; other characters are skipped.
    guiVersion = tree.getProperty ("gui_ver").toString().getHexValue32();
    application = tree.getProperty ("application").toString();

    const auto codeVersion = getCodeGuiVersion();

    if (guiVersion == codeVersion)
        return tree;

    lastError = juce::String ("Skin is not compatible. ")
                + (codeVersion > guiVersion ? "Skin is older than current code." : "Current code is older than skin.");
    return {};
}

void Skin::registerComponent (const juce::ValueTree& element, juce::Component* component)
{
    jassert (component != nullptr);
    const auto name = element.getProperty ("name").toString();

    if (component != nullptr && !nameMap.contains (name) && !nameMap.containsValue (component))
    {
        nameMap.set (name, component);
        component->setComponentID (name);
    }

    componentCreated (component);
}

juce::Component* Skin::findComponent (const juce::String& name) const { return nameMap[name]; }

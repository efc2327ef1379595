/*
 * Builds the first Panel of another GUI document of the skin inside this component, or shows a
 * placeholder when that cannot be done.
 */
#include "skin/widgets/Include.h"

#include "core/XmlInput.h"
#include "skin/GuiAttributes.h"
#include "skin/PackageSkin.h"

Include::Include (const juce::ValueTree& element, Skin& skin)
{
    setName (element["name"].toString());
    setTopLeftPosition (GuiAttributes::readInt (element, "x"), GuiAttributes::readInt (element, "y"));

    const auto source = element["source"].toString() + PackageSkin::guiDocumentExtension;

    // endInclude is called only after beginInclude has succeeded, so each begin is paired with
    // exactly one end.
    if (skin.beginInclude (source))
    {
        if (auto xml = XmlInput::parseText (skin.readText (source)))
            if (auto* panel = xml->getChildByName ("Panel"))
                content = skin.createComponent (juce::ValueTree::fromXml (*panel));

        skin.endInclude (source);
    }

    // A failed begin, unreadable text or a missing Panel all leave content empty.
    if (content != nullptr)
    {
        addAndMakeVisible (*content);
        setSize (content->getWidth(), content->getHeight());
    }
    else
    {
        showPlaceholder (*this, includeIcon, 100, 100);
    }
}

Include::~Include() = default;

// The outline goes over the placeholder icon so that the missing part is marked at its full size.
void Include::paintOverChildren (juce::Graphics& g)
{
    if (content == nullptr)
    {
        g.setColour (juce::Colours::black);
        g.drawRect (getLocalBounds(), 1);
    }
}

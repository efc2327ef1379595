/*
 * Builds a panel from a skin element: its position, a size taken from its background image or else
 * from "w" and "h", and child controls that the skin creates and the panel then owns through
 * addControl. setBackground both stores the image and, when the image is valid, sizes the panel,
 * so the constructor falls back to the element's size only when that call returns false.
 */
#include "skin/widgets/Panel.h"

#include "skin/GuiAttributes.h"
#include "skin/Skin.h"

Panel::Panel (const juce::ValueTree& element, Skin& skin)
    : FrameComponent (element)
{
    using namespace GuiAttributes;

    if (element.isValid())
    {
        setTopLeftPosition (readInt (element, "x"), readInt (element, "y"));

        const auto backgroundName = readText (element, "background");

        if (!setBackground (backgroundName.isEmpty() ? juce::Image() : skin.getImage (backgroundName)))
            setSize (readInt (element, "w"), readInt (element, "h"));
    }

    // Covers an invalid element as well as a zero or negative "w" or "h"; a "w" of 0, for example,
    // gives 200 x 200.
    if (getWidth() <= 0 || getHeight() <= 0)
        setSize (200, 200);

    // Without a "controls" child nothing is added; a null from createComponent is dropped by
    // addControl.
    for (const auto& child : element.getChildWithName ("controls"))
        addControl (skin.createComponent (child).release());
}

Panel::~Panel()
{
    // The controls go while the panel is still whole: their decorations leave it as they are deleted.
    controls.clear();
}

bool Panel::setBackground (const juce::Image& image)
{
    // Passing the stored image again changes nothing; an invalid image keeps the size the panel
    // already had.
    if (image != background)
    {
        background = image;

        if (background.isValid())
        {
            setSize (background.getWidth(), background.getHeight());
            setDrawBackground (false);
        }
        else
        {
            setDrawBackground (true);
        }
    }

    return background.isValid();
}

void Panel::addControl (juce::Component* control)
{
    if (control == nullptr)
        return;

    // Adding it to the owned array a second time would delete it twice.
    if (controls.contains (control))
    {
        control->setVisible (true);
        return;
    }

    controls.add (control);
    addAndMakeVisible (control);
}

void Panel::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImageAt (background, 0, 0);

    FrameComponent::paint (g);
}

/*
 * Holds text/id items and a selected id and draws itself. A mouse press builds a fresh PopupMenuEx
 * from the items, with the selected one ticked. A choice returns through itemChosen, which selects
 * the id, writes it to the bound parameter inside a gesture and calls onChange. Parameter changes
 * select the id without writing it back. The box owns the menu and listens to it until it is
 * replaced or the box goes.
 */
#include "skin/widgets/ComboBoxEx.h"

#include "skin/look/ColourIds.h"
ComboBoxEx::ComboBoxEx() { setWantsKeyboardFocus (false); }

ComboBoxEx::~ComboBoxEx()
{
    if (menu != nullptr)
        menu->removeListener (this);
}

void ComboBoxEx::addItem (const juce::String& text, int id)
{
    items.add ({text, id});
    repaint();
}

void ComboBoxEx::clear()
{
    items.clear();
    repaint();
}

void ComboBoxEx::setSelectedId (int id)
{
    // This writes no parameter, so parameterValueChanged can call it without an echo.
    if (selectedId == id)
        return;

    selectedId = id;
    repaint();
}

juce::String ComboBoxEx::getText() const
{
    // When ids repeat, the first matching item's text is shown.
    for (auto& item : items)
        if (item.id == selectedId)
            return item.text;

    return "---";
}

void ComboBoxEx::showMenu()
{
    // The old menu is detached before closing, so nothing it sends reaches this box.
    if (menu != nullptr)
    {
        menu->removeListener (this);
        menu->close();
    }

    menu = std::make_unique<PopupMenuEx>();

    for (auto& item : items)
        menu->addItem (item.id, item.text, true, item.id == selectedId);

    menu->addListener (this);
    menu->showAt (*this, {}, PopupMenuEx::placeBelow);
}

void ComboBoxEx::itemChosen (PopupMenuEx&, int id, const juce::String&)
{
    // The selection is set before the parameter write and onChange, so both see the new id.
    setSelectedId (id);
    beginGesture (nullptr);
    setIntValue (nullptr, id);
    endGesture (nullptr);
    notifyUserChange();

    if (onChange != nullptr)
        onChange();
}

// A dismissed menu is kept until the next showMenu or the box's destruction.
void ComboBoxEx::menuDismissed (PopupMenuEx&) {}

void ComboBoxEx::parameterValueChanged (Parameter& parameter)
{
    if (&parameter == getParameter (0))
        setSelectedId (parameter.getIntValue());
}

void ComboBoxEx::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    const auto background = findColourOr (*this, backgroundColourId, juce::Colour (0xFFE3E3E3));
    const auto alpha = isEnabled() ? 1.0f : 0.5f;

    g.setColour (background.withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (area, 1.5f);
    g.setColour (background.darker (0.6f).withMultipliedAlpha (alpha));
    g.drawRoundedRectangle (area, 1.5f, 1.0f);

    // The downward triangle, its right corner 4 pixels from the right edge.
    const auto right = (float)getWidth() - 4.0f;
    const auto middle = (float)getHeight() * 0.5f;
    juce::Path triangle;
    // The triangle is 8 wide and 5 tall: at width 100 it spans x 88 to 96 with its tip at 92.
    triangle.addTriangle (right - 8.0f, middle - 2.0f, right, middle - 2.0f, right - 4.0f, middle + 3.0f);
    g.setColour (juce::Colours::black.withMultipliedAlpha (alpha));
    g.fillPath (triangle);

    g.setFont (juce::Font ("Tahoma", 13.0f, juce::Font::plain));
    // The text starts at x 4 and stops 16 pixels short of the right edge to clear the arrow: 80
    // wide at width 100.
    g.drawText (getText(),
                4,
                0,
                juce::jmax (0, getWidth() - 4 - 16),
                getHeight(),
                juce::Justification::centredLeft,
                true);
}

void ComboBoxEx::mouseDown (const juce::MouseEvent& event)
{
    // Presses that isEditorGesture claims do not open the list.
    if (isEnabled() && !isEditorGesture (event))
        showMenu();
}

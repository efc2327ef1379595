/*
 * Edits a list of modulation routings, each made of a source, a destination and an amount from -1
 * to 1. The rows vector is the model. rowsChanged brings the RowComponents inside rowHolder
 * (scrolled by the viewport) into line with it, refreshes them, sets which toolbar buttons are
 * enabled and lays everything out again. Every edit to the rows or the selection ends in that
 * call. Source and destination are picked from two shared popup menus, and menuRow records which
 * row the open menu belongs to until an item is chosen or the menu is dismissed.
 */
#include "skin/widgets/ModulationMatrixComponent.h"

#include "skin/GuiAttributes.h"
#include "skin/widgets/ParameterController.h"

// A row stores indices into these tables; the menus use index + 1 as the item id.
const char* const ModulationMatrixComponent::sourceNames[numSources] = {
    "LFO 1", "LFO 2", "LFO 3", "Envelope 1", "Envelope 2", "Velocity", "Key Track", "Mod Wheel", "Aftertouch"};

const char* const ModulationMatrixComponent::destinationNames[numDestinations] = {"Delay Time",
                                                                                  "Feedback",
                                                                                  "Shuffle",
                                                                                  "Filter Cutoff",
                                                                                  "Filter Resonance",
                                                                                  "Pan",
                                                                                  "Spread",
                                                                                  "Tap Level",
                                                                                  "Dry/Wet",
                                                                                  "Output Volume"};

namespace
{
// This order matches the button indices used by toolbarIcon and buttonClicked.
const char* const buttonNames[] = {"Add Row", "Delete Row", "Move Up", "Move Down"};

/** The toolbar icons on a 24 x 24 grid: a plus, a minus, and arrows up and down. */
std::unique_ptr<juce::Drawable> toolbarIcon (int which)
{
    juce::Path path;

    switch (which)
    {
        case ModulationMatrixComponent::addRowButton:
            path.addRectangle (11.0f, 5.0f, 2.0f, 14.0f);
            path.addRectangle (5.0f, 11.0f, 14.0f, 2.0f);
            break;
        case ModulationMatrixComponent::deleteRowButton:
            path.addRectangle (5.0f, 11.0f, 14.0f, 2.0f);
            break;
        case ModulationMatrixComponent::moveUpButton:
            path.addTriangle (12.0f, 6.0f, 18.0f, 13.0f, 6.0f, 13.0f);
            path.addRectangle (10.5f, 13.0f, 3.0f, 5.0f);
            break;
        // Any other index, moveDownButton included, gets the down arrow.
        default:
            path.addTriangle (12.0f, 18.0f, 18.0f, 11.0f, 6.0f, 11.0f);
            path.addRectangle (10.5f, 6.0f, 3.0f, 5.0f);
            break;
    }

    // The frame keeps every icon on the same 24 x 24 grid when fitted into its button.
    auto drawable = std::make_unique<juce::DrawablePath>();
    path.startNewSubPath (0.0f, 0.0f);
    path.startNewSubPath (24.0f, 24.0f);
    drawable->setPath (path);
    drawable->setFill (juce::Colours::black);
    return drawable;
}
} // namespace

/** One routing: its source and destination as clickable cells and its amount slider. */
class ModulationMatrixComponent::RowComponent : public juce::Component
{
public:
    RowComponent (ModulationMatrixComponent& o, int rowIndex)
        : owner (o)
        , index (rowIndex)
    {
        // Dragging the amount slider also selects its row.
        amount.onValueChange = [this] { owner.setAmount (index, amount.getValue()); };
        amount.onDragStart = [this] { owner.selectRow (index); };
        addAndMakeVisible (amount);
    }

    void update()
    {
        // Without notification, this refresh does not call setAmount back.
        amount.setValue (owner.getRow (index).amount, juce::dontSendNotification);
        repaint();
    }

    void resized() override
    {
        amount.setBounds (owner.getColumn (2, getWidth()).reduced (6, 0).withTrimmedTop (3).withTrimmedBottom (1));
    }

    void paint (juce::Graphics& g) override
    {
        const auto ink = findColour (juce::Label::textColourId);

        if (index == owner.getSelectedRow())
        {
            g.setColour (findColour (juce::TextButton::buttonOnColourId).withAlpha (0.25f));
            g.fillRect (getLocalBounds());
        }

        g.setColour (ink.withAlpha (0.15f));
        g.drawHorizontalLine (getHeight() - 1, 0.0f, (float)getWidth());

        const auto& row = owner.getRow (index);
        // setSource and setDestination accept only indices inside these tables.
        drawChoice (g, sourceNames[row.source], owner.getColumn (0, getWidth()), ink);
        drawChoice (g, destinationNames[row.destination], owner.getColumn (1, getWidth()), ink);
    }

    void mouseDown (const juce::MouseEvent& event) override
    {
        // Such presses neither select the row nor open a menu.
        if (ParameterController::isEditorGesture (event))
            return;

        owner.selectRow (index);

        // Only the source and destination cells open a menu (column 1 opens the destination menu);
        // the amount cell belongs to the slider.
        for (int column = 0; column < 2; ++column)
            if (owner.getColumn (column, getWidth()).contains (event.getPosition()))
                owner.openMenu (index, column == 1);
    }

    ModulationMatrixComponent& owner;
    // This is a position, not a row identity: the component at position i always shows rows[i], so
    // moving rows only needs a refresh.
    const int index;
    ModulationSlider amount;

private:
    void drawChoice (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> cell, juce::Colour ink)
    {
        const auto box = cell.reduced (4, 5).toFloat();
        g.setColour (ink.withAlpha (0.35f));
        g.drawRoundedRectangle (box, 2.0f, 1.0f);
        g.setColour (ink);
        g.setFont (juce::Font ("Tahoma", 12.0f, juce::Font::plain));
        // Trimming the right side leaves room for the arrow drawn at the cell's right edge.
        g.drawText (text, box.withTrimmedLeft (5.0f).withTrimmedRight (14.0f), juce::Justification::centredLeft, true);

        // The small downward triangle of a menu.
        juce::Path arrow;
        const auto cx = box.getRight() - 8.0f, cy = box.getCentreY();
        arrow.addTriangle (cx - 3.5f, cy - 2.0f, cx + 3.5f, cy - 2.0f, cx, cy + 2.5f);
        g.fillPath (arrow);
    }
};

//==============================================================================
ModulationMatrixComponent::ModulationMatrixComponent (const juce::String& name)
    : juce::Component (name)
{
    toolbar.setGap (2);

    // Buttons are created in index order, so buttons[i] has the icon from toolbarIcon (i) and the
    // name buttonNames[i].
    for (int i = 0; i < numToolbarButtons; ++i)
    {
        auto icon = toolbarIcon (i);
        auto& button = buttons[(size_t)i];
        button = std::make_unique<ToolbarDrawableButton> (buttonNames[i], *icon, false);
        button->setSize (buttonSize, buttonSize);
        button->juce::Button::addListener (this);
        toolbar.addAndMakeVisible (*button);
    }

    addAndMakeVisible (toolbar);
    // false: the viewport does not delete rowHolder, which is a member.
    viewport.setViewedComponent (&rowHolder, false);
    // Only a vertical scroll bar is shown, since the rows are laid out at the visible width.
    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);

    for (int i = 0; i < numSources; ++i)
        sourceMenu.addItem (i + 1, sourceNames[i]);

    for (int i = 0; i < numDestinations; ++i)
        destinationMenu.addItem (i + 1, destinationNames[i]);

    sourceMenu.addListener (this);
    destinationMenu.addListener (this);
    rowsChanged();
}

ModulationMatrixComponent::~ModulationMatrixComponent()
{
    // The menus are closed and rowHolder is detached from the viewport before the members are
    // destroyed.
    sourceMenu.close();
    destinationMenu.close();
    viewport.setViewedComponent (nullptr, false);
}

void ModulationMatrixComponent::configure (juce::XmlElement& xml, Skin& skin)
{
    using namespace GuiAttributes;
    GUIController::configure (xml, skin);

    // Other tags leave the bounds unchanged; a missing attribute reads as 0.
    if (xml.hasTagName ("ModulationMatrix"))
        setBounds (readXmlInt (xml, "x", 0),
                   readXmlInt (xml, "y", 0),
                   readXmlInt (xml, "w", 0),
                   readXmlInt (xml, "h", 0));
}

void ModulationMatrixComponent::selectRow (int index)
{
    // An out-of-range index clears the selection to -1. Selecting the same row again skips the
    // rebuild.
    index = juce::isPositiveAndBelow (index, getNumRows()) ? index : -1;

    if (index == selectedRow)
        return;

    selectedRow = index;
    rowsChanged();
}

void ModulationMatrixComponent::addRow()
{
    // The new row goes after the selection, or at the end when nothing is selected, and it becomes
    // selected. Example: three rows with row 1 selected insert at 2.
    const auto at = selectedRow >= 0 ? selectedRow + 1 : getNumRows();
    rows.insert (rows.begin() + at, Row());
    selectedRow = at;
    rowsChanged();
}

void ModulationMatrixComponent::deleteSelectedRow()
{
    if (selectedRow < 0)
        return;

    rows.erase (rows.begin() + selectedRow);
    // The selection keeps its position, or falls back to the new last row. Example: 3 rows with
    // row 2 selected leave 2 rows with row 1 selected. Deleting the only row gives jmin (0, -1) =
    // -1, meaning no selection.
    selectedRow = juce::jmin (selectedRow, getNumRows() - 1);
    rowsChanged();
}

void ModulationMatrixComponent::moveSelectedRow (int delta)
{
    const auto target = selectedRow + delta;

    // A move past either end is ignored; on a swap the selection follows the moved row.
    if (selectedRow < 0 || !juce::isPositiveAndBelow (target, getNumRows()))
        return;

    std::swap (rows[(size_t)selectedRow], rows[(size_t)target]);
    selectedRow = target;
    rowsChanged();
}

void ModulationMatrixComponent::setSource (int rowIndex, int source)
{
    // An out-of-range row or source is ignored.
    if (juce::isPositiveAndBelow (rowIndex, getNumRows()) && juce::isPositiveAndBelow (source, numSources))
    {
        rows[(size_t)rowIndex].source = source;
        rowsChanged();
    }
}

void ModulationMatrixComponent::setDestination (int rowIndex, int destination)
{
    if (juce::isPositiveAndBelow (rowIndex, getNumRows()) && juce::isPositiveAndBelow (destination, numDestinations))
    {
        rows[(size_t)rowIndex].destination = destination;
        rowsChanged();
    }
}

void ModulationMatrixComponent::setAmount (int rowIndex, double amount)
{
    // Clamped to -1..1. There is no rowsChanged here because the slider that sends the value
    // already shows it.
    if (juce::isPositiveAndBelow (rowIndex, getNumRows()))
        rows[(size_t)rowIndex].amount = juce::jlimit (-1.0, 1.0, amount);
}

void ModulationMatrixComponent::openMenu (int rowIndex, bool destination)
{
    // The check is on rowComponents because the menu is placed against that row's component.
    if (!juce::isPositiveAndBelow (rowIndex, rowComponents.size()))
        return;

    menuRow = rowIndex;
    auto& menu = destination ? destinationMenu : sourceMenu;
    const auto current = destination ? rows[(size_t)rowIndex].destination : rows[(size_t)rowIndex].source;
    menu.setItemTicked (current + 1, true, true);
    auto* rowComponent = rowComponents[rowIndex];
    menu.showAt (*rowComponent, getColumn (destination ? 1 : 0, rowComponent->getWidth()), PopupMenuEx::placeBelow);
}

void ModulationMatrixComponent::itemChosen (PopupMenuEx& menu, int id, const juce::String&)
{
    // Any menu other than sourceMenu is taken as the destination menu. Subtracting 1 undoes the +
    // 1 of the item ids, and the setters reject an index out of range.
    if (&menu == &sourceMenu)
        setSource (menuRow, id - 1);
    else
        setDestination (menuRow, id - 1);

    // -1 means no menu is open for any row.
    menuRow = -1;
}

void ModulationMatrixComponent::menuDismissed (PopupMenuEx&) { menuRow = -1; }

juce::Rectangle<int> ModulationMatrixComponent::getColumn (int column, int width) const
{
    // Source 30 %, destination 34 % (its names are longer), the amount the rest.
    const auto sourceWidth = width * 30 / 100;
    // Example: a width of 300 gives source 0..90, destination 90..192 and amount 192..300. The
    // integer division leaves any rounding remainder to the amount column.
    const auto destinationWidth = width * 34 / 100;

    if (column == 0)
        return {0, 0, sourceWidth, rowHeight};

    if (column == 1)
        return {sourceWidth, 0, destinationWidth, rowHeight};

    return {sourceWidth + destinationWidth, 0, width - sourceWidth - destinationWidth, rowHeight};
}

void ModulationMatrixComponent::buttonClicked (juce::Button* button)
{
    if (button == buttons[addRowButton].get())
        addRow();
    else if (button == buttons[deleteRowButton].get())
        deleteSelectedRow();
    else if (button == buttons[moveUpButton].get())
        moveSelectedRow (-1);
    else if (button == buttons[moveDownButton].get())
        moveSelectedRow (1);
}

void ModulationMatrixComponent::rowsChanged()
{
    // Extra components are removed from the end, and each new one gets the next position, which
    // keeps component i paired with rows[i].
    while (rowComponents.size() > getNumRows())
        rowComponents.removeLast();

    while (rowComponents.size() < getNumRows())
        rowHolder.addAndMakeVisible (rowComponents.add (new RowComponent (*this, rowComponents.size())));

    for (auto* rowComponent : rowComponents)
        rowComponent->update();

    // Delete needs a selection, Move Up needs a row above it and Move Down needs a row below it.
    buttons[deleteRowButton]->setEnabled (selectedRow >= 0);
    buttons[moveUpButton]->setEnabled (selectedRow > 0);
    buttons[moveDownButton]->setEnabled (selectedRow >= 0 && selectedRow < getNumRows() - 1);
    // A change in the row count changes the holder's height, so the layout is redone.
    resized();
}

void ModulationMatrixComponent::resized()
{
    // Rows start below the toolbar line (the button height plus a 4 px gap) and the header.
    const auto top = buttonSize + 4;
    viewport.setBounds (0, top + headerHeight, getWidth(), juce::jmax (0, getHeight() - top - headerHeight));
    // The visible width leaves out the scroll bar, so rows never sit underneath it.
    const auto width = viewport.getMaximumVisibleWidth();
    rowHolder.setSize (width, getNumRows() * rowHeight);

    for (int i = 0; i < rowComponents.size(); ++i)
        rowComponents[i]->setBounds (0, i * rowHeight, width, rowHeight);
}

void ModulationMatrixComponent::paint (juce::Graphics& g)
{
    const auto ink = findColour (juce::Label::textColourId);
    const auto top = buttonSize + 4;
    const juce::Rectangle<int> header (0, top, getWidth(), headerHeight);

    g.setColour (ink.withAlpha (0.06f));
    g.fillRect (getLocalBounds().withTop (top));
    g.setColour (ink.withAlpha (0.12f));
    g.fillRect (header);

    g.setColour (ink);
    g.setFont (juce::Font ("Tahoma", 13.0f, juce::Font::bold));
    const char* const titles[] = {"Source", "Destination", "Amount"};

    // The titles use the viewport's visible width so they line up with the row cells below.
    for (int column = 0; column < 3; ++column)
        g.drawText (
            titles[column],
            getColumn (column, viewport.getMaximumVisibleWidth()).withY (top).withHeight (headerHeight).reduced (6, 0),
            juce::Justification::centredLeft,
            true);

    if (rows.empty())
    {
        g.setColour (ink.withAlpha (0.6f));
        g.setFont (juce::Font ("Tahoma", 13.0f, juce::Font::plain));
        g.drawText ("No routings: add a row with the + button.",
                    getLocalBounds().withTop (top + headerHeight + 8).withHeight (20).reduced (6, 0),
                    juce::Justification::centredLeft,
                    true);
    }
}

void ModulationMatrixComponent::updateColours()
{
    // The toolbar icons take the theme's text colour, whatever fixed colour the look-and-feel gives icons.
    setColour (juce::DrawableButton::textColourId, findColour (juce::Label::textColourId));

    // The icons are recoloured from this colour whenever the look-and-feel changes or the
    // component is reparented.
    for (auto& button : buttons)
        button->recolourIcon();
}

void ModulationMatrixComponent::lookAndFeelChanged() { updateColours(); }

// A new parent can bring a different look-and-feel, and so different colours found through
// findColour.
void ModulationMatrixComponent::parentHierarchyChanged() { updateColours(); }

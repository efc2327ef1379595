#pragma once

#include "dialogs/PopupMenuEx.h"
#include "skin/widgets/ComponentRow.h"
#include "skin/widgets/GUIController.h"
#include "skin/widgets/ModulationSlider.h"
#include "skin/widgets/ToolbarDrawableButton.h"

#include <array>
#include <vector>

/** An editable table of modulation routings: each row routes a source to a destination by a bipolar amount.
    A toolbar above the table adds a row (after the selected one, or at the end), deletes the selected row and
    moves it up or down; a click on a row selects it, a click on its source or destination opens the menu of
    choices. The rows live with the component.
*/
class ModulationMatrixComponent : public GUIController,
                                  public juce::Component,
                                  public juce::Button::Listener,
                                  private PopupMenuEx::Listener
{
public:
    struct Row
    {
        int source = 0;      // index into sourceNames
        int destination = 0; // index into destinationNames
        double amount = 0.0; // -1..+1
    };

    enum ToolbarButton
    {
        addRowButton = 0,
        deleteRowButton,
        moveUpButton,
        moveDownButton,
        numToolbarButtons
    };

    static constexpr int numSources = 9;
    static constexpr int numDestinations = 10;
    static const char* const sourceNames[numSources];
    static const char* const destinationNames[numDestinations];
    static constexpr int buttonSize = 24;
    static constexpr int headerHeight = 20;
    static constexpr int rowHeight = 34;

    explicit ModulationMatrixComponent (const juce::String& name);
    ~ModulationMatrixComponent() override;

    /** With the tag "ModulationMatrix": the bounds "x", "y", "w", "h". */
    void configure (juce::XmlElement& xml, Skin& skin) override;

    int getNumRows() const noexcept { return (int)rows.size(); }
    const Row& getRow (int index) const { return rows[(size_t)index]; }
    int getSelectedRow() const noexcept { return selectedRow; }
    void selectRow (int index);

    void addRow();
    void deleteSelectedRow();
    /** Moves the selected row by one place up (-1) or down (+1); it stays selected. */
    void moveSelectedRow (int delta);
    void setSource (int rowIndex, int source);
    void setDestination (int rowIndex, int destination);
    void setAmount (int rowIndex, double amount);

    ToolbarDrawableButton& getToolbarButton (ToolbarButton which) { return *buttons[(size_t)which]; }
    PopupMenuEx& getSourceMenu() noexcept { return sourceMenu; }
    PopupMenuEx& getDestinationMenu() noexcept { return destinationMenu; }
    /** Opens the source (or destination) menu of a row. */
    void openMenu (int rowIndex, bool destination);
    /** The row components' area and the column boxes of a row's cells in it. */
    juce::Rectangle<int> getColumn (int column, int width) const;

    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

protected:
    void blinkStateChanged() override { repaint(); }

private:
    class RowComponent;

    void itemChosen (PopupMenuEx& menu, int id, const juce::String& text) override;
    void menuDismissed (PopupMenuEx& menu) override;
    void rowsChanged();
    void updateColours();

    std::vector<Row> rows;
    int selectedRow = -1;
    int menuRow = -1;

    ComponentRow toolbar;
    std::array<std::unique_ptr<ToolbarDrawableButton>, numToolbarButtons> buttons;
    juce::Viewport viewport;
    juce::Component rowHolder;
    juce::OwnedArray<RowComponent> rowComponents;
    PopupMenuEx sourceMenu{"Source"}, destinationMenu{"Destination"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationMatrixComponent)
};

#pragma once

#include "dialogs/PopupMenuEx.h"
#include "skin/widgets/ParameterController.h"

#include <functional>
#include <memory>

/** A combo box whose list opens as the framework's own popup menu, drawn inside the plug-in window. Bound to a
    parameter, the selected id is the parameter's integer value.
*/
class ComboBoxEx : public juce::Component, public PopupMenuEx::Listener, public ParameterController
{
public:
    /** The light grey of the box (fixed by the look-and-feel in both themes). */
    static constexpr int backgroundColourId = 0xF000000;

    ComboBoxEx();
    ~ComboBoxEx() override;

    void addItem (const juce::String& text, int id);
    void clear();
    int getNumItems() const noexcept { return items.size(); }

    /** Selects the item with that id (0 or an unknown id: no item, "---" is shown); no parameter is written. */
    void setSelectedId (int id);
    int getSelectedId() const noexcept { return selectedId; }
    /** The selected item's text, "---" when no item is selected. */
    juce::String getText() const;

    /** Opens the list below the box. */
    void showMenu();
    /** The open list, while it exists. */
    PopupMenuEx* getMenu() const noexcept { return menu.get(); }

    /** Called after the user chose an item. */
    std::function<void()> onChange;

    void parameterValueChanged (Parameter& parameter) override;
    void itemChosen (PopupMenuEx& menu, int id, const juce::String& text) override;
    void menuDismissed (PopupMenuEx& menu) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    struct Item
    {
        juce::String text;
        int id = 0;
    };

    juce::Array<Item> items;
    int selectedId = 0;
    std::unique_ptr<PopupMenuEx> menu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBoxEx)
};

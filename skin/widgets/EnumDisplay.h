#pragma once

#include "dialogs/FrontWindow.h"
#include "skin/widgets/ContainedComponent.h"
#include "skin/widgets/ImageStrip.h"
#include "skin/widgets/ParameterController.h"
#include "skin/widgets/TextDisplay.h"
#include "skin/widgets/WidgetIcon.h"

#include <memory>

class EnumParameter;
class EnumDisplay;

/** The choice strip of an EnumDisplay, shown as a transient front window: one tile per frame of a strip, the
    current choice outlined, and, while the mouse is over a tile, the item's name in a small label below it.
    A click on a tile chooses that item and closes the picker.
*/
class Picker : public juce::Component
{
public:
    static constexpr int outerGap = 5;
    static constexpr int tileGap = 4;

    /** Tiles of the strip's frames, tilesInRow per row (all in one row when below 1), each framed by a black
        margin of the given thickness. */
    Picker (EnumDisplay& display, const ImageStrip& strip, int tileMargin, int tilesInRow, bool showValues);
    ~Picker() override;

    int getNumTiles() const noexcept { return tiles.size(); }
    /** Bounds of tile i in the picker (margin included). */
    juce::Rectangle<int> getTileBounds (int index) const;
    juce::Button& getTileButton (int index) const;
    int getHoveredIndex() const noexcept { return hoveredIndex; }
    /** Where the selection outline of the current value is drawn (empty when the value has no tile). */
    juce::Rectangle<float> getSelectionBounds() const;
    /** Where the hovered item's label is drawn (empty without a hovered tile or without values). */
    juce::Rectangle<int> getLabelBounds() const;

    void setHoveredIndex (int index);
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;

private:
    class Tile;

    void tileClicked (int index);
    juce::Font getLabelFont() const;
    juce::String getItemText (int index) const;

    EnumDisplay& display;
    juce::OwnedArray<Tile> tiles;
    bool showValues;
    int hoveredIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Picker)
};

//==============================================================================
/** An enumerated parameter shown as its item text or as a frame of an image strip. Depending on the mode a
    left click opens a picker of all items (combo box), steps to the next item (cyclic button), or the display
    is dragged vertically through the items (vertical slider). The mouse wheel steps through the items too.
*/
class EnumDisplay : public juce::Component,
                    public ImageStripComponent,
                    public ParameterController,
                    public FrontWindow::Callback,
                    public ContainedComponent,
                    public WidgetIcon
{
public:
    enum ColourIds
    {
        backgroundColourId = TextDisplay::backgroundColourId,
        textColourId = TextDisplay::textColourId,
        shadowColourId = TextDisplay::shadowColourId
    };

    enum Mode
    {
        comboBoxMode = 0,
        cyclicButtonMode = 1,
        verticalSliderMode = 2
    };

    /** A transparent rotary slider over the display of the vertical-slider mode: vertical drags step the
        parameter through its items. */
    class FrontSlider : public juce::Slider, public ParameterController
    {
    public:
        /** The slider's own value; the parameter is written through ParameterController's setters. */
        using juce::Slider::setValue;

        explicit FrontSlider (EnumDisplay& display);

        bool acceptsParameter (const Parameter* parameter) override;
        void parameterAdded (Parameter& parameter) override;
        void parameterValueChanged (Parameter& parameter) override;

        void valueChanged() override;
        void startedDragging() override;
        void stoppedDragging() override;
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseDrag (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
        void paint (juce::Graphics&) override {}
        void parentSizeChanged() override;

    private:
        EnumDisplay& display;

        Press press;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrontSlider)
    };

    /** From an "EnumDisplay" element: position; "img" (the display then shows frames at one frame's size);
        "mode" ("ComboBox", "CyclicButton", "VerticalSlider"); "param" (an enumeration); "shadow",
        "justification", the "font" child and the colours as for a TextDisplay; in the combo-box mode
        "hideValues", "tilesInRow" and "pickerImg". */
    EnumDisplay (const juce::ValueTree& element, Skin& skin);
    ~EnumDisplay() override;

    int getMode() const noexcept { return mode; }
    EnumParameter* getEnumParameter() const noexcept { return enumParameter; }
    const ImageStrip& getPickerStrip() const noexcept { return pickerStrip; }
    Picker* getPicker() const noexcept { return picker.get(); }
    FrontSlider* getFrontSlider() const noexcept { return frontSlider.get(); }
    const juce::Font& getFont() const noexcept { return font; }

    /** Opens the picker as a front window centred on the display, replacing an open one. */
    void openPicker();
    void closePicker();
    /** Selects an item as the user's choice (one gesture) and closes the picker when asked. */
    void choose (int index, bool closePicker);

    bool acceptsParameter (const Parameter* parameter) override;
    void parameterAdded (Parameter& parameter) override;
    void parameterValueChanged (Parameter& parameter) override;

    /** The parameter's value when bound. */
    int getFrameIndex() const override;
    /** Sets the bound parameter (with notification). */
    bool setFrameIndex (int index) override;

    void frontWindowClosed (juce::Component* window, juce::Component* caller) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

protected:
    void imageChanged() override;
    void frameChanged() override;

private:
    void sizeToText();
    void generatePickerStrip();

    int mode = comboBoxMode;
    EnumParameter* enumParameter = nullptr;
    std::unique_ptr<Picker> picker;
    std::unique_ptr<FrontSlider> frontSlider;
    int tilesInRow = 0;
    int tileMargin = 1;
    bool showValues = true;
    juce::String shadowText;
    int justification = juce::Justification::centredLeft;
    ImageStrip pickerStrip;
    juce::Font font{15.0f};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnumDisplay)
};

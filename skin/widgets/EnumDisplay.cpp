/*
 * Shows an enumerated parameter's current item as a frame of an image strip or as text, and lets
 * the user change it in one of three modes read from the skin element. In combo-box mode, a click
 * opens a Picker: a grid of Tile buttons built from a strip and shown through the FrontWindow,
 * whose clicks return through EnumDisplay::choose. Cyclic-button mode steps to the next item on
 * each click, and vertical-slider mode lays a FrontSlider over the display that writes the
 * parameter while dragged. Parameter changes come back through parameterValueChanged, which stores
 * the frame index and repaints the display and any open picker. The picker exists only while
 * shown.
 */
#include "skin/widgets/EnumDisplay.h"

#include "parameters/ParameterTypes.h"
#include "skin/FontElement.h"
#include "skin/GuiAttributes.h"
#include "skin/ScaledGUI.h"
#include "skin/Skin.h"
#include "skin/look/ColourIds.h"

namespace
{
/** Generated picker strips larger than this many pixels are not made (a document with an absurd font or item
    count would otherwise ask for gigabytes); the picker then shows the display's own strip, if any. */
constexpr juce::int64 maxGeneratedStripPixels = 1 << 20;

/** The GUI scale of the editor the display sits in. */
float guiScale (const juce::Component& display)
{
    // A scale that is zero or negative counts as 1, so sizes derived from it never collapse.
    const auto scale = ScaledGUI::of (display).scale;
    return scale > 0.0f ? scale : 1.0f;
}
} // namespace

//==============================================================================
class Picker::Tile : public juce::Component
{
public:
    // Each tile is the frame image inside a black border margin pixels thick. The overlay tints
    // the image while hovered or pressed, and a click reports the tile's index to the picker.
    Tile (Picker& ownerPicker, int tileIndex, const juce::Image& frame, int marginThickness, juce::Colour overlay)
        : owner (ownerPicker)
        , index (tileIndex)
        , margin (marginThickness)
    {
        // The normal image is untinted, and the hover and pressed images carry the overlay; all
        // are rescaled to the button's size without keeping proportions.
        button.setImages (false,
                          true,
                          false,
                          frame,
                          1.0f,
                          juce::Colours::transparentBlack,
                          frame,
                          1.0f,
                          overlay,
                          frame,
                          1.0f,
                          overlay);
        button.setWantsKeyboardFocus (false);
        button.onClick = [this] { owner.tileClicked (index); };
        // Hovering the image counts as hovering the tile.
        button.addMouseListener (this, false);
        addAndMakeVisible (button);
        // A 40 by 30 frame with a margin of 2 makes a 44 by 34 tile.
        setSize (frame.getWidth() + 2 * margin, frame.getHeight() + 2 * margin);
        button.setBounds (getLocalBounds().reduced (margin));
    }

    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colours::black);
        g.drawRect (getLocalBounds(), margin);
    }

    void mouseEnter (const juce::MouseEvent&) override { owner.setHoveredIndex (index); }
    // Reporting -1 hides the picker's hover label, whose bounds need a valid index.
    void mouseExit (const juce::MouseEvent&) override { owner.setHoveredIndex (-1); }

    juce::ImageButton button;

private:
    Picker& owner;
    const int index;
    const int margin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tile)
};

Picker::Picker (
    EnumDisplay& ownerDisplay, const ImageStrip& strip, int tileMargin, int tilesInRow, bool shouldShowValues)
    : display (ownerDisplay)
    , showValues (shouldShowValues)
{
    const auto n = strip.getNumFrames();
    // A negative margin counts as 0.
    const auto margin = juce::jmax (0, tileMargin);
    // More columns than tiles would only add empty room.
    const auto columns = tilesInRow >= 1 ? juce::jmin (tilesInRow, n) : n;
    // Rows round up: 7 tiles in rows of 3 give 3 rows. A tilesInRow below 1 puts every tile in one
    // row, and no tiles give 0 rows and 0 columns.
    const auto rows = columns > 0 ? (n + columns - 1) / columns : 0;
    const auto tileWidth = strip.getFrameWidth() + 2 * margin;
    const auto tileHeight = strip.getFrameHeight() + 2 * margin;
    // Hovered and pressed tiles are tinted with the display's text colour at 20% alpha.
    const auto overlay =
        findColourOr (display, EnumDisplay::textColourId, juce::Colours::white).withAlpha (0.2f);

    for (int i = 0; i < n; ++i)
    {
        auto* tile = tiles.add (new Tile (*this, i, strip.getFrame (i), margin, overlay));
        // Tiles fill left to right, then top to bottom, with outerGap around the grid and tileGap
        // between tiles.
        tile->setTopLeftPosition (outerGap + (i % columns) * (tileWidth + tileGap),
                                  outerGap + (i / columns) * (tileHeight + tileGap));
        addAndMakeVisible (tile);
    }

    // When values are shown, extra room for the hover label: 24 pixels at GUI scale 1.
    const auto labelBand = showValues ? juce::roundToInt (24.0f * guiScale (display)) : 0;
    setSize (columns * tileGap + columns * tileWidth + 6, labelBand + (tileHeight + tileGap) * rows + 6);
}

Picker::~Picker() = default;

juce::Rectangle<int> Picker::getTileBounds (int index) const
{
    // An index outside the tiles gives an empty rectangle.
    auto* tile = tiles[index];
    return tile != nullptr ? tile->getBounds() : juce::Rectangle<int>();
}

// Unchecked: the index must name an existing tile.
juce::Button& Picker::getTileButton (int index) const { return tiles.getUnchecked (index)->button; }

void Picker::tileClicked (int index) { display.choose (index, true); }

void Picker::setHoveredIndex (int index)
{
    // Repaints only on a real change, since the hover label is drawn in paintOverChildren.
    if (hoveredIndex == index)
        return;

    hoveredIndex = index;
    repaint();
}

juce::Rectangle<float> Picker::getSelectionBounds() const
{
    auto* parameter = display.getEnumParameter();

    // No outline without a parameter, or when its value names no tile.
    if (parameter == nullptr || !juce::isPositiveAndBelow (parameter->getIntValue(), tiles.size()))
        return {};

    // The current item's tile, grown by one pixel so the outline sits on its border.
    return getTileBounds (parameter->getIntValue()).toFloat().expanded (1.0f);
}

// 18 pixels at the GUI scale, rounded, then reduced to 80%: at scale 1.5 that is 27 times 0.8, a
// 21.6-pixel font.
juce::Font Picker::getLabelFont() const { return juce::Font ((float)juce::roundToInt (18.0f * guiScale (display)) * 0.8f); }

juce::String Picker::getItemText (int index) const
{
    auto* parameter = display.getEnumParameter();
    // An index past the items gives an empty string.
    return parameter != nullptr ? parameter->getItems()[index] : juce::String();
}

juce::Rectangle<int> Picker::getLabelBounds() const
{
    if (!showValues || !juce::isPositiveAndBelow (hoveredIndex, tiles.size()))
        return {};

    const auto scale = guiScale (display);
    const auto padding = juce::roundToInt (5.0f * scale);
    const auto width = juce::roundToInt (getLabelFont().getStringWidthFloat (getItemText (hoveredIndex))) + 2 * padding;
    const auto height = juce::roundToInt (18.0f * scale);
    const auto tile = getTileBounds (hoveredIndex);
    // Centred under the hovered tile but clamped to stay outerGap inside the picker's edges; when
    // the label is wider than that room, the left clamp wins.
    const auto x = juce::jmax (outerGap, juce::jmin (tile.getCentreX() - width / 2, getWidth() - outerGap - width));
    // Six pixels below the tile; for tiles above the last row, it is drawn over the tiles beneath.
    return {x, tile.getBottom() + 6, width, height};
}

void Picker::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF3B3B3B));
    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds(), 1);
}

void Picker::paintOverChildren (juce::Graphics& g)
{
    const auto selection = getSelectionBounds();

    if (!selection.isEmpty())
    {
        g.setColour (juce::Colour (0xFFFF8000));
        g.drawRoundedRectangle (selection, 1.5f, 2.0f);
    }

    const auto label = getLabelBounds();

    if (label.isEmpty())
        return;

    // The label hangs from the tile by a small triangle pointing up at it.
    const auto tile = getTileBounds (hoveredIndex);
    const auto tip = (float)tile.getCentreX();
    const auto top = (float)label.getY();
    juce::Path triangle;
    // The triangle's base is the label's top edge, 10 pixels wide, and its point reaches one pixel
    // below the tile.
    triangle.addTriangle (tip - 5.0f, top, tip + 5.0f, top, tip, (float)tile.getBottom() + 1.0f);

    g.setColour (juce::Colours::white);
    g.fillPath (triangle);
    g.fillRect (label);
    g.setColour (juce::Colours::black);
    g.setFont (getLabelFont());
    g.drawText (getItemText (hoveredIndex), label, juce::Justification::centred, false);
}

//==============================================================================
EnumDisplay::FrontSlider::FrontSlider (EnumDisplay& ownerDisplay)
    : display (ownerDisplay)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setWantsKeyboardFocus (false);
    setPopupMenuEnabled (false);
    setVelocityBasedMode (false);
    // A 0..1 range with whole steps serves until a parameter supplies its own in parameterAdded.
    setRange (0.0, 1.0, 1.0);

    // The display's parameter, if already attached, drives the slider too.
    if (auto* parameter = display.getEnumParameter())
        addParameter (parameter);
}

bool EnumDisplay::FrontSlider::acceptsParameter (const Parameter* parameter)
{
    return dynamic_cast<const IntParameter*> (parameter) != nullptr;
}

void EnumDisplay::FrontSlider::parameterAdded (Parameter& parameter)
{
    auto& stepped = static_cast<IntParameter&> (parameter);
    // A range needs two ends; a single item still gets a drag range, clamped by the parameter.
    setRange (stepped.getMinimum(), juce::jmax (stepped.getMinimum() + 1, stepped.getMaximum()), 1.0);
}

void EnumDisplay::FrontSlider::parameterValueChanged (Parameter& parameter)
{
    // Sent without a notification, so following the parameter does not write it back through
    // valueChanged.
    if (&parameter == getParameter (0))
        setValue (parameter.getIntValue(), juce::dontSendNotification);
}

void EnumDisplay::FrontSlider::valueChanged()
{
    // Movement is ignored while no parameter is attached.
    if (getParameter (0) == nullptr)
        return;

    // The slider's value is rounded to the nearest item before it is written, and the change is
    // reported as the user's.
    setIntValue (nullptr, juce::roundToInt (getValue()));
    display.notifyUserChange();
}

// Each drag is one gesture on the parameter, begun and ended with the slider's drag.
void EnumDisplay::FrontSlider::startedDragging() { beginGesture (nullptr); }
void EnumDisplay::FrontSlider::stoppedDragging() { endGesture (nullptr); }

void EnumDisplay::FrontSlider::mouseDown (const juce::MouseEvent& event)
{
    // Only presses that press.begin accepts reach the slider's own handling; drags and releases
    // follow the same press state.
    if (press.begin (event))
        juce::Slider::mouseDown (event);
}

void EnumDisplay::FrontSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (press.isWidgetOwned())
        juce::Slider::mouseDrag (event);
}

void EnumDisplay::FrontSlider::mouseUp (const juce::MouseEvent& event)
{
    if (press.end())
        juce::Slider::mouseUp (event);
}

void EnumDisplay::FrontSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The wheel steps the items as on the other modes of the display.
    display.mouseWheelMove (event.getEventRelativeTo (&display), wheel);
}

// Keeps the slider covering its parent whenever the parent is resized.
void EnumDisplay::FrontSlider::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

//==============================================================================
EnumDisplay::EnumDisplay (const juce::ValueTree& element, Skin& skin)
    : juce::Component (element["name"].toString())
{
    using namespace GuiAttributes;

    // White is the text colour unless readTextWidgetColours below sets another.
    setColour (textColourId, juce::Colours::white);
    setTopLeftPosition (readInt (element, "x"), readInt (element, "y"));
    // Whether the element gave an image decides below between the image size and a size from the
    // text.
    const auto hasImage = loadImage (element, skin);

    const auto modeName = element["mode"].toString();
    // Any other or missing mode name means combo-box mode.
    mode = modeName == "CyclicButton"     ? cyclicButtonMode
           : modeName == "VerticalSlider" ? verticalSliderMode
                                          : comboBoxMode;

    shadowText = readText (element, "shadow");
    justification = readJustification (element, "justification", juce::Justification::centredLeft);

    const auto fontElement = element.getChildWithName ("font");

    if (fontElement.isValid())
        font = readFontElement (fontElement, skin);

    readTextWidgetColours (*this, element);

    if (mode == comboBoxMode)
    {
        // Picker settings are read only in combo-box mode, the only mode that opens a picker.
        showValues = !readBool (element, "hideValues");
        tilesInRow = readInt (element, "tilesInRow");

        if (element.hasProperty ("pickerImg"))
            pickerStrip.loadFromSkin (skin, element, "pickerImg");
    }

    attachFromElement (element, skin.getParameterManager());

    // Without an image, the size comes from the parameter's item texts.
    if (!hasImage && enumParameter != nullptr)
        sizeToText();

    // A display of zero size shows a 60 by 60 placeholder icon instead; otherwise, a combo box
    // without any image gets a picker strip drawn from its items.
    if (getWidth() <= 0 || getHeight() <= 0)
        showPlaceholder (*this, displayIcon, 60, 60);
    else if (mode == comboBoxMode && !hasImage && !pickerStrip.hasImage())
        generatePickerStrip();

    if (mode == verticalSliderMode)
    {
        // Created after sizing so it covers the final bounds; it lies over the whole display.
        frontSlider = std::make_unique<FrontSlider> (*this);
        addAndMakeVisible (*frontSlider);
        frontSlider->setBounds (getLocalBounds());
    }

    attachContainer (element, *this);
}

// Closing here takes the picker out of the FrontWindow before the display is gone.
EnumDisplay::~EnumDisplay() { closePicker(); }

void EnumDisplay::sizeToText()
{
    // Starting from the shadow text's width makes the display at least as wide as that text; the
    // height is one font height. Needs an attached parameter, which the constructor checks.
    auto widest = font.getStringWidthFloat (shadowText);

    for (auto& item : enumParameter->getItems())
        widest = juce::jmax (widest, font.getStringWidthFloat (item));

    setSize ((int)std::ceil (widest), (int)std::ceil (font.getHeight()));
}

void EnumDisplay::generatePickerStrip()
{
    if (enumParameter == nullptr)
        return;

    const auto& items = enumParameter->getItems();
    const auto width = getWidth();
    const auto height = getHeight();

    // No strip for an empty item list or past the pixel limit: 100 by 20 with 8 items is 16000
    // pixels and is made, while 200 by 50 with 200 items is 2000000 and is not.
    if (items.isEmpty() || (juce::int64)width * height * items.size() > maxGeneratedStripPixels)
        return;

    // One display-sized frame per item, stacked vertically.
    juce::Image image (juce::Image::ARGB, width, height * items.size(), true);
    juce::Graphics g (image);
    // The background is made opaque, so the default transparent background becomes solid black.
    g.fillAll (findColourOr (*this, backgroundColourId, juce::Colours::transparentBlack).withAlpha (1.0f));
    g.setColour (findColourOr (*this, textColourId, juce::Colours::white));
    g.setFont (font);

    for (int i = 0; i < items.size(); ++i)
        g.drawText (items[i], 0, i * height, width, height, juce::Justification::centred, true);

    pickerStrip.set (image, items.size());
}

bool EnumDisplay::acceptsParameter (const Parameter* parameter)
{
    return dynamic_cast<const EnumParameter*> (parameter) != nullptr;
}

void EnumDisplay::parameterAdded (Parameter& parameter)
{
    // Only the first accepted parameter is kept.
    if (enumParameter == nullptr)
        enumParameter = static_cast<EnumParameter*> (&parameter);
}

void EnumDisplay::parameterValueChanged (Parameter& parameter)
{
    if (&parameter != enumParameter)
        return;

    // The stored index lets image-strip painting follow the value, and an open picker repaints to
    // move its selection outline.
    storeFrameIndex (parameter.getIntValue());
    repaint();

    if (picker != nullptr)
        picker->repaint();
}

int EnumDisplay::getFrameIndex() const
{
    // With a parameter, its value is the index; otherwise, the stored one is.
    return enumParameter != nullptr ? enumParameter->getIntValue() : ImageStripComponent::getFrameIndex();
}

bool EnumDisplay::setFrameIndex (int index)
{
    if (enumParameter == nullptr)
        return storeFrameIndex (index);

    // Returns true only when the parameter's value differs after the write.
    const auto before = enumParameter->getIntValue();
    setIntValue (nullptr, index);
    return enumParameter->getIntValue() != before;
}

void EnumDisplay::choose (int index, bool shouldClosePicker)
{
    // One complete gesture wraps the single write, then the change is reported as the user's.
    beginGesture (nullptr);
    setIntValue (nullptr, index);
    endGesture (nullptr);
    notifyUserChange();

    if (shouldClosePicker)
        closePicker();
}

void EnumDisplay::openPicker()
{
    // Any picker already open is closed before a new one is made.
    closePicker();

    auto* frontWindow = FrontWindow::find (this);

    // Nothing opens without a parameter or a FrontWindow around the display.
    if (enumParameter == nullptr || frontWindow == nullptr)
        return;

    // Tiles come from the picker strip when it has an image, whether loaded or generated, and from
    // the display's own strip otherwise.
    picker = std::make_unique<Picker> (*this,
                                       pickerStrip.hasImage() ? pickerStrip : strip,
                                       tileMargin,
                                       tilesInRow,
                                       showValues);
    frontWindow
        ->showAt (this, *picker, this, FrontWindow::centred, FrontWindow::centred, {}, FrontWindow::transientLayer);
}

void EnumDisplay::closePicker()
{
    if (picker == nullptr)
        return;

    // Released first, so the closing notification finds nothing left to close.
    const auto closing = std::move (picker);

    if (auto* frontWindow = FrontWindow::find (this))
        frontWindow->close (*closing);
}

void EnumDisplay::frontWindowClosed (juce::Component* window, juce::Component*)
{
    // When the FrontWindow closes the picker itself, only the pointer is dropped; comparing the
    // window ignores the closing of any other window.
    if (picker != nullptr && window == picker.get())
        picker.reset();
}

void EnumDisplay::paint (juce::Graphics& g)
{
    // An image strip takes precedence; text is drawn only without one.
    if (strip.hasImage())
    {
        paintFrame (g);
        return;
    }

    const auto background = findColourOr (*this, backgroundColourId, juce::Colours::transparentBlack);

    if (!background.isTransparent())
        g.fillAll (background);

    // Without a parameter the value text is empty, and only the shadow text's settings take
    // effect.
    drawTextWidgetLine (g,
                        *this,
                        font,
                        getLocalBounds().toFloat(),
                        justification,
                        shadowText,
                        enumParameter != nullptr ? enumParameter->getDisplayText() : juce::String(),
                        juce::Colours::white,
                        true);
}

void EnumDisplay::mouseDown (const juce::MouseEvent& event)
{
    const auto& mods = event.mods;

    // Only a plain left press acts; shift, right or middle buttons, or a missing parameter, leave
    // the click unhandled.
    if (enumParameter == nullptr || !mods.isLeftButtonDown() || mods.isShiftDown() || mods.isRightButtonDown()
        || mods.isMiddleButtonDown())
        return;

    if (mode == cyclicButtonMode)
    {
        const auto count = enumParameter->getItems().size();

        // Wraps around: with 3 items, index 2 steps to 0.
        if (count > 0)
            choose ((getFrameIndex() + 1) % count, false);

        return;
    }

    // Every mode other than cyclic button opens the picker here.
    openPicker();
}

void EnumDisplay::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The wheel is passed on while a button is held, while the picker is open, when no parameter
    // is attached, or when the motion has no vertical part.
    if (enumParameter == nullptr || event.mods.isAnyMouseButtonDown() || picker != nullptr || wheel.deltaY == 0.0f)
    {
        juce::Component::mouseWheelMove (event, wheel);
        return;
    }

    // Wheel up picks the previous item and wheel down the next, with no wrapping here: index 3
    // goes to 2 on wheel up.
    choose (getFrameIndex() + (wheel.deltaY > 0.0f ? -1 : 1), false);
}

void EnumDisplay::imageChanged()
{
    // A new strip resizes the display to one frame.
    setSize (strip.getFrameWidth(), strip.getFrameHeight());
    repaint();
}

void EnumDisplay::frameChanged() { repaint(); }

/*
 * Builds the preset browser's small shared widgets from theme colours and recoloured SVG icons.
 * Each icon is a black SVG string: create parses it and swaps black for a theme colour, Cache
 * keeps such drawables for drawing at every paint, and IconButton builds its six state images from
 * them whenever the theme changes. PaneBlockHeader draws a collapsible title bar and lets
 * subclasses claim space at its right end through layoutButtons, which ActivityHeader uses for its
 * on/off button. SearchInput pairs a text field with a clear button whose visibility follows the
 * text.
 */
#include "browser/BrowserWidgets.h"

#include "skin/look/EmbeddedSvg.h"
#include "skin/look/GuiFonts.h"

//==============================================================================
namespace BrowserColours
{
// Each colour is one slot of the theme's palette. text, dimText, hover, offFill and icon pick a
// different slot, or an alpha, for the dark theme, while accentText ignores the theme and is
// always white.
juce::Colour paneBackground (const GlobalGuiTheme& t) { return t.getColour (12); }
juce::Colour headerBackground (const GlobalGuiTheme& t) { return t.getColour (20); }
juce::Colour headerText (const GlobalGuiTheme& t) { return t.getColour (22); }
juce::Colour text (const GlobalGuiTheme& t) { return t.isDark() ? t.getColour (22) : t.getColour (0); }
juce::Colour dimText (const GlobalGuiTheme& t) { return t.getColour (t.isDark() ? 21 : 17); }
juce::Colour accent (const GlobalGuiTheme& t) { return t.getColour (4); }
juce::Colour accentText (const GlobalGuiTheme&) { return juce::Colours::white; }
juce::Colour hover (const GlobalGuiTheme& t) { return t.getColour (t.isDark() ? 17 : 23); }
juce::Colour offFill (const GlobalGuiTheme& t) { return t.getColour (t.isDark() ? 17 : 21); }
juce::Colour icon (const GlobalGuiTheme& t) { return t.isDark() ? t.getColour (19).withAlpha (0.75f) : t.getColour (15); }
} // namespace BrowserColours

//==============================================================================
namespace BrowserIcons
{
// Wraps path markup in a 16 by 16 SVG document. Every shape below is drawn in #000000 so that
// create can recolour it; the white parts of powerOn and checkboxOn stay white whatever the
// colour.
#define BRIXOLAN_SVG(body) \
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">" body "</svg>"

const char* const pin = BRIXOLAN_SVG (
    "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"1.4\" stroke-linejoin=\"round\" "
    "d=\"M5.5 1.5h5l-1 1v4l2.5 2.5v1h-8v-1l2.5-2.5v-4z\"/><path stroke=\"#000000\" stroke-width=\"1.4\" d=\"M8 10v5\"/>");
const char* const pinOn = BRIXOLAN_SVG (
    "<path fill=\"#000000\" stroke=\"#000000\" stroke-width=\"1.4\" stroke-linejoin=\"round\" "
    "d=\"M5.5 1.5h5l-1 1v4l2.5 2.5v1h-8v-1l2.5-2.5v-4z\"/><path stroke=\"#000000\" stroke-width=\"1.4\" d=\"M8 10v5\"/>");
const char* const star = BRIXOLAN_SVG (
    "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"1.3\" stroke-linejoin=\"round\" "
    "d=\"M8 1.5l1.9 4.1 4.4.5-3.3 3 .9 4.4L8 11.3l-3.9 2.2.9-4.4-3.3-3 4.4-.5z\"/>");
const char* const starOn = BRIXOLAN_SVG (
    "<path fill=\"#000000\" stroke=\"#000000\" stroke-width=\"1.3\" stroke-linejoin=\"round\" "
    "d=\"M8 1.5l1.9 4.1 4.4.5-3.3 3 .9 4.4L8 11.3l-3.9 2.2.9-4.4-3.3-3 4.4-.5z\"/>");
const char* const plus = BRIXOLAN_SVG ("<path stroke=\"#000000\" stroke-width=\"2\" d=\"M8 3v10M3 8h10\"/>");
const char* const cross = BRIXOLAN_SVG ("<path stroke=\"#000000\" stroke-width=\"2\" d=\"M4 4l8 8M12 4l-8 8\"/>");
const char* const tick =
    BRIXOLAN_SVG ("<path fill=\"none\" stroke=\"#000000\" stroke-width=\"2.2\" d=\"M2.5 8.5l3.5 3.5 7.5-8\"/>");
const char* const pencil = BRIXOLAN_SVG (
    "<path fill=\"#000000\" d=\"M11.3 1.8l2.9 2.9-8.4 8.4-3.6.7.7-3.6zM10.2 4.3l1.5 1.5 1-1-1.5-1.5z\"/>");
const char* const power = BRIXOLAN_SVG (
    "<circle cx=\"8\" cy=\"8\" r=\"6\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.6\"/>"
    "<path stroke=\"#000000\" stroke-width=\"1.6\" d=\"M8 4.5v4\"/>");
const char* const powerOn = BRIXOLAN_SVG (
    "<circle cx=\"8\" cy=\"8\" r=\"7\" fill=\"#000000\"/>"
    "<path stroke=\"#FFFFFF\" stroke-width=\"1.8\" d=\"M8 4v4.5\"/>"
    "<path fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"1.6\" d=\"M5.4 5.9a3.6 3.6 0 1 0 5.2 0\"/>");
const char* const dots = BRIXOLAN_SVG (
    "<circle cx=\"8\" cy=\"3.5\" r=\"1.5\" fill=\"#000000\"/><circle cx=\"8\" cy=\"8\" r=\"1.5\" fill=\"#000000\"/>"
    "<circle cx=\"8\" cy=\"12.5\" r=\"1.5\" fill=\"#000000\"/>");
const char* const folder =
    BRIXOLAN_SVG ("<path fill=\"#000000\" d=\"M1 3.5h5l1.5 1.5H15v8.5H1z\"/>");
const char* const package = BRIXOLAN_SVG (
    "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"1.4\" stroke-linejoin=\"round\" "
    "d=\"M2 4.5L8 2l6 2.5v7L8 14l-6-2.5zM2 4.5L8 7l6-2.5M8 7v7\"/>");
const char* const lock = BRIXOLAN_SVG (
    "<rect x=\"3\" y=\"7\" width=\"10\" height=\"8\" rx=\"1\" fill=\"#000000\"/>"
    "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"1.6\" d=\"M5 7V5a3 3 0 0 1 6 0v2\"/>");
const char* const changed = BRIXOLAN_SVG ("<circle cx=\"8\" cy=\"8\" r=\"4\" fill=\"#000000\"/>");
const char* const checkboxOn = BRIXOLAN_SVG (
    "<rect x=\"1.5\" y=\"1.5\" width=\"13\" height=\"13\" rx=\"2\" fill=\"#000000\"/>"
    "<path fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"2\" d=\"M4 8.3l2.6 2.6L12 5.3\"/>");
const char* const checkboxOff = BRIXOLAN_SVG (
    "<rect x=\"2\" y=\"2\" width=\"12\" height=\"12\" rx=\"2\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.4\"/>");

#undef BRIXOLAN_SVG

// Parses the SVG text afresh on each call, then replaces pure black with the colour, and the
// caller owns the result. IconButton calls this six times per theme change, while painting code
// goes through Cache instead.
std::unique_ptr<juce::Drawable> create (const char* svg, juce::Colour colour)
{
    auto drawable = createDrawableFromEmbeddedSvg (svg);
    drawable->replaceColour (juce::Colours::black, colour);
    return drawable;
}

void Cache::draw (juce::Graphics& g, const char* svg, juce::Colour colour, juce::Rectangle<float> area)
{
    // A few colours per theme and state; after many theme switches the cache starts over rather than grow.
    if (icons.size() > 512)
        icons.clear();

    // The key is the string's address plus the ARGB value. The same icon pointer in two colours
    // gives two entries, while equal SVG text at two different addresses would not share one.
    // Clearing happens before this lookup, so the reference taken here stays valid for the draw.
    auto& icon = icons[{svg, colour.getARGB()}];

    // A miss parses the icon once; later draws in the same colour reuse the drawable.
    if (icon == nullptr)
        icon = create (svg, colour);

    // Scales the icon to fit the area keeping its proportions, centred, at full opacity.
    icon->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}
} // namespace BrowserIcons

//==============================================================================
IconButton::IconButton (const juce::String& name, const char* offIcon, const char* onIcon, bool isToggle)
    : juce::DrawableButton (name, juce::DrawableButton::ImageFitted)
    , offSvg (offIcon)
    , onSvg (onIcon != nullptr ? onIcon : offIcon)
{
    // Only toggles flip their state on a click; a plain button stays off, so it always shows the
    // off icon.
    setClickingTogglesState (isToggle);
    // Transparent backgrounds in both states leave only the icon visible.
    setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    setEdgeIndent (1);
    setWantsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Builds the images once now; themeChanged rebuilds them for each later theme.
    updateImages();
}

IconButton::~IconButton() = default;

void IconButton::setIcons (const char* offIcon, const char* onIcon)
{
    offSvg = offIcon;
    // A null on icon falls back to the off icon, as in the constructor, so the on state always has
    // a picture.
    onSvg = onIcon != nullptr ? onIcon : offIcon;
    updateImages();
}

void IconButton::themeChanged() { updateImages(); }

void IconButton::updateImages()
{
    // Off states use the icon colour, hovering uses the text colour, and on states use the accent;
    // disabled states keep 40 % of the alpha.
    const auto offColour = BrowserColours::icon (*theme);
    const auto overColour = BrowserColours::text (*theme);
    const auto onColour = BrowserColours::accent (*theme);
    const auto disabledColour = offColour.withMultipliedAlpha (0.4f);

    normal = BrowserIcons::create (offSvg, offColour);
    over = BrowserIcons::create (offSvg, overColour);
    disabled = BrowserIcons::create (offSvg, disabledColour);
    normalOn = BrowserIcons::create (onSvg, onColour);
    overOn = BrowserIcons::create (onSvg, onColour.brighter (0.3f));
    disabledOn = BrowserIcons::create (onSvg, onColour.withMultipliedAlpha (0.4f));
    // The down images reuse the over ones, so pressing looks like hovering.
    setImages (normal.get(), over.get(), over.get(), disabled.get(), normalOn.get(), overOn.get(), overOn.get(),
               disabledOn.get());
}

//==============================================================================
PaneBlockHeader::PaneBlockHeader (const juce::String& headerTitle, bool withAddButton)
    : title (headerTitle)
{
    // Only headers asked for one get an add button; getAddButton returns null otherwise.
    if (withAddButton)
    {
        addButton = std::make_unique<IconButton> ("Add", BrowserIcons::plus);
        addButton->setTooltip ("Add");
        addButton->onClick = [this]
        {
            // The click is forwarded only when someone has set onAdd.
            if (onAdd)
                onAdd();
        };
        addAndMakeVisible (*addButton);
    }
}

PaneBlockHeader::~PaneBlockHeader() = default;

void PaneBlockHeader::setExpanded (bool shouldBeExpanded, bool notify)
{
    // An unchanged state neither repaints nor notifies, so callers may set it repeatedly without
    // setting off layouts.
    if (expanded == shouldBeExpanded)
        return;

    expanded = shouldBeExpanded;
    repaint();

    // With notify false, restored state can change the header without running onExpandedChanged.
    if (notify && onExpandedChanged)
        onExpandedChanged();
}

void PaneBlockHeader::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    // A disabled header is drawn at half alpha, background and text alike.
    g.setColour (BrowserColours::headerBackground (*theme).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    g.fillRoundedRectangle (bounds, 3.0f);

    const auto textColour = BrowserColours::headerText (*theme).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f);
    g.setColour (textColour);

    // A small triangle: pointing down while expanded, right while collapsed.
    const auto centre = juce::Point<float> (11.0f, bounds.getCentreY());
    juce::Path arrow;

    // The arrow is centred 11 px from the left. Expanded, it spans x 7 to 15 and points down;
    // collapsed, it spans x 8.5 to 14 and points right.
    if (expanded)
        arrow.addTriangle (centre.x - 4.0f, centre.y - 2.5f, centre.x + 4.0f, centre.y - 2.5f, centre.x, centre.y + 3.0f);
    else
        arrow.addTriangle (centre.x - 2.5f, centre.y - 4.0f, centre.x - 2.5f, centre.y + 4.0f, centre.x + 3.0f, centre.y);

    g.fillPath (arrow);
    g.setFont (GuiFonts::getFont (13.0f, true));
    // The title is drawn on a single line inside titleArea, which resized sets.
    g.drawFittedText (title, titleArea, juce::Justification::centredLeft, 1);
}

void PaneBlockHeader::resized()
{
    auto area = getLocalBounds().reduced (2, 2);
    layoutButtons (area);
    // After the 2 px inset and the buttons at the right end, trimming 18 more starts the title at
    // x 20, clear of the arrow that ends at x 15.
    titleArea = area.withTrimmedLeft (20 - 2);
}

void PaneBlockHeader::layoutButtons (juce::Rectangle<int>& area)
{
    // Each button is a square as tall as the area, less 1 px on each side. In a 24 px header the
    // area is 20 px tall, so the button is 18 by 18.
    if (addButton != nullptr)
        addButton->setBounds (area.removeFromRight (area.getHeight()).reduced (1));
}

void PaneBlockHeader::mouseUp (const juce::MouseEvent& e)
{
    // mouseWasClicked rejects drags and contains rejects a release outside the header, so only a
    // real click toggles the block.
    if (isEnabled() && e.mouseWasClicked() && contains (e.getPosition()))
        setExpanded (!expanded, true);
}

//==============================================================================
ActivityHeader::ActivityButton::ActivityButton()
    : IconButton ("Activity", BrowserIcons::power, BrowserIcons::powerOn, true)
{
}

ActivityHeader::ActivityHeader (const juce::String& headerTitle, bool withAddButton)
    : PaneBlockHeader (headerTitle, withAddButton)
{
    // A new header starts active; the silent set keeps onActivityChanged for real changes.
    activityButton.setToggleState (true, juce::dontSendNotification);
    activityButton.setTooltip ("Filter on/off");
    activityButton.onClick = [this]
    {
        if (onActivityChanged)
            onActivityChanged();
    };
    addAndMakeVisible (activityButton);
}

void ActivityHeader::setActive (bool shouldBeActive, bool notify)
{
    // Same early exit as setExpanded: no change means no notification.
    if (activityButton.getToggleState() == shouldBeActive)
        return;

    // The state is set silently and reported only on request, so restoring state can mirror the
    // filters without side effects.
    activityButton.setToggleState (shouldBeActive, juce::dontSendNotification);

    if (notify && onActivityChanged)
        onActivityChanged();
}

void ActivityHeader::layoutButtons (juce::Rectangle<int>& area)
{
    PaneBlockHeader::layoutButtons (area);
    area.removeFromRight (4);
    // The base takes its add button first. The on/off button therefore sits left of it with a 4 px
    // gap, or at the right end when there is no add button.
    activityButton.setBounds (area.removeFromRight (area.getHeight()).reduced (1));
}

//==============================================================================
SearchInput::SearchInput (const juce::String& placeholderText)
    : TextEditorEx ("SearchInput")
    , placeholder (placeholderText)
    , clearButton ("Clear", BrowserIcons::cross)
{
    setFontHeight (14.0f);
    setIndents (6, 4);
    // Typed text stops short of the clear button.
    setBorder (juce::BorderSize<int> (1, 1, 1, clearButtonSize + 8));
    clearButton.setTooltip ("Clear");
    clearButton.setVisible (false);
    // Clearing goes through setSearchText with notify, so listeners hear of it as if the user had
    // deleted the text.
    clearButton.onClick = [this] { setSearchText ({}, true); };
    addChildComponent (clearButton);
    // Typed changes arrive here and are always reported.
    onTextChange = [this] { textWasChanged(); };
    // Sets the placeholder colour for the current theme; later theme changes call it again.
    themeChanged();
}

void SearchInput::setSearchText (const juce::String& text, bool notify)
{
    // Setting the same text changes nothing and reports nothing.
    if (text == getText())
        return;

    // The clear button's visibility is updated here directly, alongside the optional report,
    // rather than through textWasChanged.
    setText (text, false);
    clearButton.setVisible (text.isNotEmpty());

    if (notify && onSearchChanged)
        onSearchChanged();
}

void SearchInput::textWasChanged()
{
    clearButton.setVisible (getText().isNotEmpty());

    if (onSearchChanged)
        onSearchChanged();
}

void SearchInput::resized()
{
    TextEditorEx::resized();
    // The button is at most 16 px and shrinks to leave 4 px above and below it. A 28 px field gets
    // 16, a 20 px field gets 12, and fields of 8 px or less get none. It sits 6 px from the right
    // edge, centred vertically.
    const auto size = juce::jlimit (0, clearButtonSize, getHeight() - 8);
    clearButton.setBounds (getWidth() - size - 6, (getHeight() - size) / 2, size, size);
}

void SearchInput::themeChanged()
{
    TextEditorEx::themeChanged();
    // The placeholder's colour comes from the theme, so it is set again on every theme change.
    setTextToShowWhenEmpty (placeholder, BrowserColours::dimText (*theme));
    repaint();
}

#pragma once

#include "skin/look/GlobalGuiTheme.h"
#include "skin/widgets/TextEditorEx.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>

/** The palette slots the preset browser draws with, so that every pane speaks the same visual language in the
    Light and the Dark theme. */
namespace BrowserColours
{
juce::Colour paneBackground (const GlobalGuiTheme&);   // behind the lists and the item info
juce::Colour headerBackground (const GlobalGuiTheme&); // block headers
juce::Colour headerText (const GlobalGuiTheme&);
juce::Colour text (const GlobalGuiTheme&);
juce::Colour dimText (const GlobalGuiTheme&);
juce::Colour accent (const GlobalGuiTheme&);     // selection, "on" tags, active marks
juce::Colour accentText (const GlobalGuiTheme&); // text drawn on the accent
juce::Colour hover (const GlobalGuiTheme&);
juce::Colour offFill (const GlobalGuiTheme&); // "off" tags
juce::Colour icon (const GlobalGuiTheme&);    // icons in their off state
} // namespace BrowserColours

/** The browser's icons as SVG documents drawn in black; IconButton recolours them for the theme. */
namespace BrowserIcons
{
extern const char* const pin;
extern const char* const pinOn;
extern const char* const star;
extern const char* const starOn;
extern const char* const plus;
extern const char* const cross;
extern const char* const tick;
extern const char* const pencil;
extern const char* const power;
extern const char* const powerOn;
extern const char* const dots;
extern const char* const folder;
extern const char* const package;
extern const char* const lock;
extern const char* const changed;
extern const char* const checkboxOn;
extern const char* const checkboxOff;

/** The icon recoloured: black parts become the colour. */
std::unique_ptr<juce::Drawable> create (const char* svg, juce::Colour colour);

/** Recoloured icons kept for painting: list rows, tags and sources draw icons at every paint, and parsing the
    pictures each time would cost more than the rest of the paint. Shared by its holders; message thread only.
*/
class Cache
{
public:
    Cache() = default;

    /** Draws the icon in the colour, centred in the area. */
    void draw (juce::Graphics& g, const char* svg, juce::Colour colour, juce::Rectangle<float> area);

private:
    std::map<std::pair<const char*, juce::uint32>, std::unique_ptr<juce::Drawable>> icons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Cache)
};
} // namespace BrowserIcons

//==============================================================================
/** A small button showing an icon; as a toggle it shows a second icon while on. The icons follow the theme:
    the off icon in the theme's icon colour, the on icon in the accent colour. */
class IconButton : public juce::DrawableButton, private GlobalGuiTheme::Listener
{
public:
    IconButton (const juce::String& name, const char* offIcon, const char* onIcon = nullptr, bool isToggle = false);
    ~IconButton() override;

    void setIcons (const char* offIcon, const char* onIcon);

private:
    void themeChanged() override;
    void updateImages();

    GlobalGuiTheme::Link theme{*this, *this};
    const char* offSvg;
    const char* onSvg;
    std::unique_ptr<juce::Drawable> normal, over, disabled, normalOn, overOn, disabledOn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};

//==============================================================================
/** The title bar of a block of a pane: an expand arrow and a title (a click anywhere on them shows or hides the
    block), optionally an add button at the right end. */
class PaneBlockHeader : public juce::Component, private GlobalGuiTheme::Listener
{
public:
    static constexpr int height = 24;

    explicit PaneBlockHeader (const juce::String& title, bool withAddButton = false);
    ~PaneBlockHeader() override;

    const juce::String& getTitle() const noexcept { return title; }
    bool isExpanded() const noexcept { return expanded; }
    void setExpanded (bool shouldBeExpanded, bool notify);

    IconButton* getAddButton() noexcept { return addButton.get(); }

    std::function<void()> onExpandedChanged;
    std::function<void()> onAdd;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override;

protected:
    /** The area right of the title that subclasses fill with their buttons; they call the base first. */
    virtual void layoutButtons (juce::Rectangle<int>& area);
    void themeChanged() override { repaint(); }

    GlobalGuiTheme::Link theme{*this, *this};

private:
    juce::String title;
    bool expanded = true;
    std::unique_ptr<IconButton> addButton;
    juce::Rectangle<int> titleArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PaneBlockHeader)
};

//==============================================================================
/** A block header with an on/off button for what the block does (the filter's activity). */
class ActivityHeader : public PaneBlockHeader
{
public:
    /** The on/off toggle. */
    class ActivityButton : public IconButton
    {
    public:
        ActivityButton();
    };

    explicit ActivityHeader (const juce::String& title, bool withAddButton = false);

    bool isActive() const { return activityButton.getToggleState(); }
    void setActive (bool shouldBeActive, bool notify);
    ActivityButton& getActivityButton() noexcept { return activityButton; }

    std::function<void()> onActivityChanged;

protected:
    void layoutButtons (juce::Rectangle<int>& area) override;

private:
    ActivityButton activityButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActivityHeader)
};

//==============================================================================
/** The search box: an edit field with a placeholder while empty and a clear button while it holds text.
    Every change of the text is reported. */
class SearchInput : public TextEditorEx
{
public:
    static constexpr int clearButtonSize = 16;

    explicit SearchInput (const juce::String& placeholder);

    /** Sets the text; with notify the change is reported as if typed. */
    void setSearchText (const juce::String& text, bool notify);
    IconButton& getClearButton() noexcept { return clearButton; }

    std::function<void()> onSearchChanged;

    void resized() override;

private:
    void themeChanged() override;
    void textWasChanged();

    juce::String placeholder;
    IconButton clearButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchInput)
};

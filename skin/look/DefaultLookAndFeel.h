#pragma once

#include "dialogs/HardLabel.h"
#include "dialogs/PanelComponent.h"
#include "dialogs/WindowComponent.h"
#include "skin/look/ColourIds.h"
#include "skin/look/DefaultSliderLAF.h"
#include "skin/look/GlobalGuiTheme.h"

#include <array>
#include <memory>

/** The framework's look-and-feel: maps the theme's palette to colour identifiers (refreshed on every theme
    change), gives framework buttons the GUI font and a thin outline, and draws window frames, fixed labels and
    panes. Set it on the editor so that every widget of a skin inherits it. It follows the theme of the component
    it is made for (the editor's own theme once that component sits in the editor), so it belongs to that
    component and is never shared between components of different editors.
*/
class DefaultLookAndFeel : public GlobalGuiTheme::Listener,
                           public DefaultSliderLAF,
                           public WindowComponent::LookAndFeelMethods,
                           public HardLabel::LookAndFeelMethods,
                           public PanelComponent::LookAndFeelMethods
{
public:
    enum ArrowDirection
    {
        arrowRight = 0,
        arrowDown = 1,
        arrowLeft = 2,
        arrowUp = 3
    };

    explicit DefaultLookAndFeel (juce::Component& user);
    /** A look-and-feel on the default theme, for windows outside every editor (tools). */
    DefaultLookAndFeel();
    ~DefaultLookAndFeel() override;

    void themeChanged() override;

    GlobalGuiTheme& getTheme() noexcept { return *theme; }

    /** A small arrow in a 13 x 13 box, pointing in the given direction. */
    const juce::Path& getArrowPath (ArrowDirection direction) const noexcept;

    /** The tick mark of ticked menu items and check marks, drawn in black. */
    const juce::Drawable& getTickImage() const noexcept { return *images->tick; }
    /** The clear mark (a cross in a circle) of fields that can be emptied, drawn in black. */
    const juce::Drawable& getClearImage() const noexcept { return *images->clear; }

    // Framework buttons.
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonBackground (juce::Graphics&,
                               juce::Button&,
                               const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;

    juce::Font getPopupMenuFont() override;
    /** JUCE's menus (a text field's or a combo box's) open inside the plug-in's window, as the plug-in's own
        menus do, rather than as windows of their own, which embedded plug-in windows handle worst. */
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options& options) override;

    // Window frames.
    void drawWindowFrame (juce::Graphics&, WindowComponent&) override;
    juce::Font getWindowTitleFont (WindowComponent&) override;

    // Fixed labels and panes.
    void drawHardLabel (juce::Graphics&, HardLabel&) override;
    juce::Font getHardLabelFont (HardLabel&) override;
    void drawPanelBackground (juce::Graphics&, PanelComponent&) override;
    juce::Font getPanelTitleFont (PanelComponent&) override;

private:
    /** The parsed tick and clear marks, shared by every look-and-feel. */
    struct Images
    {
        Images();
        std::unique_ptr<juce::Drawable> tick, clear;
    };

    void initialise();

    juce::SharedResourcePointer<Images> images;
    GlobalGuiTheme::Link theme;
    std::array<juce::Path, 4> arrows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultLookAndFeel)
};

/** The look-and-feel of dialog buttons: DefaultLookAndFeel with a 14.5-pixel button font. */
class DialogButtonLF : public DefaultLookAndFeel
{
public:
    using DefaultLookAndFeel::DefaultLookAndFeel;

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogButtonLF)
};

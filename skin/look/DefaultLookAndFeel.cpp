/*
 * Sets up the framework's look-and-feel. On construction it builds four arrow paths by rotating
 * one triangle, writes a table of fixed colours, then copies palette slots from the linked theme
 * into a second table of colour ids; that last step runs again whenever the theme reports a
 * change. Window frames, labels, panels and button outlines look their colours up on the
 * component, so a colour set on the component overrides the one set here. Every font comes from
 * GuiFonts. DialogButtonLF reuses all of this and only pins the button font height.
 */
#include "skin/look/DefaultLookAndFeel.h"

#include "skin/look/EmbeddedSvg.h"
#include "skin/look/GuiFonts.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace
{
// Both marks are drawn on their own small boxes: the tick as a black stroke, the clear mark as a
// black disc with a white cross.
const char* const tickSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="12" viewBox="0 0 12 12">
<path d="M1.5 6.5 L4.5 9.5 L10.5 2.5" fill="none" stroke="#000000" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>
</svg>)";

const char* const clearSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="14" viewBox="0 0 14 14">
<circle cx="7" cy="7" r="6.5" fill="#000000"/>
<path d="M4.5 4.5 L9.5 9.5 M9.5 4.5 L4.5 9.5" fill="none" stroke="#FFFFFF" stroke-width="1.6" stroke-linecap="round"/>
</svg>)";

// Colours that do not follow the theme.
struct FixedColour
{
    int id;
    juce::uint32 argb;
};

// These are written once, in initialise, before the themed colours, so they never change with the
// theme; an id listed here and also in themedColours would end up with the themed value.
const FixedColour fixedColours[] = {
    {juce::DirectoryContentsDisplayComponent::textColourId, 0xFF000000},
    {juce::DirectoryContentsDisplayComponent::highlightColourId, 0xFFEB6E2A},
    {FrameworkColourIds::frameBackgroundColourId, 0x00000000},
    {FrameworkColourIds::frameBorderColourId, 0xFF000000},
    {FrameworkColourIds::frameHeaderTextColourId, 0xFFFFFFFF},
    {0xE000000, 0x99FF6C00},
    {0xE000001, 0xFFFF6C00},
    {0xE000002, 0xFFFFFFFF},
    {0xE000003, 0xFF000000},
    {FrameworkColourIds::windowTitleTextColourId, 0xFFFFFFFF},
    {0xF006001, 0xFF000000},
    {FrameworkColourIds::checkBoxBoxColourId, 0xFFFFFFFF},
    {juce::DrawableButton::backgroundColourId, 0xFFF0F0F0},
    {juce::DrawableButton::backgroundOnColourId, 0xFFF0F0F0},
    {juce::DrawableButton::textColourId, 0xFF000000},
    {juce::TooltipWindow::outlineColourId, 0xFF444444},
    {juce::TooltipWindow::textColourId, 0xFF000000},
    {0, 0xFF000000},
    {1, 0xFF808080},
    {2, 0xFFFFFFFF},
    {3, 0xFFFFFF00},
    {0xF005000, 0xFF7C7C7C},
    {HardLabel::backgroundColourId, 0xFFD0D0D0},
    {HardLabel::textColourId, 0xFF000000},
    {HardLabel::outlineColourId, 0xFFD0D0D0},
    {PanelComponent::backgroundColourId, 0xFFC5C5C5},
    {PanelComponent::titleTextColourId, 0xFF000000},
    {PanelComponent::outlineColourId, 0xFF5B5B5B},
    {0xF000000, 0xFFE3E3E3},
    {juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, 0x99FF6C00},
    {juce::MidiKeyboardComponent::keyDownOverlayColourId, 0xFFFF6C00},
};

// Colours taken from a palette slot (-1: transparent, -2: black) at every theme change.
struct ThemedColour
{
    int id;
    // An index 0..28 into the theme palette, or one of the two negative markers below, which
    // themeChanged tests before it calls getColour.
    int slot;
};

constexpr int transparent = -1;
constexpr int black = -2;

// themeChanged reapplies this whole table, so a theme switch recolours every id listed here and
// leaves every other id as it was.
const ThemedColour themedColours[] = {
    {FrameworkColourIds::buttonOutlineColourId, 8},
    {FrameworkColourIds::buttonOutlineOnColourId, 8},
    {FrameworkColourIds::windowBackgroundColourId, 9},
    {FrameworkColourIds::windowFrameColourId, 10},
    {FrameworkColourIds::activityColourId, 5},
    {FrameworkColourIds::editFieldTextColourId, 0},
    {FrameworkColourIds::editFieldBackgroundColourId, 12},
    {FrameworkColourIds::editFieldDisabledBackgroundColourId, transparent},
    {juce::Label::textColourId, 0},
    {juce::Label::outlineColourId, transparent},
    {juce::Label::backgroundColourId, transparent},
    {juce::TextEditor::backgroundColourId, 12},
    {juce::TextEditor::textColourId, 0},
    {juce::TextEditor::outlineColourId, 13},
    {juce::TextEditor::highlightColourId, 4},
    {juce::TextEditor::highlightedTextColourId, black},
    {juce::CaretComponent::caretColourId, 0},
    {juce::TextButton::buttonColourId, 7},
    {juce::TextButton::buttonOnColourId, 4},
    {juce::TextButton::textColourOnId, 5},
    {juce::TextButton::textColourOffId, 5},
    {juce::PopupMenu::backgroundColourId, 9},
    {juce::PopupMenu::highlightedBackgroundColourId, 4},
    {juce::PopupMenu::textColourId, 0},
    {FrameworkColourIds::textWidgetTextColourId, 0},
    {juce::ScrollBar::thumbColourId, 15},
};
} // namespace

// Built through the SharedResourcePointer member, so the SVG text is parsed when the first
// look-and-feel is made and parsed again only after the last one has gone.
DefaultLookAndFeel::Images::Images()
    : tick (createDrawableFromEmbeddedSvg (tickSvg))
    , clear (createDrawableFromEmbeddedSvg (clearSvg))
{
}

// The link moves to the theme of the nearest Owner above user, but it calls themeChanged only when
// that is a switch, so initialise still applies the themed colours itself.
DefaultLookAndFeel::DefaultLookAndFeel (juce::Component& user)
    : theme (user, *this)
{
    initialise();
}

DefaultLookAndFeel::DefaultLookAndFeel()
    : theme (*this)
{
    initialise();
}

void DefaultLookAndFeel::initialise()
{
    // A right-pointing triangle with its tip at x = 10 and a 9-pixel base on x = 4, inside the 13
    // x 13 box.
    juce::Path right;
    right.addTriangle (4.0f, 2.0f, 10.0f, 6.5f, 4.0f, 11.0f);

    for (size_t i = 0; i < arrows.size(); ++i)
        arrows[i] = right;

    // Path i is the right arrow turned by i quarter turns about the box centre (6.5, 6.5). With y
    // pointing down, one turn points down, two left and three up, which matches ArrowDirection.
    // Index 0 stays unrotated.
    for (size_t i = 1; i < arrows.size(); ++i)
        arrows[i].applyTransform (
            juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi * (float)i, 6.5f, 6.5f));

    for (const auto& c : fixedColours)
        setColour (c.id, juce::Colour (c.argb));

    themeChanged();
}

DefaultLookAndFeel::~DefaultLookAndFeel() = default;

void DefaultLookAndFeel::themeChanged()
{
    // For example, the transparent marker gives transparentBlack without touching the palette,
    // while slot 9 gives whatever the current palette holds there, so a Light to Dark switch
    // changes it.
    for (const auto& c : themedColours)
    {
        const auto colour = c.slot == transparent ? juce::Colours::transparentBlack
                            : c.slot == black     ? juce::Colours::black
                                                  : theme->getColour (c.slot);
        setColour (c.id, colour);
    }
}

// Masking with 3 keeps any enum value inside the four stored paths.
const juce::Path& DefaultLookAndFeel::getArrowPath (ArrowDirection direction) const noexcept
{
    return arrows[(size_t)direction & 3];
}

juce::Font DefaultLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    const auto outlined = !button.findColour (FrameworkColourIds::buttonOutlineColourId).isTransparent();
    // The outline takes 1 pixel at the top and 1 at the bottom, hence the 2. A 20-pixel button
    // gives 0.8 * 18 = 14.4 with an outline and 16 without. jmax keeps the height at least 1 for
    // buttons of 2 pixels or less. Only the off-state outline id is tested, whatever the toggle
    // state.
    const auto height = 0.8f * (float)(buttonHeight - (outlined ? 2 : 0));
    return GuiFonts::getFont (juce::jmax (1.0f, height));
}

void DefaultLookAndFeel::drawButtonBackground (juce::Graphics& g,
                                               juce::Button& button,
                                               const juce::Colour& backgroundColour,
                                               bool shouldDrawButtonAsHighlighted,
                                               bool shouldDrawButtonAsDown)
{
    constexpr float cornerSize = 3.5f;
    // The half-pixel inset puts the 1-pixel outline stroke on pixel centres inside the bounds.
    const auto area = button.getLocalBounds().toFloat().reduced (0.5f);
    const auto enabled = button.isEnabled();

    auto fill = backgroundColour;

    // Pressed wins over hovered: the fill moves 35% of the way to the look-and-feel's
    // buttonOnColourId instead of 15%. Disabled buttons get neither blend and draw fill and
    // outline at half opacity.
    if (enabled && shouldDrawButtonAsDown)
        fill = fill.interpolatedWith (findColour (juce::TextButton::buttonOnColourId), 0.35f);
    else if (enabled && shouldDrawButtonAsHighlighted)
        fill = fill.interpolatedWith (findColour (juce::TextButton::buttonOnColourId), 0.15f);

    g.setColour (fill.withMultipliedAlpha (enabled ? 1.0f : 0.5f));
    g.fillRoundedRectangle (area, cornerSize);

    // Read from the button, so a per-button outline colour overrides the themed one; a toggled-on
    // button uses the On id.
    const auto outline = button.findColour (button.getToggleState() ? FrameworkColourIds::buttonOutlineOnColourId
                                                                    : FrameworkColourIds::buttonOutlineColourId);

    // A transparent outline skips the stroke, which is the same test getTextButtonFont uses to
    // size the font.
    if (outline.isTransparent())
        return;

    g.setColour (outline.withMultipliedAlpha (enabled ? 1.0f : 0.5f));
    g.drawRoundedRectangle (area, cornerSize, 1.0f);
}

juce::Font DefaultLookAndFeel::getPopupMenuFont() { return GuiFonts::getFont (15.0f); }

juce::Component* DefaultLookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // An explicit parent in the options wins. Otherwise the menu goes into the top-level component
    // of its target, and with neither the result is nullptr.
    if (auto* parent = options.getParentComponent())
        return parent;

    auto* target = options.getTargetComponent();
    return target != nullptr ? target->getTopLevelComponent() : nullptr;
}

void DefaultLookAndFeel::drawWindowFrame (juce::Graphics& g, WindowComponent& window)
{
    WindowComponent::paintFrame (g,
                                 window,
                                 window.findColour (FrameworkColourIds::windowBackgroundColourId),
                                 window.findColour (FrameworkColourIds::windowFrameColourId));
}

juce::Font DefaultLookAndFeel::getWindowTitleFont (WindowComponent&) { return GuiFonts::getFont (16.0f, true); }

void DefaultLookAndFeel::drawHardLabel (juce::Graphics& g, HardLabel& label)
{
    // The font comes through the virtual getHardLabelFont, so a subclass that changes the font
    // also changes what is drawn.
    HardLabel::paintLabel (g,
                           label,
                           label.findColour (HardLabel::backgroundColourId),
                           label.findColour (HardLabel::textColourId),
                           label.findColour (HardLabel::outlineColourId),
                           getHardLabelFont (label));
}

juce::Font DefaultLookAndFeel::getHardLabelFont (HardLabel& label)
{
    // Three quarters of the label height, capped at 15: a 16-pixel label gets 12, a 24-pixel label
    // gets 15.
    return GuiFonts::getFont (juce::jmin (15.0f, (float)label.getHeight() * 0.75f));
}

void DefaultLookAndFeel::drawPanelBackground (juce::Graphics& g, PanelComponent& panel)
{
    PanelComponent::paintPanel (g,
                                panel,
                                panel.findColour (PanelComponent::backgroundColourId),
                                panel.findColour (PanelComponent::titleTextColourId),
                                panel.findColour (PanelComponent::outlineColourId),
                                getPanelTitleFont (panel));
}

juce::Font DefaultLookAndFeel::getPanelTitleFont (PanelComponent&) { return GuiFonts::getFont (15.0f, true); }

juce::Font DialogButtonLF::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // Keeps the base typeface choice but fixes the height at 14.5, whatever the button height or
    // outline.
    return DefaultLookAndFeel::getTextButtonFont (button, buttonHeight).withHeight (14.5f);
}

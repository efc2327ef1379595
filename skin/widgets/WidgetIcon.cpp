/*
 * Builds placeholder icons from SVG text held in the code and shows one over a host component.
 * svgFor picks the markup for an IconId, createIcon turns it into a Drawable, and showPlaceholder
 * makes that drawable a child of the host, fitted to its bounds. The WidgetIcon owns the drawable
 * while the host only shows it, and a later call swaps it for a new one.
 */
#include "skin/widgets/WidgetIcon.h"

#include "skin/look/EmbeddedSvg.h"

namespace
{
// Each icon is a grey tile with a dashed outline (the mark of a missing image) and a sketch of the control.
#define BRIXOLAN_PLACEHOLDER_TILE                                                                                      \
    R"(<rect x="1" y="1" width="46" height="46" rx="4" fill="#D8D8D8" stroke="#707070" stroke-width="2" stroke-dasharray="4 3"/>)"

// Each case joins adjacent string literals at compile time: the opening svg tag, the shared tile,
// and the control's own shapes with the closing tag.
const char* svgFor (WidgetIcon::IconId id)
{
    switch (id)
    {
        case WidgetIcon::knobIcon:
            return R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">)" BRIXOLAN_PLACEHOLDER_TILE
                   R"(<circle cx="24" cy="24" r="13" fill="#909090"/><path d="M24 24 L24 12" stroke="#303030" stroke-width="3" stroke-linecap="round"/></svg>)";
        case WidgetIcon::sliderIcon:
            return R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">)" BRIXOLAN_PLACEHOLDER_TILE
                   R"(<rect x="22" y="9" width="4" height="30" fill="#909090"/><rect x="15" y="26" width="18" height="7" rx="2" fill="#303030"/></svg>)";
        case WidgetIcon::switchIcon:
            return R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">)" BRIXOLAN_PLACEHOLDER_TILE
                   R"(<rect x="18" y="10" width="12" height="28" rx="6" fill="#909090"/><circle cx="24" cy="17" r="5" fill="#303030"/></svg>)";
        case WidgetIcon::buttonIcon:
            return R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">)" BRIXOLAN_PLACEHOLDER_TILE
                   R"(<rect x="12" y="16" width="24" height="16" rx="3" fill="#909090" stroke="#303030" stroke-width="2"/></svg>)";
        case WidgetIcon::animationIcon:
            return R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">)" BRIXOLAN_PLACEHOLDER_TILE
                   R"(<rect x="14" y="10" width="20" height="8" fill="#303030"/><rect x="14" y="20" width="20" height="8" fill="#909090"/><rect x="14" y="30" width="20" height="8" fill="#909090"/></svg>)";
        case WidgetIcon::mixerIcon:
            return R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">)" BRIXOLAN_PLACEHOLDER_TILE
                   R"(<rect x="11" y="22" width="6" height="16" fill="#303030"/><rect x="21" y="14" width="6" height="24" fill="#303030"/><rect x="31" y="26" width="6" height="12" fill="#303030"/></svg>)";
        case WidgetIcon::includeIcon:
            return R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">)" BRIXOLAN_PLACEHOLDER_TILE
                   R"(<path d="M14 10 H28 L34 16 V38 H14 Z" fill="#909090" stroke="#303030" stroke-width="2"/><path d="M19 24 H29 M19 30 H29" stroke="#303030" stroke-width="2"/></svg>)";
        case WidgetIcon::pictureIcon:
            return R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">)" BRIXOLAN_PLACEHOLDER_TILE
                   R"(<rect x="10" y="12" width="28" height="24" fill="#909090"/><path d="M12 34 L20 24 L26 30 L30 26 L36 34 Z" fill="#303030"/></svg>)";
        case WidgetIcon::displayIcon:
            return R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">)" BRIXOLAN_PLACEHOLDER_TILE
                   R"(<rect x="8" y="17" width="32" height="14" rx="2" fill="#909090" stroke="#303030" stroke-width="2"/><path d="M30 22 L36 22 L33 26 Z" fill="#303030"/><path d="M12 24 H25" stroke="#303030" stroke-width="2"/></svg>)";
    }

    // Reached by any IconId outside the listed values, such as 0, which no enumerator takes
    // because the list starts at 1; the result is the tile alone.
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">)" BRIXOLAN_PLACEHOLDER_TILE
           "</svg>";
}

#undef BRIXOLAN_PLACEHOLDER_TILE
} // namespace

std::unique_ptr<juce::Drawable> WidgetIcon::createIcon (IconId iconId)
{
    return createDrawableFromEmbeddedSvg (svgFor (iconId));
}

void WidgetIcon::showPlaceholder (juce::Component& host, IconId iconId, int defaultWidth, int defaultHeight)
{
    // The previous icon is detached from the host before the assignment below destroys it.
    if (icon != nullptr)
        host.removeChildComponent (icon.get());

    icon = createIcon (iconId);

    // A host without area is sized first, so the icon is not fitted into an empty rectangle: a
    // host of 0 by 40 gets the default width and height.
    if (host.getWidth() <= 0 || host.getHeight() <= 0)
        host.setSize (defaultWidth, defaultHeight);

    // Neither the icon nor its parts take clicks, so clicks reach the host underneath.
    icon->setInterceptsMouseClicks (false, false);
    // The icon keeps its proportions and sits at the top-left: a square icon in a 100 by 60 host
    // is drawn 60 by 60 at the left edge.
    icon->setTransformToFit (host.getLocalBounds().toFloat(),
                             juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop);
    // It is added last, so it is drawn in front of the host's earlier children.
    host.addAndMakeVisible (*icon);
}

/*
 * Holds one Light or Dark palette per theme object, filled from two constant 29-entry tables, plus
 * two black SVG icons whose copies are recoloured to palette slot 1 on each palette load. setTheme
 * maps a name to a table and notifies listeners. Link keeps one listener attached to the right
 * theme object by walking up the followed component's parents to the nearest Owner, falling back
 * to the shared default theme. Whenever the component's parent chain changes, Link moves the
 * listener and calls themeChanged so it can reread its colours.
 */
#include "skin/look/GlobalGuiTheme.h"

#include "skin/look/EmbeddedSvg.h"

namespace
{
// ARGB per slot; slots 16, 18 and 24 repeat slots 3, 4 and 0 in both columns.
constexpr juce::uint32 lightPalette[GlobalGuiTheme::numColours] = {
    0xFF000000, 0xFF7D7D7D, 0xFFFF0000, 0xFF838383, 0xFFF25E0D, 0xFF871D1D, 0xFF72833F, 0xFFE5E5E5,
    0xFF514747, 0xFFC9C9C9, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF747474, 0xFFA4A4A4, 0xFF6E6E6E,
    0xFF838383, 0xFF727272, 0xFFF25E0D, 0xFFFFFFFF, 0xFFB4B4B4, 0xFFE2E2E2, 0xFF252525, 0xFFE5E5E5,
    0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF2AF0D, 0xFFD3D3D3,
};

constexpr juce::uint32 darkPalette[GlobalGuiTheme::numColours] = {
    0xFFBBBBBB, 0xFF878787, 0xFFFF4444, 0xFFB7B7B7, 0xFFF25E0D, 0xFFF06464, 0xFFA7B96E, 0xFF484848,
    0xFF998C8C, 0xFF5E5E5E, 0xFF000000, 0xFFFFFFFF, 0xFF494949, 0xFF8A8A8A, 0xFF777777, 0xFF979797,
    0xFFB7B7B7, 0xFF4D4D4D, 0xFFF25E0D, 0xFFDEDEDE, 0xFF6F6F6F, 0xFF838383, 0xFFE9E9E9, 0xFF4C4C4C,
    0xFFBBBBBB, 0xFFFFFFFF, 0xFF6D6D6D, 0xFFB6730A, 0xFF5E5E5E,
};

// The icons are drawn in pure black; the copies are recoloured from there.
const char* const closeIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="14" viewBox="0 0 14 14">
<path d="M2 2 L12 12 M12 2 L2 12" fill="none" stroke="#000000" stroke-width="2.2" stroke-linecap="round"/>
</svg>)";

const char* const searchIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<circle cx="6.5" cy="6.5" r="4.5" fill="none" stroke="#000000" stroke-width="2"/>
<path d="M10 10 L14.5 14.5" fill="none" stroke="#000000" stroke-width="2.4" stroke-linecap="round"/>
</svg>)";
} // namespace

GlobalGuiTheme::GlobalGuiTheme()
{
    // The parsed originals stay untouched; drawing uses the copies, which loadPalette recolours.
    parsedIcons[closeIcon] = createDrawableFromEmbeddedSvg (closeIconSvg);
    parsedIcons[searchIcon] = createDrawableFromEmbeddedSvg (searchIconSvg);
    // Matches the black the icons are drawn in, so the first loadPalette replaces exactly that
    // colour.
    iconColour = juce::Colours::black;

    for (size_t i = 0; i < parsedIcons.size(); ++i)
        iconCopies[i] = parsedIcons[i]->createCopy();

    // Starts on Light with an empty name, so setTheme("") returns at once, while "." or "Light"
    // store the name, reload the same palette and still notify listeners.
    loadPalette (false);
}

GlobalGuiTheme::~GlobalGuiTheme() = default;

juce::Colour GlobalGuiTheme::getLightColour (int slot) noexcept
{
    // An out-of-range slot gives a default-constructed, fully transparent colour instead of
    // reading past the table.
    return juce::isPositiveAndBelow (slot, numColours) ? juce::Colour (lightPalette[slot]) : juce::Colour();
}

juce::Colour GlobalGuiTheme::getDarkColour (int slot) noexcept
{
    return juce::isPositiveAndBelow (slot, numColours) ? juce::Colour (darkPalette[slot]) : juce::Colour();
}

juce::Colour GlobalGuiTheme::getColour (int slot) const noexcept
{
    // Asserts in debug builds but still returns transparent for a bad slot in release builds.
    jassert (juce::isPositiveAndBelow (slot, numColours));
    return juce::isPositiveAndBelow (slot, numColours) ? palette[(size_t)slot] : juce::Colour();
}

const juce::Drawable& GlobalGuiTheme::getIcon (IconId icon) const noexcept { return *iconCopies[(size_t)icon]; }

void GlobalGuiTheme::setTheme (const juce::String& name)
{
    // The comparison is case-sensitive, so "dark" after "Dark" reloads the same palette and
    // notifies again.
    if (name == themeName)
        return;

    themeName = name;

    // An unknown name is stored, but the palette is kept and no listener is told. A known name set
    // afterwards still takes effect, because it differs from the stored one.
    if (name.isEmpty() || name == "." || name.equalsIgnoreCase ("Light"))
        loadPalette (false);
    else if (name.equalsIgnoreCase ("Dark"))
        loadPalette (true);
    else
        return;

    listeners.call ([] (Listener& l) { l.themeChanged(); });
}

void GlobalGuiTheme::loadPalette (bool darkPalette)
{
    dark = darkPalette;

    for (int i = 0; i < numColours; ++i)
        palette[(size_t)i] = darkPalette ? getDarkColour (i) : getLightColour (i);

    const auto newIconColour = palette[1];

    // Each copy is recoloured from the colour it has now, so iconColour must always hold exactly
    // that colour; a Light to Dark switch replaces the light slot-1 colour with the dark one.
    for (auto& icon : iconCopies)
        icon->replaceColour (iconColour, newIconColour);

    iconColour = newIconColour;
}

GlobalGuiTheme* GlobalGuiTheme::findOwnerTheme (const juce::Component& component)
{
    // The search starts at the component itself, so an Owner component finds its own theme.
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (auto* owner = dynamic_cast<const Owner*> (c))
            return &owner->getOwnTheme();

    return nullptr;
}

GlobalGuiTheme::Owner::Owner()
    : ownTheme (new GlobalGuiTheme())
{
}

GlobalGuiTheme::Owner::~Owner() = default;

GlobalGuiTheme::Link::Link (Listener& themeListener)
    : component (nullptr)
    , listener (themeListener)
{
    // Stays on the default theme for the link's whole life, since component is null and follow
    // returns at once.
    current = &defaultTheme.get();
    current->addListener (&listener);
}

GlobalGuiTheme::Link::Link (juce::Component& followed, Listener& themeListener)
    : component (&followed)
    , listener (themeListener)
{
    current = &defaultTheme.get();
    current->addListener (&listener);
    // Watching the component lets follow run whenever the component or any of its parents is
    // reparented.
    component->addComponentListener (this);
    // This first follow may switch straight to an owner's theme and call themeChanged while the
    // link is still being constructed.
    follow();
}

GlobalGuiTheme::Link::~Link()
{
    // current is never null here, because both constructors set it.
    current->removeListener (&listener);

    // component is null once it was deleted, and then there is nothing to detach from.
    if (component != nullptr)
        component->removeComponentListener (this);
}

void GlobalGuiTheme::Link::componentParentHierarchyChanged (juce::Component&) { follow(); }

// Forgetting the component stops any further follow; the link keeps listening to its current
// theme.
void GlobalGuiTheme::Link::componentBeingDeleted (juce::Component&) { component = nullptr; }

void GlobalGuiTheme::Link::follow()
{
    if (component == nullptr)
        return;

    auto* ownerTheme = findOwnerTheme (*component);
    // ownerTheme is null outside every Owner, which selects the default theme.
    auto* wanted = ownerTheme != nullptr ? ownerTheme : &defaultTheme.get();

    if (wanted == current)
        return;

    current->removeListener (&listener);
    // owned holds a reference so the owner's theme outlives its owner while this listener is
    // attached; moving to the default theme sets it to null and releases that reference.
    owned = ownerTheme;
    current = wanted;
    current->addListener (&listener);
    // Called only on a real switch, so reparenting within the same owner stays silent.
    listener.themeChanged();
}

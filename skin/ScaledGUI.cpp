/*
 * Keeps one GUI scale per editor and a process-wide default for components outside every editor.
 * of() walks the parent chain to the nearest Owner; applyTo and setBoundsScaled express the scale
 * as a component transform, with setBoundsScaled shrinking the target rectangle so that the
 * transformed result covers it. PopupMenuTargetComponent uses these to sit over its anchor in the
 * FrontWindow ancestor.
 */
#include "skin/ScaledGUI.h"

#include "dialogs/FrontWindow.h"

#include <cmath>

namespace
{
struct DefaultScaledGUI : private juce::DeletedAtShutdown
{
    // Clears the singleton's pointer when DeletedAtShutdown deletes this object, so it does not
    // dangle.
    ~DefaultScaledGUI() override { clearSingletonInstance(); }

    ScaledGUI gui;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (DefaultScaledGUI)
};

JUCE_IMPLEMENT_SINGLETON (DefaultScaledGUI)

// A scale of zero or less would make every window vanish; such a value can only come from a broken skin.
float usableScale (float scale) { return scale > 0.0f ? scale : 1.0f; }
} // namespace

ScaledGUI* ScaledGUI::getInstance() { return &DefaultScaledGUI::getInstance()->gui; }

ScaledGUI& ScaledGUI::of (const juce::Component& component)
{
    // Starts at the component itself, so an Owner answers for its own scale.
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (auto* owner = dynamic_cast<const Owner*> (c))
            return const_cast<ScaledGUI&> (owner->getScaledGUI());

    return *getInstance();
}

void ScaledGUI::applyTo (juce::Component& component) const
{
    component.setTransform (juce::AffineTransform::scale (usableScale (scale)));
}

void ScaledGUI::setBoundsScaled (juce::Component& component, juce::Rectangle<int> area) const
{
    const auto s = usableScale (scale);
    // Dividing and then scaling by s restores the area: at scale 2, (100, 40, 60, 20) becomes (50,
    // 20, 30, 10) and covers 100..160 once transformed; the casts truncate, so an odd width such
    // as 61 covers 60.
    component.setBounds ((int)((float)area.getX() / s),
                         (int)((float)area.getY() / s),
                         (int)((float)area.getWidth() / s),
                         (int)((float)area.getHeight() / s));
    component.setTransform (juce::AffineTransform::scale (s));
}

int ScaledGUI::scaledCeil (const juce::Component& component) const
{
    // Width 101 at scale 1.5 gives 151.5, rounded up to 152.
    return (int)std::ceil ((float)component.getWidth() * scale);
}

ScaledGUI::PopupMenuTargetComponent::PopupMenuTargetComponent (juce::Component& anchor)
{
    setInterceptsMouseClicks (false, false);

    juce::Component* editor = anchor.getParentComponent();

    // The search starts at the anchor's parent and stops at the first FrontWindow.
    while (editor != nullptr && dynamic_cast<FrontWindow*> (editor) == nullptr)
        editor = editor->getParentComponent();

    // Without such a window the component is not added anywhere and keeps empty bounds.
    if (editor == nullptr)
        return;

    // The anchor's bounds are in its parent's coordinates, so they are converted into the
    // editor's.
    const auto area = editor->getLocalArea (anchor.getParentComponent(), anchor.getBounds());
    ScaledGUI::of (*editor).setBoundsScaled (*this, area);
    editor->addAndMakeVisible (this);
}

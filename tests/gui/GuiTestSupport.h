#pragma once

#include "dialogs/FrontWindow.h"
#include "dialogs/ModalComponent.h"
#include "skin/ScaledGUI.h"
#include "skin/look/DefaultLookAndFeel.h"
#include "skin/look/GlobalGuiTheme.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
// The message loop's single step (defined by JUCE's Linux event loop).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace guitest
{
/** Delivers every message already posted (asynchronous updates, command messages). */
inline void pumpMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

/** The editor's stand-in: a component that hosts front windows and modal components. */
class Host : public juce::Component, public FrontWindow, public ModalComponent::Desktop
{
public:
    explicit Host (int width = 600, int height = 400)
        : FrontWindow (static_cast<juce::Component&> (*this))
    {
        setLookAndFeel (&lookAndFeel);
        setSize (width, height);
    }

    ~Host() override
    {
        closeAll();
        setLookAndFeel (nullptr);
    }

    juce::Rectangle<int> getDesktopArea() override { return getLocalBounds(); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    DefaultLookAndFeel lookAndFeel;
};

/** Paints a component with its children into an image of its size. */
inline juce::Image render (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), false, 1.0f);
}

/** Every test starts and ends with the Light theme and a GUI scale of 1. */
class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        theme->setTheme ({});
        ScaledGUI::getInstance()->scale = 1.0f;
    }

    void TearDown() override
    {
        theme->setTheme ({});
        ScaledGUI::getInstance()->scale = 1.0f;
    }

    juce::SharedResourcePointer<GlobalGuiTheme> theme;
};

/** Colours equal within a small rounding tolerance per channel. */
inline ::testing::AssertionResult coloursNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto near = [&] (juce::uint8 a, juce::uint8 b) { return std::abs ((int)a - (int)b) <= tolerance; };

    if (near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen())
        && near (actual.getBlue(), expected.getBlue()) && near (actual.getAlpha(), expected.getAlpha()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "colour " << actual.toDisplayString (true) << " instead of "
                                         << expected.toDisplayString (true);
}
} // namespace guitest

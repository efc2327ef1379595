#pragma once

#include "skin/look/GlobalGuiTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A thin separator line in the theme's separator colour, with 5 pixels of air on every side. */
class HorizontalLine : public juce::Component, private GlobalGuiTheme::Listener
{
public:
    static constexpr int lineHeight = 11;

    HorizontalLine();
    ~HorizontalLine() override;

    /** Takes the width and the line's height of 11 pixels. */
    void setWidth (int width) { setSize (width, lineHeight); }

    void paint (juce::Graphics&) override;

private:
    void themeChanged() override { repaint(); }

    GlobalGuiTheme::Link theme{*this, *this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalLine)
};

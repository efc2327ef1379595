#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The framework's GUI fonts: DejaVu Sans Book and Bold, embedded in the program and turned into typefaces
    from memory on first use, so the windows look the same on every system. Released at JUCE shutdown.
*/
class GuiFonts : private juce::DeletedAtShutdown
{
public:
    /** The regular or bold GUI font at a height in pixels. */
    static juce::Font getFont (float height, bool bold = false);

    static juce::Typeface::Ptr getRegularTypeface();
    static juce::Typeface::Ptr getBoldTypeface();

    JUCE_DECLARE_SINGLETON (GuiFonts, false)

private:
    GuiFonts();
    ~GuiFonts() override;

    juce::Typeface::Ptr regular, bold;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuiFonts)
};

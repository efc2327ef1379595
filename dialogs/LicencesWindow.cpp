/*
 * Puts the notices in a read-only, scrolling text view without a caret, sizes the window to 900 by
 * 560, and keeps the view filling the base window's content bounds.
 */
#include "dialogs/LicencesWindow.h"

LicencesWindow::LicencesWindow (const juce::String& notices)
    : WindowComponent ("Licences")
{
    setName ("Licences");
    textView.setMultiLine (true, true);
    textView.setReadOnly (true);
    textView.setCaretVisible (false);
    textView.setScrollbarsShown (true);
    textView.setFontHeight (14.0f);
    textView.setText (notices, false);
    addAndMakeVisible (textView);
    setSize (defaultWidth, defaultHeight);
}

void LicencesWindow::resized()
{
    WindowComponent::resized();
    textView.setBounds (getContentBounds());
}

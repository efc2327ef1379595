#pragma once

#include "dialogs/AlertWindow.h"

namespace Q7R
{
/** An alert that answers "Cancel" by itself when its count-down runs out; the message shows the seconds
    left. Used for keep-or-revert questions. */
class TimeLimitedAlert : public AlertWindow, public juce::Timer
{
public:
    /** Builds the window ("Cancel" for Escape, "OK" for Return) and starts the count-down; call show(). */
    TimeLimitedAlert (Caller* caller,
                      const juce::String& title,
                      const juce::String& text,
                      int seconds,
                      juce::Component* parent = nullptr);
    ~TimeLimitedAlert() override;

    int getSecondsLeft() const noexcept { return secondsLeft; }

    /** One second has passed. */
    void timerCallback() override;

protected:
    void closing() override;

private:
    void updateMessage();

    juce::String text;
    int secondsLeft;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeLimitedAlert)
};
} // namespace Q7R

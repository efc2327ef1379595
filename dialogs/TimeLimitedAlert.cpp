/*
 * Counts down once a second, rewriting the message with the seconds left, and presses Cancel when
 * the count reaches zero. Closing the window or destroying it stops the timer.
 */
#include "dialogs/TimeLimitedAlert.h"

namespace Q7R
{
TimeLimitedAlert::TimeLimitedAlert (Caller* alertCaller,
                                    const juce::String& title,
                                    const juce::String& messageText,
                                    int seconds,
                                    juce::Component* hostComponent)
    : AlertWindow (alertCaller, title, {}, hostComponent)
    , text (messageText)
    , secondsLeft (seconds)
{
    addButton (cancelId);
    addButton (okId);
    setEscapeButton (cancelId);
    setDefaultButton (okId);
    updateMessage();
    startTimer (1000);
}

TimeLimitedAlert::~TimeLimitedAlert() { stopTimer(); }

void TimeLimitedAlert::updateMessage()
{
    // At 5 seconds left the message ends "5 seconds."; at 1 or fewer it ends "1 second.".
    setMessage (text + " " + juce::String (secondsLeft) + (secondsLeft <= 1 ? " second." : " seconds."));
}

void TimeLimitedAlert::timerCallback()
{
    --secondsLeft;
    updateMessage();

    // With a starting count of 0 or less, the first tick already answers Cancel.
    if (secondsLeft <= 0)
        pressButton (cancelId);
}

void TimeLimitedAlert::closing() { stopTimer(); }
} // namespace Q7R

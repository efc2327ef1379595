#pragma once

#include <juce_events/juce_events.h>

/** A mixin that flips a blink phase on a timer and calls blinkStateChanged() at every flip (typically to
    repaint). Starting and stopping is up to the owner; the interval is the owner's choice.
*/
class BlinkingComponent
{
public:
    BlinkingComponent();
    virtual ~BlinkingComponent();

    void startBlinking (int intervalMs);
    /** Stops the timer and leaves the phase on. */
    void stopBlinking();
    bool isBlinking() const noexcept { return timer.isTimerRunning(); }
    bool isBlinkOn() const noexcept { return blinkOn; }

protected:
    virtual void blinkStateChanged() = 0;

private:
    struct BlinkTimer : juce::Timer
    {
        explicit BlinkTimer (BlinkingComponent& o)
            : owner (o)
        {
        }
        void timerCallback() override { owner.flip(); }
        BlinkingComponent& owner;
    };

    void flip();

    BlinkTimer timer{*this};
    bool blinkOn = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlinkingComponent)
};

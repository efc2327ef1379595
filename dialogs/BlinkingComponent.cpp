/*
 * Each timer tick calls flip(), which toggles the phase and tells the subclass; a zero or negative
 * interval is raised to 1 ms.
 */
#include "dialogs/BlinkingComponent.h"

BlinkingComponent::BlinkingComponent() = default;

BlinkingComponent::~BlinkingComponent() { timer.stopTimer(); }

void BlinkingComponent::startBlinking (int intervalMs) { timer.startTimer (juce::jmax (1, intervalMs)); }

void BlinkingComponent::stopBlinking()
{
    timer.stopTimer();

    // If the timer stops during the off phase, one last flip turns the phase back on and notifies
    // the subclass, so the owner redraws in the on state.
    if (!blinkOn)
        flip();
}

void BlinkingComponent::flip()
{
    blinkOn = !blinkOn;
    blinkStateChanged();
}

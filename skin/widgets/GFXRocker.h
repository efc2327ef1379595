#pragma once

#include "skin/widgets/BaseGFXController.h"

/** A two-halved button (less / more): a press on a half sends that half's action code to the listeners when one
    is assigned, the command key choosing the codes "...WithCtrl" (with no fallback to the plain ones). The
    pressed half stays shown until the mouse is released.
*/
class GFXRocker : public BaseGFXController, public juce::Component
{
public:
    enum Half
    {
        lessHalf = 0,
        noHalf = 1,
        moreHalf = 2
    };

    explicit GFXRocker (const juce::String& name);

    /** With the tag "Rocker": "type" ("vertical" or "horizontal"). */
    void configure (juce::XmlElement& xml, Skin& skin) override;

    /** Assigns an action code to "onLessClick", "onMoreClick", "onLessClickWithCtrl" or "onMoreClickWithCtrl"
        (other names are ignored); -1 clears it. */
    void setAction (const juce::String& actionName, int code);

    bool isHorizontal() const noexcept { return horizontal; }
    int getPressedHalf() const noexcept { return pressedHalf; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

protected:
    void blinkStateChanged() override { repaint(); }
    void sizeChanged() override;
    void positionChanged() override;

private:
    bool horizontal = false;
    int pressedHalf = noHalf;
    int onLessClick = -1, onMoreClick = -1, onLessClickWithCtrl = -1, onMoreClickWithCtrl = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXRocker)
};

#pragma once

#include "skin/look/ColourIds.h"
#include "skin/widgets/Icon.h"
#include "skin/widgets/ParameterController.h"

/** A box with a check mark and a caption to its right; a click toggles it. Bound to a parameter it writes the
    parameter's boolean value and follows it.
*/
class CheckBox : public juce::TextButton, public ParameterController
{
public:
    enum ColourIds
    {
        boxColourId = FrameworkColourIds::checkBoxBoxColourId
    };

    explicit CheckBox (const juce::String& name);
    ~CheckBox() override;

    /** The check mark, shown while the box is ticked. */
    const Icon& getCheckMark() const noexcept { return checkMark; }

    void parameterValueChanged (Parameter& parameter) override;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void resized() override;
    using juce::Button::clicked;
    void clicked() override;
    void buttonStateChanged() override;
    void enablementChanged() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** The built-in check mark, drawn in black. */
    static std::unique_ptr<juce::Drawable> createCheckMark();

private:
    void updateCheckMark();

    Icon checkMark;

    Press press;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CheckBox)
};

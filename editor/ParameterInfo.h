#pragma once

#include "skin/widgets/ParameterController.h"

#include <juce_gui_basics/juce_gui_basics.h>

class BasePlugin;

/** The panel a right click on a control opens: the parameter's name and value and, in a section that can be
    collapsed, the MIDI controller bound to it with buttons to learn a new one or clear the binding.

    Sizes are in unscaled pixels; the editor gives the panel the GUI scale. Message thread only.
*/
class ParameterInfo : public juce::Component, public ParameterController, public juce::Button::Listener, public juce::Timer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The panel changed its size (the MIDI section was expanded or collapsed). */
        virtual void parameterInfoResized (ParameterInfo& info) = 0;
        /** "OK" was pressed. */
        virtual void parameterInfoConfirmed (ParameterInfo& info) = 0;
    };

    static constexpr int panelWidth = 164;
    static constexpr int margin = 8;
    static constexpr int spacing = 5;
    static constexpr int rowHeight = 25;
    static constexpr int iconSize = 20;
    static constexpr int learnRefreshMs = 50;

    ParameterInfo (BasePlugin& plugin, Parameter& parameter, bool midiSectionExpanded);
    ~ParameterInfo() override;

    Parameter& getInfoParameter() const noexcept { return parameter; }
    bool getMidiSectionExpanded() const noexcept { return expandButton.getToggleState(); }

    void addInfoListener (Listener* listener) { infoListeners.addIfNotAlreadyThere (listener); }
    void removeInfoListener (Listener* listener) { infoListeners.removeFirstMatchingValue (listener); }

    /** "#12" when the parameter is bound to controller 12, "# ---" when it is not bound. */
    juce::String getControllerText() const { return controllerLabel.getText(); }
    bool isConfirming() const noexcept { return confirmingState; }
    /** Starts learning as "Learn" does, showing the MIDI section first when it is collapsed. */
    void startLearn();
    bool hasValueLine() const noexcept { return valueLabel.isVisible(); }
    juce::String getValueLineText() const { return valueLabel.getText(); }
    juce::TextButton& getButton (const juce::String& text);
    juce::Button& getExpandButton() noexcept { return expandButton; }
    int getFirstSeparatorY() const noexcept { return firstSeparatorY; }

    void parameterValueChanged (Parameter& changed) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void lookAndFeelChanged() override;

private:
    /** The toggle under the MIDI section: an arrow pointing down while collapsed, up while expanded. */
    class ExpandButton : public juce::Button
    {
    public:
        ExpandButton();
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExpandButton)
    };

    void layout();
    void refreshControllerText();
    void setConfirming (bool confirming);
    /** Stops a learn, keeping what it bound ("OK") or putting every binding back as it was ("Cancel"). */
    void endLearn (bool keep);

    BasePlugin& plugin;
    Parameter& parameter;
    juce::Label nameLabel, valueLabel, midiLabel, controllerLabel;
    juce::TextButton learnButton{"Learn"}, clearButton{"Clear"}, okButton{"OK"}, cancelButton{"Cancel"};
    ExpandButton expandButton;
    int savedController = -1;
    bool learning = false;
    bool confirmingState = false;
    int firstSeparatorY = 0, secondSeparatorY = 0, midiIconY = 0;
    juce::Array<Listener*> infoListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterInfo)
};

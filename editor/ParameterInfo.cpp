/*
 * Builds the parameter info panel. It has a name line, an optional value line fed through the
 * ParameterController binding, and a MIDI section. The section's Learn and Clear buttons change
 * the plugin's MIDI control map and then give way to OK and Cancel, which keep or undo the change.
 * layout computes every child's bounds and the panel's own height from the expanded state. It runs
 * again when the expand arrow toggles, after which listeners are told the size changed. While
 * learning, a timer refreshes the controller text every learnRefreshMs, and endLearn stops both
 * the map's learn and the timer.
 */
#include "editor/ParameterInfo.h"

#include "parameters/ParameterManager.h"
#include "plugin/BasePlugin.h"
#include "skin/look/ColourIds.h"
#include "skin/look/GuiFonts.h"

namespace
{
juce::Colour panelColour (juce::Component& c)
{
    // Colours come from the look and feel at each call, so lookAndFeelChanged must reapply the
    // text colour to the labels.
    return c.getLookAndFeel().findColour (FrameworkColourIds::windowBackgroundColourId);
}

juce::Colour textColour (juce::Component& c)
{
    return c.getLookAndFeel().findColour (FrameworkColourIds::editFieldTextColourId);
}

/** A knob: the sign of a parameter. */
void drawParameterIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto circle = area.reduced (2.0f);
    g.setColour (colour);
    g.drawEllipse (circle, 1.6f);
    const auto centre = circle.getCentre();
    // JUCE measures angles clockwise from twelve o'clock, so 0.75 pi points the pointer to the
    // lower right, at 38% of the circle's width.
    const auto angle = juce::MathConstants<float>::pi * 0.75f;
    g.drawLine ({centre, centre.getPointOnCircumference (circle.getWidth() * 0.38f, angle)}, 1.8f);
}

/** A five-pin connector: the sign of MIDI. */
void drawMidiIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto circle = area.reduced (1.5f);
    const auto centre = circle.getCentre();
    g.setColour (colour);
    g.drawEllipse (circle, 1.6f);

    for (const float degrees : {-90.0f, -45.0f, 45.0f, 90.0f, 0.0f})
    {
        // Each listed angle is turned by 90 degrees before use. With angles measured clockwise
        // from the top, -90 lands at the top and 90 at the bottom, at 30% of the width from the
        // centre.
        const auto p = centre.getPointOnCircumference (circle.getWidth() * 0.3f, juce::degreesToRadians (degrees - 90.0f + 180.0f));
        g.fillEllipse (juce::Rectangle<float> (2.6f, 2.6f).withCentre (p));
    }

    // A 4x2 bar centred 2 pixels below the ring's top.
    g.fillRect (juce::Rectangle<float> (4.0f, 2.0f).withCentre ({centre.x, circle.getY() + 2.0f}));
}
} // namespace

//==============================================================================
ParameterInfo::ExpandButton::ExpandButton()
    : juce::Button ("MidiSectionToggle")
{
    // A click flips the toggle itself, so buttonClicked already sees the new state when it reruns
    // layout.
    setClickingTogglesState (true);
}

void ParameterInfo::ExpandButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto area = getLocalBounds().toFloat().reduced (3.0f);
    juce::Path arrow;
    const auto c = area.getCentre();
    // w is half the arrow's width, limited to the area's height so the arrow keeps its shape. A
    // 26x12 area gives w = min(26, 24) * 0.5 = 12 and h = 6.
    const float w = juce::jmin (area.getWidth(), area.getHeight() * 2.0f) * 0.5f;
    const float h = w * 0.5f;

    // Collapsed: the arrow points down (there is more); expanded: up.
    if (getToggleState())
        arrow.addTriangle (c.x - w, c.y + h * 0.5f, c.x + w, c.y + h * 0.5f, c.x, c.y - h * 0.5f);
    else
        arrow.addTriangle (c.x - w, c.y - h * 0.5f, c.x + w, c.y - h * 0.5f, c.x, c.y + h * 0.5f);

    g.setColour (highlighted || down ? getLookAndFeel().findColour (FrameworkColourIds::buttonOutlineOnColourId)
                                     : textColour (*this));
    g.fillPath (arrow);
}

//==============================================================================
ParameterInfo::ParameterInfo (BasePlugin& owner, Parameter& p, bool midiSectionExpanded)
    : plugin (owner)
    , parameter (p)
{
    setName ("ParameterInfo");
    setWantsKeyboardFocus (false);

    nameLabel.setText (parameter.getName(), juce::dontSendNotification);
    nameLabel.setFont (GuiFonts::getFont (20.0f));
    nameLabel.setJustificationType (juce::Justification::topLeft);
    // A scale of 1.0 keeps the name from being squeezed; layout gives a long name a second line
    // instead.
    nameLabel.setMinimumHorizontalScale (1.0f);
    nameLabel.setBorderSize ({});
    valueLabel.setFont (GuiFonts::getFont (17.0f));
    valueLabel.setBorderSize ({});
    valueLabel.setJustificationType (juce::Justification::centredLeft);
    midiLabel.setText ("MIDI CC", juce::dontSendNotification);
    midiLabel.setFont (GuiFonts::getFont (17.0f));
    midiLabel.setBorderSize ({});
    controllerLabel.setFont (GuiFonts::getFont (17.0f));
    controllerLabel.setBorderSize ({});
    controllerLabel.setText ("unassigned", juce::dontSendNotification);

    for (auto* label : {&nameLabel, &valueLabel, &midiLabel, &controllerLabel})
    {
        // The labels let clicks through to the panel beneath them.
        label->setInterceptsMouseClicks (false, false);
        addChildComponent (label);
    }

    // The buttons start hidden; setConfirming decides which pair shows.
    for (auto* button : {&learnButton, &clearButton, &okButton, &cancelButton})
    {
        button->addListener (this);
        button->setWantsKeyboardFocus (false);
        addChildComponent (button);
    }

    // The initial state is set without a notification, so buttonClicked does not run before the
    // labels and buttons exist.
    expandButton.setToggleState (midiSectionExpanded, juce::dontSendNotification);
    expandButton.addListener (this);
    addAndMakeVisible (expandButton);

    nameLabel.setVisible (true);
    controllerLabel.setVisible (true);
    // The value line shows only when the manager has a display for this parameter; layout skips
    // its row otherwise.
    valueLabel.setVisible (plugin.getParameterManager().hasValueDisplay (parameter));

    // Ties the panel to the parameter's value updates, which arrive in parameterValueChanged and
    // fill the value line.
    addParameter (&parameter);
    refreshControllerText();
    setConfirming (false);
    layout();
}

void ParameterInfo::lookAndFeelChanged()
{
    for (auto* label : {&nameLabel, &valueLabel, &midiLabel, &controllerLabel})
        label->setColour (juce::Label::textColourId, textColour (*this));
}

ParameterInfo::~ParameterInfo()
{
    // The Timer base is destroyed after the labels, so the timer is stopped first to keep a tick
    // from reaching a label that has gone.
    stopTimer();

    for (auto* button : {&learnButton, &clearButton, &okButton, &cancelButton})
        button->removeListener (this);

    expandButton.removeListener (this);
}

// Buttons are found by their text. Unknown text asserts in debug builds and returns Learn.
juce::TextButton& ParameterInfo::getButton (const juce::String& text)
{
    for (auto* button : {&learnButton, &clearButton, &okButton, &cancelButton})
        if (button->getButtonText() == text)
            return *button;

    jassertfalse;
    return learnButton;
}

void ParameterInfo::parameterValueChanged (Parameter& changed)
{
    valueLabel.setText (changed.getDisplayText(), juce::dontSendNotification);
}

void ParameterInfo::layout()
{
    // With width 164, margin 8 and icon 20: innerWidth is 148, nameX is 34 and nameWidth is 122.
    const int innerWidth = panelWidth - 2 * margin;
    const int nameX = margin + iconSize + 6;
    const int nameWidth = panelWidth - nameX - margin;

    // The name takes one or two lines of its font.
    const auto font = nameLabel.getFont();
    const int lineHeight = juce::roundToInt (font.getHeight());
    // Any name wider than 122 pixels at this font gets two lines; no wider name is given more.
    const int lines = font.getStringWidthFloat (parameter.getName()) > (float)nameWidth ? 2 : 1;
    nameLabel.setBounds (nameX, spacing, nameWidth, lines * lineHeight);

    int y = nameLabel.getBottom() + spacing;

    if (valueLabel.isVisible())
    {
        valueLabel.setBounds (margin, y, innerWidth, rowHeight);
        y = valueLabel.getBottom();
    }

    // The first separator sits 2 pixels below the value row, or below the name when there is no
    // value line.
    firstSeparatorY = y + 2;
    y = firstSeparatorY + spacing;

    const bool expanded = getMidiSectionExpanded();
    // The MIDI icon is centred in the first MIDI row: (25 - 20) / 2 = 2 pixels down.
    midiIconY = y + (rowHeight - iconSize) / 2;

    midiLabel.setVisible (expanded);
    midiLabel.setBounds (nameX, y, nameWidth, rowHeight);

    // Collapsed, the controller text takes the MIDI label's row beside the icon. Expanded, the
    // label keeps that row and the controller text runs full width on the next row.
    if (expanded)
        y += rowHeight;

    controllerLabel.setBounds (expanded ? margin : nameX, y, expanded ? innerWidth : nameWidth, rowHeight);
    y = controllerLabel.getBottom();

    if (expanded)
    {
        const int buttonWidth = 64;
        y += 10;
        learnButton.setBounds (margin, y, buttonWidth, rowHeight);
        // OK and Cancel share the bounds of Clear and Learn; setConfirming shows one pair at a
        // time.
        cancelButton.setBounds (learnButton.getBounds());
        clearButton.setBounds (panelWidth - margin - buttonWidth, y, buttonWidth, rowHeight);
        okButton.setBounds (clearButton.getBounds());
        y += rowHeight;
    }

    // Visibility is reapplied for the new expanded state while keeping the current confirming
    // state.
    setConfirming (isConfirming());

    secondSeparatorY = y + spacing;
    expandButton.setBounds (panelWidth / 2 - 16, secondSeparatorY + 8, 32, 18);
    // The panel's height ends 4 pixels below the expand button, so it changes with the expanded
    // state.
    setSize (panelWidth, expandButton.getBottom() + 4);
    repaint();
}

void ParameterInfo::setConfirming (bool confirming)
{
    const bool expanded = getMidiSectionExpanded();
    learnButton.setVisible (expanded && !confirming);
    clearButton.setVisible (expanded && !confirming);
    okButton.setVisible (expanded && confirming);
    cancelButton.setVisible (expanded && confirming);
    confirmingState = confirming;
}

void ParameterInfo::refreshControllerText()
{
    // A negative result means unbound and shows "# ---".
    const int controller = plugin.getMidiControlMap().getController (&parameter);
    controllerLabel.setText (controller >= 0 ? "#" + juce::String (controller) : "# ---", juce::dontSendNotification);
}

void ParameterInfo::endLearn (bool keep)
{
    // A learn running in the map is stopped even when this panel's own flag is clear.
    if (learning || plugin.getMidiControlMap().isLearning())
        plugin.getMidiControlMap().stopLearn (keep);

    learning = false;
    stopTimer();
    repaint();
}

void ParameterInfo::buttonClicked (juce::Button* button)
{
    auto& map = plugin.getMidiControlMap();

    if (button == &learnButton)
    {
        map.startLearn (&parameter);
        learning = true;
        setConfirming (true);
        // While learning, the timer rereads the controller every 50 ms so a controller bound by
        // the map appears without other notice.
        startTimer (learnRefreshMs);
        repaint();
    }
    else if (button == &clearButton)
    {
        // The value assign returns is kept and handed back to assign if Cancel follows.
        savedController = map.assign (&parameter, -1);
        refreshControllerText();
        setConfirming (true);
    }
    else if (button == &okButton)
    {
        if (learning)
            endLearn (true);

        refreshControllerText();
        setConfirming (false);

        // Listeners are walked backwards, so one that removes itself during its call does not
        // cause another to be skipped.
        for (int i = infoListeners.size(); --i >= 0;)
            if (auto* listener = infoListeners[i])
                listener->parameterInfoConfirmed (*this);
    }
    else if (button == &cancelButton)
    {
        // A learn has already taken the controller away from the parameter it was bound to: both come back.
        if (learning)
            endLearn (false);
        else
            map.assign (&parameter, savedController);

        refreshControllerText();
        setConfirming (false);
    }
    else if (button == &expandButton)
    {
        // The arrow's state has already flipped, either by its own click or by startLearn.
        layout();

        for (int i = infoListeners.size(); --i >= 0;)
            if (auto* listener = infoListeners[i])
                listener->parameterInfoResized (*this);
    }
}

void ParameterInfo::startLearn()
{
    // The toggle is set silently, then buttonClicked is called directly, so layout and the resize
    // notice run once before learning starts.
    if (!expandButton.getToggleState())
    {
        expandButton.setToggleState (true, juce::dontSendNotification);
        buttonClicked (&expandButton);
    }

    buttonClicked (&learnButton);
}

void ParameterInfo::timerCallback() { refreshControllerText(); }

void ParameterInfo::paint (juce::Graphics& g)
{
    g.fillAll (panelColour (*this));

    const auto text = textColour (*this);
    const auto separator = text.withAlpha (0.35f);
    drawParameterIcon (g, juce::Rectangle<int> (margin, spacing, iconSize, iconSize).toFloat(), text);

    g.setColour (separator);
    // The separator positions come from layout, so paint relies on layout having run.
    g.fillRect (margin, firstSeparatorY, panelWidth - 2 * margin, 1);
    g.fillRect (margin, secondSeparatorY, panelWidth - 2 * margin, 1);

    const auto highlight = getLookAndFeel().findColour (FrameworkColourIds::buttonOutlineOnColourId);
    // The MIDI icon takes the highlight colour while learning; endLearn repaints to clear it.
    drawMidiIcon (g, juce::Rectangle<int> (margin, midiIconY, iconSize, iconSize).toFloat(), learning ? highlight : text);

    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds(), 1);
}

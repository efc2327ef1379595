#pragma once

#include "skin/widgets/GUIController.h"
#include "skin/widgets/ImageStrip.h"

/** A MIDI note number (0..127) shown as three cells side by side: the letter, the accidental ("#" or "-") and the
    octave (note / 12). Each cell draws from its own strip (letters 9 frames, accidentals 3, octaves 13; frame 0
    is the disabled look) or, without one, as text. Dragging up raises the note by one every 20 pixels.
*/
class NoteDisplay : public GUIController, public juce::Component
{
public:
    static constexpr int pixelsPerNote = 20;

    enum Cell
    {
        letterCell = 0,
        accidentalCell,
        octaveCell,
        numCells
    };

    explicit NoteDisplay (const juce::String& name);

    /** With the tag "NoteDisplay": the "size" child (the cells' total width and their height), the strips of the
        "gfx" child's "notes", "tones" and "octaves", then "x", "y", "w", "h". */
    void configure (juce::XmlElement& xml, Skin& skin) override;
    void refreshFromParameter (Parameter& parameter) override;

    int getNote() const noexcept { return note; }
    /** The frame of a cell's strip for the current note (0 when disabled). */
    int frameFor (Cell cell) const;
    /** The text of a cell for the current note. */
    juce::String textFor (Cell cell) const;
    juce::Rectangle<int> getCellBounds (Cell cell) const { return cells[cell]; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

protected:
    void blinkStateChanged() override { repaint(); }

private:
    void layoutCells();
    bool isSharp() const;

    int note = 60;
    ImageStrip strips[numCells];
    juce::Rectangle<int> cells[numCells];
    int startNote = 0;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteDisplay)
};

/*
 * Shows and edits a MIDI note in three cells. configure reads the cell size and strips from the
 * skin XML, then layoutCells places the cells left to right and sizes the component to them.
 * refreshFromParameter clamps the parameter value into note; paint draws each cell as a strip
 * frame from frameFor or as boxed text from textFor. A drag, bracketed by beginDrag and endDrag,
 * writes each changed note to the parameter.
 */
#include "skin/widgets/NoteDisplay.h"

#include "skin/GuiAttributes.h"
#include "skin/Skin.h"
#include "skin/widgets/ParameterController.h"

namespace
{
// Per semitone of the octave: the letter (index into "CDEFGAB") and whether it is sharp.
constexpr int letterOfSemitone[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
constexpr bool sharpSemitone[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
const char* const letters = "CDEFGAB";
} // namespace

NoteDisplay::NoteDisplay (const juce::String& name)
    : juce::Component (name)
{
}

void NoteDisplay::configure (juce::XmlElement& xml, Skin& skin)
{
    using namespace GuiAttributes;
    GUIController::configure (xml, skin);

    if (!xml.hasTagName ("NoteDisplay"))
        return;

    if (auto* size = xml.getChildByName ("size"))
    {
        // The given width is the three cells together: a width of 90 gives cells 30 wide; negative
        // values become 0.
        const auto cellWidth = juce::jmax (0, readXmlInt (*size, "width", 0) / 3);
        const auto cellHeight = juce::jmax (0, readXmlInt (*size, "height", 0));

        for (auto& cell : cells)
            cell.setSize (cellWidth, cellHeight);
    }

    if (auto* gfx = xml.getChildByName ("gfx"))
    {
        // Listed in Cell order, so index i names the strip and the frame count for cell i.
        const std::pair<const char*, int> stripSpecs[] = {{"notes", 9}, {"tones", 3}, {"octaves", 13}};

        for (int i = 0; i < numCells; ++i)
        {
            auto* child = gfx->getChildByName (stripSpecs[i].first);

            if (child == nullptr || !child->hasAttribute ("resource"))
                continue;

            // A strip that loaded an image replaces the size child's cell size with its own frame
            // size.
            if (strips[i].set (skin.getImage (child->getStringAttribute ("resource")), stripSpecs[i].second);
                strips[i].hasImage())
                cells[i].setSize (strips[i].getFrameWidth(), strips[i].getFrameHeight());
        }
    }

    // These bounds are only a fallback: layoutCells resizes the component to the cells' total.
    setBounds (readXmlInt (xml, "x", 0), readXmlInt (xml, "y", 0), readXmlInt (xml, "w", 0), readXmlInt (xml, "h", 0));
    layoutCells();
}

void NoteDisplay::layoutCells()
{
    int width = 0, height = 0;

    for (auto& cell : cells)
    {
        width += cell.getWidth();
        height = juce::jmax (height, cell.getHeight());
    }

    // Cells without any size share the bounds the element gave.
    if (width == 0 || height == 0)
    {
        // Bounds of 100 × 30 give three cells 33 × 30 and a component 99 wide.
        for (int i = 0; i < numCells; ++i)
            cells[i].setSize (getWidth() / numCells, getHeight());

        width = getWidth() / numCells * numCells;
        height = getHeight();
    }

    int x = 0;

    for (auto& cell : cells)
    {
        cell.setPosition (x, 0);
        x += cell.getWidth();
    }

    setSize (width, height);
}

void NoteDisplay::refreshFromParameter (Parameter& parameter)
{
    // Out-of-range parameter values are clamped into 0..127 before they decide whether to repaint.
    const auto newNote = juce::jlimit (0, 127, parameter.getIntValue());

    if (newNote != note)
    {
        note = newNote;
        repaint();
    }
}

bool NoteDisplay::isSharp() const { return sharpSemitone[note % 12]; }

int NoteDisplay::frameFor (Cell cell) const
{
    if (!isEnabled())
        return 0;

    switch (cell)
    {
        case letterCell:
            // Note 61: 61 % 12 = 1 gives letter index 0 ("C") and frame 1; the accidental is
            // sharp, frame 2; the octave is 61 / 12 = 5, frame 6.
            return letterOfSemitone[note % 12] + 1;
        case accidentalCell:
            return isSharp() ? 2 : 1;
        case octaveCell:
        // numCells is listed only to cover every enumerator; it falls through to the octave result
        // below.
        case numCells:
            break;
    }

    return note / 12 + 1;
}

juce::String NoteDisplay::textFor (Cell cell) const
{
    switch (cell)
    {
        case letterCell:
            return juce::String::charToString ((juce::juce_wchar)letters[letterOfSemitone[note % 12]]);
        case accidentalCell:
            return isSharp() ? "#" : "-";
        case octaveCell:
        case numCells:
            break;
    }

    return juce::String (note / 12);
}

void NoteDisplay::mouseDown (const juce::MouseEvent& event)
{
    // An ignored press leaves dragging false, so the following drag and release do nothing either.
    if (ParameterController::isEditorGesture (event) || !isEnabled())
        return;

    dragging = true;
    startNote = note;
    beginDrag();
}

void NoteDisplay::mouseDrag (const juce::MouseEvent& event)
{
    if (!dragging)
        return;

    // Upwards raises the note: one step for every whole 20 pixels.
    const auto newNote = juce::jlimit (0, 127, startNote - event.getDistanceFromDragStartY() / pixelsPerNote);

    if (newNote != note)
    {
        note = newNote;
        repaint();
        // The parameter is written only when the note actually changed.
        writeParameter ([this] (Parameter& p) { p.setIntValue (note, true); });
    }
}

void NoteDisplay::mouseUp (const juce::MouseEvent&)
{
    if (!dragging)
        return;

    dragging = false;
    // endDrag pairs with the beginDrag of an accepted press.
    endDrag();
}

void NoteDisplay::paint (juce::Graphics& g)
{
    for (int i = 0; i < numCells; ++i)
    {
        const auto cell = static_cast<Cell> (i);

        if (strips[i].hasImage())
        {
            strips[i].drawFrame (g, frameFor (cell), cells[i].getX(), cells[i].getY());
            continue;
        }

        // Without a strip the cell is an outlined box with bold text at 70% of its height, grey
        // when disabled.
        g.setColour (findColour (juce::TextEditor::backgroundColourId));
        g.fillRect (cells[i]);
        g.setColour (findColour (juce::TextEditor::outlineColourId));
        g.drawRect (cells[i], 1);
        g.setColour (isEnabled() ? findColour (juce::Label::textColourId) : juce::Colours::grey);
        g.setFont (juce::Font ((float)cells[i].getHeight() * 0.7f, juce::Font::bold));
        g.drawText (textFor (cell), cells[i], juce::Justification::centred, false);
    }
}

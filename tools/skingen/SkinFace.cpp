/*
 * Builds one skin of the plugin editor: an XML GUI document that places every control in scaled
 * pixels, plus the images it refers to, and writes both into a folder. A Builder holds one
 * SkinArtwork at the skin's scale and a map from image file name to picture. build fills the
 * document one section after another, and each control registers its strip by file name, so
 * controls of one kind share a single image. Layout is given in reference pixels by the constants
 * below and converted with px for each attribute. SkinFace::build returns the document and its
 * images; SkinFace::write then replaces the target folder with the document, the PNGs and the
 * copied font files, and stops at the first failure with a message in error.
 */
#include "SkinFace.h"
#include "skin/Skin.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
using Rect = juce::Rectangle<float>;

// The grid, in reference pixels. Columns of the step sequencer are 60 apart; each column is a 36-pixel bar
// flanked by the tap's left and right level meters (4 pixels each, 2 pixels off the bar).
constexpr float margin = 24.0f;
constexpr float headerHeight = 64.0f;
// Left edge of tap 1's column. columnX(15) = 196 + 15 × 60 = 1096, so the last column ends at
// 1144, inside the sequencer card's right edge at 1156.
constexpr float columnsX = 196.0f;
constexpr float columnPitch = 60.0f;
constexpr float columnWidth = 48.0f;
// Within a 48-pixel column the left meter takes 0–4, the bar 6–42 and the right meter 44–48. For
// tap 1 that is 196–200, 202–238 and 240–244, each meter 2 pixels from the bar.
constexpr float barOffset = 6.0f;
constexpr float barWidth = 36.0f;
constexpr float meterWidth = 4.0f;
// The mixers, the tap meters and the edit-mode selector all span 136 to 360 (136 + 224), clear of
// the tap buttons at 372.
constexpr float mixerY = 136.0f;
constexpr float mixerHeight = 224.0f;
constexpr float barThumb = 8.0f;
// Eight modes of 28 give 224, so the edit-mode selector is exactly as tall as the mixers beside
// it.
constexpr float modeRow = 28.0f;
constexpr float tapButtonsY = 372.0f;
constexpr float rowHeight = 24.0f;
// Every knob shares one strip drawn at this diameter, so all knobs in a skin have this size.
constexpr float knobSize = 56.0f;
constexpr int numTaps = 16;

// The preset name's field in the header; the arrows, SAVE and the A/B compare follow it.
const Rect presetField{408.0f, 16.0f, 204.0f, 32.0f};
// Ends at 416 (80 + 336); the section cards start 16 below it.
const Rect sequencerCard{margin, 80.0f, 1132.0f, 336.0f};
constexpr float sectionsY = 432.0f;
constexpr float sectionHeight = 188.0f;
// The four cards sit 16 apart: 24 + 340 + 16 = 380, 380 + 284 + 16 = 680, 680 + 180 + 16 = 876,
// and 876 + 280 = 1156 leaves the 24-pixel margin on the right.
const Rect timeCard{24.0f, sectionsY, 340.0f, sectionHeight};
const Rect filterCard{380.0f, sectionsY, 284.0f, sectionHeight};
const Rect feedbackCard{680.0f, sectionsY, 180.0f, sectionHeight};
const Rect outputCard{876.0f, sectionsY, 280.0f, sectionHeight};

// Rows inside a section, from its top.
constexpr float titleRow = 12.0f;
// These offsets are added to a card's top. In the filter card at 432, a knob sits at 512, its
// caption at 574 and its value at 590.
constexpr float controlRow = 40.0f;
constexpr float knobRow = 80.0f;
constexpr float captionRow = 142.0f;
constexpr float valueRow = 158.0f;

// The two time panels share one place in the time grid section; the editor shows one of them.
const Rect timePanel{40.0f, sectionsY + 72.0f, 308.0f, 104.0f};

// Zero-based: tap 0 is at 196, tap 15 at 1096.
float columnX (int tap) { return columnsX + columnPitch * (float) tap; }

/** The mixer layout puts column i at i * (gap + frame width) with the gap spread evenly; a width of
    16 frames and 15 gaps gives columns exactly one pitch apart. */
float mixerWidth (float frameWidth) { return (float) numTaps * frameWidth + (float) (numTaps - 1) * (columnPitch - frameWidth); }

// One tap edit mode: the name of the mixer element, the suffix of its sixteen parameters, and the
// file its strip is stored under.
struct EditMode
{
    const char* mixer;
    const char* parameter; // "Tap N " + this
    const char* image;
};

// In the order of the choices of "Tap Edit Mode" (value 0 first), which is the order the editor keeps its mixers in.
// Bars have 51 frames, one per 2 % of the range: finer than a bar of this height shows, and it keeps the images a
// skin decodes when it loads small (the mixers' strips are most of a skin's pixels). Spread, cutoff and resonance
// are all offsets around the tap's centre value and share one strip.
const EditMode editModes[] = {{"ResonanceMixer", "Resonance", "images/mixer_offset_51.png"},
                              {"CutoffMixer", "Cutoff", "images/mixer_offset_51.png"},
                              {"FilterTypeMixer", "Filter Type", "images/mixer_filter_5.png"},
                              {"StereoSpreadMixer", "Stereo Spread", "images/mixer_offset_51.png"},
                              {"PanningMixer", "Panning", "images/mixer_panning_51.png"},
                              {"FeedbackMixer", "Feedback", "images/mixer_feedback_51.png"},
                              {"DelayMixer", "Delay", "images/mixer_delay_16.png"},
                              {"VolumeMixer", "Volume", "images/mixer_volume_51.png"}};

// Written as hex with alpha, the form the txtCol attributes hold.
juce::String colourText (juce::Colour c) { return c.toDisplayString (true); }

// Hashes the theme's folder together with the width. Each theme and width pair gets its own id,
// and the same pair always gets the same one.
juce::Uuid documentId (const SkinTheme& theme, int width)
{
    // Stable per theme and size, so that rebuilding a skin does not make it look like another one.
    const juce::MD5 digest (("Brixolan skin " + theme.folder + " " + juce::String (width)).toUTF8());
    // The 16-byte MD5 checksum fills the UUID directly.
    return juce::Uuid (digest.getChecksumDataArray());
}

class Builder
{
public:
    // The artwork's scale is the width over the reference width, so a skin twice the reference
    // width draws each reference pixel as two.
    Builder (const SkinTheme& t, int width, const SkinArtwork::Fonts& fonts)
        : theme (t)
        , art (t, (float) width / (float) SkinFace::referenceWidth, fonts)
    {
    }

    // The width passed here only feeds the document id; the scale comes from the constructor's
    // width, so callers give both the same value.
    SkinFace::Skin build (int width)
    {
        SkinFace::Skin result;
        result.document = std::make_unique<juce::XmlElement> ("PluginEditor");
        auto& doc = *result.document;
        doc.setAttribute ("id", documentId (theme, width).toDashedString());
        doc.setAttribute ("gui_ver", juce::String::toHexString (Skin::getCodeGuiVersion()));
        doc.setAttribute ("application", "Brixolan");

        auto* root = doc.createNewChildElement ("Panel");
        root->setAttribute ("name", "Brixolan");
        root->setAttribute ("x", 0);
        root->setAttribute ("y", 0);
        // The main background goes straight into the map rather than through image(), because only
        // the root panel uses it.
        root->setAttribute ("background", "images/panel_main.png");
        images["images/panel_main.png"] = mainBackground();
        auto* controls = root->createNewChildElement ("controls");

        // Children are added in this order, and later ones lie over earlier ones, as the meters
        // lie over the mixers.
        addHeader (*controls);
        addSequencer (*controls);
        addTimeGrid (*controls);
        addMasterFilter (*controls);
        addFeedback (*controls);
        addOutput (*controls);

        // The map is moved out, so one Builder builds one skin; SkinFace::build makes a fresh
        // Builder each time.
        result.images = std::move (images);
        return result;
    }

private:
    const SkinTheme& theme;
    SkinArtwork art;
    std::map<juce::String, juce::Image> images;

    int px (float v) const { return art.px (v); }

    // Only the position is scaled here. Each coordinate is rounded on its own, so a size set
    // elsewhere with px can differ by a pixel from the gap between two rounded positions.
    juce::XmlElement& element (juce::XmlElement& parent, const char* tag, const juce::String& name, float x, float y)
    {
        auto* e = parent.createNewChildElement (tag);
        e->setAttribute ("name", name);
        e->setAttribute ("x", px (x));
        e->setAttribute ("y", px (y));
        return *e;
    }

    /** Adds an image once; controls of one kind share one strip (decoded once per skin). */
    const juce::String& image (const juce::String& name, const std::function<juce::Image()>& draw)
    {
        // The picture is drawn only when the name is new, and later callers' drawers are ignored.
        // Everything that shares a name must therefore want the same picture; the three offset
        // modes take the strip drawn for Resonance.
        if (images.find (name) == images.end())
            images[name] = draw();

        // Returns the name it was given, for use as the img attribute.
        return name;
    }

    juce::XmlElement& knob (juce::XmlElement& parent, const juce::String& name, const juce::String& parameter, float x, float y)
    {
        auto& e = element (parent, "ImgKnob", name, x, y);
        e.setAttribute ("param", parameter);
        // One knob strip for the whole skin, drawn at knobSize.
        e.setAttribute ("img", image ("images/knob_101.png", [this] { return art.knob (knobSize); }));
        return e;
    }

    void textDisplay (juce::XmlElement& parent, const juce::String& name, const juce::String& parameter, Rect r,
                      float emSize, const char* justification)
    {
        auto& e = element (parent, "TextDisplay", name, r.getX(), r.getY());
        e.setAttribute ("param", parameter);
        e.setAttribute ("w", px (r.getWidth()));
        e.setAttribute ("h", px (r.getHeight()));
        e.setAttribute ("justification", justification);
        e.setAttribute ("txtCol", colourText (theme.text));
        auto* font = e.createNewChildElement ("font");
        font->setAttribute ("name", SkinFace::regularFontResource);
        // The height comes from fontHeightFor for the em size at this scale and is written with
        // two decimals.
        font->setAttribute ("height", juce::String (art.fontHeightFor (emSize, false), 2));
    }

    /** A knob with its caption (drawn on the background) and its value below, centred in a unit of the section. */
    void knobUnit (juce::XmlElement& parent, const juce::String& name, const juce::String& parameter, float unitX,
                   float unitWidth, float sectionTop)
    {
        // Centres the knob in its unit. Cutoff's unit at 414, 96 wide, puts the knob at 414 + 20 =
        // 434 and y 432 + 80 = 512, with its value across the full unit width at 590.
        knob (parent, name, parameter, unitX + (unitWidth - knobSize) * 0.5f, sectionTop + knobRow);
        textDisplay (parent, name + "Value", parameter, {unitX, sectionTop + valueRow, unitWidth, 16.0f},
                     SkinArtwork::bodyText, "centred");
    }

    void toggle (juce::XmlElement& parent, const juce::String& name, const juce::String& parameter,
                 const juce::String& imageName, const juce::String& label, Rect r)
    {
        // The label and size matter only for the first toggle of an image name; the sixteen tap
        // input buttons share the strip drawn for the first one.
        toggle (parent, name, parameter, imageName, [=] { return art.toggleButton (label, r.getWidth(), r.getHeight()); }, r.getX(), r.getY());
    }

    void toggle (juce::XmlElement& parent, const juce::String& name, const juce::String& parameter,
                 const juce::String& imageName, const std::function<juce::Image()>& draw, float x, float y)
    {
        auto& e = element (parent, "ImgButton", name, x, y);

        // Buttons without a parameter (undo, redo, compare, padlock) are found by name and get no
        // param attribute.
        if (parameter.isNotEmpty())
            e.setAttribute ("param", parameter);

        // The toggle flag is the only difference from push below.
        e.setAttribute ("toggle", 1);
        e.setAttribute ("img", image (imageName, draw));
    }

    void push (juce::XmlElement& parent, const juce::String& name, const juce::String& parameter,
               const juce::String& imageName, const std::function<juce::Image()>& draw, float x, float y)
    {
        auto& e = element (parent, "ImgButton", name, x, y);

        if (parameter.isNotEmpty())
            e.setAttribute ("param", parameter);

        e.setAttribute ("img", image (imageName, draw));
    }

    /** A row of choices; the thumb of one segment makes a click land on the segment under the mouse. */
    void segments (juce::XmlElement& parent, const juce::String& name, const juce::String& parameter,
                   const juce::String& imageName, const juce::StringArray& labels, float x, float y, float segment)
    {
        auto& e = element (parent, "ImgSwitch", name, x, y);
        e.setAttribute ("param", parameter);
        // The strip is one row high. The thumb is one segment wide, so with four segments of 52 a
        // click 110 pixels in falls in the third segment.
        e.setAttribute ("img", image (imageName, [=] { return art.segmentedSwitch (labels, segment, rowHeight); }));
        e.setAttribute ("style", "Horizontal");
        e.setAttribute ("noDrag", 1);
        e.setAttribute ("thumb", px (segment));
    }

    juce::XmlElement& panel (juce::XmlElement& parent, const juce::String& name, Rect r, const juce::String& background)
    {
        auto& e = element (parent, "Panel", name, r.getX(), r.getY());

        if (background.isNotEmpty())
        {
            e.setAttribute ("background", background);
        }
        else
        {
            // Without a picture a panel fills itself with its background colour; these only group controls.
            e.setAttribute ("w", px (r.getWidth()));
            e.setAttribute ("h", px (r.getHeight()));
            // A fully transparent colour, so the main background shows through a panel that only
            // groups controls.
            e.setAttribute ("bkgCol", "00000000");
        }

        // Returns the panel's controls list. Children added to it are placed relative to the
        // panel's corner, as the tap buttons at columnPitch × tap and the time panel's rows less
        // 72 show.
        return *e.createNewChildElement ("controls");
    }

    //==========================================================================
    void addHeader (juce::XmlElement& c)
    {
        // Placed around the preset field (408 to 612): previous at 372, next at 620, SAVE at 660.
        push (c, "PresetPrevious", "Preset Previous", "images/preset_previous_2.png", [this] { return art.arrowButton (true, 28.0f); }, presetField.getX() - 36.0f, 18.0f);
        push (c, "PresetNext", "Preset Next", "images/preset_next_2.png", [this] { return art.arrowButton (false, 28.0f); }, presetField.getRight() + 8.0f, 18.0f);
        push (c, "PresetSave", "Preset Save", "images/preset_save_2.png", [this] { return art.pushButton ("SAVE", 56.0f, 28.0f); }, presetField.getRight() + 48.0f, 18.0f);

        // Undo and redo before the preset arrows; the A/B compare after SAVE, before QUALITY. The editor finds
        // them by name; none of them is a parameter.
        push (c, "Undo", {}, "images/undo_2.png", [this] { return art.historyButton (false, 28.0f); }, 292.0f, 18.0f);
        // Undo at 292 and redo at 324 sit left of the previous arrow at 372.
        push (c, "Redo", {}, "images/redo_2.png", [this] { return art.historyButton (true, 28.0f); }, 324.0f, 18.0f);
        // The compare switch at 732 and the copy button at 792 are both toggles with four-frame
        // strips and no parameter.
        toggle (c, "CompareSlot", {}, "images/compare_slot_4.png", [this] { return art.compareSwitch (52.0f, 28.0f); }, presetField.getRight() + 120.0f, 18.0f);
        toggle (c, "CompareCopy", {}, "images/compare_copy_4.png", [this] { return art.compareCopy (44.0f, 28.0f); }, presetField.getRight() + 180.0f, 18.0f);

        // The preset name sits 8 inside the drawn field on each side, hence the width less 16.
        auto& name = element (c, "PresetNameDisplay", "PresetName", presetField.getX() + 8.0f, 16.0f);
        name.setAttribute ("param", "Preset Name");
        name.setAttribute ("w", px (presetField.getWidth() - 16.0f));
        name.setAttribute ("h", px (32.0f));
        name.setAttribute ("justification", "centred");
        name.setAttribute ("txtCol", colourText (theme.text));
        auto* font = name.createNewChildElement ("font");
        font->setAttribute ("name", SkinFace::regularFontResource);
        font->setAttribute ("height", juce::String (art.fontHeightFor (SkinArtwork::bodyText, false), 2));

        auto& quality = element (c, "EnumDisplay", "ProcessingQuality", 944.0f, 18.0f);
        quality.setAttribute ("param", "Processing Quality");
        // Processing quality cycles through its four choices, shown by a four-frame pill strip.
        quality.setAttribute ("mode", "CyclicButton");
        quality.setAttribute ("img", image ("images/quality_4.png", [this] {
            return art.choicePill ({"Draft", "Normal", "High", "Ultra"}, 80.0f, 28.0f);
        }));

        auto& midi = element (c, "MultiStateButton", "MidiLearnButton", 1040.0f, 18.0f);
        // Two states, drawn from a two-frame strip named in its gfx child rather than an img
        // attribute.
        midi.setAttribute ("states", 2);
        midi.setAttribute ("style", "2D");
        auto* gfx = midi.createNewChildElement ("gfx");
        gfx->setAttribute ("resource", image ("images/midi_learn_2.png", [this] { return art.midiButton (72.0f, 28.0f); }));
        gfx->setAttribute ("framesNum", 2);

        // The gear is an animation image, not a button, and carries no parameter.
        auto& settings = element (c, "ImgAnim", "Settings", 1124.0f, 16.0f);
        settings.setAttribute ("img", image ("images/settings_2.png", [this] { return art.gear (32.0f); }));
    }

    void addSequencer (juce::XmlElement& c)
    {
        for (int tap = 0; tap < numTaps; ++tap)
        {
            // Each tap's LED is centred over its column at columnX + (48 − 16) / 2, so tap 1's LED
            // sits at 212. All sixteen share one two-frame strip.
            auto& led = element (c, "ImgAnim", "Tap" + juce::String (tap + 1) + "Audible", columnX (tap) + (columnWidth - 16.0f) * 0.5f, 114.0f);
            led.setAttribute ("img", image ("images/led_2.png", [this] { return art.led (16.0f); }));
        }

        // Frame k of the selector lights row 7 − k. Value 0 therefore lights RESONANCE at the
        // bottom and value 7 lights VOLUME at the top, matching editModes from its first entry to
        // its last.
        auto& mode = element (c, "ImgSwitch", "TapEditMode", 40.0f, mixerY);
        mode.setAttribute ("param", "Tap Edit Mode");
        mode.setAttribute ("img", image ("images/edit_mode_8.png", [this] {
            return art.verticalSelector ({"VOLUME", "DELAY", "FEEDBACK", "PANNING", "SPREAD", "FILTER", "CUTOFF", "RESONANCE"}, 140.0f, modeRow);
        }));
        mode.setAttribute ("style", "Vertical");
        mode.setAttribute ("noDrag", 1);
        mode.setAttribute ("thumb", px (modeRow));

        // All eight mixers share one place. Each gets the parameters "Tap 1 …" to "Tap 16 …" with
        // its suffix, and a width of mixerWidth(36) = 16 × 36 + 15 × 24 = 936, so the bars fall 60
        // apart.
        for (const auto& m : editModes)
        {
            auto& mixer = element (c, "ImgMixer", m.mixer, columnsX + barOffset, mixerY);
            mixer.setAttribute ("w", px (mixerWidth (barWidth)));
            mixer.setAttribute ("h", px (mixerHeight));
            mixer.setAttribute ("borderGaps", 0);
            mixer.setAttribute ("slider", image (m.image, [this, &m] { return mixerStrip (m); }));
            // The thumb comes from mixerThumb: one cell for the stepped modes, barThumb for the
            // bars.
            mixer.setAttribute ("thumb", px (mixerThumb (m)));
            auto* list = mixer.createNewChildElement ("parameters");

            for (int tap = 1; tap <= numTaps; ++tap)
                list->createNewChildElement ("param")->setAttribute ("name", "Tap " + juce::String (tap) + " " + m.parameter);
        }

        // The level meters come after the mixers so that they lie over them; they only show values.
        for (const auto* side : {"Left", "Right"})
        {
            // The left meter starts at the column's edge and the right one 6 + 36 + 2 = 44 into
            // it. Both are 4 wide, and mixerWidth(4) = 64 + 15 × 56 = 904 keeps them 60 apart.
            const bool left = juce::String (side) == "Left";
            auto& meters = element (c, "ImgMixer", juce::String ("TapLevel") + side,
                                    columnsX + (left ? 0.0f : barOffset + barWidth + 2.0f), mixerY);
            meters.setAttribute ("w", px (mixerWidth (meterWidth)));
            meters.setAttribute ("h", px (mixerHeight));
            meters.setAttribute ("readOnly", 1);
            meters.setAttribute ("slider", image ("images/tap_meter_51.png", [this] { return art.levelMeter (meterWidth, mixerHeight, 51, false); }));
            auto* list = meters.createNewChildElement ("parameters");

            for (int tap = 1; tap <= numTaps; ++tap)
                list->createNewChildElement ("param")->setAttribute ("name", "Tap " + juce::String (tap) + " Level " + side);
        }

        // A two-segment IN/OUT switch with 70 per segment.
        segments (c, "TapButtonsMode", "Tap Buttons Mode", "images/tap_buttons_mode_2.png", {"IN", "OUT"}, 40.0f, tapButtonsY, 70.0f);

        for (const auto* kind : {"Input", "Output"})
        {
            // Both panels take the same area, 948 wide (mixerWidth(48)). Each holds sixteen
            // toggles 60 apart, placed relative to the panel.
            const Rect area{columnsX, tapButtonsY, mixerWidth (columnWidth), rowHeight};
            auto& buttons = panel (c, juce::String ("Tap") + kind + "sPanel", area, {});
            const bool input = juce::String (kind) == "Input";

            for (int tap = 0; tap < numTaps; ++tap)
                toggle (buttons, "Tap" + juce::String (tap + 1) + kind, "Tap " + juce::String (tap + 1) + " " + kind,
                        input ? "images/tap_input_4.png" : "images/tap_output_4.png", input ? "IN" : "OUT",
                        {columnPitch * (float) tap, 0.0f, columnWidth, rowHeight});
        }
    }

    // Stepped mixers use one cell as the thumb: 224 / 16 = 14 for the sixteen delay multiples and
    // 224 / 5 = 44.8 for the five filter types. Bars use barThumb, the same value mixerBars is
    // given.
    static float mixerThumb (const EditMode& m)
    {
        const juce::String parameter (m.parameter);

        if (parameter == "Delay")
            return mixerHeight / 16.0f;

        if (parameter == "Filter Type")
            return mixerHeight / 5.0f;

        return barThumb;
    }

    // Chooses a strip by parameter: steps for Delay, cells with one lit for Filter Type, bars from
    // the bottom for Volume and Feedback (segmented), and bars from the centre for Panning and
    // every remaining mode.
    juce::Image mixerStrip (const EditMode& m) const
    {
        using Style = SkinArtwork::BarStyle;
        const juce::String parameter (m.parameter);

        if (parameter == "Delay")
        {
            juce::StringArray multiples;

            // Labels x1 to x16, bottom cell first.
            for (int i = 1; i <= 16; ++i)
                multiples.add ("x" + juce::String (i));

            return art.mixerSteps (barWidth, mixerHeight, multiples);
        }

        if (parameter == "Filter Type")
            return art.mixerChoices (barWidth, mixerHeight, {"OFF", "LP", "BP", "HP", "MST"});

        if (parameter == "Volume")
            return art.mixerBars (barWidth, mixerHeight, barThumb, Style::fromBottom, {}, {});

        if (parameter == "Feedback")
            return art.mixerBars (barWidth, mixerHeight, barThumb, Style::fromBottomSegmented, {}, {});

        if (parameter == "Panning")
            return art.mixerBars (barWidth, mixerHeight, barThumb, Style::fromCentre, "R", "L");

        // Resonance, Cutoff and Stereo Spread land here and share one centred strip with these top
        // and bottom marks.
        return art.mixerBars (barWidth, mixerHeight, barThumb, Style::fromCentre, "+", juce::String::fromUTF8 ("\xe2\x88\x92"));
    }

    void addTimeGrid (juce::XmlElement& c)
    {
        const auto top = timeCard.getY();
        // SYNC at 40 and TAP TEMPO at 124 sit on the control row, 432 + 40 = 472.
        toggle (c, "DelayTimeSync", "Delay Time Sync", "images/sync_4.png", "SYNC", {40.0f, top + controlRow, 72.0f, rowHeight});
        push (c, "TempoTap", "Tempo Tap", "images/tempo_tap_2.png", [this] { return art.pushButton ("TAP TEMPO", 96.0f, rowHeight); }, 124.0f, top + controlRow);

        // The free-time panel has its own background drawn at timePanel size. Inside it the
        // section rows shift up by 72, the panel's offset in the card.
        auto& freeTime = panel (c, "DelayTimePanel", timePanel, image ("images/panel_delay_time.png", [this] { return timePanelBackground (false); }));
        const float unit = 96.0f;
        // Centres a 96-wide unit in the 308-wide panel: (308 − 96) / 2 = 106, which puts the knob
        // at 126, 8 down, and the value at 86.
        const float unitX = (timePanel.getWidth() - unit) * 0.5f;
        knob (freeTime, "DelayTime", "Delay Time", unitX + (unit - knobSize) * 0.5f, knobRow - 72.0f);
        textDisplay (freeTime, "DelayTimeValue", "Delay Time", {unitX, valueRow - 72.0f, unit, 16.0f}, SkinArtwork::bodyText, "centred");

        auto& synced = panel (c, "DelaySyncTimePanel", timePanel, image ("images/panel_delay_sync_time.png", [this] { return timePanelBackground (true); }));
        // The synced panel takes the same rectangle. Both switches start at 92, right of the NOTE
        // and FEEL captions, and are 216 wide (4 × 54 and 3 × 72), ending at the panel's edge at
        // 308.
        segments (synced, "DelayTimeDuration", "Delay Time Duration", "images/note_duration_4.png", {"1/8", "1/16", "1/32", "1/64"}, 92.0f, 8.0f, 54.0f);
        segments (synced, "DelayTimeNoteScale", "Delay Time Note Scale", "images/note_scale_3.png", {"TRIPLET", "DOTTED", "FULL"}, 92.0f, 44.0f, 72.0f);
    }

    void addMasterFilter (juce::XmlElement& c)
    {
        const auto top = filterCard.getY();
        // Four segments of 52 from 396 make 208, inside the card's 380–664.
        segments (c, "MasterFilterType", "Master Filter Type", "images/filter_type_4.png", {"OFF", "LP", "BP", "HP"}, 396.0f, top + controlRow, 52.0f);
        knobUnit (c, "MasterFilterCutoff", "Master Filter Cutoff", 414.0f, 96.0f, top);
        knobUnit (c, "MasterFilterResonance", "Master Filter Resonance", 534.0f, 96.0f, top);
    }

    void addFeedback (juce::XmlElement& c)
    {
        const auto top = feedbackCard.getY();
        // Two 72-wide units side by side at 696 and 772, inside the card's 680–860.
        knobUnit (c, "MasterFeedback", "Master Feedback", 696.0f, 72.0f, top);
        knobUnit (c, "Shuffle", "Shuffle", 772.0f, 72.0f, top);
    }

    void addOutput (juce::XmlElement& c)
    {
        const auto top = outputCard.getY();
        toggle (c, "MuteDirect", "Mute Tap 1 Direct Signal", "images/mute_direct_4.png", "MUTE DRY", {892.0f, top + controlRow, 96.0f, rowHeight});
        // The FX unit is 132 wide at 892; the padlock sits beside the knob at 988, 74 below the
        // card's top.
        knobUnit (c, "FX", "FX", 892.0f, 132.0f, top);
        toggle (c, "FXPadLock", {}, "images/padlock_4.png", [this] { return art.padlock (20.0f); }, 988.0f, top + 74.0f);
        // The volume unit spans 1024–1108, followed by the meters at 1116 and 1128, each 8 wide
        // and sharing one 101-frame segmented strip.
        knobUnit (c, "OutputVolume", "Output Volume", 1024.0f, 84.0f, top);

        for (const auto* side : {"Left", "Right"})
        {
            auto& meter = element (c, "ImgAnim", juce::String (side) + "VUMeter", juce::String (side) == "Left" ? 1116.0f : 1128.0f, top + controlRow);
            meter.setAttribute ("img", image ("images/output_meter_101.png", [this] { return art.levelMeter (8.0f, 116.0f, 101, true); }));
        }
    }

    //==========================================================================
    // Backgrounds: everything that never changes is drawn once into the panels, captions included.

    juce::Image background (float w, float h, const std::function<void (juce::Graphics&)>& draw) const
    {
        // An RGB image with no alpha at the rounded pixel size. It is not cleared, so each drawer
        // fills all of it first.
        juce::Image image (juce::Image::RGB, px (w), px (h), false);
        juce::Graphics g (image);
        // Scales by the rounded size over the reference size on each axis, so drawing fills the
        // image exactly. A 104-high panel at scale 1.33 becomes 138 pixels and is drawn at 138 /
        // 104 ≈ 1.327.
        g.addTransform (juce::AffineTransform::scale ((float) image.getWidth() / w, (float) image.getHeight() / h));
        draw (g);
        return image;
    }

    void card (juce::Graphics& g, Rect r, const juce::String& title) const
    {
        juce::Path box;
        // Inset by half a pixel so the 1-pixel edge stroke stays inside r.
        box.addRoundedRectangle (r.reduced (0.5f), 8.0f);
        g.setColour (theme.card);
        g.fillPath (box);
        g.setColour (theme.cardEdge);
        g.strokePath (box, juce::PathStrokeType (1.0f));

        if (title.isNotEmpty())
            art.caption (g, title, {r.getX() + 16.0f, r.getY() + titleRow, r.getWidth() - 32.0f, 14.0f}, juce::Justification::centredLeft, theme.textDim);
    }

    void captionUnder (juce::Graphics& g, const juce::String& text, float unitX, float unitWidth, float sectionTop) const
    {
        // Drawn into the background at captionRow across the unit's width, using the same unit
        // positions that knobUnit places the knobs in.
        art.caption (g, text, {unitX, sectionTop + captionRow, unitWidth, 14.0f}, juce::Justification::centred, theme.textDim);
    }

    juce::Image mainBackground() const
    {
        // Drawn in reference coordinates for the whole window. Every fixed caption is drawn here,
        // so only the controls change at run time.
        return background ((float) SkinFace::referenceWidth, (float) SkinFace::referenceHeight, [this] (juce::Graphics& g) {
            g.fillAll (theme.window);

            // Header band: product, preset, settings.
            g.setColour (theme.card);
            g.fillRect (Rect (0.0f, 0.0f, (float) SkinFace::referenceWidth, headerHeight));
            g.setColour (theme.cardEdge);
            // A 1-pixel edge along the bottom of the header band.
            g.fillRect (Rect (0.0f, headerHeight - 1.0f, (float) SkinFace::referenceWidth, 1.0f));
            drawLogo (g);

            juce::Path field;
            field.addRoundedRectangle (presetField.reduced (0.5f), 4.0f);
            g.setColour (theme.control);
            g.fillPath (field);
            g.setColour (theme.cardEdge);
            g.strokePath (field, juce::PathStrokeType (1.0f));
            // QUALITY is right-aligned to end at 936, just left of the quality pill at 944.
            art.caption (g, "QUALITY", {864.0f, 18.0f, 72.0f, 28.0f}, juce::Justification::centredRight, theme.textDim);

            // The step sequencer.
            card (g, sequencerCard, {});
            art.caption (g, "TAP EDIT", {40.0f, 96.0f, 140.0f, 14.0f}, juce::Justification::centredLeft, theme.textDim);

            // Column numbers 1–16, centred over each column.
            for (int tap = 0; tap < numTaps; ++tap)
                art.caption (g, juce::String (tap + 1), {columnX (tap), 96.0f, columnWidth, 14.0f}, juce::Justification::centred, theme.textDim);

            card (g, timeCard, "TIME GRID");
            card (g, filterCard, "MASTER FILTER");
            captionUnder (g, "CUTOFF", 414.0f, 96.0f, filterCard.getY());
            captionUnder (g, "RESONANCE", 534.0f, 96.0f, filterCard.getY());
            card (g, feedbackCard, "FEEDBACK");
            captionUnder (g, "MASTER", 696.0f, 72.0f, feedbackCard.getY());
            captionUnder (g, "SHUFFLE", 772.0f, 72.0f, feedbackCard.getY());
            card (g, outputCard, "OUTPUT");
            captionUnder (g, "DRY / WET", 892.0f, 132.0f, outputCard.getY());
            captionUnder (g, "VOLUME", 1024.0f, 84.0f, outputCard.getY());
            // L and R sit over the two output meters at 1116 and 1128.
            art.caption (g, "L", {1110.0f, outputCard.getY() + valueRow, 20.0f, 16.0f}, juce::Justification::centred, theme.textDim);
            art.caption (g, "R", {1122.0f, outputCard.getY() + valueRow, 20.0f, 16.0f}, juce::Justification::centred, theme.textDim);
        });
    }

    void drawLogo (juce::Graphics& g) const
    {
        // Sixteen steps in a square, four of them lit: the taps on their grid.
        const float cell = 5.0f, gap = 1.5f;
        // Four cells of 5 with gaps of 1.5 make a mark 24.5 pixels square.
        const Rect mark{24.0f, 21.0f, 4 * cell + 3 * gap, 4 * cell + 3 * gap};

        for (int i = 0; i < 16; ++i)
        {
            const auto row = i / 4, column = i % 4;
            // Lit cells: column 0 in rows 1–3, columns 1 and 3 in row 3, and column 2 in rows 2–3.
            const bool lit = (column == 0 && row >= 1) || (column == 2 && row >= 2) || (column == 3 && row == 3) || (column == 1 && row == 3);
            g.setColour (lit ? theme.accent : theme.cardEdge);
            g.fillRoundedRectangle (mark.getX() + (float) column * (cell + gap), mark.getY() + (float) row * (cell + gap), cell, cell, 1.0f);
        }

        g.setColour (theme.text);
        auto title = art.font (SkinArtwork::titleText, true);
        // Spaces the title's letters slightly wider than the font does on its own.
        title.setExtraKerningFactor (0.08f);
        g.setFont (title);
        g.drawText ("BRIXOLAN", Rect (56.0f, 12.0f, 200.0f, 24.0f), juce::Justification::centredLeft, false);
        art.caption (g, "MULTITAP SEQUENCED DELAY", {56.0f, 34.0f, 220.0f, 14.0f}, juce::Justification::centredLeft, theme.textDim);
    }

    juce::Image timePanelBackground (bool synced) const
    {
        // Both time panels fill with the card colour, so they blend with the card behind them.
        return background (timePanel.getWidth(), timePanel.getHeight(), [this, synced] (juce::Graphics& g) {
            g.fillAll (theme.card);

            if (synced)
            {
                art.caption (g, "NOTE", {0.0f, 8.0f, 84.0f, rowHeight}, juce::Justification::centredLeft, theme.textDim);
                art.caption (g, "FEEL", {0.0f, 44.0f, 84.0f, rowHeight}, juce::Justification::centredLeft, theme.textDim);
                art.caption (g, "STEP FOLLOWS THE HOST TEMPO", {0.0f, 82.0f, timePanel.getWidth(), 14.0f}, juce::Justification::centredLeft, theme.textDim);
            }
            else
            {
                // Centred over the free-time knob's unit at 70, which is captionRow less the
                // panel's 72 offset.
                art.caption (g, "STEP TIME", {(timePanel.getWidth() - 96.0f) * 0.5f, captionRow - 72.0f, 96.0f, 14.0f}, juce::Justification::centred, theme.textDim);
            }
        });
    }
};
} // namespace

SkinFace::Skin SkinFace::build (const SkinTheme& theme, int width, const SkinArtwork::Fonts& fonts)
{
    // A fresh Builder for each call, so images from one skin never carry into another.
    return Builder (theme, width, fonts).build (width);
}

bool SkinFace::write (const Skin& skin, const FontFiles& fontFiles, const juce::File& folder, juce::String& error)
{
    // The whole folder is removed first, so no images from an earlier skin remain; anything else
    // in the folder is removed as well.
    if (!folder.deleteRecursively() || !folder.createDirectory())
    {
        error = "cannot make the folder " + folder.getFullPathName();
        return false;
    }

    juce::XmlElement::TextFormat format;
    // The document is written with CRLF line endings.
    format.newLineChars = "\r\n";

    if (!folder.getChildFile (documentName).replaceWithText (skin.document->toString (format)))
    {
        error = "cannot write the GUI document into " + folder.getFullPathName();
        return false;
    }

    // Names include a subfolder ("images/…"), so each image's parent folder is created before
    // writing. The first failed encode, folder creation or write stops the loop.
    for (const auto& [name, picture] : skin.images)
    {
        juce::MemoryOutputStream png;

        if (!juce::PNGImageFormat().writeImageToStream (picture, png) || !folder.getChildFile (name).getParentDirectory().createDirectory()
            || !folder.getChildFile (name).replaceWithData (png.getData(), png.getDataSize()))
        {
            error = "cannot write " + name;
            return false;
        }
    }

    // The two font files and the licence are copied next to the document under the resource names
    // the font elements refer to.
    const std::pair<juce::File, juce::String> fonts[] = {{fontFiles.regular, regularFontResource},
                                                         {fontFiles.bold, boldFontResource},
                                                         {fontFiles.licence, "fonts/DejaVu-LICENSE.txt"}};

    for (const auto& [source, resource] : fonts)
    {
        const auto target = folder.getChildFile (resource);

        if (!target.getParentDirectory().createDirectory() || !source.copyFileTo (target))
        {
            error = "cannot copy " + source.getFullPathName();
            return false;
        }
    }

    // Reached only after the document, every image and all three files have been written.
    return true;
}

/*
 * Composes a still picture of a skin by walking its GUI document from the root "Panel" element and
 * painting every visible control straight from the skin's images. render sizes the canvas and
 * hands it to a Composer, which holds the skin, the parameters and the meter levels for the whole
 * walk. Each panel paints its background first and then its "controls" children in document order,
 * so later children paint over earlier ones. Every control is reduced to one frame of an image
 * strip, whose frame count comes from the resource name through frameCountOf. Text displays and
 * mixers are the two exceptions.
 */
#include "SkinPreview.h"
#include "parameters/ParameterManager.h"
#include "parameters/ParameterTypes.h"

namespace
{
// Maps a justification name to juce::Justification flags by exact, case-sensitive match against
// the table. Any unknown or empty name falls back to 9, the table's "topLeft".
juce::Justification justificationFrom (const juce::String& name)
{
    static const std::pair<const char*, int> names[] = {
        {"left", 1},          {"right", 2},        {"horizontallyCentred", 4}, {"top", 8},        {"bottom", 16},
        {"verticallyCentred", 32}, {"horizontallyJustified", 64}, {"centred", 36}, {"centredLeft", 33},
        {"centredRight", 34}, {"centredTop", 12},  {"centredBottom", 20},      {"topLeft", 9},     {"topRight", 10},
        {"bottomLeft", 17},   {"bottomRight", 18}};

    for (const auto& [text, flags] : names)
        if (name == text)
            return flags;

    return 9;
}

// Keeps only the hex digits and reads them as one number, truncated to 32-bit ARGB, so "#ff112233"
// gives 0xff112233. A six-digit value leaves the top byte, the alpha, at zero.
juce::Colour colourFrom (const juce::String& text)
{
    return juce::Colour ((juce::uint32) text.retainCharacters ("0123456789abcdefABCDEF").getHexValue64());
}

class Composer
{
public:
    Composer (Skin& s, ParameterManager& p, const SkinPreview::Levels& l)
        : skin (s)
        , parameters (p)
        , levels (l)
    {
    }

    // The element's x and y are relative to the parent's origin. The resulting position becomes
    // the origin of its own children, so nested panels accumulate offsets.
    void panel (juce::Graphics& g, const juce::ValueTree& element, juce::Point<int> origin)
    {
        const auto position = origin + juce::Point<int> (intOf (element, "x"), intOf (element, "y"));
        const auto background = skin.getImage (element["background"].toString());

        if (background.isValid())
            g.drawImageAt (background, position.x, position.y);

        const auto controls = element.getChildWithName ("controls");

        for (const auto& child : controls)
            if (isShown (child))
                control (g, child, position);
    }

private:
    Skin& skin;
    ParameterManager& parameters;
    SkinPreview::Levels levels;

    static int intOf (const juce::ValueTree& e, const char* attribute) { return e[attribute].toString().getIntValue(); }

    Parameter* parameterOf (const juce::ValueTree& e) const
    {
        return e.hasProperty ("param") ? parameters.getParameter (e["param"].toString()) : nullptr;
    }

    Parameter* named (const juce::String& name) const { return parameters.getParameter (name); }

    // Scales the normalised edit mode back to one of eight steps, 0 to 7, which index the mixers
    // list in isShown; 0.2857 rounds to 2.
    int editMode() const { return juce::roundToInt (named ("Tap Edit Mode")->getNormalisedValue() * 7.0f); }

    /** The editor's rules for what it shows (tap panel rules of the product editor). */
    bool isShown (const juce::ValueTree& e) const
    {
        // Exactly one mixer is shown, the one whose position in this list equals editMode(). The
        // order must therefore match the edit mode's steps.
        static const juce::StringArray mixers{"ResonanceMixer", "CutoffMixer", "FilterTypeMixer", "StereoSpreadMixer",
                                              "PanningMixer", "FeedbackMixer", "DelayMixer", "VolumeMixer"};
        const auto name = e["name"].toString();

        if (const auto index = mixers.indexOf (name); index >= 0)
            return index == editMode();

        // The tap level meters are hidden only in edit mode 2, the filter type mixer's step.
        if (name == "TapLevelLeft" || name == "TapLevelRight")
            return editMode() != 2;

        // The outputs panel shows when the buttons mode is 1 and the inputs panel in every other
        // mode, so exactly one of the two is drawn.
        if (name == "TapInputsPanel" || name == "TapOutputsPanel")
            return (named ("Tap Buttons Mode")->getIntValue() == 1) == (name == "TapOutputsPanel");

        if (name == "DelayTimePanel" || name == "DelaySyncTimePanel")
            return named ("Delay Time Sync")->getBoolValue() == (name == "DelaySyncTimePanel");

        return true;
    }

    void frame (juce::Graphics& g, const juce::String& resource, int index, juce::Point<int> at, bool fromProportion = false, float proportion = 0.0f)
    {
        const auto image = skin.getImage (resource);

        if (!image.isValid())
            return;

        const auto frames = SkinPreview::frameCountOf (resource);
        const auto height = image.getHeight() / frames;

        // Rounds the proportion to the nearest frame. For a 101-frame knob at 0.5 this gives
        // floor(50 + 0.5) = 50. The clamp below also keeps explicit indices in range.
        if (fromProportion)
            index = (int) std::floor (juce::jlimit (0.0f, 1.0f, proportion) * (float) (frames - 1) + 0.5f);

        index = juce::jlimit (0, frames - 1, index);
        g.drawImage (image, at.x, at.y, image.getWidth(), height, 0, index * height, image.getWidth(), height);
    }

    void control (juce::Graphics& g, const juce::ValueTree& e, juce::Point<int> origin)
    {
        const auto tag = e.getType().toString();
        const auto at = origin + juce::Point<int> (intOf (e, "x"), intOf (e, "y"));
        const auto name = e["name"].toString();
        auto* parameter = parameterOf (e);
        const auto img = e["img"].toString();

        // A nested panel is passed the parent's origin, not this control's position, because panel
        // adds the element's own x and y itself.
        if (tag == "Panel")
            panel (g, e, origin);
        else if (tag == "ImgKnob" || tag == "ImgSwitch")
            frame (g, img, 0, at, true, parameter != nullptr ? parameter->getNormalisedValue() : 0.0f);
        else if (tag == "ImgButton")
            frame (g, img, button (e, parameter, img), at);
        else if (tag == "ImgAnim")
            frame (g, img, 0, at, true, animation (name, parameter));
        else if (tag == "EnumDisplay" && img.isNotEmpty())
            frame (g, img, parameter != nullptr ? parameter->getIntValue() : 0, at);
        else if (tag == "ImgMixer")
            mixer (g, e, at);
        else if (tag == "TextDisplay" || tag == "PresetNameDisplay")
            text (g, e, parameter, at);
        else if (tag == "MultiStateButton")
            frame (g, e.getChildWithName ("gfx")["resource"].toString(), 0, at);
    }

    // Non-toggle buttons always show frame 0. A toggle shows frame 2 when on if its strip has
    // three or more frames, otherwise frame 1. An on toggle_4 therefore shows frame 2.
    static int button (const juce::ValueTree& e, Parameter* parameter, const juce::String& img)
    {
        const bool on = parameter != nullptr && parameter->getBoolValue();

        if (!e["toggle"].toString().trim().getIntValue())
            return 0;

        return SkinPreview::frameCountOf (img) >= 3 ? (on ? 2 : 0) : (on ? 1 : 0);
    }

    float animation (const juce::String& name, Parameter* parameter) const
    {
        // Turns "Tap3Audible" into the parameter "Tap 3 Volume" and lights the LED fully when its
        // integer value is above 0, otherwise not at all.
        if (name.startsWith ("Tap") && name.endsWith ("Audible"))
            return named ("Tap " + name.fromFirstOccurrenceOf ("Tap", false, false).upToFirstOccurrenceOf ("Audible", false, false) + " Volume")->getIntValue() > 0 ? 1.0f : 0.0f;

        if (name == "LeftVUMeter")
            return levels.outputLeft;

        if (name == "RightVUMeter")
            return levels.outputRight;

        return parameter != nullptr ? parameter->getNormalisedValue() : 0.0f;
    }

    // Only "param" children whose names resolve to a parameter get a slider. Unknown names shrink
    // the count and spread the others wider.
    void mixer (juce::Graphics& g, const juce::ValueTree& e, juce::Point<int> at)
    {
        juce::Array<Parameter*> bound;

        for (const auto& item : e.getChildWithName ("parameters"))
            if (item.hasType ("param"))
                if (auto* p = parameters.getParameter (item["name"].toString()))
                    bound.add (p);

        const auto strip = e["slider"].toString();
        const auto image = skin.getImage (strip);

        if (bound.isEmpty() || !image.isValid())
            return;

        const auto width = (float) intOf (e, "w");
        const auto frameWidth = (float) image.getWidth();
        const auto count = (float) bound.size();
        const bool borderGaps = e["borderGaps"].toString().trim().getIntValue() != 0;
        // The free width is split evenly between the strips, with an extra gap at each end when
        // borderGaps is set. For w 200, eight 14-pixel strips and no border gaps, this gives (200
        // - 112) / 7 ≈ 12.57, so strip i sits at i × 26.57. With border gaps it gives 88 / 9 ≈
        // 9.78, and strip 0 starts at 9.78.
        const auto gap = bound.size() < 2 ? 0.0f : (width - count * frameWidth) / (count + (borderGaps ? 2.0f : 0.0f) - 1.0f);

        for (int i = 0; i < bound.size(); ++i)
        {
            const auto x = bound.size() < 2 ? 0 : juce::roundToInt ((borderGaps ? gap : 0.0f) + (float) i * (gap + frameWidth));
            frame (g, strip, 0, at + juce::Point<int> (x, 0), true, bound[i]->getNormalisedValue());
        }
    }

    void text (juce::Graphics& g, const juce::ValueTree& e, Parameter* parameter, juce::Point<int> at)
    {
        if (parameter == nullptr)
            return;

        const auto fontElement = e.getChildWithName ("font");
        // Without a font height the text is 13 pixels, without txtCol it is black, and without a
        // justification it is 33, the table's "centredLeft". Preset name displays show the
        // parameter's text, all others its display text.
        const auto height = fontElement.hasProperty ("height") ? (float) fontElement["height"].toString().getDoubleValue() : 13.0f;
        g.setFont (skin.getFont (fontElement["name"].toString()).withHeight (height));
        g.setColour (e.hasProperty ("txtCol") ? colourFrom (e["txtCol"].toString()) : juce::Colours::black);
        const auto shown = e.getType().toString() == "PresetNameDisplay" ? parameter->getText() : parameter->getDisplayText();
        const juce::Rectangle<int> area (at.x, at.y, intOf (e, "w"), intOf (e, "h"));
        g.drawText (shown, area, e.hasProperty ("justification") ? justificationFrom (e["justification"].toString()) : juce::Justification (33), false);
    }
};
} // namespace

// Takes the file name without folder or extension. "images/knob_101.png" gives "knob_101" and so
// 101 frames. "thumb.png", or a name ending in a digit but without "_", gives 1. A count of 0 is
// raised to 1.
int SkinPreview::frameCountOf (const juce::String& resourceName)
{
    const auto base = resourceName.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false);

    if (base.isEmpty() || !juce::CharacterFunctions::isDigit (base.getLastCharacter()) || !base.containsChar ('_'))
        return 1;

    return juce::jmax (1, base.fromLastOccurrenceOf ("_", false, false).getIntValue());
}

juce::Image SkinPreview::render (Skin& skin, ParameterManager& parameters, const Levels& levels, juce::String& error)
{
    // The first child named "Panel" is the root. Without one, the skin's own last error is
    // reported if it has one.
    const auto document = skin.openGuiDocument ({});
    const auto root = document.getChildWithName ("Panel");

    if (!root.isValid())
    {
        error = skin.getLastError().isNotEmpty() ? skin.getLastError() : juce::String ("the skin has no GUI document with a panel");
        return {};
    }

    const auto background = skin.getImage (root["background"].toString());
    // The canvas takes the background image's size when there is one, and the root's w and h only
    // otherwise.
    const auto width = background.isValid() ? background.getWidth() : root["w"].toString().getIntValue();
    const auto height = background.isValid() ? background.getHeight() : root["h"].toString().getIntValue();

    if (width <= 0 || height <= 0)
    {
        error = "the root panel has no size";
        return {};
    }

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    // The origin is the negative of the root's x and y, so once panel adds them back the root
    // lands at 0,0 on a canvas cleared to transparent.
    Composer (skin, parameters, levels).panel (g, root, {-root["x"].toString().getIntValue(), -root["y"].toString().getIntValue()});
    return image;
}

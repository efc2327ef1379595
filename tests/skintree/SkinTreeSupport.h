#pragma once

#include "gui/GuiTestSupport.h"
#include "packages/PackageTestSupport.h"
#include "parameters/ParameterManager.h"
#include "skin/PackageSkin.h"

namespace skintree
{
/** A PNG film strip of n frames of w x h; frame k is filled with a colour that encodes k + 1 in its red and green
    bytes, so a pixel tells which frame is shown. */
inline juce::MemoryBlock stripPng (int w, int h, int n)
{
    juce::Image image (juce::Image::ARGB, w, h * n, true);
    juce::Graphics g (image);

    for (int k = 0; k < n; ++k)
    {
        g.setColour (juce::Colour ((juce::uint8) ((k + 1) & 0xFF), (juce::uint8) ((k + 1) >> 8), (juce::uint8)0));
        g.fillRect (0, k * h, w, h);
    }

    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

/** The frame a pixel of a strip made by stripPng belongs to. */
inline int frameOfPixel (juce::Colour colour) { return colour.getRed() + 256 * colour.getGreen() - 1; }

/** A GUI document of the code's version around the given elements. */
inline juce::String document (const juce::String& body)
{
    return "<?xml version=\"1.0\"?>\n<PluginEditor gui_ver=\"" + juce::String::toHexString (Skin::getCodeGuiVersion())
           + "\" application=\"Brixolan\">" + body + "</PluginEditor>";
}

/** A small parameter set and a way to build trees from GUI documents inside signed test packages. */
struct SkinTreeTest : public guitest::GuiTest
{
    packagetest::TempFolder temp;
    ParameterManager parameters{nullptr, 0};
    FloatParameter* gain = nullptr;
    FloatParameter* pan = nullptr;
    IntParameter* mode = nullptr;
    BoolParameter* power = nullptr;
    std::unique_ptr<PackageSkin> skin;

    void SetUp() override
    {
        guitest::GuiTest::SetUp();
        gain = add (new FloatParameter (0, "Gain", 0.0f, 1.0f, 0.0f));
        pan = add (new FloatParameter (1, "Pan", -1.0f, 1.0f, 0.0f));
        mode = add (new IntParameter (2, "Mode", 0, 2, 0));
        power = add (new BoolParameter (3, "Power", 0));

        for (int i = 0; i < 8; ++i)
            add (new FloatParameter (10 + i, "Level " + juce::String (i + 1), 0.0f, 1.0f, 0.0f));
    }

    template <typename ParameterType>
    ParameterType* add (ParameterType* parameter)
    {
        EXPECT_TRUE (parameters.addParameter (parameter));
        return parameter;
    }

    /** A skin whose package holds the GUI document "Main.q7rgui" with the root panel, the images every test may
        use and any further entries. */
    PackageSkin& makeSkin (const juce::String& rootPanel, std::vector<PackageSigner::Entry> extra = {})
    {
        using packagetest::entry;
        std::vector<PackageSigner::Entry> entries{entry ("Main.q7rgui", document (rootPanel)),
                                                  entry ("knob_101.png", stripPng (40, 40, 101)),
                                                  entry ("knob_64.png", stripPng (40, 40, 64)),
                                                  entry ("knob_64x.png", stripPng (40, 40, 2)),
                                                  entry ("knob_0.png", stripPng (40, 40, 2)),
                                                  entry ("switch_4.png", stripPng (20, 30, 4)),
                                                  entry ("button_2.png", stripPng (30, 20, 2)),
                                                  entry ("button_4.png", stripPng (30, 20, 4)),
                                                  entry ("fader_101.png", stripPng (10, 60, 101)),
                                                  entry ("lamp_3.png", stripPng (10, 8, 3)),
                                                  entry ("thumb.png", stripPng (20, 10, 1)),
                                                  entry ("back.png", stripPng (300, 200, 1))};

        for (auto& e : extra)
            entries.push_back (e);

        const auto file = temp / (juce::Uuid().toString() + ".q7rskin");
        skin = std::make_unique<PackageSkin> (packagetest::writePackage (file, entries), parameters);
        return *skin;
    }

    /** The root panel built from a document whose root panel holds the given controls. */
    std::unique_ptr<juce::Component> buildControls (const juce::String& controls,
                                                    std::vector<PackageSigner::Entry> extra = {})
    {
        return makeSkin ("<Panel name=\"root\" w=\"400\" h=\"300\"><controls>" + controls + "</controls></Panel>",
                         std::move (extra))
            .createRoot ({});
    }

    template <typename ComponentType = juce::Component>
    ComponentType* find (const juce::String& name) const
    {
        return skin->findComponent<ComponentType> (name);
    }
};

/** A synthetic mouse event on a component at a position (its own coordinates). */
inline juce::MouseEvent mouseAt (juce::Component& component,
                                 juce::Point<float> position,
                                 juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier,
                                 juce::Point<float> downPosition = {-1.0f, -1.0f},
                                 bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             position,
                             modifiers,
                             0.0f,
                             0.0f,
                             0.0f,
                             0.0f,
                             0.0f,
                             &component,
                             &component,
                             now,
                             downPosition.x < 0.0f ? position : downPosition,
                             now,
                             1,
                             dragged);
}

/** Presses at one point, drags to another and releases, as the toolkit delivers it. */
inline void dragFromTo (juce::Component& component,
                        juce::Point<float> from,
                        juce::Point<float> to,
                        juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier)
{
    component.mouseDown (mouseAt (component, from, modifiers));
    component.mouseDrag (mouseAt (component, to, modifiers, from, true));
    component.mouseUp (mouseAt (component, to, modifiers, from, true));
}
/** A press and a release at one point. */
inline void click (juce::Component& component,
                   juce::Point<float> at,
                   juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier)
{
    component.mouseDown (mouseAt (component, at, modifiers));
    component.mouseUp (mouseAt (component, at, modifiers));
}
} // namespace skintree

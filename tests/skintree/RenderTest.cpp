/*
 * These tests build skin trees from GUI documents held in test packages and check what they
 * contain and how they paint. The first test builds a small panel. It renders the panel in both
 * themes, writes each render to a PNG for viewing, and checks chosen pixels against the parameter
 * values set beforehand. The second test walks every skin in the shipped skins folder. For each
 * one it checks that the root is a Panel as wide as the skin's size name and that named controls
 * exist with the types asked for. Skins of size 1180 are also rendered to files.
 */
#include "SkinTreeSupport.h"

#include "parameters/BrixolanParameterManager.h"
#include "skin/SkinsFolder.h"
#include "skin/widgets/ImgAnim.h"
#include "skin/widgets/ImgButton.h"
#include "skin/widgets/ImgKnob.h"
#include "skin/widgets/ImgMixer.h"
#include "skin/widgets/Panel.h"

using namespace skintree;

namespace
{
/** A knob strip whose frames show a pointer turning from -150 to +150 degrees. */
juce::MemoryBlock knobPng (int size, int frames)
{
    // The frames are stacked vertically, so frame k occupies rows k * size to (k + 1) * size - 1;
    // the final true clears the image to transparent before drawing.
    juce::Image image (juce::Image::ARGB, size, size * frames, true);
    juce::Graphics g (image);

    for (int k = 0; k < frames; ++k)
    {
        const juce::Rectangle<float> box (2.0f, (float)(k * size) + 2.0f, (float)size - 4.0f, (float)size - 4.0f);
        g.setColour (juce::Colour (0xFF3A3F46));
        g.fillEllipse (box);
        g.setColour (juce::Colour (0xFFE8A33D));
        // The angle is spread evenly over the frames, so with 61 frames frame 30 gets -150 + 300 *
        // 30 / 60 = 0 degrees.
        const auto angle = juce::degreesToRadians (-150.0f + 300.0f * (float)k / (float)(frames - 1));
        const auto centre = box.getCentre();
        // Using sin for x and -cos for y makes angle 0 point up, because screen y grows downward;
        // the pointer ends 3 pixels inside the dial's edge.
        g.drawLine (
            {centre, centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * (box.getWidth() / 2 - 3)},
            3.0f);
    }

    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}
} // namespace

TEST_F (SkinTreeTest, BuiltTreePaintsFramesAndDecorations)
{
    // At 0.5 the 61-frame dial should show frame 30, whose pointer stands straight up.
    gain->setNormalisedValue (0.5f, false);
    pan->setNormalisedValue (1.0f, false);
    // Mode spans 0..2, so 1 is the switch's middle position.
    mode->setIntValue (1, false);
    power->setBoolValue (true, false);

    // The dial strip comes in as an extra entry, while switch_4.png and button_2.png come from the
    // images makeSkin always adds. The knob named lost points at an image the package lacks, yet
    // the root must still be built.
    const auto root =
        makeSkin (
            "<Panel name=\"root\" w=\"420\" h=\"190\" bkgCol=\"FFD7D9DC\" header=\"Brixolan\""
            " border=\"2\" borderCol=\"FF2E3238\" textCol=\"FFFFFFFF\"><controls>"
            "<ImgKnob name=\"gain\" x=\"30\" y=\"50\" img=\"dial_61.png\" param=\"Gain\">"
            "<Container type=\"Label\" label=\"Gain\"/></ImgKnob>"
            "<ImgKnob name=\"pan\" x=\"130\" y=\"50\" img=\"dial_61.png\" param=\"Pan\">"
            "<Container type=\"CircularScale\" min=\"L\" max=\"R\" mid=\"C\" label=\"Pan\"/></ImgKnob>"
            "<ImgSwitch name=\"mode\" x=\"230\" y=\"50\" img=\"switch_4.png\" style=\"Vertical\""
            " imgHasExtraFrame=\"1\" param=\"Mode\"><Container type=\"LinearScale\" position=\"right\" scale=\"-.-\""
            " values=\"A;B;C\" padding=\"0;4;0;4\"/></ImgSwitch>"
            "<ImgButton name=\"power\" x=\"320\" y=\"60\" img=\"button_2.png\" toggle=\"1\" param=\"Power\">"
            "<Container type=\"Frame\" header=\"On\" border=\"2\" textCol=\"FF000000\""
            " bkgCol=\"FFB0B4BA\" borderCol=\"FF8A8F96\"/></ImgButton>"
            "<ImgKnob name=\"lost\" x=\"30\" y=\"120\" img=\"missing.png\"/>"
            "</controls></Panel>",
            {packagetest::entry ("dial_61.png", knobPng (48, 61))})
            .createRoot ({});
    ASSERT_NE (root, nullptr);
    guitest::Host host (420, 190);
    host.addAndMakeVisible (*root);
    // Queued messages run here so the controls settle before the first render.
    guitest::pumpMessages();

    for (auto themeName : {"Light", "Dark"})
    {
        theme->setTheme (themeName);
        const auto image = guitest::render (host);

        // Kept for looking at: build/test-output/skin-tree-<theme>.png.
        const auto file = juce::File (BRIXOLAN_TEST_BUILD_DIR)
                              .getChildFile ("test-output/skin-tree-" + juce::String (themeName) + ".png");
        file.getParentDirectory().createDirectory();
        // The old file is deleted first because a juce::FileOutputStream opened on an existing
        // file writes at its end.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);

        // The knob at 0.5 shows its middle frame: the pointer stands straight up.
        const auto gainKnob = host.getLocalArea (find ("gain"), find ("gain")->getLocalBounds());
        // The root sits at the host's origin, so the knob's host position equals its x and y
        // attributes.
        EXPECT_EQ (gainKnob.getPosition(), juce::Point<int> (30, 50));
        // With a 48-pixel knob the centre is at 24 and the pointer reaches up to about row 5, so
        // row 10 on the centre line lies on the pointer. Row 38 is below the centre, where only
        // the dial fill shows.
        EXPECT_EQ (image.getPixelAt (gainKnob.getCentreX(), gainKnob.getY() + 10), juce::Colour (0xFFE8A33D));
        EXPECT_EQ (image.getPixelAt (gainKnob.getCentreX(), gainKnob.getBottom() - 10), juce::Colour (0xFF3A3F46));

        // The switch in its middle position shows frame 1.
        const auto switchArea = host.getLocalArea (find ("mode"), find ("mode")->getLocalBounds());
        // The switch strip comes from stripPng, so the decoded frame number must match the mode
        // value 1.
        EXPECT_EQ (frameOfPixel (image.getPixelAt (switchArea.getCentreX(), switchArea.getCentreY())), 1);

        // Header band of the root panel.
        EXPECT_EQ (image.getPixelAt (200, 1), juce::Colour (0xFF2E3238));
    }
}

TEST_F (SkinTreeTest, ShippedSkinsBuildIntoTreesWithTheControlsTheEditorLooksUp)
{
    const juce::File skinsFolder (BRIXOLAN_TEST_SKINS_DIR);

    for (auto& id : SkinsFolder::findSkins (skinsFolder))
    {
        // Each failure is labelled with the skin's theme and size.
        SCOPED_TRACE ((id.theme + "/" + id.size).toStdString());
        BrixolanParameterManager product;
        product.loadDefinitions();
        PackageSkin shipped (SkinsFolder::getSkinFile (skinsFolder, id), product);
        auto root = shipped.createRoot ({});
        auto* panel = dynamic_cast<Panel*> (root.get());
        // If the root is not a Panel, the skin's last error is printed to explain why.
        ASSERT_NE (panel, nullptr) << shipped.getLastError();
        // The size part of the id is the panel width in pixels, so "1180" must yield a width of
        // 1180.
        EXPECT_EQ (panel->getWidth(), id.size.getIntValue());

        for (auto name : {"TapInputsPanel", "TapOutputsPanel", "DelayTimePanel", "DelaySyncTimePanel"})
            EXPECT_NE (shipped.findComponent<Panel> (name), nullptr) << name;

        for (auto name : {"PresetPrevious", "PresetNext", "PresetSave", "FXPadLock"})
            EXPECT_NE (shipped.findComponent<ImgButton> (name), nullptr) << name;

        for (auto name : {"TapLevelLeft", "VolumeMixer", "FeedbackMixer"})
            EXPECT_NE (shipped.findComponent<ImgMixer> (name), nullptr) << name;

        for (auto name : {"Settings", "LeftVUMeter", "Tap1Audible"})
            EXPECT_NE (shipped.findComponent<ImgAnim> (name), nullptr) << name;

        // Only the 1180 size of each theme is rendered to a file.
        if (id.size == "1180")
        {
            guitest::Host host (panel->getWidth(), panel->getHeight());
            host.addAndMakeVisible (*panel);
            guitest::pumpMessages();
            // createLegalFileName strips characters from the theme name that are not allowed in
            // file names.
            const auto file = juce::File (BRIXOLAN_TEST_BUILD_DIR)
                                  .getChildFile ("test-output/shipped-" + juce::File::createLegalFileName (id.theme)
                                                 + "-" + id.size + ".png");
            // Deleted first for the same reason as above: the stream would otherwise append to an
            // older render.
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (guitest::render (host), out);
        }
    }
}

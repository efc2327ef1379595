// What the editor leaves behind when its host window closes or its skin is replaced while the user is at it.
#include "EditorTestSupport.h"

#include "parameters/BrixolanParameterIndex.h"
#include "skin/look/GlobalGuiTheme.h"
#include "skin/widgets/ImgKnob.h"

#include <functional>

using namespace editortest;

namespace
{
/** The host's side: gesture begins and ends of every host parameter. */
struct HostGestureCounter : juce::AudioProcessorListener
{
    int began = 0, ended = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++began; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ended; }
};

class EditorWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        theme->setTheme ({});
        ScaledGUI::getInstance()->scale = 1.0f;
    }

    /** The skin's knob bound to the parameter, or null. */
    static ImgKnob* findKnob (juce::Component& root, int parameterIndex)
    {
        if (auto* knob = dynamic_cast<ImgKnob*> (&root))
            if (knob->getNumParameters() > 0 && knob->getParameter (0)->getIndex() == parameterIndex)
                return knob;

        for (auto* child : root.getChildren())
            if (auto* found = findKnob (*child, parameterIndex))
                return found;

        return nullptr;
    }

    /** Presses on the knob and drags it upwards, without letting go. */
    static void pressAndDrag (ImgKnob& knob)
    {
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        auto down = mouseEventOn (knob, left);
        knob.mouseDown (down);
        knob.mouseDrag (down.withNewPosition (down.position - juce::Point<float> (0.0f, 40.0f)));
    }

    juce::SharedResourcePointer<GlobalGuiTheme> theme;
};
} // namespace

TEST_F (EditorWindowTest, ClosingTheWindowOrChangingTheSkinInTheMiddleOfADragEndsTheGesture)
{
    ScratchPlugin scratch;
    HostGestureCounter host;
    scratch.getProcessor().addListener (&host);
    auto& editor = scratch.getEditor();
    auto* fx = scratch.getParameters().getParameter (BrixolanParameterIndex::fx);

    for (const bool closeWindow : {true, false})
    {
        SCOPED_TRACE (closeWindow ? "window closed" : "skin changed");
        scratch.openWindow();
        ASSERT_TRUE (scratch.waitForSkin());
        auto* knob = findKnob (*editor.getRootComponent(), BrixolanParameterIndex::fx);
        ASSERT_NE (knob, nullptr);
        host.began = host.ended = 0;

        pressAndDrag (*knob);
        ASSERT_EQ (host.began, 1);
        EXPECT_EQ (host.ended, 0);

        if (closeWindow)
        {
            scratch.closeWindow();
        }
        else
        {
            editor.setSkin ({"Dark", "1180"}, false, false, false);
            ASSERT_TRUE (scratch.waitForSkin());
            EXPECT_EQ (editor.getCurrentSkin().theme, "Dark");
            scratch.closeWindow();
        }

        EXPECT_EQ (host.ended, 1);
        EXPECT_FALSE (fx->isGestureActive());
    }

    scratch.getProcessor().removeListener (&host);
}

TEST_F (EditorWindowTest, ClosingTheWindowAnswersAHiddenKeepOrRevertQuestionWithRevert)
{
    ScratchPlugin scratch;
    auto& editor = scratch.getEditor();
    scratch.openWindow();
    ASSERT_TRUE (editor.getCurrentSkin().matches ({".", "1180"}));

    // A new size, asked about, and the window closes before anyone answers.
    editor.menuResult (BasePluginEditor::firstSizeId + 1);
    ASSERT_TRUE (scratch.waitForSkin());
    ASSERT_TRUE (pumpUntil ([&] { return editor.getSizeAlert() != nullptr; }));
    scratch.closeWindow();
    EXPECT_EQ (editor.getSizeAlert(), nullptr);
    ASSERT_TRUE (scratch.waitForSkin());
    EXPECT_TRUE (editor.getCurrentSkin().matches ({".", "1180"})) << "the previous size comes back";

    // The same for a system scale.
    scratch.openWindow();
    editor.menuResult (BasePluginEditor::firstScaleId + 4); // 200 %
    ASSERT_NE (editor.getScaleAlert(), nullptr);
    scratch.closeWindow();
    EXPECT_EQ (editor.getScaleAlert(), nullptr);
    EXPECT_FLOAT_EQ (editor.getSystemScale(), 1.0f);

    // The next window opens as the user left it before the question, and asks nothing.
    auto& window = scratch.openWindow();
    pump (100);
    EXPECT_EQ (editor.getSizeAlert(), nullptr);
    EXPECT_EQ (editor.getScaleAlert(), nullptr);
    EXPECT_EQ (window.getWidth(), 1180);
}

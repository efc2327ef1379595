#pragma once

#include "skin/widgets/ImgAnim.h"

/** A row of columns, one per parameter of its "parameters" list, that the user sets by sweeping the mouse
    across them: an invisible master slider over the columns turns the mouse height into a value, and every
    column the mouse passes gets it. With Alt held the value of the first column pressed is carried instead;
    with Command held only the pressed column follows the mouse.
*/
class ImgMixer : public juce::Component,
                 public ImageStrippable,
                 public ParameterController,
                 public AnimatedComponent,
                 public ContainedComponent,
                 public WidgetIcon
{
public:
    /** The master slider's look: the document's thumb size, nothing drawn. */
    class MasterSliderLF : public juce::LookAndFeel_V4
    {
    public:
        MasterSliderLF() = default;

        int getSliderThumbRadius (juce::Slider&) override { return thumbSize / 2; }
        void drawLinearSlider (
            juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle, juce::Slider&) override
        {
        }

        int thumbSize = 0;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterSliderLF)
    };

    /** The invisible slider over the columns; it hands its mouse events on to the mixer. */
    class MasterSlider : public juce::Slider
    {
    public:
        explicit MasterSlider (ImgMixer& owner);

        void mouseDown (const juce::MouseEvent& event) override;
        void mouseDrag (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;

    private:
        ImgMixer& mixer;
        Press mousePress;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterSlider)
    };

    ImgMixer (const juce::ValueTree& element, Skin& skin);
    ~ImgMixer() override;

    void parameterAdded (Parameter& parameter) override;
    void parameterValueChanged (Parameter& parameter) override;

    /** The column under a horizontal position in the mixer's coordinates. */
    int columnAt (float x) const;

    MasterSlider& getMasterSlider() noexcept { return masterSlider; }
    ImgAnim* getColumn (int index) const noexcept { return columns[index]; }
    ImgAnim* getDisplay (int index) const noexcept { return displays[index]; }

    void resized() override;

protected:
    bool stripLoaded (const juce::Identifier& attribute, const ImageStrip& strip) override;

private:
    void press (const juce::MouseEvent& event);
    void drag (const juce::MouseEvent& event);
    void release();
    void write (int column, float value);
    void updateSize();

    MasterSliderLF masterLookAndFeel;
    MasterSlider masterSlider{*this};
    juce::Image background;
    ImageStrip sliderStrip, displayStrip;
    bool borderGaps = false;
    bool hasDisplays = false;
    juce::OwnedArray<ImgAnim> columns, displays;

    int activeColumn = -1;
    bool sweeping = false;
    float sweepValue = 0.0f;
    Parameter* gestureParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImgMixer)
};

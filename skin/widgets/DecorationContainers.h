#pragma once

#include "skin/look/DefaultLookAndFeel.h"
#include "skin/widgets/ContainedComponent.h"
#include "skin/widgets/FrameComponent.h"

#include <array>

/** A frame with an optional header around the widget (the "Frame" decoration). */
class FrameContainer : public ContainedComponent::Container
{
public:
    FrameContainer (const juce::ValueTree& element, juce::Component& widget);

    juce::BorderSize<int> getInsets() const override { return frame.getFrameInsets(); }
    void resized() override;

    FrameComponent& getFrame() noexcept { return frame; }

private:
    FrameComponent frame;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameContainer)
};

//==============================================================================
/** A caption of one or more lines above, below, left or right of the widget (the "Label" decoration). */
class LabelContainer : public ContainedComponent::Container
{
public:
    /** The caption look: the GUI font, bold, 16 pixels, slightly narrowed. */
    class LF : public DefaultLookAndFeel
    {
    public:
        explicit LF (juce::Component& user);
        juce::Font getLabelFont (juce::Label&) override { return font; }

        /** The height of one caption line. */
        static constexpr int lineHeight = 16;

    private:
        juce::Font font;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LF)
    };

    /** The width of a caption beside the widget, and the least width of one above or below it. */
    static constexpr int sideWidth = 120;

    LabelContainer (const juce::ValueTree& element, juce::Component& widget);
    ~LabelContainer() override;

    /** The distance between widget and caption. */
    virtual int getLabelGap() const { return 4; }

    juce::BorderSize<int> getInsets() const override { return insets; }
    void updateLayout() override;
    void updateDecorationVisibility() override;

    juce::Label& getLabel() noexcept { return label; }

private:
    LF lookAndFeel{*this};
    int labelPosition = juce::Justification::centredBottom;
    int offset = 0;
    int lineCount = 0;
    juce::Label label;
    juce::BorderSize<int> insets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelContainer)
};

//==============================================================================
/** Up to 32 tick flags read from a pattern: one tick per character, long for "-", short for anything else. */
struct TickPattern
{
    explicit TickPattern (const juce::String& pattern);

    std::array<bool, 32> longTick{};
    int count = 0;
    bool hasLongTick = false;
};

/** A straight scale beside the widget: ticks, value texts, an optional background behind the widget and a
    caption (the "LinearScale" decoration). */
class LinearScaleContainer : public ContainedComponent::Container
{
public:
    LinearScaleContainer (const juce::ValueTree& element, juce::Component& widget);
    ~LinearScaleContainer() override;

    juce::BorderSize<int> getInsets() const override { return insets; }
    void updateLayout() override;
    void paintDecoration (juce::Graphics& g) override;
    void updateDecorationVisibility() override;

    juce::Rectangle<float> getTickBand() const noexcept { return band; }
    juce::Rectangle<float> getTextArea() const noexcept { return textArea; }
    juce::Label& getCaption() noexcept { return caption; }

private:
    bool isVerticalScale() const noexcept;

    TickPattern ticks;
    juce::StringArray values;
    float widestValue = 0.0f;
    juce::Colour textColour{0xFF000000};
    int position = juce::Justification::bottom;
    juce::BorderSize<int> padding, backgroundInset;
    juce::Colour backgroundColour;
    bool drawBackground = false;

    LabelContainer::LF lookAndFeel{*this};
    juce::Label caption;
    int captionLines = 0;
    float widestCaptionLine = 0.0f;

    juce::Rectangle<float> band, textArea;
    juce::Rectangle<int> widgetArea;
    juce::BorderSize<int> insets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearScaleContainer)
};

//==============================================================================
/** A ring of ticks around the widget with min, mid and max texts and a caption below (the "CircularScale"
    decoration). */
class CircularScaleContainer : public ContainedComponent::Container
{
public:
    CircularScaleContainer (const juce::ValueTree& element, juce::Component& widget);
    ~CircularScaleContainer() override;

    juce::BorderSize<int> getInsets() const override { return insets; }
    void updateLayout() override;
    void paintDecoration (juce::Graphics& g) override;
    void updateDecorationVisibility() override;

    /** The centre of the ring in the container's coordinates, and its radius. */
    juce::Point<float> getCentre() const noexcept { return centre; }
    float getRadius() const noexcept { return radius; }
    juce::Label& getCaption() noexcept { return caption; }

private:
    juce::String minText, midText, maxText;
    juce::Colour textColour{0xFF000000};
    TickPattern ticks;
    float startAngle = -150.0f;

    juce::Point<float> centre;
    float radius = 0.0f;
    juce::Rectangle<float> midBox, minBox, maxBox;

    LabelContainer::LF lookAndFeel{*this};
    juce::Label caption;
    int captionLines = 0;
    juce::BorderSize<int> insets;
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CircularScaleContainer)
};

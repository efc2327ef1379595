#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What the editor shows in its own area when no skin could be loaded: readable text saying what is wrong,
    and a "Retry" button that looks for skins again. It takes its parent's full size. */
class NoSkinNotice : public juce::Component
{
public:
    NoSkinNotice();

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    juce::TextButton& getRetryButton() noexcept { return retryButton; }
    std::function<void()> onRetry;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentSizeChanged() override;

    static const juce::Colour backgroundColour, textColour;

private:
    juce::Rectangle<int> getTextArea() const;

    juce::String text;
    juce::TextButton retryButton{"Retry"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoSkinNotice)
};

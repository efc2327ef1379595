#pragma once

#include "skin/look/GlobalGuiTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The frame of the framework's in-editor windows: a title bar with a title and a close button, a border,
    and a content area inside margins. Subclasses report their content size for fitToContent() and lay out
    their content inside getContentBounds().
*/
class WindowComponent : public juce::Component, public juce::Button::Listener, private GlobalGuiTheme::Listener
{
public:
    enum ColourIds
    {
        backgroundColourId = 0xF001000, // whole window
        frameColourId = 0xF001001,      // title bar and border
        titleTextColourId = 0xF006000   // title text, drawn on the title bar
    };

    /** Drawing of the frame, answered by the framework's look-and-feel. */
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;
        virtual void drawWindowFrame (juce::Graphics&, WindowComponent&) = 0;
        virtual juce::Font getWindowTitleFont (WindowComponent&) = 0;
    };

    static constexpr int minimumWidth = 250;
    static constexpr int minimumHeight = 80;
    static constexpr juce::uint32 closeButtonHoverColour = 0xFFFF6C00;

    explicit WindowComponent (const juce::String& title = {});
    ~WindowComponent() override;

    void setWindowTitle (const juce::String& title);
    juce::String getWindowTitle() const { return titleLabel.getText(); }

    void setTitleBarShown (bool shouldShow);
    bool isTitleBarShown() const noexcept { return titleBarShown; }
    void setCloseButtonShown (bool shouldShow);
    bool isCloseButtonShown() const noexcept { return closeButtonShown; }

    void setContentMargins (int top, int left, int bottom, int right);
    juce::BorderSize<int> getContentMargins() const noexcept { return margins; }
    void setBorderWidth (int width);
    int getBorderWidth() const noexcept { return borderWidth; }
    void setTitleBarHeight (int height);
    int getTitleBarHeight() const noexcept { return titleBarHeight; }

    /** Height above the content margins: the title bar when shown, else the border. */
    int getTopInset() const noexcept { return titleBarShown ? titleBarHeight : borderWidth; }
    juce::Rectangle<int> getContentBounds() const noexcept { return contentBounds; }

    /** Sizes the window around getContentSize(), never smaller than 250 x 80. */
    void fitToContent();
    virtual juce::Rectangle<int> getContentSize() { return {}; }

    /** Fills the window with the background colour, then the title bar and the border strips. */
    static void paintFrame (juce::Graphics&, const WindowComponent&, juce::Colour background, juce::Colour frame);

    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::DrawableButton& getCloseButton() noexcept { return closeButton; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void buttonClicked (juce::Button*) override;

protected:
    /** The close button's action; a plain window hides itself. */
    virtual void closeButtonPressed();

    /** The shared theme changed; subclasses that override it call this version too. */
    void themeChanged() override;
    GlobalGuiTheme& getTheme() noexcept { return *theme; }

private:
    void updateCloseButton();
    void updateTitleStyle();

    GlobalGuiTheme::Link theme{*this, *this};
    bool titleBarShown = true;
    bool closeButtonShown = true;
    juce::Label titleLabel;
    juce::DrawableButton closeButton{"CloseButton", juce::DrawableButton::ImageFitted};
    juce::BorderSize<int> margins{10, 10, 10, 10};
    int borderWidth = 3;
    int titleBarHeight = 34;
    juce::Rectangle<int> contentBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowComponent)
};

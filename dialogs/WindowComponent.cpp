/*
 * Draws a framed window with an optional title bar holding a title label and a close button, and
 * keeps a content rectangle inside the border and margins. Each setter that changes the geometry
 * calls resized(), which recomputes contentBounds and places the label and button. fitToContent()
 * inverts that arithmetic, so a window sized around getContentSize() gets exactly that size back
 * as its content bounds. Painting and the title font come from the look-and-feel when it
 * implements LookAndFeelMethods; otherwise they come from the shared theme. A theme change
 * rebuilds the close button images and the title style.
 */
#include "dialogs/WindowComponent.h"

#include "skin/look/GuiFonts.h"

WindowComponent::WindowComponent (const juce::String& title)
{
    // The label never takes clicks, so presses on the title text reach the window itself.
    titleLabel.setEditable (false);
    titleLabel.setInterceptsMouseClicks (false, false);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setText (title, juce::dontSendNotification);
    addAndMakeVisible (titleLabel);

    // Transparent backgrounds leave only the icon visible, and without focus the button never
    // takes keys from the editor.
    closeButton.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    closeButton.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    closeButton.setWantsKeyboardFocus (false);
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);

    // Both depend on the theme link and the title bar height, so they run once the child
    // components exist.
    updateCloseButton();
    updateTitleStyle();
}

WindowComponent::~WindowComponent()
{
    closeButton.removeListener (this);
}

void WindowComponent::setWindowTitle (const juce::String& title)
{
    titleLabel.setText (title, juce::dontSendNotification);
}

void WindowComponent::setTitleBarShown (bool shouldShow)
{
    // Returns early on an unchanged value to skip a needless relayout and repaint.
    if (titleBarShown == shouldShow)
        return;

    titleBarShown = shouldShow;
    resized();
    repaint();
}

void WindowComponent::setCloseButtonShown (bool shouldShow)
{
    if (closeButtonShown == shouldShow)
        return;

    closeButtonShown = shouldShow;
    // Only the layout changes, because the button's visibility is decided in resized().
    resized();
}

void WindowComponent::setContentMargins (int top, int left, int bottom, int right)
{
    margins = juce::BorderSize<int> (top, left, bottom, right);
    resized();
}

void WindowComponent::setBorderWidth (int width)
{
    borderWidth = width;
    resized();
    repaint();
}

void WindowComponent::setTitleBarHeight (int height)
{
    titleBarHeight = height;
    // The close button's edge indent depends on the bar height, so it is rebuilt before relayout.
    updateCloseButton();
    resized();
    repaint();
}

void WindowComponent::fitToContent()
{
    const auto content = getContentSize();
    // A negative border width counts as zero here.
    const auto border = juce::jmax (0, borderWidth);
    const auto width = content.getWidth() + 2 * border + margins.getLeftAndRight();
    // Example: content 400 x 200, border 3, margins 10 and a 34-pixel title bar give 400 + 6 + 20
    // = 426 by 200 + 34 + 3 + 20 = 257.
    const auto height = content.getHeight() + getTopInset() + border + margins.getTopAndBottom();

    setSize (juce::jmax (minimumWidth, width), juce::jmax (minimumHeight, height));
}

void WindowComponent::paintFrame (juce::Graphics& g,
                                  const WindowComponent& window,
                                  juce::Colour background,
                                  juce::Colour frame)
{
    const auto width = window.getWidth();
    const auto height = window.getHeight();
    const auto border = window.borderWidth;

    g.fillAll (background);
    g.setColour (frame);

    // The title bar is filled in the frame colour and also covers the top border strip.
    if (window.titleBarShown)
        g.fillRect (0, 0, width, window.titleBarHeight);

    if (border > 0)
    {
        g.fillRect (0, 0, border, height);
        g.fillRect (width - border, 0, border, height);
        g.fillRect (0, height - border, width, border);

        // Without a title bar the top strip has to be drawn on its own.
        if (!window.titleBarShown)
            g.fillRect (0, 0, width, border);
    }
}

void WindowComponent::paint (juce::Graphics& g)
{
    // A look-and-feel that implements LookAndFeelMethods draws the frame; otherwise the static
    // paintFrame uses two theme colours.
    if (auto* lf = dynamic_cast<LookAndFeelMethods*> (&getLookAndFeel()))
        lf->drawWindowFrame (g, *this);
    else
        paintFrame (g, *this, GlobalGuiTheme::getLightColour (9), GlobalGuiTheme::getLightColour (10));
}

void WindowComponent::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    // A zero-sized window is not laid out, which avoids negative content sizes before the first
    // setSize.
    if (width <= 0 || height <= 0)
        return;

    const auto top = getTopInset();
    // With the 426 x 257 window above, this gives x 13, y 44, width 400 and height 200, which is
    // the content size fitToContent started from.
    contentBounds = {borderWidth + margins.getLeft(),
                     top + margins.getTop(),
                     width - 2 * borderWidth - margins.getLeftAndRight(),
                     height - top - margins.getTop() - borderWidth - margins.getBottom()};

    const auto h = titleBarHeight;
    titleLabel.setVisible (titleBarShown);
    // With the default 34-pixel bar, the label sits at x 10, y 7, 20 pixels high, and leaves a bar
    // height's width free on each side.
    titleLabel.setBounds ((h - 14) / 2, (h - 20) / 2, width - 2 * h, 20);

    closeButton.setVisible (titleBarShown && closeButtonShown);
    // The button is a square as tall as the bar, flush with the right edge; it stays hidden unless
    // both flags are set.
    closeButton.setBounds (width - h, 0, h, h);
}

void WindowComponent::lookAndFeelChanged() { updateTitleStyle(); }

void WindowComponent::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
        closeButtonPressed();
}

void WindowComponent::closeButtonPressed() { setVisible (false); }

void WindowComponent::themeChanged()
{
    updateCloseButton();
    updateTitleStyle();
    repaint();
}

void WindowComponent::updateCloseButton()
{
    const auto& cross = theme->getIcon (GlobalGuiTheme::closeIcon);
    auto hover = cross.createCopy();
    // The hover image is a copy of the theme's cross with theme colour 1 replaced by the hover
    // colour.
    hover->replaceColour (theme->getColour (1), juce::Colour (closeButtonHoverColour));

    closeButton.setImages (&cross, hover.get());
    // Example: a 34-pixel bar gives an indent of (34 - 14) / 2 = 10; bars shorter than 14 pixels
    // give 0.
    closeButton.setEdgeIndent (juce::jmax (0, (titleBarHeight - 14) / 2));
}

void WindowComponent::updateTitleStyle()
{
    auto& lf = getLookAndFeel();

    if (auto* methods = dynamic_cast<LookAndFeelMethods*> (&lf))
        titleLabel.setFont (methods->getWindowTitleFont (*this));
    else
        titleLabel.setFont (GuiFonts::getFont (16.0f, true));

    // The title is white unless the look-and-feel defines titleTextColourId.
    titleLabel.setColour (juce::Label::textColourId,
                          lf.isColourSpecified (titleTextColourId) ? lf.findColour (titleTextColourId)
                                                                   : juce::Colours::white);
}

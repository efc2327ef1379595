#pragma once

#include "BrowserScene.h"
#include "dialogs/AlertWindow.h"
#include "dialogs/FrontWindow.h"
#include "dialogs/InputTextWindow.h"
#include "dialogs/ModalComponent.h"
#include "dialogs/PopupMenuEx.h"
#include "dialogs/TimeLimitedAlert.h"
#include "skin/look/DefaultLookAndFeel.h"
#include "skin/widgets/HorizontalLine.h"
#include "skin/widgets/Icon.h"
#include "skin/widgets/MultiLineText.h"
#include "skin/widgets/TextEditorEx.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The gallery's stand-in for the editor: a host of front windows and modal components with buttons that
    open every dialog and menu, a few framework widgets, and a theme switch. */
class GalleryComponent : public juce::Component,
                         public FrontWindow,
                         public FrontWindow::Callback,
                         public ModalComponent::Desktop,
                         public Q7R::AlertWindow::Caller,
                         public PopupMenuEx::Listener,
                         private GlobalGuiTheme::Listener
{
public:
    GalleryComponent();
    ~GalleryComponent() override;

    /** Opens one of the gallery's scenes by name ("message", "confirm", "choice", "countdown", "name",
        "name-error", "name-filter", "menu", "submenu", "panel", "frame", "widgets", "skin", "browser",
        "browser-tags", "browser-save", "browser-inline"). False for an unknown name. */
    bool openScene (const juce::String& name);
    static juce::StringArray getSceneNames();

    void setTheme (const juce::String& name);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Rectangle<int> getDesktopArea() override { return getLocalBounds(); }
    void alertClosed (Q7R::AlertWindow* window, int result) override;
    void frontWindowClosed (juce::Component* window, juce::Component* caller) override;
    void itemChosen (PopupMenuEx& menu, int id, const juce::String& text) override;
    void menuDismissed (PopupMenuEx& menu) override;

private:
    class InfoPanel;

    void themeChanged() override;
    void setStatus (const juce::String& text);
    void showMenu (bool openSubMenu);
    /** The preset browser over the gallery: plain, editing the tags of two presets, or asking to overwrite. */
    void openBrowserScene (const juce::String& name);
    std::unique_ptr<PopupMenuEx> buildMenu();

    juce::SharedResourcePointer<GlobalGuiTheme> theme;
    DefaultLookAndFeel lookAndFeel;

    juce::OwnedArray<juce::TextButton> sceneButtons;
    juce::TextButton themeButton{"Dark theme"};
    juce::Label status;

    // Framework widgets, to be seen in both themes.
    MultiLineText sampleText;
    TextEditorEx sampleEditor;
    HorizontalLine sampleLine;
    Icon sampleIcon;
    juce::Slider sampleSlider{juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight};
    juce::TextButton sampleToggle{"Toggle"};
    juce::TextButton disabledButton{"Disabled"};

    // At most one window of each purpose; a new one replaces the previous one.
    std::unique_ptr<Q7R::AlertWindow> alert;
    std::unique_ptr<PopupMenuEx> menu;
    std::unique_ptr<juce::Component> panel;
    std::unique_ptr<WindowComponent> frame;
    std::unique_ptr<WindowComponent> skinWindow;
    std::unique_ptr<BrowserScene> browserScene;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GalleryComponent)
};

/*
 * Runs the gallery as a JUCE application. It reads the command-line options and then either prints
 * the scene names and quits, or builds a GalleryComponent with the requested scale and theme. That
 * component goes into a main window that owns it, and the requested scene opens once the window is
 * showing. A plain pointer to the content is kept for that deferred call. The program ends through
 * systemRequestedQuit, reached from the close button or the --quit-after timer.
 */
#include "GalleryComponent.h"

#include "skin/ScaledGUI.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** brixolan-gallery [--theme Light|Dark] [--scene NAME] [--scale FACTOR] [--quit-after MS] [--list-scenes] */
class GalleryApplication : public juce::JUCEApplication, private juce::Timer
{
public:
    const juce::String getApplicationName() override { return "Brixolan GUI gallery"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override
    {
        // Whitespace splits the tokens, but quoted text stays one token, which valueOf then
        // unquotes.
        const auto args = juce::StringArray::fromTokens (commandLine, true);
        const auto valueOf = [&] (const char* option)
        {
            const auto index = args.indexOf (option);
            // The value is the token after the option; an option given last reads past the end,
            // where StringArray yields an empty string.
            return index >= 0 ? args[index + 1].unquoted() : juce::String();
        };

        if (args.contains ("--list-scenes"))
        {
            for (const auto& name : GalleryComponent::getSceneNames())
                std::cout << name << std::endl;

            quit();
            return;
        }

        // An out-of-range factor is clamped, so "--scale 8" gives 4, and non-numeric text, read as
        // 0, gives 0.5.
        if (const auto scale = valueOf ("--scale"); scale.isNotEmpty())
            ScaledGUI::getInstance()->scale = juce::jlimit (0.5f, 4.0f, scale.getFloatValue());

        auto gallery = std::make_unique<GalleryComponent>();
        gallery->setTheme (valueOf ("--theme"));
        scene = valueOf ("--scene");

        if (scene.isNotEmpty() && !GalleryComponent::getSceneNames().contains (scene))
        {
            std::cerr << "unknown scene: " << scene << std::endl;
            setApplicationReturnValue (1);
            quit();
            return;
        }

        // The pointer must be taken before release() empties the unique_ptr.
        galleryComponent = gallery.get();
        window = std::make_unique<MainWindow> (getApplicationName());
        window->setUsingNativeTitleBar (false);
        window->setContentOwned (gallery.release(), true);
        window->setTopLeftPosition (0, 0);
        window->setVisible (true);

        // The scene opens once the window is on screen.
        juce::MessageManager::callAsync (
            [this]
            {
                if (galleryComponent != nullptr && scene.isNotEmpty())
                    galleryComponent->openScene (scene);
            });

        if (const auto ms = valueOf ("--quit-after").getIntValue(); ms > 0)
            startTimer (ms);
    }

    void shutdown() override { window.reset(); }
    void systemRequestedQuit() override { quit(); }

private:
    void timerCallback() override { systemRequestedQuit(); }

    /** The main window; closing it ends the program. */
    struct MainWindow : juce::DocumentWindow
    {
        explicit MainWindow (const juce::String& name)
            : DocumentWindow (name, juce::Colours::black, DocumentWindow::closeButton)
        {
        }
        void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
    };

    std::unique_ptr<MainWindow> window;
    GalleryComponent* galleryComponent = nullptr;
    juce::String scene;
};

START_JUCE_APPLICATION (GalleryApplication)

/*
 * Fixture for the browser tests. SetUp resets the shared theme and GUI scale and starts the
 * plug-in. openBrowser builds a ContentBrowser that fills a 1000 by 600 host, and the helpers look
 * items up by name in its results list.
 */
#pragma once

#include "content/ContentTestSupport.h"
#include "gui/GuiTestSupport.h"

#include "browser/ContentBrowser.h"

namespace browsertest
{
/** A started plug-in in scratch data folders and its preset browser inside a host of front windows. */
struct BrowserFixture : public contenttest::PluginFixture
{
    juce::SharedResourcePointer<GlobalGuiTheme> theme;
    std::unique_ptr<guitest::Host> host;
    std::unique_ptr<ContentBrowser> browser;

    void SetUp() override
    {
        // Theme and scale are shared between tests, so each test starts from the default theme and
        // a scale of 1.
        theme->setTheme ({});
        ScaledGUI::getInstance()->scale = 1.0f;
        start();
    }

    void TearDown() override
    {
        // The browser is destroyed first, while the host it is shown in still exists, and then
        // queued messages are pumped.
        browser.reset();
        host.reset();
        guitest::pumpMessages();
    }

    void writeUserPreset (const juce::String& name, const juce::String& tags = {}, const juce::String& author = "Tester")
    {
        userFolder().getChildFile (name + ".bxprs").replaceWithText (contenttest::presetText (tags, {}, author));
    }

    /** Creates the browser (which reads the sources) and shows it in place. */
    ContentBrowser& openBrowser()
    {
        host = std::make_unique<guitest::Host> (1000, 600);
        browser = std::make_unique<ContentBrowser> (plugin(), 0, ContentBrowser::Resources{});
        host->addAndMakeVisible (*browser);
        browser->setBounds (host->getLocalBounds());
        return *browser;
    }

    ResultsList& results() const { return browser->getResults(); }

    ContentItem* listed (const juce::String& name) const
    {
        for (auto* item : results().getItems())
            if (item->name == name)
                return item;

        // This is a non-fatal failure: the test goes on and the caller gets null.
        ADD_FAILURE() << name << " is not listed";
        return nullptr;
    }

    juce::StringArray listedNames() const { return namesOf (results().getItems()); }

    juce::String currentName() const
    {
        auto* item = results().getCurrentItem();
        return item != nullptr ? item->name : juce::String();
    }
};
} // namespace browsertest

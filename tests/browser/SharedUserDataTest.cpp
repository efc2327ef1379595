// Two instances of the plug-in over the same data folders, as in a DAW project with the delay on two tracks: each
// edits the user's data from the copy it read earlier, and neither may wipe what the other wrote.
#include "BrowserTestSupport.h"

#include "presets/FilterDesign.h"
#include "presets/UserDataFiles.h"

using browsertest::BrowserFixture;

namespace
{
std::set<juce::String> marksIn (const juce::File& file)
{
    std::set<juce::String> names;

    if (auto xml = UserDataFiles::readXmlFile (file))
        UserDataFiles::parseAttributes (*xml, names);

    return names;
}
} // namespace

struct SharedUserDataTest : public BrowserFixture
{
    void SetUp() override
    {
        BrowserFixture::SetUp();
        writeFactoryPackage ({packagetest::entry ("Hall.bxprs", contenttest::presetText ("Echo")),
                              packagetest::entry ("Cave.bxprs", contenttest::presetText ("Long"))});
        writeUserPreset ("One");
        writeUserPreset ("Two");
        processor.reset();
        start();
        second = std::make_unique<PluginAudioProcessor>();

        // Both read the stores before either writes.
        for (auto* plugin : {&this->plugin(), &second->getPlugin()})
            for (auto* name : {"User", "Factory"})
                plugin->getContentSource (name)->refresh (false);
    }

    void TearDown() override
    {
        secondBrowser.reset();
        BrowserFixture::TearDown();
        second.reset();
    }

    ContentSource& otherUser() const { return *second->getPlugin().getContentSource ("User"); }
    ContentSource& otherFactory() const { return *second->getPlugin().getContentSource ("Factory"); }

    std::unique_ptr<PluginAudioProcessor> second;
    std::unique_ptr<ContentBrowser> secondBrowser;
};

TEST_F (SharedUserDataTest, FavouritesAndFactoryTagsOfBothInstancesSurvive)
{
    ASSERT_TRUE (user().setFavourite (*user().findItem ("One"), true));
    ASSERT_TRUE (otherUser().setFavourite (*otherUser().findItem ("Two"), true));
    ASSERT_TRUE (factory()->setItemTags ("Hall", {"Echo", "Mine"}));
    ASSERT_TRUE (otherFactory().setItemTags ("Cave", {"Long", "Theirs"}));
    guitest::pumpMessages(); // the stores are written asynchronously

    const auto settings = ContentSource::getSettingsFolder (plugin());
    EXPECT_EQ (marksIn (settings.getChildFile ("User.favorites")), (std::set<juce::String>{"One", "Two"}));

    // Each instance sees the other's edits at its next refresh, and a later edit keeps them.
    user().refresh (false);
    factory()->refresh (false);
    EXPECT_TRUE (user().findItem ("Two")->favourite);
    EXPECT_EQ (factory()->findItem ("Cave")->tags, juce::StringArray ({"Long", "Theirs"}));

    ASSERT_TRUE (otherUser().setFavourite (*otherUser().findItem ("Two"), false));
    guitest::pumpMessages();
    EXPECT_EQ (marksIn (settings.getChildFile ("User.favorites")), (std::set<juce::String>{"One"}));

    otherFactory().refresh (false);
    EXPECT_EQ (otherFactory().getUserTagging().getTags ("Hall"), juce::StringArray ({"Mine"}));
    EXPECT_EQ (otherFactory().getUserTagging().getTags ("Cave"), juce::StringArray ({"Theirs"}));
}

TEST_F (SharedUserDataTest, FilterGroupsAddedByBothInstancesSurvive)
{
    openBrowser();
    secondBrowser = std::make_unique<ContentBrowser> (second->getPlugin(), 0, ContentBrowser::Resources{});
    host->addAndMakeVisible (*secondBrowser);
    secondBrowser->setBounds (host->getLocalBounds());

    const auto addGroup = [] (ContentBrowser& b, const juce::String& name)
    {
        auto& filter = b.getFiltersEditor().getFilterComp();
        filter.addGroup();
        auto* window = filter.getNameWindow (FilterComp::newGroupWindow);
        ASSERT_NE (window, nullptr);
        window->getEditor().setText (name, true);
        window->pressButton (Q7R::AlertWindow::okId);
        guitest::pumpMessages();
    };

    addGroup (*browser, "Mine");
    addGroup (*secondBrowser, "Theirs"); // its copy of the design was read before "Mine" was written

    const auto names = [] (const FilterDesign& design)
    {
        juce::StringArray result;

        for (auto& group : design.groups)
            result.add (group.name);

        return result;
    };

    const auto file = userFolder().getChildFile ("User.filter");
    EXPECT_EQ (names (FilterDesign::fromFile (file)), juce::StringArray ({"Theirs", "Mine"}));

    // The first instance shows the other's group after its next refresh, and its own later edits keep it.
    browser->refresh();
    EXPECT_EQ (names (browser->getFiltersEditor().getUserDesign()), juce::StringArray ({"Theirs", "Mine"}));
    addGroup (*browser, "Third");
    EXPECT_EQ (names (FilterDesign::fromFile (file)).size(), 3);

    // Both adding a group of the same name make one group with the tags of both.
    const auto mine = FilterDesign::merge ({}, {{}, {{"Shared", {"A"}, false}}}, {{}, {{"Shared", {"B"}, false}}});
    ASSERT_EQ (mine.groups.size(), 1u);
    EXPECT_EQ (mine.groups[0].tags, juce::StringArray ({"A", "B"}));
}

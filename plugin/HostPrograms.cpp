/*
 * Turns the factory presets into the host's program list and makes sure a chosen program loads
 * only on the message thread. The constructor puts the factory default state's preset first and
 * then the factory library's item names, sorted. select loads the program at once on the message
 * thread; from any other thread it stores the index in pending, and the 50 ms timer loads it
 * through loadPendingChoice.
 */
#include "plugin/HostPrograms.h"

#include "core/XmlInput.h"
#include "plugin/BasePlugin.h"
#include "presets/ContentSource.h"

#include <algorithm>

HostPrograms::HostPrograms (BasePlugin& owner)
    : plugin (owner)
{
    const auto [text, size] = plugin.getEmbeddedDefaultState();

    // With no embedded state, or one that fails to parse, factoryDefault keeps its constructed
    // values, but its name is still added as program 0.
    if (text != nullptr && size > 0)
        if (auto state = XmlInput::parseText (juce::String::fromUTF8 (text, size)))
            if (auto* holder = state->getChildByName ("ParametersState"))
                factoryDefault.readFromXml (holder->getChildByName ("Preset"), plugin.getParameterManager(), false);

    names.add (factoryDefault.getName());

    if (auto* factory = plugin.getContentSource ("Factory"))
    {
        auto items = factory->getItems();
        // The browser's order, the one its arrows step through.
        std::stable_sort (items.begin(),
                          items.end(),
                          [] (const ContentItem* a, const ContentItem* b)
                          { return a->name.compareNatural (b->name) < 0; });

        for (auto* item : items)
            names.add (item->name);
    }

    startTimer (50);
}

HostPrograms::~HostPrograms() { stopTimer(); }

int HostPrograms::getCurrent() const
{
    if (const auto waiting = pending.load(); waiting >= 0)
        return waiting;

    if (const auto* preset = plugin.getCurrentPreset (0))
        return juce::jmax (0, names.indexOf (preset->getName().trimCharactersAtStart ("*")));

    return 0;
}

void HostPrograms::select (int index)
{
    if (!juce::isPositiveAndBelow (index, names.size()))
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        pending.store (-1);
        load (index);
    }
    else
    {
        pending.store (index);
    }
}

void HostPrograms::loadPendingChoice()
{
    // exchange reads and clears the index in one step, so each stored choice is loaded at most
    // once.
    const auto index = pending.exchange (-1);

    if (index >= 0)
        load (index);
}

void HostPrograms::load (int index)
{
    if (index == 0)
        plugin.loadPreset (&factoryDefault, 0, true);
    else if (auto* factory = plugin.getContentSource ("Factory"))
        factory->loadItemNamed (names[index]);
}

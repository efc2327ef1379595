#pragma once

#include "skin/widgets/WidgetIcon.h"

class Skin;

/** Hosts the first "Panel" of another GUI document of the same skin ("source" without its extension) and takes
    that panel's size; without one it shows a placeholder inside a black outline. A document that is already
    being built further up (an inclusion cycle) is not built again: it gets the placeholder too.
*/
class Include : public juce::Component, public WidgetIcon
{
public:
    Include (const juce::ValueTree& element, Skin& skin);
    ~Include() override;

    /** The included panel, or none. */
    juce::Component* getContent() const noexcept { return content.get(); }

    void paintOverChildren (juce::Graphics& g) override;

private:
    std::unique_ptr<juce::Component> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Include)
};

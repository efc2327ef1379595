#pragma once

#include "skin/widgets/ContainedComponent.h"
#include "skin/widgets/ImageStrip.h"
#include "skin/widgets/ParameterController.h"
#include "skin/widgets/WidgetIcon.h"

/** An image strip that shows its parameter's normalised value as a frame (a meter, a lamp, a picture that
    follows a setting). It only displays: it accepts any parameter and never writes.
*/
class ImgAnim : public juce::Component,
                public ImageStripComponent,
                public ParameterController,
                public ContainedComponent,
                public WidgetIcon
{
public:
    ImgAnim (const juce::ValueTree& element, Skin& skin);
    /** An unbound animation over a given strip (the columns of a mixer). */
    ImgAnim (const juce::String& name, const ImageStrip& strip);

    void parameterValueChanged (Parameter& parameter) override;
    void paint (juce::Graphics& g) override;

protected:
    void imageChanged() override;
    void frameChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImgAnim)
};

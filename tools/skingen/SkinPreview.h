#pragma once

#include "skin/Skin.h"

class ParameterManager;

/** A picture of a skin as the editor shows it, made without building its components: every image of the GUI
    document is drawn at its document position with the frame that the parameters' current values select, text
    displays show their parameter's text in their font, and the panels and mixers that the editor hides for the
    current edit mode, tap buttons mode and sync setting are left out. A person can judge a face from it before
    (or without) the component factory; the tests use it to check the face's size.
*/
namespace SkinPreview
{
struct Levels
{
    float outputLeft = 0.0f, outputRight = 0.0f; // what the output meters show
};

/** The skin's first GUI document composed into one image the size of its root panel; an invalid image (and the
    reason) when the document does not load. */
juce::Image render (Skin& skin, ParameterManager& parameters, const Levels& levels, juce::String& error);

/** The frame count a strip's resource name gives: the number after the last "_" of the file name without
    extension, when the name ends with a digit; otherwise 1. */
int frameCountOf (const juce::String& resourceName);
} // namespace SkinPreview

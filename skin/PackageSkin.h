#pragma once

#include "skin/Skin.h"
#include "core/SignedPackage.h"

/** A skin read from a signed skin package (".q7rskin").

    The package is opened on the first request for a resource and kept open until the skin is destroyed; a
    skin object that is never asked for anything costs only its file name. Images are decoded once per name.
*/
class PackageSkin : public Skin
{
public:
    PackageSkin (const juce::File& packageFile, ParameterManager& parameterManager);
    ~PackageSkin() override;

    /** A cached image (which may be invalid: a resource that is not a picture is remembered as such), or the
        decoded resource. A missing resource gives an invalid image and is not cached. */
    juce::Image getImage (const juce::String& name) override;

    /** Decodes every picture of the package that is not cached yet, on as many threads as the machine has
        cores, so that building the component tree afterwards finds them all in the cache. Decoding the large
        strips of a big skin is most of its load time, and each picture decodes independently. */
    void preloadImages();
    bool hasResource (const juce::String& name) override;
    juce::String readText (const juce::String& name) override;
    juce::ValueTree loadDocument (const juce::String& name) override;
    void readData (const juce::String& name, juce::MemoryBlock& block) override;

    const juce::File& getPackageFile() const noexcept { return packageFile; }
    int getNumCachedImages() const noexcept { return imageCache.size(); }

    /** The extension of GUI documents inside a skin package. */
    static const char* const guiDocumentExtension;

private:
    SignedPackage& getPackage();

    juce::String packagePath;
    juce::File packageFile;
    std::unique_ptr<SignedPackage> package;
    juce::HashMap<juce::String, juce::Image> imageCache{101};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PackageSkin)
};

#pragma once

#include <juce_core/juce_core.h>

/** A skin's identity: the theme (its folder under the skins folder, "." for the skins folder itself) and the
    size (its file name without ".q7rskin", by convention the editor width it was drawn at). */
struct SkinId
{
    juce::String theme;
    juce::String size;

    /** Both texts equal, ignoring letter case. */
    bool matches (const SkinId& other) const
    {
        return theme.equalsIgnoreCase (other.theme) && size.equalsIgnoreCase (other.size);
    }
};

/** The installed skins: a "Skins" folder holding ".q7rskin" files directly (theme ".") or in direct
    subfolders named after their theme. Deeper folders are not searched. */
class SkinsFolder
{
public:
    static const char* const skinExtension;
    static const char* const prototypeSize;
    static const char* const baseSize;

    /** Every skin, in order of discovery: the folder itself first, then each direct subfolder. */
    static juce::Array<SkinId> findSkins (const juce::File& skinsFolder);

    /** The skins of several skins folders searched in turn (a user's, the machine's, the plug-in's own): every
        skin of the last folder in its order of discovery, then those of the folder before it that are not
        listed yet, and so on, so the shipped skins keep their order and a user's additions follow them. */
    static juce::Array<SkinId> findSkins (const juce::Array<juce::File>& skinsFolders);

    /** The file of the skin in the first of the folders that holds it (names compared ignoring letter case), so
        an earlier folder overrides a later one; an empty File when none holds it. */
    static juce::File findSkinFile (const juce::Array<juce::File>& skinsFolders, const SkinId& id);

    /** The skin's file in every folder that holds it, in the folders' order. */
    static juce::Array<juce::File> findSkinFiles (const juce::Array<juce::File>& skinsFolders, const SkinId& id);

    /** skinsFolder/theme/size.q7rskin (theme "." is the skins folder itself). */
    static juce::File getSkinFile (const juce::File& skinsFolder, const SkinId& id);

    /** Index of the first listed skin matching the id, or -1. */
    static int indexOf (const juce::Array<SkinId>& skins, const SkinId& id);

    /** The skin to load first: (default theme or "." when empty, reference width), then (".", "_prototype_"),
        then (".", "_base_"). False when none of them is installed. */
    static bool chooseDefault (const juce::Array<SkinId>& skins,
                               const juce::String& defaultTheme,
                               int referenceWidth,
                               SkinId& chosen);

    /** The distinct themes, in order of discovery. */
    static juce::StringArray getThemes (const juce::Array<SkinId>& skins);

    /** The sizes installed for a theme, in order of discovery. */
    static juce::StringArray getSizes (const juce::Array<SkinId>& skins, const juce::String& theme);

    /** A size that is a decimal integer is shown as a percentage of the reference width ("150%"); any other
        size as it is. */
    static juce::String getSizeLabel (const juce::String& size, int referenceWidth);

    /** Title and text of the alert shown when no skin can be loaded at all. */
    static const char* const notFoundTitle;
    static juce::String getNotFoundMessage (const juce::File& skinsFolder);
    /** The same naming every folder searched, one a line. */
    static juce::String getNotFoundMessage (const juce::Array<juce::File>& skinsFolders);
};

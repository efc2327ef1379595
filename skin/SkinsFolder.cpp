/*
 * Lists installed skin packages as SkinIds (theme folder, file name without extension) and maps
 * ids back to files. The multi-folder findSkins merges lists from the last folder to the first and
 * drops ids that match ignoring case. findSkinFiles searches the folders in order, so findSkinFile
 * takes the earliest. The remaining helpers choose a default skin, group themes and sizes, label
 * sizes and build the not-found text.
 */
#include "skin/SkinsFolder.h"

const char* const SkinsFolder::skinExtension = ".q7rskin";
const char* const SkinsFolder::prototypeSize = "_prototype_";
const char* const SkinsFolder::baseSize = "_base_";
const char* const SkinsFolder::notFoundTitle = "Skin error";

juce::Array<SkinId> SkinsFolder::findSkins (const juce::File& skinsFolder)
{
    juce::Array<SkinId> skins;

    // A missing folder or a plain file gives an empty list.
    if (!skinsFolder.isDirectory())
        return skins;

    // The root comes first so that its own files are listed before any subfolder's; subfolders are
    // not searched recursively.
    juce::Array<juce::File> folders{skinsFolder};
    folders.addArray (skinsFolder.findChildFiles (juce::File::findDirectories, false, "*"));

    for (auto& folder : folders)
    {
        auto theme = folder.getRelativePathFrom (skinsFolder);

        // The root, or an empty relative path, becomes "." so that getSkinFile maps it back to the
        // root.
        if (folder == skinsFolder || theme.isEmpty())
            theme = ".";

        // Skins/Dark/800.q7rskin, for example, gives {"Dark", "800"}.
        for (auto& file : folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + skinExtension))
            skins.add ({theme, file.getFileNameWithoutExtension()});
    }

    return skins;
}

juce::Array<SkinId> SkinsFolder::findSkins (const juce::Array<juce::File>& skinsFolders)
{
    juce::Array<SkinId> skins;

    // Walks from the last folder to the first; of ids differing only in letter case, the spelling
    // met first is kept.
    for (int i = skinsFolders.size(); --i >= 0;)
        for (auto& skin : findSkins (skinsFolders.getReference (i)))
            if (indexOf (skins, skin) < 0)
                skins.add (skin);

    return skins;
}

juce::File SkinsFolder::findSkinFile (const juce::Array<juce::File>& skinsFolders, const SkinId& id)
{
    // Out of range, juce::Array's [] gives a default File, which is the empty result.
    return findSkinFiles (skinsFolders, id)[0];
}

juce::Array<juce::File> SkinsFolder::findSkinFiles (const juce::Array<juce::File>& skinsFolders, const SkinId& id)
{
    juce::Array<juce::File> files;

    for (auto& folder : skinsFolders)
    {
        const auto found = findSkins (folder);
        const auto index = indexOf (found, id);

        // The file is built from the listed id, so it takes the spelling found on disk rather than
        // the requested one.
        if (index >= 0)
            files.add (getSkinFile (folder, found.getReference (index)));
    }

    return files;
}

juce::File SkinsFolder::getSkinFile (const juce::File& skinsFolder, const SkinId& id)
{
    const auto folder = id.theme == "." || id.theme.isEmpty() ? skinsFolder : skinsFolder.getChildFile (id.theme);
    return folder.getChildFile (id.size + skinExtension);
}

int SkinsFolder::indexOf (const juce::Array<SkinId>& skins, const SkinId& id)
{
    for (int i = 0; i < skins.size(); ++i)
        if (skins.getReference (i).matches (id))
            return i;

    return -1;
}

bool SkinsFolder::chooseDefault (const juce::Array<SkinId>& skins,
                                 const juce::String& defaultTheme,
                                 int referenceWidth,
                                 SkinId& chosen)
{
    // With an empty theme and width 800 the candidates are (".", "800"), (".", "_prototype_") and
    // (".", "_base_"), tried in that order.
    const SkinId candidates[] = {
        {defaultTheme.isEmpty() ? juce::String (".") : defaultTheme, juce::String (referenceWidth)},
        {".", prototypeSize},
        {".", baseSize}};

    for (auto& candidate : candidates)
    {
        const auto index = indexOf (skins, candidate);

        if (index >= 0)
        {
            // Takes the listed id, with its on-disk spelling.
            chosen = skins[index];
            return true;
        }
    }

    return false;
}

juce::StringArray SkinsFolder::getThemes (const juce::Array<SkinId>& skins)
{
    juce::StringArray themes;

    for (auto& skin : skins)
        themes.addIfNotAlreadyThere (skin.theme, true);

    return themes;
}

juce::StringArray SkinsFolder::getSizes (const juce::Array<SkinId>& skins, const juce::String& theme)
{
    juce::StringArray sizes;

    for (auto& skin : skins)
        if (skin.theme.equalsIgnoreCase (theme))
            sizes.add (skin.size);

    return sizes;
}

juce::String SkinsFolder::getSizeLabel (const juce::String& size, int referenceWidth)
{
    const auto value = size.getIntValue();

    // Only text that survives the integer round trip counts: "0800" and "_base_" are returned as
    // they are, and a reference width of zero or less avoids dividing by zero.
    if (referenceWidth <= 0 || juce::String (value) != size)
        return size;

    // "1200" against a reference width of 800 gives "150%".
    return juce::String (juce::roundToInt (value * 100.0 / referenceWidth)) + "%";
}

juce::String SkinsFolder::getNotFoundMessage (const juce::File& skinsFolder)
{
    return getNotFoundMessage (juce::Array<juce::File>{skinsFolder});
}

juce::String SkinsFolder::getNotFoundMessage (const juce::Array<juce::File>& skinsFolders)
{
    juce::StringArray paths;

    for (auto& folder : skinsFolders)
        paths.add (folder.getFullPathName());

    // Each searched folder gets a line of its own between the fixed first and last lines.
    return "Plugin skins not found in directory:\n" + paths.joinIntoString ("\n") + "\nPlease reinstall to repair.";
}

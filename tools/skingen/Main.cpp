// brixolan-skingen: draws the shipped skins and pictures them.
//
//   brixolan-skingen generate OUTDIR --fonts FOLDER --licence FILE
//       writes one folder per theme and size, OUTDIR/<theme>/<width> (the default theme's folder is "Default"),
//       each holding what its ".q7rskin" package packs: Main.q7rgui, images/, fonts/
//   brixolan-skingen test-skin DOCUMENTS OUTDIR --fonts FOLDER --licence FILE --theme Light|Dark
//       writes the folder of the test skin that uses every element of the GUI document language: the files of
//       DOCUMENTS (its GUI documents), the images drawn in the theme, and the fonts with their licence
//   brixolan-skingen preview PACKAGE OUT.png [--preset FILE] [--set "PARAMETER=VALUE"]...
//       composes the skin package's face with the default parameter values, a preset's and single values set
//       by name (for example --set "Tap Edit Mode=Delay") into a PNG
//
// Exit status: 0 on success, 1 when the operation failed, 2 for wrong arguments.

#include "SkinFace.h"
#include "TestSkinArt.h"
#include "SkinPreview.h"
#include "parameters/BrixolanParameterManager.h"
#include "presets/Preset.h"
#include "skin/PackageSkin.h"

#include <iostream>

namespace
{
// Every subcommand returns this when its arguments do not fit, so a wrong call prints all three
// forms to standard error and exits with status 2.
int usage()
{
    std::cerr << "usage:\n"
                 "  brixolan-skingen generate OUTDIR --fonts FOLDER --licence FILE\n"
                 "  brixolan-skingen test-skin DOCUMENTS OUTDIR --fonts FOLDER --licence FILE --theme Light|Dark\n"
                 "  brixolan-skingen preview PACKAGE OUT.png [--preset FILE] [--set \"PARAMETER=VALUE\"]...\n";
    return 2;
}

// Reports an operation that failed after its arguments were accepted; the caller returns the 1 as
// the exit status.
int fail (const juce::String& message)
{
    std::cerr << "brixolan-skingen: " << message << "\n";
    return 1;
}

// Relative paths are taken from the working directory; juce::File::getChildFile returns an
// absolute path as it stands.
juce::File fileArgument (const juce::String& path) { return juce::File::getCurrentWorkingDirectory().getChildFile (path); }

// Looks for the first occurrence of the option and returns the argument after it; an absent
// option, or one given last, yields an empty string, which each caller treats as missing.
juce::String optionValue (const juce::StringArray& args, const juce::String& option)
{
    const auto index = args.indexOf (option);
    return index >= 0 && index + 1 < args.size() ? args[index + 1] : juce::String();
}

// args holds only what follows the command word, so exactly five are expected: OUTDIR first, then
// both options with their values.
int generate (const juce::StringArray& args)
{
    const auto fontsFolder = optionValue (args, "--fonts");
    const auto licence = optionValue (args, "--licence");

    if (args.size() != 5 || fontsFolder.isEmpty() || licence.isEmpty())
        return usage();

    // The two font files are looked for by fixed names inside the fonts folder; only the licence
    // is named directly.
    const SkinFace::FontFiles fontFiles{fileArgument (fontsFolder).getChildFile ("DejaVuSans.ttf"),
                                        fileArgument (fontsFolder).getChildFile ("DejaVuSans-Bold.ttf"),
                                        fileArgument (licence)};
    SkinArtwork::Fonts fonts;

    // Both typefaces must load and the licence must be a file before anything is drawn, so a bad
    // folder stops the run with nothing written.
    if (!fonts.load (fontFiles.regular, fontFiles.bold) || !fontFiles.licence.existsAsFile())
        return fail ("the DejaVu fonts or their licence are missing under " + fontsFolder + " and " + licence);

    const auto out = fileArgument (args[0]);

    // Each theme's text pairs are checked before any of its sizes is drawn; a pair below a 4.5:1
    // contrast ratio ends the whole run, though themes earlier in SkinTheme::all() have already
    // been written.
    for (const auto& theme : SkinTheme::all())
    {
        for (const auto& pair : theme.getTextPairs())
            if (SkinTheme::contrastRatio (pair.foreground, pair.background) < 4.5)
                return fail ("theme " + theme.folder + ": " + pair.what + " has too little contrast");

        for (const auto width : SkinFace::sizes)
        {
            // A theme whose folder is "." gets the folder "Default", so every theme sits one level
            // under OUTDIR, as OUTDIR/Default/<width>.
            const auto folder = out.getChildFile (theme.folder == "." ? "Default" : theme.folder).getChildFile (juce::String (width));
            juce::String error;

            // The first size that cannot be written ends the run with the error SkinFace::write
            // reported.
            if (!SkinFace::write (SkinFace::build (theme, width, fonts), fontFiles, folder, error))
                return fail (error);
        }
    }

    return 0;
}

// Eight arguments are needed: DOCUMENTS, OUTDIR and the three option pairs; the theme must be
// spelt exactly "Light" or "Dark".
int testSkin (const juce::StringArray& args)
{
    const auto fontsFolder = optionValue (args, "--fonts");
    const auto licence = optionValue (args, "--licence");
    const auto themeName = optionValue (args, "--theme");

    if (args.size() != 8 || fontsFolder.isEmpty() || licence.isEmpty() || (themeName != "Light" && themeName != "Dark"))
        return usage();

    SkinArtwork::Fonts fonts;
    const auto regular = fileArgument (fontsFolder).getChildFile ("DejaVuSans.ttf");
    const auto bold = fileArgument (fontsFolder).getChildFile ("DejaVuSans-Bold.ttf");

    // The same files are copied into the skin at the end, so they are checked before OUTDIR is
    // touched.
    if (!fonts.load (regular, bold) || !fileArgument (licence).existsAsFile())
        return fail ("the DejaVu fonts or their licence are missing under " + fontsFolder + " and " + licence);

    const auto documents = fileArgument (args[0]);
    const auto out = fileArgument (args[1]);
    // OUTDIR is emptied first, so the result holds exactly the documents plus what this run adds,
    // with no files left from an earlier run.
    out.deleteRecursively();

    if (!documents.isDirectory() || !documents.copyDirectoryTo (out))
        return fail ("cannot copy " + documents.getFullPathName() + " to " + out.getFullPathName());

    const auto theme = themeName == "Dark" ? SkinTheme::dark() : SkinTheme::light();
    // Scale 1.0 draws every image at its design size.
    const SkinArtwork art (theme, 1.0f, fonts);

    // The documents name the theme's colours by tokens, so one set of documents serves both themes.
    const std::pair<const char*, juce::Colour> colourTokens[] = {{"$window", theme.window},
                                                                 {"$card", theme.card},
                                                                 {"$edge", theme.cardEdge},
                                                                 {"$textDim", theme.textDim},
                                                                 {"$text", theme.text},
                                                                 {"$accent", theme.accent},
                                                                 {"$onAccent", theme.onAccent},
                                                                 {"$control", theme.control},
                                                                 {"$track", theme.track}};

    // Only .q7rgui files directly inside OUTDIR are rewritten; documents in subfolders keep their
    // tokens.
    for (const auto& document : out.findChildFiles (juce::File::findFiles, false, "*.q7rgui"))
    {
        auto text = document.loadFileAsString();

        // Tokens are replaced in the array's order, which matters where one token begins another:
        // "$textDim" must go before "$text", or it would become the text colour followed by "Dim".
        // Each colour is written as hexadecimal including its alpha.
        for (const auto& [token, colour] : colourTokens)
            text = text.replace (token, colour.toDisplayString (true));

        if (!document.replaceWithText (text))
            return fail ("cannot write " + document.getFullPathName());
    }

    // Each name is a path relative to OUTDIR and may include folders, so the parent folder is
    // created before the file is written.
    for (const auto& [name, image] : TestSkinArt::draw (art))
    {
        const auto file = out.getChildFile (name);
        juce::MemoryOutputStream png;
        file.getParentDirectory().createDirectory();

        // The PNG is encoded into memory first, and the file is replaced only once encoding
        // succeeded.
        if (!juce::PNGImageFormat().writeImageToStream (image, png)
            || !file.replaceWithData (png.getData(), png.getDataSize()))
            return fail ("cannot write " + file.getFullPathName());
    }

    const auto fontFolder = out.getChildFile ("fonts");

    // The fonts keep their file names; the licence is stored under a fixed name.
    if (!fontFolder.createDirectory() || !regular.copyFileTo (fontFolder.getChildFile (regular.getFileName()))
        || !bold.copyFileTo (fontFolder.getChildFile (bold.getFileName()))
        || !fileArgument (licence).copyFileTo (fontFolder.getChildFile ("DejaVu-LICENSE.txt")))
        return fail ("cannot copy the fonts to " + fontFolder.getFullPathName());

    return 0;
}

// args[0] is the package and args[1] the PNG; everything after them must come in option and value
// pairs.
int preview (const juce::StringArray& args)
{
    if (args.size() < 2)
        return usage();

    // Values start from the definitions' defaults and the options change them in command-line
    // order, so a --set after a --preset overrides that preset's value and a later preset
    // overrides an earlier --set.
    BrixolanParameterManager parameters;
    parameters.loadDefinitions();

    for (int i = 2; i < args.size(); i += 2)
    {
        // An option with no value after it counts as wrong arguments.
        if (i + 1 >= args.size())
            return usage();

        if (args[i] == "--preset")
        {
            Preset preset (fileArgument (args[i + 1]), parameters, false);

            // Entries whose index names no parameter are skipped.
            for (const auto& [index, text] : preset.getValueEntries())
                if (auto* parameter = parameters.getParameter (index))
                    parameter->setText (text, false);

            // The preset's name goes into the "Preset Name" parameter so the face shows which
            // preset is loaded.
            parameters.getParameter ("Preset Name")->setText (preset.getName(), false);
        }
        else if (args[i] == "--set")
        {
            // The name is the text before the first "=" and the value all after it: "Tap Edit
            // Mode=Delay" gives "Tap Edit Mode" and "Delay". An unknown name fails with status 1,
            // not 2.
            auto* parameter = parameters.getParameter (args[i + 1].upToFirstOccurrenceOf ("=", false, false));

            if (parameter == nullptr)
                return fail ("no parameter named in " + args[i + 1]);

            parameter->setText (args[i + 1].fromFirstOccurrenceOf ("=", false, false), false);
        }
        else
        {
            return usage();
        }
    }

    // Show the taps playing: each tap's meters follow its volume, as they would with sound coming in.
    for (int tap = 1; tap <= 16; ++tap)
    {
        // The left meter is set to 0.8 of the volume and the right to 0.7, so the sides differ: a
        // tap at volume 0.5 shows 0.4 and 0.35.
        const auto volume = parameters.getParameter ("Tap " + juce::String (tap) + " Volume")->getNormalisedValue();
        parameters.getParameter ("Tap " + juce::String (tap) + " Level Left")->setNormalisedValue (volume * 0.8f, false);
        parameters.getParameter ("Tap " + juce::String (tap) + " Level Right")->setNormalisedValue (volume * 0.7f, false);
    }

    PackageSkin skin (fileArgument (args[0]), parameters);
    juce::String error;
    const auto image = SkinPreview::render (skin, parameters, {0.72f, 0.64f}, error);

    // An invalid image means rendering failed, and error holds why.
    if (!image.isValid())
        return fail (args[0] + ": " + error);

    const auto out = fileArgument (args[1]);
    juce::MemoryOutputStream png;

    if (!juce::PNGImageFormat().writeImageToStream (image, png) || !out.replaceWithData (png.getData(), png.getDataSize()))
        return fail ("cannot write " + out.getFullPathName());

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // The initialiser lives for the whole run, since loading typefaces and drawing images go
    // through JUCE's GUI classes.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;

    // argv[1] is the command and is not copied, so each handler's args[0] is its first positional
    // argument.
    for (int i = 2; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // A missing command compares unequal to all three names and ends in usage.
    const juce::String command = argc > 1 ? juce::String::fromUTF8 (argv[1]) : juce::String();

    if (command == "generate")
        return generate (args);

    if (command == "test-skin")
        return testSkin (args);

    if (command == "preview")
        return preview (args);

    return usage();
}

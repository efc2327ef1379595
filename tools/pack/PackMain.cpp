// brixolan-pack: signing keys and signed packages.
//
//   brixolan-pack keygen KEYFILE [--bits N] [--force]
//   brixolan-pack build FOLDER OUT --key KEYFILE [--product T] [--module T] [--type T] [--name T] [--author T]
//                                                 [--organization T] [--revision N]
//   brixolan-pack verify FILE
//
// Exit status: 0 on success, 1 when the operation failed (including a package that does not verify), 2 for
// wrong arguments.

#include "tools/pack/PackageSigner.h"

#include <iostream>

namespace
{
// Exit statuses as the header lists them; 0 is returned directly for success.
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

// Prints the message if any, then the usage text, and returns the usage status so callers can
// return its result.
int usage (const juce::String& message = {})
{
    if (message.isNotEmpty())
        std::cerr << "brixolan-pack: " << message << "\n";

    std::cerr << "usage:\n"
                 "  brixolan-pack keygen KEYFILE [--bits N] [--force]\n"
                 "      writes a new RSA private key (PEM, default 2048 bits) and prints its public key\n"
                 "  brixolan-pack build FOLDER OUT --key KEYFILE [--product T] [--module T] [--type T]\n"
                 "      [--name T] [--author T] [--organization T] [--revision N]\n"
                 "      packs every file under FOLDER into the signed package OUT\n"
                 "  brixolan-pack verify FILE\n"
                 "      exits with 0 only when FILE verifies with the public key built into this program\n";
    return exitUsage;
}

int fail (const juce::String& message)
{
    std::cerr << "brixolan-pack: " << message << "\n";
    return exitFailure;
}

/** Splits the arguments after the command into positional ones and "--name value" options. */
struct Arguments
{
    // Arguments that do not start with "--", in their given order.
    juce::StringArray positional;
    // Values of "--name value" options; a repeated option keeps its last value.
    juce::StringPairArray options;
    // Names of value-less options, added once per occurrence.
    juce::StringArray flags;
    // Only the last problem is kept; parsing goes on past it.
    juce::String error;

    Arguments (const juce::StringArray& args, const juce::StringArray& valueOptions, const juce::StringArray& flagNames)
    {
        for (int i = 0; i < args.size(); ++i)
        {
            const auto& arg = args[i];

            if (!arg.startsWith ("--"))
            {
                positional.add (arg);
                continue;
            }

            // The name drops the leading dashes, so "--bits" is looked up as "bits".
            const auto name = arg.substring (2);

            // An option at the end with no value is an error, while any next argument is taken as
            // the value even when it starts with "--", so "--key --force" sets key to "--force".
            if (flagNames.contains (name))
                flags.add (name);
            else if (!valueOptions.contains (name))
                error = "unknown option " + arg;
            else if (i + 1 >= args.size())
                error = "option " + arg + " needs a value";
            else
                options.set (name, args[++i]);
        }
    }
};

juce::File fileArgument (const juce::String& path)
{
    // Relative paths resolve against the working directory.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

int keygen (const juce::StringArray& args)
{
    Arguments a (args, {"bits"}, {"force"});

    // keygen needs exactly one positional argument, the key file.
    if (a.error.isNotEmpty() || a.positional.size() != 1)
        return usage (a.error.isNotEmpty() ? a.error : "keygen takes one key file");

    const auto bitsText = a.options.getValue ("bits", "2048");
    const auto bits = bitsText.getIntValue();

    // The digit check rejects text such as "-1" or "2048x" that getIntValue would still read; 3000
    // passes, while 3001 is odd and fails.
    if (!bitsText.containsOnly ("0123456789") || bits < PackageSigner::minimumModulusBits || bits > 8192
        || bits % 2 != 0)
        return usage ("--bits must be an even number from " + juce::String (PackageSigner::minimumModulusBits)
                      + " to 8192");

    const auto file = fileArgument (a.positional[0]);

    // An existing key file is only replaced with --force.
    if (file.exists() && !a.flags.contains ("force"))
        return fail (file.getFullPathName() + " exists; give --force to replace it");

    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto key = PackageSigner::generateKeyPair (bits);
    juce::String error;

    if (!PackageSigner::writeKeyFile (file, key, error))
        return fail (error);

    std::cerr << "wrote a " << key.getModulusBits() << "-bit key to " << file.getFullPathName() << " in "
              << juce::roundToInt ((juce::Time::getMillisecondCounterHiRes() - started) / 1000.0)
              << " s; keep it out of the repository\n";
    // The public key goes to standard output and all messages to standard error, so redirecting
    // the output captures only the key.
    std::cout << key.getPublicKeyText() << "\n";
    return 0;
}

int build (const juce::StringArray& args)
{
    Arguments a (args, {"key", "product", "module", "type", "name", "author", "organization", "revision"}, {});

    if (a.error.isNotEmpty() || a.positional.size() != 2)
        return usage (a.error.isNotEmpty() ? a.error : "build takes a folder and an output file");

    if (!a.options.containsKey ("key"))
        return usage ("build needs --key KEYFILE");

    PackageDescription description;
    // An option that was not given reads as an empty string.
    description.product = a.options["product"];
    description.module = a.options["module"];
    description.type = a.options["type"];
    description.name = a.options["name"];
    description.author = a.options["author"];
    description.organization = a.options["organization"];

    const auto revision = a.options["revision"];

    // An empty revision reads as 0, which verify treats as no revision and does not print.
    if (revision.isNotEmpty() && !revision.containsOnly ("0123456789"))
        return usage ("--revision must be a whole number");

    description.revision = revision.getIntValue();

    PackageSigner::KeyPair key;
    juce::String error;

    // The key file is read before the folder, so a bad key fails before any files are collected.
    if (!PackageSigner::readKeyFile (fileArgument (a.options["key"]), key, error))
        return fail (error);

    std::vector<PackageSigner::Entry> entries;

    if (!PackageSigner::collectFolder (fileArgument (a.positional[0]), entries, error))
        return fail (error);

    // A folder with no files is refused rather than packed empty.
    if (entries.empty())
        return fail (fileArgument (a.positional[0]).getFullPathName() + " holds no files");

    const auto out = fileArgument (a.positional[1]);

    if (!PackageSigner::writePackage (out, entries, description, key, error))
        return fail (error);

    // Check the result with the key it was signed with, so a damaged write is caught here.
    if (!SignedPackage (out, key.getPublicKey()).isValid())
        return fail (out.getFullPathName() + " was written but does not verify");

    std::cout << "packed " << entries.size() << " files into " << out.getFullPathName() << "\n";
    return 0;
}

int verify (const juce::StringArray& args)
{
    // verify does not use Arguments, so any argument starting with "--" is refused here rather
    // than reported as an unknown option.
    if (args.size() != 1 || args[0].startsWith ("--"))
        return usage ("verify takes one package file");

    const auto file = fileArgument (args[0]);

    if (!file.existsAsFile())
        return fail ("no such file: " + file.getFullPathName());

    // Unlike the check in build, no key is passed; the usage text describes this as the key built
    // into the program.
    SignedPackage package (file);

    if (!package.isValid())
        return fail (file.getFullPathName()
                     + ": not a valid signed package (damaged, or not signed with this program's key)");

    const auto& d = package.getDescription();
    std::cout << file.getFileName() << ": verified\n";

    // Only description fields that are not empty are printed, followed by the revision and the
    // entry names.
    for (auto [label, value] : {std::pair<const char*, juce::String>{"product", d.product},
                                {"module", d.module},
                                {"type", d.type},
                                {"name", d.name},
                                {"author", d.author},
                                {"organization", d.organization}})
        if (value.isNotEmpty())
            std::cout << "  " << label << ": " << value << "\n";

    if (d.revision != 0)
        std::cout << "  revision: " << d.revision << "\n";

    for (auto& name : package.getEntryNames())
        std::cout << "  " << name << "\n";

    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;

    // Arguments are read as UTF-8.
    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));

    if (args.isEmpty())
        return usage();

    const auto command = args[0];
    // The command is removed, so each handler sees only its own arguments.
    args.remove (0);

    // Commands match exactly and case-sensitively.
    if (command == "keygen")
        return keygen (args);

    if (command == "build")
        return build (args);

    if (command == "verify")
        return verify (args);

    // The comma operator prints the usage text but exits with 0, since help was asked for.
    if (command == "--help" || command == "help")
        return usage(), 0;

    // Any other command exits with the usage status 2.
    return usage ("unknown command " + command);
}

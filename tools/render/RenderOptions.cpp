/*
 * Parses the render tool's command line into RenderOptions and holds its help text. parse() resets
 * the result, then reads the arguments left to right. Each option is matched by its name before
 * any '='. A value option takes its value inline after '=' (only in the '--' form) or from the
 * next argument, and every value is range-checked before it is stored; flags refuse an inline
 * value. Non-option arguments must end up as none (the demo render) or exactly two (input and
 * output). The first bad argument ends parsing with a message naming it.
 */
#include "RenderOptions.h"

namespace
{
// The number is accepted only when strtod consumes the whole trimmed text and the result is
// finite, so "12abc", "inf" and "nan" fail while "1e2" gives 100.
bool parseNumber (const juce::String& text, double& value)
{
    auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return false;

    auto* start = trimmed.toRawUTF8();
    char* end = nullptr;
    value = std::strtod (start, &end);
    return end != start && *end == 0 && std::isfinite (value);
}

// Only digits pass, so signs and decimals are refused. At most nine digits keeps the value inside
// int, since 999999999 is below 2^31; leading zeros pass, so "007" gives 7.
bool parseInteger (const juce::String& text, int& value)
{
    auto trimmed = text.trim();

    if (trimmed.isEmpty() || !trimmed.containsOnly ("0123456789") || trimmed.length() > 9)
        return false;

    value = trimmed.getIntValue();
    return true;
}

// Matches the four names without regard to case and returns the canonical spelling, so "ultra"
// gives "Ultra". Anything else gives an empty string, which the caller treats as an error.
juce::String canonicalQuality (const juce::String& text)
{
    for (auto* name : {"Draft", "Normal", "High", "Ultra"})
        if (text.trim().equalsIgnoreCase (name))
            return name;

    return {};
}
} // namespace

juce::Result
    RenderOptions::parse (const juce::StringArray& arguments, const juce::File& workingFolder, RenderOptions& result)
{
    // Starts from the defaults so that nothing from an earlier parse survives in result.
    result = RenderOptions();
    juce::StringArray positional;

    auto fail = [] (const juce::String& message) { return juce::Result::fail (message); };

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        // For "--tempo=96" the option is "--tempo"; for an argument without '=' it is the whole
        // argument.
        auto option = argument.upToFirstOccurrenceOf ("=", false, false);
        const bool hasInlineValue = argument.startsWith ("--") && argument.contains ("=");

        // Taking the next argument advances i, so the loop skips it. With no argument left, the
        // option fails.
        auto takesValue = [&] (juce::String& value) -> bool
        {
            if (hasInlineValue)
            {
                value = argument.fromFirstOccurrenceOf ("=", false, false);
                return true;
            }

            if (i + 1 >= arguments.size())
                return false;

            value = arguments[++i];
            return true;
        };

        auto valueFor = [&] (juce::String& value) -> juce::Result
        {
            if (!takesValue (value))
                return fail (option + " needs a value (see --help)");

            return juce::Result::ok();
        };

        // Anything not starting with '-' is a file name, and a lone "-" counts as one too.
        if (!argument.startsWith ("-") || argument == "-")
        {
            positional.add (argument);
            continue;
        }

        // After "--", every remaining argument is a file name, even one that starts with '-'.
        if (argument == "--")
        {
            for (++i; i < arguments.size(); ++i)
                positional.add (arguments[i]);
            break;
        }

        juce::String value;

        // Help ends parsing at once, so later arguments and the file-name count are never checked.
        if (option == "--help" || option == "-h")
        {
            result.helpRequested = true;
            return juce::Result::ok();
        }
        else if (option == "--preset" || option == "--state" || option == "--midi")
        {
            if (auto r = valueFor (value); r.failed())
                return r;

            // An empty value such as "--midi=" is refused. getChildFile resolves relative names
            // against the working folder and keeps absolute ones as they are.
            if (value.isEmpty())
                return fail (option + " needs a file name");

            // A repeated option overwrites the earlier file.
            auto file = workingFolder.getChildFile (value);
            (option == "--preset"  ? result.presetFile
             : option == "--state" ? result.stateFile
                                   : result.midiFile) = file;
        }
        else if (option == "--set")
        {
            if (auto r = valueFor (value); r.failed())
                return r;

            // Only the name part must be non-empty: "Gain=" passes and is stored as written.
            // Repeats accumulate in order.
            if (!value.contains ("=") || value.upToFirstOccurrenceOf ("=", false, false).trim().isEmpty())
                return fail ("--set needs \"Parameter Name=value\", got \"" + value + "\"");

            result.parameterSettings.add (value);
        }
        else if (option == "--cc")
        {
            if (auto r = valueFor (value); r.failed())
                return r;

            int controller = -1;

            // The controller must be 0 to 127 and the name non-empty: "1=FX" passes, while
            // "128=FX", "-1=FX", "1=" and "1" fail.
            if (!parseInteger (value.upToFirstOccurrenceOf ("=", false, false), controller) || controller > 127
                || value.fromFirstOccurrenceOf ("=", false, false).trim().isEmpty())
                return fail ("--cc needs \"controller=Parameter Name\" with a controller from 0 to 127, got \"" + value
                             + "\"");

            result.controllerAssignments.add (value);
        }
        else if (option == "--tempo")
        {
            if (auto r = valueFor (value); r.failed())
                return r;

            // Both limits are inclusive, so 20 and 999 pass.
            if (!parseNumber (value, result.tempo) || result.tempo < minimumTempo || result.tempo > maximumTempo)
                return fail ("--tempo needs beats per minute from " + juce::String (minimumTempo) + " to "
                             + juce::String (maximumTempo) + ", got \"" + value + "\"");
        }
        else if (option == "--block-size")
        {
            if (auto r = valueFor (value); r.failed())
                return r;

            // The nine-digit limit in parseInteger keeps inputs far above 65536 from overflowing
            // before this range check sees them.
            if (!parseInteger (value, result.blockSize) || result.blockSize < 1 || result.blockSize > maximumBlockSize)
                return fail ("--block-size needs a number of samples from 1 to " + juce::String (maximumBlockSize)
                             + ", got \"" + value + "\"");
        }
        else if (option == "--quality")
        {
            if (auto r = valueFor (value); r.failed())
                return r;

            result.quality = canonicalQuality (value);

            if (result.quality.isEmpty())
                return fail ("--quality needs Draft, Normal, High or Ultra, got \"" + value + "\"");
        }
        else if (option == "--tail")
        {
            if (auto r = valueFor (value); r.failed())
                return r;

            double seconds = 0.0;

            // Parsing goes into a local so tailSeconds stays unset unless the value is valid. An
            // explicit 0 counts as set, which differs from unset.
            if (!parseNumber (value, seconds) || seconds < 0.0 || seconds > maximumTailSeconds)
                return fail ("--tail needs seconds from 0 to " + juce::String (maximumTailSeconds) + ", got \"" + value
                             + "\"");

            result.tailSeconds = seconds;
        }
        else if (option == "--offline" && !hasInlineValue)
            result.offline = true;
        else if (option == "--bypass" && !hasInlineValue)
            result.bypass = true;
        else if (option == "--no-progress" && !hasInlineValue)
            result.showProgress = false;
        else if (option == "--quiet" && !hasInlineValue)
            result.showProgress = result.showSummary = false;
        else
            return fail ("unknown option \"" + argument + "\" (see --help)");
    }

    // One file name alone is an error; no default output is made up for it.
    if (positional.size() == 1)
        return fail ("give both an input and an output file, or neither for the demo render");

    if (positional.size() > 2)
        return fail ("too many file names: \"" + positional.joinIntoString ("\", \"") + "\"");

    if (positional.size() == 2)
    {
        // This catches empty arguments such as "" passed from a script.
        if (positional[0].isEmpty() || positional[1].isEmpty())
            return fail ("empty file name");

        result.inputFile = workingFolder.getChildFile (positional[0]);
        result.outputFile = workingFolder.getChildFile (positional[1]);
    }
    else
    {
        // The demo writes its fixed name into the working folder. inputFile stays empty, which is
        // what isDemo() checks.
        result.outputFile = workingFolder.getChildFile (demoOutputName);
    }

    return juce::Result::ok();
}

juce::String RenderOptions::helpText()
{
    // The limits quoted in this text are typed out, not taken from the constants, so changing a
    // constant needs a matching edit here.
    return R"(brixolan-render: runs audio files through the Brixolan delay, the way a DAW would play them.

Usage:
  brixolan-render [options] INPUT OUTPUT
  brixolan-render [options]              (no files: renders the built-in demo to brixolan-demo.wav)

INPUT is a WAV, AIFF, FLAC or Ogg Vorbis file, mono or stereo. OUTPUT gets the sample rate of INPUT and is
always stereo (the delay places its echoes across the stereo field). The output format follows OUTPUT's
extension: .wav is 32-bit float, .aif/.aiff and .flac are 24-bit, .ogg is Ogg Vorbis; a name without an
extension gets 32-bit float WAV. OUTPUT is only replaced once the whole render has succeeded.

Every render starts from the plug-in's factory default state, then applies, in this order:
  --state FILE          a saved plug-in state document (the XML the plug-in stores with a session)
  --preset FILE         a preset file (.bxprs); parameters it does not mention keep their values
  --set "NAME=VALUE"    one parameter, by its name as the plug-in shows it; repeat for more.
                        VALUE is written as in preset files: "On"/"Off", "x3", "1/16", "Full", 100, -6.5
                        Examples: --set "FX=50"  --set "Tap 2 Volume=80"  --set "Delay Time Sync=Off"
  --quality Q           Draft, Normal, High or Ultra (the delay lines' interpolation quality)
  --cc "N=NAME"         let MIDI controller N (0-127) drive parameter NAME; repeat for more
so the same command line always gives the same file.

Playback:
  --tempo BPM           host tempo for the tempo-synchronised grid (default 120)
  --midi FILE.mid       play a MIDI file along: its controller messages move the parameters they are bound to
                        (by --cc or by the state's MIDI map), at the exact sample they fall on. Without tempo
                        events in the file, its beats follow --tempo.
  --tail SECONDS        how long to keep rendering after the input ends so the echoes ring out
                        (default: long enough for the longest echo of the chosen settings, at most 120)
  --block-size N        samples per processing block, 1 to 65536 (default 512); the sound does not depend on it
  --offline             tell the plug-in it is rendering offline (as a DAW's bounce does)
  --bypass              send every block through the plug-in's bypass path

Output:
  --no-progress         no progress bar
  --quiet               no progress bar and no summary
  --help                this text

At the end a summary shows the length, the peak and RMS level of each channel, the time taken to create and
to prepare the plug-in, and the real-time factor of the processing (how many times faster than real time the
plug-in processed the audio). Any problem stops the render with a message and a
non-zero exit status; an existing OUTPUT is then left untouched.

Examples:
  brixolan-render
  brixolan-render --preset "Slap Back.bxprs" vocals.wav vocals-echo.wav
  brixolan-render --tempo 96 --quality Ultra --set "Master Feedback=60" drums.flac drums-delay.wav
  brixolan-render --cc 1=FX --midi fx-rides.mid guitar.wav guitar-automated.wav
)";
}

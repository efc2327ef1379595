// brixolan-lv2ttl: writes the description files of the LV2 bundle from the plug-in's own host parameters, so that
// the ports hosts read always match the plug-in that runs.
//
//   brixolan-lv2ttl <bundle folder> <library file name> <factory presets folder>
//
// Writes manifest.ttl, Brixolan.ttl (the plug-in and its ports), BrixolanUI.ttl (the editor) and one file per
// factory preset under presets/.

#include "plugin/lv2/Lv2PortTable.h"
#include "parameters/ParameterManager.h"
#include "plugin/BasePlugin.h"
#include "plugin/PluginAudioProcessor.h"
#include "presets/Preset.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <iostream>

namespace
{
// Every URI written below is derived from this build-time plug-in URI, so the manifest,
// descriptions and presets all name the same plug-in.
const juce::String pluginUri (JucePlugin_LV2URI);
// The editor's URI is the plug-in URI with ":UI" appended; the manifest and the plug-in
// description both refer to it.
const juce::String uiUri = pluginUri + ":UI";
// A factory preset's state property: the preset's name, by which the plug-in loads it as its browser does.
const juce::String factoryPresetProperty = pluginUri + ":FactoryPreset";

// Each file written starts with these prefix declarations, so every file parses as a Turtle
// document on its own.
const char* prefixes = "@prefix atom:  <http://lv2plug.in/ns/ext/atom#> .\n"
                       "@prefix bufs:  <http://lv2plug.in/ns/ext/buf-size#> .\n"
                       "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
                       "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
                       "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                       "@prefix midi:  <http://lv2plug.in/ns/ext/midi#> .\n"
                       "@prefix opts:  <http://lv2plug.in/ns/ext/options#> .\n"
                       "@prefix pg:    <http://lv2plug.in/ns/ext/port-groups#> .\n"
                       "@prefix pprop: <http://lv2plug.in/ns/ext/port-props#> .\n"
                       "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                       "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                       "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                       "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                       "@prefix time:  <http://lv2plug.in/ns/ext/time#> .\n"
                       "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
                       "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                       "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n"
                       "@prefix xsd:   <http://www.w3.org/2001/XMLSchema#> .\n"
                       "\n";

// Backslashes are escaped first, so the backslashes added for quotes and newlines are not doubled
// again; a"b becomes "a\"b".
juce::String quoted (const juce::String& text)
{
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"").replace ("\n", "\\n") + "\"";
}

/** A Turtle decimal or double that reads back as the same float. */
juce::String number (float value)
{
    char text[32];
    // Nine significant digits are enough for any float to read back unchanged; 0.1f prints as
    // 0.100000001.
    std::snprintf (text, sizeof (text), "%.9g", (double)value);
    juce::String result (text);
    // A result with no point or exponent would read as a Turtle integer, so 1.0f, printed "1",
    // becomes "1.0", while "1e+20" is already a double.
    return result.containsAnyOf (".eE") ? result : result + ".0";
}

/** The units vocabulary's unit for the parameter's unit text, or a unit of its own for any other text. */
juce::String unitStatement (const juce::String& unit)
{
    // Only these four unit texts map to resources of the units vocabulary; matching is exact and
    // case-sensitive.
    const std::pair<const char*, const char*> known[] = {{"Hz", "units:hz"},
                                                         {"ms", "units:ms"},
                                                         {"dB", "units:db"},
                                                         {"%", "units:pc"}};

    for (const auto& [text, resource] : known)
        if (unit == text)
            return juce::String ("units:unit ") + resource;

    // Other text gets an inline unit whose render string is printf-style, so "cents" renders as
    // "%f cents" and each % in the text is doubled.
    return "units:unit [\n\t\t\ta units:Unit ;\n\t\t\trdfs:label " + quoted (unit) + " ;\n\t\t\tunits:symbol "
           + quoted (unit) + " ;\n\t\t\tunits:render " + quoted ("%f " + unit.replace ("%", "%%")) + "\n\t\t]";
}

juce::String presetFileName (const juce::String& name)
{
    juce::String slug;

    // Each character that is not a letter or digit becomes an underscore, so "Ping Pong 2" gives
    // "Ping_Pong_2.ttl".
    for (auto c : name)
        slug << (juce::CharacterFunctions::isLetterOrDigit (c) ? juce::String::charToString (c) : "_");

    return slug + ".ttl";
}

juce::String presetUri (const juce::String& fileName)
{
    // The fragment is the file name without ".ttl", for example the plug-in URI followed by
    // "/presets#Ping_Pong_2".
    return pluginUri + "/presets#" + fileName.upToLastOccurrenceOf (".ttl", false, false);
}

// Writes the plug-in subject and then its ports: four audio ports, the event port, the
// free-wheeling port, and one control port per entry of the table.
juce::String pluginDescription (const Lv2PortTable& table)
{
    juce::String out (prefixes);
    out << "<" << pluginUri << ">\n"
        << "\ta lv2:Plugin , lv2:DelayPlugin , doap:Project ;\n"
        << "\tdoap:name \"Brixolan\" ;\n"
        << "\trdfs:comment \"Multitap Sequenced Delay\" ;\n"
        << "\tdoap:maintainer [\n\t\tfoaf:name \"Q7R Group Audio Software\" ;\n"
        << "\t\tfoaf:homepage <http://q7rgroup.com>\n\t] ;\n"
        << "\tlv2:minorVersion " << BRIXOLAN_VERSION_MINOR << " ;\n"
        << "\tlv2:microVersion " << BRIXOLAN_VERSION_PATCH << " ;\n"
        << "\tlv2:requiredFeature urid:map ;\n"
        << "\tlv2:optionalFeature opts:options ;\n"
        << "\topts:supportedOption bufs:maxBlockLength , bufs:nominalBlockLength ;\n"
        << "\tlv2:extensionData state:interface ;\n"
        << "\tui:ui <" << uiUri << "> ;\n"
        << "\tlv2:port [\n";

    // Each row holds the direction, symbol, name and port-group designation of one audio port.
    const char* audioPorts[][4] = {{"lv2:InputPort", "audio_in_1", "Audio In 1", "pg:left"},
                                   {"lv2:InputPort", "audio_in_2", "Audio In 2", "pg:right"},
                                   {"lv2:OutputPort", "audio_out_1", "Audio Out 1", "pg:left"},
                                   {"lv2:OutputPort", "audio_out_2", "Audio Out 2", "pg:right"}};
    // The audio ports take consecutive indices from audioInLeftPort in the order of the rows
    // above.
    uint32_t index = Lv2PortTable::audioInLeftPort;

    // Each port ends with "] , [", which opens the next port's blank node, so the event port below
    // starts without a bracket.
    for (const auto& port : audioPorts)
        out << "\t\ta " << port[0] << " , lv2:AudioPort ;\n"
            << "\t\tlv2:index " << (int)index++ << " ;\n"
            << "\t\tlv2:symbol " << quoted (port[1]) << " ;\n"
            << "\t\tlv2:name " << quoted (port[2]) << " ;\n"
            << "\t\tlv2:designation " << port[3] << "\n"
            << "\t] , [\n";

    // The free-wheeling port is left unclosed: the first control port's "] , [" or the final "] ."
    // closes it.
    out << "\t\ta lv2:InputPort , atom:AtomPort ;\n"
        << "\t\tatom:bufferType atom:Sequence ;\n"
        << "\t\tatom:supports midi:MidiEvent , time:Position ;\n"
        << "\t\tlv2:designation lv2:control ;\n"
        << "\t\tlv2:index " << (int)Lv2PortTable::eventsPort << " ;\n"
        << "\t\tlv2:symbol \"in\" ;\n"
        << "\t\tlv2:name \"In\"\n"
        << "\t] , [\n"
        << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
        << "\t\tlv2:designation lv2:freeWheeling ;\n"
        << "\t\tlv2:index " << (int)Lv2PortTable::freeWheelingPort << " ;\n"
        << "\t\tlv2:symbol \"freeWheeling\" ;\n"
        << "\t\tlv2:name \"Free Wheeling\" ;\n"
        << "\t\tlv2:default 0.0 ;\n\t\tlv2:minimum 0.0 ;\n\t\tlv2:maximum 1.0 ;\n"
        << "\t\tlv2:portProperty lv2:toggled , lv2:connectionOptional , pprop:notOnGUI\n";

    using Kind = Lv2PortTable::ControlPort::Kind;

    for (const auto& port : table.getControlPorts())
    {
        // Each control port first closes the previous node; its index is firstControlPort plus the
        // slot the table gave it.
        out << "\t] , [\n"
            << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
            << "\t\tlv2:index " << (int)Lv2PortTable::firstControlPort + port.slot << " ;\n"
            << "\t\tlv2:symbol " << quoted (port.symbol) << " ;\n"
            << "\t\tlv2:name " << quoted (port.name) << " ;\n"
            << "\t\tlv2:default " << number (port.defaultValue) << " ;\n"
            << "\t\tlv2:minimum " << number (port.minimum) << " ;\n"
            << "\t\tlv2:maximum " << number (port.maximum);

        // The maximum line has no terminator, so each added property begins with " ;".
        switch (port.kind)
        {
            case Kind::toggle:
                out << " ;\n\t\tlv2:portProperty lv2:toggled";
                break;
            case Kind::choice:
                out << " ;\n\t\tlv2:portProperty lv2:integer , lv2:enumeration ;\n\t\tlv2:scalePoint ";

                // Scale point values are the item positions, so items "Off", "On" get the values
                // 0.0 and 1.0.
                for (int item = 0; item < port.items.size(); ++item)
                    out << (item > 0 ? " , " : "") << "[\n\t\t\trdfs:label " << quoted (port.items[item])
                        << " ;\n\t\t\trdf:value " << number ((float)item) << "\n\t\t]";
                break;
            case Kind::integer:
                out << " ;\n\t\tlv2:portProperty lv2:integer";
                break;
            // The logarithmic property also needs a positive minimum, since a log scale has no
            // place for zero.
            case Kind::continuous:
                // Frequencies are heard in octaves; a host's slider should move through them evenly.
                if (port.unit == "Hz" && port.minimum > 0.0f)
                    out << " ;\n\t\tlv2:portProperty pprop:logarithmic";
                break;
        }

        if (port.unit.isNotEmpty())
            out << " ;\n\t\t" << unitStatement (port.unit);

        // The newline ends the port's last statement; the next port's opening or the closing "] ."
        // below closes its node.
        out << "\n";
    }

    // Closes the port list and the plug-in subject, then declares the property that the preset
    // files use in their state.
    out << "\t] .\n\n"
        << "<" << factoryPresetProperty << ">\n"
        << "\ta rdf:Property ;\n"
        << "\trdfs:label \"factory preset\" ;\n"
        << "\trdfs:comment \"The name of the factory preset that a preset of the bundle loads.\" ;\n"
        << "\trdfs:range xsd:string .\n";
    return out;
}

// The editor's description: an X11 UI that needs a parent window and direct access to the plug-in
// instance.
juce::String uiDescription()
{
    juce::String out (prefixes);
    out << "<" << uiUri << ">\n"
        << "\ta ui:X11UI ;\n"
        << "\tlv2:requiredFeature ui:parent , <http://lv2plug.in/ns/ext/instance-access> ;\n"
        << "\tlv2:optionalFeature ui:resize , ui:touch , ui:noUserResize , ui:idleInterface ;\n"
        << "\tlv2:extensionData ui:idleInterface .\n";
    return out;
}

juce::String presetDescription (const juce::String& uri,
                                const juce::String& label,
                                const std::vector<std::pair<const Lv2PortTable::ControlPort*, float>>& values)
{
    juce::String out (prefixes);
    out << "<" << uri << ">\n"
        << "\ta pset:Preset ;\n"
        << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
        << "\trdfs:label " << quoted (label);

    // The first value opens the lv2:port list and later ones are joined with commas; with no
    // values, no lv2:port statement is written.
    for (size_t i = 0; i < values.size(); ++i)
        out << (i == 0 ? " ;\n\tlv2:port [\n" : " , [\n") << "\t\tlv2:symbol " << quoted (values[i].first->symbol)
            << " ;\n\t\tpset:value " << number (values[i].second) << "\n\t]";

    // Hosts set the ports, then hand the state to the plug-in, which loads the preset by name as its browser
    // does (the preset's name and metadata, an undo step).
    out << " ;\n\tstate:state [\n\t\t<" << factoryPresetProperty << "> " << quoted (label) << "\n\t] .\n";
    return out;
}

bool write (const juce::File& file, const juce::String& text)
{
    // The parent folder is made first, so files under presets/ can be written into the folder
    // deleted earlier.
    file.getParentDirectory().createDirectory();

    // Line endings are written as "\n" whatever the platform.
    if (file.replaceWithText (text, false, false, "\n"))
        return true;

    std::cerr << "brixolan-lv2ttl: cannot write " << file.getFullPathName() << "\n";
    return false;
}
} // namespace

int main (int argc, char* argv[])
{
    // A wrong argument count exits with 2, before JUCE is set up.
    if (argc != 4)
    {
        std::cerr << "usage: brixolan-lv2ttl <bundle folder> <library file name> <factory presets folder>\n";
        return 2;
    }

    // JUCE's message and GUI subsystems stay set up for the whole run, while the processor exists.
    const juce::ScopedJuceInitialiser_GUI juce;
    // Relative paths are resolved against the working directory; an absolute path is used as
    // given.
    const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::String library (argv[2]);
    const juce::File presetsFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]));

    // A real processor is built, so the ports come from the parameters the plug-in itself
    // registers.
    PluginAudioProcessor processor;
    auto& plugin = processor.getPlugin();
    const Lv2PortTable table (plugin);

    // The manifest collects one entry per preset in the loop below and is written last.
    juce::String manifest (prefixes);
    manifest << "<" << pluginUri << ">\n\ta lv2:Plugin ;\n\tlv2:binary <" << library
             << "> ;\n\trdfs:seeAlso <Brixolan.ttl> .\n\n"
             << "<" << uiUri << ">\n\ta ui:X11UI ;\n\tui:binary <" << library
             << "> ;\n\trdfs:seeAlso <BrixolanUI.ttl> .\n";

    // Only the files written here describe the bundle: any other description (left by an earlier build of the
    // bundle in the same folder) would be read by hosts and validators too.
    for (const auto& stale : bundle.findChildFiles (juce::File::findFiles, false, "*.ttl"))
        stale.deleteFile();

    // With &&, a failed plug-in description skips writing the editor's.
    bool ok = write (bundle.getChildFile ("Brixolan.ttl"), pluginDescription (table))
              && write (bundle.getChildFile ("BrixolanUI.ttl"), uiDescription());

    // A fresh folder, so that a preset removed from the sources leaves no file behind.
    const auto presetsOut = bundle.getChildFile ("presets");
    presetsOut.deleteRecursively();
    auto presetFiles =
        presetsFolder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + Preset::fileExtension);
    // Sorting by path keeps the manifest's preset order the same from run to run.
    presetFiles.sort();

    for (const auto& file : presetFiles)
    {
        const Preset preset (file, plugin.getParameterManager(), false);
        const auto label = preset.getName();

        // A preset without a name gets no file and no manifest entry.
        if (label.isEmpty())
            continue;

        const auto fileName = presetFileName (label);
        const auto uri = presetUri (fileName);
        // Once a write fails, ok stays false and later preset files are skipped, though their
        // manifest entries are still added.
        ok = ok
             && write (presetsOut.getChildFile (fileName),
                       presetDescription (uri, label, table.presetPortValues (preset)));
        manifest << "\n<" << uri << ">\n\ta pset:Preset ;\n\tlv2:appliesTo <" << pluginUri << "> ;\n\trdfs:label "
                 << quoted (label) << " ;\n\trdfs:seeAlso <presets/" << fileName << "> .\n";
    }

    // After any failed write, the manifest is not written and the exit status is 1.
    ok = ok && write (bundle.getChildFile ("manifest.ttl"), manifest);
    return ok ? 0 : 1;
}

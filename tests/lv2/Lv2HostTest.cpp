// The built LV2 bundle as an LV2 host meets it through lilv: the ports it reads (values, ranges, steps, switches),
// the values it writes into the control ports, the block-length options hosts pass, and the stored state, also a
// state saved by the plug-in's earlier LV2 build; and its X11 UI in a window of the test's own, where a display is
// at hand. No class of the plug-in is used here.

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/units/units.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
const char* const pluginUri = "http://q7rgroup.com/plugins/brixolan";
constexpr double sampleRate = 48000.0;

/** URIs to numbers and back, as a host keeps them. */
class UridMap
{
public:
    LV2_URID map (const char* uri)
    {
        const auto found = ids.find (uri);

        if (found != ids.end())
            return found->second;

        names.emplace_back (uri);
        return ids[uri] = (LV2_URID)names.size();
    }

    const char* unmap (LV2_URID id) const { return id >= 1 && id <= names.size() ? names[id - 1].c_str() : nullptr; }

    LV2_URID_Map mapFeature{this, [] (LV2_URID_Map_Handle h, const char* uri) { return ((UridMap*)h)->map (uri); }};
    LV2_URID_Unmap unmapFeature{this, [] (LV2_URID_Unmap_Handle h, LV2_URID id) { return ((UridMap*)h)->unmap (id); }};

private:
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> names;
};

/** A lilv world that knows the LV2 specifications and the built bundle only (no installed copy of it). */
class World
{
public:
    World()
    {
        // The core specification names the plug-in classes.
        auto* core = lilv_new_file_uri (world, nullptr, BRIXOLAN_LV2_SPEC_DIR "/core.lv2/");
        lilv_world_load_bundle (world, core);
        lilv_node_free (core);
        lilv_world_load_specifications (world);
        lilv_world_load_plugin_classes (world);
        auto* bundle = lilv_new_file_uri (world, nullptr, (juce::String (BRIXOLAN_LV2_BUNDLE) + "/").toRawUTF8());
        lilv_world_load_bundle (world, bundle);
        lilv_node_free (bundle);
        auto* uri = lilv_new_uri (world, pluginUri);
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
        lilv_node_free (uri);
    }

    ~World()
    {
        for (auto* node : nodes)
            lilv_node_free (node);

        lilv_world_free (world);
    }

    const LilvNode* uri (const char* text)
    {
        nodes.push_back (lilv_new_uri (world, text));
        return nodes.back();
    }

    const LilvPort* port (const char* symbol)
    {
        auto* node = lilv_new_string (world, symbol);
        auto* found = lilv_plugin_get_port_by_symbol (plugin, node);
        lilv_node_free (node);
        return found;
    }

    LilvWorld* world = lilv_world_new();
    const LilvPlugin* plugin = nullptr;

private:
    std::vector<LilvNode*> nodes;
};

World& world()
{
    static World instance;
    return instance;
}

/** The parameter values of a stored state chunk (the processor's document), by parameter name. */
std::map<juce::String, juce::String> chunkValues (const juce::String& base64)
{
    juce::MemoryBlock chunk;
    EXPECT_TRUE (chunk.fromBase64Encoding (base64));
    // The chunk is the framework's binary wrapping of the document: a magic number, the text size, the text.
    EXPECT_GT (chunk.getSize(), 8u);
    const auto* start = static_cast<const char*> (chunk.getData()) + 8;
    const auto text = juce::String::fromUTF8 (start, (int)strnlen (start, chunk.getSize() - 8));
    std::map<juce::String, juce::String> values;
    const auto document = juce::parseXML (text);

    if (document == nullptr)
    {
        ADD_FAILURE() << "the state chunk holds no document";
        return values;
    }

    if (auto* state = document->getChildByName ("ParametersState"))
    {
        if (auto* preset = state->getChildByName ("Preset"))
        {
            // The current preset's name, under a key no parameter has.
            values["<preset name>"] = preset->getStringAttribute ("name");

            if (auto* parameters = preset->getChildByName ("Parameters"))
                for (auto* entry : parameters->getChildWithTagNameIterator ("param"))
                    values[entry->getStringAttribute ("name")] = entry->getStringAttribute ("value");
        }
    }

    return values;
}

/** One instance with every port connected, run the way a host runs it. */
class Host
{
public:
    enum class BlockLengthOption
    {
        none,
        int32,
        int64, // an atom:Int with a size_t value, as some hosts pass it
        long64
    };

    explicit Host (BlockLengthOption option = BlockLengthOption::int32, int64_t maximumBlock = 512)
    {
        auto& w = world();
        blockLength = maximumBlock;
        const auto key = urids.map (LV2_BUF_SIZE__maxBlockLength);
        const auto type = urids.map (option == BlockLengthOption::long64 ? LV2_ATOM__Long : LV2_ATOM__Int);
        const uint32_t size = option == BlockLengthOption::int32 ? 4u : 8u;
        blockLength32 = (int32_t)maximumBlock;
        const void* value = size == 4 ? (const void*)&blockLength32 : (const void*)&blockLength;

        if (option != BlockLengthOption::none)
            options.push_back ({LV2_OPTIONS_INSTANCE, 0, key, size, type, value});

        options.push_back ({LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr});
        mapFeature = {LV2_URID__map, &urids.mapFeature};
        unmapFeature = {LV2_URID__unmap, &urids.unmapFeature};
        optionsFeature = {LV2_OPTIONS__options, options.data()};
        features = {&mapFeature, &unmapFeature, &optionsFeature, nullptr};

        instance = lilv_plugin_instantiate (w.plugin, sampleRate, features.data());

        if (instance == nullptr)
            return;

        const auto numPorts = lilv_plugin_get_num_ports (w.plugin);
        controls.resize (numPorts, 0.0f);
        audio.assign (numPorts, std::vector<float> (8192, 0.0f));

        for (uint32_t i = 0; i < numPorts; ++i)
        {
            const auto* port = lilv_plugin_get_port_by_index (w.plugin, i);

            if (lilv_port_is_a (w.plugin, port, w.uri (LV2_ATOM__AtomPort)))
            {
                events.atom = {8, urids.map (LV2_ATOM__Sequence)};
                events.body = {urids.map (LV2_ATOM__frameTime), 0};
                lilv_instance_connect_port (instance, i, &events);
            }
            else if (lilv_port_is_a (w.plugin, port, w.uri (LV2_CORE__ControlPort)))
            {
                LilvNode* defaultValue = nullptr;
                lilv_port_get_range (w.plugin, port, &defaultValue, nullptr, nullptr);
                controls[i] = defaultValue != nullptr ? lilv_node_as_float (defaultValue) : 0.0f;
                lilv_node_free (defaultValue);
                lilv_instance_connect_port (instance, i, &controls[i]);
            }
            else
            {
                lilv_instance_connect_port (instance, i, audio[i].data());
            }
        }

        lilv_instance_activate (instance);
    }

    ~Host()
    {
        if (instance != nullptr)
        {
            lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
    }

    float& control (const char* symbol)
    {
        return controls[lilv_port_get_index (world().plugin, world().port (symbol))];
    }

    std::vector<float>& audioPort (const char* symbol)
    {
        return audio[lilv_port_get_index (world().plugin, world().port (symbol))];
    }

    void run (uint32_t numSamples) { lilv_instance_run (instance, numSamples); }

    /** The state the plug-in stores through its state interface: its single property, base64 text. */
    juce::String storeChunk()
    {
        auto* state = stateInterface();
        stored.clear();
        EXPECT_EQ (
            state->save (
                lilv_instance_get_handle (instance),
                [] (LV2_State_Handle h, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t flags)
                    -> LV2_State_Status
                {
                    auto& self = *static_cast<Host*> (h);
                    EXPECT_STREQ (self.urids.unmap (key), (juce::String (pluginUri) + ":StateString").toRawUTF8());
                    EXPECT_EQ (type, self.urids.map (LV2_ATOM__String));
                    EXPECT_NE (flags & LV2_STATE_IS_POD, 0u);
                    self.stored = juce::String::fromUTF8 (static_cast<const char*> (value), (int)size - 1);
                    return LV2_STATE_SUCCESS;
                },
                this,
                LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                features.data()),
            LV2_STATE_SUCCESS);
        return stored;
    }

    /** Hands the plug-in a stored chunk, as a host restoring its property does. */
    void restoreChunk (const juce::String& base64)
    {
        restoreText = base64;
        EXPECT_EQ (
            stateInterface()->restore (
                lilv_instance_get_handle (instance),
                [] (LV2_State_Handle h, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) -> const void*
                {
                    auto& self = *static_cast<Host*> (h);

                    if (juce::String (self.urids.unmap (key)) != juce::String (pluginUri) + ":StateString")
                        return nullptr;

                    *size = self.restoreText.getNumBytesAsUTF8() + 1;
                    *type = self.urids.map (LV2_ATOM__String);
                    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
                    return self.restoreText.toRawUTF8();
                },
                this,
                0,
                features.data()),
            LV2_STATE_SUCCESS);
    }

    /** Restores a state document the way hosts do, through lilv. */
    void restoreLilvState (const juce::String& turtle)
    {
        auto* state = lilv_state_new_from_string (world().world, &urids.mapFeature, turtle.toRawUTF8());
        ASSERT_NE (state, nullptr);
        lilv_state_restore (state, instance, nullptr, nullptr, 0, features.data());
        lilv_state_free (state);
    }

    LilvInstance* instance = nullptr;
    UridMap urids;

private:
    const LV2_State_Interface* stateInterface()
    {
        auto* state =
            static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));
        EXPECT_NE (state, nullptr);
        return state;
    }

    int64_t blockLength = 0;
    int32_t blockLength32 = 0;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature{}, unmapFeature{}, optionsFeature{};
    std::vector<const LV2_Feature*> features;
    std::vector<float> controls;
    std::vector<std::vector<float>> audio;
    LV2_Atom_Sequence events{};
    juce::String stored, restoreText;
};
} // namespace

TEST (Lv2Host, FindsThePluginWithItsPorts)
{
    auto& w = world();
    ASSERT_NE (w.plugin, nullptr) << "no plug-in " << pluginUri << " in " << BRIXOLAN_LV2_BUNDLE;

    auto* name = lilv_plugin_get_name (w.plugin);
    EXPECT_STREQ (lilv_node_as_string (name), "Brixolan");
    lilv_node_free (name);
    EXPECT_STREQ (lilv_node_as_uri (lilv_plugin_class_get_uri (lilv_plugin_get_class (w.plugin))),
                  LV2_CORE__DelayPlugin);

    // Two audio inputs, two outputs, the event input, the free-wheeling switch and one port per host parameter.
    EXPECT_EQ (lilv_plugin_get_num_ports_of_class (w.plugin, w.uri (LV2_CORE__AudioPort), nullptr), 4u);
    EXPECT_EQ (lilv_plugin_get_num_ports_of_class (w.plugin,
                                                   w.uri (LV2_CORE__InputPort),
                                                   w.uri (LV2_CORE__ControlPort),
                                                   nullptr),
               1u + 172u);
    EXPECT_EQ (lilv_plugin_get_num_ports_of_class (w.plugin, w.uri (LV2_ATOM__AtomPort), nullptr), 1u);
}

TEST (Lv2Host, ControlPortsDescribeTheParameters)
{
    enum Kind
    {
        toggle,
        choice,
        integer,
        continuous
    };

    struct Case
    {
        const char* symbol;
        const char* name;
        Kind kind;
        float defaultValue, minimum, maximum;
        std::vector<const char*> items; // choices: every item, in value order
        const char* unit;               // units vocabulary URI, or the label of the parameter's own unit
    };

    // Defaults are those of a new instance, i.e. of the factory default state, not of the parameter table (where
    // for example Tap 3 Volume is 0 and Master Filter Cutoff 20000).
    const Case cases[] = {
        {"p0", "Tap 1 Input", toggle, 1.0f, 0.0f, 1.0f, {}, nullptr},
        {"p160", "Mute Tap 1 Direct Signal", toggle, 1.0f, 0.0f, 1.0f, {}, nullptr},
        {"p167", "Delay Time Sync", toggle, 1.0f, 0.0f, 1.0f, {}, nullptr},
        {"p32", "Tap 1 Volume", integer, 100.0f, 0.0f, 100.0f, {}, nullptr},
        {"p34", "Tap 3 Volume", integer, 21.0f, 0.0f, 100.0f, {}, nullptr},
        {"p82", "Tap 3 Panning", integer, -100.0f, -100.0f, 100.0f, {}, nullptr},
        {"p48",
         "Tap 1 Delay",
         choice,
         0.0f,
         0.0f,
         15.0f,
         {"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "x10", "x11", "x12", "x13", "x14", "x15", "x16"},
         nullptr},
        {"p50",
         "Tap 3 Delay",
         choice,
         2.0f,
         0.0f,
         15.0f,
         {"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "x10", "x11", "x12", "x13", "x14", "x15", "x16"},
         nullptr},
        {"p112", "Tap 1 Filter Type", choice, 4.0f, 0.0f, 4.0f, {"Off", "LP", "BP", "HP", "Master Filter"}, nullptr},
        {"p163", "Master Filter Type", choice, 2.0f, 0.0f, 3.0f, {"Off", "LP", "BP", "HP"}, nullptr},
        {"p169", "Delay Time Duration", choice, 1.0f, 0.0f, 3.0f, {"1/8", "1/16", "1/32", "1/64"}, nullptr},
        {"p161", "Master Filter Cutoff", continuous, 892.632f, 20.0f, 20000.0f, {}, LV2_UNITS__hz},
        {"p166", "Delay Time", continuous, 100.0f, 1.0f, 500.0f, {}, LV2_UNITS__ms},
        {"p164", "Shuffle", continuous, 0.0f, 0.0f, 100.0f, {}, LV2_UNITS__pc},
        {"p170", "FX", continuous, 36.4f, 0.0f, 100.0f, {}, "% (Dry/Wet)"},
        {"p171", "Output Volume", continuous, 0.0f, -320.0f, 12.0f, {}, LV2_UNITS__db},
    };

    auto& w = world();
    ASSERT_NE (w.plugin, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.symbol);
        const auto* port = w.port (c.symbol);
        ASSERT_NE (port, nullptr);

        auto* name = lilv_port_get_name (w.plugin, port);
        EXPECT_STREQ (lilv_node_as_string (name), c.name);
        lilv_node_free (name);

        LilvNode *defaultValue = nullptr, *minimum = nullptr, *maximum = nullptr;
        lilv_port_get_range (w.plugin, port, &defaultValue, &minimum, &maximum);
        ASSERT_TRUE (defaultValue != nullptr && minimum != nullptr && maximum != nullptr);
        EXPECT_FLOAT_EQ (lilv_node_as_float (defaultValue), c.defaultValue);
        EXPECT_FLOAT_EQ (lilv_node_as_float (minimum), c.minimum);
        EXPECT_FLOAT_EQ (lilv_node_as_float (maximum), c.maximum);
        lilv_node_free (defaultValue);
        lilv_node_free (minimum);
        lilv_node_free (maximum);

        EXPECT_EQ (lilv_port_has_property (w.plugin, port, w.uri (LV2_CORE__toggled)), c.kind == toggle);
        EXPECT_EQ (lilv_port_has_property (w.plugin, port, w.uri (LV2_CORE__enumeration)), c.kind == choice);
        EXPECT_EQ (lilv_port_has_property (w.plugin, port, w.uri (LV2_CORE__integer)),
                   c.kind == choice || c.kind == integer);

        std::map<float, std::string> scalePoints;
        auto* points = lilv_port_get_scale_points (w.plugin, port);

        LILV_FOREACH (scale_points, i, points)
        {
            const auto* point = lilv_scale_points_get (points, i);
            scalePoints[lilv_node_as_float (lilv_scale_point_get_value (point))] =
                lilv_node_as_string (lilv_scale_point_get_label (point));
        }

        lilv_scale_points_free (points);
        ASSERT_EQ (scalePoints.size(), c.items.size());

        for (size_t item = 0; item < c.items.size(); ++item)
            EXPECT_EQ (scalePoints[(float)item], c.items[item]) << "item " << item;

        auto* units = lilv_port_get_value (w.plugin, port, w.uri (LV2_UNITS__unit));
        const auto* unit = units != nullptr && lilv_nodes_size (units) > 0 ? lilv_nodes_get_first (units) : nullptr;

        if (c.unit == nullptr)
        {
            EXPECT_EQ (unit, nullptr);
        }
        else if (unit == nullptr)
        {
            ADD_FAILURE() << "no unit";
        }
        else if (lilv_node_is_uri (unit))
        {
            EXPECT_STREQ (lilv_node_as_uri (unit), c.unit);
        }
        else
        {
            auto* labels = lilv_world_find_nodes (w.world, unit, w.uri (LILV_NS_RDFS "label"), nullptr);
            ASSERT_EQ (lilv_nodes_size (labels), 1u);
            EXPECT_STREQ (lilv_node_as_string (lilv_nodes_get_first (labels)), c.unit);
            lilv_nodes_free (labels);
        }

        lilv_nodes_free (units);
    }
}

TEST (Lv2Host, LoadsWithEveryBlockLengthOptionAndAnyBlockSize)
{
    // Hosts pass the maximum block length as a 4-byte atom:Int, an atom:Int holding a size_t (8 bytes), an
    // atom:Long, or not at all; blocks may be longer than the told maximum and empty.
    using Option = Host::BlockLengthOption;

    for (const auto option : {Option::none, Option::int32, Option::int64, Option::long64})
    {
        SCOPED_TRACE ((int)option);
        Host host (option, 256);
        ASSERT_NE (host.instance, nullptr);

        auto& in = host.audioPort ("audio_in_1");
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = std::sin ((float)i * 0.05f);

        for (const uint32_t block : {0u, 1u, 256u, 8192u})
        {
            host.run (block);
            const auto& out = host.audioPort ("audio_out_1");

            for (uint32_t i = 0; i < block; ++i)
                ASSERT_TRUE (std::isfinite (out[i])) << "block " << block << " sample " << i;
        }

        // The dry signal (FX below 100 %) reaches the output.
        EXPECT_GT (std::abs (host.audioPort ("audio_out_1")[100]), 0.0f);
    }
}

TEST (Lv2Host, ControlPortsSetTheParametersOnlyWhenTheHostChangesThem)
{
    Host host;
    ASSERT_NE (host.instance, nullptr);

    host.control ("p164") = 40.0f; // Shuffle
    host.control ("p48") = 3.0f;   // Tap 1 Delay: x4
    host.control ("p0") = 0.0f;    // Tap 1 Input: Off
    host.control ("p171") = -6.5f; // Output Volume
    host.control ("p163") = 2.6f;  // Master Filter Type: a host's in-between value takes the nearest item, HP
    host.run (64);

    auto values = chunkValues (host.storeChunk());
    EXPECT_EQ (values["Shuffle"], "40");
    EXPECT_EQ (values["Tap 1 Delay"], "x4");
    EXPECT_EQ (values["Tap 1 Input"], "Off");
    EXPECT_EQ (values["Output Volume"], "-6.5");
    EXPECT_EQ (values["Master Filter Type"], "HP");

    // A value set on the plug-in's side (here a restored state with Shuffle 70) stays while the host's port
    // keeps its value; the host's next change of the port wins again.
    juce::MemoryBlock chunk;
    ASSERT_TRUE (chunk.fromBase64Encoding (host.storeChunk()));
    auto text = juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, (int)chunk.getSize() - 9);
    text = text.replace ("<param name=\"Shuffle\" value=\"40\"/>", "<param name=\"Shuffle\" value=\"70\"/>");
    ASSERT_TRUE (text.contains ("value=\"70\""));
    juce::MemoryOutputStream wrapped;
    wrapped.writeInt (0x21324356);
    wrapped.writeInt ((int)text.getNumBytesAsUTF8() + 1);
    wrapped.write (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
    host.restoreChunk (wrapped.getMemoryBlock().toBase64Encoding());
    host.run (64);
    host.run (64);
    EXPECT_EQ (chunkValues (host.storeChunk())["Shuffle"], "70");

    host.control ("p164") = 25.0f;
    host.run (64);
    EXPECT_EQ (chunkValues (host.storeChunk())["Shuffle"], "25");
}

TEST (Lv2Host, StateRoundTripRestoresEveryValue)
{
    juce::String saved;
    {
        Host first;
        ASSERT_NE (first.instance, nullptr);
        first.control ("p165") = 55.0f; // Master Feedback
        first.control ("p33") = 70.0f;  // Tap 2 Volume
        first.control ("p81") = 60.0f;  // Tap 2 Panning
        first.control ("p167") = 0.0f;  // Delay Time Sync Off
        first.control ("p166") = 250.5f;
        first.run (128);
        saved = first.storeChunk();
    }

    Host second;
    ASSERT_NE (second.instance, nullptr);
    second.restoreChunk (saved);
    second.run (128);
    const auto restored = second.storeChunk();

    const auto expected = chunkValues (saved);
    EXPECT_EQ (expected.at ("Master Feedback"), "55");
    EXPECT_EQ (expected.at ("Delay Time"), "250.5");
    EXPECT_EQ (chunkValues (restored), expected);
}

TEST (Lv2Host, StateSavedByTheEarlierLv2BuildRestoresIdentically)
{
    // Saved through lilv from the LV2 build made with the framework's own wrapper, after the host had set
    // Shuffle, Master Feedback, Tap 2 Volume, Tap 2 Panning, Tap 1 Delay, Delay Time Sync, Delay Time, Tap 1 Input
    // and Output Volume; its one property is that build's chunk.
    const juce::File fixture (juce::String (BRIXOLAN_TEST_SOURCE_DIR) + "/tests/lv2/fixtures/earlier-build-state.ttl");
    const auto turtle = fixture.loadFileAsString();
    ASSERT_TRUE (turtle.contains ("StateString")) << fixture.getFullPathName();

    const auto start = turtle.indexOf ("StateString>");
    const auto open = turtle.indexOfChar (start, '"');
    const auto savedChunk = turtle.substring (open + 1, turtle.indexOfChar (open + 1, '"'));
    const auto saved = chunkValues (savedChunk);
    ASSERT_EQ (saved.size(), 172u + 1u); // and the preset's name

    Host host;
    ASSERT_NE (host.instance, nullptr);
    host.restoreLilvState (turtle);
    host.run (128);
    const auto restored = chunkValues (host.storeChunk());

    EXPECT_EQ (restored, saved);
    EXPECT_EQ (restored.at ("Shuffle"), "40");
    EXPECT_EQ (restored.at ("Tap 1 Delay"), "x4");
    EXPECT_EQ (restored.at ("Delay Time Sync"), "Off");
    EXPECT_EQ (restored.at ("Tap 1 Input"), "Off");
}

TEST (Lv2Host, FactoryPresetsApplyThroughTheControlPorts)
{
    // Every factory preset is a preset of the bundle with its own name; applied the way hosts apply presets
    // (lilv sets the ports it stores), it gives the plug-in the preset file's values.
    auto& w = world();
    ASSERT_NE (w.plugin, nullptr);
    auto* presets = lilv_plugin_get_related (w.plugin, w.uri (LV2_PRESETS__Preset));
    const auto presetFiles = juce::File (juce::String (BRIXOLAN_TEST_SOURCE_DIR) + "/resources/factory-presets")
                                 .findChildFiles (juce::File::findFiles, false, "*.bxprs");
    EXPECT_EQ ((int)lilv_nodes_size (presets), presetFiles.size());

    std::map<juce::String, juce::String> uriOfLabel;

    LILV_FOREACH (nodes, i, presets)
    {
        const auto* preset = lilv_nodes_get (presets, i);
        lilv_world_load_resource (w.world, preset);
        auto* labels = lilv_world_find_nodes (w.world, preset, w.uri (LILV_NS_RDFS "label"), nullptr);
        ASSERT_EQ (lilv_nodes_size (labels), 1u) << lilv_node_as_uri (preset);
        uriOfLabel[lilv_node_as_string (lilv_nodes_get_first (labels))] = lilv_node_as_uri (preset);
        lilv_nodes_free (labels);
    }

    lilv_nodes_free (presets);

    for (const auto& file : presetFiles)
        EXPECT_EQ (uriOfLabel.count (file.getFileNameWithoutExtension()), 1u) << file.getFileName();

    for (const juce::String name : {"Acid Sequence", "Ping-Pong Triplets", "- Bypass -"})
    {
        SCOPED_TRACE (name);
        ASSERT_EQ (uriOfLabel.count (name), 1u);
        Host host;
        ASSERT_NE (host.instance, nullptr);
        auto* uri = lilv_new_uri (w.world, uriOfLabel[name].toRawUTF8());
        auto* state = lilv_state_new_from_world (w.world, &host.urids.mapFeature, uri);
        lilv_node_free (uri);
        ASSERT_NE (state, nullptr);
        lilv_state_restore (
            state,
            host.instance,
            [] (const char* symbol, void* userData, const void* value, uint32_t size, uint32_t)
            {
                if (size == sizeof (float))
                    static_cast<Host*> (userData)->control (symbol) = *static_cast<const float*> (value);
            },
            &host,
            0,
            nullptr);
        lilv_state_free (state);
        host.run (64);
        auto values = chunkValues (host.storeChunk());

        // The preset also loads as the browser loads it, named, on the plug-in's message thread.
        for (int wait = 0; wait < 100 && values["<preset name>"] != name; ++wait)
        {
            juce::Thread::sleep (10);
            host.run (64);
            values = chunkValues (host.storeChunk());
        }

        EXPECT_EQ (values["<preset name>"], name);

        const auto document = juce::parseXML (
            juce::File (juce::String (BRIXOLAN_TEST_SOURCE_DIR) + "/resources/factory-presets/" + name + ".bxprs"));
        ASSERT_NE (document, nullptr);
        int compared = 0;

        for (auto* entry : document->getChildByName ("Parameters")->getChildWithTagNameIterator ("param"))
        {
            const auto parameter = entry->getStringAttribute ("name");
            const auto found = values.find (parameter);

            if (found == values.end())
                continue; // not a host parameter

            EXPECT_EQ (found->second, entry->getStringAttribute ("value")) << parameter;
            ++compared;
        }

        EXPECT_EQ (compared, 172);
    }
}

namespace
{
/** A width and a height. */
using Size = std::pair<int, int>;

/** The plug-in's UI in a top-level window of the test's own, as an X11 host embeds it, with the sizes it asks
    for through ui:resize. */
class UiHost
{
public:
    UiHost (Display* d, Host& host)
        : display (d)
    {
        parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1300, 1100, 0, 0, 0);
        XMapWindow (display, parent);
        XSync (display, False);

        library = dlopen ((juce::String (BRIXOLAN_LV2_BUNDLE) + "/libBrixolan.so").toRawUTF8(), RTLD_NOW);

        if (library == nullptr)
            return;

        const auto getDescriptor = (LV2UI_DescriptorFunction)dlsym (library, "lv2ui_descriptor");
        descriptor = getDescriptor != nullptr ? getDescriptor (0) : nullptr;

        if (descriptor == nullptr)
            return;

        resize = {this,
                  [] (LV2UI_Feature_Handle h, int width, int height)
                  {
                      static_cast<UiHost*> (h)->asked.push_back ({width, height});
                      return 0;
                  }};
        parentFeature = {LV2_UI__parent, (void*)parent};
        instanceFeature = {LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle (host.instance)};
        resizeFeature = {LV2_UI__resize, &resize};
        mapFeature = {LV2_URID__map, &host.urids.mapFeature};
        const LV2_Feature* features[] = {&parentFeature, &instanceFeature, &resizeFeature, &mapFeature, nullptr};
        ui = descriptor->instantiate (
            descriptor,
            pluginUri,
            BRIXOLAN_LV2_BUNDLE,
            [] (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {},
            this,
            &widget,
            features);
        idleInterface =
            ui != nullptr
                ? static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface))
                : nullptr;
    }

    ~UiHost()
    {
        if (ui != nullptr)
            descriptor->cleanup (ui);

        XDestroyWindow (display, parent);
        XSync (display, False);

        if (library != nullptr)
            dlclose (library);
    }

    /** Lends the UI the thread for a while, as hosts do at their update rate. */
    void idle (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)milliseconds;

        while (juce::Time::getMillisecondCounter() < end)
        {
            idleInterface->idle (ui);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    /** A left click at a point of the UI's window, as the window system delivers it. */
    void click (int x, int y)
    {
        for (const auto type : {ButtonPress, ButtonRelease})
        {
            XEvent event{};
            event.xbutton.type = type;
            event.xbutton.display = display;
            event.xbutton.window = (Window)widget;
            event.xbutton.root = DefaultRootWindow (display);
            event.xbutton.x = x;
            event.xbutton.y = y;
            event.xbutton.button = Button1;
            event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            event.xbutton.same_screen = True;
            XSendEvent (display,
                        (Window)widget,
                        False,
                        type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                        &event);
            XSync (display, False);
            idle (100);
        }
    }

    /** The UI window's size hints: base size, and minimum size when it has one. */
    std::pair<Size, std::optional<Size>> sizeHints()
    {
        XSizeHints hints{};
        long supplied = 0;
        XGetWMNormalHints (display, (Window)widget, &hints, &supplied);
        EXPECT_NE (hints.flags & PBaseSize, 0) << "no base size";
        EXPECT_EQ (hints.flags & PMaxSize, 0) << "a maximum size keeps hosts that read it once from growing";
        return {{hints.base_width, hints.base_height},
                (hints.flags & PMinSize) != 0 ? std::optional<Size> ({hints.min_width, hints.min_height})
                                              : std::nullopt};
    }

    Display* display;
    Window parent = 0;
    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    LV2UI_Handle ui = nullptr;
    LV2UI_Widget widget = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    std::vector<Size> asked;

private:
    LV2UI_Resize resize{};
    LV2_Feature parentFeature{}, instanceFeature{}, resizeFeature{}, mapFeature{};
};
} // namespace

TEST (Lv2Host, UiTellsTheHostEverySizeOfTheEditor)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        GTEST_SKIP() << "no X display to open the UI on";

    // A home of its own: the editor's skin, scale and browser layout at their factory settings.
    const juce::TemporaryFile home;
    ASSERT_TRUE (home.getFile().createDirectory());
    const juce::String previousHome (std::getenv ("HOME"));
    setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);

    {
        Host host;
        ASSERT_NE (host.instance, nullptr);
        UiHost ui (display, host);
        ASSERT_NE (ui.ui, nullptr);
        ASSERT_NE (ui.idleInterface, nullptr);
        ui.idle (500);

        // Opened: the editor's size, and hints without a minimum (hosts that read them once keep it for ever).
        ASSERT_FALSE (ui.asked.empty());
        const auto opened = ui.asked.back();
        EXPECT_EQ (opened, Size (1180, 644));
        auto [base, minimum] = ui.sizeHints();
        EXPECT_EQ (base, opened);
        EXPECT_FALSE (minimum.has_value());

        // The preset name opens the browser below the editor: taller, then back, every step told both ways.
        ui.click (509, 31);
        ui.idle (300);
        const auto withBrowser = ui.asked.back();
        EXPECT_EQ (withBrowser.first, opened.first);
        EXPECT_GT (withBrowser.second, opened.second);
        std::tie (base, minimum) = ui.sizeHints();
        EXPECT_EQ (base, withBrowser);
        EXPECT_EQ (minimum, std::optional<Size> (withBrowser));

        ui.click (509, 31);
        ui.idle (300);
        EXPECT_EQ (ui.asked.back(), opened);
        std::tie (base, minimum) = ui.sizeHints();
        EXPECT_EQ (base, opened);
        EXPECT_EQ (minimum, std::optional<Size> (opened));
        EXPECT_EQ (ui.asked.size(), 3u);
    }

    setenv ("HOME", previousHome.toRawUTF8(), 1);
    XCloseDisplay (display);
}

// A minimal LV2 host that times one plug-in on the engine benchmark's workload: 48 kHz, blocks of 512 samples,
// stereo noise, in the steady state the plug-in reaches once it has played longer than its longest delay. Used by
// compare-peer.sh to measure another delay plug-in the same way brixolan_bench measures the engine.
//
// Usage: brixolan_peer_host URI SECONDS [symbol=value ...]
// Prints "xRealTime <factor>" (seconds of audio per second of processor time spent in the plug-in's run, counted as
// Google Benchmark counts brixolan_bench's: the process's processor time, so that other programs on the machine
// do not count), "pageFaults <count>" (page faults during the timed blocks; 0 in the steady state) and, for the
// output control ports named with "?symbol", their values after the warm-up.

#include <lilv/lilv.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <sys/resource.h>

#include <xmmintrin.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// A delay plug-in writes its rings' memory for the first time while it plays, and every first touch of a page is a
// page fault that costs far more than the samples around it (on a virtual machine, several times the processing
// of a block). The engine benchmark commits its lines' memory before it times anything; the plug-in gets the same
// by playing longer than its longest ring before the timed blocks. Ten seconds cover the peer's rings at its
// default maximum delay (8 s).
constexpr double warmUpSeconds = 10.0;

std::map<std::string, LV2_URID>& uridTable()
{
    static std::map<std::string, LV2_URID> table;
    return table;
}

LV2_URID mapUri (LV2_URID_Map_Handle, const char* uri)
{
    auto& table = uridTable();
    const auto found = table.find (uri);

    if (found != table.end())
        return found->second;

    const auto id = (LV2_URID)table.size() + 1;
    table.emplace (uri, id);
    return id;
}

/** Work the plug-in schedules runs right away, between blocks, as a host rendering offline may do. */
struct Worker
{
    const LV2_Worker_Interface* interface = nullptr;
    LV2_Handle handle = nullptr;
    std::vector<std::vector<char>> requests, responses;

    static LV2_Worker_Status schedule (LV2_Worker_Schedule_Handle self, uint32_t size, const void* data)
    {
        auto& worker = *static_cast<Worker*> (self);
        worker.requests.emplace_back (static_cast<const char*> (data), static_cast<const char*> (data) + size);
        return LV2_WORKER_SUCCESS;
    }

    static LV2_Worker_Status respond (LV2_Worker_Respond_Handle self, uint32_t size, const void* data)
    {
        auto& worker = *static_cast<Worker*> (self);
        worker.responses.emplace_back (static_cast<const char*> (data), static_cast<const char*> (data) + size);
        return LV2_WORKER_SUCCESS;
    }

    void runPending()
    {
        if (interface == nullptr)
            return;

        auto pending = std::move (requests);
        requests.clear();

        for (auto& request : pending)
            interface->work (handle, respond, this, (uint32_t)request.size(), request.data());

        auto answers = std::move (responses);
        responses.clear();

        for (auto& answer : answers)
            interface->work_response (handle, (uint32_t)answer.size(), answer.data());

        if (interface->end_run != nullptr)
            interface->end_run (handle);
    }
};
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: %s URI SECONDS [symbol=value | ?symbol ...]\n", argv[0]);
        return 2;
    }

    const double seconds = std::atof (argv[2]);
    LilvWorld* world = lilv_world_new();
    lilv_world_load_all (world);
    LilvNode* uri = lilv_new_uri (world, argv[1]);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);

    if (plugin == nullptr)
    {
        std::fprintf (stderr, "plug-in not found: %s\n", argv[1]);
        return 1;
    }

    LV2_URID_Map map{nullptr, mapUri};
    Worker worker;
    LV2_Worker_Schedule schedule{&worker, Worker::schedule};
    const int32_t block = blockSize;
    const float rate = (float)sampleRate;
    const LV2_URID intType = mapUri (nullptr, "http://lv2plug.in/ns/ext/atom#Int");
    const LV2_URID floatType = mapUri (nullptr, "http://lv2plug.in/ns/ext/atom#Float");
    LV2_Options_Option options[] = {
        {LV2_OPTIONS_INSTANCE, 0, mapUri (nullptr, LV2_BUF_SIZE__maxBlockLength), sizeof (block), intType, &block},
        {LV2_OPTIONS_INSTANCE, 0, mapUri (nullptr, LV2_BUF_SIZE__minBlockLength), sizeof (block), intType, &block},
        {LV2_OPTIONS_INSTANCE, 0, mapUri (nullptr, LV2_BUF_SIZE__nominalBlockLength), sizeof (block), intType, &block},
        {LV2_OPTIONS_INSTANCE, 0, mapUri (nullptr, LV2_PARAMETERS__sampleRate), sizeof (rate), floatType, &rate},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    LV2_Feature mapFeature{LV2_URID__map, &map};
    LV2_Feature scheduleFeature{LV2_WORKER__schedule, &schedule};
    LV2_Feature optionsFeature{LV2_OPTIONS__options, options};
    const LV2_Feature* features[] = {&mapFeature, &scheduleFeature, &optionsFeature, nullptr};

    LilvInstance* instance = lilv_plugin_instantiate (plugin, sampleRate, features);

    if (instance == nullptr)
    {
        std::fprintf (stderr, "could not instantiate %s\n", argv[1]);
        return 1;
    }

    worker.handle = lilv_instance_get_handle (instance);
    worker.interface =
        static_cast<const LV2_Worker_Interface*> (lilv_instance_get_extension_data (instance, LV2_WORKER__interface));

    LilvNode* audioClass = lilv_new_uri (world, LV2_CORE__AudioPort);
    LilvNode* controlClass = lilv_new_uri (world, LV2_CORE__ControlPort);
    LilvNode* inputClass = lilv_new_uri (world, LV2_CORE__InputPort);

    const uint32_t numPorts = lilv_plugin_get_num_ports (plugin);
    std::vector<float> controls (numPorts, 0.0f), minimum (numPorts), maximum (numPorts), defaults (numPorts);
    lilv_plugin_get_port_ranges_float (plugin, minimum.data(), maximum.data(), defaults.data());
    std::vector<std::vector<float>> audioIn, audioOut;
    audioIn.reserve (numPorts);
    audioOut.reserve (numPorts);
    std::map<std::string, uint32_t> bySymbol;

    for (uint32_t index = 0; index < numPorts; ++index)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (plugin, index);
        bySymbol[lilv_node_as_string (lilv_port_get_symbol (plugin, port))] = index;

        if (lilv_port_is_a (plugin, port, controlClass))
        {
            controls[index] = std::isnan (defaults[index]) ? 0.0f : defaults[index];
            lilv_instance_connect_port (instance, index, &controls[index]);
        }
        else if (lilv_port_is_a (plugin, port, audioClass))
        {
            auto& buffers = lilv_port_is_a (plugin, port, inputClass) ? audioIn : audioOut;
            buffers.emplace_back (blockSize, 0.0f);
            lilv_instance_connect_port (instance, index, buffers.back().data());
        }
        else
        {
            lilv_instance_connect_port (instance, index, nullptr); // optional ports (the UI's)
        }
    }

    std::vector<std::string> reports;

    for (int a = 3; a < argc; ++a)
    {
        const std::string setting = argv[a];

        if (setting.rfind ("?", 0) == 0)
        {
            reports.push_back (setting.substr (1));
            continue;
        }

        const auto equals = setting.find ('=');
        const auto found = bySymbol.find (setting.substr (0, equals));

        if (equals == std::string::npos || found == bySymbol.end())
        {
            std::fprintf (stderr, "no such port setting: %s\n", setting.c_str());
            return 2;
        }

        controls[found->second] = std::strtof (setting.c_str() + equals + 1, nullptr);
    }

    // Ten seconds of stereo noise in a loop, as the engine benchmark plays it.
    const int length = (int)sampleRate * 10 / blockSize * blockSize;
    std::vector<float> noiseLeft ((size_t)length), noiseRight ((size_t)length);
    std::mt19937 random (1);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);

    for (int i = 0; i < length; ++i)
    {
        noiseLeft[(size_t)i] = noise (random);
        noiseRight[(size_t)i] = noise (random);
    }

    // Hosts flush denormals on their audio threads; the engine benchmark does so as well.
    _mm_setcsr (_mm_getcsr() | 0x8040);
    lilv_instance_activate (instance);
    int position = 0;

    auto runBlock = [&]
    {
        for (size_t channel = 0; channel < audioIn.size(); ++channel)
            std::memcpy (audioIn[channel].data(),
                         (channel % 2 == 0 ? noiseLeft : noiseRight).data() + position,
                         sizeof (float) * blockSize);

        lilv_instance_run (instance, blockSize);
        position = (position + blockSize) % length;
    };

    for (int i = 0; i < (int)(sampleRate * warmUpSeconds) / blockSize; ++i)
    {
        runBlock();
        worker.runPending();
    }

    const int blocks = std::max (1, (int)(seconds * sampleRate / blockSize));
    double busy = 0.0;

    auto processorTime = []
    {
        timespec now{};
        clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
        return (double)now.tv_sec + 1.0e-9 * (double)now.tv_nsec;
    };

    auto pageFaults = []
    {
        rusage usage{};
        getrusage (RUSAGE_SELF, &usage);
        return usage.ru_minflt + usage.ru_majflt;
    };

    const long faultsBefore = pageFaults();

    for (int i = 0; i < blocks; ++i)
    {
        const double start = processorTime();
        runBlock();
        busy += processorTime() - start;
        worker.runPending();
    }

    const long faults = pageFaults() - faultsBefore;

    for (const auto& symbol : reports)
        if (const auto found = bySymbol.find (symbol); found != bySymbol.end())
            std::printf ("%s %g\n", symbol.c_str(), controls[found->second]);

    const double processed = (double)blocks * blockSize / sampleRate;
    std::printf ("xRealTime %.2f\npageFaults %ld\n", processed / busy, faults);

    lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
    lilv_node_free (audioClass);
    lilv_node_free (controlClass);
    lilv_node_free (inputClass);
    lilv_node_free (uri);
    lilv_world_free (world);
    return 0;
}

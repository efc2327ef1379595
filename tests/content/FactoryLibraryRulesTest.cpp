// The factory library is the first thing a user hears. These tests hold every shipped preset to the library's
// rules, on the sound the engine makes and on the stored values, so that a change to a preset (or to the engine)
// cannot quietly make the library jump in level, ring, or carry tags that do not describe it.

#include "ContentTestSupport.h"
#include "parameters/BrixolanParameterManager.h"
#include "presets/Preset.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <map>

using namespace contenttest;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

//==============================================================================
// The sound.

using Signal = std::vector<float>;

/** A sine on a pitch that lines up with the grid at the default 120 BPM: a sixteenth is 55 periods of 440 Hz,
    so every tap and every repeat adds in phase, the loudest case for a sustained note. */
Signal sine (int numSamples)
{
    Signal signal ((size_t)numSamples);

    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = 0.25f * (float)std::sin (juce::MathConstants<double>::twoPi * 440.0 * (double)i / sampleRate);

    return signal;
}

/** Pink noise (equal power per octave), always the same samples. */
Signal pinkNoise (int numSamples)
{
    juce::Random random (20240611);
    Signal signal ((size_t)numSamples);
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;

    for (auto& sample : signal)
    {
        const double white = random.nextDouble() * 2.0 - 1.0;
        b0 = 0.99886 * b0 + white * 0.0555179;
        b1 = 0.99332 * b1 + white * 0.0750759;
        b2 = 0.96900 * b2 + white * 0.1538520;
        b3 = 0.86650 * b3 + white * 0.3104856;
        b4 = 0.55000 * b4 - white * 0.5329522;
        b5 = -0.7616 * b5 - white * 0.0168980;
        sample = (float)(0.03 * (b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362));
        b6 = white * 0.115926;
    }

    return signal;
}

struct Stereo
{
    Signal left, right;
};

/** Plays a mono signal on both inputs through the plug-in. The signal starts after `leadIn` samples of silence,
    which are not returned: time for the delays to glide from the previous sound to the loaded one. */
Stereo play (PluginAudioProcessor& processor, const Signal& signal, size_t leadIn = 0)
{
    processor.prepareToPlay (sampleRate, blockSize);
    Signal input (leadIn, 0.0f);
    input.insert (input.end(), signal.begin(), signal.end());
    Stereo output;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (size_t done = 0; done < input.size(); done += blockSize)
    {
        const int count = (int)std::min<size_t> (blockSize, input.size() - done);
        buffer.setSize (2, count, false, false, true);

        for (int channel = 0; channel < 2; ++channel)
            buffer.copyFrom (channel, 0, input.data() + done, count);

        processor.processBlock (buffer, midi);
        output.left.insert (output.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + count);
        output.right.insert (output.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + count);
    }

    output.left.erase (output.left.begin(), output.left.begin() + (std::ptrdiff_t)leadIn);
    output.right.erase (output.right.begin(), output.right.begin() + (std::ptrdiff_t)leadIn);
    return output;
}

double powerOf (const Signal& signal, size_t from)
{
    double sum = 0.0;

    for (size_t i = from; i < signal.size(); ++i)
        sum += (double)signal[i] * signal[i];

    return sum / (double)(signal.size() - from);
}

/** How much louder (dB, RMS over both channels) the output is than the input over the last `seconds`, once
    the repeats have built up. */
double levelAboveDry (PluginAudioProcessor& processor, const Signal& input, double seconds)
{
    const auto output = play (processor, input);
    const auto from = input.size() - (size_t)(seconds * sampleRate);
    const double out = 0.5 * (powerOf (output.left, from) + powerOf (output.right, from));
    return 10.0 * std::log10 (out / powerOf (input, from));
}

/** The largest lift (dB) of any frequency between 100 Hz and 8 kHz above the average power of the octave around
    it, in either channel's impulse response: what makes a room ring metallically. */
double largestLiftAboveOctave (PluginAudioProcessor& processor)
{
    constexpr int order = 17; // 2.7 s: rooms have died away by then; 0.37 Hz resolution
    constexpr int size = 1 << order;
    Signal impulse (size);
    impulse[0] = 0.5f;
    const auto response = play (processor, impulse, (size_t)(2 * sampleRate));
    juce::dsp::FFT fft (order);
    double largest = -100.0;

    for (const auto* channel : {&response.left, &response.right})
    {
        std::vector<float> data (2 * size, 0.0f);
        std::copy (channel->begin(), channel->end(), data.begin());
        fft.performFrequencyOnlyForwardTransform (data.data());

        std::vector<double> cumulative (size / 2 + 1, 0.0); // cumulative[k] = power of bins below k

        for (int k = 0; k < size / 2; ++k)
            cumulative[(size_t)k + 1] = cumulative[(size_t)k] + (double)data[(size_t)k] * data[(size_t)k];

        const double binHz = sampleRate / size;

        for (int k = (int)std::ceil (100.0 / binHz); k <= (int)(8000.0 / binHz); ++k)
        {
            const auto low = (size_t)std::ceil (k / std::sqrt (2.0));
            const auto high = (size_t)std::floor (k * std::sqrt (2.0));
            const double octaveAverage = (cumulative[high + 1] - cumulative[low]) / (double)(high + 1 - low);
            const double power = (double)data[(size_t)k] * data[(size_t)k];
            largest = std::max (largest, 10.0 * std::log10 (power / octaveAverage));
        }
    }

    return largest;
}

struct FactoryLibraryRules : public PluginFixture
{
    void SetUp() override
    {
        appDataPresets().createDirectory();
        ASSERT_TRUE (
            juce::File (BRIXOLAN_TEST_FACTORY_PACKAGE).copyFileTo (appDataPresets().getChildFile ("Presets.q7rpkg")));
        start();
        ASSERT_NE (factory(), nullptr);
        ASSERT_GE (factory()->getItems().size(), 60);
    }
};

//==============================================================================
// The stored values, read the way the engine reads them.

struct Tap
{
    int number = 0;
    bool audible = false;
    bool repeats = false; // its feedback is heard
    int volume = 0, feedback = 0, pan = 0, spread = 0, cutoff = 0, resonance = 0;
    juce::String delay, filterType;
    int filterMode = 0; // what runs: 0 none, 1 LP, 2 BP, 3 HP
    double cutoffHz = 0.0;
};

struct Settings
{
    juce::String name;
    juce::StringArray tags;
    std::map<juce::String, juce::String> values, defaults;
    std::vector<Tap> taps;

    const juce::String& operator[] (const juce::String& parameterName) const { return values.at (parameterName); }
    double number (const juce::String& parameterName) const { return values.at (parameterName).getDoubleValue(); }
    bool isDefault (const juce::String& parameterName) const
    {
        return values.at (parameterName) == defaults.at (parameterName);
    }
    bool has (const char* tag) const { return tags.contains (tag); }

    template <typename Predicate>
    bool anyTap (Predicate predicate) const
    {
        return std::any_of (taps.begin(), taps.end(), predicate);
    }
};

/** The cutoff in Hz for a tap's offset plus the master cutoff, as the engine computes it. */
double cutoffHz (int tapOffset, double masterHz)
{
    const double masterNormalised = std::log ((masterHz + 224.7191) / 244.7191) / 4.41455;
    const double c = juce::jlimit (0.0, 1.0, tapOffset / 200.0 + masterNormalised);
    return 244.7191 * std::exp (4.41455 * c) - 224.7191;
}

Settings readSettings (const Preset& preset, ParameterManager& manager, ParameterManager& defaults)
{
    Settings s;
    s.name = preset.getName();
    s.tags = preset.getTags();

    for (int index = 0; index < 172; ++index)
    {
        const auto name = manager.getParameter (index)->getName();
        const auto* stored = preset.findValue (index);
        s.values[name] = stored != nullptr ? *stored : juce::String();
        s.defaults[name] = defaults.getText (index);
    }

    const bool masterFilterOn = s["Master Filter Type"] != "Off";
    const double masterFeedback = s.number ("Master Feedback");

    for (int n = 1; n <= 16; ++n)
    {
        const auto tapValue = [&s, n] (const char* what) { return s["Tap " + juce::String (n) + " " + what]; };
        Tap tap;
        tap.number = n;
        tap.volume = tapValue ("Volume").getIntValue();
        tap.feedback = tapValue ("Feedback").getIntValue();
        tap.pan = tapValue ("Panning").getIntValue();
        tap.spread = tapValue ("Stereo Spread").getIntValue();
        tap.cutoff = tapValue ("Cutoff").getIntValue();
        tap.resonance = tapValue ("Resonance").getIntValue();
        tap.delay = tapValue ("Delay");
        tap.filterType = tapValue ("Filter Type");

        const bool input = tapValue ("Input") == "On" && tapValue ("Output") == "On" && tap.volume > 0;
        // Tap 1 sits at the input itself: with its direct signal muted only its repeats are heard.
        const bool direct = n > 1 || s["Mute Tap 1 Direct Signal"] == "Off";
        tap.repeats = input && tap.feedback > 0 && masterFeedback > 0;
        tap.audible = input && (direct || tap.repeats);

        const juce::StringArray modes{"Off", "LP", "BP", "HP"};
        tap.filterMode = tap.filterType == "Master Filter"
                             ? (masterFilterOn ? modes.indexOf (s["Master Filter Type"]) : 0)
                             : juce::jmax (0, modes.indexOf (tap.filterType));
        tap.cutoffHz = cutoffHz (tap.cutoff, s.number ("Master Filter Cutoff"));
        s.taps.push_back (tap);
    }

    return s;
}

/** Whether a running filter changes what is heard: a low-pass well below the top of the hearing range, a
    high-pass well above its bottom, any band-pass. */
bool filterIsHeard (const Tap& tap)
{
    switch (tap.filterMode)
    {
        case 1:
            return tap.cutoffHz < 12000.0;
        case 2:
            return true;
        case 3:
            return tap.cutoffHz > 150.0;
        default:
            return false;
    }
}

/** The rules the stored values must keep; each broken rule is one message. */
juce::StringArray brokenRules (const Settings& s)
{
    juce::StringArray broken;
    const auto check = [&broken] (bool kept, const juce::String& rule)
    {
        if (!kept)
            broken.add (rule);
    };

    const auto heard = [] (auto predicate)
    { return [predicate] (const Tap& t) { return t.audible && predicate (t); }; };
    const bool filtered = s.anyTap (heard ([] (const Tap& t) { return t.filterMode != 0; }));

    check (!s.has ("Wide")
               || s.anyTap (heard ([] (const Tap& t) { return std::abs (t.pan) >= 50 || std::abs (t.spread) >= 50; })),
           "tagged Wide, but no heard tap pans or spreads by 50 or more");
    check (s.has ("Filtered") == filtered,
           filtered ? "a filter is heard but it is not tagged Filtered"
                    : "tagged Filtered, but no heard tap runs a filter");
    check (s.has ("Shuffled") == (s.number ("Shuffle") > 0), "Shuffled tag and Shuffle disagree");
    check (s.has ("Free Time") == (s["Delay Time Sync"] == "Off"), "Free Time tag and Delay Time Sync disagree");
    check (s.has ("Triplet") == (s["Delay Time Sync"] == "On" && s["Delay Time Note Scale"] == "Triplet"),
           "Triplet tag and the note scale disagree");

    // Nothing is set that has no effect.
    const bool anyRepeats = s.anyTap ([] (const Tap& t) { return t.repeats; });
    check (!s.anyTap (heard ([] (const Tap& t) { return t.feedback > 0 && !t.repeats; })),
           "tap feedback with Master Feedback at 0");
    check (s.number ("Master Feedback") == 0 || anyRepeats, "Master Feedback without a heard tap that feeds back");
    check (!s.anyTap (heard ([] (const Tap& t) { return t.filterMode != 0 && !filterIsHeard (t); })),
           "a filter runs where it changes nothing");
    check (s["Master Filter Type"] == "Off"
               || s.anyTap (heard ([] (const Tap& t) { return t.filterType == "Master Filter"; })),
           "Master Filter Type set, but no heard tap uses the master filter");
    check ((s.isDefault ("Master Filter Cutoff") && s.isDefault ("Master Filter Resonance")) || filtered,
           "master cutoff or resonance set, but no filter is heard");
    check (!s.anyTap (heard ([] (const Tap& t) { return (t.cutoff != 0 || t.resonance != 0) && t.filterMode == 0; })),
           "tap cutoff or resonance set on a tap without a filter");
    check (s.number ("Shuffle") == 0 || s.anyTap (heard ([] (const Tap& t) { return t.number % 2 == 0; })),
           "Shuffle set, but it moves no heard tap");
    check (s["Delay Time Sync"] == "Off" || s.isDefault ("Delay Time"), "Delay Time set on a synchronised grid");
    check (s["Delay Time Sync"] == "On"
               || (s.isDefault ("Delay Time Duration") && s.isDefault ("Delay Time Note Scale")),
           "note value set on a free-time grid");

    for (const auto& tap : s.taps)
    {
        const auto name = "tap " + juce::String (tap.number) + ": ";
        const auto defaultDelay = "x" + juce::String (tap.number);

        if (!tap.audible)
            check (tap.pan == 0 && tap.spread == 0 && tap.cutoff == 0 && tap.resonance == 0
                       && tap.filterType == "Master Filter" && tap.delay == defaultDelay,
                   name + "settings on a tap that is not heard");
        else if (!tap.repeats)
            check (tap.delay == defaultDelay, name + "a delay multiple on a tap that does not repeat");
    }

    return broken;
}
} // namespace

//==============================================================================
TEST_F (FactoryLibraryRules, NoPresetIsMoreThanSixDecibelsLouderThanTheDryInput)
{
    if (plugin().getCore() == nullptr)
        GTEST_SKIP() << "the plug-in object creates no engine core in this build";

    // Long enough for the repeats to build up; measured over the last seconds.
    const auto tone = sine ((int)(10 * sampleRate));
    const auto noise = pinkNoise ((int)(8 * sampleRate));

    for (auto* item : factory()->getItems())
    {
        ASSERT_TRUE (item->load());
        EXPECT_LE (levelAboveDry (*processor, tone, 3.0), 6.0) << item->name << " with a sustained 440 Hz tone";
        EXPECT_LE (levelAboveDry (*processor, noise, 3.0), 6.0) << item->name << " with pink noise";
    }
}

TEST_F (FactoryLibraryRules, RoomsAndAmbiencesDoNotRing)
{
    if (plugin().getCore() == nullptr)
        GTEST_SKIP() << "the plug-in object creates no engine core in this build";

    int rooms = 0;

    for (auto* item : factory()->getItems())
    {
        if (!item->tags.contains ("Ambience"))
            continue;

        ++rooms;
        ASSERT_TRUE (item->load());
        EXPECT_LE (largestLiftAboveOctave (*processor), 6.0) << item->name;
    }

    EXPECT_GE (rooms, 5);
}

TEST_F (FactoryLibraryRules, TagsSayWhatTheSettingsDoAndNothingIsSetWithoutEffect)
{
    BrixolanParameterManager defaults;
    defaults.loadDefinitions();
    auto& manager = plugin().getParameterManager();
    int sequencedPresets = 0;

    for (auto* item : factory()->getItems())
    {
        const Preset preset (factory()->readItemText (item->name), manager, false, item->name);
        const auto settings = readSettings (preset, manager, defaults);
        EXPECT_EQ (brokenRules (settings).joinIntoString ("; "), "") << item->name;

        // What only a sixteen-tap sequencer does: several taps with rhythms, places or filters of their own.
        if (settings.has ("Polyrhythm") || settings.has ("Sequence"))
            ++sequencedPresets;
    }

    EXPECT_GE (sequencedPresets, 15);
}

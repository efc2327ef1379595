/*
 * Builds the plug-in on top of the shared effect base: it creates and loads the parameter manager,
 * turns the "Delay Time", sync, note value, scale and host tempo parameters into a grid step for
 * the core, and turns a "Tempo Tap" press into a new delay setting. It stores the "FX" padlock in
 * the state document, and it works out the echo tail from the sixteen taps' switches, levels,
 * delays and feedback. Any thread may flag a change that can alter the tail. A message-thread
 * timer then reports the changed tail to the host.
 */
#include "plugin/Brixolan.h"

#include "BinaryData.h"
#include "editor/BrixolanEditor.h"
#include "engine/BrixolanCore.h"
#include "parameters/BrixolanParameterManager.h"
#include "plugin/PluginAudioProcessor.h"

#include <cmath>
#include <limits>

namespace
{
// Thirteen factors for note indices 0..12; setNoteIndex clamps to this range, so every lookup
// stays inside the array.
constexpr double noteFactors[] = {
    1.0 / 256, 1.0 / 128, 1.0 / 64, 1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1.0, 2.0, 4.0, 8.0, 16.0};
// Indexed by scale 0..2 (Full, Dotted, Triplet); setScaleIndex clamps to this range.
constexpr double scaleFactors[] = {1.0, 2.0 / 3.0, 1.5};
constexpr const char* padlockTagName = "FXPadlock";

// The definitions are loaded before the base constructor receives the manager.
ParameterManager* createParameterManager()
{
    auto* manager = new BrixolanParameterManager();
    manager->loadDefinitions();
    return manager;
}
} // namespace

void Brixolan::NoteLength::setNoteIndex (int index)
{
    // The product is rebuilt from both stored factors, so the setters may be called in either
    // order; e.g. note index 10 (4.0) with scale 1 (2/3) stores about 2.667.
    noteIndex = juce::jlimit (0, 12, index);
    noteFactor = noteFactors[noteIndex];
    product.store (noteFactor * scaleFactor);
}

void Brixolan::NoteLength::setScaleIndex (int index)
{
    scaleIndex = juce::jlimit (0, 2, index);
    scaleFactor = scaleFactors[scaleIndex];
    product.store (noteFactor * scaleFactor);
}

Brixolan::Brixolan()
    : MarbleWaveEffect (createParameterManager())
{
}

Brixolan::Brixolan (ParameterManager* managerToOwn)
    : MarbleWaveEffect (managerToOwn)
{
}

Brixolan::~Brixolan() = default;

std::unique_ptr<BasePluginEditor> Brixolan::createEditorComponent() { return std::make_unique<BrixolanEditor> (*this); }

std::unique_ptr<juce::XmlElement> Brixolan::createState (bool forDefaultFile)
{
    auto state = MarbleWaveEffect::createState (forDefaultFile);

    // Written only while locked: an unlocked instance writes the document it always wrote.
    if (auto* manager = dynamic_cast<BrixolanParameterManager*> (parameterManager.get());
        manager != nullptr && manager->getPadlock().isLocked())
        state->createNewChildElement (padlockTagName)->setAttribute ("locked", true);

    return state;
}

void Brixolan::loadState (const juce::XmlElement* state)
{
    auto* manager = dynamic_cast<BrixolanParameterManager*> (parameterManager.get());

    if (manager == nullptr || !isStateDocument (state))
    {
        MarbleWaveEffect::loadState (state);
        return;
    }

    // A locked padlock would keep the document's own "FX" out: the lock is taken from the document after
    // every value is in.
    manager->getPadlock().setLocked (false);
    MarbleWaveEffect::loadState (state);

    const auto* padlock = state->getChildByName (padlockTagName);
    manager->getPadlock().setLocked (padlock != nullptr && padlock->getBoolAttribute ("locked"));
}

// The list of third-party parts first, then the licence with the project's notice and the GPL text.
juce::String Brixolan::getLicenceNotices() const
{
    return juce::String::fromUTF8 (BinaryData::THIRDPARTY_md, BinaryData::THIRDPARTY_mdSize) + "\n\n"
           + juce::String::fromUTF8 (BinaryData::LICENSE, BinaryData::LICENSESize);
}

void Brixolan::parameterChanged (Parameter& parameter)
{
    MarbleWaveEffect::parameterChanged (parameter);

    const int index = parameter.getIndex();

    // The scale parameter counts in the opposite order to scaleIndex: value 0 selects Triplet
    // (index 2) and value 2 selects Full (index 0); larger values leave the note length unchanged.
    if (index == noteScaleIndex)
    {
        const int value = parameter.getIntValue();

        if (value <= 2)
            noteLength.setScaleIndex (2 - value);
    }
    else if (index == noteDurationIndex)
    {
        const int value = parameter.getIntValue();

        // Only duration values 0..3 are mapped, onto note indices 9..12 (factors 2, 4, 8, 16);
        // e.g. value 1 gives index 10, the default factor 4.0.
        if (value <= 3)
            noteLength.setNoteIndex (value + 9);
    }

    // This relies on the index order: every parameter from "Delay Time" through "Delay Time
    // Duration" changes the grid step.
    if (index >= delayTimeIndex && index <= noteDurationIndex)
        updateGridTime();

    if (affectsTail (index))
        tailWatch.noteChange();
}

bool Brixolan::isEngineParameter (int index) const
{
    // The tap meters and "Tempo Tap" are the inclusive range tapLevelLeft..tempoTap; every index
    // outside that range counts as an engine parameter.
    return index < BrixolanParameterIndex::tapLevelLeft || index > BrixolanParameterIndex::tempoTap;
}

void Brixolan::applyParameterRules (Parameter& parameter)
{
    MarbleWaveEffect::applyParameterRules (parameter);

    // Only a switch to true counts as a tap, stamped with the millisecond counter.
    if (parameter.getIndex() == BrixolanParameterIndex::tempoTap && parameter.getBoolValue())
        tempoTap (juce::Time::getMillisecondCounter());
}

void Brixolan::tempoTap (juce::uint32 nowMs)
{
    const int interval = tempoTapDetector.tap (nowMs);

    // A zero interval from the detector changes nothing.
    if (interval == 0)
        return;

    // Sync 0 takes the tapped interval in milliseconds directly as "Delay Time".
    if (parameterManager->getIntValue (delayTimeSyncIndex) == 0)
    {
        if (auto* delayTime = parameterManager->getParameter (delayTimeIndex))
            delayTime->setValue ((float)interval, true);

        return;
    }

    // The interval is converted at the host tempo; e.g. 500 ms at 120 BPM gives 120 × 500 × 0.25 /
    // 60000 = 0.25.
    const double length = getHostTempo() * (double)interval * 0.25 / 60000.0;

    // When no entry in the table is found, both note parameters keep their values.
    if (auto* note = TempoTapNotes::findNearestNote (noteTable, length))
    {
        parameterManager->setText (noteDurationIndex, note->duration);
        parameterManager->setText (noteScaleIndex, note->scale);
    }
}

void Brixolan::initialiseCore()
{
    MarbleWaveEffect::initialiseCore();
    // A core of another type leaves tapEngine null, and updateGridTime then sends nothing to the
    // core.
    tapEngine = dynamic_cast<BrixolanCore*> (core.get());
    updateGridTime();
}

BasePluginCore* Brixolan::createCore() { return new BrixolanCore (parameterManager.get(), &sampleRateContext, this); }

void Brixolan::hostTempoChanged (double, double)
{
    updateGridTime();

    // The same flag that every automated parameter already sets on this thread.
    if (parameterManager->getIntValue (delayTimeSyncIndex) == 1)
        tailWatch.noteChange();
}

bool Brixolan::affectsTail (int index) noexcept
{
    namespace Index = BrixolanParameterIndex;
    // Tap input through the entries before tapPanning, the first tap's direct mute, and shuffle
    // through "Delay Time Duration", inclusive.
    return (index >= Index::tapInput && index < Index::tapPanning) || index == Index::muteTap1DirectSignal
           || (index >= Index::shuffle && index <= Index::delayTimeDuration);
}

double Brixolan::computeTailSeconds (double gridSeconds) const
{
    namespace Index = BrixolanParameterIndex;
    constexpr double decayMargin = 0.5; // the last echo's own decay and the filters' ringing

    // A parameter that is missing reads as 0 or off, so its tap adds nothing to the tail.
    auto parameter = [this] (int index) { return parameterManager->getParameter (index); };
    auto normalised = [&parameter] (int index)
    {
        auto* p = parameter (index);
        return p != nullptr ? (double)p->getNormalisedValue() : 0.0;
    };
    auto isOn = [&parameter] (int index)
    {
        auto* p = parameter (index);
        return p != nullptr && p->getBoolValue();
    };

    // Odd taps are pushed later by up to 0.375 of a grid step at full shuffle.
    const double shuffle = normalised (Index::shuffle) * 0.375 * gridSeconds;
    const double masterFeedback = normalised (Index::masterFeedback);
    double tail = 0.0;

    for (int tap = 0; tap < 16; ++tap)
    {
        // A tap with its input or output off, or with zero volume, sounds nothing and is skipped.
        if (!isOn (Index::tapInput + tap) || !isOn (Index::tapOutput + tap)
            || normalised (Index::tapVolume + tap) <= 0.0)
            continue;

        const double position = tap * gridSeconds + (tap % 2 == 1 ? shuffle : 0.0);
        auto* delay = parameter (Index::tapDelay + tap);
        // A delay value of n repeats every n + 1 steps, never less than one step.
        const double repeat = juce::jmax (1, delay != nullptr ? delay->getIntValue() + 1 : 1) * gridSeconds;
        // Repeat k sounds k repeat times after the tap's own position, at most (1.2 x feedback x master
        // feedback)^k of the input.
        const double gain = 1.2 * normalised (Index::tapFeedback + tap) * masterFeedback;
        // Tap 0 with its direct signal muted adds no tail unless it has feedback.
        const bool direct = tap != 0 || !isOn (Index::muteTap1DirectSignal);

        // The first tap that never decays ends the search, because no finite tail can follow.
        if (gain >= 0.999)
            return std::numeric_limits<double>::infinity();

        // e.g. gain 0.5 at position 0.75 s with a repeat of 0.25 s: ceil(ln 0.001 / ln 0.5) = 10
        // repeats, so 0.75 + 2.5 = 3.25 s.
        if (gain > 0.0)
            tail = juce::jmax (tail, position + repeat * std::ceil (std::log (0.001) / std::log (gain)));
        else if (direct)
            tail = juce::jmax (tail, position);
    }

    return tail + decayMargin;
}

void Brixolan::TailWatch::timerCallback()
{
    // The flag is cleared and read in one step, so a change noted while this callback runs sets it
    // again for the next tick.
    if (!changed.exchange (false, std::memory_order_acquire))
        return;

    const double tail = owner.getTailSeconds();

    // An unchanged tail is not reported again.
    if (tail == reportedTail)
        return;

    // The new value is recorded even when no processor is attached to receive it.
    reportedTail = tail;

    // Hosts read the tail again where they read the latency; no wrapper has a change detail of its own for it.
    if (auto* host = owner.getProcessor())
        host->updateHostDisplay (juce::AudioProcessor::ChangeDetails().withLatencyChanged (true));
}

double Brixolan::computeGridTime() const
{
    // Sync 0 is free time in milliseconds and sync 1 follows the host tempo; every other value
    // yields 0.
    const int sync = parameterManager->getIntValue (delayTimeSyncIndex);

    if (sync == 0)
        return parameterManager->getValue (delayTimeIndex) * 0.001;

    if (sync == 1)
    {
        const double tempo = hostTempo.load();

        // e.g. 120 BPM with product 4.0 gives 60 / 480 = 0.125 s.
        if (tempo > 0.0)
            return 60.0 / (tempo * noteLength.product.load());
    }

    return 0.0;
}

void Brixolan::updateGridTime()
{
    const double seconds = computeGridTime();

    // A zero step (for example sync with no tempo yet) is not sent, so the core keeps its previous
    // step.
    if (seconds > 0.0 && tapEngine != nullptr)
    {
        // The core's lock is held while its grid is set, along with the sync mode that goes with
        // it.
        std::lock_guard lock (getCoreLock());
        tapEngine->setGridTime (parameterManager->getIntValue (delayTimeSyncIndex), seconds);
    }
}

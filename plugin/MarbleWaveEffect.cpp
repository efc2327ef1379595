/*
 * Drives the effect engine core from BasePlugin's block processing. Each host block is cut into
 * sub-blocks at MIDI event positions, so a controller message acts between the samples before it
 * and those after it. process sets the channel layout and the two channel pointers, then counts
 * samples into pendingSamples. It calls processPendingSamples whenever an event is due and once at
 * the end, and that call advances the pointers. Every call into the core takes the core lock, and
 * so does the destructor before dropping the core.
 */
#include "plugin/MarbleWaveEffect.h"

MarbleWaveEffect::MarbleWaveEffect (ParameterManager* managerToOwn)
    : BasePlugin (managerToOwn)
{
}

MarbleWaveEffect::~MarbleWaveEffect()
{
    // The core goes before the parameter manager that it points to.
    std::lock_guard lock (getCoreLock());
    core.reset();
}

void MarbleWaveEffect::parameterChanged (Parameter& parameter)
{
    if (core != nullptr && isEngineParameter (parameter.getIndex()))
    {
        std::lock_guard lock (getCoreLock());
        core->parameterChanged (parameter);
    }

    BasePlugin::parameterChanged (parameter);
}

void MarbleWaveEffect::initialiseCore()
{
    std::unique_ptr<BasePluginCore> created (createCore());
    // A core of any other type stays owned by created and is deleted at the end of this scope.
    // core then becomes null, and every later use checks for that.
    auto* effectCore = dynamic_cast<MarbleWaveEffectCore*> (created.get());

    // The swap happens under the same lock that the audio and parameter paths hold while they call
    // the core.
    std::lock_guard lock (getCoreLock());

    if (effectCore != nullptr)
        created.release();

    core.reset (effectCore);
}

void MarbleWaveEffect::prepareCore (bool sampleRateChanged, bool blockSizeChanged)
{
    if (core != nullptr)
    {
        std::lock_guard lock (getCoreLock());
        core->setMaximumBlockSize (getBlockSize());
        core->reset (sampleRateChanged, blockSizeChanged);
    }

    midiInput.reset();
}

void MarbleWaveEffect::process (ProcessContext& ctx)
{
    auto& buffer = *ctx.buffer;
    const int numSamples = buffer.getNumSamples();

    if (wantsHostTempo() && ctx.playHead != nullptr)
    {
        if (const auto position = ctx.playHead->getPosition())
        {
            // A host that reports no tempo counts as 120 BPM. hostTempoChanged fires only on a
            // real change, so a first block at 120 against the default 120 fires nothing.
            const float tempo = (float)position->getBpm().orFallback (120.0);
            const float oldTempo = hostTempo.exchange (tempo);

            if (tempo != oldTempo)
                hostTempoChanged (tempo, oldTempo);

            if (core != nullptr)
            {
                std::lock_guard lock (getCoreLock());
                core->setHostTempo (tempo);

                // The song position goes to the core only while the transport plays; the tempo
                // goes every block.
                if (position->getIsPlaying())
                    core->setHostPosition (position->getPpqPosition().orFallback (0.0));
            }
        }
    }

    stereoOutput = ctx.numOutputChannels == 2;
    // A mono input feeds a stereo output as the same signal on both sides: the right output channel, whose
    // input the host leaves undefined, gets a copy of the left one, and the engine processes a true stereo
    // block in place. Handing it channel 0 as both inputs would let the left output, written first, become
    // the right channel's input.
    const bool monoToStereo = ctx.numInputChannels == 1 && stereoOutput && buffer.getNumChannels() > 1;
    stereoInput = ctx.numInputChannels == 2 || monoToStereo;

    // Outputs with no input of their own are silenced, e.g. channel 1 for one input and two
    // outputs. The mono-to-stereo target is the exception, because the copy below fills it.
    for (int channel = ctx.numInputChannels; channel < ctx.numOutputChannels; ++channel)
        if (channel < buffer.getNumChannels() && !(monoToStereo && channel == 1))
            buffer.clear (channel, 0, numSamples);

    if (buffer.getNumChannels() == 0)
        return;

    if (monoToStereo)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);

    channelPointers[0] = buffer.getWritePointer (0);
    // For mono in and out, both pointers alias channel 0, and processPendingSamples then advances
    // only the first.
    channelPointers[1] =
        (stereoInput || stereoOutput) && buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : channelPointers[0];
    samplesDone = 0;
    pendingSamples = 0;

    midiInput.startBlock (*ctx.midi);

    // With events at samples 0 and 64 of a 128-sample block: at 0 nothing is pending, so only the
    // events run. At 64, samples 0 to 63 are processed before the event. The final call after the
    // loop processes samples 64 to 127.
    for (int position = 0; position < numSamples; ++position)
    {
        if (midiInput.hasEventAt (position))
        {
            processPendingSamples (ctx.bypassed);

            while (midiInput.hasEventAt (position))
            {
                const auto event = midiInput.next();
                const auto message = event.getMessage();

                if (message.isController())
                    handleMidiController (message);
            }
        }

        // The count is raised after the events at this position, so the sample at an event's
        // position is processed after its controller change.
        ++pendingSamples;
    }

    processPendingSamples (ctx.bypassed);

    // Events the host placed past the end of the block still take effect, after the audio.
    while (midiInput.hasEventAt (std::numeric_limits<int>::max()))
    {
        const auto message = midiInput.next().getMessage();

        if (message.isController())
            handleMidiController (message);
    }

    midiInput.blockDone();
}

void MarbleWaveEffect::processPendingSamples (bool bypassed)
{
    if (pendingSamples <= 0)
        return;

    if (core != nullptr)
    {
        std::lock_guard lock (getCoreLock());

        if (stereoOutput)
            core->processStereo (channelPointers[0],
                                 stereoInput ? channelPointers[1] : channelPointers[0],
                                 channelPointers[0],
                                 channelPointers[1],
                                 pendingSamples,
                                 bypassed);
        else
            core->processMono (channelPointers[0], pendingSamples, bypassed);
    }

    // The pointers and samplesDone advance even without a core, so the next sub-block starts at
    // the right sample.
    channelPointers[0] += pendingSamples;

    if (stereoInput || stereoOutput)
        channelPointers[1] += pendingSamples;

    samplesDone += pendingSamples;
    pendingSamples = 0;
}

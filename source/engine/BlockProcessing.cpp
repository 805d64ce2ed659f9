#include "processor/VantrelAudioProcessor.h"
#include "engine/FiniteGuard.h"
#include "engine/HostTempo.h"

namespace
{
constexpr float unityLevelGain = 1.5625f;   // LEVEL 0.8 gives unity
constexpr float reverbReturnGain = 0.55f;
constexpr float delayReturnGain = 1.4f;
constexpr float lowpassOpenFrom = 19900.0f;
constexpr float highpassOpenBelow = 21.0f;
constexpr double highestCutoffFraction = 0.45;
// +120 dBFS: far beyond anything the voices and the drum filter make, and far enough below the float
// limit that no gain or sum of the mix can overflow.
constexpr float drumSignalCeiling = 1.0e6f;

float load (const std::atomic<float>* value) noexcept { return value->load (std::memory_order_relaxed); }

double tempoFrom (juce::AudioPlayHead* playHead)
{
    if (playHead != nullptr)
        if (const auto position = playHead->getPosition())
            if (const auto bpm = position->getBpm())
                return usableTempo (*bpm);
    return defaultTempo;
}

void ensureSize (juce::AudioBuffer<float>& buffer, int channels, int numSamples)
{
    if (buffer.getNumSamples() < numSamples || buffer.getNumChannels() != channels)
        buffer.setSize (channels, numSamples, false, false, true);
}

// No early exit, so the loop vectorises: most drums are silent, and then every sample is read anyway.
bool isSilent (const float* samples, int numSamples) noexcept
{
    int sounding = 0;
    for (int i = 0; i < numSamples; ++i)
        sounding |= (int) (samples[i] != 0.0f);
    return sounding == 0;
}

bool filterIsOpen (int type, float cutoff) noexcept
{
    return (type == 0 && cutoff >= lowpassOpenFrom) || (type == 1 && cutoff <= highpassOpenBelow);
}

juce::dsp::StateVariableTPTFilterType filterTypeFor (int type) noexcept
{
    using Type = juce::dsp::StateVariableTPTFilterType;
    return type == 0 ? Type::lowpass : type == 1 ? Type::highpass : Type::bandpass;
}
} // namespace

void VantrelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    keyboardState.processNextMidiBuffer (midi, 0, numSamples, true);

    const double tempo = tempoFrom (getPlayHead());
    hostTempo.exchange (tempo);

    ensureSize (drumBus, numDrums, numSamples);
    ensureSize (reverbSend, 2, numSamples);
    ensureSize (delaySend, 2, numSamples);
    drumBus.clear();
    drumVoiced.fill (false);
    reverbSend.clear();
    delaySend.clear();

    hitScheduler.collect (midi, { load (master.humanizeVelocity), load (master.humanizeTiming) },
                          currentSampleRate, random);
    hitScheduler.schedule (numSamples,
                           [this] (int from, int count) { renderVoices (from, count); },
                           [this] (const PendingTrigger& hit) { startVoice (hit); });

    mixDrums (buffer, numSamples);

    const bool reverbSounds = processReverb (numSamples);
    const bool delaySounds = processDelay (numSamples, tempo);

    auto main = getBusBuffer (buffer, false, 0);
    if (main.getNumChannels() >= 2)
    {
        // A silent return adds exact zeros to sums that are never -0: leaving it out changes nothing.
        const float reverbReturn = load (master.reverbReturn) * reverbReturnGain;
        const float delayReturn = load (master.delayReturn) * delayReturnGain;
        for (int channel = 0; channel < 2; ++channel)
        {
            if (reverbSounds)
                main.addFrom (channel, 0, reverbSend, channel, 0, numSamples, reverbReturn);
            if (delaySounds)
                main.addFrom (channel, 0, delaySend, channel, 0, numSamples, delayReturn);
        }
        processMasterBus (main, numSamples);
    }

    // The plug-in produces no MIDI; the pad notes merged above must not reach the host.
    midi.clear();
}

void VantrelAudioProcessor::mixDrums (juce::AudioBuffer<float>& buffer, int numSamples)
{
    bool soloActive = false;
    for (const auto& drum : drumParams)
        soloActive = soloActive || drum.get (soloParam) > 0.5f;

    auto main = getBusBuffer (buffer, false, 0);

    for (int d = 0; d < numDrums; ++d)
    {
        const auto& params = drumParams[(size_t) d];
        float* x = drumBus.getWritePointer (d);

        const int type = (int) params.get (filterTypeParam);
        const float cutoff = params.get (cutoffParam);
        auto& filter = drumFilters[(size_t) d];
        const bool filtered = ! filterIsOpen (type, cutoff);

        // Without a voice and without a filter tail the drum's channel is still all zeros.
        if (! filtered && ! drumVoiced[(size_t) d])
            continue;

        if (filtered)
        {
            filter.setType (filterTypeFor (type));
            filter.setCutoffFrequency (juce::jmin (cutoff, (float) (highestCutoffFraction * currentSampleRate)));
            filter.setResonance (0.6f + 9.0f * params.get (resonanceParam));
            for (int i = 0; i < numSamples; ++i)
                x[i] = filter.processSample (0, x[i]);
        }

        // A drum signal beyond the ceiling or not a number is a fault that the gains and sums below would
        // carry to the buses as infinities: the drum sits the block out, and a filter that went that way
        // (it would stay so for good) starts afresh.
        if (! allWithin (x, numSamples, drumSignalCeiling))
        {
            if (filtered)
                filter.reset();
            juce::FloatVectorOperations::clear (x, numSamples);
        }

        // A drum that is silent this block adds nothing anywhere; most are, most of the time.
        if (params.get (muteParam) > 0.5f || (soloActive && params.get (soloParam) < 0.5f) || isSilent (x, numSamples))
            continue;

        const float level = params.get (levelParam);
        const float pan = params.get (panParam);
        const float g = unityLevelGain * level * level;
        const float gainLeft = g * juce::jmin (1.0f, 1.0f - pan);
        const float gainRight = g * juce::jmin (1.0f, 1.0f + pan);

        const int bus = (int) params.get (outputParam);
        const bool routed = bus >= 1 && bus < getBusCount (false) && getBus (false, bus)->isEnabled();
        auto target = routed ? getBusBuffer (buffer, false, bus) : main;

        if (target.getNumChannels() >= 2)
        {
            target.addFrom (0, 0, x, numSamples, gainLeft);
            target.addFrom (1, 0, x, numSamples, gainRight);
        }
        else if (target.getNumChannels() == 1)
        {
            target.addFrom (0, 0, x, numSamples, g);
        }

        if (const float send = params.get (reverbSendParam); send > 0.0f)
        {
            reverbSend.addFrom (0, 0, x, numSamples, send * gainLeft);
            reverbSend.addFrom (1, 0, x, numSamples, send * gainRight);
        }
        if (const float send = params.get (delaySendParam); send > 0.0f)
        {
            delaySend.addFrom (0, 0, x, numSamples, send * gainLeft);
            delaySend.addFrom (1, 0, x, numSamples, send * gainRight);
        }
    }
}

bool VantrelAudioProcessor::processReverb (int numSamples)
{
    return gatedReverb.process (reverbSend, numSamples,
                         { load (master.reverbSize), load (master.reverbGate), load (master.reverbTone),
                           load (master.reverbPreDelay) });
}

bool VantrelAudioProcessor::processDelay (int numSamples, double tempo)
{
    StereoDelaySettings settings;
    settings.sync = load (master.delaySync) > 0.5f;
    settings.division = (int) load (master.delayDivision);
    settings.timeMs = load (master.delayTime);
    settings.feedback = load (master.delayFeedback);
    settings.pingPong = load (master.delayPingPong) > 0.5f;
    settings.tone = load (master.delayTone);
    return stereoDelay.process (delaySend, numSamples, settings, tempo);
}

void VantrelAudioProcessor::processMasterBus (juce::AudioBuffer<float>& main, int numSamples)
{
    masterChain.process (main, numSamples,
                         { load (master.eqLow), load (master.eqMid), load (master.eqHigh), load (master.drive),
                           load (master.punch), load (master.grit), load (master.tape), load (master.volume) });
}

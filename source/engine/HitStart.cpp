/*
 * Starts one voice for a scheduled hit. It snapshots the drum's parameters and picks up the drum's
 * sample only if the lock is free at once. It then rolls the pitch and tone humanization, lets the
 * closed hat choke the open hat, and fires the next of the drum's two alternating voices with a
 * seed taken from a running trigger count.
 */
#include "processor/VantrelAudioProcessor.h"

#include <cmath>

namespace
{
constexpr std::uint32_t seedMultiplier = 0x9E3779B1u;
// Each drum owns two adjacent voices, 2 × drum and 2 × drum + 1, so these are the open hat's pair.
constexpr int firstOpenHatVoice = 2 * openHat;

float readHumanize (juce::AudioProcessorValueTreeState& parameters, const char* id)
{
    return parameters.getRawParameterValue (id)->load (std::memory_order_relaxed);
}
} // namespace

void VantrelAudioProcessor::startVoice (const PendingTrigger& trigger)
{
    const int drum = trigger.drum;
    jassert (drum >= 0 && drum < numDrums);
    const auto& values = drumParams[(size_t) drum];

    VoiceParams voiceParams;
    voiceParams.tune = values.get (tuneParam);
    voiceParams.decay = values.get (decayParam);
    voiceParams.p3 = values.get (p3Param);
    voiceParams.p4 = values.get (p4Param);
    voiceParams.model = (int) values.get (modelParam);

    SampleLayerParams layer;
    layer.mode = (int) values.get (sampleModeParam);
    if (layer.mode > 0)
    {
        // One try only: a message-thread sample change must never stall the audio thread, so a
        // busy slot plays the hit as if the drum had no sample.
        if (sampleLock.tryEnter())
        {
            layer.sample = drumSamples[(size_t) drum];
            sampleLock.exit();
        }
        layer.level = values.get (sampleLevelParam);
        layer.tune = values.get (sampleTuneParam);
        layer.start = values.get (sampleStartParam);
        layer.decay = values.get (sampleDecayParam);
    }

    float pitchFactor = 1.0f;
    // A random factor within ±amount × 0.5 semitone: amount 1 with a draw of 1.0 gives 2^(0.5/12)
    // ≈ 1.029, and a draw of 0.0 gives its inverse.
    if (const float amount = readHumanize (parameters, "HUM_PITCH"); amount > 0.0f)
        pitchFactor = std::pow (2.0f, (2.0f * random.nextFloat() - 1.0f) * amount * 0.5f / 12.0f);

    float toneOffset = 0.0f;
    if (const float amount = readHumanize (parameters, "HUM_TONE"); amount > 0.0f)
        toneOffset = (2.0f * random.nextFloat() - 1.0f) * amount * 0.2f;

    // The closed hat cuts the open hat short.
    if (drum == closedHat)
        for (int v = firstOpenHatVoice; v < firstOpenHatVoice + 2; ++v)
            if (voices[(size_t) v].active)
                voices[(size_t) v].choking = true;

    // Alternates 0, 1, 0… so a new hit lands in the other slot and leaves the drum's previous
    // voice ringing.
    const int k = nextVoice[(size_t) drum];
    nextVoice[(size_t) drum] = 1 - k;

    // The multiply is unsigned, so it wraps modulo 2^32 as the serial grows and stays defined.
    const std::uint32_t seed = triggerSerial * seedMultiplier;
    ++triggerSerial;

    voices[(size_t) (2 * drum + k)].triggerVoice (drum, voiceParams, layer, trigger.velocity, pitchFactor, toneOffset, seed);
    ++triggerCounts[(size_t) drum];
}

#include "engine/GatedReverb.h"

#include "engine/FiniteGuard.h"

#include <cmath>

namespace
{
constexpr double preDelayLineSeconds = 0.11;
constexpr int lineMargin = 4;
constexpr double minimumHoldSeconds = 0.05;
constexpr double holdRange = 20.0;
constexpr float toneBaseHz = 800.0f;
constexpr float toneRange = 20.0f;

juce::Reverb::Parameters reverbParametersFor (const GatedReverbSettings& settings)
{
    juce::Reverb::Parameters parameters;
    parameters.roomSize = 0.45f + 0.53f * settings.size;
    parameters.damping = 0.35f;
    parameters.wetLevel = 1.0f;
    parameters.dryLevel = 0.0f;
    parameters.width = 1.0f;
    parameters.freezeMode = 0.0f;
    return parameters;
}
} // namespace

int GatedReverb::preDelayLengthFor (double sampleRate) noexcept
{
    return (int) (preDelayLineSeconds * sampleRate) + lineMargin;
}

void GatedReverb::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    derivedValues.invalidate();
    // Setting the rate snaps the reverb's smoothed gains to their targets: set wet-only targets
    // first, or the dry send would leak into the return for the first 10 ms.
    reverb.setParameters (reverbParametersFor (GatedReverbSettings {}));
    reverb.setSampleRate (sampleRate);
    preDelayLine.setSize (2, preDelayLengthFor (sampleRate));
    reset();
}

void GatedReverb::reset() noexcept
{
    reverb.reset();
    preDelayLine.clear();
    preDelayWriteIndex = 0;
    preDelaySilentFor = getPreDelayLength();
    gateHoldCounter = 0;
    gateEnvelope = 0.0f;
}

int GatedReverb::getPreDelaySamples (const GatedReverbSettings& settings) const noexcept
{
    const auto samples = (double) settings.preDelayMs * 0.001 * sampleRate;
    const auto longest = juce::jmax (0, getPreDelayLength() - 1);
    if (! (samples > 0.0))
        return 0;
    return samples >= (double) longest ? longest : (int) samples;
}

int GatedReverb::getHoldSamples (const GatedReverbSettings& settings) const noexcept
{
    return (int) (std::pow (holdRange, (double) settings.gate) * minimumHoldSeconds * sampleRate);
}

GatedReverb::DerivedValues GatedReverb::derive (const GatedReverbSettings& settings) const noexcept
{
    return { getPreDelaySamples (settings), getHoldSamples (settings),
             1.0f - std::exp (-juce::MathConstants<float>::twoPi * toneBaseHz * std::pow (toneRange, settings.tone)
                              / (float) sampleRate) };
}

bool GatedReverb::process (juce::AudioBuffer<float>& send, int numSamples, const GatedReverbSettings& settings) noexcept
{
    numSamples = juce::jmin (numSamples, send.getNumSamples());
    if (numSamples <= 0 || send.getNumChannels() < 2)
        return true;

    auto* left = send.getWritePointer (0);
    auto* right = send.getWritePointer (1);

    if (getPreDelayLength() == 0)
    {
        juce::FloatVectorOperations::clear (left, numSamples);
        juce::FloatVectorOperations::clear (right, numSamples);
        return false;
    }

    reverb.setParameters (reverbParametersFor (settings));
    const bool gateWorks = settings.gate < gateAlwaysOpenFrom;

    if (gateWorks && staysSilent (left, right, numSamples))
    {
        preDelayWriteIndex = (preDelayWriteIndex + numSamples) % getPreDelayLength();
        preDelaySilentFor = juce::jmin (getPreDelayLength(), preDelaySilentFor + numSamples);
        reverb.processStereo (left, right, numSamples);
        return false;
    }

    const auto& derived = derivedValues.get (settings, [this] (const GatedReverbSettings& s) { return derive (s); });
    const auto preDelay = derived.preDelay;
    const auto hold = derived.hold;
    const auto k = derived.toneCoefficient;

    for (int start = 0; start < numSamples; start += maxChunk)
    {
        const auto count = juce::jmin (maxChunk, numSamples - start);
        auto* chunkLeft = left + start;
        auto* chunkRight = right + start;

        gateAndPreDelay (chunkLeft, chunkRight, count, preDelay, hold, gateWorks);
        reverb.processStereo (chunkLeft, chunkRight, count);

        float toneLeft = reverbToneState[0], toneRight = reverbToneState[1];
        for (int i = 0; i < count; ++i)
        {
            toneLeft += (chunkLeft[i] - toneLeft) * k;
            toneRight += (chunkRight[i] - toneRight) * k;
            chunkLeft[i] = toneLeft * chunkGateGains[(size_t) i];
            chunkRight[i] = toneRight * chunkGateGains[(size_t) i];
        }
        reverbToneState = { toneLeft, toneRight };
    }

    recoverFromNonFiniteState (left, right, numSamples);
    return true;
}

// The gate follows the dry send (before the pre-delay); its gains are applied to the reverb's
// output of the same samples once the chunk has been through the reverb.
void GatedReverb::gateAndPreDelay (float* left, float* right, int numSamples, int preDelay, int hold,
                                   bool gateWorks) noexcept
{
    const auto length = getPreDelayLength();
    auto* lineLeft = preDelayLine.getWritePointer (0);
    auto* lineRight = preDelayLine.getWritePointer (1);
    float* const gains = chunkGateGains.data();

    // The state lives in locals for the loop: the audio pointers could alias the members.
    int writeIndex = preDelayWriteIndex;
    int readIndex = writeIndex - preDelay < 0 ? writeIndex - preDelay + length : writeIndex - preDelay;
    int silentFor = preDelaySilentFor;
    int holdCounter = gateHoldCounter;
    float envelope = gateEnvelope;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto inLeft = finiteOrZero (left[i]);
        const auto inRight = finiteOrZero (right[i]);

        if (std::abs (inLeft) + std::abs (inRight) > gateThreshold)
            holdCounter = hold;

        const auto target = (! gateWorks || holdCounter > 0) ? 1.0f : 0.0f;
        if (holdCounter > 0)
            --holdCounter;

        envelope += (target - envelope) * (target > envelope ? gateOpenRate : gateCloseRate);
        gains[i] = envelope;

        silentFor = (inLeft == 0.0f && inRight == 0.0f) ? juce::jmin (length, silentFor + 1) : 0;
        lineLeft[writeIndex] = inLeft;
        lineRight[writeIndex] = inRight;
        left[i] = lineLeft[readIndex];
        right[i] = lineRight[readIndex];

        if (++writeIndex >= length)
            writeIndex = 0;
        if (++readIndex >= length)
            readIndex = 0;
    }

    preDelayWriteIndex = writeIndex;
    preDelaySilentFor = silentFor;
    gateHoldCounter = holdCounter;
    gateEnvelope = envelope;
}

// Whether this block's output is silence without running anything: nothing sounds anywhere and the
// send is silent. A gate that works then stays closed, the tone filter at rest and the line holds only zeros.
bool GatedReverb::staysSilent (const float* left, const float* right, int numSamples) const noexcept
{
    if (! reverb.isAsleep() || gateHoldCounter > 0 || gateEnvelope != 0.0f || reverbToneState[0] != 0.0f
        || reverbToneState[1] != 0.0f || preDelaySilentFor < getPreDelayLength())
        return false;

    for (int i = 0; i < numSamples; ++i)
        if (left[i] != 0.0f || right[i] != 0.0f)
            return false;
    return true;
}

// Inputs are made finite on the way in, so only an overflow inside the reverb can get here; a
// non-finite value stays in the tone state once it arrives, so checking it once per block suffices.
void GatedReverb::recoverFromNonFiniteState (float* left, float* right, int numSamples) noexcept
{
    if (! resetIfNonFinite (reverbToneState))
        return;

    reset();
    juce::FloatVectorOperations::clear (left, numSamples);
    juce::FloatVectorOperations::clear (right, numSamples);
}

#pragma once

#include "engine/ReverbCore.h"
#include "engine/SettingsCache.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <array>

// The reverb's controls for one block, as read from their parameters.
struct GatedReverbSettings
{
    float size = 0.65f;      // 0 .. 1, room size 0.45 .. 0.98
    float gate = 0.45f;      // 0 .. 1, hold 50 ms .. 1 s; from 0.995 up the gate stays open
    float tone = 0.6f;       // 0 .. 1, low-pass 800 Hz .. 16 kHz
    float preDelayMs = 8.0f; // 0 .. 100
};

// The send effect "gated reverb": a pre-delay, the reverb core, then a gate driven by the dry send
// level and a one-pole tone low-pass. The gate cuts the tail shortly after the drums feeding it stop.
// Once the send, the pre-delay line, the core, the gate and the tone filter are all silent, a block
// costs next to nothing.
class GatedReverb
{
public:
    static constexpr int maxChunk = 4096;
    static constexpr float gateThreshold = 0.01f;
    static constexpr float gateOpenRate = 0.02f;
    static constexpr float gateCloseRate = 0.004f;
    static constexpr float gateAlwaysOpenFrom = 0.995f;

    // Room for the longest pre-delay (100 ms) with margin.
    static int preDelayLengthFor (double sampleRate) noexcept;

    // Sets the reverb's rate, reallocates the pre-delay line and resets (below).
    void prepare (double sampleRate);

    // Clears the reverb, the pre-delay line and its write position, and closes the gate.
    // The tone filter state carries on.
    void reset() noexcept;

    // Replaces channels 0 and 1 of the send with the reverb's wet output. Before prepare, or on a
    // buffer of fewer than two channels, the output is silence. Returns false when the output is
    // known to be all zeros, so the caller can leave it out of the mix.
    bool process (juce::AudioBuffer<float>& send, int numSamples, const GatedReverbSettings& settings) noexcept;

    int getPreDelaySamples (const GatedReverbSettings& settings) const noexcept;
    int getHoldSamples (const GatedReverbSettings& settings) const noexcept;
    int getPreDelayLength() const noexcept { return preDelayLine.getNumSamples(); }
    float getGateEnvelope() const noexcept { return gateEnvelope; }
    const std::array<float, 2>& getToneState() const noexcept { return reverbToneState; }

private:
    struct DerivedValues
    {
        int preDelay;
        int hold;
        float toneCoefficient;
    };

    DerivedValues derive (const GatedReverbSettings& settings) const noexcept;
    void gateAndPreDelay (float* left, float* right, int numSamples, int preDelay, int hold, bool gateWorks) noexcept;
    void recoverFromNonFiniteState (float* left, float* right, int numSamples) noexcept;
    bool staysSilent (const float* left, const float* right, int numSamples) const noexcept;

    double sampleRate = 44100.0;
    ReverbCore reverb;
    juce::AudioBuffer<float> preDelayLine;
    int preDelayWriteIndex = 0;
    int preDelaySilentFor = 0;   // samples since the last non-zero sample entered the pre-delay line
    int gateHoldCounter = 0;
    float gateEnvelope = 0.0f;
    std::array<float, 2> reverbToneState {};
    std::array<float, maxChunk> chunkGateGains {};
    SettingsCache<GatedReverbSettings, DerivedValues> derivedValues;
};

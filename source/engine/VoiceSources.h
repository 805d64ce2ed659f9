#pragma once

#include "engine/Biquad.h"

#include <array>
#include <cstdint>

// The sound sources a drum voice is built from. Envelope coefficients are per-sample factors.

// A sine that glides from startFrequency to frequency and decays exponentially.
struct Partial
{
    double phase = 0.0;            // cycles, in [0, 1)
    double frequency = 100.0;
    double startFrequency = 100.0;
    double glide = 1.0;            // falls from 1 towards 0
    double amplitude = 1.0;
    double glideCoeff = 0.99;
    double decayCoeff = 0.99;
    float level = 1.0f;
};

// White or pink noise with a hit stage (repeated as up to five bursts) and a tail stage,
// filtered in the order high-pass, band-pass, peak, low-pass.
struct NoiseLayer
{
    static constexpr int maxBursts = 5;

    bool pink = false;
    bool highPassOn = false, lowPassOn = false, bandPassOn = false, peakOn = false;
    float level = 1.0f;
    float hitGain = 1.0f;
    float tailGain = 0.0f;
    double hitCoeff = 0.99;
    double tailCoeff = 0.99;
    double hitTime = 0.01;
    double tailTime = 0.1;
    std::array<double, maxBursts> hitEnv {};
    double tailEnv = 0.0;
    int burstCount = 1;
    int burstSpacing = 0;          // samples between the starts of two bursts
    Biquad highPass, lowPass, bandPass, peak;
    std::uint32_t noiseState = 0x12345678u;
    std::array<float, 3> pinkState {};
    bool silent = false;           // fell 100 dB below its peak for good: no longer rendered
};

// Up to six square waves mixed, with a hit and a tail envelope and an optional fourth-order high-pass.
struct MetalBank
{
    static constexpr int maxOscillators = 6;

    bool on = false;
    bool highPassOn = false;
    int count = maxOscillators;
    float level = 0.0f;
    float hitGain = 1.0f;
    float tailGain = 0.0f;
    std::array<double, maxOscillators> phase {};
    std::array<double, maxOscillators> increment {};
    double hitCoeff = 0.99;
    double tailCoeff = 0.99;
    double hitEnv = 1.0;
    double tailEnv = 1.0;
    double hitTime = 0.01;
    double tailTime = 0.1;
    Biquad highPass1, highPass2;
};

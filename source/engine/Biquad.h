#pragma once

// One second-order section in transposed direct form II. The default passes the signal unchanged.
struct Biquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;

    float process (float x) noexcept
    {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

enum BiquadType
{
    lowPassBiquad = 0,
    highPassBiquad = 1,
    bandPassBiquad = 2,
    peakBiquad = 3
};

// Designs the section after the Audio EQ Cookbook and clears its state. The frequency is held
// to 20 Hz .. 0.45 x sampleRate; any type other than 0, 1 or 2 is a peaking EQ of gainDb.
void designBiquad (Biquad& section, double sampleRate, int type, double frequency, double q, double gainDb);

#pragma once

#include "engine/DrumVoice.h"

#include <cmath>

// Shared vocabulary of the drum recipes.

constexpr double butterworthQ = 0.707;

// An exponential sweep from lo at control 0 to hi at control 1.
inline double sweep (double lo, double hi, double control) noexcept
{
    return std::pow (hi / lo, control) * lo;
}

// A white noise layer with only a hit stage, levelled by one of the shape controls and filtered once.
struct NoiseClick
{
    float level;         // at control 0
    float levelSlope;    // added per unit of the control
    double hitTime;
    BiquadType filter;   // low-, high- or band-pass
    double frequency;
    double q;
};

inline void addNoiseClick (DrumVoice& voice, const NoiseClick& click, float control) noexcept
{
    auto& layer = voice.addNoiseLayer (false, click.level + click.levelSlope * control, 1.0f, click.hitTime, 0.0f, 0.01);
    switch (click.filter)
    {
        case lowPassBiquad:  voice.setNoiseLowPass (layer, click.frequency, click.q); break;
        case highPassBiquad: voice.setNoiseHighPass (layer, click.frequency, click.q); break;
        default:             voice.setNoiseBandPass (layer, click.frequency, click.q); break;
    }
}

// The row of a model table that a model index selects: unlisted indices play model 0.
template <typename Row, size_t numRows>
const Row& modelRow (const Row (&rows)[numRows], int modelIndex) noexcept
{
    return rows[modelIndex >= 0 && modelIndex < (int) numRows ? modelIndex : 0];
}

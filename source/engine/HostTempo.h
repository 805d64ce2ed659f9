#pragma once

#include <cmath>

constexpr double defaultTempo = 120.0;

// Hosts may report any number as their tempo; one that is not finite counts as the default.
inline double usableTempo (double bpm) noexcept
{
    return std::isfinite (bpm) ? bpm : defaultTempo;
}

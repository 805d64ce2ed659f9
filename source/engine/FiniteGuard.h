#pragma once

#include <array>
#include <cmath>
#include <cstddef>

// One bad sample (NaN or Inf) must never poison an effect for the rest of the session: inputs
// that are not finite count as silence, and a state that went non-finite starts again from 0.
inline float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

// True when every value is a number of at most the limit's size (NaN fails the comparison). No early
// exit, so the loop vectorises.
inline bool allWithin (const float* values, int count, float limit) noexcept
{
    int outside = 0;
    for (int i = 0; i < count; ++i)
        outside |= (int) ! (std::abs (values[i]) <= limit);
    return outside == 0;
}

// Returns true when the state had to be reset.
inline bool resetIfNonFinite (float& state) noexcept
{
    if (std::isfinite (state))
        return false;

    state = 0.0f;
    return true;
}

// Checks every state, resetting each bad one; returns true when any was reset.
template <std::size_t size>
bool resetIfNonFinite (std::array<float, size>& states) noexcept
{
    bool anyReset = false;
    for (auto& state : states)
        anyReset = resetIfNonFinite (state) || anyReset;
    return anyReset;
}

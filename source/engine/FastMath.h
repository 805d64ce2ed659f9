#pragma once

#include <algorithm>
#include <cmath>

// Branch-free single-precision approximations for the per-sample paths. Both inline into loops that
// the compiler vectorises, unlike the library calls they replace.

// tanh within 4e-7 of the exact value everywhere: a rational minimax approximation, odd degree 13
// over even degree 6, on [-7.9, 7.9], where tanh is 1 within float precision beyond.
inline float fastTanh (float x) noexcept
{
    constexpr float limit = 7.90531110763549805f;
    x = std::min (std::max (x, -limit), limit);
    const float x2 = x * x;

    float p = -2.76076847742355e-16f;
    p = p * x2 + 2.00018790482477e-13f;
    p = p * x2 - 8.60467152213735e-11f;
    p = p * x2 + 5.12229709037114e-08f;
    p = p * x2 + 1.48572235717979e-05f;
    p = p * x2 + 6.37261928875436e-04f;
    p = p * x2 + 4.89352455891786e-03f;

    float q = 1.19825839466702e-06f;
    q = q * x2 + 1.18534705686654e-04f;
    q = q * x2 + 2.26843463243900e-03f;
    q = q * x2 + 4.89352518554385e-03f;
    return x * p / q;
}

// cos (2 pi phase) for a phase in cycles in [0, 1], within 2e-7: folded onto sin over a quarter
// cycle, sin (2 pi t) for t in [-0.25, 0.25], and a Taylor polynomial of degree 11 there.
inline float cosOfPhase (float phase) noexcept
{
    const float t = std::abs (phase - 0.5f) - 0.25f;
    const float x = t * 6.28318530717958647692f;
    const float x2 = x * x;

    float p = -2.5052108385441718775e-8f;
    p = p * x2 + 2.7557319223985890653e-6f;
    p = p * x2 - 1.9841269841269841270e-4f;
    p = p * x2 + 8.3333333333333333333e-3f;
    p = p * x2 - 1.6666666666666666667e-1f;
    return x + x * x2 * p;
}

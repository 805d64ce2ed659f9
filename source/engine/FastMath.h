#pragma once

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define VANTREL_SSE2 1
#endif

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

// samples[i] = tanh (samples[i] x inputGain) x outputGain, four at a time where SSE2 is there (the
// compiler does not vectorise the clamp by itself). Every lane does what fastTanh does, operation for
// operation, so the result does not depend on where a block starts.
inline void applyTanh (float* samples, int numSamples, float inputGain, float outputGain) noexcept
{
    int i = 0;
#if VANTREL_SSE2
    const auto limit = _mm_set1_ps (7.90531110763549805f);
    const auto negativeLimit = _mm_set1_ps (-7.90531110763549805f);
    const auto in = _mm_set1_ps (inputGain), out = _mm_set1_ps (outputGain);
    const auto c = [] (float value) { return _mm_set1_ps (value); };
    for (; i + 4 <= numSamples; i += 4)
    {
        auto x = _mm_mul_ps (_mm_loadu_ps (samples + i), in);
        x = _mm_min_ps (_mm_max_ps (x, negativeLimit), limit);
        const auto x2 = _mm_mul_ps (x, x);

        auto p = c (-2.76076847742355e-16f);
        p = _mm_add_ps (_mm_mul_ps (p, x2), c (2.00018790482477e-13f));
        p = _mm_sub_ps (_mm_mul_ps (p, x2), c (8.60467152213735e-11f));
        p = _mm_add_ps (_mm_mul_ps (p, x2), c (5.12229709037114e-08f));
        p = _mm_add_ps (_mm_mul_ps (p, x2), c (1.48572235717979e-05f));
        p = _mm_add_ps (_mm_mul_ps (p, x2), c (6.37261928875436e-04f));
        p = _mm_add_ps (_mm_mul_ps (p, x2), c (4.89352455891786e-03f));

        auto q = c (1.19825839466702e-06f);
        q = _mm_add_ps (_mm_mul_ps (q, x2), c (1.18534705686654e-04f));
        q = _mm_add_ps (_mm_mul_ps (q, x2), c (2.26843463243900e-03f));
        q = _mm_add_ps (_mm_mul_ps (q, x2), c (4.89352518554385e-03f));

        _mm_storeu_ps (samples + i, _mm_mul_ps (_mm_div_ps (_mm_mul_ps (x, p), q), out));
    }
#endif
    for (; i < numSamples; ++i)
        samples[i] = fastTanh (samples[i] * inputGain) * outputGain;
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

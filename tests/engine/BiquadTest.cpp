/*
 * Checks the biquad designer by each filter type's response to a constant input, and checks that
 * at 44.1 kHz, cutoffs below 20 Hz or above 19845 Hz give exactly the coefficients of those
 * limits.
 */
#include "engine/Biquad.h"

#include <gtest/gtest.h>

namespace
{
// Takes the section by value, so the caller's filter state is untouched; after 20000 samples of
// 1.0 the output has settled to the DC gain.
float dcGain (Biquad section)
{
    float y = 0.0f;
    for (int i = 0; i < 20000; ++i)
        y = section.process (1.0f);
    return y;
}

bool sameCoefficients (const Biquad& a, const Biquad& b)
{
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
}
} // namespace

TEST (Biquad, DesignsTheFourTypes)
{
    Biquad section;
    EXPECT_FLOAT_EQ (dcGain (section), 1.0f);

    designBiquad (section, 48000.0, lowPassBiquad, 1000.0, 0.707, 0.0);
    EXPECT_NEAR (dcGain (section), 1.0f, 1e-4f);
    designBiquad (section, 48000.0, highPassBiquad, 1000.0, 0.707, 0.0);
    EXPECT_NEAR (dcGain (section), 0.0f, 1e-4f);
    designBiquad (section, 48000.0, bandPassBiquad, 1000.0, 1.0, 0.0);
    EXPECT_NEAR (dcGain (section), 0.0f, 1e-4f);
    designBiquad (section, 48000.0, peakBiquad, 1000.0, 1.0, 6.0);
    EXPECT_NEAR (dcGain (section), 1.0f, 1e-3f);
}

TEST (Biquad, HoldsTheFrequencyWithinTheBand)
{
    Biquad low, atFloor, high, atCeiling;
    designBiquad (low, 44100.0, lowPassBiquad, 10.0, 0.707, 0.0);
    designBiquad (atFloor, 44100.0, lowPassBiquad, 20.0, 0.707, 0.0);
    designBiquad (high, 44100.0, highPassBiquad, 30000.0, 0.707, 0.0);
    // 19845 Hz is 0.45 × 44100: a 30 kHz request must give exactly the coefficients designed at
    // that ceiling.
    designBiquad (atCeiling, 44100.0, highPassBiquad, 19845.0, 0.707, 0.0);
    EXPECT_TRUE (sameCoefficients (low, atFloor));
    EXPECT_TRUE (sameCoefficients (high, atCeiling));
}

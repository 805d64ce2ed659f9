/*
 * Computes the coefficients of one second-order filter section: low-pass, high-pass, band-pass,
 * or, for any other type, a peaking boost or cut by gainDb. Every coefficient is divided by a0,
 * and the two state values are cleared.
 */
#include "engine/Biquad.h"

#include <juce_core/juce_core.h>
#include <algorithm>
#include <cmath>

void designBiquad (Biquad& section, double sampleRate, int type, double frequency, double q, double gainDb)
{
    // Frequencies below 20 Hz become 20, and those above 0.45 of the rate are capped: at 48000 Hz,
    // 30000 becomes 21600.
    const double f = frequency < 20.0 ? 20.0 : std::min (frequency, 0.45 * sampleRate);
    const double w = juce::MathConstants<double>::twoPi * f / sampleRate;
    const double c = std::cos (w);
    const double alpha = std::sin (w) / (2.0 * q);

    double b0, b1, b2, a0;
    double a1 = -2.0 * c;
    double a2 = 1.0 - alpha;

    switch (type)
    {
        case lowPassBiquad:
            b0 = b2 = (1.0 - c) / 2.0;
            b1 = 1.0 - c;
            a0 = 1.0 + alpha;
            break;
        case highPassBiquad:
            b0 = b2 = (1.0 + c) / 2.0;
            b1 = -(1.0 + c);
            a0 = 1.0 + alpha;
            break;
        case bandPassBiquad:
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            a0 = 1.0 + alpha;
            break;
        default:
        {
            // The amplitude is 10^(gainDb/40), so +6 dB gives about 1.41. It scales alpha up in
            // the numerator and down in the denominator.
            const double gain = std::pow (10.0, gainDb / 40.0);
            b0 = 1.0 + alpha * gain;
            b1 = -2.0 * c;
            b2 = 1.0 - alpha * gain;
            a0 = 1.0 + alpha / gain;
            a2 = 1.0 - alpha / gain;
            break;
        }
    }

    section.b0 = (float) (b0 / a0);
    section.b1 = (float) (b1 / a0);
    section.b2 = (float) (b2 / a0);
    section.a1 = (float) (a1 / a0);
    section.a2 = (float) (a2 / a0);
    section.z1 = 0.0f;
    section.z2 = 0.0f;
}

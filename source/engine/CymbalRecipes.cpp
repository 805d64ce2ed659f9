/*
 * Builds the hi-hat, crash and tambourine voices by filling a DrumVoice with noise layers, tuned
 * partials and a square-wave metal bank, each picked by model index, with an unlisted index
 * falling to the default case. The pitch scales the oscillator frequencies, decay sets the tail
 * time through sweep, p3 sets the metal or jingle amount and p4 the tone. The filters and bursts
 * of a noise layer must be set after its addNoiseLayer call, since that call resets the layer slot
 * and setNoiseBursts reads the layer's times.
 */
#include "engine/RecipeHelpers.h"

namespace
{
// Oscillator frequencies (Hz) of the metallic sources, scaled by the pitch.
constexpr double metalFrequencies[] = { 349.0, 517.0, 628.0, 889.0, 918.0, 1360.0 };
// Five entries, matching the five-partial loop of the CR-78 hat.
constexpr double cr78Frequencies[] = { 3200.0, 4900.0, 6300.0, 7900.0, 9400.0 };
constexpr double tambourineMetalFrequencies[] = { 5200.0, 6900.0, 8600.0 };
constexpr double jingleFrequencies[] = { 4800.0, 6100.0, 7700.0, 9300.0 };

// Equals the length of metalFrequencies, and setMetalBank clamps the count to the bank's
// oscillator limit.
constexpr int numMetalOscillators = 6;
} // namespace

void DrumVoice::buildHat (int modelIndex, double pitch, double decay, double p3, double p4,
                          double shortestDecay, double longestDecay) noexcept
{
    const double tail = sweep (shortestDecay, longestDecay, decay);
    // p4 of 0 to 1 gives a factor of 0.6 to 1.4; at p4 = 0.5 the 909 hat's high-pass stays at 6000
    // Hz, and at p4 = 1 it rises to 8400 Hz.
    const double tone = 0.6 + 0.8 * p4;
    const auto metalAmount = (float) p3;
    // Below this amount the 909, Linn and Dark hats add no metal bank at all.
    const bool hasMetal = metalAmount > 0.01f;

    switch (modelIndex)
    {
        case 1: // 909
        {
            auto& layer = addNoiseLayer (false, (1.0f - 0.6f * metalAmount) * 0.9f, 0.4f, 0.003, 0.65f, tail);
            setNoiseHighPass (layer, 6000.0 * tone, butterworthQ);
            setNoiseLowPass (layer, 11500.0, butterworthQ);
            setNoisePeak (layer, 8500.0, 1.0, 4.0);
            if (hasMetal)
                setMetalBank (metalFrequencies, numMetalOscillators, pitch, 0.35f * metalAmount, 6000.0 * tone,
                              0.4f, 0.003, 0.6f, tail);
            break;
        }

        case 2: // Linn
        {
            auto& layer = addNoiseLayer (false, 0.9f, 0.5f, 0.004, 0.5f, tail);
            setNoiseHighPass (layer, 4800.0 * tone, butterworthQ);
            setNoiseLowPass (layer, 9500.0, butterworthQ);
            if (hasMetal)
                setMetalBank (metalFrequencies, numMetalOscillators, pitch, 0.2f * metalAmount, 5000.0,
                              0.5f, 0.004, 0.5f, tail);
            break;
        }

        case 3: // CR-78: five tuned partials, detuned by TONE up to +-5 %, over a thin noise
        {
            // p4 = 0 gives 0.95, p4 = 1 gives 1.05, so all five partials shift together by up to 5
            // %.
            const double detune = 1.0 + 0.1 * (p4 - 0.5);
            for (int i = 0; i < 5; ++i)
                addPartial (pitch * cr78Frequencies[i] * detune, 1.0, 0.01, (1.0 - 0.1 * i) * tail,
                            (1.0f - 0.2f * metalAmount) * 0.22f);
            auto& layer = addNoiseLayer (false, 0.25f + 0.4f * metalAmount, 0.5f, 0.003, 0.5f, 0.8 * tail);
            setNoiseHighPass (layer, 6000.0, butterworthQ);
            break;
        }

        case 4: // Dark
        {
            auto& layer = addNoiseLayer (false, 0.8f, 0.4f, 0.004, 0.6f, tail);
            setNoiseHighPass (layer, 3200.0 * tone, butterworthQ);
            setNoiseLowPass (layer, 8500.0, butterworthQ);
            if (hasMetal)
                setMetalBank (metalFrequencies, numMetalOscillators, 0.7 * pitch, 0.15f * metalAmount, 3500.0,
                              0.4f, 0.004, 0.6f, tail);
            break;
        }

        default: // 808: METAL crossfades the noise into the metallic bank
        {
            // p4 = 0 puts the high-pass at 2500 Hz, p4 = 1 at 7500 Hz; the metal bank uses the
            // same cutoff.
            const double highPass = (p4 + 0.5) * 5000.0;
            auto& layer = addNoiseLayer (false, (1.0f - metalAmount) * 0.8f, 0.45f, 0.004, 0.55f, tail);
            setNoiseHighPass (layer, highPass, butterworthQ);
            setNoiseLowPass (layer, 10500.0, butterworthQ);
            // Added even at METAL 0; a bank with level 0 switches itself off on its first render.
            setMetalBank (metalFrequencies, numMetalOscillators, pitch, metalAmount, highPass, 0.45f, 0.004, 0.55f, tail);
            break;
        }
    }
}

void DrumVoice::buildCrash (int modelIndex, double pitch, double decay, double p3, double p4) noexcept
{
    const double tail = sweep (0.45, 3.2, decay);
    const auto metalAmount = (float) p3;
    // METAL 1 halves the noise of the 909 and 808 crashes; the Dark model ignores it.
    const float noiseAmount = 1.0f - 0.5f * metalAmount;
    const double tone = 0.6 + 0.8 * p4;

    switch (modelIndex)
    {
        case 1: // 909
        {
            auto& layer = addNoiseLayer (false, 0.8f * noiseAmount, 0.4f, 0.008, 0.6f, tail);
            setNoiseHighPass (layer, 3000.0 * tone, butterworthQ);
            setNoiseLowPass (layer, 11000.0, butterworthQ);
            setNoisePeak (layer, 5200.0, 0.9, 4.0);
            setMetalBank (metalFrequencies, numMetalOscillators, 1.2 * pitch, 0.3f * metalAmount, 3000.0,
                          0.4f, 0.008, 0.6f, tail);
            break;
        }

        case 2: // Dark
        {
            // The only pink-noise layer here, at a fixed level that METAL does not change.
            auto& layer = addNoiseLayer (true, 1.2f, 0.35f, 0.012, 0.65f, tail);
            setNoiseHighPass (layer, 1500.0 * tone, butterworthQ);
            setNoiseLowPass (layer, 7000.0, butterworthQ);
            setMetalBank (metalFrequencies, numMetalOscillators, 0.8 * pitch, 0.12f * metalAmount, 1800.0,
                          0.35f, 0.012, 0.65f, tail);
            break;
        }

        default: // 808
        {
            auto& layer = addNoiseLayer (false, 0.7f * noiseAmount, 0.4f, 0.006, 0.6f, tail);
            setNoiseHighPass (layer, 2500.0 * tone, butterworthQ);
            setNoiseLowPass (layer, 11000.0, butterworthQ);
            setMetalBank (metalFrequencies, numMetalOscillators, 1.33 * pitch, 0.8f * metalAmount, 2500.0 * tone,
                          0.4f, 0.006, 0.6f, tail);
            break;
        }
    }
}

void DrumVoice::buildTambourine (int modelIndex, double pitch, double decay, double p3, double p4) noexcept
{
    const auto jingle = (float) p3;

    switch (modelIndex)
    {
        case 1: // Shaker: its band-pass follows the pitch
        {
            auto& layer = addNoiseLayer (false, 1.6f, 1.0f, 0.03, 0.1f, sweep (0.04, 0.3, decay));
            // designBiquad holds the centre to 20 Hz .. 0.45 x sampleRate, so a high pitch at a
            // low host rate stops at that limit.
            setNoiseBandPass (layer, sweep (5500.0, 9000.0, p4) * pitch, 1.2);
            // Must follow addNoiseLayer: it reads the layer's times to extend tailSeconds.
            setNoiseBursts (layer, 2, 0.025 + 0.02 * p3);
            break;
        }

        case 2: // Jingle
        {
            const double body = sweep (0.08, 0.6, decay);
            for (int i = 0; i < 4; ++i)
                addPartial (pitch * jingleFrequencies[i], 1.0, 0.01, (1.0 - 0.15 * i) * body, 0.2f);
            auto& layer = addNoiseLayer (false, 0.5f, 1.0f, 0.012, 0.1f, 0.6 * body);
            setNoiseHighPass (layer, sweep (5000.0, 9000.0, p4), butterworthQ);
            setNoiseBursts (layer, 3, 0.01 + 0.01 * p3);
            break;
        }

        default: // Classic: JINGLE adds bursts and packs them closer
        {
            const double body = sweep (0.05, 0.55, decay);
            auto& layer = addNoiseLayer (false, 1.5f, 1.0f, 0.012, 0.15f, body);
            setNoiseHighPass (layer, sweep (4500.0, 8000.0, p4), butterworthQ);
            setNoiseLowPass (layer, 11500.0, butterworthQ);
            // JINGLE 0 gives 2 bursts, 0.5 gives 3 and 1 gives 5; the spacing shrinks from 20 ms
            // at p3 = 0 to 8 ms at p3 = 1.
            setNoiseBursts (layer, 2 + (int) (3.0f * jingle), 0.008 + 0.012 * (1.0 - p3));
            // Three oscillators, fixed in level, unlike the other recipes' banks.
            setMetalBank (tambourineMetalFrequencies, 3, pitch, 0.12f, 5000.0, 1.0f, 0.012, 0.25f, body);
            break;
        }
    }
}

#include "engine/MasterChain.h"

#include "engine/FastMath.h"
#include "engine/FiniteGuard.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using EqCoefficients = juce::dsp::IIR::ArrayCoefficients<float>;

struct EqBandShape
{
    float frequency;
    float q;
};

constexpr std::array<EqBandShape, 3> eqBandShapes { { { 100.0f, 0.7f }, { 1000.0f, 0.8f }, { 8000.0f, 0.7f } } };

// Band frequencies stay below Nyquist, so low host rates (8 kHz and up) still give stable filters.
constexpr double highestEqFrequencyRatio = 0.45;

constexpr std::array<float, 6> unityBiquad { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };

constexpr double punchAttackSeconds = 0.004;
constexpr double punchReleaseSeconds = 0.12;
constexpr float punchRatioSlope = 0.25f;

constexpr float tapeLimit = 1.5f;

float decayFactor (double seconds, double sampleRate)
{
    return (float) std::exp (-1.0 / (seconds * sampleRate));
}

// std::round in float without the library call: the nearest integer, halves away from zero. From
// 2^23 up every float is whole already (and infinity and NaN pass as they are).
inline float roundHalfAway (float x) noexcept
{
    if (! (std::abs (x) < 8388608.0f))
        return x;
    const auto whole = (float) (int) x;
    const auto fraction = x - whole;
    return whole + (fraction >= 0.5f ? 1.0f : fraction <= -0.5f ? -1.0f : 0.0f);
}

#if VANTREL_SSE2
// mask ? a : b, lane by lane, without a branch: conditions on audio are hard to predict.
inline __m128 select (__m128 mask, __m128 a, __m128 b) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b));
}
#endif

// samples[i] = roundHalfAway (samples[i] x scale) / scale, four at a time where SSE2 is there, every
// lane operation for operation as roundHalfAway.
void quantise (float* samples, int numSamples, float scale) noexcept
{
    int i = 0;
#if VANTREL_SSE2
    const auto scaleLanes = _mm_set1_ps (scale);
    const auto signMask = _mm_set1_ps (-0.0f);
    const auto wholeFrom = _mm_set1_ps (8388608.0f);
    const auto half = _mm_set1_ps (0.5f), minusHalf = _mm_set1_ps (-0.5f);
    const auto one = _mm_set1_ps (1.0f), minusOne = _mm_set1_ps (-1.0f);
    for (; i + 4 <= numSamples; i += 4)
    {
        const auto x = _mm_mul_ps (_mm_loadu_ps (samples + i), scaleLanes);
        const auto inRange = _mm_cmplt_ps (_mm_andnot_ps (signMask, x), wholeFrom);
        const auto whole = _mm_cvtepi32_ps (_mm_cvttps_epi32 (x));
        const auto fraction = _mm_sub_ps (x, whole);
        const auto up = _mm_and_ps (_mm_cmpge_ps (fraction, half), one);
        const auto down = _mm_and_ps (_mm_cmple_ps (fraction, minusHalf), minusOne);
        const auto rounded = _mm_add_ps (whole, _mm_or_ps (up, down));
        _mm_storeu_ps (samples + i, _mm_div_ps (select (inRange, rounded, x), scaleLanes));
    }
#endif
    for (; i < numSamples; ++i)
        samples[i] = roundHalfAway (samples[i] * scale) / scale;
}
} // namespace


MasterChain::MasterChain()
{
    // Biquad-shaped from the start, so a coefficient update never reallocates.
    for (auto& coefficients : eqCoefficients)
        coefficients = unityBiquad;
}

void MasterChain::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    stageValues.invalidate();
    reset();
}

void MasterChain::reset() noexcept
{
    for (auto& state : eqStates)
        state.fill (0.0);
    eqGainCache.fill (unbuiltGain);
    punchEnvelope = 0.0f;
}

bool MasterChain::updateEq (const MasterChainSettings& settings) noexcept
{
    const std::array<float, numBands> gains { settings.eqLowDb, settings.eqMidDb, settings.eqHighDb };
    bool active = false;

    for (int band = 0; band < numBands; ++band)
    {
        const auto gainDb = gains[(size_t) band];
        active = active || std::abs (gainDb) > eqTolerance;

        if (! (std::abs (gainDb - eqGainCache[(size_t) band]) > eqTolerance))
            continue;

        eqGainCache[(size_t) band] = gainDb;
        const auto& shape = eqBandShapes[(size_t) band];
        const auto frequency = (float) juce::jmin ((double) shape.frequency, highestEqFrequencyRatio * sampleRate);
        const auto gain = juce::Decibels::decibelsToGain (gainDb);
        const auto coefficients = band == lowShelf ? EqCoefficients::makeLowShelf (sampleRate, frequency, shape.q, gain)
                                : band == peak     ? EqCoefficients::makePeakFilter (sampleRate, frequency, shape.q, gain)
                                                   : EqCoefficients::makeHighShelf (sampleRate, frequency, shape.q, gain);

        // Written into the band's own coefficient object: no allocation on the audio thread.
        eqCoefficients[(size_t) band] = coefficients;
    }

    return active;
}

// The three bands in series, sample by sample, both channels side by side in one register; a sample that comes out non-finite is silenced and its channel's filters start
// again from rest.
void MasterChain::equalise (float* left, float* right, int numSamples) noexcept
{
    double c[numBands][5];
    double state[numBands][2][2];   // band, state variable, channel
    for (int band = 0; band < numBands; ++band)
    {
        // The coefficients in the normalised order b0, b1, b2, a1, a2.
        const float* raw = eqCoefficients[(size_t) band].getRawCoefficients();
        for (int k = 0; k < 5; ++k)
            c[band][k] = (double) raw[k];
        for (int channel = 0; channel < 2; ++channel)
            for (int variable = 0; variable < 2; ++variable)
                state[band][variable][channel] = eqStates[(size_t) (band * 2 + channel)][(size_t) variable];
    }

#if VANTREL_SSE2
    // Lane 0 is the left channel, lane 1 the right; the states stay in registers for the block.
    __m128d z1[numBands], z2[numBands];
    for (int band = 0; band < numBands; ++band)
    {
        z1[band] = _mm_loadu_pd (state[band][0]);
        z2[band] = _mm_loadu_pd (state[band][1]);
    }
    const auto infinity = _mm_set1_ps (std::numeric_limits<float>::infinity());
    const auto signMask = _mm_set1_ps (-0.0f);

    for (int i = 0; i < numSamples; ++i)
    {
        auto lanes = _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i)));
        for (int band = 0; band < numBands; ++band)
        {
            const auto y = _mm_add_pd (_mm_mul_pd (_mm_set1_pd (c[band][0]), lanes), z1[band]);
            z1[band] = _mm_add_pd (_mm_sub_pd (_mm_mul_pd (_mm_set1_pd (c[band][1]), lanes), _mm_mul_pd (_mm_set1_pd (c[band][3]), y)),
                                   z2[band]);
            z2[band] = _mm_sub_pd (_mm_mul_pd (_mm_set1_pd (c[band][2]), lanes), _mm_mul_pd (_mm_set1_pd (c[band][4]), y));
            lanes = y;
        }

        auto out = _mm_cvtpd_ps (lanes);
        const auto finite = _mm_cmplt_ps (_mm_andnot_ps (signMask, out), infinity);
        if ((_mm_movemask_ps (finite) & 3) != 3)
        {
            // A channel that came out non-finite is silenced, and its filters start again from rest.
            const auto keep = _mm_castps_pd (_mm_unpacklo_ps (finite, finite));
            for (int band = 0; band < numBands; ++band)
            {
                z1[band] = _mm_and_pd (z1[band], keep);
                z2[band] = _mm_and_pd (z2[band], keep);
            }
            out = _mm_and_ps (out, finite);
        }
        _mm_store_ss (left + i, out);
        _mm_store_ss (right + i, _mm_shuffle_ps (out, out, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    for (int band = 0; band < numBands; ++band)
    {
        _mm_storeu_pd (state[band][0], z1[band]);
        _mm_storeu_pd (state[band][1], z2[band]);
    }
#else
    float* channels[2] = { left, right };
    for (int i = 0; i < numSamples; ++i)
    {
        double x[2] = { left[i], right[i] };
        for (int band = 0; band < numBands; ++band)
        {
            auto& s = state[band];
            for (int channel = 0; channel < 2; ++channel)
            {
                const double y = c[band][0] * x[channel] + s[0][channel];
                s[0][channel] = c[band][1] * x[channel] - c[band][3] * y + s[1][channel];
                s[1][channel] = c[band][2] * x[channel] - c[band][4] * y;
                x[channel] = y;
            }
        }

        for (int channel = 0; channel < 2; ++channel)
        {
            auto out = (float) x[channel];
            if (! std::isfinite (out))
            {
                for (auto& band : state)
                    band[0][channel] = band[1][channel] = 0.0;
                out = 0.0f;
            }
            channels[channel][i] = out;
        }
    }
#endif

    for (int band = 0; band < numBands; ++band)
        for (int channel = 0; channel < 2; ++channel)
            for (int variable = 0; variable < 2; ++variable)
                eqStates[(size_t) (band * 2 + channel)][(size_t) variable] = state[band][variable][channel];
}

// A 4:1 compressor on the linear peak level above the threshold, with make-up gain. The envelope is
// a serial chain: it stays in a register, and its choices are selects rather than branches, with
// both candidates computed before the choice.
void MasterChain::punch (float* left, float* right, int numSamples, const StageValues& values) noexcept
{
#if VANTREL_SSE2
    const auto attack = _mm_set_ss (values.attack), release = _mm_set_ss (values.release);
    const auto attackRest = _mm_set_ss (1.0f - values.attack), releaseRest = _mm_set_ss (1.0f - values.release);
    const auto threshold = _mm_set_ss (values.threshold), slope = _mm_set_ss (punchRatioSlope);
    const auto one = _mm_set_ss (1.0f), makeUp = _mm_set_ss (values.makeUp);
    auto envelope = _mm_set_ss (punchEnvelope);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto peakLevel = _mm_set_ss (juce::jmax (std::abs (left[i]), std::abs (right[i])));
        const auto rising = _mm_cmpgt_ss (peakLevel, envelope);
        const auto attacked = _mm_add_ss (_mm_mul_ss (attack, envelope), _mm_mul_ss (attackRest, peakLevel));
        const auto released = _mm_add_ss (_mm_mul_ss (release, envelope), _mm_mul_ss (releaseRest, peakLevel));
        envelope = select (rising, attacked, released);

        const auto compressed = _mm_div_ss (_mm_add_ss (threshold, _mm_mul_ss (_mm_sub_ss (envelope, threshold), slope)),
                                            envelope);
        const auto gain = _mm_cvtss_f32 (_mm_mul_ss (makeUp, select (_mm_cmpgt_ss (envelope, threshold), compressed, one)));
        left[i] *= gain;
        right[i] *= gain;
    }

    punchEnvelope = _mm_cvtss_f32 (envelope);
#else
    for (int i = 0; i < numSamples; ++i)
    {
        const auto peakLevel = juce::jmax (std::abs (left[i]), std::abs (right[i]));
        const auto coefficient = peakLevel > punchEnvelope ? values.attack : values.release;
        punchEnvelope = coefficient * punchEnvelope + (1.0f - coefficient) * peakLevel;

        const auto gain = punchEnvelope > values.threshold
                              ? (values.threshold + (punchEnvelope - values.threshold) * punchRatioSlope) / punchEnvelope
                              : 1.0f;
        left[i] *= values.makeUp * gain;
        right[i] *= values.makeUp * gain;
    }
#endif
}

// Sample-and-hold over holdLength samples with quantisation to steps of 1 / quantiserScale. The
// counter carries across blocks and across changes of the hold length.
void MasterChain::grit (float* left, float* right, int numSamples, const StageValues& values) noexcept
{
    const int holdLength = values.holdLength;
    const float scale = values.quantiserScale;
    int counter = gritHoldCounter;
    float held[2] = { gritHeld[0], gritHeld[1] };
    int i = 0;

    // A counter left beyond a hold length that shrank since the last block takes no sample and
    // comes back into range after one step.
    if (counter >= holdLength && numSamples > 0)
    {
        left[0] = held[0];
        right[0] = held[1];
        counter = (counter + 1) % holdLength;
        i = 1;
    }

    // From here the counter stays below holdLength: a new value is taken each time it is 0, then
    // held for the rest of the hold.
    if (holdLength == 1 && i < numSamples)
    {
        quantise (left + i, numSamples - i, scale);
        quantise (right + i, numSamples - i, scale);
        held[0] = left[numSamples - 1];
        held[1] = right[numSamples - 1];
        i = numSamples;
    }

    while (i < numSamples)
    {
        if (counter == 0)
        {
            held[0] = roundHalfAway (left[i] * scale) / scale;
            held[1] = roundHalfAway (right[i] * scale) / scale;
        }

        const int run = std::min (holdLength - counter, numSamples - i);
        std::fill (left + i, left + i + run, held[0]);
        std::fill (right + i, right + i + run, held[1]);
        i += run;
        counter += run;
        if (counter == holdLength)
            counter = 0;
    }

    gritHoldCounter = counter;
    gritHeld = { held[0], held[1] };
}

// Both channels side by side: their filters are one serial chain instead of two in a row.
void MasterChain::tape (float* left, float* right, int numSamples, const StageValues& values) noexcept
{
#if VANTREL_SSE2
    const auto cubic = _mm_set1_ps (values.cubic), coefficient = _mm_set1_ps (values.tapeCoefficient);
    const auto lowest = _mm_set1_ps (-tapeLimit), highest = _mm_set1_ps (tapeLimit);
    auto state = _mm_setr_ps (tapeFilterState[0], tapeFilterState[1], 0.0f, 0.0f);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i));
        const auto bent = _mm_sub_ps (x, _mm_mul_ps (_mm_mul_ps (_mm_mul_ps (cubic, x), x), x));
        // juce::jlimit's order of comparisons, lane by lane.
        const auto below = _mm_cmplt_ps (bent, lowest), above = _mm_cmplt_ps (highest, bent);
        const auto saturated = select (below, lowest, select (above, highest, bent));
        state = _mm_add_ps (state, _mm_mul_ps (_mm_sub_ps (saturated, state), coefficient));
        _mm_store_ss (left + i, state);
        _mm_store_ss (right + i, _mm_shuffle_ps (state, state, _MM_SHUFFLE (1, 1, 1, 1)));
    }
    tapeFilterState = { _mm_cvtss_f32 (state), _mm_cvtss_f32 (_mm_shuffle_ps (state, state, _MM_SHUFFLE (1, 1, 1, 1))) };
#else
    float* channels[2] = { left, right };
    for (size_t channel = 0; channel < 2; ++channel)
    {
        auto* samples = channels[channel];
        auto state = tapeFilterState[channel];
        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];
            const auto saturated = juce::jlimit (-tapeLimit, tapeLimit, x - values.cubic * x * x * x);
            state += (saturated - state) * values.tapeCoefficient;
            samples[i] = state;
        }
        tapeFilterState[channel] = state;
    }
#endif
}

MasterChain::StageValues MasterChain::computeStageValues (const MasterChainSettings& settings) const noexcept
{
    StageValues values {};

    values.driveOn = settings.drive > stageBypassAmount;
    values.driveGain = 1.0f + 2.0f * settings.drive;
    values.driveNormaliser = 0.7f / std::tanh (0.7f * values.driveGain);

    values.punchOn = settings.punch > stageBypassAmount;
    values.attack = decayFactor (punchAttackSeconds, sampleRate);
    values.release = decayFactor (punchReleaseSeconds, sampleRate);
    values.threshold = juce::Decibels::decibelsToGain (-4.0f - 22.0f * settings.punch);
    values.makeUp = 1.0f + 1.2f * settings.punch;

    values.gritOn = settings.grit > stageBypassAmount;
    values.holdLength = 1 + (int) (5.0f * settings.grit);
    values.quantiserScale = std::pow (2.0f, 14.0f - 8.0f * settings.grit);

    values.tapeOn = settings.tape > stageBypassAmount;
    values.cubic = 0.18f * settings.tape;
    values.tapeCoefficient = (float) (1.0 - std::exp (-juce::MathConstants<double>::twoPi
                                                      * (20000.0 - 12000.0 * (double) settings.tape) / sampleRate));

    values.volume = juce::Decibels::decibelsToGain (settings.volumeDb);
    return values;
}

void MasterChain::process (juce::AudioBuffer<float>& main, int numSamples, const MasterChainSettings& settings) noexcept
{
    numSamples = juce::jmin (numSamples, main.getNumSamples());
    if (main.getNumChannels() < 2)
        return;

    const bool eqActive = updateEq (settings);
    const auto& values = stageValues.get (settings, [this] (const MasterChainSettings& s) { return computeStageValues (s); });

    float* channels[2] = { main.getWritePointer (0), main.getWritePointer (1) };

    // Silence into a chain whose working stages all rest at zero comes out as silence and leaves
    // them there: only the GRIT hold moves on.
    if (isSilent (channels[0], numSamples) && isSilent (channels[1], numSamples) && atRest (values, eqActive))
    {
        if (values.gritOn)
            gritHoldCounter = (int) (((juce::int64) gritHoldCounter + numSamples) % values.holdLength);
        return;
    }

    for (auto* samples : channels)
        for (int i = 0; i < numSamples; ++i)
            samples[i] = finiteOrZero (samples[i]);

    if (eqActive)
        equalise (channels[0], channels[1], numSamples);

    if (values.driveOn)
        for (auto* samples : channels)
            applyTanh (samples, numSamples, values.driveGain, values.driveNormaliser);

    if (values.punchOn)
        punch (channels[0], channels[1], numSamples, values);

    if (values.gritOn)
        grit (channels[0], channels[1], numSamples, values);

    if (values.tapeOn)
        tape (channels[0], channels[1], numSamples, values);

    for (auto* samples : channels)
        applyTanh (samples, numSamples, values.volume, 1.0f);

    resetNonFiniteStates();
}

bool MasterChain::isSilent (const float* samples, int numSamples) noexcept
{
    int sounding = 0;
    for (int i = 0; i < numSamples; ++i)
        sounding |= (int) (samples[i] != 0.0f);
    return sounding == 0;
}

bool MasterChain::atRest (const StageValues& values, bool eqActive) const noexcept
{
    const auto zero = [] (const auto& states)
    { return std::all_of (std::begin (states), std::end (states), [] (auto x) { return x == 0; }); };

    const bool eqRests = ! eqActive
                         || std::all_of (eqStates.begin(), eqStates.end(), [&zero] (const auto& state) { return zero (state); });
    return eqRests && (! values.punchOn || punchEnvelope == 0.0f) && (! values.gritOn || zero (gritHeld))
           && (! values.tapeOn || zero (tapeFilterState));
}

void MasterChain::resetNonFiniteStates() noexcept
{
    resetIfNonFinite (punchEnvelope);
    resetIfNonFinite (gritHeld);
    resetIfNonFinite (tapeFilterState);
}

#include "engine/MasterChain.h"

#include "engine/FiniteGuard.h"

#include <cmath>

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
} // namespace

struct MasterChain::StageValues
{
    bool eqActive;

    bool driveOn;
    float driveGain;
    float driveNormaliser;

    bool punchOn;
    float attack;
    float release;
    float threshold;
    float makeUp;

    bool gritOn;
    int holdLength;
    float quantiserScale;

    bool tapeOn;
    float cubic;
    float tapeCoefficient;

    float volume;
};

MasterChain::MasterChain()
{
    // Biquad-shaped from the start, so the first coefficient update never reallocates filter state.
    for (auto& filter : eqFilters)
    {
        *filter.coefficients = unityBiquad;
        filter.reset();
    }
}

void MasterChain::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    reset();
}

void MasterChain::reset() noexcept
{
    for (auto& filter : eqFilters)
        filter.reset();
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

        // Written into the filters' own coefficient objects: no allocation on the audio thread.
        for (int channel = 0; channel < 2; ++channel)
            *eqFilters[(size_t) (band * 2 + channel)].coefficients = coefficients;
    }

    return active;
}

float MasterChain::equalise (float x, int channel) noexcept
{
    for (int band = 0; band < numBands; ++band)
        x = eqFilters[(size_t) (band * 2 + channel)].processSample (x);

    if (std::isfinite (x))
        return x;

    for (int band = 0; band < numBands; ++band)
        eqFilters[(size_t) (band * 2 + channel)].reset();
    return 0.0f;
}

// A 4:1 compressor on the linear peak level above the threshold, with make-up gain.
void MasterChain::punch (float& left, float& right, const StageValues& values) noexcept
{
    const auto peakLevel = juce::jmax (std::abs (left), std::abs (right));
    const auto coefficient = peakLevel > punchEnvelope ? values.attack : values.release;
    punchEnvelope = coefficient * punchEnvelope + (1.0f - coefficient) * peakLevel;

    const auto gain = punchEnvelope > values.threshold
                          ? (values.threshold + (punchEnvelope - values.threshold) * punchRatioSlope) / punchEnvelope
                          : 1.0f;
    left *= values.makeUp * gain;
    right *= values.makeUp * gain;
}

// Sample-and-hold over holdLength samples with quantisation to steps of 1 / quantiserScale. The
// counter carries across blocks and across changes of the hold length.
void MasterChain::grit (float& left, float& right, const StageValues& values) noexcept
{
    if (gritHoldCounter == 0)
    {
        gritHeld[0] = std::round (left * values.quantiserScale) / values.quantiserScale;
        gritHeld[1] = std::round (right * values.quantiserScale) / values.quantiserScale;
    }

    gritHoldCounter = (gritHoldCounter + 1) % values.holdLength;
    left = gritHeld[0];
    right = gritHeld[1];
}

float MasterChain::tape (float x, int channel, const StageValues& values) noexcept
{
    const auto saturated = juce::jlimit (-tapeLimit, tapeLimit, x - values.cubic * x * x * x);
    auto& state = tapeFilterState[(size_t) channel];
    state += (saturated - state) * values.tapeCoefficient;
    return state;
}

void MasterChain::process (juce::AudioBuffer<float>& main, int numSamples, const MasterChainSettings& settings) noexcept
{
    numSamples = juce::jmin (numSamples, main.getNumSamples());
    if (main.getNumChannels() < 2)
        return;

    StageValues values {};
    values.eqActive = updateEq (settings);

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

    auto* leftChannel = main.getWritePointer (0);
    auto* rightChannel = main.getWritePointer (1);

    for (int i = 0; i < numSamples; ++i)
    {
        auto left = finiteOrZero (leftChannel[i]);
        auto right = finiteOrZero (rightChannel[i]);

        if (values.eqActive)
        {
            left = equalise (left, 0);
            right = equalise (right, 1);
        }

        if (values.driveOn)
        {
            left = std::tanh (values.driveGain * left) * values.driveNormaliser;
            right = std::tanh (values.driveGain * right) * values.driveNormaliser;
        }

        if (values.punchOn)
            punch (left, right, values);

        if (values.gritOn)
            grit (left, right, values);

        if (values.tapeOn)
        {
            left = tape (left, 0, values);
            right = tape (right, 1, values);
        }

        leftChannel[i] = std::tanh (left * values.volume);
        rightChannel[i] = std::tanh (right * values.volume);
    }

    resetNonFiniteStates();
}

void MasterChain::resetNonFiniteStates() noexcept
{
    resetIfNonFinite (punchEnvelope);
    resetIfNonFinite (gritHeld);
    resetIfNonFinite (tapeFilterState);
}

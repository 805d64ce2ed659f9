#include "engine/ReverbCore.h"

namespace
{
// The tunings at 44.1 kHz, in samples; the right channel's delays are stereoSpread longer.
constexpr int combTunings[] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr int allPassTunings[] = { 556, 441, 341, 225 };
constexpr int stereoSpread = 23;
constexpr double smoothingSeconds = 0.01;

// Adding and taking away 0.1 flushes values too small to matter, as JUCE's reverb does on Intel.
inline float undenormalise (float x) noexcept
{
    x += 0.1f;
    x -= 0.1f;
    return x;
}

inline float& current (std::vector<float>& buffer, int index) noexcept { return buffer[(size_t) index]; }

inline void advance (int& index, const std::vector<float>& buffer) noexcept
{
    if (++index >= (int) buffer.size())
        index = 0;
}
} // namespace

ReverbCore::ReverbCore()
{
    setParameters ({});
    setSampleRate (44100.0);
}

void ReverbCore::setParameters (const juce::Reverb::Parameters& parameters) noexcept
{
    const float wet = parameters.wetLevel * 3.0f;
    dryGain.setTargetValue (parameters.dryLevel * 2.0f);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + parameters.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - parameters.width));

    const bool frozen = parameters.freezeMode >= 0.5f;
    gain = frozen ? 0.0f : 0.015f;
    damping.setTargetValue (frozen ? 0.0f : parameters.damping * 0.4f);
    feedback.setTargetValue (frozen ? 1.0f : parameters.roomSize * 0.28f + 0.7f);
}

void ReverbCore::setSampleRate (double sampleRate)
{
    const int rate = (int) sampleRate;
    longestDelay = 0;
    for (size_t channel = 0; channel < 2; ++channel)
    {
        const int spread = channel == 0 ? 0 : stereoSpread;
        for (size_t i = 0; i < (size_t) numCombs; ++i)
        {
            combs[channel][i].buffer.assign ((size_t) ((rate * (combTunings[i] + spread)) / 44100), 0.0f);
            longestDelay = std::max (longestDelay, (int) combs[channel][i].buffer.size());
        }
        for (size_t i = 0; i < (size_t) numAllPasses; ++i)
            allPasses[channel][i].buffer.assign ((size_t) ((rate * (allPassTunings[i] + spread)) / 44100), 0.0f);
    }

    for (auto* value : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        value->reset (sampleRate, smoothingSeconds);
    reset();
}

void ReverbCore::reset() noexcept
{
    for (auto* delays : { combs[0].data(), combs[1].data() })
        for (int i = 0; i < numCombs; ++i)
        {
            std::fill (delays[i].buffer.begin(), delays[i].buffer.end(), 0.0f);
            delays[i].index = 0;
            delays[i].last = 0.0f;
        }
    for (auto* delays : { allPasses[0].data(), allPasses[1].data() })
        for (int i = 0; i < numAllPasses; ++i)
        {
            std::fill (delays[i].buffer.begin(), delays[i].buffer.end(), 0.0f);
            delays[i].index = 0;
        }
    quietSamples = 0;
    asleep = true;
}

bool ReverbCore::everythingBelowSleepLevel() const noexcept
{
    const auto quiet = [] (const Delay& delay)
    {
        if (! (std::abs (delay.last) < sleepBelow))
            return false;
        for (const auto x : delay.buffer)
            if (! (std::abs (x) < sleepBelow))
                return false;
        return true;
    };

    for (size_t channel = 0; channel < 2; ++channel)
    {
        for (const auto& delay : combs[channel])
            if (! quiet (delay))
                return false;
        for (const auto& delay : allPasses[channel])
            if (! quiet (delay))
                return false;
    }
    return true;
}

void ReverbCore::advanceSmoothing (int numSamples) noexcept
{
    for (auto* value : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        if (value->isSmoothing())
            for (int i = 0; i < numSamples; ++i)
                value->getNextValue();
}

void ReverbCore::processStereo (float* left, float* right, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        if (asleep)
        {
            // Silence in gives silence out: the output samples stay 0 until input arrives.
            int end = i;
            while (end < numSamples && left[end] == 0.0f && right[end] == 0.0f)
                ++end;
            advanceSmoothing (end - i);
            i = end;
            if (i == numSamples)
                break;
            asleep = false;
            quietSamples = 0;
        }

        const float inLeft = left[i], inRight = right[i];
        const float input = (inLeft + inRight) * gain;
        const float damp = damping.getNextValue();
        const float feedbackLevel = feedback.getNextValue();

        float out[2] = { 0.0f, 0.0f };
        for (size_t channel = 0; channel < 2; ++channel)
        {
            for (auto& comb : combs[channel])
            {
                auto& slot = current (comb.buffer, comb.index);
                const float output = slot;
                comb.last = undenormalise (output * (1.0f - damp) + comb.last * damp);
                slot = undenormalise (input + comb.last * feedbackLevel);
                advance (comb.index, comb.buffer);
                out[channel] += output;
            }
        }
        for (size_t channel = 0; channel < 2; ++channel)
        {
            for (auto& allPass : allPasses[channel])
            {
                auto& slot = current (allPass.buffer, allPass.index);
                const float buffered = slot;
                slot = undenormalise (out[channel] + buffered * 0.5f);
                advance (allPass.index, allPass.buffer);
                out[channel] = buffered - out[channel];
            }
        }

        const float dry = dryGain.getNextValue();
        const float wet1 = wetGain1.getNextValue();
        const float wet2 = wetGain2.getNextValue();
        left[i] = out[0] * wet1 + out[1] * wet2 + inLeft * dry;
        right[i] = out[1] * wet1 + out[0] * wet2 + inRight * dry;

        const bool quiet = inLeft == 0.0f && inRight == 0.0f && std::abs (out[0]) < sleepBelow
                           && std::abs (out[1]) < sleepBelow;
        quietSamples = quiet ? quietSamples + 1 : 0;
        if (quietSamples >= longestDelay)
        {
            quietSamples = 0;
            if (everythingBelowSleepLevel())
            {
                reset();
                asleep = true;
            }
        }
    }
}

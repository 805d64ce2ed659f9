#include "engine/DrumVoice.h"

#include <juce_core/juce_core.h>
#include <algorithm>
#include <cmath>

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// At low host rates one step of a high partial or metallic oscillator covers more than a
// cycle (19 kHz at 8 kHz), so the phase is wrapped by whole cycles, not by one.
inline double wrapPhase (double phase) noexcept
{
    return phase >= 1.0 ? phase - std::floor (phase) : phase;
}

inline double lengthOfStage (float tailGain, double tailTime, double hitTime) noexcept
{
    return 7.0 * (tailGain > 0.001f ? tailTime : hitTime);
}

constexpr double partialRampSeconds = 0.0003;
constexpr double chokeSeconds = 0.006;
constexpr double sampleEndFadeSeconds = 0.003;
constexpr double silenceThreshold = 0.0001;
} // namespace

double DrumVoice::envelopeCoefficient (double seconds, double floorSeconds) const noexcept
{
    return std::exp (-1.0 / (std::max (seconds, floorSeconds) * sampleRate));
}

void DrumVoice::addPartial (double frequency, double glideRatio, double glideTime, double decayTime, float level) noexcept
{
    if (numPartials >= maxPartials)
        return;

    auto& partial = partials[(size_t) numPartials++];
    partial = Partial {};
    partial.frequency = frequency;
    partial.startFrequency = std::max (glideRatio, 1.0) * frequency;
    partial.glideCoeff = envelopeCoefficient (glideTime, 0.0001);
    partial.decayCoeff = envelopeCoefficient (decayTime, 0.0005);
    partial.level = level;
    tailSeconds = std::max (tailSeconds, 7.0 * decayTime);
}

NoiseLayer& DrumVoice::addNoiseLayer (bool pink, float level, float hitGain, double hitTime, float tailGain,
                                      double tailTime) noexcept
{
    // A fourth layer replaces the third.
    auto& layer = noiseLayers[(size_t) std::min (numNoiseLayers, maxNoiseLayers - 1)];
    if (numNoiseLayers < maxNoiseLayers)
        ++numNoiseLayers;

    layer = NoiseLayer {};
    layer.pink = pink;
    layer.level = level;
    layer.hitGain = hitGain;
    layer.tailGain = tailGain;
    layer.hitTime = hitTime;
    layer.tailTime = tailTime;
    layer.hitCoeff = envelopeCoefficient (hitTime, 0.0002);
    layer.tailCoeff = envelopeCoefficient (tailTime, 0.0002);

    // Each layer of a hit gets its own reproducible noise; xorshift must not start from 0.
    const std::uint32_t start = (std::uint32_t) numNoiseLayers * 977u + seed;
    layer.noiseState = start != 0 ? start : 0x9E3779B9u;

    tailSeconds = std::max (tailSeconds, lengthOfStage (tailGain, tailTime, hitTime));
    return layer;
}

void DrumVoice::setNoiseHighPass (NoiseLayer& layer, double cutoff, double q) noexcept
{
    layer.highPassOn = true;
    designBiquad (layer.highPass, sampleRate, highPassBiquad, cutoff, q, 0.0);
}

void DrumVoice::setNoiseLowPass (NoiseLayer& layer, double cutoff, double q) noexcept
{
    layer.lowPassOn = true;
    designBiquad (layer.lowPass, sampleRate, lowPassBiquad, cutoff, q, 0.0);
}

void DrumVoice::setNoiseBandPass (NoiseLayer& layer, double centre, double q) noexcept
{
    layer.bandPassOn = true;
    designBiquad (layer.bandPass, sampleRate, bandPassBiquad, centre, q, 0.0);
}

void DrumVoice::setNoisePeak (NoiseLayer& layer, double frequency, double q, double gainDb) noexcept
{
    layer.peakOn = true;
    designBiquad (layer.peak, sampleRate, peakBiquad, frequency, q, gainDb);
}

void DrumVoice::setNoiseBursts (NoiseLayer& layer, int count, double spacingSeconds) noexcept
{
    layer.burstCount = std::clamp (count, 1, NoiseLayer::maxBursts);
    layer.burstSpacing = (int) (spacingSeconds * sampleRate);
    tailSeconds = std::max (tailSeconds, lengthOfStage (layer.tailGain, layer.tailTime, layer.hitTime)
                                             + count * spacingSeconds);
}

void DrumVoice::setMetalBank (const double* frequencies, int count, double pitch, float level, double highPassCutoff,
                              float hitGain, double hitTime, float tailGain, double tailTime) noexcept
{
    metal.on = true;
    metal.count = std::clamp (count, 1, MetalBank::maxOscillators);
    metal.level = level;
    metal.hitGain = hitGain;
    metal.tailGain = tailGain;
    metal.hitTime = hitTime;
    metal.tailTime = tailTime;

    for (size_t k = 0; k < (size_t) metal.count; ++k)
    {
        metal.phase[k] = 0.0;
        metal.increment[k] = pitch * frequencies[k] / sampleRate;
    }

    metal.hitCoeff = envelopeCoefficient (hitTime, 0.0002);
    metal.tailCoeff = envelopeCoefficient (tailTime, 0.0002);
    metal.hitEnv = 1.0;
    metal.tailEnv = 1.0;

    metal.highPassOn = highPassCutoff > 0.0;
    if (metal.highPassOn)
    {
        designBiquad (metal.highPass1, sampleRate, highPassBiquad, highPassCutoff, 0.707, 0.0);
        designBiquad (metal.highPass2, sampleRate, highPassBiquad, highPassCutoff, 0.707, 0.0);
    }

    tailSeconds = std::max (tailSeconds, lengthOfStage (tailGain, tailTime, hitTime));
}

float DrumVoice::renderNoiseLayer (NoiseLayer& layer) noexcept
{
    const int t = age;

    // Bursts do not add: the loudest one counts.
    double hit = 0.0;
    for (int k = 0; k < layer.burstCount; ++k)
    {
        auto& env = layer.hitEnv[(size_t) k];
        if (t == k * layer.burstSpacing)
            env = 1.0 - 0.1 * k;
        hit = std::max (hit, env);
        env *= layer.hitCoeff;
    }

    // The tail starts with the last burst.
    const int tailStart = (layer.burstCount - 1) * layer.burstSpacing;
    double tail = 0.0;
    if (t == tailStart)
        layer.tailEnv = 1.0;
    if (t >= tailStart)
    {
        tail = layer.tailGain * layer.tailEnv;
        layer.tailEnv *= layer.tailCoeff;
    }
    const float gain = (float) (layer.hitGain * hit + tail);

    auto x = layer.noiseState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    layer.noiseState = x;
    const float white = (float) (x >> 8) * (1.0f / 8388608.0f) - 1.0f;
    float noise = white * 0.87f;

    if (layer.pink)
    {
        auto& p = layer.pinkState;
        p[0] = p[0] * 0.99765f + white * 0.099046f;
        p[1] = p[1] * 0.963f + white * 0.2965164f;
        p[2] = p[2] * 0.57f + white * 1.0526913f;
        noise = (p[0] + p[1] + p[2] + white * 0.1848f) * 0.29f;
    }

    if (layer.highPassOn)
        noise = layer.highPass.process (noise);
    if (layer.bandPassOn)
        noise = layer.bandPass.process (noise);
    if (layer.peakOn)
        noise = layer.peak.process (noise);
    if (layer.lowPassOn)
        noise = layer.lowPass.process (noise);

    return noise * gain * layer.level;
}

float DrumVoice::renderVoice() noexcept
{
    float out = 0.0f;

    const float ramp = std::min ((float) age / (float) (sampleRate * partialRampSeconds), 1.0f);
    for (size_t i = 0; i < (size_t) numPartials; ++i)
    {
        auto& partial = partials[i];
        if (partial.amplitude < 0.00001)
            continue;

        const double frequency = (partial.startFrequency - partial.frequency) * partial.glide + partial.frequency;
        partial.phase = wrapPhase (partial.phase + frequency / sampleRate);
        const float s = (float) (std::cos (twoPi * partial.phase) * partial.amplitude);
        partial.glide *= partial.glideCoeff;
        partial.amplitude *= partial.decayCoeff;
        out += s * (ramp * partial.level);
    }

    for (size_t i = 0; i < (size_t) numNoiseLayers; ++i)
        out += renderNoiseLayer (noiseLayers[i]);

    if (metal.on)
    {
        float sum = 0.0f;
        for (size_t k = 0; k < (size_t) metal.count; ++k)
        {
            metal.phase[k] = wrapPhase (metal.phase[k] + metal.increment[k]);
            sum += metal.phase[k] < 0.5 ? 1.0f : -1.0f;
        }

        float m = (0.5f / (float) metal.count) * 2.0f * sum;
        if (metal.highPassOn)
            m = metal.highPass2.process (metal.highPass1.process (m));

        const auto envelope = (float) (metal.tailEnv * metal.tailGain + metal.hitEnv * metal.hitGain);
        out += envelope * m * metal.level;
        metal.hitEnv *= metal.hitCoeff;
        metal.tailEnv *= metal.tailCoeff;
    }

    return out;
}

float DrumVoice::renderSampleLayer() noexcept
{
    const auto& frames = sample->samples;
    const auto numFrames = (int) frames.size();
    const auto i = (int) samplePosition;

    // Interpolation needs the frame after the read position.
    if (i >= numFrames - 1)
    {
        sampleActive = false;
        return 0.0f;
    }

    const float a = frames[(size_t) i];
    const float b = frames[(size_t) i + 1];
    float s = a + (b - a) * (float) (samplePosition - i);

    // Fade out over the last 3 ms so a sample cut short does not click.
    const double remaining = (numFrames - 1 - samplePosition) / sampleStep;
    const double fadeLength = sampleRate * sampleEndFadeSeconds;
    if (fadeLength > remaining)
        s *= (float) (remaining / fadeLength);

    const auto value = (float) (sampleEnv * sampleGain * s);
    samplePosition += sampleStep;
    sampleEnv *= sampleDecay;
    if (sampleEnv < silenceThreshold)
        sampleActive = false;
    return value;
}

float DrumVoice::renderOutputSample() noexcept
{
    float x = renderVoice();
    if (drive > 1.01)
        x = (float) (std::tanh (x * drive) / std::tanh (drive));

    if (choking)
    {
        chokeGain = (float) std::exp (-1.0 / (sampleRate * chokeSeconds)) * chokeGain;
        if (chokeGain < silenceThreshold)
            active = false;
    }

    const float layerValue = sampleActive ? renderSampleLayer() : 0.0f;
    const float out = (x * modelLevel + layerValue) * velocityGain * chokeGain;

    ++age;
    if (age > lengthSamples && ! sampleActive)
        active = false;

    return out;
}

void DrumVoice::addTo (float* destination, int numSamples) noexcept
{
    for (int j = 0; j < numSamples && active; ++j)
        destination[j] += renderOutputSample();
}

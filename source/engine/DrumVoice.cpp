/*
 * Gives the recipes their building blocks: each call fills one fixed slot of the voice with a
 * partial, a noise layer, a layer filter, a burst pattern or the metal bank. Times become
 * per-sample decay factors through envelopeCoefficient, and each call raises tailSeconds to the
 * longest stage length seen.
 */
#include "engine/DrumVoice.h"

#include <algorithm>
#include <cmath>

namespace
{
// Seven time constants leave exp(-7), about -61 dB; a tail of 0.5 s gives 3.5 s. A tail gain of
// 0.001 or less lets the hit time set the length.
inline double lengthOfStage (float tailGain, double tailTime, double hitTime) noexcept
{
    return 7.0 * (tailGain > 0.001f ? tailTime : hitTime);
}
} // namespace

double DrumVoice::envelopeCoefficient (double seconds, double floorSeconds) const noexcept
{
    // The factor by which an envelope falls each sample, dropping by 1/e over the given time: 10
    // ms at 44100 Hz gives exp(-1/441), about 0.99773. The floor keeps a zero time from dividing
    // by zero.
    return std::exp (-1.0 / (std::max (seconds, floorSeconds) * sampleRate));
}

void DrumVoice::addPartial (double frequency, double glideRatio, double glideTime, double decayTime, float level) noexcept
{
    // A partial beyond maxPartials is dropped without notice.
    if (numPartials >= maxPartials)
        return;

    auto& partial = partials[(size_t) numPartials++];
    partial = Partial {};
    partial.frequency = frequency;
    // A ratio below 1 counts as 1, so a glide only ever falls from above: ratio 2 at 100 Hz starts
    // at 200 Hz.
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
    // Truncated to whole samples: 25 ms at 44100 Hz is 1102 samples.
    layer.burstSpacing = (int) (spacingSeconds * sampleRate);
    // Uses the unclamped count; a 0.3 s tail at gain 0.5 with 2 bursts 25 ms apart gives 2.1 +
    // 0.05 = 2.15 s.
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
        // Cycles per sample: 349 Hz at pitch 1 and 44100 Hz gives about 0.0079.
        metal.increment[k] = pitch * frequencies[k] / sampleRate;
    }

    metal.hitCoeff = envelopeCoefficient (hitTime, 0.0002);
    metal.tailCoeff = envelopeCoefficient (tailTime, 0.0002);
    metal.hitEnv = 1.0;
    metal.tailEnv = 1.0;

    // A cutoff of 0 or below leaves the bank unfiltered; otherwise two equal sections give a
    // steeper high-pass.
    metal.highPassOn = highPassCutoff > 0.0;
    if (metal.highPassOn)
    {
        designBiquad (metal.highPass1, sampleRate, highPassBiquad, highPassCutoff, 0.707, 0.0);
        designBiquad (metal.highPass2, sampleRate, highPassBiquad, highPassCutoff, 0.707, 0.0);
    }

    tailSeconds = std::max (tailSeconds, lengthOfStage (tailGain, tailTime, hitTime));
}

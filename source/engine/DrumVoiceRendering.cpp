#include "engine/DrumVoice.h"
#include "engine/FastMath.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double partialRampSeconds = 0.0003;
constexpr double chokeSeconds = 0.006;
constexpr double sampleEndFadeSeconds = 0.003;
constexpr double silenceThreshold = 0.0001;
constexpr double partialSilence = 0.00001;
constexpr double driveThreshold = 1.01;

// A noise layer or the metal bank stops for good once its envelope, which only falls after its last
// burst has started, is 100 dB below its peak (at least the larger of its hit and tail gains).
constexpr double retiredBelowPeak = 1.0e-5;

// At low host rates one step of a high partial or metallic oscillator covers more than a
// cycle (19 kHz at 8 kHz), so the phase is wrapped by whole cycles, not by one.
inline double wrapPhase (double phase) noexcept
{
    return phase >= 1.0 ? phase - std::floor (phase) : phase;
}

// The envelope of a noise layer with the given number of bursts for the next samples, written to
// gains; returns how many samples the layer still sounds. Bursts do not add, the loudest one counts;
// the tail starts with the last burst. The burst count is a template argument so that the burst
// envelopes stay in registers, not in the layer, from one sample to the next.
template <int bursts>
int renderNoiseEnvelope (NoiseLayer& layer, int age, int numSamples, double peakFloor, float* gains) noexcept
{
    static_assert (bursts >= 1 && bursts <= NoiseLayer::maxBursts);
    double hitEnv[bursts];
    for (int k = 0; k < bursts; ++k)
        hitEnv[k] = layer.hitEnv[(size_t) k];
    double tailEnv = layer.tailEnv;
    const double hitCoeff = layer.hitCoeff, tailCoeff = layer.tailCoeff;
    const int tailStart = (bursts - 1) * layer.burstSpacing;
    int count = 0;

    // Up to the last burst's start, bursts may begin.
    for (; count < numSamples && age + count <= tailStart; ++count)
    {
        const int t = age + count;
        double hit = 0.0;
        for (int k = 0; k < bursts; ++k)
        {
            if (t == k * layer.burstSpacing)
                hitEnv[k] = 1.0 - 0.1 * k;
            hit = std::max (hit, hitEnv[k]);
            hitEnv[k] *= hitCoeff;
        }

        double tail = 0.0;
        if (t == tailStart)
            tailEnv = 1.0;
        if (t >= tailStart)
        {
            tail = layer.tailGain * tailEnv;
            tailEnv *= tailCoeff;
        }

        const double envelope = layer.hitGain * hit + tail;
        if (t >= tailStart && envelope < peakFloor)
        {
            layer.silent = true;
            break;
        }
        gains[count] = (float) envelope;
    }

    // After it, every burst and the tail only decay.
    if (! layer.silent)
        for (; count < numSamples; ++count)
        {
            double hit = 0.0;
            for (int k = 0; k < bursts; ++k)
            {
                hit = std::max (hit, hitEnv[k]);
                hitEnv[k] *= hitCoeff;
            }
            const double envelope = layer.hitGain * hit + layer.tailGain * tailEnv;
            tailEnv *= tailCoeff;
            if (envelope < peakFloor)
            {
                layer.silent = true;
                break;
            }
            gains[count] = (float) envelope;
        }

    for (int k = 0; k < bursts; ++k)
        layer.hitEnv[(size_t) k] = hitEnv[k];
    layer.tailEnv = tailEnv;
    return count;
}

// The recurrences of a partial from sample `from` on, sample by sample in double precision, writing
// its phase and amplitude per sample; a partial that has decayed below its threshold stops where it
// is. Returns the sample it stopped at.
int stepPartial (Partial& partial, double inverseRate, int from, int numSamples, float* phases,
                 float* amplitudes) noexcept
{
    double phase = partial.phase, glide = partial.glide, amplitude = partial.amplitude;
    const double glideSpan = partial.startFrequency - partial.frequency;
    int count = from;
    for (; count < numSamples && amplitude >= partialSilence; ++count)
    {
        phase = wrapPhase (phase + (glideSpan * glide + partial.frequency) * inverseRate);
        phases[count] = (float) phase;
        amplitudes[count] = (float) amplitude;
        glide *= partial.glideCoeff;
        amplitude *= partial.decayCoeff;
    }
    partial.phase = phase;
    partial.glide = glide;
    partial.amplitude = amplitude;
    return count;
}

#if VANTREL_SSE2
// Below half a cycle per sample the phase never reaches 2, so wrapping it takes one subtraction.
bool canStepInPairs (const Partial& partial, double inverseRate) noexcept
{
    return std::max (std::abs (partial.startFrequency), std::abs (partial.frequency)) * inverseRate < 0.5;
}

// What stepPartial does, for two partials side by side in SSE2 double lanes, bit for bit, from the
// start of the chunk until either falls silent. Returns the samples done.
int stepPartialPair (Partial& a, Partial& b, double inverseRate, int numSamples, float* phasesA,
                     float* amplitudesA, float* phasesB, float* amplitudesB) noexcept
{
    auto phase = _mm_set_pd (b.phase, a.phase), glide = _mm_set_pd (b.glide, a.glide);
    auto amplitude = _mm_set_pd (b.amplitude, a.amplitude);
    const auto glideSpan = _mm_set_pd (b.startFrequency - b.frequency, a.startFrequency - a.frequency);
    const auto frequency = _mm_set_pd (b.frequency, a.frequency);
    const auto glideCoeff = _mm_set_pd (b.glideCoeff, a.glideCoeff);
    const auto decayCoeff = _mm_set_pd (b.decayCoeff, a.decayCoeff);
    const auto rate = _mm_set1_pd (inverseRate), one = _mm_set1_pd (1.0), silence = _mm_set1_pd (partialSilence);

    int count = 0;
    for (; count < numSamples && _mm_movemask_pd (_mm_cmplt_pd (amplitude, silence)) == 0; ++count)
    {
        phase = _mm_add_pd (phase, _mm_mul_pd (_mm_add_pd (_mm_mul_pd (glideSpan, glide), frequency), rate));
        const auto wrapped = _mm_cmpge_pd (phase, one);
        if (_mm_movemask_pd (wrapped) != 0)
            phase = _mm_sub_pd (phase, _mm_and_pd (wrapped, one));

        const auto phaseFloats = _mm_cvtpd_ps (phase), amplitudeFloats = _mm_cvtpd_ps (amplitude);
        _mm_store_ss (phasesA + count, phaseFloats);
        _mm_store_ss (phasesB + count, _mm_shuffle_ps (phaseFloats, phaseFloats, 1));
        _mm_store_ss (amplitudesA + count, amplitudeFloats);
        _mm_store_ss (amplitudesB + count, _mm_shuffle_ps (amplitudeFloats, amplitudeFloats, 1));
        glide = _mm_mul_pd (glide, glideCoeff);
        amplitude = _mm_mul_pd (amplitude, decayCoeff);
    }

    alignas (16) double values[3][2];
    _mm_store_pd (values[0], phase);
    _mm_store_pd (values[1], glide);
    _mm_store_pd (values[2], amplitude);
    a.phase = values[0][0], b.phase = values[0][1];
    a.glide = values[1][0], b.glide = values[1][1];
    a.amplitude = values[2][0], b.amplitude = values[2][1];
    return count;
}
#else
bool canStepInPairs (const Partial&, double) noexcept { return false; }

int stepPartialPair (Partial&, Partial&, double, int, float*, float*, float*, float*) noexcept { return 0; }
#endif
} // namespace

void DrumVoice::addPartials (float* out, int numSamples) noexcept
{
    // The 0.3 ms attack ramp, shared by every partial.
    float ramp[renderChunk];
    const auto rampLength = (float) (sampleRate * partialRampSeconds);
    for (int j = 0; j < numSamples; ++j)
        ramp[j] = std::min ((float) (age + j) / rampLength, 1.0f);

    // The recurrences first, two sounding partials at a time where they can go side by side.
    const double inverseRate = 1.0 / sampleRate;
    float phases[maxPartials][renderChunk], amplitudes[maxPartials][renderChunk];
    int counts[maxPartials] {};
    int waiting = -1;
    for (int i = 0; i < numPartials; ++i)
    {
        auto& partial = partials[(size_t) i];
        if (partial.amplitude < partialSilence || ! canStepInPairs (partial, inverseRate))
            counts[i] = stepPartial (partial, inverseRate, 0, numSamples, phases[i], amplitudes[i]);
        else if (waiting < 0)
            waiting = i;
        else
        {
            const int done = stepPartialPair (partials[(size_t) waiting], partial, inverseRate, numSamples,
                                              phases[waiting], amplitudes[waiting], phases[i], amplitudes[i]);
            counts[waiting] = stepPartial (partials[(size_t) waiting], inverseRate, done, numSamples,
                                           phases[waiting], amplitudes[waiting]);
            counts[i] = stepPartial (partial, inverseRate, done, numSamples, phases[i], amplitudes[i]);
            waiting = -1;
        }
    }
    if (waiting >= 0)
        counts[waiting] = stepPartial (partials[(size_t) waiting], inverseRate, 0, numSamples, phases[waiting],
                                       amplitudes[waiting]);

    for (int i = 0; i < numPartials; ++i)
    {
        const float level = partials[(size_t) i].level;
        for (int j = 0; j < counts[i]; ++j)
            out[j] += cosOfPhase (phases[i][j]) * amplitudes[i][j] * (ramp[j] * level);
    }
}

void DrumVoice::addNoiseLayer (NoiseLayer& layer, float* out, int numSamples) noexcept
{
    const double peakFloor = retiredBelowPeak * (double) std::max (layer.hitGain, layer.tailGain);
    if (layer.silent || layer.level == 0.0f || peakFloor == 0.0)
    {
        layer.silent = true;
        return;
    }

    float gains[renderChunk];
    int count = 0;
    switch (layer.burstCount)
    {
        case 1:  count = renderNoiseEnvelope<1> (layer, age, numSamples, peakFloor, gains); break;
        case 2:  count = renderNoiseEnvelope<2> (layer, age, numSamples, peakFloor, gains); break;
        case 3:  count = renderNoiseEnvelope<3> (layer, age, numSamples, peakFloor, gains); break;
        case 4:  count = renderNoiseEnvelope<4> (layer, age, numSamples, peakFloor, gains); break;
        default: count = renderNoiseEnvelope<5> (layer, age, numSamples, peakFloor, gains); break;
    }

    auto x = layer.noiseState;
    auto pink = layer.pinkState;
    auto highPass = layer.highPass, bandPass = layer.bandPass, peak = layer.peak, lowPass = layer.lowPass;
    const float level = layer.level;

    for (int j = 0; j < count; ++j)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const float white = (float) (x >> 8) * (1.0f / 8388608.0f) - 1.0f;
        float noise = white * 0.87f;

        if (layer.pink)
        {
            pink[0] = pink[0] * 0.99765f + white * 0.099046f;
            pink[1] = pink[1] * 0.963f + white * 0.2965164f;
            pink[2] = pink[2] * 0.57f + white * 1.0526913f;
            noise = (pink[0] + pink[1] + pink[2] + white * 0.1848f) * 0.29f;
        }

        if (layer.highPassOn)
            noise = highPass.process (noise);
        if (layer.bandPassOn)
            noise = bandPass.process (noise);
        if (layer.peakOn)
            noise = peak.process (noise);
        if (layer.lowPassOn)
            noise = lowPass.process (noise);

        out[j] += noise * gains[j] * level;
    }

    layer.noiseState = x;
    layer.pinkState = pink;
    layer.highPass = highPass;
    layer.bandPass = bandPass;
    layer.peak = peak;
    layer.lowPass = lowPass;
}

void DrumVoice::addMetalBank (float* out, int numSamples) noexcept
{
    const double peakFloor = retiredBelowPeak * (double) std::max (metal.hitGain, metal.tailGain);
    if (metal.level == 0.0f || peakFloor == 0.0)
    {
        metal.on = false;
        return;
    }

    float envelopes[renderChunk];
    int count = 0;
    for (; count < numSamples; ++count)
    {
        const double envelope = metal.tailEnv * metal.tailGain + metal.hitEnv * metal.hitGain;
        if (envelope < peakFloor)
        {
            metal.on = false;
            break;
        }
        envelopes[count] = (float) envelope;
        metal.hitEnv *= metal.hitCoeff;
        metal.tailEnv *= metal.tailCoeff;
    }

    float sums[renderChunk];
    squareWaveSums (sums, count);

    const float scale = (0.5f / (float) metal.count) * 2.0f;
    const float level = metal.level;
    if (metal.highPassOn)
    {
        // Local copies: through the members every sample's state would go to memory and back.
        auto highPass1 = metal.highPass1, highPass2 = metal.highPass2;
        for (int j = 0; j < count; ++j)
            out[j] += envelopes[j] * highPass2.process (highPass1.process (scale * sums[j])) * level;
        metal.highPass1 = highPass1;
        metal.highPass2 = highPass2;
    }
    else
    {
        for (int j = 0; j < count; ++j)
            out[j] += envelopes[j] * (scale * sums[j]) * level;
    }
}

void DrumVoice::squareWaveSums (float* sums, int numSamples) noexcept
{
    // The square waves, summed as +1 and -1. The bank always steps all six phases side by side;
    // an oscillator beyond count stays at phase 0 and adds +1, taken off again afterwards.
    constexpr int width = MetalBank::maxOscillators;
    double phase[width] {}, increment[width] {};
    bool wholeCycles = false;
    for (int k = 0; k < metal.count; ++k)
    {
        phase[k] = metal.phase[(size_t) k];
        increment[k] = metal.increment[(size_t) k];
        wholeCycles = wholeCycles || increment[k] >= 1.0;
    }
    const float unused = (float) (width - metal.count);

#if VANTREL_SSE2
    if (! wholeCycles)
    {
        // Two oscillators per register: the same double additions and single-cycle wraps as below,
        // without a branch per oscillator, whose outcome follows the audio.
        static_assert (width == 6, "three registers of two phases");
        static constexpr int below[4] { 0, 1, 1, 2 };
        float sumOf[width + 1];
        for (int positive = 0; positive <= width; ++positive)
            sumOf[positive] = (float) (2 * positive - width) - unused;
        const auto one = _mm_set1_pd (1.0), half = _mm_set1_pd (0.5);
        __m128d p[3], step[3];
        for (int r = 0; r < 3; ++r)
        {
            p[r] = _mm_loadu_pd (phase + 2 * r);
            step[r] = _mm_loadu_pd (increment + 2 * r);
        }
        for (int j = 0; j < numSamples; ++j)
        {
            int positive = 0;
            for (int r = 0; r < 3; ++r)
            {
                p[r] = _mm_add_pd (p[r], step[r]);
                p[r] = _mm_sub_pd (p[r], _mm_and_pd (_mm_cmpge_pd (p[r], one), one));
                positive += below[_mm_movemask_pd (_mm_cmplt_pd (p[r], half))];
            }
            sums[j] = sumOf[positive];
        }
        for (int r = 0; r < 3; ++r)
            _mm_storeu_pd (phase + 2 * r, p[r]);
        for (int k = 0; k < metal.count; ++k)
            metal.phase[(size_t) k] = phase[k];
        return;
    }
#endif

    for (int j = 0; j < numSamples; ++j)
    {
        float sum = 0.0f;
        for (int k = 0; k < width; ++k)
        {
            phase[k] += increment[k];
            if (wholeCycles)
                phase[k] = wrapPhase (phase[k]);
            else
                phase[k] = phase[k] >= 1.0 ? phase[k] - 1.0 : phase[k];
            sum += phase[k] < 0.5 ? 1.0f : -1.0f;
        }
        sums[j] = sum - unused;
    }
    for (int k = 0; k < metal.count; ++k)
        metal.phase[(size_t) k] = phase[k];
}

void DrumVoice::renderSynthesis (float* out, int numSamples) noexcept
{
    std::fill (out, out + numSamples, 0.0f);
    addPartials (out, numSamples);
    for (size_t i = 0; i < (size_t) numNoiseLayers; ++i)
        addNoiseLayer (noiseLayers[i], out, numSamples);
    if (metal.on)
        addMetalBank (out, numSamples);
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

void DrumVoice::addTo (float* destination, int numSamples) noexcept
{
    float synthesis[renderChunk];

    while (numSamples > 0 && active)
    {
        // Without a choke or a sample layer, the voice ends exactly after its length.
        const bool plain = ! choking && ! sampleActive;
        int count = std::min (numSamples, renderChunk);
        if (plain)
            count = std::min (count, lengthSamples + 1 - age);

        renderSynthesis (synthesis, count);
        if (drive > driveThreshold)
            applyTanh (synthesis, count, (float) drive, driveNormaliser);

        if (plain)
        {
            for (int j = 0; j < count; ++j)
                destination[j] += synthesis[j] * modelLevel * velocityGain;
            age += count;
            active = age <= lengthSamples;
        }
        else
        {
            const auto chokeFactor = (float) std::exp (-1.0 / (sampleRate * chokeSeconds));
            for (int j = 0; j < count && active; ++j)
            {
                if (choking)
                {
                    chokeGain = chokeFactor * chokeGain;
                    if (chokeGain < silenceThreshold)
                        active = false;
                }

                const float layerValue = sampleActive ? renderSampleLayer() : 0.0f;
                destination[j] += (synthesis[j] * modelLevel + layerValue) * velocityGain * chokeGain;

                ++age;
                if (age > lengthSamples && ! sampleActive)
                    active = false;
            }
        }

        destination += count;
        numSamples -= count;
    }
}

float DrumVoice::renderOutputSample() noexcept
{
    float out = 0.0f;
    addTo (&out, 1);
    return out;
}

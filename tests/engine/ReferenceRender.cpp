/*
 * Renders drum voices and an effect chain one sample at a time in plain code. addVoiceTo mixes a
 * voice's partials, noise layers, metallic oscillators and sample layer into a buffer until the
 * voice ends. Chain::process runs a block: the scheduler gets renderVoices and startVoice as
 * callbacks for rendering spans and starting hits, mixDrums filters, pans and sends each drum, the
 * reverb and delay process their sends, their returns join the main mix, and processMaster runs
 * EQ, drive, punch, grit, tape and volume. All effect state lives in Chain::Effects and carries
 * from one process call to the next.
 */
#include "engine/ReferenceRender.h"

#include <cmath>

namespace reference
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// Only wraps upward: 1.3 becomes 0.3, and anything below 1, negative values included, is returned
// as it is.
double wrapPhase (double phase) { return phase >= 1.0 ? phase - std::floor (phase) : phase; }

// Burst k restarts at age k x burstSpacing at level 1 - 0.1k, and the layer follows the largest
// decaying burst; the tail starts with the last burst. With 3 bursts spaced 100 samples apart they
// start at ages 0, 100 and 200 at 1.0, 0.9 and 0.8, and the tail begins at 200.
float renderNoiseLayer (DrumVoice& voice, NoiseLayer& layer)
{
    const int t = voice.age;
    double hit = 0.0;
    for (int k = 0; k < layer.burstCount; ++k)
    {
        auto& env = layer.hitEnv[(size_t) k];
        if (t == k * layer.burstSpacing)
            env = 1.0 - 0.1 * k;
        hit = std::max (hit, env);
        // Every burst envelope decays each sample, including bursts whose start is still ahead.
        env *= layer.hitCoeff;
    }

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

    // A 32-bit xorshift step with shifts 13, 17 and 5; a state of zero would stay zero.
    auto x = layer.noiseState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    layer.noiseState = x;
    // The top 24 bits times 2^-23 lie in [0, 2), shifted to [-1, 1).
    const float white = (float) (x >> 8) * (1.0f / 8388608.0f) - 1.0f;
    float noise = white * 0.87f;
    // Pink mode replaces the scaled white noise with three one-pole filtered copies of it plus a
    // direct share.
    if (layer.pink)
    {
        auto& p = layer.pinkState;
        p[0] = p[0] * 0.99765f + white * 0.099046f;
        p[1] = p[1] * 0.963f + white * 0.2965164f;
        p[2] = p[2] * 0.57f + white * 1.0526913f;
        noise = (p[0] + p[1] + p[2] + white * 0.1848f) * 0.29f;
    }
    // Filters run in a fixed order, high-pass, band-pass, peak, low-pass, each only when switched
    // on.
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

float renderSynthesis (DrumVoice& voice)
{
    float out = 0.0f;
    // Partials fade in over 0.0003 s, 14.4 samples at 48 kHz; at age 0 the ramp is 0, so a voice
    // of partials only is silent on its hit's own sample.
    const float ramp = std::min ((float) voice.age / (float) (voice.sampleRate * 0.0003), 1.0f);
    for (int i = 0; i < voice.numPartials; ++i)
    {
        auto& partial = voice.partials[(size_t) i];
        // A partial below 1e-5 is skipped entirely, so its phase stops advancing too.
        if (partial.amplitude < 0.00001)
            continue;
        // Frequency glides from startFrequency towards frequency as glide shrinks by glideCoeff
        // each sample.
        const double frequency = (partial.startFrequency - partial.frequency) * partial.glide + partial.frequency;
        partial.phase = wrapPhase (partial.phase + frequency / voice.sampleRate);
        // Uses the amplitude from before this sample's decay.
        const float s = (float) (std::cos (twoPi * partial.phase) * partial.amplitude);
        partial.glide *= partial.glideCoeff;
        partial.amplitude *= partial.decayCoeff;
        out += s * (ramp * partial.level);
    }

    for (int i = 0; i < voice.numNoiseLayers; ++i)
        out += renderNoiseLayer (voice, voice.noiseLayers[(size_t) i]);

    auto& metal = voice.metal;
    if (metal.on)
    {
        float sum = 0.0f;
        for (size_t k = 0; k < (size_t) metal.count; ++k)
        {
            metal.phase[k] = wrapPhase (metal.phase[k] + metal.increment[k]);
            // Each metal oscillator is a square wave: +1 for the first half of its phase, -1 for
            // the second.
            sum += metal.phase[k] < 0.5 ? 1.0f : -1.0f;
        }
        // (0.5 / count) x 2 x sum equals sum / count, the average of the squares, within [-1, 1].
        float m = (0.5f / (float) metal.count) * 2.0f * sum;
        if (metal.highPassOn)
            m = metal.highPass2.process (metal.highPass1.process (m));
        // Hit and tail envelopes are summed with their own gains, and both decay after use.
        const auto envelope = (float) (metal.tailEnv * metal.tailGain + metal.hitEnv * metal.hitGain);
        out += envelope * m * metal.level;
        metal.hitEnv *= metal.hitCoeff;
        metal.tailEnv *= metal.tailCoeff;
    }
    return out;
}

// Interpolates linearly at a fractional position; the layer stops once the position reaches the
// last frame, which has no next frame, and an empty sample stops it at once.
float renderSampleLayer (DrumVoice& voice)
{
    const auto& frames = voice.sample->samples;
    const auto numFrames = (int) frames.size();
    const auto i = (int) voice.samplePosition;
    if (i >= numFrames - 1)
    {
        voice.sampleActive = false;
        return 0.0f;
    }
    const float a = frames[(size_t) i];
    const float b = frames[(size_t) i + 1];
    float s = a + (b - a) * (float) (voice.samplePosition - i);
    // remaining counts output samples left at the current step; inside the last 3 ms the value
    // fades linearly: at 48 kHz the fade spans 144 samples, and 72 samples from the end the gain
    // is 0.5.
    const double remaining = (numFrames - 1 - voice.samplePosition) / voice.sampleStep;
    const double fadeLength = voice.sampleRate * 0.003;
    if (fadeLength > remaining)
        s *= (float) (remaining / fadeLength);
    const auto value = (float) (voice.sampleEnv * voice.sampleGain * s);
    voice.samplePosition += voice.sampleStep;
    voice.sampleEnv *= voice.sampleDecay;
    // The layer ends once its envelope falls below 1e-4.
    if (voice.sampleEnv < 0.0001)
        voice.sampleActive = false;
    return value;
}

float renderOutputSample (DrumVoice& voice)
{
    float x = renderSynthesis (voice);
    // Dividing by tanh (drive) keeps an input of 1 at 1; drive only acts above 1.01.
    if (voice.drive > 1.01)
        x = (float) (std::tanh (x * voice.drive) / std::tanh (voice.drive));
    if (voice.choking)
    {
        // Each choking sample scales the gain by exp (-1 / (0.006 x rate)), a 6 ms time constant;
        // below 1e-4 the voice stops, though this sample still renders.
        voice.chokeGain = (float) std::exp (-1.0 / (voice.sampleRate * 0.006)) * voice.chokeGain;
        if (voice.chokeGain < 0.0001)
            voice.active = false;
    }
    const float layerValue = voice.sampleActive ? renderSampleLayer (voice) : 0.0f;
    // The sample layer bypasses drive and modelLevel but shares the velocity and choke gains.
    const float out = (x * voice.modelLevel + layerValue) * voice.velocityGain * voice.chokeGain;
    ++voice.age;
    // A voice outlives lengthSamples while its sample layer is still playing.
    if (voice.age > voice.lengthSamples && ! voice.sampleActive)
        voice.active = false;
    return out;
}
} // namespace

// Adds into destination instead of overwriting, and stops once the voice goes inactive, leaving
// the remaining samples untouched.
void addVoiceTo (DrumVoice& voice, float* destination, int numSamples)
{
    for (int j = 0; j < numSamples && voice.active; ++j)
        destination[j] += renderOutputSample (voice);
}

// Holds the state of every effect stage for one Chain: reverb with pre-delay, gate and tone, the
// delay line and its tone, and the master stage's EQ, punch, grit and tape.
struct Chain::Effects
{
    // Pre-delay, JUCE's reverb, gate and tone.
    juce::Reverb reverb;
    juce::AudioBuffer<float> preDelayLine;
    int preDelayWrite = 0, gateHold = 0;
    float gateEnvelope = 0.0f;
    std::array<float, 2> reverbTone {};
    // Gate gains for one chunk, which is why processReverb works in chunks of at most 4096
    // samples.
    std::array<float, 4096> gateGains {};

    juce::AudioBuffer<float> delayLine;
    int delayWrite = 0;
    std::array<float, 2> delayTone {};

    // Two filters per band, one per channel, indexed band x 2 + channel.
    std::array<juce::dsp::IIR::Filter<float>, 6> eq;
    // -100 dB is far from any band gain, so the first processMaster call builds every band.
    std::array<float, 3> eqGainCache { -100.0f, -100.0f, -100.0f };
    float punchEnvelope = 0.0f;
    std::array<float, 2> gritHeld {};
    int gritCounter = 0;
    std::array<float, 2> tapeState {};

    double rate;

    // The lines hold 0.11 s of pre-delay and 4.1 s of delay with a few spare frames, and the EQ
    // filters start with identity coefficients.
    explicit Effects (double sampleRate) : rate (sampleRate)
    {
        juce::Reverb::Parameters parameters;
        parameters.roomSize = 0.45f + 0.53f * 0.65f;
        parameters.damping = 0.35f;
        parameters.wetLevel = 1.0f;
        parameters.dryLevel = 0.0f;
        parameters.width = 1.0f;
        reverb.setParameters (parameters);
        reverb.setSampleRate (rate);
        preDelayLine.setSize (2, (int) (0.11 * rate) + 4);
        preDelayLine.clear();
        delayLine.setSize (2, (int) (4.1 * rate) + 4);
        delayLine.clear();
        for (auto& filter : eq)
        {
            *filter.coefficients = std::array<float, 6> { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
            filter.reset();
        }
    }

    void processReverb (float* left, float* right, int n, float size, float gate, float tone, float preDelayMs)
    {
        juce::Reverb::Parameters parameters;
        parameters.roomSize = 0.45f + 0.53f * size;
        parameters.damping = 0.35f;
        parameters.wetLevel = 1.0f;
        parameters.dryLevel = 0.0f;
        parameters.width = 1.0f;
        reverb.setParameters (parameters);

        const int length = preDelayLine.getNumSamples();
        const double preDelaySamples = (double) preDelayMs * 0.001 * rate;
        const int preDelay = preDelaySamples > 0.0 ? std::min ((int) preDelaySamples, length - 1) : 0;
        // Gate hold after the last loud input: 20^gate x 0.05 s, from 0.05 s at gate 0 to 1 s at
        // gate 1, 2400 to 48000 samples at 48 kHz.
        const int hold = (int) (std::pow (20.0, (double) gate) * 0.05 * rate);
        // At gate 0.995 and above the gate stays open.
        const bool gateWorks = gate < 0.995f;
        // One-pole low-pass coefficient for a cutoff of 800 x 20^tone Hz: 800 Hz at tone 0, 16 kHz
        // at tone 1.
        const float k = 1.0f - std::exp (-juce::MathConstants<float>::twoPi * 800.0f * std::pow (20.0f, tone) / (float) rate);

        for (int start = 0; start < n; start += 4096)
        {
            const int count = std::min (4096, n - start);
            float* l = left + start;
            float* r = right + start;
            for (int i = 0; i < count; ++i)
            {
                // The gate listens to the send before pre-delay, so any input above 0.01 in summed
                // magnitude restarts the hold.
                if (std::abs (l[i]) + std::abs (r[i]) > 0.01f)
                    gateHold = hold;
                const float target = (! gateWorks || gateHold > 0) ? 1.0f : 0.0f;
                if (gateHold > 0)
                    --gateHold;
                // Opens at 0.02 of the gap per sample and closes at 0.004, five times more slowly.
                gateEnvelope += (target - gateEnvelope) * (target > gateEnvelope ? 0.02f : 0.004f);
                gateGains[(size_t) i] = gateEnvelope;

                // Writing before reading lets a pre-delay of 0 return the sample just written.
                preDelayLine.setSample (0, preDelayWrite, l[i]);
                preDelayLine.setSample (1, preDelayWrite, r[i]);
                const int read = (preDelayWrite - preDelay + length) % length;
                l[i] = preDelayLine.getSample (0, read);
                r[i] = preDelayLine.getSample (1, read);
                if (++preDelayWrite >= length)
                    preDelayWrite = 0;
            }
            // The reverb runs on the pre-delayed chunk; its tone filter and the gate gains stored
            // for this chunk follow.
            reverb.processStereo (l, r, count);
            for (int i = 0; i < count; ++i)
            {
                reverbTone[0] += (l[i] - reverbTone[0]) * k;
                reverbTone[1] += (r[i] - reverbTone[1]) * k;
                l[i] = reverbTone[0] * gateGains[(size_t) i];
                r[i] = reverbTone[1] * gateGains[(size_t) i];
            }
        }
    }

    // Reads the tap before writing, so a delay of 0 would read back a full line length; Chain
    // keeps delay between 1 and the length minus 1.
    void processDelay (float* left, float* right, int n, int delay, float feedback, bool pingPong, float tone)
    {
        const int length = delayLine.getNumSamples();
        // Tone low-pass at 1200 x 12^tone Hz, 1200 Hz to 14.4 kHz, filtering both the fed-back and
        // the output signal.
        const float k = 1.0f - std::exp (-juce::MathConstants<float>::twoPi * 1200.0f * std::pow (12.0f, tone) / (float) rate);
        auto* lineLeft = delayLine.getWritePointer (0);
        auto* lineRight = delayLine.getWritePointer (1);
        for (int i = 0; i < n; ++i)
        {
            const int tap = (delayWrite - delay + length) % length;
            delayTone[0] += (lineLeft[tap] - delayTone[0]) * k;
            delayTone[1] += (lineRight[tap] - delayTone[1]) * k;
            // Ping-pong writes a mono mix into the left line only; each line's feedback comes from
            // the other side's filtered tap, so echoes alternate sides.
            if (pingPong)
            {
                lineLeft[delayWrite] = 0.7f * (left[i] + right[i]) + feedback * delayTone[1];
                lineRight[delayWrite] = feedback * delayTone[0];
            }
            else
            {
                lineLeft[delayWrite] = left[i] + feedback * delayTone[0];
                lineRight[delayWrite] = right[i] + feedback * delayTone[1];
            }
            // The output is wet only, the filtered taps.
            left[i] = delayTone[0];
            right[i] = delayTone[1];
            if (++delayWrite >= length)
                delayWrite = 0;
        }
    }

    // s holds EQ low, mid and high in dB, then drive, punch, grit, tape and volume in dB, in that
    // order.
    void processMaster (float* left, float* right, int n, const std::array<float, 8>& s)
    {
        const auto [eqLow, eqMid, eqHigh, drive, punch, grit, tape, volumeDb] = s;
        const std::array<float, 3> gains { eqLow, eqMid, eqHigh };
        const std::array<float, 3> frequencies { 100.0f, 1000.0f, 8000.0f };
        const std::array<float, 3> qs { 0.7f, 0.8f, 0.7f };
        bool eqActive = false;
        for (size_t band = 0; band < 3; ++band)
        {
            // The EQ runs when any band is more than 0.01 dB from flat, and a band rebuilds only
            // after moving more than 0.01 dB from its last build.
            eqActive = eqActive || std::abs (gains[band]) > 0.01f;
            if (! (std::abs (gains[band] - eqGainCache[band]) > 0.01f))
                continue;
            eqGainCache[band] = gains[band];
            using C = juce::dsp::IIR::ArrayCoefficients<float>;
            // Frequencies are capped at 0.45 x rate, for example 3600 Hz for the 8 kHz shelf at an
            // 8 kHz rate.
            const auto f = (float) std::min ((double) frequencies[band], 0.45 * rate);
            const auto g = juce::Decibels::decibelsToGain (gains[band]);
            const auto c = band == 0 ? C::makeLowShelf (rate, f, qs[band], g)
                         : band == 1 ? C::makePeakFilter (rate, f, qs[band], g)
                                     : C::makeHighShelf (rate, f, qs[band], g);
            *eq[band * 2].coefficients = c;
            *eq[band * 2 + 1].coefficients = c;
        }

        // Drive gain runs from 1 to 3; the normaliser keeps an input of 0.7 at 0.7 whatever the
        // drive.
        const float driveGain = 1.0f + 2.0f * drive;
        const float driveNormaliser = 0.7f / std::tanh (0.7f * driveGain);
        const float attack = (float) std::exp (-1.0 / (0.004 * rate));
        const float release = (float) std::exp (-1.0 / (0.12 * rate));
        // Threshold runs from -4 dB at punch 0 to -26 dB at punch 1, and make-up from 1 to 2.2.
        const float threshold = juce::Decibels::decibelsToGain (-4.0f - 22.0f * punch);
        const float makeUp = 1.0f + 1.2f * punch;
        // Grit holds 1 to 6 samples and quantises to 2^(14 - 8 x grit) steps per unit, 16384 down
        // to 64.
        const int holdLength = 1 + (int) (5.0f * grit);
        const float q = std::pow (2.0f, 14.0f - 8.0f * grit);
        const float cubic = 0.18f * tape;
        // Tape low-pass cutoff from 20 kHz at tape 0 to 8 kHz at tape 1.
        const float tapeK = (float) (1.0 - std::exp (-twoPi * (20000.0 - 12000.0 * (double) tape) / rate));
        const float volume = juce::Decibels::decibelsToGain (volumeDb);

        for (int i = 0; i < n; ++i)
        {
            float x[2] = { left[i], right[i] };
            for (int c = 0; c < 2; ++c)
            {
                if (eqActive)
                    for (size_t band = 0; band < 3; ++band)
                        x[c] = eq[band * 2 + (size_t) c].processSample (x[c]);
                if (drive > 0.001f)
                    x[c] = std::tanh (driveGain * x[c]) * driveNormaliser;
            }
            if (punch > 0.001f)
            {
                // The envelope follows the louder channel and both channels get the same gain.
                const float peak = std::max (std::abs (x[0]), std::abs (x[1]));
                const float coefficient = peak > punchEnvelope ? attack : release;
                punchEnvelope = coefficient * punchEnvelope + (1.0f - coefficient) * peak;
                // 4:1 above the threshold: with threshold 0.5 and envelope 1.0, g = (0.5 + 0.5 x
                // 0.25) / 1.0 = 0.625.
                const float g = punchEnvelope > threshold ? (threshold + (punchEnvelope - threshold) * 0.25f) / punchEnvelope
                                                          : 1.0f;
                x[0] *= makeUp * g;
                x[1] *= makeUp * g;
            }
            if (grit > 0.001f)
            {
                // A new value is taken only with the counter at 0, and the counter steps modulo
                // the current hold, so a hold shortened mid-count first finishes the step it is
                // on.
                if (gritCounter == 0)
                    for (int c = 0; c < 2; ++c)
                        gritHeld[(size_t) c] = std::round (x[c] * q) / q;
                gritCounter = (gritCounter + 1) % holdLength;
                x[0] = gritHeld[0];
                x[1] = gritHeld[1];
            }
            for (int c = 0; c < 2; ++c)
            {
                if (tape > 0.001f)
                {
                    // The clamp keeps the bend within 1.5 either way: 3 bends to -1.86 and is held
                    // at -1.5.
                    const float y = juce::jlimit (-1.5f, 1.5f, x[c] - cubic * x[c] * x[c] * x[c]);
                    tapeState[(size_t) c] += (y - tapeState[(size_t) c]) * tapeK;
                    x[c] = tapeState[(size_t) c];
                }
            }
            // The final tanh keeps every output sample strictly between -1 and 1.
            left[i] = std::tanh (x[0] * volume);
            right[i] = std::tanh (x[1] * volume);
        }
    }
};

// Buffers are sized to maxBlockSize, so process must not be given more samples than that.
Chain::Chain (VantrelAudioProcessor& parameterSource, double rate, int maxBlockSize)
    : source (parameterSource), sampleRate (rate), effects (std::make_unique<Effects> (rate))
{
    for (auto& voice : voices)
        voice.prepare (rate);
    for (auto& filter : drumFilters)
    {
        filter.prepare ({ rate, (juce::uint32) maxBlockSize, 1 });
        filter.reset();
    }
    drumBus.setSize (numDrums, maxBlockSize);
    reverbSend.setSize (2, maxBlockSize);
    delaySend.setSize (2, maxBlockSize);
}

// Defined here, where Effects is complete, so the unique_ptr can delete it.
Chain::~Chain() = default;

float Chain::master (const char* id) const
{
    // Reads the named parameter's current raw value.
    return source.parameters.getRawParameterValue (id)->load();
}

void Chain::startVoice (const PendingTrigger& hit)
{
    const auto& values = source.drumParams[(size_t) hit.drum];
    VoiceParams params;
    params.tune = values.get (tuneParam);
    params.decay = values.get (decayParam);
    params.p3 = values.get (p3Param);
    params.p4 = values.get (p4Param);
    params.model = (int) values.get (modelParam);

    // A closed hat marks any playing open-hat voice as choking, so it fades over the following
    // samples instead of stopping at once.
    if (hit.drum == closedHat)
        for (int v = 2 * openHat; v < 2 * openHat + 2; ++v)
            if (voices[(size_t) v].active)
                voices[(size_t) v].choking = true;

    // Each drum alternates between its two voices: k 0 is voice 2 x drum and k 1 is 2 x drum + 1.
    const int k = nextVoice[(size_t) hit.drum];
    nextVoice[(size_t) hit.drum] = 1 - k;
    // The serial is shared by all drums, and its value before the increment sets the seed, modulo
    // 2^32.
    const std::uint32_t seed = triggerSerial++ * 0x9E3779B1u;
    voices[(size_t) (2 * hit.drum + k)].triggerVoice (hit.drum, params, {}, hit.velocity, 1.0f, 0.0f, seed);
}

// Adds count samples of every voice into its drum's channel from offset start; a count of 0
// renders nothing.
void Chain::renderVoices (int start, int count)
{
    for (int drum = 0; drum < numDrums && count > 0; ++drum)
        for (int k = 0; k < 2; ++k)
            addVoiceTo (voices[(size_t) (2 * drum + k)], drumBus.getWritePointer (drum, start), count);
}

void Chain::mixDrums (juce::AudioBuffer<float>& main, int n)
{
    bool soloActive = false;
    // Any drum soloed above 0.5 mutes every drum that isn't soloed.
    for (const auto& drum : source.drumParams)
        soloActive = soloActive || drum.get (soloParam) > 0.5f;

    for (int d = 0; d < numDrums; ++d)
    {
        const auto& params = source.drumParams[(size_t) d];
        float* x = drumBus.getWritePointer (d);
        const int type = (int) params.get (filterTypeParam);
        const float cutoff = params.get (cutoffParam);
        // The filter is skipped only when it would be open: a low-pass at 19.9 kHz or more, or a
        // high-pass at 21 Hz or less; any other type always runs.
        if (! ((type == 0 && cutoff >= 19900.0f) || (type == 1 && cutoff <= 21.0f)))
        {
            using Type = juce::dsp::StateVariableTPTFilterType;
            auto& filter = drumFilters[(size_t) d];
            filter.setType (type == 0 ? Type::lowpass : type == 1 ? Type::highpass : Type::bandpass);
            filter.setCutoffFrequency (std::min (cutoff, (float) (0.45 * sampleRate)));
            filter.setResonance (0.6f + 9.0f * params.get (resonanceParam));
            for (int i = 0; i < n; ++i)
                x[i] = filter.processSample (0, x[i]);
        }
        // Filtering comes before the mute check, so a muted drum's filter state keeps moving.
        if (params.get (muteParam) > 0.5f || (soloActive && params.get (soloParam) < 0.5f))
            continue;

        const float level = params.get (levelParam);
        const float pan = params.get (panParam);
        // 1.5625 x level^2 gives unity at level 0.8, since 0.8^2 = 0.64.
        const float g = 1.5625f * level * level;
        // Pan only attenuates the far side: pan 0 leaves both sides at g, pan 0.5 gives left 0.5g
        // and right g.
        const float gainLeft = g * std::min (1.0f, 1.0f - pan);
        const float gainRight = g * std::min (1.0f, 1.0f + pan);
        main.addFrom (0, 0, x, n, gainLeft);
        main.addFrom (1, 0, x, n, gainRight);
        // Sends take the faded, panned signal.
        if (const float send = params.get (reverbSendParam); send > 0.0f)
        {
            reverbSend.addFrom (0, 0, x, n, send * gainLeft);
            reverbSend.addFrom (1, 0, x, n, send * gainRight);
        }
        if (const float send = params.get (delaySendParam); send > 0.0f)
        {
            delaySend.addFrom (0, 0, x, n, send * gainLeft);
            delaySend.addFrom (1, 0, x, n, send * gainRight);
        }
    }
}

void Chain::process (juce::AudioBuffer<float>& main, const juce::MidiBuffer& midi, double tempo)
{
    juce::ScopedNoDenormals noDenormals;
    const int n = main.getNumSamples();
    // Voices, mixing and sends all add into these buffers, so each block starts from zero.
    main.clear();
    drumBus.clear();
    reverbSend.clear();
    delaySend.clear();

    scheduler.collect (midi, {}, sampleRate, unusedRandom);
    // The scheduler gets renderVoices to render a span of the block and startVoice to start a
    // pending hit.
    scheduler.schedule (n, [this] (int from, int count) { renderVoices (from, count); },
                        [this] (const PendingTrigger& hit) { startVoice (hit); });
    mixDrums (main, n);

    effects->processReverb (reverbSend.getWritePointer (0), reverbSend.getWritePointer (1), n, master ("REV_SIZE"),
                            master ("REV_GATE"), master ("REV_TONE"), master ("REV_PREDELAY"));

    static constexpr double beats[] = { 2.0, 1.5, 1.0, 0.75, 2.0 / 3.0, 0.5, 1.0 / 3.0, 0.25 };
    // Synced delay uses beats per division at the host tempo, with the tempo floored at 20 BPM;
    // 120 BPM and division 2 give 0.5 s, 24000 samples at 48 kHz.
    const double seconds = master ("DLY_SYNC") > 0.5f
                               ? 60.0 / std::max (tempo, 20.0) * beats[juce::jlimit (0, 7, (int) master ("DLY_DIV"))]
                               : (double) master ("DLY_MS") / 1000.0;
    const int longest = (int) (4.1 * sampleRate) + 3;
    const double delaySamples = seconds * sampleRate;
    // Clamped between 1 and longest, one less than the delay line's length, so the tap never reads
    // the slot being written.
    const int delay = delaySamples >= 1.0 ? (delaySamples >= longest ? longest : (int) delaySamples) : 1;
    effects->processDelay (delaySend.getWritePointer (0), delaySend.getWritePointer (1), n, delay, master ("DLY_FB"),
                           master ("DLY_PING") > 0.5f, master ("DLY_TONE"));

    for (int c = 0; c < 2; ++c)
    {
        // Returns are scaled by 0.55 and 1.4 before the master stage.
        main.addFrom (c, 0, reverbSend, c, 0, n, master ("REV_RETURN") * 0.55f);
        main.addFrom (c, 0, delaySend, c, 0, n, master ("DLY_RETURN") * 1.4f);
    }
    effects->processMaster (main.getWritePointer (0), main.getWritePointer (1), n,
                            { master ("EQ_LOW"), master ("EQ_MID"), master ("EQ_HIGH"), master ("DRIVE"), master ("PUNCH"),
                              master ("GRIT"), master ("TAPE"), master ("VOLUME") });
}
} // namespace reference

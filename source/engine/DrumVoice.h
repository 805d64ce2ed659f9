#pragma once

#include "engine/VoiceSources.h"
#include "processor/SampleData.h"

#include <array>
#include <cstdint>
#include <memory>

// The synthesis settings of one hit, read from the drum's parameters.
struct VoiceParams
{
    float tune = 0.0f;   // semitones, -12 to 12
    float decay = 0.5f;
    float p3 = 0.5f;
    float p4 = 0.5f;
    int model = 0;
};

// The sample-layer settings of one hit; mode 0 "Synth", 1 "Synth + Sample", 2 "Sample only".
struct SampleLayerParams
{
    std::shared_ptr<const SampleData> sample;
    int mode = 0;
    float level = 0.8f;
    float tune = 0.0f;   // semitones, -12 to 12
    float start = 0.0f;
    float decay = 1.0f;
};

// One sounding drum hit: its partials, noise layers, metallic bank and sample layer. It renders a
// chunk of samples at a time, source by source, so the stateless arithmetic of a chunk vectorises,
// while every recurrence still steps sample by sample: the output never depends on how a block is
// cut. Fixed size; set-up and rendering allocate nothing. The only resource it owns is its sample
// reference, which may therefore be released on the audio thread.
struct DrumVoice
{
    static constexpr int maxPartials = 6;
    static constexpr int maxNoiseLayers = 3;
    static constexpr double maxSynthSeconds = 4.5;
    static constexpr int renderChunk = 64;

    double sampleRate = 44100.0;
    double drive = 0.0;            // saturation, applied only above 1.01
    float driveNormaliser = 1.0f;  // 1 / tanh (drive), fixed for the hit
    double tailSeconds = 0.0;      // length estimate collected while a recipe adds sources
    int drum = 0;
    int model = 0;
    int numPartials = 0;
    int numNoiseLayers = 0;
    int age = 0;                   // samples rendered since the hit
    int lengthSamples = 0;         // length of the synthesised part
    float velocityGain = 1.0f;
    float chokeGain = 1.0f;
    float modelLevel = 1.0f;
    bool choking = false;
    bool active = false;
    std::uint32_t seed = 1;
    std::array<Partial, maxPartials> partials {};
    std::array<NoiseLayer, maxNoiseLayers> noiseLayers {};
    MetalBank metal;
    std::shared_ptr<const SampleData> sample;
    bool sampleActive = false;
    double samplePosition = 0.0;   // frames of sample
    double sampleStep = 1.0;       // frames per output sample
    double sampleEnv = 1.0;
    double sampleDecay = 1.0;
    float sampleGain = 0.0f;

    void prepare (double newSampleRate) noexcept { sampleRate = newSampleRate; }

    // Restarts the voice for a hit of drum drumIndex (0 to 10).
    void triggerVoice (int drumIndex, const VoiceParams& params, const SampleLayerParams& layer, float velocity,
                       float humanizePitch, float humanizeToneOffset, std::uint32_t hitSeed);

    // Adds up to numSamples output samples to destination, stopping as soon as the voice ends.
    void addTo (float* destination, int numSamples) noexcept;

    // The next output sample alone (what addTo adds for one sample): the synthesised part saturated
    // and scaled by the model level, plus the sample layer, both scaled by velocity and choke.
    float renderOutputSample() noexcept;

    // Building blocks for the recipes. Each add resets the slot it fills and extends tailSeconds.
    void addPartial (double frequency, double glideRatio, double glideTime, double decayTime, float level) noexcept;
    NoiseLayer& addNoiseLayer (bool pink, float level, float hitGain, double hitTime, float tailGain,
                               double tailTime) noexcept;
    void setNoiseHighPass (NoiseLayer& layer, double cutoff, double q) noexcept;
    void setNoiseLowPass (NoiseLayer& layer, double cutoff, double q) noexcept;
    void setNoiseBandPass (NoiseLayer& layer, double centre, double q) noexcept;
    void setNoisePeak (NoiseLayer& layer, double frequency, double q, double gainDb) noexcept;
    void setNoiseBursts (NoiseLayer& layer, int count, double spacingSeconds) noexcept;
    void setMetalBank (const double* frequencies, int count, double pitch, float level, double highPassCutoff,
                       float hitGain, double hitTime, float tailGain, double tailTime) noexcept;

    // The drum recipes: the sources of one hit of the given model. A model index the recipe does not
    // list plays model 0. decay, p3 and p4 are 0 to 1.
    void buildKick (int modelIndex, double pitch, double decay, double p3, double p4) noexcept;
    void buildSnare (int modelIndex, double pitch, double decay, double p3, double p4) noexcept;
    void buildClap (int modelIndex, double pitch, double decay, double p3, double p4) noexcept;
    void buildTom (int modelIndex, double baseFrequency, double decay, double p3, double p4) noexcept;
    void buildRim (int modelIndex, double pitch, double decay, double p3, double p4) noexcept;
    void buildHat (int modelIndex, double pitch, double decay, double p3, double p4,
                   double shortestDecay, double longestDecay) noexcept;
    void buildCrash (int modelIndex, double pitch, double decay, double p3, double p4) noexcept;
    void buildTambourine (int modelIndex, double pitch, double decay, double p3, double p4) noexcept;

private:
    double envelopeCoefficient (double seconds, double floorSeconds) const noexcept;
    void buildRecipe (int drumIndex, int modelIndex, double pitch, double decay, double p3, double p4) noexcept;
    void setUpSampleLayer (const SampleLayerParams& layer) noexcept;
    float renderSampleLayer() noexcept;

    // The synthesised part of the next numSamples (at most renderChunk) samples, added to out:
    // partials, noise layers and metal bank, before saturation and gains. Leaves age as it is.
    void renderSynthesis (float* out, int numSamples) noexcept;
    void addPartials (float* out, int numSamples) noexcept;
    void addNoiseLayer (NoiseLayer& layer, float* out, int numSamples) noexcept;
    void addMetalBank (float* out, int numSamples) noexcept;
    void squareWaveSums (float* sums, int numSamples) noexcept;
};

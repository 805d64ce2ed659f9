#include "engine/DrumVoice.h"
#include "processor/DrumVocabulary.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int maxModels = 6;

// Output gain of each drum's models (rows: drums, columns: models); a cell without a model holds 1.
constexpr float modelLevelTable[numDrums][maxModels] = {
    { 0.627f, 0.597f, 0.630f, 0.629f, 0.564f, 1.0f },   // KICK: 808, Linn, 909, Simmons, Rock
    { 0.216f, 0.179f, 0.176f, 0.543f, 0.221f, 0.191f }, // SNARE: 808, Linn, DMX, Simmons, 909, Acoustic
    { 0.790f, 0.674f, 0.714f, 0.820f, 0.739f, 1.0f },   // CLAP: 808, Linn, 909, Big, Snap
    { 0.566f, 0.622f, 0.384f, 0.369f, 1.0f, 1.0f },     // LTOM: 808, Simmons, Linn, Rock
    { 0.546f, 0.621f, 0.389f, 0.371f, 1.0f, 1.0f },     // MTOM
    { 0.552f, 0.618f, 0.396f, 0.376f, 1.0f, 1.0f },     // HTOM
    { 0.407f, 0.357f, 0.372f, 1.0f, 1.0f, 1.0f },       // RIM: 808, Linn, Wood
    { 2.622f, 1.293f, 1.366f, 0.600f, 1.409f, 1.0f },   // CHAT: 808, 909, Linn, CR-78, Dark
    { 2.599f, 1.275f, 1.348f, 0.580f, 1.389f, 1.0f },   // OHAT
    { 1.522f, 1.142f, 0.926f, 1.0f, 1.0f, 1.0f },       // CRASH: 808, 909, Dark
    { 0.723f, 0.596f, 0.623f, 1.0f, 1.0f, 1.0f },       // TAMB: Classic, Shaker, Jingle
};

// Base frequencies of the low, mid and high tom, scaled by the pitch.
constexpr double tomBaseFrequencies[] = { 82.0, 118.0, 165.0 };

// Shortest and longest tail of the closed and the open hat.
constexpr double closedHatDecayRange[] = { 0.012, 0.18 };
constexpr double openHatDecayRange[] = { 0.12, 1.4 };

constexpr int sampleOnlyMode = 2;
constexpr int minimumSampleLayerFrames = 8;

double semitonesToRatio (float semitones) noexcept
{
    return std::pow (2.0, (double) semitones / 12.0);
}
} // namespace

void DrumVoice::triggerVoice (int drumIndex, const VoiceParams& params, const SampleLayerParams& layer, float velocity,
                              float humanizePitch, float humanizeToneOffset, std::uint32_t hitSeed)
{
    drum = drumIndex;
    model = params.model;
    chokeGain = 1.0f;
    choking = false;
    active = true;
    velocityGain = 0.15f + 0.85f * std::clamp (velocity, 0.0f, 1.0f);
    numNoiseLayers = 0;
    age = 0;
    numPartials = 0;
    metal.on = false;
    drive = 0.0;
    lengthSamples = 0;
    seed = hitSeed != 0 ? hitSeed : 0x01234567u;

    const double pitch = semitonesToRatio (params.tune) * (double) humanizePitch;
    const double decay = std::clamp ((double) params.decay, 0.0, 1.0);
    const double p3 = std::clamp ((double) params.p3, 0.0, 1.0);
    const double p4 = std::clamp ((double) (params.p4 + humanizeToneOffset), 0.0, 1.0);

    const bool playsSampleOnly = layer.mode == sampleOnlyMode && layer.sample != nullptr
                                 && ! layer.sample->samples.empty();
    if (! playsSampleOnly)
    {
        tailSeconds = 0.0;
        buildRecipe (drumIndex, params.model, pitch, decay, p3, p4);
    }

    sampleActive = false;
    modelLevel = modelLevelTable[std::clamp (drumIndex, 0, numDrums - 1)][std::clamp (model, 0, maxModels - 1)];

    setUpSampleLayer (layer);
    driveNormaliser = drive > 1.01 ? (float) (1.0 / std::tanh (drive)) : 1.0f;

    // The synthesised part is cut hard at the cap; a sample layer may keep the voice alive longer.
    lengthSamples = (int) (std::min (tailSeconds, maxSynthSeconds) * sampleRate);
    tailSeconds = 0.0;
}

void DrumVoice::buildRecipe (int drumIndex, int modelIndex, double pitch, double decay, double p3, double p4) noexcept
{
    switch (drumIndex)
    {
        case kick:       buildKick (modelIndex, pitch, decay, p3, p4); break;
        case snare:      buildSnare (modelIndex, pitch, decay, p3, p4); break;
        case clap:       buildClap (modelIndex, pitch, decay, p3, p4); break;
        case lowTom:
        case midTom:
        case highTom:    buildTom (modelIndex, tomBaseFrequencies[drumIndex - lowTom] * pitch, decay, p3, p4); break;
        case rim:        buildRim (modelIndex, pitch, decay, p3, p4); break;
        case closedHat:  buildHat (modelIndex, pitch, decay, p3, p4, closedHatDecayRange[0], closedHatDecayRange[1]); break;
        case openHat:    buildHat (modelIndex, pitch, decay, p3, p4, openHatDecayRange[0], openHatDecayRange[1]); break;
        case crash:      buildCrash (modelIndex, pitch, decay, p3, p4); break;
        case tambourine: buildTambourine (modelIndex, pitch, decay, p3, p4); break;
        default:         break;
    }
}

void DrumVoice::setUpSampleLayer (const SampleLayerParams& layer) noexcept
{
    // Without a usable sample the voice keeps the reference it held and the layer stays off.
    if (layer.mode == 0 || layer.sample == nullptr || layer.sample->samples.size() < (size_t) minimumSampleLayerFrames)
        return;

    sample = layer.sample;
    const auto numFrames = (double) sample->samples.size();
    samplePosition = layer.start * 0.5 * numFrames;
    sampleStep = semitonesToRatio (layer.tune) * sample->sampleRate / sampleRate;
    sampleGain = layer.level * layer.level * 1.5625f;
    sampleEnv = 1.0;
    sampleDecay = layer.decay >= 0.999f ? 1.0 : std::exp (-1.0 / (std::pow (75.0, (double) layer.decay) * 0.02 * sampleRate));
    sampleActive = numFrames - 2.0 > samplePosition;
}

/*
 * Fills a drum voice with the layers of a kick, snare or clap model. Kicks are written out case by
 * case, while snares and claps read a constant recipe row picked by the model index. Each builder
 * adds tonal partials and filtered noise layers through the voice's helpers, scales frequencies by
 * pitch, passes pairs of bounds through sweep with a knob, and finally sets the voice's drive. The
 * p3 and p4 knobs take per-drum roles: click amount and glide for the kick, snappy and wire
 * low-pass for the snare, burst spacing and band centre for the clap.
 */
#include "engine/RecipeHelpers.h"

#include <array>
#include <cmath>

namespace
{
// Snare: a tonal body of one or two gliding partials (or five acoustic modes), pink wire noise
// and an optional white attack click.
struct SnareBodyPartial
{
    double frequency;    // times the pitch
    double glideRatio;
    double glideTime;
    // Bounds passed through sweep with the DECAY knob to give the partial's decay time.
    double decayShort, decayLong;
    float level;         // times the body factor
};

struct SnareWireNoise
{
    double highPass;
    // Bounds of the wire layer's low-pass corner, passed through sweep with p4.
    double lowPassClosed, lowPassOpen;
    double peakFrequency, peakGainDb;
    // The wire level is (levelBase + levelSlope × snappy) × 3.2: the 808 row at full snappy gives
    // (0.5 + 1.2) × 3.2 = 5.44.
    float levelBase, levelSlope;
    float hitGain;
    double hitTime;
    float tailGain;
    double tailShort, tailLong;
};

struct SnareAttackNoise
{
    float halfLevel;     // 0: the model has no attack click
    double highPass;
};

struct SnareModel
{
    bool acousticBody;
    // How many entries of body are read: the Simmons row uses one, and the acoustic row uses none
    // because acousticBody supplies its modes instead.
    int numBodyPartials;
    std::array<SnareBodyPartial, 2> body;
    SnareWireNoise wire;
    SnareAttackNoise attack;
    double drive;
};

// Rows in model-index order: 808, Linn, DMX, Simmons, 909, Acoustic.
constexpr SnareModel snareModels[] = {
    // 808
    { false, 2, { { { 185.0, 1.35, 0.006, 0.05, 0.16, 0.7f }, { 330.0, 1.2, 0.006, 0.03, 0.1, 0.45f } } },
      { 900.0, 3200.0, 7500.0, 2200.0, 4.0, 0.5f, 1.2f, 0.7f, 0.03, 0.3f, 0.08, 0.3 }, { 0.0f, 0.0 }, 1.5 },
    // Linn
    { false, 2, { { { 200.0, 1.3, 0.008, 0.06, 0.2, 0.85f }, { 340.0, 1.2, 0.008, 0.03, 0.1, 0.35f } } },
      { 1000.0, 3600.0, 7500.0, 2800.0, 6.0, 0.6f, 1.2f, 0.75f, 0.02, 0.25f, 0.1, 0.45 }, { 0.3f, 2000.0 }, 1.9 },
    // DMX
    { false, 2, { { { 168.0, 1.25, 0.007, 0.07, 0.22, 0.9f }, { 290.0, 1.2, 0.007, 0.04, 0.12, 0.4f } } },
      { 700.0, 3600.0, 7000.0, 2100.0, 5.0, 0.55f, 1.2f, 0.6f, 0.035, 0.4f, 0.12, 0.5 }, { 0.35f, 1800.0 }, 1.6 },
    // Simmons
    { false, 1, { { { 175.0, 2.0, 0.018, 0.07, 0.2, 1.0f } } },
      { 500.0, 2800.0, 5800.0, 2400.0, 9.0, 0.6f, 1.1f, 0.8f, 0.04, 0.2f, 0.06, 0.18 }, { 0.0f, 0.0 }, 1.7 },
    // 909
    { false, 2, { { { 185.0, 1.15, 0.006, 0.04, 0.12, 0.6f }, { 330.0, 1.1, 0.006, 0.025, 0.08, 0.45f } } },
      { 1800.0, 4000.0, 9000.0, 5200.0, 3.0, 0.6f, 1.3f, 0.6f, 0.028, 0.4f, 0.08, 0.3 }, { 0.25f, 3000.0 }, 1.7 },
    // Acoustic
    { true, 0, {},
      { 1200.0, 3500.0, 7000.0, 3200.0, 4.0, 0.5f, 1.1f, 0.5f, 0.03, 0.5f, 0.12, 0.4 }, { 0.35f, 3000.0 }, 1.6 },
};

// The acoustic snare's body: five drum-head modes.
constexpr double acousticSnareRatios[] = { 1.0, 1.59, 2.14, 2.3, 2.65 };
// Relative mode levels, each scaled further by 0.8 and by the snappy-dependent body factor.
constexpr float acousticSnareLevels[] = { 1.0f, 0.55f, 0.4f, 0.3f, 0.2f };

// Clap: one band-passed white noise layer whose hit repeats as bursts; Snap adds a short tone.
struct ClapModel
{
    int bursts;
    // Burst spacing is spacingBase + spacingSlope × p3: the 808 row at p3 = 0.5 gives 0.006 +
    // 0.008 = 0.014 s.
    double spacingBase, spacingSlope;   // seconds, the slope per unit of SPREAD
    double bandPassQ;
    double centreFactor;
    double hitTime;
    float tailGain;
    double tailShort, tailLong;
    float level;
    bool snapTone;
    double drive;
};

constexpr ClapModel clapModels[] = {
    { 4, 0.006, 0.016, 1.0, 1.0, 0.0045, 0.3f, 0.05, 0.38, 2.4f, false, 1.6 },    // 808
    { 3, 0.009, 0.014, 0.8, 0.85, 0.006, 0.3f, 0.09, 0.5, 2.3f, false, 1.6 },     // Linn
    { 4, 0.006, 0.016, 1.2, 1.4, 0.004, 0.25f, 0.05, 0.3, 2.6f, false, 1.6 },     // 909
    { 5, 0.0055, 0.0144, 0.7, 0.8, 0.007, 0.38f, 0.15, 0.8, 2.2f, false, 1.4 },   // Big
    { 2, 0.004, 0.006, 1.4, 1.5, 0.003, 0.15f, 0.03, 0.03, 2.8f, true, 1.8 },     // Snap
};

// Applied to every clap model ahead of its band-pass.
constexpr double clapHighPass = 450.0;
} // namespace

// Any model index other than 1 to 4 falls to the 808 recipe, and each case ends by setting drive
// from p3: the 909 at p3 = 1 gives 2 + 4 = 6.
void DrumVoice::buildKick (int modelIndex, double pitch, double decay, double p3, double p4) noexcept
{
    // Passed as the level amount to every noise click.
    const auto punch = (float) p3;

    switch (modelIndex)
    {
        case 1: // Linn
            addPartial (62.0 * pitch, 1.0 + 3.5 * p4, 0.012 + 0.015 * p4, sweep (0.07, 0.4, decay), 1.0f);
            addPartial (118.0 * pitch, 1.0 + 1.5 * p4, 0.01, sweep (0.04, 0.22, decay), 0.28f);
            addNoiseClick (*this, { 0.15f, 0.5f, 0.0025, bandPassBiquad, 2600.0, 0.9 }, punch);
            drive = 1.0 + 1.2 * p3;
            break;

        case 2: // 909
            addPartial (52.0 * pitch, 1.0 + 4.0 * p4, 0.018 + 0.01 * p4, sweep (0.12, 0.55, decay), 1.0f);
            addNoiseClick (*this, { 0.1f, 0.35f, 0.0009, highPassBiquad, 4000.0, butterworthQ }, punch);
            drive = 2.0 + 4.0 * p3;
            break;

        case 3: // Simmons
            addPartial (55.0 * pitch, 1.0 + 6.5 * p4, 0.03 + 0.035 * p4, sweep (0.1, 0.55, decay), 1.0f);
            addNoiseClick (*this, { 0.2f, 0.3f, 0.012, lowPassBiquad, 900.0, butterworthQ }, punch);
            drive = 1.0 + 2.0 * p3;
            break;

        case 4: // Rock
        {
            // The two upper partials decay in 0.6 and 0.3 of this time.
            const double body = sweep (0.12, 0.5, decay);
            addPartial (56.0 * pitch, 1.0 + 1.2 * p4, 0.015, body, 1.0f);
            addPartial (112.0 * pitch, 1.0 + 0.6 * p4, 0.015, 0.6 * body, 0.5f);
            addPartial (175.0 * pitch, 1.0, 0.01, 0.3 * body, 0.22f);
            addNoiseClick (*this, { 0.2f, 0.5f, 0.003, bandPassBiquad, 3200.0, 0.8 }, punch);
            addNoiseClick (*this, { 0.12f, 0.0f, 0.02, lowPassBiquad, 320.0, butterworthQ }, punch);
            drive = 1.0 + 0.8 * p3;
            break;
        }

        default: // 808
            // The 808 decay skips sweep: decay 0.5 gives 0.08 + 0.9 × 0.5^1.4 ≈ 0.08 + 0.341 =
            // 0.421.
            addPartial (46.0 * pitch, 1.0 + 6.0 * p4, 0.01 + 0.03 * p4, 0.08 + 0.9 * std::pow (decay, 1.4), 1.0f);
            addNoiseClick (*this, { 0.05f, 0.25f, 0.0012, highPassBiquad, 3000.0, butterworthQ }, punch);
            drive = 1.0 + 3.0 * p3;
            break;
    }
}

void DrumVoice::buildSnare (int modelIndex, double pitch, double decay, double p3, double p4) noexcept
{
    const auto& recipe = modelRow (snareModels, modelIndex);
    const auto snappy = (float) p3;
    // Snappy trades body for wires: at snappy 1 every body partial plays at 0.65 of its level.
    const float bodyFactor = 1.0f - 0.35f * snappy;

    if (recipe.acousticBody)
    {
        // Mode i sits at 185 × pitch × its ratio, and its decay shrinks by 14% per index, so mode
        // 4 lasts 0.44 of modeDecay; only the first mode glides.
        const double modeDecay = sweep (0.06, 0.2, decay);
        for (int i = 0; i < 5; ++i)
            addPartial (185.0 * pitch * acousticSnareRatios[i], i == 0 ? 1.25 : 1.0, 0.008,
                        modeDecay * (1.0 - 0.14 * i), bodyFactor * acousticSnareLevels[i] * 0.8f);
    }

    for (int i = 0; i < recipe.numBodyPartials; ++i)
    {
        const auto& partial = recipe.body[(size_t) i];
        addPartial (partial.frequency * pitch, partial.glideRatio, partial.glideTime,
                    sweep (partial.decayShort, partial.decayLong, decay), partial.level * bodyFactor);
    }

    const auto& wire = recipe.wire;
    auto& wireLayer = addNoiseLayer (true, (wire.levelBase + wire.levelSlope * snappy) * 3.2f, wire.hitGain, wire.hitTime,
                                     wire.tailGain, sweep (wire.tailShort, wire.tailLong, decay));
    setNoiseHighPass (wireLayer, wire.highPass, butterworthQ);
    setNoiseLowPass (wireLayer, sweep (wire.lowPassClosed, wire.lowPassOpen, p4), butterworthQ);
    // The peak band is added only when its gain is further than 0.01 dB from zero.
    if (std::abs (wire.peakGainDb) > 0.01)
        setNoisePeak (wireLayer, wire.peakFrequency, 1.0, wire.peakGainDb);

    if (recipe.attack.halfLevel > 0.0f)
    {
        // The click layer plays at twice halfLevel, with a 1.2 ms hit and no tail gain.
        auto& attackLayer = addNoiseLayer (false, 2.0f * recipe.attack.halfLevel, 1.0f, 0.0012, 0.0f, 0.01);
        setNoiseHighPass (attackLayer, recipe.attack.highPass, butterworthQ);
    }

    drive = recipe.drive;
}

void DrumVoice::buildClap (int modelIndex, double pitch, double decay, double p3, double p4) noexcept
{
    const auto& recipe = modelRow (clapModels, modelIndex);
    // The band centre moves from 900 to 2200 Hz with p4 before pitch scaling, and each model then
    // multiplies it by its centreFactor.
    const double centre = sweep (900.0, 2200.0, p4) * pitch;
    const double spacing = recipe.spacingBase + recipe.spacingSlope * p3;

    auto& layer = addNoiseLayer (false, recipe.level, 1.0f, recipe.hitTime, recipe.tailGain,
                                 sweep (recipe.tailShort, recipe.tailLong, decay));
    setNoiseHighPass (layer, clapHighPass, butterworthQ);
    setNoiseBandPass (layer, recipe.centreFactor * centre, recipe.bandPassQ);
    setNoiseBursts (layer, recipe.bursts, spacing);

    // Snap's extra tone is a 1200 Hz × pitch partial with a 5 ms decay.
    if (recipe.snapTone)
        addPartial (1200.0 * pitch, 1.0, 0.004, 0.005, 0.3f);

    drive = recipe.drive;
}

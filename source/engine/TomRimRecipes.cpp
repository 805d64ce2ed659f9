/*
 * Builds tom and rim sounds by adding partials and noise layers to a DrumVoice. Toms read a
 * per-model table in which DECAY sweeps the body decay, p3 scales the pitch bend and p4 the noise
 * level. Rims use a switch per model in which p3 sets the click level and p4 sweeps the noise
 * filter.
 */
#include "engine/RecipeHelpers.h"

#include <array>

namespace
{
// Tom: up to three partials over the base frequency, bent up by BEND, with noise levelled by NOISE.
struct TomPartial
{
    double ratio;             // times the base frequency
    double bendDepth;         // glide ratio = 1 + bendDepth x BEND
    double glideTime;
    double glideTimePerBend;
    double decayScale;        // times the model's body decay
    float level;
};

struct TomModel
{
    double decayShort, decayLong;   // the body decay swept by DECAY
    int numPartials;
    std::array<TomPartial, 3> partials;
    int numNoiseLayers;
    std::array<NoiseClick, 2> noise;
    double drive;
};

// modelRow sends any index outside these four rows to the 808 row.
constexpr TomModel tomModels[] = {
    // 808
    { 0.08, 0.9, 1, { { { 1.0, 1.3, 0.025, 0.14, 1.0, 0.95f } } },
      1, { { { 0.0f, 1.5f, 0.012, lowPassBiquad, 4000.0, butterworthQ } } }, 0.0 },
    // Simmons
    { 0.07, 0.3, 1, { { { 1.0, 2.2, 0.03, 0.05, 1.0, 1.0f } } },
      1, { { { 0.25f, 0.5f, 0.008, bandPassBiquad, 1200.0, 1.0 } } }, 1.5 },
    // Linn
    { 0.08, 0.45, 3, { { { 1.05, 0.3, 0.02, 0.0, 1.0, 1.0f }, { 1.6, 0.0, 0.02, 0.0, 0.5, 0.35f },
                         { 2.3, 0.0, 0.02, 0.0, 0.3, 0.15f } } },
      1, { { { 0.3f, 0.6f, 0.003, bandPassBiquad, 3000.0, 1.0 } } }, 0.0 },
    // Rock: a low-passed thump that NOISE does not touch, then the stick noise
    { 0.15, 0.9, 3, { { { 0.92, 0.3, 0.02, 0.0, 1.0, 1.0f }, { 1.38, 0.0, 0.02, 0.0, 0.7, 0.45f },
                        { 1.93, 0.0, 0.02, 0.0, 0.45, 0.2f } } },
      2, { { { 0.1f, 0.0f, 0.03, lowPassBiquad, 500.0, butterworthQ },
             { 0.0f, 0.6f, 0.004, bandPassBiquad, 3000.0, 1.0 } } }, 0.0 },
};
} // namespace

void DrumVoice::buildTom (int modelIndex, double baseFrequency, double decay, double p3, double p4) noexcept
{
    const auto& recipe = modelRow (tomModels, modelIndex);
    // For the 808 at decay 0.5, the body decay is 0.08 × (0.9 / 0.08)^0.5 ≈ 0.27 s.
    const double bodyDecay = sweep (recipe.decayShort, recipe.decayLong, decay);

    for (int i = 0; i < recipe.numPartials; ++i)
    {
        const auto& partial = recipe.partials[(size_t) i];
        // The Simmons at p3 = 1 starts from a glide ratio of 3.2 and glides for 0.03 + 0.05 = 0.08
        // s. Partials with a bendDepth of 0 do not bend.
        addPartial (partial.ratio * baseFrequency, 1.0 + partial.bendDepth * p3,
                    partial.glideTime + partial.glideTimePerBend * p3, partial.decayScale * bodyDecay, partial.level);
    }

    for (int i = 0; i < recipe.numNoiseLayers; ++i)
        addNoiseClick (*this, recipe.noise[(size_t) i], (float) p4);

    // 808 and Linn set drive to 0.0.
    drive = recipe.drive;
}

void DrumVoice::buildRim (int modelIndex, double pitch, double decay, double p3, double p4) noexcept
{
    const auto click = (float) p3;

    // Any index other than 1 or 2 plays the 808 rim.
    switch (modelIndex)
    {
        case 1: // Linn
        {
            addPartial (380.0 * pitch, 1.25, 0.008, sweep (0.015, 0.06, decay), 1.0f);
            // The click level runs from 2.2 at p3 = 0 to 4.7 at p3 = 1.
            auto& layer = addNoiseLayer (false, 2.2f + 2.5f * click, 1.0f, 0.004, 0.0f, 0.01);
            setNoiseBandPass (layer, sweep (1200.0, 3200.0, p4), 1.2);
            drive = 1.6;
            break;
        }

        case 2: // Wood
        {
            const double body = sweep (0.025, 0.09, decay);
            addPartial (820.0 * pitch, 1.0, 0.01, body, 1.0f);
            addPartial (1960.0 * pitch, 1.0, 0.01, 0.6 * body, 0.5f);
            addPartial (3100.0 * pitch, 1.0, 0.01, 0.4 * body, 0.3f);
            auto& layer = addNoiseLayer (false, 0.5f * click, 1.0f, 0.0015, 0.0f, 0.01);
            setNoiseHighPass (layer, sweep (800.0, 4000.0, p4), butterworthQ);
            // Wood leaves drive as it is.
            break;
        }

        default: // 808
        {
            const double body = sweep (0.006, 0.05, decay);
            addPartial (480.0 * pitch, 1.0, 0.01, body, 0.6f);
            addPartial (1650.0 * pitch, 1.0, 0.01, body, 1.0f);
            auto& layer = addNoiseLayer (false, 0.8f * click, 1.0f, 0.0008, 0.0f, 0.01);
            setNoiseHighPass (layer, sweep (200.0, 2700.0, p4), butterworthQ);
            drive = 1.3;
            break;
        }
    }
}

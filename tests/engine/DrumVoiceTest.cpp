/*
 * Triggers single drum voices directly and reads them sample by sample to check output bounds,
 * phase ranges, lengths, velocity gain and sample layer playback. Each voice is prepared at a host
 * rate and triggered through one helper with fixed extra arguments and a fixed seed. The tests
 * then inspect the voice's public fields, such as active, lengthSamples and the partial phases,
 * between render calls.
 */
#include "engine/DrumVoice.h"
#include "processor/DrumVocabulary.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

namespace
{
constexpr std::uint32_t anySeed = 0x9E3779B1u;

DrumVoice preparedVoice (double sampleRate)
{
    DrumVoice voice;
    voice.prepare (sampleRate);
    return voice;
}

void trigger (DrumVoice& voice, int drum, VoiceParams params, const SampleLayerParams& layer = {}, float velocity = 1.0f)
{
    voice.triggerVoice (drum, params, layer, velocity, 1.0f, 0.0f, anySeed);
}

// Builds a mono sample at the given rate whose frame i holds frame (i).
std::shared_ptr<const SampleData> makeSample (int numFrames, double sampleRate, float (*frame) (int))
{
    auto sample = std::make_shared<SampleData>();
    sample->sampleRate = sampleRate;
    for (int i = 0; i < numFrames; ++i)
        sample->samples.push_back (frame (i));
    return sample;
}
} // namespace

// Every model of every drum, with TUNE, DECAY, P3 and P4 at their extremes, at the common host rates.
class EveryDrumModel : public testing::TestWithParam<int>
{
};

TEST_P (EveryDrumModel, RendersBoundedFiniteAudioAndFallsSilentAtItsLength)
{
    const int drum = GetParam();
    constexpr float peakBound = 4.0f;

    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        const int lengthCap = (int) (4.5 * sampleRate);
        for (int model = 0; model < getModelNames (drum).size(); ++model)
        {
            for (int corner = 0; corner < 16; ++corner)
            {
                // The four bits of corner choose the extremes: bit 0 sets tune to −12 or +12, and
                // bits 1 to 3 set decay, P3 and P4 to 0 or 1, so the 16 corners cover every
                // combination.
                const VoiceParams params { (corner & 1) != 0 ? 12.0f : -12.0f, (float) ((corner >> 1) & 1),
                                           (float) ((corner >> 2) & 1), (float) ((corner >> 3) & 1), model };
                const auto label = juce::String (drumIdPrefixes[drum]) + " " + getModelNames (drum)[model] + " at "
                                   + juce::String (sampleRate) + " Hz, tune " + juce::String (params.tune) + ", decay "
                                   + juce::String (params.decay) + ", p3 " + juce::String (params.p3) + ", p4 "
                                   + juce::String (params.p4);
                SCOPED_TRACE (label.toStdString());

                auto voice = preparedVoice (sampleRate);
                trigger (voice, drum, params);
                ASSERT_LE (voice.lengthSamples, lengthCap);

                int rendered = 0;
                float peak = 0.0f;
                bool finite = true;
                // Rendering stops at the cap plus one even if the voice never ends, so a runaway
                // voice fails the test rather than hanging it.
                while (voice.active && rendered <= lengthCap)
                {
                    const float x = voice.renderOutputSample();
                    finite = finite && std::isfinite (x);
                    peak = std::max (peak, std::abs (x));
                    ++rendered;
                }

                EXPECT_TRUE (finite);
                EXPECT_LT (peak, peakBound);
                EXPECT_GT (peak, 0.05f);
                // The voice must end on render number lengthSamples + 1, neither early nor late.
                EXPECT_EQ (rendered, voice.lengthSamples + 1);

                float after[64] = {};
                // Once the voice has ended, adding it into a buffer must leave all 64 samples at
                // zero.
                voice.addTo (after, 64);
                EXPECT_TRUE (std::all_of (std::begin (after), std::end (after), [] (float x) { return x == 0.0f; }));
            }
        }
    }
}

// One test per drum, each named after the drum's id prefix.
INSTANTIATE_TEST_SUITE_P (Drums, EveryDrumModel, testing::Range (0, numDrums),
                          [] (const testing::TestParamInfo<int>& drumInfo) { return std::string (drumIdPrefixes[drumInfo.param]); });

TEST (DrumVoice, OscillatorPhasesStayWithinACycleAtEveryHostRate)
{
    // At TUNE +12 the CR-78 hat's top partial is near 20 kHz and the tambourine's bank 17 kHz:
    // more than a cycle per sample at the lowest rates.
    const std::pair<int, int> sources[] = { { closedHat, 3 }, { tambourine, 0 }, { tambourine, 2 }, { crash, 0 } };

    for (const double sampleRate : { 8000.0, 11025.0, 22050.0, 44100.0, 192000.0 })
    {
        for (const auto& [drum, model] : sources)
        {
            SCOPED_TRACE (std::string (drumIdPrefixes[drum]) + " model " + std::to_string (model) + " at "
                          + std::to_string (sampleRate));
            auto voice = preparedVoice (sampleRate);
            trigger (voice, drum, { 12.0f, 1.0f, 1.0f, 1.0f, model });

            // Phases are checked after every sample for a quarter second or until the voice ends;
            // metal phases are checked only while that bank is on.
            for (int i = 0; i < (int) (0.25 * sampleRate) && voice.active; ++i)
            {
                ASSERT_TRUE (std::isfinite (voice.renderOutputSample()));
                for (int p = 0; p < voice.numPartials; ++p)
                    ASSERT_TRUE (voice.partials[(size_t) p].phase >= 0.0 && voice.partials[(size_t) p].phase < 1.0);
                for (int k = 0; voice.metal.on && k < voice.metal.count; ++k)
                    ASSERT_TRUE (voice.metal.phase[(size_t) k] >= 0.0 && voice.metal.phase[(size_t) k] < 1.0);
            }
        }
    }
}

TEST (DrumVoice, LengthFollowsTheLongestSourceUpToTheCap)
{
    struct Case { int drum, model; float decay; int expectedLength; };
    // Expected lengths are seven decay times of the longest source: 7 × 0.08 × 48000 = 26880
    // samples for the kick at decay 0, and longer estimates are capped at 4.5 s, which is 216000
    // samples.
    const Case cases[] = {
        { kick, 0, 0.0f, (int) (7 * 0.08 * 48000.0) },   // the body partial's 0.08 s decay
        { kick, 0, 1.0f, (int) (4.5 * 48000.0) },        // 6.86 s estimated, cut at 4.5 s
        { crash, 0, 1.0f, (int) (4.5 * 48000.0) },       // 22.4 s estimated
    };
    for (const auto& c : cases)
    {
        auto voice = preparedVoice (48000.0);
        trigger (voice, c.drum, { 0.0f, c.decay, 0.5f, 0.5f, c.model });
        EXPECT_EQ (voice.lengthSamples, c.expectedLength) << drumIdPrefixes[c.drum] << " decay " << c.decay;
    }
}

TEST (DrumVoice, VelocityScalesFromAFloorAndIsClamped)
{
    // Gain is 0.15 + 0.85 × velocity, with velocity clamped to 0 to 1: 0.5 gives 0.575, −1 gives
    // the floor and 2 gives full gain.
    const std::pair<float, float> cases[] = { { 0.0f, 0.15f }, { 0.5f, 0.575f }, { 1.0f, 1.0f }, { -1.0f, 0.15f }, { 2.0f, 1.0f } };
    for (const auto& [velocity, gain] : cases)
    {
        auto voice = preparedVoice (48000.0);
        trigger (voice, snare, {}, {}, velocity);
        EXPECT_FLOAT_EQ (voice.velocityGain, gain) << "velocity " << velocity;
    }
}

TEST (DrumVoice, SampleLayerFollowsStartTuneAndTheRecordedRate)
{
    // A ramp lets the output reveal the read position: frame i holds i / 1000.
    const auto ramp = makeSample (4410, 44100.0, [] (int i) { return (float) i / 1000.0f; });
    SampleLayerParams layer { ramp, 2, 0.8f, 12.0f, 1.0f, 1.0f };

    auto voice = preparedVoice (48000.0);
    trigger (voice, kick, {}, layer);

    // With this layer the voice builds no partials or noise layers, so the output is the sample
    // alone.
    EXPECT_EQ (voice.numPartials, 0);
    EXPECT_EQ (voice.numNoiseLayers, 0);
    EXPECT_DOUBLE_EQ (voice.sampleStep, 2.0 * 0.91875); // an octave up, at 44.1 kHz on a 48 kHz host
    // Reading starts at frame 2205, half of the 4410 frames, and advances 1.8375 frames per output
    // sample, so output j is gain × (2205 + 1.8375 j) / 1000; the gain product comes to 1.
    const float gain = 0.8f * 0.8f * 1.5625f;
    for (int j = 0; j < 100; ++j)
        EXPECT_NEAR (voice.renderOutputSample(), gain * (2205.0f + (float) j * 1.8375f) / 1000.0f, 1e-4f) << "sample " << j;
}

TEST (DrumVoice, SampleLayerDecaysAndFadesAtItsEnd)
{
    const auto flat = makeSample (4800, 48000.0, [] (int) { return 0.5f; });
    const SampleLayerParams layer { flat, 2, 0.8f, 0.0f, 0.0f, 1.0f };

    // SDECAY 1: the whole sample at full level, fading over its last 3 ms, and the voice ends with it.
    auto voice = preparedVoice (48000.0);
    trigger (voice, rim, {}, layer);
    std::vector<float> out;
    while (voice.active)
        out.push_back (voice.renderOutputSample());
    // 4800 frames at 48 kHz give exactly 4800 outputs. The 3 ms fade is 144 samples, so 144 before
    // the end the output is still 0.5, halfway through the fade it is 0.25, and the last output is
    // 0.
    ASSERT_EQ (out.size(), 4800u);
    EXPECT_NEAR (out[0], 0.5f, 1e-6f);
    EXPECT_NEAR (out[4799 - 144], 0.5f, 1e-6f);
    EXPECT_NEAR (out[4799 - 72], 0.25f, 1e-6f);
    EXPECT_EQ (out[4799], 0.0f);

    // SDECAY 0: falls by 1/e every 20 ms.
    auto decaying = layer;
    decaying.decay = 0.0f;
    // The same voice is retriggered after it has ended; 960 samples are 20 ms at 48 kHz, so the
    // next output is 0.5 / e.
    trigger (voice, rim, {}, decaying);
    for (int i = 0; i < 960; ++i)
        voice.renderOutputSample();
    EXPECT_NEAR (voice.renderOutputSample(), 0.5f / std::exp (1.0f), 1e-4f);
}

TEST (DrumVoice, SampleOnlyWithATinySampleIsSilent)
{
    const auto tiny = makeSample (5, 48000.0, [] (int) { return 1.0f; });
    auto voice = preparedVoice (48000.0);
    trigger (voice, snare, {}, { tiny, 2, 0.8f, 0.0f, 0.0f, 1.0f });

    // Five frames are too short to play: the first render is silent and the voice is already
    // inactive.
    EXPECT_EQ (voice.renderOutputSample(), 0.0f);
    EXPECT_FALSE (voice.active);
}

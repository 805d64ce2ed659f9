/*
 * Tests GatedReverb through small helpers that feed a mono signal block by block via
 * renderInBlocks and then measure the result. The cases cover pre-delay and hold lengths in
 * samples, gate hold and release, tail cut-off, independence from block size, what prepare resets,
 * silence before prepare, and recovery from non-finite or overflowing input.
 */
#include "support/BlockRender.h"
#include "engine/GatedReverb.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Every other field keeps GatedReverbSettings' defaults, so the tests vary only gate and
// pre-delay.
GatedReverbSettings settingsWith (float gate, float preDelayMs = 0.0f)
{
    GatedReverbSettings settings;
    settings.gate = gate;
    settings.preDelayMs = preDelayMs;
    return settings;
}

std::vector<float> render (GatedReverb& reverb, const std::vector<float>& input, const GatedReverbSettings& settings,
                           int blockSize = 512)
{
    return renderInBlocks (input, blockSize, [&] (juce::AudioBuffer<float>& block, int count)
                           { reverb.process (block, count, settings); });
}

// position must be below length; the default level of 0.5 keeps the hit under full scale.
std::vector<float> impulseAt (size_t position, size_t length, float level = 0.5f)
{
    std::vector<float> signal (length, 0.0f);
    signal[position] = level;
    return signal;
}

// Returns -1 when every sample is exactly zero, which callers assert against before subtracting
// start positions.
int firstNonZero (const std::vector<float>& signal)
{
    for (size_t i = 0; i < signal.size(); ++i)
        if (signal[i] != 0.0f)
            return (int) i;
    return -1;
}

// Peak absolute value over the half-open range [from, to); an empty range gives 0.
float peak (const std::vector<float>& signal, size_t from, size_t to)
{
    float result = 0.0f;
    for (auto i = from; i < to; ++i)
        result = std::max (result, std::abs (signal[i]));
    return result;
}
} // namespace

TEST (GatedReverb, PreDelayLineHoldsElevenHundredthsOfASecondPlusFourSamples)
{
    // Each expected length is 0.11 * rate + 4: 0.11 * 44100 = 4851 gives 4855, 48000 gives 5280 +
    // 4 = 5284, and 8000 gives 884.
    const std::pair<double, int> cases[] = { { 44100.0, 4855 }, { 48000.0, 5284 }, { 8000.0, 884 } };
    for (const auto& [rate, length] : cases)
    {
        GatedReverb reverb;
        reverb.prepare (rate);
        EXPECT_EQ (reverb.getPreDelayLength(), length) << rate;
    }
}

TEST (GatedReverb, PreDelayAndHoldInSamples)
{
    struct Case
    {
        double rate;
        float preDelayMs;
        float gate;
        int preDelay;
        int hold;
    };
    // Pre-delay is ms / 1000 * rate, so 100 ms at 44100 Hz is 4410 and 8 ms at 48000 Hz is 384; a
    // negative time gives 0. The hold figures match rate * 0.05 * 20^gate: gate 0 gives 2205 or
    // 2400, gate 1 gives 44100, and gate 0.5 at 48000 Hz gives 2400 * 4.472 = 10733.
    const Case cases[] = {
        { 44100.0, 0.0f,   0.0f,  0,    2205 },
        { 44100.0, 100.0f, 1.0f,  4410, 44100 },
        { 48000.0, 8.0f,   0.0f,  384,  2400 },
        { 48000.0, 8.0f,   0.99f, 384,  46583 },
        { 48000.0, -5.0f,  0.5f,  0,    10733 },
    };
    for (const auto& c : cases)
    {
        GatedReverb reverb;
        reverb.prepare (c.rate);
        const auto settings = settingsWith (c.gate, c.preDelayMs);
        EXPECT_EQ (reverb.getPreDelaySamples (settings), c.preDelay) << c.rate << " " << c.preDelayMs;
        EXPECT_EQ (reverb.getHoldSamples (settings), c.hold) << c.rate << " " << c.gate;
    }
}

TEST (GatedReverb, PreDelayPostponesTheWholeOutput)
{
    const auto input = impulseAt (0, 12000);
    GatedReverb direct, delayed;
    direct.prepare (44100.0);
    delayed.prepare (44100.0);
    // Gate 1 keeps the output open, so only the pre-delay differs between the two renders.
    const auto directStart = firstNonZero (render (direct, input, settingsWith (1.0f, 0.0f)));
    const auto delayedStart = firstNonZero (render (delayed, input, settingsWith (1.0f, 100.0f)));
    ASSERT_GE (directStart, 0);
    EXPECT_EQ (delayedStart - directStart, 4410);
}

TEST (GatedReverb, GateHoldsAfterTheLastLoudSampleThenReleases)
{
    GatedReverb reverb;
    reverb.prepare (48000.0);
    const auto settings = settingsWith (0.0f);
    const auto hitLength = 100;

    // The last loud sample starts a hold of 2400 samples, itself included.
    render (reverb, std::vector<float> (hitLength, 0.2f), settings);
    // 2399 quiet samples after the last loud one end exactly at the 2400-sample hold window, so
    // the envelope is still fully open.
    render (reverb, std::vector<float> (2399, 0.0f), settings);
    const auto held = reverb.getGateEnvelope();
    EXPECT_NEAR (held, 1.0f, 1e-5f);

    render (reverb, std::vector<float> (hitLength, 0.0f), settings);
    // After the hold the envelope falls by a factor of 0.996 per sample, so 100 samples leave
    // about 0.67 of the held value.
    EXPECT_NEAR (reverb.getGateEnvelope(), held * std::pow (0.996f, (float) hitLength), 1e-5f);
}

TEST (GatedReverb, ClosedGateCutsTheTailThatAnOpenGateKeeps)
{
    const auto input = impulseAt (0, 24000);
    // Gate 0 holds for only 2400 samples, so by samples 20000 to 24000 its tail must be gone; the
    // larger gates must still let the tail through in that window.
    const std::pair<float, bool> cases[] = { { 0.0f, false }, { 0.9f, true }, { 0.995f, true }, { 1.0f, true } };
    for (const auto& [gate, tailAudible] : cases)
    {
        GatedReverb reverb;
        reverb.prepare (48000.0);
        const auto output = render (reverb, input, settingsWith (gate));
        const auto tail = peak (output, 20000, 24000);
        if (tailAudible)
            EXPECT_GT (tail, 1e-4f) << gate;
        else
            EXPECT_LT (tail, 1e-9f) << gate;
    }
}

TEST (GatedReverb, QuietSendOpensOnlyAGateThatDoesNotWork)
{
    // |L| + |R| = 0.008 stays below the threshold.
    const std::vector<float> quiet (4800, 0.004f);
    // Gate 0.995 opens even for input below the threshold while 0.99 does not, so the boundary
    // lies between them.
    const std::pair<float, bool> cases[] = { { 0.0f, false }, { 0.99f, false }, { 0.995f, true } };
    for (const auto& [gate, opens] : cases)
    {
        GatedReverb reverb;
        reverb.prepare (48000.0);
        const auto output = render (reverb, quiet, settingsWith (gate));
        if (opens)
        {
            EXPECT_GT (reverb.getGateEnvelope(), 0.99f) << gate;
            EXPECT_GT (peak (output, 0, output.size()), 0.0f) << gate;
        }
        else
        {
            EXPECT_EQ (reverb.getGateEnvelope(), 0.0f) << gate;
            EXPECT_EQ (peak (output, 0, output.size()), 0.0f) << gate;
        }
    }
}

TEST (GatedReverb, BlockSizeDoesNotChangeTheOutput)
{
    std::vector<float> input (12000, 0.0f);
    for (size_t i = 0; i < 300; ++i)
        input[i] = std::sin ((float) i * 0.3f) * 0.5f;
    // A 300-sample burst followed by silence makes the gate open, hold and release across many
    // block boundaries.
    const auto settings = settingsWith (0.2f, 12.0f);

    GatedReverb whole, pieces;
    whole.prepare (44100.0);
    pieces.prepare (44100.0);
    // The comparison is exact: one 12000-sample block against 120 blocks of 100 samples.
    EXPECT_EQ (render (whole, input, settings, 12000), render (pieces, input, settings, 100));
}

TEST (GatedReverb, PrepareResetsEverythingButTheToneState)
{
    GatedReverb reverb;
    reverb.prepare (48000.0);
    const auto settings = settingsWith (1.0f, 50.0f);
    render (reverb, impulseAt (0, 6000), settings);

    const auto toneBefore = reverb.getToneState();
    ASSERT_NE (toneBefore[0], 0.0f);
    // A second prepare at the same rate must leave the tone state untouched but close the gate.
    reverb.prepare (48000.0);
    EXPECT_EQ (reverb.getToneState(), toneBefore);
    EXPECT_EQ (reverb.getGateEnvelope(), 0.0f);

    // Neither the pre-delay line nor the reverb remembers the hit: only the tone state decays.
    const auto after = render (reverb, std::vector<float> (24000, 0.0f), settings);
    // The first 1000 samples are skipped to let the leftover tone state fade; past that, the
    // output must be effectively zero.
    EXPECT_LT (peak (after, 1000, after.size()), 1e-30f);
}

TEST (GatedReverb, BeforePrepareOutputsSilence)
{
    GatedReverb reverb;
    // Even with the gate fully open and a constant 0.5 input, an unprepared reverb must output
    // exact zeros.
    const auto output = render (reverb, std::vector<float> (1024, 0.5f), settingsWith (1.0f));
    EXPECT_EQ (peak (output, 0, output.size()), 0.0f);
}

TEST (GatedReverb, NonFiniteInputCountsAsSilence)
{
    auto input = impulseAt (300, 9000);
    const auto settings = settingsWith (0.3f, 5.0f);
    GatedReverb clean;
    clean.prepare (48000.0);
    const auto reference = render (clean, input, settings);

    // Both poisoned samples come before the impulse at 300, so equality with the clean render
    // shows they left no trace in any state.
    input[10] = std::numeric_limits<float>::quiet_NaN();
    input[20] = -std::numeric_limits<float>::infinity();
    GatedReverb poisoned;
    poisoned.prepare (48000.0);
    EXPECT_EQ (render (poisoned, input, settings), reference);
}

TEST (GatedReverb, OverflowingStateStartsAgainFromSilence)
{
    const auto settings = settingsWith (1.0f, 10.0f);
    GatedReverb reverb;
    reverb.prepare (48000.0);
    // One second of float max drives every stage to overflow, yet every output sample and the tone
    // state must stay finite.
    const auto blast = render (reverb, std::vector<float> (48000, std::numeric_limits<float>::max()), settings);
    for (size_t i = 0; i < blast.size(); ++i)
        ASSERT_TRUE (std::isfinite (blast[i])) << i;
    ASSERT_TRUE (std::isfinite (reverb.getToneState()[0]));

    // After the blast is flushed, a hit sounds as it does in an instance that never saw one.
    GatedReverb fresh;
    fresh.prepare (48000.0);
    // Both instances render the same second of silence before the hit, so they have processed the
    // same number of samples when it arrives.
    render (fresh, std::vector<float> (48000, 0.0f), settings);
    render (reverb, std::vector<float> (48000, 0.0f), settings);
    const auto hit = impulseAt (0, 9600);
    EXPECT_EQ (render (reverb, hit, settings), render (fresh, hit, settings));
}

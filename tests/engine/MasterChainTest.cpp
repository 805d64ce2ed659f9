/*
 * Tests the master chain stage by stage against closed-form numbers: volume as a tanh of gain
 * times sample, drive keeping 0.7 fixed while lifting small signals, punch at 4:1, grit holding
 * and quantising, tape bending before its low-pass. Other cases check when the EQ rebuilds and
 * runs, its stability at many host rates, what prepare resets, and recovery from non-finite or
 * overflowing input. All audio goes through renderInBlocks, so block edges and carried state are
 * part of every check.
 */
#include "support/BlockRender.h"
#include "engine/MasterChain.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Feeds input through the chain in blocks of blockSize, 512 unless a test needs holds or silence
// to straddle block edges; every block sees the same settings.
std::vector<float> render (MasterChain& chain, const std::vector<float>& input, const MasterChainSettings& settings,
                           int blockSize = 512)
{
    return renderInBlocks (input, blockSize, [&] (juce::AudioBuffer<float>& block, int count)
                           { chain.process (block, count, settings); });
}

// One sample through a freshly prepared 48 kHz chain, so no earlier state affects the result.
float renderOne (const MasterChainSettings& settings, float input)
{
    MasterChain chain;
    chain.prepare (48000.0);
    return render (chain, { input }, settings)[0];
}

std::vector<float> sine (double frequency, double sampleRate, size_t length, float level)
{
    std::vector<float> signal (length);
    for (size_t i = 0; i < length; ++i)
        signal[i] = level * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * (double) i / sampleRate);
    return signal;
}

// Largest magnitude from index from onwards, used to skip a transient; 0 when from is past the
// end.
float peak (const std::vector<float>& signal, size_t from)
{
    float result = 0.0f;
    for (auto i = from; i < signal.size(); ++i)
        result = std::max (result, std::abs (signal[i]));
    return result;
}

// Every stage above its bypass threshold, for tests that need state in all of them.
MasterChainSettings everyStageOn()
{
    MasterChainSettings settings;
    settings.eqLowDb = 6.0f;
    settings.eqMidDb = -3.0f;
    settings.eqHighDb = 12.0f;
    settings.drive = 0.6f;
    settings.punch = 0.7f;
    settings.grit = 0.3f;
    settings.tape = 0.8f;
    settings.volumeDb = -6.0f;
    return settings;
}
} // namespace

TEST (MasterChain, VolumeIsTheTanhOfGainTimesSample)
{
    struct Case
    {
        float volumeDb;
        float input;
        float expected;
    };
    // With default settings only the volume stage acts: tanh (1) = 0.761594, and at -24 dB a gain
    // of 0.0631 turns 0.5 into 0.03155 before the tanh.
    const Case cases[] = {
        { 0.0f,   1.0f,  0.761594f },
        { 0.0f,   0.1f,  0.099668f },
        { 0.0f,   -3.0f, -0.995055f },
        { -24.0f, 0.5f,  0.031537f },   // x 0.0631
        { 6.0f,   0.5f,  0.760598f },   // x 1.995
    };
    for (const auto& c : cases)
    {
        MasterChainSettings settings;
        settings.volumeDb = c.volumeDb;
        EXPECT_NEAR (renderOne (settings, c.input), c.expected, 1e-5f) << c.volumeDb << " dB, " << c.input;
    }

    // A chain that was never prepared still applies the volume stage.
    MasterChain unprepared;
    EXPECT_NEAR (render (unprepared, { 1.0f }, MasterChainSettings {})[0], 0.761594f, 1e-5f);
}

TEST (MasterChain, DriveKeepsPointSevenAndLiftsSmallSignals)
{
    struct Case
    {
        float drive;
        float input;
        float beforeVolume;
    };
    // The factors equal 0.7g / tanh (0.7g) with g = 1 + 2 x drive: at drive 1, g = 3 and 2.1 /
    // tanh (2.1) = 2.164, while 0.7 maps to itself; drive 0.0005 expects no change.
    const Case cases[] = {
        { 0.0005f, 0.01f,  0.01f },
        { 0.002f,  0.001f, 0.001f * 1.15946f }, // about +1.29 dB
        { 1.0f,    0.7f,   0.7f },
        { 1.0f,    0.001f, 0.001f * 2.16394f },
    };
    for (const auto& c : cases)
    {
        MasterChainSettings settings;
        settings.drive = c.drive;
        // atanh undoes the 0 dB volume stage, leaving the value as it was before volume.
        EXPECT_NEAR (std::atanh (renderOne (settings, c.input)) / c.beforeVolume, 1.0f, 2e-4f) << c.drive << ", " << c.input;
    }
}

TEST (MasterChain, PunchCompressesFourToOneAboveItsThreshold)
{
    MasterChainSettings settings;
    settings.punch = 1.0f;
    MasterChain chain;
    chain.prepare (48000.0);
    // One second of steady 0.5 on both channels lets the punch envelope settle.
    const auto output = render (chain, std::vector<float> (48000, 0.5f), settings);

    EXPECT_NEAR (chain.getPunchEnvelope(), 0.5f, 1e-5f);
    // Threshold -26 dB = 0.0501, gain (0.0501 + 0.4499 x 0.25) / 0.5 = 0.3252, make-up 2.2.
    EXPECT_NEAR (output.back(), std::tanh (0.5f * 2.2f * 0.325178f), 1e-5f);

    // A punch of 0.0005 counts as off: the output is exactly the plain tanh and the envelope never
    // leaves 0.
    settings.punch = 0.0005f;
    MasterChain bypassed;
    bypassed.prepare (48000.0);
    EXPECT_EQ (render (bypassed, std::vector<float> (100, 0.5f), settings).back(), std::tanh (0.5f));
    EXPECT_EQ (bypassed.getPunchEnvelope(), 0.0f);
}

TEST (MasterChain, GritHoldsAndQuantises)
{
    // Grit 0.5 holds for 1 + (int) 2.5 = 3 samples and grit 1 for 6; quantiser steps per unit are
    // 2^(14 - 8 x grit), 1024 and 64.
    const std::pair<float, int> cases[] = { { 0.5f, 3 }, { 1.0f, 6 } };
    const std::pair<float, float> steps[] = { { 0.5f, 1024.0f }, { 1.0f, 64.0f } };
    for (size_t c = 0; c < std::size (cases); ++c)
    {
        const auto [grit, hold] = cases[c];
        const auto scale = steps[c].second;
        MasterChainSettings settings;
        settings.grit = grit;

        std::vector<float> ramp (60);
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = 0.0123f * (float) i - 0.3f;

        MasterChain chain;
        chain.prepare (48000.0);
        // Blocks of 4 make hold windows of 3 and 6 cross block edges.
        const auto output = render (chain, ramp, settings, 4);  // holds span blocks
        for (size_t i = 0; i < output.size(); ++i)
        {
            const auto held = std::atanh (output[i]);
            // Each sample equals the first sample of its hold window, which starts at i - i %
            // hold.
            EXPECT_EQ (output[i], output[i - i % (size_t) hold]) << grit << ", sample " << i;
            // Undoing the tanh and scaling by the step count must land on the rounded input at the
            // window's start.
            EXPECT_NEAR (held * scale, std::round (ramp[i - i % (size_t) hold] * scale), 2e-3f) << grit << ", sample " << i;
        }
    }
}

// A hold length that shrinks between blocks below the counter: the first sample after the change takes
// no new value, and the counter then steps on as (counter + 1) modulo the new hold length.
TEST (MasterChain, GritCounterCarriesAcrossAHoldLengthChange)
{
    struct Case
    {
        float gritBefore;   // hold 1 + (int) (5 x grit)
        int samplesBefore;
        float gritAfter;
        int samplesAfter;
        int expectedCounter;
    };
    const Case cases[] = {
        { 1.0f, 5, 0.2f, 1, 0 },   // hold 6 at 5, then hold 2
        { 1.0f, 5, 0.2f, 4, 1 },
        { 1.0f, 4, 0.5f, 3, 1 },   // hold 6 at 4, then hold 3: 2, 0, 1
        { 1.0f, 3, 0.1f, 2, 0 },   // hold 6 at 3, then hold 1
        { 0.6f, 3, 1.0f, 4, 1 },   // hold 4 at 3, then hold 6: 4, 5, 0, 1
    };
    for (const auto& c : cases)
    {
        std::vector<float> ramp ((size_t) (c.samplesBefore + c.samplesAfter));
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = 0.05f * (float) i + 0.1f;

        MasterChain chain;
        chain.prepare (48000.0);
        MasterChainSettings settings;
        settings.grit = c.gritBefore;
        // The first render leaves the counter at samplesBefore modulo the first hold, 5 for hold
        // 6.
        const auto before = render (chain, { ramp.begin(), ramp.begin() + c.samplesBefore }, settings);
        settings.grit = c.gritAfter;
        const auto after = render (chain, { ramp.begin() + c.samplesBefore, ramp.end() }, settings);

        // The counter is not at 0 when the hold changes, so the first sample after it repeats the
        // last held value.
        EXPECT_EQ (after[0], before.back()) << c.gritBefore << " to " << c.gritAfter << " after " << c.samplesBefore;
        EXPECT_EQ (chain.getGritHoldCounter(), c.expectedCounter) << c.gritBefore << " to " << c.gritAfter << " after "
                                                                  << c.samplesBefore;
    }
}

TEST (MasterChain, TapeBendsAndLimitsBeforeItsLowPass)
{
    // With tape 1 the bend is x - 0.18x^3: 2 gives 0.56, 0.5 gives 0.4775, and 3 gives -1.86,
    // clamped to -1.5.
    const std::pair<float, float> cases[] = { { 2.0f, 0.56f }, { 3.0f, -1.5f }, { 0.5f, 0.4775f } };
    for (const auto& [input, saturated] : cases)
    {
        MasterChainSettings settings;
        settings.tape = 1.0f;
        MasterChain chain;
        chain.prepare (48000.0);
        // 2000 samples of constant input let the low-pass settle on the bent value before the
        // final tanh.
        const auto output = render (chain, std::vector<float> (2000, input), settings);
        EXPECT_NEAR (output.back(), std::tanh (saturated), 1e-5f) << input;
    }
}

TEST (MasterChain, EqRebuildsOnlyForMovesAboveAHundredthOfADecibel)
{
    MasterChain chain;
    chain.prepare (48000.0);
    MasterChainSettings settings;
    // Pairs of requested gain and expected cached gain: 3.008 is 0.008 from 3.0 and keeps it, 3.02
    // is 0.02 away and rebuilds, 3.011 is 0.009 from 3.02 and keeps it.
    const std::pair<float, float> moves[] = { { 3.0f, 3.0f }, { 3.008f, 3.0f }, { 3.02f, 3.02f }, { 3.011f, 3.02f } };
    for (const auto& [gain, built] : moves)
    {
        settings.eqLowDb = gain;
        render (chain, { 0.1f }, settings);
        EXPECT_EQ (chain.getEqGainCache()[0], built) << gain;
    }

    // A block of no samples (hosts send them to pass parameter changes) builds as well.
    settings.eqLowDb = 5.0f;
    juce::AudioBuffer<float> empty (2, 0);
    chain.process (empty, 0, settings);
    EXPECT_EQ (chain.getEqGainCache()[0], 5.0f);
}

TEST (MasterChain, EqRunsOnlyWhenABandLeavesZero)
{
    // A 1 kHz sine sits at the mid band's frequency, where a mid gain shows.
    const auto input = sine (1000.0, 48000.0, 480, 0.3f);
    MasterChain withoutEq;
    withoutEq.prepare (48000.0);
    const auto flat = render (withoutEq, input, MasterChainSettings {});

    // 0.005 dB is within 0.01 dB of flat, so the EQ is skipped and the output is identical; 0.02
    // dB switches it on.
    const std::pair<float, bool> cases[] = { { 0.005f, false }, { 0.02f, true } };
    for (const auto& [midGain, runs] : cases)
    {
        MasterChainSettings settings;
        settings.eqMidDb = midGain;
        MasterChain chain;
        chain.prepare (48000.0);
        const auto output = render (chain, input, settings);
        EXPECT_EQ (output != flat, runs) << midGain;
    }
}

TEST (MasterChain, LowShelfLiftsTheLowBand)
{
    // One second of 40 Hz; the peak over the second half skips the filters' settling.
    const auto bass = sine (40.0, 48000.0, 48000, 0.1f);
    MasterChainSettings settings;
    // At -24 dB the final tanh is nearly linear, so the ratio of peaks reflects the shelf alone.
    settings.volumeDb = -24.0f;
    MasterChain flatChain, boostedChain;
    flatChain.prepare (48000.0);
    boostedChain.prepare (48000.0);
    const auto flat = peak (render (flatChain, bass, settings), 24000);
    settings.eqLowDb = 12.0f;
    const auto boosted = peak (render (boostedChain, bass, settings), 24000);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (boosted / flat), 11.5f, 0.6f);
}

TEST (MasterChain, EqStaysStableAtEveryHostRate)
{
    juce::Random random (52);
    // At 8, 11.025 and 16 kHz the 8 kHz high shelf lies at or above Nyquist.
    for (const auto rate : { 8000.0, 11025.0, 16000.0, 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        // Half a second of noise, then half a second of silence in which a stable EQ rings out.
        std::vector<float> input ((size_t) rate, 0.0f);
        for (size_t i = 0; i < input.size() / 2; ++i)
            input[i] = random.nextFloat() - 0.5f;

        for (const auto gain : { 12.0f, -12.0f })
        {
            MasterChainSettings settings;
            settings.eqLowDb = settings.eqMidDb = settings.eqHighDb = gain;
            MasterChain chain;
            chain.prepare (rate);
            const auto output = render (chain, input, settings);
            EXPECT_TRUE (std::all_of (output.begin(), output.end(), [] (float x) { return std::isfinite (x); }))
                << rate << " Hz, " << gain << " dB";
            // The last tenth, deep in the silent half, must have rung down below 1e-4.
            EXPECT_LT (peak (output, output.size() * 9 / 10), 1e-4f) << rate << " Hz, " << gain << " dB";
        }
    }
}

TEST (MasterChain, PrepareResetsEqAndPunchButKeepsGritAndTape)
{
    MasterChain chain;
    chain.prepare (48000.0);
    // Grit 0.3 holds for 1 + (int) 1.5 = 2 samples, so the odd count of 1001 leaves the counter at
    // 1; an even count would leave it at 0.
    render (chain, std::vector<float> (1001, 0.4f), everyStageOn());

    const auto tape = chain.getTapeFilterState();
    const auto held = chain.getGritHeld();
    const auto counter = chain.getGritHoldCounter();
    ASSERT_NE (chain.getPunchEnvelope(), 0.0f);
    ASSERT_NE (counter, 0);

    chain.prepare (44100.0);
    // A cache of -100 dB is more than 0.01 dB from any band gain, so the next block rebuilds every
    // band at the new rate.
    EXPECT_EQ (chain.getEqGainCache(), (std::array<float, 3> { -100.0f, -100.0f, -100.0f }));
    EXPECT_EQ (chain.getPunchEnvelope(), 0.0f);
    EXPECT_EQ (chain.getTapeFilterState(), tape);
    EXPECT_EQ (chain.getGritHeld(), held);
    EXPECT_EQ (chain.getGritHoldCounter(), counter);
}

TEST (MasterChain, NonFiniteInputCountsAsSilence)
{
    auto input = sine (220.0, 48000.0, 4800, 0.5f);
    MasterChain clean;
    clean.prepare (48000.0);
    auto silenced = input;
    // Zeroing the same two samples in the reference makes equality show that NaN and infinity are
    // handled exactly as silence.
    silenced[10] = silenced[20] = 0.0f;
    const auto reference = render (clean, silenced, everyStageOn());

    input[10] = std::numeric_limits<float>::quiet_NaN();
    input[20] = std::numeric_limits<float>::infinity();
    MasterChain poisoned;
    poisoned.prepare (48000.0);
    EXPECT_EQ (render (poisoned, input, everyStageOn()), reference);
}

TEST (MasterChain, OverflowingStateStartsAgainFromSilence)
{
    MasterChain chain;
    chain.prepare (48000.0);
    // Float max through every stage for 4800 samples.
    const auto blast = render (chain, std::vector<float> (4800, std::numeric_limits<float>::max()), everyStageOn());
    EXPECT_TRUE (std::isfinite (chain.getPunchEnvelope()));
    EXPECT_TRUE (std::isfinite (chain.getTapeFilterState()[0]));

    const auto after = render (chain, sine (220.0, 48000.0, 4800, 0.5f), everyStageOn());
    EXPECT_TRUE (std::all_of (after.begin(), after.end(), [] (float x) { return std::isfinite (x); }));
    // Only the second half is checked, giving the chain time to settle after the blast.
    EXPECT_GT (peak (after, 2400), 0.1f);
}

// Silent blocks into a chain at rest skip its stages; the GRIT hold must still move on as if they ran.
TEST (MasterChain, SilenceBeforeSoundRendersAsInOneBlock)
{
    auto input = sine (220.0, 48000.0, 4000, 0.8f);
    // 1003 leading zeros are a multiple of neither the block size of 7 nor the hold of 5, so the
    // counter's position at the first sound depends on the skipped silence being counted.
    input.insert (input.begin(), 1003, 0.0f);
    auto settings = everyStageOn();
    settings.grit = 0.9f;   // a hold of five samples

    MasterChain whole, inSmallBlocks;
    whole.prepare (48000.0);
    inSmallBlocks.prepare (48000.0);
    // Rendering the whole input as one block gives the expected output.
    const auto expected = render (whole, input, settings, (int) input.size());
    const auto actual = render (inSmallBlocks, input, settings, 7);
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (actual[i], expected[i]) << "sample " << i;
}

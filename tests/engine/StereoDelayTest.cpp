/*
 * Tests the stereo delay by preparing it at a sample rate, feeding it impulses in blocks and
 * checking where the echoes land, which side they land on and how much they add up to, read from
 * the rendered buffers. Delay time comes from a tempo division when sync is on and from
 * milliseconds otherwise, clamped to the line. The cases also cover block size, re-preparing,
 * calls before prepare, and input that is non-finite or overflowing. The helpers build settings,
 * render a whole impulse response, and find the first echo and the area of each echo.
 */
#include "engine/StereoDelay.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace
{
// Division indices as the delay reads them: 0 is a half note, 2 a quarter, 3 a dotted eighth and 7
// a sixteenth, so at 120 BPM and 48 kHz these give 48000, 24000, 18000 and 6000 samples.
constexpr int eighthDotted = 3;
constexpr int half = 0;
constexpr int quarter = 2;
constexpr int sixteenth = 7;

StereoDelaySettings syncedSettings (int division, bool pingPong, float feedback)
{
    StereoDelaySettings settings;
    settings.sync = true;
    settings.division = division;
    settings.pingPong = pingPong;
    settings.feedback = feedback;
    // Tone 1.0 is the brightest setting, so the filter leaves each echo's area and timing nearly
    // untouched and the window sums below come out close to the plain gains.
    settings.tone = 1.0f;
    return settings;
}

// Runs an impulse of (left, right) at sample 0 through a freshly prepared delay in blocks.
juce::AudioBuffer<float> renderImpulse (double sampleRate, int length, const StereoDelaySettings& settings,
                                        double tempo, float left = 1.0f, float right = 1.0f, int blockSize = 512)
{
    StereoDelay delay;
    delay.prepare (sampleRate);
    // The impulse is written into the output buffer, and each block is copied out of it, processed
    // in place and copied back, so the result is the full response.
    juce::AudioBuffer<float> output (2, length);
    output.clear();
    output.setSample (0, 0, left);
    output.setSample (1, 0, right);

    juce::AudioBuffer<float> block (2, blockSize);
    for (int start = 0; start < length; start += blockSize)
    {
        // The last block is shorter when length is not a multiple of blockSize, for example 30000
        // in blocks of 37 ends with a block of 30000 − 810 × 37 = 30 samples.
        const auto count = std::min (blockSize, length - start);
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, output, channel, start, count);
        delay.process (block, count, settings, tempo);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, count);
    }
    return output;
}

// Returns -1 when the channel is silent throughout, which the ping-pong test uses to show that the
// right side never sounds.
int firstNonZero (const juce::AudioBuffer<float>& buffer, int channel)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (buffer.getSample (channel, i) != 0.0f)
            return i;
    return -1;
}

double windowSum (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    // Summing in double keeps rounding small over windows of thousands of samples, so a tolerance
    // of 1e-4 is enough.
    double sum = 0.0;
    for (int i = start; i < start + length; ++i)
        sum += buffer.getSample (channel, i);
    return sum;
}
} // namespace

TEST (StereoDelay, LineHoldsFourPointOneSecondsPlusFourSamples)
{
    // Each length is the rate times 4.1 seconds plus four samples, for example 8000 × 4.1 + 4 =
    // 32804.
    const std::pair<double, int> cases[] = { { 44100.0, 180813 }, { 48000.0, 196803 }, { 8000.0, 32804 } };
    for (const auto& [rate, length] : cases)
    {
        StereoDelay delay;
        delay.prepare (rate);
        EXPECT_EQ (delay.getLineLength(), length) << rate;
    }
}

TEST (StereoDelay, DelayTimeFollowsTempoDivisionOrMilliseconds)
{
    struct Case
    {
        const char* label;
        double rate;
        bool sync;
        int division;
        float timeMs;
        double tempo;
        int expected;
    };
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto infinity = std::numeric_limits<double>::infinity();
    // Worked values: a quarter at 120 BPM is 0.5 s, or 24000 samples at 48 kHz; a half at 30 BPM
    // is 4 s, or 192000; 196802 is one less than the 48 kHz line length. A negative tempo gives
    // 144000, which is a quarter at 20 BPM. Division 9 gives a sixteenth and -1 gives a half, so
    // the index is clamped to 0 through 7. At 44.1 kHz, 1 ms is 44.1 samples and gives 44, and 0
    // ms still gives one sample.
    const Case cases[] = {
        { "1/8 dotted at 120",        48000.0, true,  eighthDotted, 0.0f,    120.0,    18000 },
        { "1/2 at 30 fits the line",  48000.0, true,  half,         0.0f,    30.0,     192000 },
        { "1/2 at 20 is limited",     48000.0, true,  half,         0.0f,    20.0,     196802 },
        { "10 BPM counts as 20",      48000.0, true,  half,         0.0f,    10.0,     196802 },
        { "negative tempo",           48000.0, true,  quarter,      0.0f,    -5.0,     144000 },
        { "NaN tempo counts as 120",  48000.0, true,  quarter,      0.0f,    nan,      24000 },
        { "Inf tempo counts as 120",  48000.0, true,  quarter,      0.0f,    infinity, 24000 },
        { "division above 7",         48000.0, true,  9,            0.0f,    120.0,    6000 },
        { "division below 0",         48000.0, true,  -1,           0.0f,    120.0,    48000 },
        { "free 1 ms",                44100.0, false, sixteenth,    1.0f,    120.0,    44 },
        { "free 2000 ms",             48000.0, false, sixteenth,    2000.0f, 120.0,    96000 },
        { "free ignores the tempo",   48000.0, false, sixteenth,    100.0f,  nan,      4800 },
        { "free 0 ms is one sample",  48000.0, false, sixteenth,    0.0f,    120.0,    1 },
    };
    for (const auto& c : cases)
    {
        StereoDelay delay;
        delay.prepare (c.rate);
        StereoDelaySettings settings;
        settings.sync = c.sync;
        settings.division = c.division;
        settings.timeMs = c.timeMs;
        EXPECT_EQ (delay.getDelaySamples (settings, c.tempo), c.expected) << c.label;
    }
}

TEST (StereoDelay, PingPongSendsTheFirstEchoLeftThenCrossesSides)
{
    const auto output = renderImpulse (48000.0, 60000, syncedSettings (eighthDotted, true, 0.5f), 120.0);

    // A dotted eighth at 120 BPM is 18000 samples, so the first echo is on the left and the second
    // on the right, one delay later.
    EXPECT_EQ (firstNonZero (output, 0), 18000);
    EXPECT_EQ (firstNonZero (output, 1), 36000);
    // The summed input enters at 0.7; the tone filter keeps the area of each echo.
    EXPECT_NEAR (windowSum (output, 0, 18000, 18000), 1.4, 1e-4);
    EXPECT_NEAR (windowSum (output, 1, 36000, 18000), 0.7, 1e-4);
    // The window is only 6000 samples because the render stops at 60000. With feedback 0.5 the
    // third echo has area 0.35.
    EXPECT_NEAR (windowSum (output, 0, 54000, 6000), 0.35, 1e-4);
}

TEST (StereoDelay, PingPongWithoutFeedbackEchoesOnceOnTheLeft)
{
    const auto output = renderImpulse (48000.0, 40000, syncedSettings (eighthDotted, true, 0.0f), 120.0, 1.0f, 0.5f);

    EXPECT_EQ (firstNonZero (output, 0), 18000);
    EXPECT_EQ (firstNonZero (output, 1), -1);
    // Inputs 1.0 and 0.5 sum to 1.5, and at 0.7 that gives one left echo of area 1.05.
    EXPECT_NEAR (windowSum (output, 0, 0, 40000), 0.7 * 1.5, 1e-4);
}

TEST (StereoDelay, StraightRepeatsDieAwayByTheFeedback)
{
    constexpr int delay = 4800;
    for (const auto feedback : { 0.0f, 0.5f, 0.95f })
    {
        auto settings = syncedSettings (sixteenth, false, feedback);
        settings.sync = false;
        settings.timeMs = 100.0f;
        const auto output = renderImpulse (48000.0, 4 * delay, settings, 120.0);

        EXPECT_EQ (firstNonZero (output, 0), delay) << feedback;
        for (int echo = 1; echo <= 3; ++echo)
        {
            // For echo n the area is feedback to the power n − 1. std::pow gives 1 for 0 to the
            // power 0, so even with no feedback the first echo has area 1 and the later ones have
            // none.
            const auto expected = std::pow ((double) feedback, echo - 1);
            EXPECT_NEAR (windowSum (output, 0, echo * delay, delay), expected, 1e-4) << feedback << " echo " << echo;
        }
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (0, i), output.getSample (1, i)) << "centred input, sample " << i;
    }
}

TEST (StereoDelay, BlockSizeDoesNotChangeTheOutput)
{
    const auto settings = syncedSettings (sixteenth, true, 0.7f);
    // One block of 30000 against blocks of 37 at an uneven tempo. The output must match exactly,
    // so no state may depend on where the blocks split.
    const auto whole = renderImpulse (44100.0, 30000, settings, 133.0, 0.8f, -0.3f, 30000);
    const auto pieces = renderImpulse (44100.0, 30000, settings, 133.0, 0.8f, -0.3f, 37);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < whole.getNumSamples(); ++i)
            ASSERT_EQ (whole.getSample (channel, i), pieces.getSample (channel, i)) << channel << ", " << i;
}

TEST (StereoDelay, PrepareClearsTheLineButKeepsTheToneState)
{
    StereoDelay delay;
    delay.prepare (48000.0);
    auto settings = syncedSettings (sixteenth, false, 0.5f);
    settings.tone = 0.0f;

    juce::AudioBuffer<float> block (2, 6001);
    block.clear();
    block.setSample (0, 0, 1.0f);
    block.setSample (1, 0, 1.0f);
    // The sixteenth delay is 6000 samples, so processing 6001 samples lets exactly one sample of
    // the echo pass the tone filter, leaving its state non-zero.
    delay.process (block, 6001, settings, 120.0);  // stops just inside the first echo

    const auto toneBefore = delay.getToneState();
    ASSERT_NE (toneBefore[0], 0.0f);
    delay.prepare (48000.0);
    EXPECT_EQ (delay.getToneState(), toneBefore);

    // Without feedback, only what the line still held could sound again.
    settings.feedback = 0.0f;
    juce::AudioBuffer<float> after (2, 20000);
    after.clear();
    delay.process (after, 20000, settings, 120.0);
    // The first sample still rings from the kept tone state, and after that the cleared line gives
    // next to nothing.
    EXPECT_NE (after.getSample (0, 0), 0.0f);                        // the tone state still decays
    EXPECT_LT (after.getMagnitude (0, 1000, 19000), 1e-30f);          // but nothing repeats
}

TEST (StereoDelay, BeforePrepareOutputsSilence)
{
    StereoDelay delay;
    juce::AudioBuffer<float> block (2, 256);
    for (int i = 0; i < 256; ++i)
        block.setSample (0, i, 0.5f);
    delay.process (block, 256, StereoDelaySettings {}, 120.0);
    EXPECT_EQ (block.getMagnitude (0, 256), 0.0f);
    // An unprepared delay reports the one-sample minimum.
    EXPECT_EQ (delay.getDelaySamples (StereoDelaySettings {}, 120.0), 1);
}

TEST (StereoDelay, NonFiniteInputCountsAsSilence)
{
    auto settings = syncedSettings (sixteenth, true, 0.6f);
    // The reference renders in blocks of 512 while this one renders in a single block. The two may
    // be compared because the block-size test shows that splitting does not change the output.
    const auto reference = renderImpulse (48000.0, 20000, settings, 120.0);

    StereoDelay delay;
    delay.prepare (48000.0);
    juce::AudioBuffer<float> block (2, 20000);
    block.clear();
    block.setSample (0, 0, 1.0f);
    block.setSample (1, 0, 1.0f);
    // A NaN on the left and an infinity on the right must leave the output exactly as if those
    // samples were zero.
    block.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    block.setSample (1, 20, std::numeric_limits<float>::infinity());
    delay.process (block, 20000, settings, 120.0);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 20000; ++i)
            ASSERT_EQ (block.getSample (channel, i), reference.getSample (channel, i)) << channel << ", " << i;
}

TEST (StereoDelay, OverflowingStateStartsAgainFromSilence)
{
    StereoDelay delay;
    delay.prepare (48000.0);
    auto settings = syncedSettings (sixteenth, false, 0.95f);
    settings.sync = false;
    settings.timeMs = 1.0f;

    juce::AudioBuffer<float> block (2, 512);
    for (int round = 0; round < 20; ++round)
    {
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), 3.0e38f, 512);
        delay.process (block, 512, settings, 120.0);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (block.getSample (channel, i))) << round << ", " << i;
    }
    EXPECT_TRUE (std::isfinite (delay.getToneState()[0]));

    // Once the input is sane again, a hit gets its usual echo.
    settings.feedback = 0.0f;
    block.clear();
    // One block of silence runs first. Then a left impulse must give its single echo at 48
    // samples, which is 1 ms at 48 kHz, with area about 1.
    delay.process (block, 512, settings, 120.0);
    block.clear();
    block.setSample (0, 0, 1.0f);
    delay.process (block, 512, settings, 120.0);
    EXPECT_NEAR (windowSum (block, 0, 48, 48), 1.0, 1e-3);
}

TEST (StereoDelay, AnEchoStartsWithOneStepOfTheToneFilterInSinglePrecision)
{
    for (const auto tone : { 0.0f, 0.5f, 0.75f })
    {
        auto settings = syncedSettings (sixteenth, false, 0.0f);
        settings.sync = false;
        settings.timeMs = 10.0f;
        settings.tone = tone;
        const auto output = renderImpulse (44100.0, 1000, settings, 120.0);

        // The echo arrives at 441 samples, which is 10 ms at 44.1 kHz. Its first sample is the
        // tone filter's coefficient times the input of 1, from cutoffs of 1200 × 12^tone Hz, which
        // are 1200, about 4157 and about 7737 Hz. EXPECT_EQ checks the coefficient bit for bit in
        // single precision.
        const auto k = 1.0f - std::exp (-juce::MathConstants<float>::twoPi * 1200.0f * std::pow (12.0f, tone) / 44100.0f);
        EXPECT_EQ (output.getSample (0, 441), k) << tone;
    }
}

#include "engine/ReverbCore.h"

#include <gtest/gtest.h>
#include <vector>

// While it is awake the reverb is JUCE's reverb, sample for sample: with settings that glide from
// block to block (its smoothed gains moving) and settings that hold, in blocks of odd sizes, and with
// the input differing between the channels so that a swapped channel or line shows.
TEST (ReverbCore, RunsJuceReverbArithmeticExactlyAsSettingsGlide)
{
    constexpr double sampleRate = 48000.0;
    ReverbCore core;
    juce::Reverb reference;
    core.setSampleRate (sampleRate);
    reference.setSampleRate (sampleRate);

    juce::Random random (3);
    const int blockSizes[] = { 1, 37, 512, 64, 300 };
    const float roomSizes[] = { 0.5f, 0.9f, 0.9f, 0.2f, 0.2f };
    std::vector<float> left (512), right (512), expectedLeft (512), expectedRight (512);

    for (int round = 0; round < 40; ++round)
    {
        const auto block = (size_t) round % std::size (blockSizes);
        juce::Reverb::Parameters parameters;
        parameters.roomSize = roomSizes[block];
        parameters.damping = 0.1f * (float) (round % 7);
        parameters.wetLevel = 0.8f;
        parameters.dryLevel = round % 2 == 0 ? 0.0f : 0.3f;
        parameters.width = 0.7f;
        core.setParameters (parameters);
        reference.setParameters (parameters);

        const int count = blockSizes[block];
        for (int i = 0; i < count; ++i)
        {
            left[(size_t) i] = expectedLeft[(size_t) i] = random.nextFloat() - 0.5f;
            right[(size_t) i] = expectedRight[(size_t) i] = 0.3f * (random.nextFloat() - 0.5f);
        }
        core.processStereo (left.data(), right.data(), count);
        reference.processStereo (expectedLeft.data(), expectedRight.data(), count);

        for (size_t i = 0; i < (size_t) count; ++i)
        {
            ASSERT_EQ (left[i], expectedLeft[i]) << "round " << round << ", sample " << i;
            ASSERT_EQ (right[i], expectedRight[i]) << "round " << round << ", sample " << i;
        }
    }
}

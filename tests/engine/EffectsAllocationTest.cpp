/*
 * Checks that the gated reverb, stereo delay and master chain make no heap allocation inside
 * process once they are prepared, while every control changes from block to block. A first scoped
 * counter must see the allocation made by building a buffer, so the final zero means nothing was
 * allocated, not that the counter was blind.
 */
#include "engine/GatedReverb.h"
#include "engine/MasterChain.h"
#include "engine/StereoDelay.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

TEST (EffectsAllocation, ProcessingAllocatesNothingWhileEveryControlMoves)
{
    constexpr int blockSize = 256;
    GatedReverb reverb;
    StereoDelay delay;
    MasterChain chain;
    reverb.prepare (48000.0);
    delay.prepare (48000.0);
    chain.prepare (48000.0);
    juce::AudioBuffer<float> buffer (2, blockSize);

    {
        const ScopedAllocationCount counter;
        juce::AudioBuffer<float> probe (2, blockSize);
        ASSERT_GT (counter.getCount(), 0) << "the counter must see JUCE's allocations";
    }

    const ScopedAllocationCount counter;
    for (int block = 0; block < 200; ++block)
    {
        // position runs from 0 to 0.995 over the 200 blocks, sweeping size, gate, pre-delay, EQ
        // and the four saturation controls across nearly their whole range.
        const auto position = (float) block / 200.0f;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, i % 64 == 0 ? 0.8f : 0.0f);

        GatedReverbSettings reverbSettings;
        reverbSettings.size = position;
        reverbSettings.gate = position;
        reverbSettings.preDelayMs = 100.0f * position;
        reverb.process (buffer, blockSize, reverbSettings);

        StereoDelaySettings delaySettings;
        // sync, division and pingPong change on periods of 2, 8 and 3 blocks, and the last
        // argument of the delay's process rises by one each block, so many combinations are met.
        delaySettings.sync = block % 2 == 0;
        delaySettings.division = block % 8;
        delaySettings.pingPong = block % 3 == 0;
        delay.process (buffer, blockSize, delaySettings, 90.0 + block);

        // The first block after prepare builds every band; later ones move them all.
        MasterChainSettings masterSettings;
        masterSettings.eqLowDb = -12.0f + 24.0f * position;
        masterSettings.eqMidDb = 12.0f - 24.0f * position;
        masterSettings.eqHighDb = block % 2 == 0 ? 6.0f : -6.0f;
        masterSettings.drive = masterSettings.punch = masterSettings.grit = masterSettings.tape = position;
        chain.process (buffer, blockSize, masterSettings);
    }
    EXPECT_EQ (counter.getCount(), 0);
}

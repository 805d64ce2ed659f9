#include "support/HostRunner.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock renderedMain (int blockSize, const juce::File& folder)
{
    const auto run = runHost ({ "render", "BUNDLE", "--out", folder.getFullPathName(), "--pattern", "beat",
                                "--seconds", "3", "--block", juce::String (blockSize), "--set", "KICK_REV=0.4",
                                "--set", "SNARE_DLY=0.3", "--set", "GRIT=0.2" });
    EXPECT_EQ (run.exitCode, 0) << run.errors;
    // A figure is always reported; it may be 0 where the thread clock ticks coarsely (15.6 ms on Windows).
    EXPECT_GE ((double) run.json.getProperty ("cpuPerAudioSecond", -1.0), 0.0);
    juce::MemoryBlock audio;
    folder.getChildFile ("Main.wav").loadFileAsData (audio);
    return audio;
}
} // namespace

// The render times stretches of blocks in a staging buffer between file writes: whatever the block
// size, including sizes that do not divide a stretch and a final short block, the file is the same.
TEST (HostRender, TheSameAudioAtEveryBlockSizeAndACostReported)
{
    const auto reference = renderedMain (512, currentTestHome().getChildFile ("512"));
    ASSERT_GT (reference.getSize(), (size_t) 3 * 48000 * 2 * 4);

    for (const int blockSize : { 64, 100, 4096, 20000 })
    {
        const auto audio = renderedMain (blockSize, currentTestHome().getChildFile (juce::String (blockSize)));
        EXPECT_TRUE (audio == reference) << "block size " << blockSize;
    }
}

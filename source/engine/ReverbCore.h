#pragma once

#include "engine/DelayRing.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <array>
#include <vector>

// The reverb inside the gated reverb: JUCE's Reverb (the classic eight parallel combs and four
// series all-passes per channel, with its tunings, smoothing and arithmetic), which in addition
// falls asleep once its input has stopped and every value it holds is below sleepBelow, and then
// costs nothing until input arrives again. Falling asleep clears what little it held, so it wakes
// exactly as a freshly reset reverb; the decisions fall on fixed samples, whatever the block size.
//
// The sixteen combs (eight per channel) run side by side in one ring, so a sample's writes are four
// vector stores and their filters four vector operations, lane for lane the arithmetic of one comb
// alone; the eight all-passes share a ring too, which spares every delay line its own wrap test.
// Each ring alternates left and right lines, so the two channels' sums and all-pass chains run side
// by side in two lanes, each in its own order of operations.
class ReverbCore
{
public:
    static constexpr float sleepBelow = 1.0e-7f;   // its output then stays below -100 dBFS

    ReverbCore();

    void setParameters (const juce::Reverb::Parameters& parameters) noexcept;
    void setSampleRate (double sampleRate);
    void reset() noexcept;
    void processStereo (float* left, float* right, int numSamples) noexcept;
    bool isAsleep() const noexcept { return asleep; }

private:
    static constexpr int numCombs = 8, numAllPasses = 4;

    bool everythingBelowSleepLevel() const noexcept;
    void advanceSmoothing (int numSamples) noexcept;
    int processRun (float* left, float* right, int numSamples) noexcept;

    float gain = 0.015f;
    DelayRing<2 * numCombs> combs;                    // left, right, left, right, ...
    std::array<float, 2 * numCombs> combLast {};      // the combs' damping filters
    DelayRing<2 * numAllPasses> allPasses;
    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;
    int quietSamples = 0;
    bool asleep = true;
};

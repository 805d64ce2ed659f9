#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <array>
#include <vector>

// The reverb inside the gated reverb: JUCE's Reverb (the classic eight parallel combs and four
// series all-passes per channel, with its tunings, smoothing and arithmetic), which in addition
// falls asleep once its input has stopped and every value it holds is below sleepBelow, and then
// costs nothing until input arrives again. Falling asleep clears what little it held, so it wakes
// exactly as a freshly reset reverb; the decisions fall on fixed samples, whatever the block size.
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
    struct Delay
    {
        std::vector<float> buffer;
        int index = 0;
        float last = 0.0f;   // the combs' damping filter
    };

    static constexpr int numCombs = 8, numAllPasses = 4;

    bool everythingBelowSleepLevel() const noexcept;
    void advanceSmoothing (int numSamples) noexcept;

    float gain = 0.015f;
    std::array<std::array<Delay, numCombs>, 2> combs;
    std::array<std::array<Delay, numAllPasses>, 2> allPasses;
    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;
    int longestDelay = 0;
    int quietSamples = 0;
    bool asleep = true;
};

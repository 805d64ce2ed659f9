#pragma once

#include "processor/VantrelAudioProcessor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Arbitrary bytes into one of the plug-in's entry points for outside input. The fuzzers (FuzzMain.cpp)
// and the replay of the inputs they once broke (FuzzRegressionTest.cpp) run the same functions, on a
// processor whose user library lies in the current HOME.
struct FuzzTarget
{
    const char* name;   // also the name of its fuzzer, seed corpus folder and regression folder
    void (*run) (VantrelAudioProcessor& processor, const std::uint8_t* data, std::size_t size);
};

const std::vector<FuzzTarget>& getFuzzTargets();
const FuzzTarget* findFuzzTarget (const juce::String& name);

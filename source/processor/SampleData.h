#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// One drum sample. Created whole, then shared as std::shared_ptr<const SampleData> and never changed.
struct SampleData
{
    std::vector<float> samples;
    double sampleRate = 44100.0;
    juce::String name;
    juce::String encoded;
};

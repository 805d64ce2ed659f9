#pragma once

#include <juce_core/juce_core.h>
#include <utility>
#include <vector>

// One of the kits built into the plug-in: 206 (parameter ID, plain value) pairs, every kit
// parameter except DLY_MS, which a factory kit leaves at its default.
struct FactoryKit
{
    const char* name;
    const char* genre;
    std::vector<std::pair<juce::String, float>> values;
};

// The twelve factory kits, built on first use and never changed; safe to read from any thread.
const std::vector<FactoryKit>& getFactoryKits();

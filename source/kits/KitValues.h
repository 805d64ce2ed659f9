#pragma once

#include <juce_core/juce_core.h>
#include <map>

// A kit's settings: parameter ID to plain (not normalised) value, in ascending ID order.
using KitValues = std::map<juce::String, float>;

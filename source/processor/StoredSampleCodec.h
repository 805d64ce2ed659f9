#pragma once

#include "processor/SampleData.h"

#include <memory>
#include <vector>

// The stored form of a drum sample: Base64 (standard alphabet) of a 16-bit mono FLAC stream.
juce::String encodeSampleAsFlac (const std::vector<float>& samples, double sampleRate);

// Empty when the text does not yield an acceptable sample; the result keeps the text it came from.
std::shared_ptr<const SampleData> decodeStoredSample (const juce::String& name, const juce::String& encoded);

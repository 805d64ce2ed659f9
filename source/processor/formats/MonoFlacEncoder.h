#pragma once

#include <juce_core/juce_core.h>
#include <optional>
#include <vector>

// Encodes mono audio as a 16-bit FLAC stream through libFLAC, with the settings, the quantisation and
// the stream layout of JUCE's FLAC writer (quality index 0: libFLAC's default level), so that wherever
// that writer takes the rate the bytes are the same. Unlike that writer it does not keep to FLAC's
// streamable subset, which refuses rates above 65,535 Hz that are no multiple of 10 and all from
// 655,360 Hz: it takes every rate that a stream can state, 1 to 1,048,575 Hz (the fraction dropped).
// Nothing for a rate outside that range or when libFLAC fails.
std::optional<juce::MemoryBlock> encodeMonoFlac (const std::vector<float>& samples, double sampleRate);

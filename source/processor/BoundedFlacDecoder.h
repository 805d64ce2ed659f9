#pragma once

#include <cstddef>
#include <optional>
#include <vector>

struct DecodedFlac
{
    std::vector<float> firstChannel;
    double sampleRate = 0.0;
};

// Decodes a FLAC stream held in memory and keeps its first channel, scaled as JUCE's readers scale
// fixed-point audio. Gives nothing when the bytes hold no FLAC stream, no frames, or more frames than
// maxSeconds at the stream's rate. The bound is applied to the header's claim before anything is
// allocated and again while decoding, since a header may leave the length unknown or understate it.
std::optional<DecodedFlac> decodeFlacFirstChannel (const void* data, std::size_t numBytes, double maxSeconds);

#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>
#include <optional>
#include <vector>

// Which audio of a FLAC stream to keep: its first channel, or the average of all its channels.
enum class FlacChannels
{
    first,
    average
};

struct DecodedFlac
{
    std::vector<float> samples;   // at most maxSeconds of audio; zeros where the stream ends before its length
    double sampleRate = 0.0;
    // The stream's length in frames: its header's count or, where the header leaves that open, the
    // frames decoded, counted no further than one frame past maxSeconds.
    std::uint64_t length = 0;
};

// Decodes a FLAC stream through libFLAC, scaled as JUCE's readers scale fixed-point audio, and never
// further than one frame past maxSeconds at the stream's rate: a header may leave the length open or
// understate it, and a small file of constant frames can hold hours of audio (JUCE's reader decodes
// a stream of open length whole just to count it). Nothing is allocated beyond maxSeconds of one
// channel. Gives nothing when the input holds no FLAC stream.
std::optional<DecodedFlac> decodeBoundedFlac (juce::InputStream& input, double maxSeconds, FlacChannels channels);

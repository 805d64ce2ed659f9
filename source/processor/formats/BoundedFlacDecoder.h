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
    // The frames the stream really holds, counted no further than its length or one frame past
    // maxSeconds: a header may claim more than follows it.
    std::uint64_t framesHeld = 0;
};

// Decodes a FLAC stream through libFLAC, scaled as JUCE's readers scale fixed-point audio, and never
// further than one frame past maxSeconds at the stream's rate: a header may leave the length open or
// understate it, and a small file of constant frames can hold hours of audio (JUCE's reader decodes
// a stream of open length whole just to count it). Nor does it read further into the input than those
// frames can take, whatever follows them (libFLAC would search gigabytes of junk for a frame). Nothing
// is allocated beyond maxSeconds of one channel. Gives nothing when the input holds no FLAC stream, or
// when its metadata runs on past the room that one block of the largest size takes.
std::optional<DecodedFlac> decodeBoundedFlac (juce::InputStream& input, double maxSeconds, FlacChannels channels);

#pragma once

#include "processor/SampleData.h"

#include <memory>
#include <vector>

// A stored sample lasts at most this long at its stream's rate (room above the 3-second import limit;
// a longer one is refused whole, never cut). A FLAC stream states its rate in 20 bits.
inline constexpr double maxStoredSampleSeconds = 3.5;
inline constexpr double maxStoredSampleRate = 1048575.0;
inline constexpr juce::int64 maxStoredSampleFrames = (juce::int64) (maxStoredSampleSeconds * maxStoredSampleRate);

// The most text that encodeSampleAsFlac gives for this many frames. FLAC stores noise verbatim, 2 bytes
// a frame, plus frame headers and checksums (well under 1 percent) and the stream's header; Base64
// turns every 3 bytes into 4 characters.
constexpr juce::int64 maxEncodedSampleTextBytes (juce::int64 frames)
{
    const auto flacBytes = frames * 2 + frames / 100 + 65536;
    return (flacBytes + 2) / 3 * 4;
}

// A sample is named after its file, and a file name holds at most 255 characters (255 bytes or UTF-16
// units): a longer stored name is cut to that.
inline constexpr int maxStoredSampleNameCharacters = 255;

// The stored form of a drum sample: Base64 (standard alphabet) of a 16-bit mono FLAC stream at the
// whole-hertz part of the rate. Every rate that a stream can state is taken (see encodeMonoFlac), so
// that any sample decodeStoredSample gives can be encoded again; empty for any other rate.
juce::String encodeSampleAsFlac (const std::vector<float>& samples, double sampleRate);

// Empty when the text does not yield an acceptable sample. The result keeps the name (up to
// maxStoredSampleNameCharacters) and the text it came from, so that saving it again writes the very
// same text, unless that text is longer than the plug-in's own encoding of its audio can be (a stream
// with large metadata, or of more than 16 bits): then it holds that encoding, and the audio that
// encoding gives back, as an imported sample does.
std::shared_ptr<const SampleData> decodeStoredSample (const juce::String& name, const juce::String& encoded);

#pragma once

#include "processor/StoredSampleCodec.h"

#include <juce_audio_formats/juce_audio_formats.h>

// Stored sample texts that are no output of the plug-in's own encoding, but valid FLAC streams that a
// kit or sound file may carry.

// A FLAC stream of the audio at the given depth, as Base64.
inline juce::String storedFlacText (const std::vector<float>& audio, double rate, int bitsPerSample)
{
    juce::MemoryBlock bytes;
    {
        auto stream = std::make_unique<juce::MemoryOutputStream> (bytes, false);
        juce::FlacAudioFormat flac;
        std::unique_ptr<juce::AudioFormatWriter> writer (flac.createWriterFor (stream.get(), rate, 1, bitsPerSample, {}, 0));
        if (writer == nullptr)
            return {};
        stream.release();
        const float* const channels[] = { audio.data() };
        writer->writeFromFloatArrays (channels, 1, (int) audio.size());
    }
    return juce::Base64::toBase64 (bytes.getData(), bytes.getSize());
}

// The plug-in's own text of the audio with a padding block of the given size (at most 16 MiB - 1)
// after the stream info, which JUCE's writer puts first and not last.
inline juce::String storedTextWithPadding (const std::vector<float>& audio, double rate, juce::uint32 paddingBytes)
{
    constexpr size_t streamInfoEnd = 42;
    juce::MemoryOutputStream flac;
    juce::Base64::convertFromBase64 (flac, encodeSampleAsFlac (audio, rate));
    if (flac.getDataSize() < streamInfoEnd)
        return {};

    juce::MemoryOutputStream padded;
    padded.write (flac.getData(), streamInfoEnd);
    padded.writeByte (1);   // a padding block, not the last
    for (int shift = 16; shift >= 0; shift -= 8)
        padded.writeByte ((char) (paddingBytes >> shift));
    padded.writeRepeatedByte (0, paddingBytes);
    padded.write (static_cast<const char*> (flac.getData()) + streamInfoEnd, flac.getDataSize() - streamInfoEnd);
    return juce::Base64::toBase64 (padded.getData(), padded.getDataSize());
}

#include "processor/formats/MonoFlacEncoder.h"

#include <FLAC/stream_encoder.h>
#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>

namespace
{
constexpr unsigned bitsPerSample = 16;
// The audio goes to libFLAC in pieces of this many frames, as JUCE's writer hands it over (the stream
// does not depend on it).
constexpr std::size_t framesPerPiece = 4096;

// A float as JUCE's writers take it to 16 bits: to 32-bit full scale first (held to it at and beyond
// +-1, rounded as roundToInt rounds), then the low 16 bits dropped.
FLAC__int32 toSixteenBits (float value)
{
    const double sample = value;
    const auto full = sample <= -1.0 ? std::numeric_limits<int>::min()
                    : sample >= 1.0  ? std::numeric_limits<int>::max()
                                     : juce::roundToInt (std::numeric_limits<int>::max() * sample);
    return full >> (32 - bitsPerSample);
}

FLAC__StreamEncoderWriteStatus write (const FLAC__StreamEncoder*, const FLAC__byte buffer[], std::size_t bytes,
                                      std::uint32_t, std::uint32_t, void* client)
{
    return static_cast<juce::MemoryOutputStream*> (client)->write (buffer, bytes)
               ? FLAC__STREAM_ENCODER_WRITE_STATUS_OK
               : FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
}

// libFLAC goes back to the stream info at the end to fill in the length, frame sizes and checksum.
FLAC__StreamEncoderSeekStatus seek (const FLAC__StreamEncoder*, FLAC__uint64 offset, void* client)
{
    return static_cast<juce::MemoryOutputStream*> (client)->setPosition ((juce::int64) offset)
               ? FLAC__STREAM_ENCODER_SEEK_STATUS_OK
               : FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
}

FLAC__StreamEncoderTellStatus tell (const FLAC__StreamEncoder*, FLAC__uint64* offset, void* client)
{
    *offset = (FLAC__uint64) static_cast<juce::MemoryOutputStream*> (client)->getPosition();
    return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
}
} // namespace

std::optional<juce::MemoryBlock> encodeMonoFlac (const std::vector<float>& samples, double sampleRate)
{
    if (! (sampleRate >= 1.0 && sampleRate < FLAC__MAX_SAMPLE_RATE + 1.0))
        return {};

    const std::unique_ptr<FLAC__StreamEncoder, decltype (&FLAC__stream_encoder_delete)>
        encoder (FLAC__stream_encoder_new(), &FLAC__stream_encoder_delete);

    if (encoder == nullptr)
        return {};

    // The settings of JUCE's writer for one channel of 16 bits, but for the subset.
    auto* flac = encoder.get();
    FLAC__stream_encoder_set_streamable_subset (flac, false);
    FLAC__stream_encoder_set_do_mid_side_stereo (flac, false);
    FLAC__stream_encoder_set_loose_mid_side_stereo (flac, false);
    FLAC__stream_encoder_set_channels (flac, 1);
    FLAC__stream_encoder_set_bits_per_sample (flac, bitsPerSample);
    FLAC__stream_encoder_set_sample_rate (flac, (std::uint32_t) sampleRate);
    FLAC__stream_encoder_set_blocksize (flac, 0);
    FLAC__stream_encoder_set_do_escape_coding (flac, true);

    juce::MemoryOutputStream output;

    if (FLAC__stream_encoder_init_stream (flac, write, seek, tell, nullptr, &output) != FLAC__STREAM_ENCODER_INIT_STATUS_OK)
        return {};

    std::vector<FLAC__int32> piece;
    piece.reserve (framesPerPiece);

    for (std::size_t start = 0; start < samples.size(); start += framesPerPiece)
    {
        const auto end = std::min (samples.size(), start + framesPerPiece);
        piece.clear();
        std::transform (samples.begin() + (std::ptrdiff_t) start, samples.begin() + (std::ptrdiff_t) end,
                        std::back_inserter (piece), toSixteenBits);
        const FLAC__int32* const channels[] = { piece.data() };

        if (! FLAC__stream_encoder_process (flac, channels, (std::uint32_t) piece.size()))
            return {};
    }

    if (! FLAC__stream_encoder_finish (flac))
        return {};

    return output.getMemoryBlock();
}

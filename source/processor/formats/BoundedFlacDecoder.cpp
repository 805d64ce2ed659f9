#include "processor/formats/BoundedFlacDecoder.h"

#include <FLAC/stream_decoder.h>
#include <algorithm>
#include <memory>

namespace
{
constexpr float fixedToFloat = 1.0f / static_cast<float> (0x7fffffff);

// Metadata blocks besides the stream info (pictures, padding) are skipped by reading them; this is room
// for one of the largest size (16 MiB) and then some.
constexpr std::uint64_t maxMetadataBytes = (1u << 24) + (1u << 20);
// The largest block a frame can hold: the frame that crosses the limit may run this far past it.
constexpr std::uint64_t maxBlockFrames = 65535;
// A frame of audio takes at most its samples verbatim (32 bits, 33 in a side channel: 5 bytes each) and
// its share of a block's frame header, subframe headers and checksum: under 4 bytes, as every block but
// a stream's last holds 16 frames at least. The slack covers the decoder's read-ahead.
constexpr std::uint64_t maxBytesPerSample = 5;
constexpr std::uint64_t maxFrameOverheadBytes = 4;
constexpr std::uint64_t readAheadSlack = 1u << 16;

std::uint64_t maxBytesForFrames (std::uint64_t frames, unsigned channels)
{
    return (frames + maxBlockFrames) * (channels * maxBytesPerSample + maxFrameOverheadBytes) + readAheadSlack;
}

class BoundedFlacDecode
{
public:
    BoundedFlacDecode (juce::InputStream& in, double maxSeconds, FlacChannels use)
        : input (in), seconds (maxSeconds), channelUse (use)
    {
    }

    std::optional<DecodedFlac> run()
    {
        const std::unique_ptr<FLAC__StreamDecoder, decltype (&FLAC__stream_decoder_delete)>
            decoder (FLAC__stream_decoder_new(), &FLAC__stream_decoder_delete);

        if (decoder == nullptr
            || FLAC__stream_decoder_init_stream (decoder.get(), read, nullptr, nullptr, nullptr, nullptr,
                                                 write, metadata, error, this)
                   != FLAC__STREAM_DECODER_INIT_STATUS_OK)
            return {};

        FLAC__stream_decoder_process_until_end_of_metadata (decoder.get());

        if (! hasStreamInfo || byteLimitReached)
            return {};

        // A header's count decides the length; past the limit no frame is needed to know that.
        framesWanted = claimedFrames > 0 ? std::min (claimedFrames, frameLimit + 1) : frameLimit + 1;
        byteLimit = bytesRead + maxBytesForFrames (framesWanted, channelCount);
        result.samples.reserve ((std::size_t) std::min (framesWanted, frameLimit));

        if (framesDecoded < framesWanted)
            FLAC__stream_decoder_process_until_end_of_stream (decoder.get());

        result.length = claimedFrames > 0 ? claimedFrames : framesDecoded;
        result.framesHeld = framesDecoded;
        result.samples.resize ((std::size_t) std::min (result.length, frameLimit), 0.0f);
        return std::move (result);
    }

private:
    static FLAC__StreamDecoderReadStatus read (const FLAC__StreamDecoder*, FLAC__byte buffer[], std::size_t* numBytes,
                                               void* client)
    {
        auto& self = *static_cast<BoundedFlacDecode*> (client);
        const auto allowed = self.byteLimit - self.bytesRead;
        self.byteLimitReached = allowed == 0;
        const auto count = self.input.read (buffer, (int) std::min ({ (std::uint64_t) *numBytes, (std::uint64_t) 1 << 20, allowed }));
        *numBytes = (std::size_t) std::max (count, 0);
        self.bytesRead += *numBytes;

        return *numBytes == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                              : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
    }

    static void metadata (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* client)
    {
        auto& self = *static_cast<BoundedFlacDecode*> (client);

        if (block->type != FLAC__METADATA_TYPE_STREAMINFO || self.hasStreamInfo)
            return;

        const auto& info = block->data.stream_info;
        self.hasStreamInfo = true;
        self.result.sampleRate = info.sample_rate;
        self.claimedFrames = info.total_samples;
        self.channelCount = info.channels;
        self.frameLimit = (std::uint64_t) ((double) info.sample_rate * self.seconds);
    }

    // Keeps frames up to the limit and counts them up to the frames wanted, then stops the decoder.
    static FLAC__StreamDecoderWriteStatus write (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                 const FLAC__int32* const channels[], void* client)
    {
        auto& self = *static_cast<BoundedFlacDecode*> (client);
        const auto bits = frame->header.bits_per_sample;
        const auto numChannels = self.channelUse == FlacChannels::first ? 1u : frame->header.channels;

        if (! self.hasStreamInfo || bits == 0 || bits > 32 || numChannels == 0)
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;

        const auto shift = 32u - bits;
        auto toFloat = [shift] (FLAC__int32 value)
        {
            return (float) (FLAC__int32) ((FLAC__uint32) value << shift) * fixedToFloat;
        };
        const auto blockSize = (std::uint64_t) frame->header.blocksize;
        const auto kept = std::min (blockSize, self.frameLimit - std::min (self.framesDecoded, self.frameLimit));

        for (std::uint64_t i = 0; i < kept; ++i)
        {
            // The average as JUCE's import forms it: each channel divided by the count, added in order.
            float sum = 0.0f;
            for (unsigned channel = 0; channel < numChannels; ++channel)
                sum += toFloat (channels[channel][i]) / (float) numChannels;
            self.result.samples.push_back (sum);
        }

        self.framesDecoded = std::min (self.framesDecoded + blockSize, self.framesWanted);
        return self.framesDecoded < self.framesWanted ? FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE
                                                      : FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }

    // Damaged frames are skipped as JUCE's reader skips them; the frame count decides acceptance.
    static void error (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

    juce::InputStream& input;
    const double seconds;
    const FlacChannels channelUse;

    bool hasStreamInfo = false;
    std::uint64_t claimedFrames = 0;
    std::uint64_t frameLimit = 0;
    std::uint64_t framesWanted = 0;
    std::uint64_t framesDecoded = 0;
    unsigned channelCount = 0;
    std::uint64_t bytesRead = 0;
    std::uint64_t byteLimit = maxMetadataBytes;
    bool byteLimitReached = false;
    DecodedFlac result;
};
} // namespace

std::optional<DecodedFlac> decodeBoundedFlac (juce::InputStream& input, double maxSeconds, FlacChannels channels)
{
    return BoundedFlacDecode (input, maxSeconds, channels).run();
}

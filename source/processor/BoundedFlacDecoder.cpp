#include "processor/BoundedFlacDecoder.h"

#include <FLAC/stream_decoder.h>
#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
constexpr float fixedToFloat = 1.0f / static_cast<float> (0x7fffffff);

class MemoryFlacDecode
{
public:
    MemoryFlacDecode (const void* data, std::size_t numBytes, double maxSeconds)
        : bytes (static_cast<const FLAC__byte*> (data)), size (numBytes), seconds (maxSeconds)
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

        if (! hasStreamInfo || claimedFrames > frameLimit)
            return {};

        frames.reserve ((std::size_t) claimedFrames);
        FLAC__stream_decoder_process_until_end_of_stream (decoder.get());

        if (tooLong)
            return {};

        // A stream that ends before its header's count reads as silence after its last frame.
        if (claimedFrames > 0)
            frames.resize ((std::size_t) claimedFrames, 0.0f);

        if (frames.empty())
            return {};

        return DecodedFlac { std::move (frames), (double) sampleRate };
    }

private:
    static FLAC__StreamDecoderReadStatus read (const FLAC__StreamDecoder*, FLAC__byte buffer[], std::size_t* numBytes,
                                               void* client)
    {
        auto& self = *static_cast<MemoryFlacDecode*> (client);
        const auto count = std::min (*numBytes, self.size - self.position);
        *numBytes = count;

        if (count == 0)
            return FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;

        std::memcpy (buffer, self.bytes + self.position, count);
        self.position += count;
        return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
    }

    static void metadata (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* client)
    {
        auto& self = *static_cast<MemoryFlacDecode*> (client);

        if (block->type != FLAC__METADATA_TYPE_STREAMINFO || self.hasStreamInfo)
            return;

        const auto& info = block->data.stream_info;
        self.hasStreamInfo = true;
        self.sampleRate = info.sample_rate;
        self.claimedFrames = info.total_samples;
        self.frameLimit = (FLAC__uint64) ((double) info.sample_rate * self.seconds);
    }

    // Keeps channel 0 until the header's count is reached; a header that leaves the count unknown
    // (0) is held to the limit while decoding.
    static FLAC__StreamDecoderWriteStatus write (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                 const FLAC__int32* const channels[], void* client)
    {
        auto& self = *static_cast<MemoryFlacDecode*> (client);
        const auto bits = frame->header.bits_per_sample;

        if (! self.hasStreamInfo || bits == 0 || bits > 32)
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;

        const auto wanted = self.claimedFrames > 0 ? self.claimedFrames : self.frameLimit + 1;
        const auto shift = 32u - bits;

        for (unsigned i = 0; i < frame->header.blocksize && self.frames.size() < wanted; ++i)
        {
            const auto fixed = (FLAC__int32) ((FLAC__uint32) channels[0][i] << shift);
            self.frames.push_back ((float) fixed * fixedToFloat);
        }

        if (self.claimedFrames == 0 && self.frames.size() > self.frameLimit)
        {
            self.tooLong = true;
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
        }

        return self.frames.size() < wanted ? FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE
                                           : FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }

    // Damaged frames are skipped as JUCE's reader skips them; the frame count decides acceptance.
    static void error (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

    const FLAC__byte* bytes;
    std::size_t size;
    std::size_t position = 0;
    double seconds;

    bool hasStreamInfo = false;
    unsigned sampleRate = 0;
    FLAC__uint64 claimedFrames = 0;
    FLAC__uint64 frameLimit = 0;
    bool tooLong = false;
    std::vector<float> frames;
};
} // namespace

std::optional<DecodedFlac> decodeFlacFirstChannel (const void* data, std::size_t numBytes, double maxSeconds)
{
    return MemoryFlacDecode (data, numBytes, maxSeconds).run();
}

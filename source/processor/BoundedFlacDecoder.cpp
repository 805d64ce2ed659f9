/*
 * Decodes a FLAC stream into one channel of floats, with memory and work bounded by a time limit.
 * run sets up libFLAC with this object as the client of every callback. metadata takes the rate,
 * the header's frame count and the frame limit from STREAMINFO. write converts each frame, keeps
 * samples up to the limit and aborts once enough frames are counted. read feeds bytes from the
 * juce::InputStream.
 */
#include "processor/BoundedFlacDecoder.h"

#include <FLAC/stream_decoder.h>
#include <algorithm>
#include <memory>

namespace
{
// Divides by the largest 32-bit value, so samples shifted to fill 32 bits come out near -1 to 1.
constexpr float fixedToFloat = 1.0f / static_cast<float> (0x7fffffff);

class BoundedFlacDecode
{
public:
    BoundedFlacDecode (juce::InputStream& in, double maxSeconds, FlacChannels use)
        : input (in), seconds (maxSeconds), channelUse (use)
    {
    }

    std::optional<DecodedFlac> run()
    {
        // The decoder is deleted on every return path.
        const std::unique_ptr<FLAC__StreamDecoder, decltype (&FLAC__stream_decoder_delete)>
            decoder (FLAC__stream_decoder_new(), &FLAC__stream_decoder_delete);

        if (decoder == nullptr
            || FLAC__stream_decoder_init_stream (decoder.get(), read, nullptr, nullptr, nullptr, nullptr,
                                                 write, metadata, error, this)
                   != FLAC__STREAM_DECODER_INIT_STATUS_OK)
            return {};

        // Metadata comes first, so the rate and limit are known before write sees any frame.
        FLAC__stream_decoder_process_until_end_of_metadata (decoder.get());

        // Without STREAMINFO there is no rate to bound the decoding by, so nothing is given.
        if (! hasStreamInfo)
            return {};

        // A header's count decides the length; past the limit no frame is needed to know that.
        framesWanted = claimedFrames > 0 ? std::min (claimedFrames, frameLimit + 1) : frameLimit + 1;
        // At most frameLimit floats are reserved, even when the header claims far more frames.
        result.samples.reserve ((std::size_t) std::min (framesWanted, frameLimit));

        if (framesDecoded < framesWanted)
            FLAC__stream_decoder_process_until_end_of_stream (decoder.get());

        // At 44100 Hz with 2 seconds, frameLimit is 88200. A header of 5000 gives a length of
        // 5000. An open header on a stream ending after 3000 frames gives 3000, and on an endless
        // stream decoding stops with 88201, just past the limit.
        result.length = claimedFrames > 0 ? claimedFrames : framesDecoded;
        // Pads with zeros where the stream ends short of its header's count, and trims a last
        // block that ran past that count.
        result.samples.resize ((std::size_t) std::min (result.length, frameLimit), 0.0f);
        return std::move (result);
    }

private:
    static FLAC__StreamDecoderReadStatus read (const FLAC__StreamDecoder*, FLAC__byte buffer[], std::size_t* numBytes,
                                               void* client)
    {
        auto& self = *static_cast<BoundedFlacDecode*> (client);
        // At most 1 MiB is read per call, so the count fits an int. A negative count becomes zero,
        // which ends the stream.
        const auto count = self.input.read (buffer, (int) std::min (*numBytes, (std::size_t) 1 << 20));
        *numBytes = (std::size_t) std::max (count, 0);

        return *numBytes == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                              : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
    }

    static void metadata (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* client)
    {
        auto& self = *static_cast<BoundedFlacDecode*> (client);

        // Only the first STREAMINFO counts, so a later block cannot change the rate or the limit.
        if (block->type != FLAC__METADATA_TYPE_STREAMINFO || self.hasStreamInfo)
            return;

        const auto& info = block->data.stream_info;
        self.hasStreamInfo = true;
        self.result.sampleRate = info.sample_rate;
        self.claimedFrames = info.total_samples;
        // For example, 48000 Hz and 1.5 seconds give a limit of 72000 frames.
        self.frameLimit = (std::uint64_t) ((double) info.sample_rate * self.seconds);
    }

    // Keeps frames up to the limit and counts them up to the frames wanted, then stops the decoder.
    static FLAC__StreamDecoderWriteStatus write (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                 const FLAC__int32* const channels[], void* client)
    {
        auto& self = *static_cast<BoundedFlacDecode*> (client);
        const auto bits = frame->header.bits_per_sample;
        // With FlacChannels::first only channel 0 is read, and it is divided by 1.
        const auto numChannels = self.channelUse == FlacChannels::first ? 1u : frame->header.channels;

        // A width of 0 or above 32 would make the shift below meaningless, so the decode is
        // aborted.
        if (! self.hasStreamInfo || bits == 0 || bits > 32 || numChannels == 0)
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;

        // Left-aligns each sample at 32 bits. For example, a 16-bit value of 16384 shifts by 16 to
        // 2^30, which scales to about 0.5.
        const auto shift = 32u - bits;
        auto toFloat = [shift] (FLAC__int32 value)
        {
            return (float) (FLAC__int32) ((FLAC__uint32) value << shift) * fixedToFloat;
        };
        const auto blockSize = (std::uint64_t) frame->header.blocksize;
        // Room left under the limit, for example a block of 4096 with 86016 of 88200 frames
        // decoded keeps 2184. Once the limit is reached nothing more is kept, but frames are still
        // counted.
        const auto kept = std::min (blockSize, self.frameLimit - std::min (self.framesDecoded, self.frameLimit));

        for (std::uint64_t i = 0; i < kept; ++i)
        {
            // The average as JUCE's import forms it: each channel divided by the count, added in order.
            float sum = 0.0f;
            for (unsigned channel = 0; channel < numChannels; ++channel)
                sum += toFloat (channels[channel][i]) / (float) numChannels;
            self.result.samples.push_back (sum);
        }

        // The count is capped at framesWanted, and reaching it aborts the decoder. This is how a
        // stream of open or overstated length stops just past the limit.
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
    // Set by run after the metadata and before any further frame is decoded.
    std::uint64_t framesWanted = 0;
    std::uint64_t framesDecoded = 0;
    DecodedFlac result;
};
} // namespace

std::optional<DecodedFlac> decodeBoundedFlac (juce::InputStream& input, double maxSeconds, FlacChannels channels)
{
    // The decoding state lives only for this call.
    return BoundedFlacDecode (input, maxSeconds, channels).run();
}

#include "processor/StoredSampleCodec.h"

#include "processor/BoundedFlacDecoder.h"
#include "processor/OutsideXml.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <limits>

juce::String encodeSampleAsFlac (const std::vector<float>& samples, double sampleRate)
{
    if (samples.size() > (std::size_t) std::numeric_limits<int>::max())
        return {};

    juce::MemoryBlock flacBytes;

    {
        auto stream = std::make_unique<juce::MemoryOutputStream> (flacBytes, false);
        juce::FlacAudioFormat flac;
        const std::unique_ptr<juce::AudioFormatWriter> writer (flac.createWriterFor (stream.get(), sampleRate, 1, 16, {}, 0));

        if (writer == nullptr)
            return {};

        stream.release(); // the writer owns it now and finishes the FLAC stream when destroyed

        const float* const channels[] = { samples.data() };

        if (! writer->writeFromFloatArrays (channels, 1, (int) samples.size()))
            return {};
    }

    return juce::Base64::toBase64 (flacBytes.getData(), flacBytes.getSize());
}

namespace
{
std::shared_ptr<SampleData> decodeText (const juce::String& name, const juce::String& encoded)
{
    if (encoded.isEmpty())
        return {};

    juce::MemoryOutputStream flacBytes;

    if (! juce::Base64::convertFromBase64 (flacBytes, encoded))
        return {};

    juce::MemoryInputStream input (flacBytes.getData(), flacBytes.getDataSize(), false);
    auto audio = decodeBoundedFlac (input, maxStoredSampleSeconds, FlacChannels::first);

    // Fewer samples than the stream's length means it runs past the limit.
    if (! audio || audio->samples.empty() || audio->samples.size() != audio->length)
        return {};

    auto sample = std::make_shared<SampleData>();
    sample->samples = std::move (audio->samples);
    sample->sampleRate = audio->sampleRate;
    sample->name = withCharactersXmlCarries (name).substring (0, maxStoredSampleNameCharacters);
    sample->encoded = encoded;
    return sample;
}
} // namespace

std::shared_ptr<const SampleData> decodeStoredSample (const juce::String& name, const juce::String& encoded)
{
    auto sample = decodeText (name, encoded);

    // Every text that a state or file keeps stays within what the plug-in's own encoding needs, so that
    // the largest of them is known.
    if (sample != nullptr
        && (juce::int64) encoded.getNumBytesAsUTF8() > maxEncodedSampleTextBytes ((juce::int64) sample->samples.size()))
        return decodeText (name, encodeSampleAsFlac (sample->samples, sample->sampleRate));

    return sample;
}

#include "processor/StoredSampleCodec.h"

#include "processor/formats/BoundedFlacDecoder.h"
#include "processor/formats/CarriedText.h"
#include "processor/formats/MonoFlacEncoder.h"

juce::String encodeSampleAsFlac (const std::vector<float>& samples, double sampleRate)
{
    const auto flac = encodeMonoFlac (samples, sampleRate);
    return flac ? juce::Base64::toBase64 (flac->getData(), flac->getSize()) : juce::String();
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

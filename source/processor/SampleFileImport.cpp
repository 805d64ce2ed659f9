#include "processor/SampleFileImport.h"

#include "kits/LibraryFileReader.h"
#include "processor/formats/AudioFileChunks.h"
#include "processor/formats/BoundedFlacDecoder.h"
#include "processor/formats/FileNameBytes.h"
#include "processor/StoredSampleCodec.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const char* const unreadableMessage = "This file could not be read. Use a WAV, AIFF or FLAC file.";
const char* const emptyMessage = "This file is empty.";
const char* const cutMessage = "The file is longer than 3 seconds: only the first 3 seconds are used.";
const char* const notStoredMessage = "This sample could not be stored.";

constexpr double minimumRate = 8000.0;
constexpr double maximumRate = maxImportSampleRate;
constexpr double maximumSeconds = maxImportSeconds;
constexpr double fadeSeconds = 0.02;
constexpr unsigned maximumChannels = 64; // beyond any layout in use (7th-order ambisonics); keeps a read block small
constexpr int framesPerRead = 4096;

// What a file gives an import: the failure message, or its rate, its length in frames as its reader
// counts them, and the average of its channels over its first min(length, 3 seconds) frames.
struct FileAudio
{
    const char* failure = nullptr;
    double sampleRate = 0.0;
    juce::int64 length = 0;
    std::vector<float> mono;
};

FileAudio failed (const char* message)
{
    FileAudio audio;
    audio.failure = message;
    return audio;
}

juce::int64 frameLimit (double rate) { return (juce::int64) (rate * maximumSeconds); }

bool isEmpty (juce::int64 length, double rate) { return length <= 0 || rate < minimumRate; }

struct OpenedFile
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    const juce::AudioFormat* format = nullptr;
};

// The first registered format that claims the file by its extension and can open it, shown only the
// chunks of a WAV or AIFF file that hold its audio.
OpenedFile openFile (juce::AudioFormatManager& formats, const juce::File& file)
{
    for (auto* format : formats)
        if (format->canHandleFile (file))
            if (auto stream = file.createInputStream())
                if (auto audioChunks = showOnlyAudioChunks (std::move (stream)))
                    if (auto* reader = format->createReaderFor (audioChunks.release(), true))
                        return { std::unique_ptr<juce::AudioFormatReader> (reader), format };

    return {};
}

bool isPcmFile (const juce::AudioFormat& format)
{
    return dynamic_cast<const juce::WavAudioFormat*> (&format) != nullptr
        || dynamic_cast<const juce::AiffAudioFormat*> (&format) != nullptr;
}

// JUCE's WAV and AIFF readers convert only these depths; with any other a frame reads as nothing or
// has no size at all. A PCM header is trusted only as far as the file's bytes can hold its frames.
bool pcmHeaderFitsFile (const juce::AudioFormatReader& reader, juce::int64 fileSize)
{
    const auto bits = reader.bitsPerSample;

    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;

    const auto bytesPerFrame = (juce::int64) reader.numChannels * (juce::int64) (bits / 8);
    return reader.lengthInSamples <= fileSize / bytesPerFrame;
}

// A header that makes no sense (no usable depth, channel count or rate, a negative length) is damaged,
// not empty.
bool isUsable (const juce::AudioFormatReader& reader, const juce::AudioFormat& format, juce::int64 fileSize)
{
    return std::isfinite (reader.sampleRate) && reader.sampleRate <= maximumRate && reader.lengthInSamples >= 0
        && reader.numChannels >= 1 && reader.numChannels <= maximumChannels
        && (! isPcmFile (format) || pcmHeaderFitsFile (reader, fileSize));
}

float finiteOrZero (float value) noexcept { return std::isfinite (value) ? value : 0.0f; }

// The average of the channels, read a block at a time so that no buffer grows with the channel count.
std::vector<float> readMonoMix (juce::AudioFormatReader& reader, int numFrames)
{
    const auto channels = (int) reader.numChannels;
    std::vector<float> mono ((std::size_t) numFrames, 0.0f);
    juce::AudioBuffer<float> block (channels, framesPerRead);

    for (int start = 0; start < numFrames; start += framesPerRead)
    {
        const auto count = std::min (framesPerRead, numFrames - start);
        block.clear();
        reader.read (block.getArrayOfWritePointers(), channels, start, count);

        for (int channel = 0; channel < channels; ++channel)
        {
            const auto* input = block.getReadPointer (channel);
            auto* output = mono.data() + start;

            for (int i = 0; i < count; ++i)
                output[i] += finiteOrZero (input[i]) / (float) channels;
        }
    }

    // Huge finite values from a float file can still add up beyond the float range.
    std::transform (mono.begin(), mono.end(), mono.begin(), finiteOrZero);
    return mono;
}

// Any format but FLAC, through JUCE's reader for it; nothing is read before the header has passed.
FileAudio readWithJuce (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    auto opened = openFile (formats, file);

    if (opened.reader == nullptr)
        return failed (unreadableMessage);

    auto& reader = *opened.reader;
    FileAudio audio;
    audio.length = reader.lengthInSamples;
    audio.sampleRate = reader.sampleRate;

    if (! isUsable (reader, *opened.format, file.getSize()))
        return failed (unreadableMessage);

    if (isEmpty (audio.length, audio.sampleRate))
        return failed (emptyMessage);

    audio.mono = readMonoMix (reader, (int) std::min (frameLimit (audio.sampleRate), audio.length));
    return audio;
}

// FLAC through the bounded decoder, which stops one frame past the limit whatever the header says.
FileAudio readFlac (const juce::File& file)
{
    juce::FileInputStream input (file);
    auto decoded = input.openedOk() ? decodeBoundedFlac (input, maximumSeconds, FlacChannels::average)
                                          : std::nullopt;
    if (! decoded)
        return failed (unreadableMessage);

    // The sample holds the frames the file has, whatever more its header claims.
    FileAudio audio;
    audio.sampleRate = decoded->sampleRate;
    audio.length = (juce::int64) std::min ({ decoded->length, decoded->framesHeld,
                                             (std::uint64_t) std::numeric_limits<juce::int64>::max() });

    if (isEmpty (audio.length, audio.sampleRate))
        return failed (emptyMessage);

    if (audio.sampleRate > maximumRate)
        return failed (unreadableMessage);

    audio.mono = std::move (decoded->samples);
    audio.mono.resize ((std::size_t) std::min (audio.length, frameLimit (audio.sampleRate)));
    return audio;
}

// The last frame becomes 0, the one before it 1/F of itself, and so on over F frames.
void fadeOutEnd (std::vector<float>& samples, double sampleRate)
{
    const auto fadeFrames = (int) (sampleRate * fadeSeconds);
    const auto numFrames = (int) samples.size();

    for (int i = 0; i < fadeFrames && i < numFrames; ++i)
        samples[(std::size_t) (numFrames - 1 - i)] *= (float) i / (float) fadeFrames;
}

std::shared_ptr<const SampleData> importSample (const juce::File& file, juce::String& message)
{
    // Only a plain file with content is opened: a pipe named like an audio file would block the
    // read until something writes to it.
    if (! isFileWithContent (file))
    {
        message = unreadableMessage;
        return {};
    }

    auto audio = juce::FlacAudioFormat().canHandleFile (file) ? readFlac (file) : readWithJuce (file);

    if (audio.failure != nullptr)
    {
        message = audio.failure;
        return {};
    }

    if (audio.length > frameLimit (audio.sampleRate))
    {
        fadeOutEnd (audio.mono, audio.sampleRate);
        message = cutMessage;
    }

    // The drum plays what the project and the kit files keep: the stored form's 16-bit values (a float
    // file's peaks beyond full scale held to it) and its whole-hertz rate, not the file's own.
    const auto encoded = encodeSampleAsFlac (audio.mono, audio.sampleRate);
    auto sample = decodeStoredSample (carriedFileStem (file), encoded);

    if (sample == nullptr)
    {
        message = notStoredMessage;
        return {};
    }

    return sample;
}
} // namespace

std::shared_ptr<const SampleData> loadSampleFile (const juce::File& file, juce::String& message)
{
    message.clear();

    try
    {
        return importSample (file, message);
    }
    catch (const std::exception&)
    {
        message = unreadableMessage;
        return {};
    }
}

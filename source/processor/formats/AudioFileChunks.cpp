#include "processor/formats/AudioFileChunks.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Real files carry a few dozen chunks at most before their audio; a walk over more is a crafted file.
constexpr int maxChunksWalked = 1000;
constexpr int containerHeaderSize = 12;

constexpr juce::uint32 fourCC (const char (&name)[5]) noexcept
{
    return (juce::uint32) (juce::uint8) name[0] << 24 | (juce::uint32) (juce::uint8) name[1] << 16
         | (juce::uint32) (juce::uint8) name[2] << 8 | (juce::uint32) (juce::uint8) name[3];
}

juce::int64 readSize (juce::InputStream& in, bool littleEndian)
{
    return (juce::int64) (juce::uint32) (littleEndian ? in.readInt() : in.readIntBigEndian());
}

bool runsPastEnd (juce::int64 position, juce::int64 size, juce::int64 fileSize)
{
    return size > fileSize - position - 8;
}

struct ByteRange
{
    juce::int64 start = 0;
    juce::int64 length = 0;
};

// A container header held in memory followed by byte ranges of the file, read from the file on demand.
class SplicedStream final : public juce::InputStream
{
public:
    SplicedStream (std::unique_ptr<juce::InputStream> file, juce::MemoryBlock containerHeader, std::vector<ByteRange> fileRanges)
        : source (std::move (file)), header (std::move (containerHeader)), ranges (std::move (fileRanges))
    {
        total = (juce::int64) header.getSize();
        for (const auto& range : ranges)
            total += range.length;
    }

    juce::int64 getTotalLength() override { return total; }
    bool isExhausted() override { return position >= total; }
    juce::int64 getPosition() override { return position; }

    bool setPosition (juce::int64 newPosition) override
    {
        position = juce::jlimit ((juce::int64) 0, total, newPosition);
        return true;
    }

    int read (void* destination, int maxBytes) override
    {
        auto* out = static_cast<char*> (destination);
        int done = 0;

        while (done < maxBytes && position < total)
        {
            const auto count = readFromPart (out + done, maxBytes - done);

            if (count <= 0)
                break;

            done += count;
            position += count;
        }

        return done;
    }

private:
    // Reads from the header or the one file range that holds the current position.
    int readFromPart (char* out, int maxBytes)
    {
        const auto headerSize = (juce::int64) header.getSize();

        if (position < headerSize)
        {
            const auto count = (int) std::min ((juce::int64) maxBytes, headerSize - position);
            std::memcpy (out, static_cast<const char*> (header.getData()) + position, (std::size_t) count);
            return count;
        }

        auto partStart = headerSize;

        for (const auto& range : ranges)
        {
            const auto offset = position - partStart;
            partStart += range.length;

            if (offset >= range.length)
                continue;

            const auto count = (int) std::min ((juce::int64) maxBytes, range.length - offset);
            return source->setPosition (range.start + offset) ? source->read (out, count) : 0;
        }

        return 0;
    }

    std::unique_ptr<juce::InputStream> source;
    juce::MemoryBlock header;
    std::vector<ByteRange> ranges;
    juce::int64 total = 0;
    juce::int64 position = 0;
};

juce::MemoryBlock containerHeader (juce::uint32 container, juce::uint32 formType, juce::int64 bodySize)
{
    juce::MemoryOutputStream out;
    out.writeIntBigEndian ((int) container);

    if (container == fourCC ("RF64"))
        out.writeInt (-1); // the true size is in the ds64 chunk
    else if (container == fourCC ("RIFF"))
        out.writeInt ((int) (juce::uint32) std::min (bodySize, (juce::int64) 0xffffffff));
    else
        out.writeIntBigEndian ((int) std::min (bodySize, (juce::int64) 0x7fffffff));

    out.writeIntBigEndian ((int) formType);
    return out.getMemoryBlock();
}
} // namespace

std::unique_ptr<juce::InputStream> showOnlyAudioChunks (std::unique_ptr<juce::InputStream> file)
{
    auto& in = *file;
    const auto fileSize = in.getTotalLength();
    const auto container = (juce::uint32) in.readIntBigEndian();
    const auto isRf64 = container == fourCC ("RF64");
    const auto littleEndian = isRf64 || container == fourCC ("RIFF");

    if (! littleEndian && container != fourCC ("FORM"))
    {
        in.setPosition (0);
        return file;
    }

    const auto formatChunk = littleEndian ? fourCC ("fmt ") : fourCC ("COMM");
    const auto audioData = littleEndian ? fourCC ("data") : fourCC ("SSND");
    // JUCE's AIFF reader takes the FORM size as signed and reads nothing of a "negative" one.
    const auto declaredSize = littleEndian ? readSize (in, true) : (juce::int64) in.readIntBigEndian();
    const auto formType = (juce::uint32) in.readIntBigEndian();
    auto containerEnd = declaredSize + 8;
    juce::int64 position = containerHeaderSize;
    juce::int64 rf64DataSize = 0;
    std::vector<ByteRange> kept;

    // RF64 keeps its true sizes in a ds64 chunk, which must come first.
    if (isRf64)
    {
        in.setPosition (position);
        const auto type = (juce::uint32) in.readIntBigEndian();
        const auto size = readSize (in, true);

        if (type != fourCC ("ds64") || size < 28 || runsPastEnd (position, size, fileSize))
            return {};

        const auto riffSize = in.readInt64();
        rf64DataSize = in.readInt64();
        containerEnd = riffSize < 0 ? fileSize : std::min (riffSize, fileSize) + 8;
        kept.push_back ({ position, 8 + size + (size & 1) });
        position += 8 + size + (size & 1);
    }

    // Chunk headers are read while their start lies inside the container, as JUCE's readers do; a
    // header cut off by the end of the file reads as zeros there and declares nothing.
    const auto walkEnd = std::min (fileSize, containerEnd);
    bool hasFormat = false;
    bool hasAudio = false;

    for (int walked = 0; position < walkEnd && position + 8 <= fileSize && ! (hasFormat && hasAudio); ++walked)
    {
        if (walked == maxChunksWalked)
            return {};

        in.setPosition (position);
        const auto type = (juce::uint32) in.readIntBigEndian();
        auto size = readSize (in, littleEndian);

        // The ds64 size is a 64-bit number of the file's choosing: no more than the file holds counts.
        if (isRf64 && type == audioData && rf64DataSize > 0)
            size = std::min (rf64DataSize, fileSize - position - 8);

        const auto isAudio = type == audioData;
        const auto isFormat = type == formatChunk;

        if (runsPastEnd (position, size, fileSize) && ! isAudio)
            return {};

        if (isAudio || isFormat)
            kept.push_back ({ position, std::min (8 + size + (size & 1), fileSize - position) });

        hasFormat = hasFormat || isFormat;
        hasAudio = hasAudio || isAudio;
        position += 8 + size + (size & 1);
    }

    auto bodySize = (juce::int64) containerHeaderSize - 8;
    for (const auto& range : kept)
        bodySize += range.length;

    return std::make_unique<SplicedStream> (std::move (file), containerHeader (container, formType, bodySize), std::move (kept));
}

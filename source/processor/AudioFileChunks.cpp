#include "processor/AudioFileChunks.h"

#include <algorithm>

namespace
{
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
} // namespace

bool chunksFitInFile (const juce::File& file)
{
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return true;

    const auto fileSize = in.getTotalLength();
    const auto container = (juce::uint32) in.readIntBigEndian();
    const auto isRf64 = container == fourCC ("RF64");
    const auto littleEndian = isRf64 || container == fourCC ("RIFF");

    if (! littleEndian && container != fourCC ("FORM"))
        return true;

    const auto audioData = littleEndian ? fourCC ("data") : fourCC ("SSND");
    auto containerEnd = readSize (in, littleEndian) + 8;
    juce::int64 position = 12;
    juce::int64 rf64DataSize = 0;

    // RF64 keeps its true sizes in a ds64 chunk, which must come first.
    if (isRf64)
    {
        in.setPosition (position);
        const auto type = (juce::uint32) in.readIntBigEndian();
        const auto size = readSize (in, true);

        if (type != fourCC ("ds64") || size < 28 || runsPastEnd (position, size, fileSize))
            return false;

        const auto riffSize = in.readInt64();
        rf64DataSize = in.readInt64();
        containerEnd = riffSize < 0 ? fileSize : std::min (riffSize, fileSize) + 8;
        position += 8 + size + (size & 1);
    }

    // Chunk headers are read while their start lies inside the container, as JUCE's readers do; a
    // header cut off by the end of the file reads as zeros there and declares nothing.
    const auto walkEnd = std::min (fileSize, containerEnd);

    while (position < walkEnd && position + 8 <= fileSize)
    {
        in.setPosition (position);
        const auto type = (juce::uint32) in.readIntBigEndian();
        auto size = readSize (in, littleEndian);

        if (isRf64 && type == audioData && rf64DataSize > 0)
            size = rf64DataSize;

        if (runsPastEnd (position, size, fileSize))
            return type == audioData;

        // JUCE's AIFF reader takes as many markers or comments as such a chunk's count says, wherever
        // they end; each takes 8 bytes at least, so a larger count would have it loop on past the chunk.
        if (! littleEndian && (type == fourCC ("MARK") || type == fourCC ("COMT"))
            && 2 + 8 * (juce::int64) (juce::uint16) in.readShortBigEndian() > size)
            return false;

        position += 8 + size + (size & 1);
    }

    return true;
}

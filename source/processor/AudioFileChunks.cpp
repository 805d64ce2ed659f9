#include "processor/AudioFileChunks.h"

namespace
{
constexpr juce::uint32 fourCC (const char (&name)[5]) noexcept
{
    return (juce::uint32) (juce::uint8) name[0] << 24 | (juce::uint32) (juce::uint8) name[1] << 16
         | (juce::uint32) (juce::uint8) name[2] << 8 | (juce::uint32) (juce::uint8) name[3];
}

struct ChunkLayout
{
    bool littleEndianSizes;
    juce::uint32 audioDataChunk;
};

juce::uint32 readSize (juce::InputStream& in, bool littleEndian)
{
    return (juce::uint32) (littleEndian ? in.readInt() : in.readIntBigEndian());
}
} // namespace

bool chunksFitInFile (const juce::File& file)
{
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return true;

    const auto fileSize = in.getTotalLength();
    const auto container = (juce::uint32) in.readIntBigEndian();

    ChunkLayout layout {};

    if (container == fourCC ("RIFF") || container == fourCC ("RF64"))
        layout = { true, fourCC ("data") };
    else if (container == fourCC ("FORM"))
        layout = { false, fourCC ("SSND") };
    else
        return true;

    // RF64 leaves this size at 0xffffffff; the walk stops at the end of the file in any case.
    const auto containerEnd = (juce::int64) readSize (in, layout.littleEndianSizes) + 8;
    const auto walkEnd = std::min (fileSize, containerEnd);
    juce::int64 position = 12;

    // Chunk headers are read while their start lies inside the container, as JUCE's readers do; a
    // header cut off by the end of the file reads as zeros there and declares nothing.
    while (position < walkEnd && position + 8 <= fileSize)
    {
        in.setPosition (position);
        const auto type = (juce::uint32) in.readIntBigEndian();
        const auto size = (juce::int64) readSize (in, layout.littleEndianSizes);
        const auto end = position + 8 + size;

        if (end > fileSize)
            return type == layout.audioDataChunk;

        position = end + (size & 1);
    }

    return true;
}

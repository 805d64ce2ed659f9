#include "processor/JuceStateTrailer.h"

#include <juce_core/juce_core.h>
#include <cstring>

namespace
{
constexpr const char* trailerMark = "JUCEPrivateData";
constexpr std::size_t sizeFieldBytes = sizeof (juce::uint64);

// JUCE writes one property (the bypass state); room for more in later versions of the client.
constexpr int maxPrivateProperties = 64;

// juce::var's binary markers: an array is the one value that nests.
constexpr int arrayMarker = 7;

// A value as juce::var::readFromStream reads it, taking no more than the data holds.
bool isPlainValue (juce::MemoryInputStream& data)
{
    const auto numBytes = data.readCompressedInt();
    if (numBytes <= 0)
        return numBytes == 0;

    if ((juce::int64) numBytes > data.getNumBytesRemaining() || data.readByte() == arrayMarker)
        return false;

    return data.setPosition (data.getPosition() + numBytes - 1);
}
} // namespace

bool isReadableJuceStateTrailer (const void* block, std::size_t blockSize)
{
    const auto markBytes = std::strlen (trailerMark);
    if (block == nullptr || blockSize < markBytes + 2 * sizeFieldBytes)
        return false;

    const auto* bytes = static_cast<const char*> (block);
    juce::uint64 privateSize;
    std::memcpy (&privateSize, bytes + blockSize - markBytes - sizeFieldBytes, sizeFieldBytes);
    privateSize = juce::ByteOrder::swapIfBigEndian (privateSize);

    // The zero word, the data and the size field all lie within the block.
    const auto room = blockSize - markBytes - 2 * sizeFieldBytes;
    if (privateSize > room)
        return false;

    if (privateSize == 0)
        return true;

    juce::MemoryInputStream data (bytes + blockSize - markBytes - sizeFieldBytes - privateSize, (std::size_t) privateSize, false);
    data.readString();   // the tree's type

    const auto numProperties = data.readCompressedInt();
    if (numProperties < 0 || numProperties > maxPrivateProperties)
        return false;

    for (int i = 0; i < numProperties; ++i)
    {
        data.readString();
        if (! isPlainValue (data))
            return false;
    }

    return data.readCompressedInt() == 0;   // no children
}

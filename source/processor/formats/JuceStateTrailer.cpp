#include "processor/formats/JuceStateTrailer.h"

#include <juce_core/juce_core.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace
{
constexpr std::string_view trailerMark ("JUCEPrivateData");
constexpr std::string_view bypassProperty ("Bypass");
constexpr std::size_t sizeFieldBytes = sizeof (juce::uint64);
constexpr std::size_t zeroWordBytes = sizeof (juce::uint64);

// juce::var's binary markers of the values that can hold a flag.
enum Marker : std::uint8_t { intMarker = 1, trueMarker = 2, falseMarker = 3, doubleMarker = 4, int64Marker = 6 };

// Reads JUCE's binary stream forms, never past the end of the data; every read says when it would.
class BoundedReader
{
public:
    BoundedReader (const void* data, std::size_t size)
        : next (static_cast<const std::uint8_t*> (data)), end (next + size) {}

    std::optional<std::uint8_t> readByte()
    {
        if (next == end)
            return {};
        return *next++;
    }

    std::optional<const std::uint8_t*> readBytes (std::size_t count)
    {
        if (count > (std::size_t) (end - next))
            return {};
        const auto* start = next;
        next += count;
        return start;
    }

    // OutputStream::writeCompressedInt's form: a byte holding the sign (top bit) and the number of
    // little-endian bytes that follow, at most four.
    std::optional<int> readCompressedInt()
    {
        const auto head = readByte();
        if (! head || (*head & 0x7f) > 4)
            return {};

        const auto numBytes = (std::size_t) (*head & 0x7f);
        const auto bytes = readBytes (numBytes);
        if (! bytes)
            return {};

        std::uint32_t magnitude = 0;
        for (std::size_t i = 0; i < numBytes; ++i)
            magnitude |= (std::uint32_t) (*bytes)[i] << (8 * i);
        if (magnitude > (std::uint32_t) std::numeric_limits<int>::max())
            return {};
        return (*head & 0x80) != 0 ? -(int) magnitude : (int) magnitude;
    }

    // A null-terminated string, as OutputStream::writeString writes it.
    std::optional<std::string_view> readString()
    {
        const auto* terminator = static_cast<const std::uint8_t*> (std::memchr (next, 0, (std::size_t) (end - next)));
        if (terminator == nullptr)
            return {};
        const std::string_view text (reinterpret_cast<const char*> (next), (std::size_t) (terminator - next));
        next = terminator + 1;
        return text;
    }

private:
    const std::uint8_t* next;
    const std::uint8_t* end;
};

struct Value
{
    bool readable = false;
    std::optional<bool> flag;   // for bools and numbers
};

// A value as juce::var::writeToStream writes it: its size in bytes (the marker included), the marker
// and the content. Every value is taken as that size says; a bool or number whose size is not the one
// its type has is not JUCE's layout and is not read.
Value readValue (BoundedReader& in)
{
    const auto numBytes = in.readCompressedInt();
    if (! numBytes || *numBytes < 0)
        return {};
    if (*numBytes == 0)
        return { true, {} };

    const auto marker = in.readByte();
    const auto content = marker ? in.readBytes ((std::size_t) *numBytes - 1) : std::nullopt;
    if (! content)
        return {};

    const auto contentSize = (std::size_t) *numBytes - 1;
    const auto fixedSize = [&] (std::size_t size) { return contentSize == size; };
    switch (*marker)
    {
        case trueMarker:
        case falseMarker:
            return fixedSize (0) ? Value { true, *marker == trueMarker } : Value {};
        case intMarker:
            return fixedSize (4) ? Value { true, juce::ByteOrder::littleEndianInt (*content) != 0 } : Value {};
        case int64Marker:
            return fixedSize (8) ? Value { true, juce::ByteOrder::littleEndianInt64 (*content) != 0 } : Value {};
        case doubleMarker:
        {
            if (! fixedSize (8))
                return {};
            const auto bits = juce::ByteOrder::littleEndianInt64 (*content);
            double number;
            std::memcpy (&number, &bits, sizeof (number));
            return { true, number != 0.0 };
        }
        default:   // strings, arrays, binary data and markers unknown here: passed over whole
            return { true, {} };
    }
}
} // namespace

JuceStateTrailer findJuceStateTrailer (const void* block, std::size_t blockSize)
{
    const auto* bytes = static_cast<const char*> (block);
    if (block == nullptr || blockSize < trailerMark.size() + sizeFieldBytes
        || std::string_view (bytes + blockSize - trailerMark.size(), trailerMark.size()) != trailerMark)
        return JuceStateTrailer::none;

    const auto sizeField = blockSize - trailerMark.size() - sizeFieldBytes;
    const auto privateSize = juce::ByteOrder::littleEndianInt64 (bytes + sizeField);
    if (sizeField < zeroWordBytes || privateSize > sizeField - zeroWordBytes)
        return JuceStateTrailer::damaged;

    const auto zeroWord = bytes + sizeField - privateSize - zeroWordBytes;
    return std::all_of (zeroWord, zeroWord + zeroWordBytes, [] (char byte) { return byte == 0; }) ? JuceStateTrailer::intact
                                                                                                  : JuceStateTrailer::none;
}

std::optional<bool> readJuceBypassFlag (const void* privateData, std::size_t size)
{
    if (privateData == nullptr)
        return {};

    BoundedReader in (privateData, size);
    const auto type = in.readString();
    const auto numProperties = type ? in.readCompressedInt() : std::nullopt;
    if (! numProperties)
        return {};

    // Every property takes at least two bytes, so the data's end stops a count that lies.
    for (int i = 0; i < *numProperties; ++i)
    {
        const auto name = in.readString();
        if (! name)
            return {};

        const auto value = readValue (in);
        if (! value.readable)
            return {};

        if (*name == bypassProperty)
            return value.flag;
    }
    return {};
}

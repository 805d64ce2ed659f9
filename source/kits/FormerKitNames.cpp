#include "kits/FormerKitNames.h"

#include "processor/formats/CarriedText.h"
#include "processor/formats/OutsideText.h"

#include <optional>
#include <string>

namespace
{
// The path's bytes, which end in a zero byte (std::string::c_str).
using Bytes = std::string;

// How JUCE reads a character (CharPointer_UTF8::getAndAdvance): a lead byte and as many of the
// continuation bytes it announces as follow it.
char32_t readCharacter (const Bytes& bytes, std::size_t& position)
{
    const auto lead = (unsigned char) bytes[position++];
    if (lead < 0x80)
        return lead;

    juce::uint32 value = lead, mask = 0x7f, bit = 0x40;
    int extra = 0;
    for (; (value & bit) != 0 && bit > 0x8; bit >>= 1, mask >>= 1)
        ++extra;
    value &= mask;

    for (; extra > 0; --extra)
    {
        const auto next = (unsigned char) bytes.c_str()[position];
        if ((next & 0xc0) != 0x80)
            break;
        ++position;
        value = (value << 6) | (next & 0x3f);
    }
    return value;
}

// How JUCE steps over a character (CharPointer_UTF8::operator++): the lead byte and as many bytes as
// it announces, whatever they are. Nothing where that step would leave the text.
std::optional<std::size_t> stepOver (const Bytes& bytes, std::size_t position)
{
    const auto lead = (unsigned char) bytes[position];
    std::size_t extra = 0;
    if (lead >= 0x80)
        for (unsigned bit = 0x40; (lead & bit) != 0 && bit > 0x8; bit >>= 1)
            ++extra;

    const auto next = position + 1 + extra;
    return next <= bytes.size() ? std::optional<std::size_t> (next) : std::nullopt;
}

// String::lastIndexOfChar: characters counted as readCharacter reads them.
int lastIndexOf (const Bytes& bytes, char32_t wanted)
{
    int last = -1;
    std::size_t position = 0;
    for (int index = 0; position < bytes.size(); ++index)
        if (readCharacter (bytes, position) == wanted)
            last = index;
    return last;
}

// Steps over `count` characters as String::substring does; nothing where a step would leave the text.
// `stopped` tells that it met the end first.
std::optional<std::size_t> skip (const Bytes& bytes, std::size_t position, int count, bool& stopped)
{
    stopped = false;
    for (; count > 0; --count)
    {
        if (position == bytes.size())
        {
            stopped = true;
            return position;
        }
        const auto next = stepOver (bytes, position);
        if (! next)
            return std::nullopt;
        position = *next;
    }
    return position;
}

// File::getFileNameWithoutExtension as JUCE takes it from the bytes: nothing where it would read past their end.
std::optional<Bytes> juceFileStem (const Bytes& path)
{
    const auto start = lastIndexOf (path, (char32_t) juce::File::getSeparatorChar()) + 1;
    const auto dot = lastIndexOf (path, '.');

    bool stopped = false;
    const auto first = skip (path, 0, start, stopped);
    if (! first)
        return std::nullopt;
    if (stopped)
        return Bytes();
    if (dot <= start)
        return path.substr (*first);

    const auto end = skip (path, *first, dot - start, stopped);
    if (! end)
        return std::nullopt;
    return path.substr (*first, *end - *first);
}
} // namespace

juce::String formerKitFileStem (const juce::File& file)
{
    const auto path = file.getFullPathName().toStdString();
    if (isValidUtf8 (path.data(), path.size()))
        return {};

    const auto stem = juceFileStem (path);
    if (! stem)
        return {};

    // As JUCE's writer wrote it (up to a character that reads as zero) and the reader read it back.
    std::string text;
    for (std::size_t position = 0; position < stem->size();)
    {
        const auto c = readCharacter (*stem, position);
        if (c == 0)
            break;
        appendUtf8 (text, isCarriedByXml ((juce::juce_wchar) c) ? c : (char32_t) replacementCharacter);
    }
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

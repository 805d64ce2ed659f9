/*
 * Reads bytes from outside as one of four encodings and measures them or converts them to UTF-8.
 * findOutsideText picks the encoding: a UTF-16 byte order mark wins; otherwise the bytes up to the
 * first zero are UTF-8 if they pass the strict check, else Windows-1252. For each encoding it
 * counts, through utf8Length, the UTF-8 bytes the text will take. convertUtf16ToUtf8 then turns
 * UTF-16 into UTF-8 one piece at a time, holding back a high surrogate at a piece's end for the
 * next call.
 */
#include "processor/formats/OutsideText.h"

#include <cstring>

namespace
{
// Bytes 0x80 to 0x9F of code page 1252; the rest of the page is Latin-1.
constexpr char16_t windows1252High[32] = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008d, 0x017d, 0x008f,
    0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178
};
} // namespace

char32_t unicodeFromWindows1252 (unsigned char byte) noexcept
{
    // Only 0x80 to 0x9F go through the table, with 0x80 giving U+20AC; every other byte is its own
    // code point.
    return byte >= 0x80 && byte < 0xa0 ? (char32_t) windows1252High[byte - 0x80] : (char32_t) byte;
}

void appendUtf8 (std::string& text, char32_t c)
{
    if (c < 0x80)
    {
        text += (char) c;
    }
    else if (c < 0x800)
    {
        // Two bytes carry 11 bits: U+00E9 becomes 0xC3 0xA9.
        text += (char) (0xc0 | (c >> 6));
        text += (char) (0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        text += (char) (0xe0 | (c >> 12));
        text += (char) (0x80 | ((c >> 6) & 0x3f));
        text += (char) (0x80 | (c & 0x3f));
    }
    else
    {
        text += (char) (0xf0 | (c >> 18));
        text += (char) (0x80 | ((c >> 12) & 0x3f));
        text += (char) (0x80 | ((c >> 6) & 0x3f));
        text += (char) (0x80 | (c & 0x3f));
    }
}

bool isValidUtf8 (const char* text, std::size_t numBytes) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    for (std::size_t i = 0; i < numBytes;)
    {
        const auto lead = bytes[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xbf;   // the range of the second byte
        // Lead bytes 0xC0, 0xC1 and 0xF5 upward are refused outright. The narrowed second-byte
        // range refuses overlong forms after 0xE0 and 0xF0, surrogates after 0xED, and anything
        // past U+10FFFF after 0xF4.
        if (lead >= 0xc2 && lead <= 0xdf)       length = 2;
        else if (lead == 0xe0)                  { length = 3; low = 0xa0; }
        else if (lead >= 0xe1 && lead <= 0xec)  length = 3;
        else if (lead == 0xed)                  { length = 3; high = 0x9f; }
        else if (lead >= 0xee && lead <= 0xef)  length = 3;
        else if (lead == 0xf0)                  { length = 4; low = 0x90; }
        else if (lead >= 0xf1 && lead <= 0xf3)  length = 4;
        else if (lead == 0xf4)                  { length = 4; high = 0x8f; }
        else                                    return false;

        // The length test comes first, so no byte past numBytes is ever read.
        if (numBytes - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

bool startsWithUtf16ByteOrderMark (const char* text, std::size_t numBytes) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    // FF FE marks little-endian, FE FF big-endian.
    return numBytes >= 2 && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff));
}

namespace
{
char32_t unitAt (const char* units, std::size_t i, bool bigEndian) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (units);
    return bigEndian ? (char32_t) (bytes[i] << 8 | bytes[i + 1]) : (char32_t) (bytes[i + 1] << 8 | bytes[i]);
}

bool isHighSurrogate (char32_t unit) noexcept { return unit >= 0xd800 && unit < 0xdc00; }
bool isLowSurrogate (char32_t unit) noexcept { return unit >= 0xdc00 && unit < 0xe000; }

std::size_t utf8Length (char32_t c) noexcept { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

char* writeUtf8 (char* out, char32_t c) noexcept
{
    const auto length = utf8Length (c);
    if (length == 1)
    {
        *out++ = (char) c;
        return out;
    }

    static constexpr unsigned char leads[] = { 0, 0, 0xc0, 0xe0, 0xf0 };
    // Continuation bytes are filled from the last one back, six bits each; U+20AC gives 0xE2 0x82
    // 0xAC.
    for (auto k = length; k-- > 1;)
        out[k] = (char) (0x80 | ((c >> (6 * (length - 1 - k))) & 0x3f));
    out[0] = (char) (leads[length] | (c >> (6 * (length - 1))));
    return out + length;
}

// The units up to the first zero one, and the bytes they take in UTF-8 (0 when a surrogate stands unpaired).
OutsideTextExtent findUtf16Text (const char* data, std::size_t numBytes, bool bigEndian) noexcept
{
    // The units begin after the two-byte mark, so numBytes - 2 bytes remain, and the loop takes
    // only whole units.
    OutsideTextExtent extent { data + 2, 0, bigEndian ? OutsideEncoding::utf16BigEndian : OutsideEncoding::utf16LittleEndian, 0 };
    std::size_t utf8Bytes = 0;
    bool paired = true;
    for (std::size_t i = 0; i + 1 < numBytes - 2; i += 2)
    {
        const auto unit = unitAt (extent.text, i, bigEndian);
        if (unit == 0)
            break;

        extent.numBytes = i + 2;
        if (isHighSurrogate (unit))
        {
            // A high surrogate is counted as the four UTF-8 bytes of a pair, and its partner is
            // stepped over. A missing or wrong partner clears paired, so utf8Bytes ends as 0.
            paired = paired && i + 3 < numBytes - 2 && isLowSurrogate (unitAt (extent.text, i + 2, bigEndian));
            utf8Bytes += 4;
            i += 2;
            extent.numBytes = i + 2;
            continue;
        }
        // A low surrogate met here had no high one before it.
        paired = paired && ! isLowSurrogate (unit);
        utf8Bytes += utf8Length (unit);
    }
    extent.utf8Bytes = paired ? utf8Bytes : 0;
    return extent;
}
} // namespace

std::optional<ConvertedUtf16> convertUtf16ToUtf8 (const char* units, std::size_t numBytes, bool bigEndian, bool last, char* out) noexcept
{
    ConvertedUtf16 converted;
    auto* written = out;
    for (std::size_t i = 0; i + 1 < numBytes; i += 2)
    {
        auto c = unitAt (units, i, bigEndian);
        if (c == 0 || isLowSurrogate (c))
            return std::nullopt;

        if (isHighSurrogate (c))
        {
            // Handles a high surrogate in the last unit. With units A, B, D800 in six bytes, i is
            // 4 and the loop stops with unitBytes 4, so the caller's next piece starts at the
            // surrogate.
            if (i + 3 >= numBytes)
            {
                if (last)
                    return std::nullopt;
                break;
            }
            const auto low = unitAt (units, i + 2, bigEndian);
            if (! isLowSurrogate (low))
                return std::nullopt;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
            i += 2;
        }
        written = writeUtf8 (written, c);
        converted.unitBytes = i + 2;
    }
    converted.utf8Bytes = (std::size_t) (written - out);
    return converted;
}

OutsideTextExtent findOutsideText (const char* data, std::size_t numBytes) noexcept
{
    if (startsWithUtf16ByteOrderMark (data, numBytes))
        return findUtf16Text (data, numBytes, static_cast<unsigned char> (data[0]) == 0xfe);

    // strnlen stops at the first zero byte. A UTF-8 byte order mark, EF BB BF, passes the check as
    // the character it is.
    numBytes = strnlen (data, numBytes);
    if (isValidUtf8 (data, numBytes))
        return { data, numBytes, OutsideEncoding::utf8, numBytes };

    std::size_t utf8Bytes = 0;
    for (std::size_t i = 0; i < numBytes; ++i)
        utf8Bytes += utf8Length (unicodeFromWindows1252 ((unsigned char) data[i]));
    return { data, numBytes, OutsideEncoding::windows1252, utf8Bytes };
}

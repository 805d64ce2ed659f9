#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Text encodings of bytes from outside, checked strictly: what passes here is what expat reads.

// UTF-8 in shortest forms, without surrogates and nothing beyond U+10FFFF.
bool isValidUtf8 (const char* text, std::size_t numBytes) noexcept;

// Whether the bytes start with a UTF-16 byte order mark, either way round.
bool startsWithUtf16ByteOrderMark (const char* text, std::size_t numBytes) noexcept;

// UTF-16 units as UTF-8, written to out, which has room for numBytes / 2 * 3 bytes. A high surrogate
// that ends the units waits for the next ones unless last is set. Nothing when a surrogate stands
// unpaired or a unit is zero.
struct ConvertedUtf16
{
    std::size_t unitBytes = 0;   // of the units converted
    std::size_t utf8Bytes = 0;   // written
};
std::optional<ConvertedUtf16> convertUtf16ToUtf8 (const char* units, std::size_t numBytes, bool bigEndian, bool last, char* out) noexcept;

// How the bytes of a document from outside are read.
enum class OutsideEncoding { utf8, windows1252, utf16LittleEndian, utf16BigEndian };

struct OutsideTextExtent
{
    const char* text = nullptr;     // after a UTF-16 byte order mark
    std::size_t numBytes = 0;       // up to the first zero byte, or zero unit in UTF-16
    OutsideEncoding encoding = OutsideEncoding::utf8;
    std::size_t utf8Bytes = 0;      // of the text read as UTF-8; 0 when UTF-16 with an unpaired surrogate
};

// The bytes are UTF-16 when they start with its byte order mark; otherwise UTF-8 when that is valid
// (a byte order mark allowed), else Windows-1252.
OutsideTextExtent findOutsideText (const char* data, std::size_t numBytes) noexcept;

// The character Windows gives a byte of its Western code page 1252; the five bytes that code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control of the same number, as Windows reads them.
char32_t unicodeFromWindows1252 (unsigned char byte) noexcept;

// Appends the character, at most U+10FFFF, in UTF-8.
void appendUtf8 (std::string& text, char32_t c);

#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Text encodings of bytes from outside, checked strictly: what passes here is what expat reads.

// UTF-8 in shortest forms, without surrogates and nothing beyond U+10FFFF.
bool isValidUtf8 (const char* text, std::size_t numBytes) noexcept;

// Whether the bytes start with a UTF-16 byte order mark, either way round.
bool startsWithUtf16ByteOrderMark (const char* text, std::size_t numBytes) noexcept;

// UTF-16 after its byte order mark, as UTF-8, up to the first zero unit; nothing when a surrogate
// stands unpaired.
std::optional<std::string> utf8FromUtf16 (const char* text, std::size_t numBytes);

// The character Windows gives a byte of its Western code page 1252; the five bytes that code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control of the same number, as Windows reads them.
char32_t unicodeFromWindows1252 (unsigned char byte) noexcept;

// Appends the character, at most U+10FFFF, in UTF-8.
void appendUtf8 (std::string& text, char32_t c);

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

#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The one form of every text the plug-in takes in and writes again: names of kits, packs, sounds and
// samples, from a file name, a library file or a host's state. In this form every character is one
// that XML 1.0 can carry, so each document the plug-in writes is read back by its own reader, and two
// names compare equal whichever way they came in.

// Whether XML 1.0 can carry the character: not a control other than tab, line feed and carriage return,
// not a surrogate, not U+FFFE or U+FFFF, nothing beyond U+10FFFF.
bool isCarriedByXml (juce::juce_wchar c) noexcept;

// Whether the text is valid UTF-8 and every character of it is one XML 1.0 can carry.
bool isCarriedByXml (const juce::String& text) noexcept;

// The character that stands in for each one XML cannot carry.
inline constexpr juce::juce_wchar replacementCharacter = 0xfffd;

// Bytes from outside as text in the one form: UTF-8 when they are valid UTF-8, else each byte read as
// Windows-1252 (as a name from a Western system comes), then every character XML cannot carry replaced
// by U+FFFD. The bytes end at numBytes or at their first zero byte.
juce::String carriedTextFromBytes (const char* bytes, std::size_t numBytes);

// The text in the one form. A juce::String may hold bytes that are not UTF-8 (a file name on Linux):
// they are read as carriedTextFromBytes reads them, never past the text's end.
juce::String withCharactersXmlCarries (const juce::String& text);

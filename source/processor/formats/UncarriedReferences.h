#pragma once

#include <cstddef>

// JUCE's writer writes any character as a reference, and expat refuses a document that refers to a
// character XML 1.0 cannot carry (a control other than tab, line feed and carriage return, a surrogate,
// U+FFFE, U+FFFF). So that what the plug-in wrote reads back, such references in UTF-8 text are
// rewritten as U+FFFD, the form every name the plug-in takes in gives these characters. References are
// taken in decimal and hex, leading zeros dropped as they are read; one to character 0 or beyond
// U+10FFFF stays for expat to refuse. The rewrite is in place and never longer than what it replaces.

struct RewrittenReferences
{
    std::size_t readable = 0;   // bytes at the text's start, rewritten, to be read now
    std::size_t held = 0;       // bytes after those: a reference that the next text may finish
};

// Rewrites numBytes bytes of text that follow the text of the last call, whose held bytes must come
// first. With last set, nothing is held.
RewrittenReferences rewriteUncarriedReferences (char* text, std::size_t numBytes, bool last) noexcept;

// The most bytes held: "&#x10FFFF" or "&#1114111", without leading zeros.
inline constexpr std::size_t maxHeldReferenceBytes = 9;

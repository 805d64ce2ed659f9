#pragma once

#include <cstddef>

// JUCE's VST3 client appends data of its own to the plug-in's state block: a zero 64-bit word, its
// private data (a value tree in JUCE's binary form holding the bypass state), the 64-bit size of that
// data and the mark "JUCEPrivateData". When restoring, it trusts that size and reads the tree with a
// reader that follows any count it finds and recurses once per nested array: a size beyond the block
// has it read outside the block, and a few bytes of crafted tree make it loop for minutes or overflow
// the stack. The client (built from a patched copy, cmake/JuceVst3Wrapper.cmake) asks this first and
// refuses the whole block, like any damaged state, unless the answer is yes.

// Whether a block that ends with the mark carries private data that the client can read as it does:
// data and sizes within the block, and a tree with no children and a few plain values, as JUCE writes it.
bool isReadableJuceStateTrailer (const void* block, std::size_t blockSize);

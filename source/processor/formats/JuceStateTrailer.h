#pragma once

#include <cstddef>
#include <optional>

// JUCE's VST3 client appends data of its own to the plug-in's state block: a zero 64-bit word, its
// private data (a value tree in JUCE's binary form holding the bypass state), the 64-bit size of that
// data and the mark "JUCEPrivateData". JUCE's own tree reader follows any count it finds and recurses
// once per nested array, so a few bytes of crafted tree make it loop for minutes or overflow the stack.
// The client (built from a patched copy, cmake/JuceVst3Wrapper.cmake) reads the trailer with these
// instead and never hands its bytes to that reader.

// What ends a state block handed back to the client.
enum class JuceStateTrailer
{
    // No trailer: the whole block is the plug-in's, whose own length field says where its part ends.
    // So is a block that ends with the mark but has no zero word before the private data: a block cut
    // inside its trailer can end with the private data's own type name, "JUCEPrivateData".
    none,
    // JUCE's layout: the private data, the zero word before it and the size field lie within the block.
    intact,
    // The mark after a size that, with the zero word, reaches outside the block: a damaged block, which
    // the client refuses like any damaged state.
    damaged,
};

JuceStateTrailer findJuceStateTrailer (const void* block, std::size_t blockSize);

// The bypass flag that the private data holds, read within its bytes: the tree's "Bypass" property,
// a bool or a number as JUCE's value types write them. Nothing when no such property can be read; the
// rest of the tree (other properties, child trees) is not looked at beyond what finding it takes.
std::optional<bool> readJuceBypassFlag (const void* privateData, std::size_t size);

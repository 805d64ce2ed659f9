#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

// State blocks as JUCE's VST3 client saves them, true and crafted, for the tests and the fuzz seeds.

// JUCE's VST3 client appends to the plug-in's block: a zero 64-bit word, its private data (a value tree
// holding the bypass state), the size of that data, off by sizeError, and the mark "JUCEPrivateData".
inline juce::MemoryBlock withJuceTrailer (const juce::MemoryBlock& pluginBlock, const juce::MemoryBlock& privateData,
                                          juce::int64 sizeError)
{
    juce::MemoryOutputStream block;
    block << pluginBlock;
    block.writeInt64 (0);
    block << privateData;
    block.writeInt64 ((juce::int64) privateData.getSize() + sizeError);
    block << "JUCEPrivateData";
    return block.getMemoryBlock();
}

// The private data as JUCE writes it: a tree whose one property is the bypass flag.
inline juce::MemoryBlock bypassPrivateData (bool bypassed = false)
{
    juce::ValueTree tree ("JUCEPrivateData");
    tree.setProperty ("Bypass", bypassed, nullptr);
    juce::MemoryOutputStream data;
    tree.writeToStream (data);
    return data.getMemoryBlock();
}

// Arrays nested depth deep, each written with the least size JUCE's reader accepts.
inline void writeNestedArrays (juce::MemoryOutputStream& data, int depth)
{
    for (int level = 0; level < depth; ++level)
    {
        data.writeCompressedInt (1);   // the value's size in bytes, which the reader passes over for arrays
        data.writeByte (7);            // an array
        data.writeCompressedInt (1);   // of one element
    }
    data.writeCompressedInt (1);
    data.writeByte (2);                // true
}

// A property whose value claims one byte but is marked as a four-byte int: read by its size, the tree
// ends with "no children" right after the marker; read by its marker, the int takes that byte and
// three more, and a child tree follows whose property holds arrays nested depth deep.
inline juce::MemoryBlock outOfStepPrivateData (int depth)
{
    juce::MemoryOutputStream data;
    data.writeString ("JUCEPrivateData");
    data.writeCompressedInt (1);
    data.writeString ("Bypass");
    data.writeCompressedInt (1);
    data.writeByte (1);                // an int
    data.writeCompressedInt (0);       // no children, or the int's first byte
    data.writeByte (0);
    data.writeByte (0);
    data.writeByte (0);
    data.writeCompressedInt (1);       // one child
    data.writeString ("child");
    data.writeCompressedInt (1);
    data.writeString ("deep");
    writeNestedArrays (data, depth);
    data.writeCompressedInt (0);
    return data.getMemoryBlock();
}

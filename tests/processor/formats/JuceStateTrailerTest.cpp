/*
 * Tests two readers of the data JUCE's plug-in client appends to a state block. readJuceBypassFlag
 * finds the Bypass property in the serialized JUCEPrivateData tree. findJuceStateTrailer
 * classifies a block's end as holding an intact trailer, a damaged one or none. Helpers serialize
 * ValueTrees as JUCE does, or write the tree's bytes by hand, so the cases can reach counts, sizes
 * and markers JUCE never writes. Every answer must come from within the given bytes, also when the
 * data is cut short.
 */
#include "processor/formats/JuceStateTrailer.h"

#include <juce_data_structures/juce_data_structures.h>
#include <gtest/gtest.h>
#include <functional>
#include <limits>

namespace
{
// This is the ValueTree's own binary form: the type name, a property count, each name with its
// sized value, then the children.
juce::MemoryBlock written (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream data;
    tree.writeToStream (data);
    return data.getMemoryBlock();
}

// The client's private data as JUCE writes it, with the properties given in order.
juce::MemoryBlock privateTree (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    juce::ValueTree tree ("JUCEPrivateData");
    for (const auto& [name, value] : properties)
        tree.setProperty (name, value, nullptr);
    return written (tree);
}

// Private data written by hand: the tree's type, then what the case writes.
juce::MemoryBlock handWritten (const std::function<void (juce::MemoryOutputStream&)>& write)
{
    juce::MemoryOutputStream data;
    // writeString ends the name with a zero byte, which the "no type's end" case leaves off.
    data.writeString ("JUCEPrivateData");
    write (data);
    return data.getMemoryBlock();
}

juce::var nestedArrays (int depth)
{
    // Each level wraps the previous value in a one-element array, giving a value nested depth
    // arrays deep for the reader to step past.
    juce::var value (true);
    for (int level = 0; level < depth; ++level)
        value = juce::Array<juce::var> { value };
    return value;
}

std::optional<bool> bypassIn (const juce::MemoryBlock& data)
{
    return readJuceBypassFlag (data.getData(), data.getSize());
}
} // namespace

TEST (JuceStateTrailer, TheBypassFlagIsReadWithinTheDataWhateverTheTreeHolds)
{
    // The flag must still be found when a child tree with 50 levels of nested arrays follows it.
    const auto withChild = []
    {
        juce::ValueTree tree ("JUCEPrivateData");
        tree.setProperty ("Bypass", true, nullptr);
        juce::ValueTree child ("child");
        child.setProperty ("deep", nestedArrays (50), nullptr);
        tree.appendChild (child, nullptr);
        return written (tree);
    };
    juce::MemoryBlock binary ("\0\1\2", 3);

    struct Case { const char* what; juce::MemoryBlock data; std::optional<bool> bypass; };
    // An expected nullopt means no flag could be read. Numbers count as true when nonzero, and a
    // string is not taken as a flag.
    const Case cases[] = {
        { "JUCE's tree, bypassed", privateTree ({ { "Bypass", true } }), true },
        { "JUCE's tree, not bypassed", privateTree ({ { "Bypass", false } }), false },
        { "an int", privateTree ({ { "Bypass", 1 } }), true },
        { "an int64 zero", privateTree ({ { "Bypass", (juce::int64) 0 } }), false },
        { "a double", privateTree ({ { "Bypass", 0.5 } }), true },
        { "a string", privateTree ({ { "Bypass", "true" } }), std::nullopt },
        { "no bypass", privateTree ({ { "Other", true } }), std::nullopt },
        { "after a string, an array, binary data and a void",
          privateTree ({ { "a", "text" }, { "b", nestedArrays (30) }, { "c", binary }, { "d", juce::var() }, { "Bypass", true } }),
          true },
        { "before a child tree", withChild(), true },
        { "after an unknown marker", handWritten ([] (auto& out)
          {
              // There are two properties: x has a four-byte value whose first byte is a marker the
              // reader does not know, and its size alone lets the reader step over it to the flag.
              out.writeCompressedInt (2);
              out.writeString ("x");
              out.writeCompressedInt (4);
              out.writeByte (42);
              out.write ("abc", 3);
              out.writeString ("Bypass");
              out.writeCompressedInt (1);
              out.writeByte (2);
          }), true },
        { "an int whose size says one byte", handWritten ([] (auto& out)
          {
              // The flag's size covers only its first byte, so the bytes written after it must not
              // be taken as its value; the case gives no flag.
              out.writeCompressedInt (1);
              out.writeString ("Bypass");
              out.writeCompressedInt (1);
              out.writeByte (1);
              out.writeCompressedInt (0);
              out.writeInt (0x01010100);
          }), std::nullopt },
        { "a value larger than the data", handWritten ([] (auto& out)
          {
              // x claims 1000 bytes, which runs past the end, so the Bypass written after it gives
              // no flag.
              out.writeCompressedInt (2);
              out.writeString ("x");
              out.writeCompressedInt (1000);
              out.writeByte (5);
              out.writeString ("Bypass");
              out.writeCompressedInt (1);
              out.writeByte (2);
          }), std::nullopt },
        { "two thousand million properties", handWritten ([] (auto& out)
          { out.writeCompressedInt (std::numeric_limits<int>::max()); }), std::nullopt },
        { "a count of five bytes", handWritten ([] (auto& out)
          {
              // The length byte of this compressed int announces five bytes, more than an int
              // holds, and the case gives no flag.
              out.writeByte (5);
              out.write ("\1\0\0\0\0", 5);
          }), std::nullopt },
        { "a negative size", handWritten ([] (auto& out)
          {
              // A size of -1 on the flag gives no flag.
              out.writeCompressedInt (1);
              out.writeString ("Bypass");
              out.writeCompressedInt (-1);
              out.writeByte (2);
          }), std::nullopt },
        { "no type's end", juce::MemoryBlock ("JUCEPrivateData", 15), std::nullopt },
        { "nothing", juce::MemoryBlock(), std::nullopt },
    };
    for (const auto& [what, data, bypass] : cases)
        EXPECT_EQ (bypassIn (data), bypass) << what;
}

TEST (JuceStateTrailer, DataCutBeforeTheFlagsEndHoldsNoFlag)
{
    const auto whole = privateTree ({ { "Other", 7 }, { "Bypass", true } });
    const auto flagEnd = whole.getSize() - 1;   // after the flag, only the count of children
    ASSERT_EQ (bypassIn (whole), true);

    // Every cut before the flag's last byte gives no flag, so a partial value is never taken as an
    // answer.
    for (size_t size = 0; size < flagEnd; ++size)
        EXPECT_EQ (readJuceBypassFlag (whole.getData(), size), std::nullopt) << size;
    // The child count that follows is not needed to answer.
    EXPECT_EQ (readJuceBypassFlag (whole.getData(), flagEnd), true);
}

TEST (JuceStateTrailer, ATrailerIsIntactWhenItsDataLiesWithinTheBlockAfterTheZeroWord)
{
    // A block as the client writes it: the plug-in's part, a zero word, the private data, its size
    // (off by sizeError) and the mark.
    const auto privateData = privateTree ({ { "Bypass", true } });
    const auto block = [&privateData] (size_t pluginBytes, juce::uint64 sizeError)
    {
        juce::MemoryOutputStream out;
        for (size_t i = 0; i < pluginBytes; ++i)
            out.writeByte ('p');
        out.writeInt64 (0);
        out << privateData;
        out.writeInt64 ((juce::int64) (privateData.getSize() + sizeError));
        out << "JUCEPrivateData";
        return out.getMemoryBlock();
    };
    const auto trailerIn = [] (const juce::MemoryBlock& data) { return findJuceStateTrailer (data.getData(), data.getSize()); };

    EXPECT_EQ (trailerIn (block (100, 0)), JuceStateTrailer::intact);
    EXPECT_EQ (trailerIn (block (0, 0)), JuceStateTrailer::intact);
    // A size one too large puts the zero word's start one byte before the block, which makes the
    // trailer damaged. With 100 plug-in bytes, the same error lands the zero word partly on those
    // bytes and gives none, as below.
    EXPECT_EQ (trailerIn (block (0, 1)), JuceStateTrailer::damaged);
    // A size 101 too large behind 100 plug-in bytes reaches one byte before the block in the same
    // way.
    EXPECT_EQ (trailerIn (block (100, 101)), JuceStateTrailer::damaged);
    // Sizes far beyond the block, up to one that sums to all ones, still count as damaged.
    EXPECT_EQ (trailerIn (block (100, (juce::uint64) 1 << 40)), JuceStateTrailer::damaged);
    EXPECT_EQ (trailerIn (block (100, std::numeric_limits<juce::uint64>::max() - privateData.getSize())),   // all ones
               JuceStateTrailer::damaged);
    EXPECT_EQ (trailerIn (block (100, 1)), JuceStateTrailer::none);   // a byte of the plug-in's part in the zero word
    EXPECT_EQ (trailerIn (juce::MemoryBlock ("no mark", 7)), JuceStateTrailer::none);
    EXPECT_EQ (findJuceStateTrailer (nullptr, 0), JuceStateTrailer::none);

    juce::MemoryOutputStream noPrivateData;
    noPrivateData.writeInt64 (0);
    noPrivateData.writeInt64 (0);
    noPrivateData << "JUCEPrivateData";
    // With no private data, the zero word sits right before the size of 0, and the block is
    // intact.
    EXPECT_EQ (trailerIn (noPrivateData.getMemoryBlock()), JuceStateTrailer::intact);

    const auto tooShort = noPrivateData.getMemoryBlock();
    // Dropping the first byte leaves only seven bytes before the size of 0, so the zero word does
    // not fit, and the block is damaged.
    EXPECT_EQ (findJuceStateTrailer (static_cast<const char*> (tooShort.getData()) + 1, tooShort.getSize() - 1),
               JuceStateTrailer::damaged);
}

// Cut anywhere inside its trailer, a block holds no trailer, and the plug-in's part stays whole. One cut
// leaves the private data's type name, "JUCEPrivateData", at the end, after the eight bytes of the zero
// word, which read as a size of 0.
TEST (JuceStateTrailer, ABlockCutInsideItsTrailerHoldsNone)
{
    const juce::MemoryBlock pluginPart ("the plug-in's part", 18);
    const auto privateData = privateTree ({ { "Bypass", true } });
    juce::MemoryOutputStream out;
    out << pluginPart;
    out.writeInt64 (0);
    out << privateData;
    out.writeInt64 ((juce::int64) privateData.getSize());
    out << "JUCEPrivateData";
    const auto whole = out.getMemoryBlock();
    ASSERT_EQ (findJuceStateTrailer (whole.getData(), whole.getSize()), JuceStateTrailer::intact);

    // The sizes run from the plug-in part's length to one byte short of the whole, so every cut
    // falls within the trailer.
    for (auto size = pluginPart.getSize(); size < whole.getSize(); ++size)
        EXPECT_EQ (findJuceStateTrailer (whole.getData(), size), JuceStateTrailer::none) << whole.getSize() - size << " bytes short";
}

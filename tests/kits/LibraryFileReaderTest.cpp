#include "kits/LibraryFileReader.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace
{
juce::File writeBytes (const juce::MemoryBlock& bytes)
{
    const auto file = currentTestHome().getChildFile ("kit.v52kit");
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}

juce::MemoryBlock utf16 (const juce::String& text, bool bigEndian)
{
    juce::MemoryOutputStream out;
    out.writeByte (bigEndian ? (char) 0xfe : (char) 0xff);
    out.writeByte (bigEndian ? (char) 0xff : (char) 0xfe);
    for (auto c : juce::Array<juce::juce_wchar> (text.toUTF32().getAddress(), text.length()))
        bigEndian ? out.writeShortBigEndian ((short) c) : out.writeShort ((short) c);
    return out.getMemoryBlock();
}
} // namespace

TEST (LibraryFileReader, ReadsTheTextEncodingsThatEditorsSave)
{
    const auto text = juce::String::fromUTF8 ("<VANTREL52_KIT name=\"Caf\xc3\xa9\"/>");
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "UTF-8", { text.toRawUTF8(), text.getNumBytesAsUTF8() } },
        { "UTF-8 with a byte order mark", [&] { juce::MemoryBlock b ("\xef\xbb\xbf", 3); b.append (text.toRawUTF8(), text.getNumBytesAsUTF8()); return b; }() },
        { "UTF-16, little-endian", utf16 (text, false) },
        { "UTF-16, big-endian", utf16 (text, true) },
        { "Windows-1252", { "<VANTREL52_KIT name=\"Caf\xe9\"/>", 29 } },
    };

    for (const auto& [label, bytes] : cases)
    {
        const auto root = readLibraryFile (writeBytes (bytes));
        ASSERT_NE (root, nullptr) << label;
        EXPECT_EQ (root->getStringAttribute ("name"), juce::String::fromUTF8 ("Caf\xc3\xa9")) << label;
    }
}

TEST (LibraryFileReader, ReadsNoFurtherThanTheLimit)
{
    const auto kit = currentTestHome().getChildFile ("endless.v52kit");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (kit, true));
    EXPECT_EQ (readLibraryFile (kit, 1 << 20), nullptr);

    const auto text = juce::String ("<VANTREL52_KIT/>");
    EXPECT_NE (readLibraryFile (writeBytes ({ text.toRawUTF8(), 16 }), 16), nullptr);
    EXPECT_EQ (readLibraryFile (writeBytes ({ text.toRawUTF8(), 16 }), 15), nullptr);
}

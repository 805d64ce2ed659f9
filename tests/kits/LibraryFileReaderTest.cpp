/*
 * Tests readLibraryFile and readSoundFileDrum, which read kit and sound files, against unusual
 * input: XML features the parser accepts or refuses, nesting depth, text encodings, byte limits,
 * an endless device and named pipes. Each test writes its file into its own home folder and reads
 * it back. WatchedPipe puts a FIFO in place together with a thread that counts every reader
 * opening it, so the last test can show that listing, import, export and loading never open a
 * pipe.
 */
#include "kits/LibraryFileReader.h"
#include "kits/LibraryFileTestSupport.h"
#include "kits/LibraryMessages.h"
#include "support/LinuxOnly.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#if JUCE_LINUX
 #include <atomic>
 #include <chrono>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <thread>
 #include <unistd.h>
#endif

namespace
{
// Each call overwrites the same file, so only the latest text is on disk.
juce::File writeFile (const juce::String& text)
{
    const auto file = currentTestHome().getChildFile ("file.xml");
    file.replaceWithText (text);
    return file;
}

// Nests depth elements inside each other; nested (2) gives <A><A></A></A>.
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<A>", depth) + juce::String::repeatedString ("</A>", depth);
}

juce::File writeBytes (const juce::MemoryBlock& bytes)
{
    const auto file = currentTestHome().getChildFile ("kit.v52kit");
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}

// Writes a byte order mark (FE FF for big-endian, FF FE for little-endian) followed by each UTF-16
// code unit, so characters beyond the basic plane go out as surrogate pairs.
juce::MemoryBlock utf16 (const juce::String& text, bool bigEndian)
{
    juce::MemoryOutputStream out;
    out.writeByte (bigEndian ? (char) 0xfe : (char) 0xff);
    out.writeByte (bigEndian ? (char) 0xff : (char) 0xfe);
    for (auto* unit = text.toUTF16().getAddress(); *unit != 0; ++unit)
        bigEndian ? out.writeShortBigEndian ((short) *unit) : out.writeShort ((short) *unit);
    return out.getMemoryBlock();
}
} // namespace

TEST (LibraryFileReader, ReadsWhatTheParserCanTakeAndRefusesTheRest)
{
    // Tags hidden in a comment, an attribute value and CDATA must not count as markup. A raw < in
    // an attribute, a DOCTYPE, an unclosed attribute and empty text are refused. Nesting is
    // accepted to 32 levels but not 33, while 1000 sibling elements are fine.
    const std::pair<juce::String, bool> cases[] = {
        { "<?xml version=\"1.0\"?>\n<!-- <a><b><c> --><K a=\"x/>y\" b='&lt;>'><P/><![CDATA[<a><b>]]><P></P></K>", true },
        { "<K b='<'/>", false },
        { nested (32), true },
        { nested (33), false },
        { "<A>" + juce::String::repeatedString ("<B/>", 1000) + "</A>", true },
        { "<!DOCTYPE K><K/>", false },
        { "<K a=\"unclosed/>", false },
        { "", false },
    };
    for (const auto& [text, readable] : cases)
        EXPECT_EQ (readLibraryFile (writeFile (text)) != nullptr, readable) << text.substring (0, 80);
}

TEST (LibraryFileReader, TheDrumOfASoundFile)
{
    // In these cases only a VANTREL52_SOUND root, in either letter case, with an instrument from 0
    // up to 10 yields a drum; anything else yields -1.
    const std::pair<const char*, int> cases[] = {
        { "<VANTREL52_SOUND instrument=\"3\"/>", 3 },
        { "<vantrel52_sound instrument=\"10\"/>", 10 },
        { "<VANTREL52_SOUND instrument=\"11\"/>", -1 },
        { "<VANTREL52_SOUND instrument=\"-1\"/>", -1 },
        { "<VANTREL52_SOUND name=\"x\"/>", -1 },
        { "<VANTREL52_KIT instrument=\"3\"/>", -1 },
        { "not XML", -1 },
    };
    for (const auto& [text, drum] : cases)
        EXPECT_EQ (readSoundFileDrum (writeFile (text)), drum) << text;
}

TEST (LibraryFileReader, ReadsTheTextEncodingsThatEditorsSave)
{
    const auto text = juce::String::fromUTF8 ("<VANTREL52_KIT name=\"Caf\xc3\xa9 \xf0\x9f\xa5\x81\"/>");
    // The Windows-1252 bytes are not valid UTF-8 and are still read; 30 is the byte count of that
    // literal, leaving out its terminator.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "UTF-8", { text.toRawUTF8(), text.getNumBytesAsUTF8() } },
        { "UTF-8 with a byte order mark", [&] { juce::MemoryBlock b ("\xef\xbb\xbf", 3); b.append (text.toRawUTF8(), text.getNumBytesAsUTF8()); return b; }() },
        { "UTF-16, little-endian", utf16 (text, false) },
        { "UTF-16, big-endian", utf16 (text, true) },
        { "Windows-1252", { "<VANTREL52_KIT name=\"Caf\xe9 \x80\"/>", 30 } },
    };

    for (const auto& [label, bytes] : cases)
    {
        const auto root = readLibraryFile (writeBytes (bytes));
        ASSERT_NE (root, nullptr) << label;
        const auto expected = juce::String::fromUTF8 (juce::String (label) == "Windows-1252" ? "Caf\xc3\xa9 \xe2\x82\xac" : "Caf\xc3\xa9 \xf0\x9f\xa5\x81");
        EXPECT_EQ (root->getStringAttribute ("name"), expected) << label;
    }
}

TEST (LibraryFileReader, ReadsNoFurtherThanTheLimitFromAnEndlessDevice)
{
    VANTREL_LINUX_ONLY ("the device file /dev/zero");
    const auto kit = currentTestHome().getChildFile ("endless.v52kit");
    // The read must stop at the 1 MiB limit and refuse the file rather than read an endless
    // source.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (kit, true));
    EXPECT_EQ (readLibraryFile (kit, 1 << 20), nullptr);
}

TEST (LibraryFileReader, ReadsNoFurtherThanTheLimit)
{
    const auto text = juce::String ("<VANTREL52_KIT/>");
    // A 16-byte file reads under a limit of 16 but not 15, so the limit itself is allowed.
    EXPECT_NE (readLibraryFile (writeBytes ({ text.toRawUTF8(), 16 }), 16), nullptr);
    EXPECT_EQ (readLibraryFile (writeBytes ({ text.toRawUTF8(), 16 }), 15), nullptr);
}

#if JUCE_LINUX
namespace
{
// A named pipe. Opening one for reading waits for a writer, which may never come; so while this
// lives, every reader that opens the pipe is let go at once (it reads an empty file) and counted.
class WatchedPipe
{
public:
    explicit WatchedPipe (const juce::File& pipeFile) : file (pipeFile)
    {
        file.getParentDirectory().createDirectory();
        // Records whether mkfifo made the pipe; the test asserts on it before relying on the pipe.
        created = mkfifo (file.getFullPathName().toRawUTF8(), 0644) == 0;
        // Started last in the constructor, after every member the thread reads has been set up.
        watcher = std::thread ([this] { watch(); });
    }

    ~WatchedPipe()
    {
        // Joining waits out the current 5 ms sleep, so the thread never outlives the object.
        stopWatching = true;
        watcher.join();
    }

    const juce::File file;
    bool created = false;
    std::atomic<int> timesOpened { 0 };

private:
    void watch()
    {
        const auto path = file.getFullPathName();
        while (! stopWatching)
        {
            // Opens only while a reader has the pipe open, or waits to.
            if (const auto writer = open (path.toRawUTF8(), O_WRONLY | O_NONBLOCK); writer >= 0)
            {
                // A success means a reader was waiting; closing the write end at once gives that
                // reader end-of-file.
                ++timesOpened;
                close (writer);
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    std::atomic<bool> stopWatching { false };
    std::thread watcher;
};
} // namespace
#endif

TEST (LibraryFileReader, APipeNamedLikeALibraryFileIsNeverListedOrOpened)
{
#if ! JUCE_LINUX
    GTEST_SKIP() << "Named pipes in the file system (mkfifo) are tested on Linux.";
#else
    // A real kit beside the pipes shows that listing still works.
    writeKit ("P/Real.v52kit", "<PARAM id=\"KICK_TUNE\" value=\"3.0\"/>");
    const WatchedPipe kitPipe (KitLibrary::getKitsFolder().getChildFile ("P/Pipe.v52kit"));
    const WatchedPipe soundPipe (KitLibrary::getSoundsFolder (kick).getChildFile ("Pipe.v52sound"));
    ASSERT_TRUE (kitPipe.created && soundPipe.created);

    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    // Only the real kit is listed, and no sound is listed although a pipe sits in the kick's
    // sounds folder.
    ASSERT_EQ (library.userKits.size(), 1u);
    EXPECT_EQ (library.userKits[0].name, "Real");
    EXPECT_TRUE (library.listSounds (kick).empty());

    const auto pack = currentTestHome().getChildFile ("P.v52pack");
    EXPECT_EQ (library.exportPack ("P", pack), pack);
    EXPECT_EQ (describeImport (library.importFile (kitPipe.file)), nothingToImportMessage);
    EXPECT_FALSE (library.loadSound (kick, soundPipe.file));
    EXPECT_EQ (readSoundFileDrum (soundPipe.file), -1);
    EXPECT_EQ (readLibraryFile (kitPipe.file), nullptr);
    // Neither watcher saw a reader, so no call above opened either pipe, not even to fail.
    EXPECT_EQ (kitPipe.timesOpened + soundPipe.timesOpened, 0);
#endif
}

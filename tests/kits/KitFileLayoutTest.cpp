#include "kits/LibraryFileFormat.h"
#include "kits/LibraryFileTestSupport.h"
#include "kits/LibraryFileWriter.h"

#include <gtest/gtest.h>

namespace
{
// The kick's sample in the golden file.
const char* const goldenSampleData =
    "ZkxhQwAAACIQABAAAAAyAAAyCsRA8AAAABgbjxq5KXvNQpuHdNXgMJGPhAAAKCAAAAByZWZlcmVuY2UgbGliRkxBQyAxLjQuMiAyMDIy"
    "MTAyMgAAAAD/+GkIABd4QgAAJU61LSYpgT95ZgRwN0cxkZP5p7p61QA1xg22T/7aJd5kG1tizYC20Q==";

juce::File goldenKitFile()
{
    return juce::File (VANTREL_TEST_DATA_DIR).getChildFile ("golden.v52kit");
}
} // namespace

// The writer's layout, byte for byte: header and empty line, "\r\n", two-space indentation, attributes
// wrapped under the first once a line holds more than 60 characters, escaping, and a sample's data
// never split.
TEST (KitFileLayout, MatchesTheGoldenFile)
{
    VantrelAudioProcessor processor;
    auto sample = std::make_shared<SampleData>();
    sample->name = "Big Analog Kick Through Tape & Spring.wav";
    sample->encoded = goldenSampleData;
    processor.setDrumSample (kick, sample);
    processor.setDrumSample (snare, makeStoredSample ("synth mode: not stored", 1));
    setPlain (processor, "KICK_SMODE", 2.0f);

    juce::XmlElement root (kitRootTag);
    root.setAttribute ("name", juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \"Nights\" <2>")));
    root.setAttribute ("pack", "Synthwave Collection");
    root.setAttribute ("version", libraryFileVersion);
    KitLibrary::addParamElements (root, { { "CHAT_DECAY", 0.35f }, { "KICK_TUNE", -12.0f }, { "SNARE_CUTOFF", 20000.0f },
                                          { "VOLUME", 0.5f }, { "REV_GATE", 0.0f } });
    processor.kitLibrary.addSampleElements (root, -1);

    const auto written = currentTestHome().getChildFile ("written.v52kit");
    ASSERT_TRUE (writeLibraryFile (root, written));

    juce::MemoryBlock expected, actual;
    ASSERT_TRUE (goldenKitFile().loadFileAsData (expected));
    ASSERT_TRUE (written.loadFileAsData (actual));
    EXPECT_EQ (actual, expected) << actual.toString();
}

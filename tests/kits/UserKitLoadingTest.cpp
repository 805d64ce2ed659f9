/*
 * Tests how loadKit applies a user kit file listed after the factory kits: which PARAM and SAMPLE
 * elements take effect, how missing, malformed or out-of-range values fall back, and that an
 * unreadable or vanished file changes nothing. Kit files are written before the processor is
 * built, or followed by rescanKits, so the listing includes them.
 */
#include "kits/KitTestSupport.h"
#include "processor/StoredSampleCodec.h"

#include <gtest/gtest.h>

namespace
{
// Searches only from index 12, where these tests find user kits, so a factory kit of the same name
// is never returned; -1 when no user kit matches.
int indexOfKit (VantrelAudioProcessor& processor, const juce::String& pack, const juce::String& name)
{
    for (int index = 12; index < processor.getNumKits(); ++index)
        if (processor.getKitGroup (index) == pack && processor.getKitName (index) == name)
            return index;
    return -1;
}
} // namespace

TEST (UserKitLoading, AppliesTheFileAndDefaultsWhatItLacks)
{
    writeKit ("Mine/Odd.v52kit",
              "<PARAM id=\"KICK_TUNE\" value=\"3\"/><PARAM id=\"KICK_TUNE\" value=\"4.5\"/>"   // the later one counts
              "<param id=\"SNARE_TUNE\" value=\"-1\"/>"                                          // tags in any case
              "<PARAM id=\"CLAP_DECAY\"/>"                                                        // no value: 0
              "<PARAM id=\"LTOM_TUNE\" value=\"99\"/>"                                            // snapped into range
              "<PARAM id=\"SNARE_MODEL\" value=\"2\"/>"
              "<PARAM id=\"VOLUME\" value=\"nan\"/><PARAM id=\"EQ_LOW\" value=\"inf\"/>"          // not finite: missing
              "<PARAM id=\"EQ_MID\" value=\"-1e999\"/><PARAM id=\"EQ_HIGH\" value=\"1e300\"/>"
              "<PARAM id=\"NOT_A_PARAMETER\" value=\"1\"/><PARAM id=\"KICK_OUT\" value=\"3\"/>");
    VantrelAudioProcessor processor;
    // Moves every parameter off its default first, so a value the file lacks can be seen to return
    // to its default rather than stay put.
    moveEveryParameter (processor);
    // Read after the move: the file's KICK_OUT of 3 must not be applied, so this value has to
    // survive the load.
    const auto kickOutput = plainValue (processor, "KICK_OUT");
    const auto index = indexOfKit (processor, "Mine", "Odd");

    ASSERT_TRUE (processor.loadKit (index));
    // LTOM_TUNE's 99 is expected as 12, where it is snapped; DLY_MS, KICK_LEVEL and DLY_DIV are
    // absent from the file and expected at 375, 0.8 and 3.
    const std::pair<const char*, float> expected[] = {
        { "KICK_TUNE", 4.5f }, { "SNARE_TUNE", -1.0f }, { "CLAP_DECAY", 0.0f }, { "LTOM_TUNE", 12.0f },
        { "SNARE_MODEL", 2.0f }, { "VOLUME", 0.0f }, { "EQ_LOW", 0.0f }, { "EQ_MID", 0.0f }, { "EQ_HIGH", 0.0f },
        { "DLY_MS", 375.0f }, { "KICK_LEVEL", 0.8f }, { "DLY_DIV", 3.0f },
    };
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (plainValue (processor, id), value, 1.0e-4f) << id;
    EXPECT_EQ (plainValue (processor, "KICK_OUT"), kickOutput);
    EXPECT_EQ (processor.currentKitIndex, index);
    EXPECT_EQ (processor.currentKitName, "Odd");
    // A user kit is not a host program, so the program index reads -1 even while a kit is current.
    EXPECT_EQ (processor.getCurrentProgram(), -1);

    // The stored kit values keep only finite entries: VOLUME, given as nan, is absent, while
    // KICK_TUNE holds the later of its two entries.
    const auto values = processor.getKitValues (index);
    EXPECT_EQ (values.count ("VOLUME"), 0u);
    EXPECT_EQ (values.at ("KICK_TUNE"), 4.5f);
}

TEST (UserKitLoading, AnUnreadableKitChangesNothingAndSaysSo)
{
    // The text stops inside an element, so it cannot parse as XML.
    const auto broken = writeKitFile ("Broken.v52kit", "<VANTREL52_KIT><PARAM id=\"KICK_TUNE\"");
    const auto vanishing = writeKit ("Gone.v52kit", "<PARAM id=\"KICK_TUNE\" value=\"5\"/>");
    VantrelAudioProcessor processor;
    processor.loadKit (4);
    moveEveryParameter (processor);
    const auto tuneBefore = plainValue (processor, "KICK_TUNE");
    // Deleted after the processor is built, so the kit is still listed but its file is gone when
    // loadKit runs.
    vanishing.deleteFile();

    for (const auto& file : { broken, vanishing })
    {
        SCOPED_TRACE (file.getFileName());
        const auto index = processor.findKitByFile (file);
        ASSERT_GE (index, 12);
        EXPECT_FALSE (processor.loadKit (index));
        EXPECT_TRUE (processor.getKitValues (index).empty());
        EXPECT_EQ (plainValue (processor, "KICK_TUNE"), tuneBefore);
        // Factory kit 4, loaded before, stays current under its own name.
        EXPECT_EQ (processor.currentKitIndex, 4);
        EXPECT_EQ (processor.currentKitName, "MIDNIGHT TAPE");
    }
}

TEST (UserKitLoading, SamplesThatDoNotDecodeLeaveTheDrumsAlone)
{
    // Instrument 0 gets data that does not decode, while instrument 11 and an element with no
    // instrument get empty data; none may touch a drum.
    writeKit ("Sampled.v52kit", "<SAMPLE instrument=\"0\" name=\"k\" data=\"not base64 flac\"/>"
                                "<SAMPLE instrument=\"11\" name=\"x\" data=\"\"/><SAMPLE name=\"y\" data=\"\"/>");
    VantrelAudioProcessor processor;
    const auto kickSample = makeSample ("kick");
    processor.setDrumSample (kick, kickSample);
    const auto changesBefore = processor.sampleChangeCount.load();

    ASSERT_TRUE (processor.loadKit (12));
    EXPECT_EQ (processor.getDrumSample (kick), kickSample);
    // An unchanged count shows that no drum change was recorded at all.
    EXPECT_EQ (processor.sampleChangeCount.load(), changesBefore);
}

// Needs the stored sample codec; skipped while its stand-in decodes nothing.
TEST (UserKitLoading, StoredSamplesReplaceOnlyTheirDrums)
{
    const std::vector<float> tone (2000, 0.5f);
    const auto data = encodeSampleAsFlac (tone, 44100.0);
    if (decodeStoredSample ("probe", data) == nullptr)
        GTEST_SKIP() << "the stored sample codec is not built in";

    // Two samples name instrument 1; the later one, New Snare, is expected to win, as with
    // repeated PARAM ids.
    writeKit ("Sampled.v52kit", "<SAMPLE instrument=\"0\" name=\"Big Kick\" data=\"" + data + "\"/>"
                                "<SAMPLE instrument=\"1\" name=\"Old Snare\" data=\"" + data + "\"/>"
                                "<SAMPLE instrument=\"1\" name=\"New Snare\" data=\"" + data + "\"/>");
    VantrelAudioProcessor processor;
    const auto hatSample = makeSample ("hat");
    processor.setDrumSample (closedHat, hatSample);

    ASSERT_TRUE (processor.loadKit (12));
    ASSERT_NE (processor.getDrumSample (kick), nullptr);
    EXPECT_EQ (processor.getDrumSample (kick)->name, "Big Kick");
    ASSERT_NE (processor.getDrumSample (snare), nullptr);
    EXPECT_EQ (processor.getDrumSample (snare)->name, "New Snare");
    // Drums the file gives no sample keep what they had: the hat its own sample, the clap none.
    EXPECT_EQ (processor.getDrumSample (closedHat), hatSample);
    EXPECT_EQ (processor.getDrumSample (clap), nullptr);
}

TEST (UserKitLoading, TheCurrentKitStaysWithItsFileAcrossRescans)
{
    // Two kits of one name in different packs; Band sorts before Other, so Band/Funk is at 12.
    const auto funk = writeKit ("Band/Funk.v52kit", {});
    writeKit ("Other/Funk.v52kit", {});
    VantrelAudioProcessor processor;
    ASSERT_TRUE (processor.loadKit (processor.findKitByFile (funk)));
    EXPECT_EQ (processor.currentKitIndex, 12);
    EXPECT_EQ (processor.findKitByName ("Funk"), 12);

    writeKit ("Band/Disco.v52kit", {});
    writeKit ("Alpha/First.v52kit", {});
    processor.kitLibrary.rescanKits();
    // The list is sorted by pack then name: Alpha/First 12, Band/Disco 13, Band/Funk 14,
    // Other/Funk 15, so the current kit follows its file to 14.
    EXPECT_EQ (processor.currentKitIndex, 14);
    EXPECT_EQ (processor.kitLibrary.userKits[2].file, funk);

    funk.deleteFile();
    processor.kitLibrary.rescanKits();
    // With its file gone the index becomes -1, but the name stays.
    EXPECT_EQ (processor.currentKitIndex, -1);
    EXPECT_EQ (processor.currentKitName, "Funk");

    processor.loadKit (5);
    writeKit ("AAA/Zero.v52kit", {});
    processor.kitLibrary.rescanKits();
    // A factory kit's index does not move when a user kit sorts first.
    EXPECT_EQ (processor.currentKitIndex, 5);
}

TEST (UserKitLoading, FindByNameIsExactAndFactoryKitsComeFirst)
{
    writeKit ("Mine/NEON 808.v52kit", {});
    writeKit ("Mine/Groove.v52kit", {});
    VantrelAudioProcessor processor;
    // A user kit of this name exists too, but the factory kit at 0 is found first; matching is
    // case-sensitive and an empty name matches nothing.
    EXPECT_EQ (processor.findKitByName ("NEON 808"), 0);
    EXPECT_EQ (processor.findKitByName ("neon 808"), -1);
    EXPECT_EQ (processor.findKitByName ("Groove"), 12);
    EXPECT_EQ (processor.findKitByName (""), -1);
    // Within pack Mine, Groove sorts before NEON 808, which puts this file at 13.
    EXPECT_EQ (processor.findKitByFile (KitLibrary::getKitFile ("Mine", "NEON 808")), 13);
    EXPECT_EQ (processor.findKitByFile (KitLibrary::getKitFile ("Mine", "Nothing")), -1);
}

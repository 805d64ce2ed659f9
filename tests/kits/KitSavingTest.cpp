/*
 * Tests saving and loading of whole kits and single-drum sounds through processor.kitLibrary, with
 * each test running in a fresh home folder. saveKit writes a kit into a pack folder; loadKit,
 * reached through findKitByFile, reads it back, and captureKitParameters compares the results.
 * saveSound writes one drum's sound, and loadSound loads it into any drum. The tests check exact
 * round trips and byte-identical resaves, trimmed and blank names, failed writes, leftover
 * temporary files, and that files which are refused or damaged change nothing that could not be
 * read.
 */
#include "kits/LibraryFileTestSupport.h"
#include "kits/LibraryFileWriter.h"

#include <gtest/gtest.h>

namespace
{
// Sets every parameter to a value of its own, away from its default.
void setEveryParameter (VantrelAudioProcessor& processor, int seed)
{
    // Seeded, so each run repeats exactly; every normalised value is drawn from [0, 1).
    juce::Random random (seed);
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
}

int countLinesStartingWith (const juce::String& text, const juce::String& start)
{
    int count = 0;
    // Matches on the first non-blank text, so indented XML elements count.
    for (const auto& line : juce::StringArray::fromLines (text))
        if (line.trimStart().startsWith (start))
            ++count;
    return count;
}
} // namespace

// A kit saved with samples must reload every parameter, plus the sample of each drum saved in a
// sample mode, exactly. A second save of the same state must match the first file byte for byte.
TEST (KitSaving, ASavedKitComesBackExactly)
{
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    setEveryParameter (processor, 1);
    const auto kickSample = makeStoredSample ("kick.wav", 1);
    const auto hatSample = makeStoredSample ("hat.wav", 2);
    processor.setDrumSample (kick, kickSample);
    processor.setDrumSample (closedHat, hatSample);
    processor.setDrumSample (clap, makeStoredSample ("clap, played as synth", 3));
    // KICK and CHAT use modes 1 and 2 and so store their samples. The clap at 0 does not, which is
    // why the file has two SAMPLE lines and the clap keeps otherSample after the load.
    setPlain (processor, "KICK_SMODE", 1.0f);
    setPlain (processor, "CHAT_SMODE", 2.0f);
    setPlain (processor, "CLAP_SMODE", 0.0f);
    const auto saved = library.captureKitParameters();
    // 207 kit parameters, each written as one PARAM line.
    ASSERT_EQ (saved.size(), 207u);

    // Name and pack are trimmed, so the file lands at Live/Night Drive.
    const auto path = library.saveKit ("  Night Drive ", " Live ");
    ASSERT_EQ (path, KitLibrary::getKitFile ("Live", "Night Drive").getFullPathName());
    ASSERT_EQ (library.userKits.size(), 1u);
    EXPECT_EQ (library.userKits[0].pack, "Live");
    EXPECT_EQ (library.userKits[0].name, "Night Drive");

    const auto text = juce::File (path).loadFileAsString();
    // CRLF line endings and a fixed attribute order are checked to the byte.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                  "<VANTREL52_KIT name=\"Night Drive\" pack=\"Live\" version=\"1\">\r\n"));
    EXPECT_TRUE (text.endsWith ("</VANTREL52_KIT>\r\n"));
    EXPECT_EQ (countLinesStartingWith (text, "<PARAM id="), 207);
    EXPECT_EQ (countLinesStartingWith (text, "<SAMPLE "), 2);   // the clap plays in Synth mode
    // The sample's stored encoding is written exactly as held.
    EXPECT_TRUE (text.contains ("data=\"" + kickSample->encoded + "\"/>\r\n"));

    // Everything is moved again and each drum gets another sample, so only the load can bring the
    // saved state back.
    setEveryParameter (processor, 2);
    const auto otherSample = makeStoredSample ("other", 4);
    for (int drum = 0; drum < numDrums; ++drum)
        processor.setDrumSample (drum, otherSample);

    ASSERT_TRUE (processor.loadKit (processor.findKitByFile (juce::File (path))));
    EXPECT_EQ (library.captureKitParameters(), saved);
    EXPECT_EQ (processor.getDrumSample (kick)->encoded, kickSample->encoded);
    EXPECT_EQ (processor.getDrumSample (kick)->name, "kick.wav");
    EXPECT_EQ (processor.getDrumSample (closedHat)->encoded, hatSample->encoded);
    // Drums saved without a SAMPLE keep whatever sample they held before the load.
    EXPECT_EQ (processor.getDrumSample (clap), otherSample);
    EXPECT_EQ (processor.getDrumSample (tambourine), otherSample);

    // Saved again with the same samples, the file is the same to the byte, and still listed once.
    for (const auto drum : { snare, lowTom, midTom, highTom, rim, openHat, crash, tambourine })
        processor.setDrumSample (drum, nullptr);
    juce::MemoryBlock first, second;
    juce::File (path).loadFileAsData (first);
    // The same name and pack resolve to the same path, so the file is replaced in place and the
    // list keeps one entry.
    ASSERT_EQ (library.saveKit ("Night Drive", "Live"), path);
    juce::File (path).loadFileAsData (second);
    EXPECT_EQ (first, second);
    EXPECT_EQ (library.userKits.size(), 1u);
    // No temporary or duplicate file is left beside the kit.
    EXPECT_EQ (listFilesBelow (KitLibrary::getKitsFolder()), juce::StringArray ({ "Live/Night Drive.v52kit" }));
}

TEST (KitSaving, BlankNamesWriteNothingAndBlankPacksMeanMyKits)
{
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    // A name that is blank after trimming is refused with an empty path, and nothing is created,
    // not even the user data folder.
    EXPECT_EQ (library.saveKit ("   ", "Live"), "");
    EXPECT_EQ (library.saveSound (kick, " \t "), "");
    EXPECT_FALSE (KitLibrary::getUserDataFolder().exists());

    // A blank pack falls back to "My Kits".
    EXPECT_EQ (library.saveKit ("Basic", "  "), KitLibrary::getKitFile ("My Kits", "Basic").getFullPathName());
    // Path parts such as ".." in the name or the pack cannot place the file outside the Kits
    // folder.
    EXPECT_TRUE (juce::File (library.saveKit ("../../escape", "../..")).isAChildOf (KitLibrary::getKitsFolder()));
}

TEST (KitSaving, AFailedWriteReportsFailureAndLeavesTheLibraryAlone)
{
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    const auto kitFile = KitLibrary::getKitFile ("Live", "Stuck");
    kitFile.createDirectory();   // a folder where the file should be
    KitLibrary::getSoundsFolder (kick).getParentDirectory().createDirectory();
    // A plain file sits where the kick's sounds folder belongs, so saveSound cannot make that
    // folder.
    KitLibrary::getSoundsFolder (kick).replaceWithText ("a file where the drum's folder should be");

    // The failed save returns an empty path, leaves the folder in place and lists no kit.
    EXPECT_EQ (library.saveKit ("Stuck", "Live"), "");
    EXPECT_TRUE (kitFile.isDirectory());
    EXPECT_TRUE (library.userKits.empty());
    EXPECT_EQ (library.saveSound (kick, "Boom"), "");
    // Only the blocking file remains; neither failed attempt leaves a temporary file.
    EXPECT_EQ (listFilesBelow (KitLibrary::getUserDataFolder()), juce::StringArray ({ "Sounds/KICK" }));
}

TEST (KitSaving, ALeftoverTemporaryFileIsNeverAKit)
{
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    const auto kitFile = juce::File (library.saveKit ("Groove", "Live"));
    ASSERT_TRUE (kitFile.existsAsFile());
    EXPECT_EQ (listFilesBelow (KitLibrary::getKitsFolder()), juce::StringArray ({ "Live/Groove.v52kit" }));

    // As a crash in the middle of a save would leave it.
    const auto leftover = makeTemporaryFileFor (kitFile);
    ASSERT_TRUE (kitFile.copyFileTo (leftover));
    // The rescan lists only the real kit, even though the copy holds a valid kit.
    library.rescanKits();
    ASSERT_EQ (library.userKits.size(), 1u);
    EXPECT_EQ (library.userKits[0].file, kitFile);

    // The next save goes past it.
    EXPECT_EQ (library.saveKit ("Groove", "Live"), kitFile.getFullPathName());
    // The save steps around the leftover without deleting it.
    EXPECT_TRUE (leftover.existsAsFile());
    EXPECT_EQ (library.userKits.size(), 1u);
}

TEST (KitSaving, ASoundStoresOneDrumAndLoadsIntoAnyDrum)
{
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    setEveryParameter (processor, 3);
    const auto kickSample = makeStoredSample ("kick.wav", 5);
    processor.setDrumSample (kick, kickSample);
    processor.setDrumSample (snare, makeStoredSample ("snare.wav", 6));
    // Different sample modes on kick and snare show that the mode travels with the sound.
    setPlain (processor, "KICK_SMODE", 2.0f);
    setPlain (processor, "SNARE_SMODE", 1.0f);
    const auto kitBefore = library.captureKitParameters();

    const auto path = library.saveSound (kick, " Boom ");
    ASSERT_EQ (path, KitLibrary::getSoundFile (kick, "Boom").getFullPathName());
    const auto root = juce::XmlDocument::parse (juce::File (path));
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("name"), "Boom");
    // The instrument attribute is the drum index, and the kick is 0.
    EXPECT_EQ (root->getStringAttribute ("instrument"), "0");
    EXPECT_EQ (root->getStringAttribute ("instrumentName"), "KICK");
    juce::StringArray ids;
    for (auto* child : root->getChildWithTagNameIterator ("PARAM"))
        ids.add (child->getStringAttribute ("id"));
    // Ids are stored without the drum prefix, in sorted order, and with no MUTE, SOLO or OUT.
    EXPECT_EQ (ids.joinIntoString (" "), "CUTOFF DECAY DLY FTYPE LEVEL MODEL P3 P4 PAN RESO REV SDECAY SLEVEL SMODE SSTART STUNE TUNE");
    // 17 PARAM elements plus one SAMPLE.
    EXPECT_EQ (root->getNumChildElements(), 18);   // and the kick's sample only

    // Into the snare, mix settings in the file or not: only the snare's sound changes.
    auto withMixSettings = *root;
    // Mix settings added by hand, to check that loadSound skips them even when a file holds them.
    for (const char* suffix : { "MUTE", "SOLO", "OUT" })
    {
        auto* param = withMixSettings.createNewChildElement ("PARAM");
        param->setAttribute ("id", suffix);
        param->setAttribute ("value", 1.0);
    }
    const auto soundFile = currentTestHome().getChildFile ("Boom.v52sound");
    ASSERT_TRUE (withMixSettings.writeTo (soundFile));

    const auto mixBefore = std::make_tuple (plainValue (processor, "SNARE_MUTE"), plainValue (processor, "SNARE_SOLO"),
                                            plainValue (processor, "SNARE_OUT"));
    ASSERT_TRUE (library.loadSound (snare, soundFile));
    const auto kitAfter = library.captureKitParameters();
    // Each SNARE_ value must now equal the matching KICK_ value from before, and every other
    // parameter, the kick's included, is unchanged.
    for (const auto& [id, value] : kitAfter)
    {
        if (id.startsWith ("SNARE_"))
            EXPECT_EQ (value, kitBefore.at ("KICK_" + id.fromFirstOccurrenceOf ("_", false, false))) << id;
        else
            EXPECT_EQ (value, kitBefore.at (id)) << id;
    }
    EXPECT_EQ (std::make_tuple (plainValue (processor, "SNARE_MUTE"), plainValue (processor, "SNARE_SOLO"),
                                plainValue (processor, "SNARE_OUT")), mixBefore);
    // The kick's sample comes across with the sound.
    EXPECT_EQ (processor.getDrumSample (snare)->encoded, kickSample->encoded);
}

TEST (KitSaving, LoadingASoundRefusesOtherFilesAndKeepsTheSampleOfADamagedOne)
{
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    const auto hatSample = makeStoredSample ("hat", 7);
    processor.setDrumSample (closedHat, hatSample);
    const auto before = library.captureKitParameters();

    const auto kitFile = juce::File (library.saveKit ("Kit", "Live"));
    // A kit file, a missing file and an out-of-range drum (numDrums) are each refused without
    // changing any parameter.
    EXPECT_FALSE (library.loadSound (closedHat, kitFile));
    EXPECT_FALSE (library.loadSound (closedHat, currentTestHome().getChildFile ("missing.v52sound")));
    EXPECT_FALSE (library.loadSound (numDrums, kitFile));
    EXPECT_EQ (library.captureKitParameters(), before);

    const auto damaged = currentTestHome().getChildFile ("damaged.v52sound");
    // A lowercase root, a TUNE of 5, a DECAY of nan, and a SAMPLE whose data the test expects to
    // be rejected.
    damaged.replaceWithText ("<vantrel52_sound><PARAM id=\"TUNE\" value=\"5\"/><PARAM id=\"DECAY\" value=\"nan\"/>"
                             "<SAMPLE instrument=\"7\" name=\"x\" data=\"bm90IGZsYWM=\"/></vantrel52_sound>");
    // The readable parts still load: the call succeeds, TUNE lands, the non-finite DECAY is
    // skipped and the held sample stays.
    EXPECT_TRUE (library.loadSound (closedHat, damaged));
    EXPECT_EQ (plainValue (processor, "CHAT_TUNE"), 5.0f);
    EXPECT_EQ (plainValue (processor, "CHAT_DECAY"), before.at ("CHAT_DECAY"));
    EXPECT_EQ (processor.getDrumSample (closedHat), hatSample);
}

TEST (KitSaving, LoadingASoundTakesOnlyItsFirstSample)
{
    struct Case
    {
        const char* label;
        bool firstDecodes;
        const char* expectedSample;
    };
    const Case cases[] = {
        { "two intact samples", true, "first" },
        { "a damaged first sample", false, "held" },   // the second is not tried
    };

    for (const auto& c : cases)
    {
        VantrelAudioProcessor processor;
        processor.setDrumSample (midTom, makeStoredSample ("held", 1));

        juce::XmlElement sound ("VANTREL52_SOUND");
        sound.setAttribute ("name", "Two");
        sound.setAttribute ("instrument", midTom);
        // The first SAMPLE carries either a real encoding or the data that the damaged-sound test
        // also uses.
        const std::pair<const char*, juce::String> samples[] = {
            { "first", c.firstDecodes ? makeStoredSample ("first", 2)->encoded : juce::String ("bm90IGZsYWM=") },
            { "second", makeStoredSample ("second", 3)->encoded },
        };
        for (const auto& [name, data] : samples)
        {
            auto* element = sound.createNewChildElement ("SAMPLE");
            element->setAttribute ("instrument", midTom);
            element->setAttribute ("name", name);
            element->setAttribute ("data", data);
        }
        const auto file = currentTestHome().getChildFile ("Two.v52sound");
        ASSERT_TRUE (sound.writeTo (file));

        // loadSound succeeds in both cases. A bad first SAMPLE leaves the held sample even when a
        // good one follows it.
        EXPECT_TRUE (processor.kitLibrary.loadSound (midTom, file)) << c.label;
        EXPECT_EQ (processor.getDrumSample (midTom)->name, c.expectedSample) << c.label;
    }
}

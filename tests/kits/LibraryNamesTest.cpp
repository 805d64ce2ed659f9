/*
 * Tests how names of kits, sounds and packs become library names and file names. toLibraryName and
 * toLibraryFileName drop unfit characters, read bytes that are not UTF-8 in one form, and cut long
 * names to fit a file name. FreeFileNames hands out numbered free names. fileNameLength and
 * onThisSystem switch expectations between Linux, which counts UTF-8 bytes, and Windows, which
 * counts UTF-16 units. previousFileName rebuilds the older naming, so the tests check that names
 * which still fit keep their old file and that a save replaces it.
 */
#include "kits/LibraryFileReader.h"
#include "kits/LibraryFileTestSupport.h"
#include "kits/LibraryFileWriter.h"
#include "kits/LibraryMessages.h"
#include "kits/LibraryNames.h"
#include "support/LinuxOnly.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace
{
juce::String repeated (const char* utf8, int times)
{
    return juce::String::repeatedString (juce::String::fromUTF8 (utf8), times);
}

// What a file name of this text takes of the system's 255: bytes of UTF-8 on Linux, UTF-16 units on Windows.
int fileNameLength (const juce::String& text)
{
#if JUCE_WINDOWS
    // Bytes of UTF-16 halved gives code units, so a character beyond 16 bits counts two.
    return (int) juce::CharPointer_UTF16::getBytesRequiredFor (text.getCharPointer()) / 2;
#else
    return (int) text.getNumBytesAsUTF8();
#endif
}

// The row's expectation where a file name counts bytes of UTF-8, or where it counts UTF-16 units.
const juce::String& onThisSystem (const juce::String& countingBytes, const juce::String& countingUnits)
{
#if JUCE_WINDOWS
    return countingUnits;
#else
    return countingBytes;
#endif
}

// Whether the disk under the test home takes a file name of more than 255 bytes of UTF-8, as NTFS does
// with up to 255 UTF-16 units. Wine keeps its files on the Linux disk, which does not.
bool diskTakesNamesBeyond255Bytes()
{
    // 128 two-byte characters make 256 bytes of UTF-8 but only 128 UTF-16 units, so creating the
    // file succeeds only where the disk counts units.
    const auto probe = currentTestHome().getChildFile (juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 128));
    const bool taken = probe.create().wasOk();
    // Removed at once, so the probe shows in no listing.
    probe.deleteFile();
    return taken;
}

// The file name that the previous version gave a kit, sound or pack name.
juce::String previousFileName (const juce::String& name)
{
    // JUCE's legal-file-name step on the trimmed name, then leading tildes and trailing dots and
    // blanks stripped.
    return juce::File::createLegalFileName (name.trim()).trimCharactersAtStart ("~").trimCharactersAtEnd (". ");
}

// Whether a name holds a control character or a bidirectional override, embedding or isolate.
bool holdsUnfitCharacter (const juce::String& name)
{
    // Control characters below 0x20 and 0x7f, plus U+202A to U+202E and U+2066 to U+2069.
    for (auto c : name)
        if (c < 0x20 || c == 0x7f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069))
            return true;
    return false;
}

juce::File writeOutsideFile (const juce::String& name, const juce::String& text)
{
    const auto file = currentTestHome().getChildFile ("Downloads").getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}

// Names that the file system and the editor alike cannot do with.
const juce::String cjk80 = repeated ("\xe9\xbc\x93", 80);          // 240 bytes
const juce::String emoji60 = repeated ("\xf0\x9f\xa5\x81", 60);    // 240 bytes
const juce::String eAcute125 = repeated ("\xc3\xa9", 125);         // 250 bytes
const juce::String emoji123 = repeated ("\xf0\x9f\xa5\x81", 123);  // 246 UTF-16 units
} // namespace

TEST (LibraryNames, UnfitCharactersGoLikeTheOtherIllegalOnes)
{
    // "C\x01ON" becoming "CON_" shows that the control character is dropped first, and the
    // reserved-device-name rule then sees CON. "Funk.\x7f" shows that the trailing-dot trim also
    // runs after the removal. A name left empty falls back to the default given.
    const std::pair<juce::String, juce::String> cases[] = {
        { "Line\nBreak", "LineBreak" },
        { "Tab\tKit", "TabKit" },
        { juce::String::fromUTF8 ("Bell\x07\x01\x1f\x7f"), "Bell" },
        { juce::String::fromUTF8 ("\xe2\x80\xae" "evil.exe"), "evil.exe" },                     // U+202E
        { juce::String::fromUTF8 ("a\xe2\x80\xaa" "b\xe2\x80\xac" "c"), "abc" },                   // U+202A, U+202C
        { juce::String::fromUTF8 ("x\xe2\x81\xa6" "y\xe2\x81\xa9"), "xy" },                       // U+2066, U+2069
        { juce::String::fromUTF8 ("Keep\xe2\x80\x8f" "this"), juce::String::fromUTF8 ("Keep\xe2\x80\x8f" "this") },   // a mark, no override
        { "Kit\r\n", "Kit" },
        { juce::String::fromUTF8 ("\x01\x02"), "Kit" },
        { juce::String::fromUTF8 ("C\x01ON"), "CON_" },
        { juce::String::fromUTF8 ("Funk.\x7f"), "Funk" },
        { "Deep: Cuts?", "Deep Cuts" },
    };
    for (const auto& [name, fileName] : cases)
    {
        SCOPED_TRACE (name.toRawUTF8());
        EXPECT_EQ (toLibraryFileName (name, "Kit"), fileName);
        // The same rule names a pack folder, falling back to defaultPackName, and a sound file,
        // falling back to "Sound" with the .v52sound extension.
        EXPECT_EQ (KitLibrary::getKitFile (name, "Kit").getParentDirectory().getFileName(), toLibraryFileName (name, defaultPackName));
        EXPECT_EQ (KitLibrary::getSoundFile (kick, name).getFileName(), toLibraryFileName (name, "Sound") + ".v52sound");
    }
}

// A name may hold the bytes of a file name that are not UTF-8, as JUCE hands them over on Linux: it is
// read in the one form of names, never past its end (the sanitizer build checks).
TEST (LibraryNames, NamesOfBytesThatAreNotUtf8TakeTheOneForm)
{
    const std::pair<const char*, const char*> cases[] = {
        { "bad\xff\xfe", "bad\xc3\xbf\xc3\xbe" },
        { "Caf\xe9", "Caf\xc3\xa9" },
        { "cesu\xed\xa0\xbd\xed\xb8\x80", "cesu\xc3\xad\xc2\xa0\xc2\xbd\xc3\xad\xc2\xb8\xe2\x82\xac" },
    };
    for (const auto& [bytes, carried] : cases)
    {
        SCOPED_TRACE (bytes);
        // The bytes go in unchecked. Each byte of an invalid sequence becomes a character of its
        // own, so both functions return the same valid text.
        const juce::String raw (juce::CharPointer_UTF8 { bytes });
        EXPECT_EQ (toLibraryFileName (raw, "Kit"), juce::String::fromUTF8 (carried));
        EXPECT_EQ (toLibraryName (raw), juce::String::fromUTF8 (carried));
    }
}

TEST (LibraryNames, LongNamesAreCutToFitAFileNameOnACharacterBoundary)
{
    struct Case
    {
        const char* label;
        juce::String name, kept;
    };
    // Where bytes count, 125 e-acute (250 bytes) is cut to 122 characters, while on Windows 125
    // units fit whole. maxLibraryNameCharacters caps characters on every system. A cut that lands
    // before a blank also drops the blank, and a cut inside a four-byte character drops the whole
    // character.
    const Case cases[] = {
        { "80 CJK characters", cjk80, cjk80 },
        { "60 emoji", emoji60, emoji60 },
        { "125 e-acute", eAcute125, onThisSystem (repeated ("\xc3\xa9", 122), eAcute125) },
        { "123 emoji", emoji123, onThisSystem (repeated ("\xf0\x9f\xa5\x81", 61), repeated ("\xf0\x9f\xa5\x81", 122)) },
        { "300 letters, cut at 128 as always", repeated ("a", 300), repeated ("a", maxLibraryNameCharacters) },
        { "a cut before a blank", repeated ("\xc3\xa9", 122) + " b",
          onThisSystem (repeated ("\xc3\xa9", 122), repeated ("\xc3\xa9", 122) + " b") },
        { "a cut inside an emoji", repeated ("\xc3\xa9", 121) + "a" + juce::String::fromUTF8 ("\xf0\x9f\xa5\x81"),
          onThisSystem (repeated ("\xc3\xa9", 121) + "a", repeated ("\xc3\xa9", 121) + "a" + juce::String::fromUTF8 ("\xf0\x9f\xa5\x81")) },
        { "short", "  Funk ", "Funk" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        EXPECT_EQ (toLibraryName (c.name), c.kept);
        EXPECT_EQ (toLibraryFileName (c.name, "Kit"), c.kept);
        for (const auto& file : { KitLibrary::getKitFile (c.name, c.name), KitLibrary::getSoundFile (kick, c.name) })
        {
            // Both the final file name and the temporary name made for writing it stay within
            // maxFileNameUnits.
            EXPECT_LE (fileNameLength (file.getFileName()), maxFileNameUnits);
            EXPECT_LE (fileNameLength (makeTemporaryFileFor (file).getFileName()), maxFileNameUnits);
        }
    }
}

TEST (LibraryNames, LongNamesNameTheFilesThePreviousVersionNamedWhereverTheyFit)
{
    struct Case
    {
        const char* label;
        juce::String name;
        bool keptWhereBytesCount, keptWhereUnitsCount;
    };
    const auto cjk = [] (int count) { return repeated ("\xe9\xbc\x93", count); };
    const auto emoji = [] (int count) { return repeated ("\xf0\x9f\xa5\x81", count); };
    // The last two flags give whether the old file name is kept where bytes count and where units
    // count. 127 four-byte characters take 254 units, too long for both.
    const Case cases[] = {
        { "characters JUCE removes before 200 letters", "Deep: Cuts? " + repeated ("a", 200), true, true },
        { "a short dotted tail kept past the cut", repeated ("Kit ", 37) + "take.v2", true, true },
        { "a dotted tail too long to keep", repeated ("Kit ", 37) + "take.version twelve", true, true },
        { "separators among 150 characters", repeated ("a/b\\c", 30), true, true },
        { "a cut before a blank and a dot", repeated ("a", 126) + " .x" + repeated ("y", 20), true, true },
        { "a leading tilde", "~~" + repeated ("b", 140), true, true },
        { "131 e-acute", repeated ("\xc3\xa9", 131), false, true },
        { "90 CJK characters", cjk (90), false, true },
        { "200 CJK characters with a dotted tail", cjk (200) + ".mix", false, true },
        { "100 emoji", emoji (100), false, true },
        { "127 emoji", emoji (127), false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto previous = previousFileName (c.name);
        const auto now = toLibraryFileName (c.name, "Kit");
        EXPECT_EQ (KitLibrary::getKitFile ("Pack", c.name).getFileName(), now + ".v52kit");
#if JUCE_WINDOWS
        const auto kept = c.keptWhereUnitsCount;
#else
        const auto kept = c.keptWhereBytesCount;
#endif
        // A kept name is identical to the old one, so files saved before are still found.
        if (kept)
        {
            EXPECT_EQ (now, previous);
            continue;
        }
        // Cut further, as little as a file name needs.
        EXPECT_TRUE (previous.startsWith (now));
        EXPECT_LE (fileNameLength (now), maxLibraryNameUnits);
        EXPECT_GT (fileNameLength (now), maxLibraryNameUnits - 4);
    }
}

TEST (LibraryNames, SavingALongNameAgainReplacesTheFileThePreviousVersionSaved)
{
    const juce::String names[] = { "Deep: Cuts? " + repeated ("a", 200), repeated ("Kit ", 37) + "take.v2" };
    for (const auto& name : names)
    {
        // Old-style files named by previousFileName are written before the processor exists, so it
        // lists them as found.
        writeKit ("Old Pack/" + previousFileName (name) + ".v52kit", {});
        const auto sound = KitLibrary::getSoundsFolder (kick).getChildFile (previousFileName (name) + ".v52sound");
        sound.getParentDirectory().createDirectory();
        sound.replaceWithText ("<VANTREL52_SOUND name=\"" + name + "\" instrument=\"0\"/>");
    }

    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    ASSERT_EQ (library.userKits.size(), 2u);
    for (const auto& name : names)
    {
        SCOPED_TRACE (name.toRawUTF8());
        // The editor finds the file, so it asks before replacing it, and the save replaces it.
        const auto kit = KitLibrary::getKitFile ("Old Pack", name);
        EXPECT_TRUE (kit.existsAsFile());
        // saveKit returns the path of the existing file, which is replaced rather than numbered.
        EXPECT_EQ (library.saveKit (name, "Old Pack"), kit.getFullPathName());

        const auto sound = KitLibrary::getSoundFile (kick, name);
        EXPECT_TRUE (sound.existsAsFile());
        EXPECT_EQ (library.saveSound (kick, name), sound.getFullPathName());
    }
    EXPECT_EQ (library.userKits.size(), 2u);
    // Still two sounds: saving did not add a numbered copy.
    EXPECT_EQ (library.listSounds (kick).size(), 2u);
}

TEST (LibraryNames, LongNamesAreSavedImportedAndListedAsCut)
{
    const juce::String names[] = { cjk80, emoji60, eAcute125 };
    bool nameTooLongForThisDisk = false;
    for (int n = 0; n < 3; ++n)
    {
        const auto& name = names[n];
        SCOPED_TRACE (name.substring (0, 4).toRawUTF8());
        // Each name gets a home and a library of its own, so the counts below start from zero.
        const ScopedHome home (currentTestHome().getChildFile ("home " + juce::String (n)));
        VantrelAudioProcessor processor;
        auto& library = processor.kitLibrary;
        const auto kept = toLibraryName (name);
        // A name kept whole above maxLibraryNameUnits bytes is possible only where units count. If
        // the disk counts bytes, this name is skipped and the rest still run.
        if ((int) kept.getNumBytesAsUTF8() > maxLibraryNameUnits && ! diskTakesNamesBeyond255Bytes())
        {
            nameTooLongForThisDisk = true;
            continue;
        }

        const juce::File kit (library.saveKit (name, name));
        ASSERT_TRUE (kit.existsAsFile());
        ASSERT_EQ (library.userKits.size(), 1u);
        // The list and the file's attributes both show the cut name, for the kit's name and for
        // its pack.
        EXPECT_EQ (library.userKits[0].name, kept);
        EXPECT_EQ (library.userKits[0].pack, kept);
        EXPECT_EQ (juce::XmlDocument::parse (kit)->getStringAttribute ("name"), kept);
        EXPECT_EQ (juce::XmlDocument::parse (kit)->getStringAttribute ("pack"), kept);

        const juce::File sound (library.saveSound (kick, name));
        ASSERT_TRUE (sound.existsAsFile());
        EXPECT_EQ (library.listSounds (kick)[0].name, kept);
        EXPECT_EQ (juce::XmlDocument::parse (sound)->getStringAttribute ("name"), kept);

        // Imported beside itself, twice: the numbered names are cut to make room for the number.
        const auto outside = writeOutsideFile ("k.v52kit", kit.loadFileAsString());
        // Both imports must make numbered copies whose cut names still fit.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ (describeImport (library.importFile (outside)), "1 item imported.");
        ASSERT_EQ (library.userKits.size(), 3u);
        for (const auto& entry : library.userKits)
        {
            EXPECT_LE (fileNameLength (entry.file.getFileName()), maxFileNameUnits);
            // Each file's name attribute equals its listed name, so the numbered cut is written
            // into the file as well.
            EXPECT_EQ (juce::XmlDocument::parse (entry.file)->getStringAttribute ("name"), entry.name);
        }

        // And it goes to the trash, whose entry adds to the name.
#if JUCE_LINUX
        EXPECT_TRUE (library.deleteKit (0));
        EXPECT_EQ (library.userKits.size(), 2u);
#endif
    }

    // The skip comes after the loop, so the other names were still checked.
    if (nameTooLongForThisDisk)
        GTEST_SKIP() << "a name of more than 255 bytes of UTF-8, which Windows keeps, was not saved: this disk counts bytes";
}

TEST (LibraryNames, NamesFromImportedFilesNeverBringControlCharactersIntoTheLibrary)
{
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    const auto kit = [] (const char* name) { return "<VANTREL52_KIT name=\"" + juce::String (name) + "\"><PARAM id=\"KICK_TUNE\" value=\"1.0\"/></VANTREL52_KIT>"; };

    // Written as character references, as XML carries them (&#10; is a line break, &#x202E; an override).
    const auto pack = writeOutsideFile ("p.v52pack", "<VANTREL52_PACK name=\"Road&#10;Trip&#x202E;\">" + kit ("One&#13;&#10;Two")
                                                     + kit ("&#x2066;Bell&#9;&#x2069;") + "</VANTREL52_PACK>");
    const auto sound = writeOutsideFile ("s.v52sound", "<VANTREL52_SOUND name=\"Boom&#10;&#x202D;\" instrument=\"0\"/>");
    EXPECT_EQ (describeImport (library.importFile (pack)), "2 items imported.");
    EXPECT_EQ (describeImport (library.importFile (sound)), "1 item imported.");

    // Every unfit character is gone: "RoadTrip", "OneTwo", "Bell", and "Boom" under KICK for
    // instrument 0.
    EXPECT_EQ (listFilesBelow (KitLibrary::getUserDataFolder()),
               juce::StringArray ({ "Kits/RoadTrip/Bell.v52kit", "Kits/RoadTrip/OneTwo.v52kit", "Sounds/KICK/Boom.v52sound" }));
    // Folders are checked as well as files, at every depth.
    for (const auto& file : KitLibrary::getUserDataFolder().findChildFiles (juce::File::findFilesAndDirectories, true))
        EXPECT_FALSE (holdsUnfitCharacter (file.getFileName())) << file.getFullPathName();
}

TEST (LibraryNames, FreeNamesForManyItemsOfOneNameCostOneProbeEach)
{
    // A folder on a counting make-believe disk, already holding Funk and Funk3.
    std::set<juce::String> taken { "Funk.v52kit", "Funk3.v52kit" };
    int probes = 0;
    // The callback stands in for a check that a file exists, and each call counts as one probe.
    FreeFileNames names ([&] (const juce::File& file)
    {
        ++probes;
        return taken.count (file.getFileName()) > 0;
    });

    const auto wanted = currentTestHome().getChildFile ("Funk.v52kit");
    constexpr int items = 2000;
    juce::StringArray handedOut;
    for (int i = 0; i < items; ++i)
    {
        const auto file = names.next (wanted);
        // Marking the name taken, as a writer would on creating it, so the next search sees it.
        taken.insert (file.getFileName());   // as its writer claims it
        handedOut.add (file.getFileNameWithoutExtension());
    }
    // Funk and Funk3 are taken, so Funk2 comes first, then Funk4, and the last of 2000 is
    // Funk2002. A search that restarted at 2 each time would need around items * items / 2 probes,
    // well above items + 3.
    EXPECT_EQ (handedOut[0], "Funk2");
    EXPECT_EQ (handedOut[1], "Funk4");
    EXPECT_EQ (handedOut[items - 1], "Funk" + juce::String (items + 2));
    EXPECT_LE (probes, items + 3);

    // Each wanted name has a search of its own, and JUCE's numbering rules.
    const std::pair<const char*, const char*> firstNumbered[] = {
        { "Kit 1.v52kit", "Kit 1_2" }, { "Kit (3).v52kit", "Kit (4)" }, { "Live (take).v52kit", "Live (take)(2)" },
    };
    for (const auto& [name, numbered] : firstNumbered)
    {
        taken.insert (name);
        EXPECT_EQ (names.next (wanted.getSiblingFile (name)).getFileNameWithoutExtension(), numbered);
    }
}

TEST (LibraryNames, BracketNumbersCountOnPastTheLargestIntAndTooLongOnesArePartOfTheName)
{
    std::set<juce::String> taken;
    // Here taken holds names without the extension.
    FreeFileNames names ([&] (const juce::File& file) { return taken.count (file.getFileNameWithoutExtension()) > 0; });

    // Three kits of one name imported in turn: the first keeps its name.
    const std::vector<const char*> cases[] = {
        { "Kit (2147483647)", "Kit (2147483648)", "Kit (2147483649)" },
        { "Kit (999999999999999999)", "Kit (1000000000000000000)", "Kit (1000000000000000001)" },
        { "Kit (0000000000000000000041)", "Kit (42)", "Kit (43)" },
        { "Kit (9223372036854775807)", "Kit (9223372036854775807)(2)", "Kit (9223372036854775807)(3)" },
        { "Kit (99999999999999999999999999)", "Kit (99999999999999999999999999)(2)", "Kit (99999999999999999999999999)(3)" },
    };
    for (const auto& handedOut : cases)
    {
        // Nothing is taken at first, so the first name handed out is the wanted one itself.
        const auto wanted = currentTestHome().getChildFile (juce::String (handedOut[0]) + kitFileExtension);
        for (const auto* expected : handedOut)
        {
            const auto file = names.next (wanted);
            EXPECT_EQ (file.getFileNameWithoutExtension(), juce::String (expected));
            taken.insert (file.getFileNameWithoutExtension());
        }
    }
}

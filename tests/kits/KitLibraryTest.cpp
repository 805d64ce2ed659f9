/*
 * Tests how KitLibrary finds its folders and turns kit, pack and sound names into file paths
 * inside them. It also tests how user kits are listed after the 12 factory kits, which parameters
 * a capture holds, and how an invalid drum or a missing Documents folder leads to empty results.
 * Most tests check the scan that each new VantrelAudioProcessor runs. That scan removes temporary
 * ".v52-….partial" files left by cut-short writes, but only in the folders the library writes
 * into, only when they are more than a day from now, and never in a folder JUCE cannot list.
 */
#include "kits/LibraryFileTestSupport.h"
#include "kits/LibraryMessages.h"
#include "support/LinuxOnly.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

TEST (KitLibrary, AMissingLibraryFolderIsAnEmptyLibrary)
{
    VantrelAudioProcessor processor;
    EXPECT_TRUE (processor.kitLibrary.userKits.empty());
    EXPECT_EQ (processor.getNumKits(), 12);
    EXPECT_TRUE (processor.kitLibrary.listSounds (kick).empty());
    // Constructing the processor, scan included, must not create the user data folder.
    EXPECT_FALSE (KitLibrary::getUserDataFolder().exists());
    EXPECT_TRUE (KitLibrary::getUserDataFolder().isAChildOf (currentTestHome()));
}

TEST (KitLibrary, UserKitsFollowTheFactoryKitsByPackThenNameIgnoringCase)
{
    writeKit ("zeta/Beta.v52kit", {});
    writeKit ("zeta/alpha.v52kit", {});
    writeKit ("Funk.v52kit", {});
    writeKit ("Live/Old/Snare Set.v52kit", {});
    writeKit ("Alpha/LOUD.V52KIT", {});
    writeKitFile ("Alpha/notes.txt", "not a kit");
    writeKitFile ("Alpha/kit.v52kit.bak", "not a kit");

    VantrelAudioProcessor processor;
    // The pack is the kit's own folder, so "Live/Old/Snare Set" is in "Old", and a kit lying
    // directly in Kits goes to "My Kits". Packs and then names are sorted ignoring case, so
    // "alpha" comes before "Beta". The extension matches in any case, as with LOUD.V52KIT, while
    // notes.txt and kit.v52kit.bak are not kits.
    const std::pair<const char*, const char*> expected[] = {
        { "Alpha", "LOUD" }, { "My Kits", "Funk" }, { "Old", "Snare Set" }, { "zeta", "alpha" }, { "zeta", "Beta" },
    };
    // User kits take the indices that follow the 12 factory ones.
    ASSERT_EQ (processor.getNumKits(), 12 + (int) std::size (expected));
    for (int i = 0; i < (int) std::size (expected); ++i)
    {
        EXPECT_EQ (processor.getKitGroup (12 + i), expected[i].first) << i;
        EXPECT_EQ (processor.getKitName (12 + i), expected[i].second) << i;
    }
    EXPECT_EQ (processor.getKitName (11), "BLACK SIGNAL");
    EXPECT_EQ (processor.getKitGroup (11), "Darkwave");
    // An index one past the last kit, or a negative one, gives empty strings.
    EXPECT_EQ (processor.getKitName (12 + (int) std::size (expected)), "");
    EXPECT_EQ (processor.getKitGroup (-1), "");
    // Each pack appears once, in the order of the sorted kits.
    EXPECT_EQ (processor.kitLibrary.getPackNames(), juce::StringArray ({ "Alpha", "My Kits", "Old", "zeta" }));
}

TEST (KitLibrary, AFolderNamedLikeTheDefaultPackIsAPackOfItsOwn)
{
    writeKit ("b.v52kit", {});
    writeKit ("my kits/a.v52kit", {});
    writeKit ("my kits/c.v52kit", {});

    VantrelAudioProcessor processor;
    const auto& library = processor.kitLibrary;
    ASSERT_EQ (library.userKits.size(), 3u);
    EXPECT_EQ (library.userKits[0].name, "a");
    EXPECT_EQ (library.userKits[1].name, "b");
    // The packs "my kits" and "My Kits" compare equal when case is ignored, so the names decide
    // the order a, b, c. The two packs still stay distinct.
    EXPECT_EQ (library.userKits[1].pack, "My Kits");
    EXPECT_EQ (library.getPackNames(), juce::StringArray ({ "my kits", "My Kits" }));
}

TEST (KitLibrary, NamesNeverLeadOutsideTheLibrary)
{
    const auto kits = KitLibrary::getKitsFolder();
    // A blank pack falls back to "My Kits", and the name is trimmed and loses ':' and '?', so "
    // Deep: Cuts? " becomes "Deep Cuts".
    EXPECT_EQ (KitLibrary::getKitFile ("  ", "  Deep: Cuts? "), kits.getChildFile ("My Kits/Deep Cuts.v52kit"));
    // The sound folder is the drum's name in capitals, here "LOW TOM", and the sound name is
    // trimmed.
    EXPECT_EQ (KitLibrary::getSoundFile (lowTom, " Boom "), KitLibrary::getUserDataFolder().getChildFile ("Sounds/LOW TOM/Boom.v52sound"));

    // Each name tries to climb out, point at a home folder, give an absolute path or be empty.
    for (const juce::String name : { "~", "~root", "..", ".", "...", "a/b", "a\\b", "", "../../x", "~/x", "/etc/passwd" })
    {
        SCOPED_TRACE (name);
        for (const auto& file : { KitLibrary::getKitFile (name, "Kit"), KitLibrary::getKitFile ("Pack", name) })
        {
            // Whatever the name, a kit file sits exactly at Kits/<pack>/<name>.v52kit with a name
            // that is not empty.
            EXPECT_EQ (file.getParentDirectory().getParentDirectory(), kits);
            EXPECT_TRUE (file.hasFileExtension (".v52kit"));
            EXPECT_FALSE (file.getFileNameWithoutExtension().isEmpty());
        }

        const auto sound = KitLibrary::getSoundFile (crash, name);
        EXPECT_EQ (sound.getParentDirectory(), KitLibrary::getSoundsFolder (crash));
        EXPECT_TRUE (sound.isAChildOf (KitLibrary::getUserDataFolder()));
    }
    // The leading '~' and the slash are dropped, giving "root" and the pack folder "ab".
    EXPECT_EQ (KitLibrary::getKitFile ("a/b", "~root").getFileName(), "root.v52kit");
    EXPECT_EQ (KitLibrary::getKitFile ("a/b", "").getParentDirectory().getFileName(), "ab");
}

TEST (KitLibrary, SoundsOfADrumSortedIgnoringCase)
{
    const auto folder = KitLibrary::getSoundsFolder (snare);
    folder.createDirectory();
    for (auto* name : { "crack.v52sound", "Boom.V52SOUND", "apple.v52sound", "readme.txt" })
        folder.getChildFile (name).replaceWithText ("x");
    // A sound file in a subfolder must not be listed, because only files lying directly in the
    // drum's folder count.
    folder.getChildFile ("deeper").createDirectory();
    folder.getChildFile ("deeper/hidden.v52sound").replaceWithText ("x");

    const auto sounds = VantrelAudioProcessor().kitLibrary.listSounds (snare);
    ASSERT_EQ (sounds.size(), 3u);
    EXPECT_EQ (sounds[0].name, "apple");
    EXPECT_EQ (sounds[1].name, "Boom");
    EXPECT_EQ (sounds[2].name, "crack");
    // The listed name drops the extension, but the file keeps its case on disk.
    EXPECT_EQ (sounds[1].file, folder.getChildFile ("Boom.V52SOUND"));
}

TEST (KitLibrary, CaptureHoldsEveryKitParameterAsALegalPlainValue)
{
    VantrelAudioProcessor processor;
    moveEveryParameter (processor);
    const auto values = processor.kitLibrary.captureKitParameters();

    // 207 is the same count of kit parameters that KitLoadingTest expects after a load.
    EXPECT_EQ (values.size(), 207u);
    for (const auto& [id, value] : values)
    {
        EXPECT_TRUE (isKitParameter (id)) << id;
        // The tolerance is relative, 1e-3 of the value, but never less than 1e-3 in absolute
        // terms.
        EXPECT_NEAR (value, plainValue (processor, id), 1.0e-3f * std::max (1.0f, std::abs (value))) << id;
    }
    // A stepped parameter is captured as a whole number, not as a value between its steps.
    EXPECT_EQ (values.at ("SNARE_MODEL"), std::round (values.at ("SNARE_MODEL")));
}

TEST (KitLibrary, ADrumOutsideTheElevenHasNoSoundsAndNoSoundFile)
{
    KitLibrary::getSoundsFolder (kick).createDirectory();
    KitLibrary::getSoundsFolder (kick).getChildFile ("Boom.v52sound").replaceWithText ("x");

    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    // Both sides of the range are tried, including the most negative int.
    for (const int drum : { -1, numDrums, 1000, std::numeric_limits<int>::min() })
    {
        SCOPED_TRACE (drum);
        EXPECT_EQ (KitLibrary::getSoundsFolder (drum), juce::File());
        EXPECT_EQ (KitLibrary::getSoundFile (drum, "Boom"), juce::File());
        EXPECT_TRUE (library.listSounds (drum).empty());
        // saveSound returns an empty path when nothing is written.
        EXPECT_EQ (library.saveSound (drum, "Boom"), "");
    }
    // The kick sound written above is still listed, so only the invalid indices come back empty.
    EXPECT_EQ (library.listSounds (kick).size(), 1u);
}

TEST (KitLibrary, NamesAreFileNamesThatWindowsKeepsAsTheyStand)
{
    // A reserved device stem, in any case, gets '_' after it. The stem is the part before the
    // first dot, once trailing spaces and dots are trimmed, so " aux " gives "aux_" and "LPT9.old"
    // gives "LPT9_.old". "NUL .take" keeps its inner space and gives "NUL _.take". Longer words
    // such as CONSOLE, COM10 and "My CON" are left alone, and a name of dots alone becomes "Kit".
    const std::pair<const char*, const char*> cases[] = {
        { "CON", "CON_" }, { "nul", "nul_" }, { "Com1", "Com1_" }, { "LPT9.old", "LPT9_.old" }, { " aux ", "aux_" },
        { "PRN..", "PRN_" }, { "Funk.", "Funk" }, { "Funk . .", "Funk" }, { "CONSOLE", "CONSOLE" },
        { "COM10", "COM10" }, { "My CON", "My CON" }, { "...", "Kit" },
        { "COM\xc2\xb9", "COM\xc2\xb9_" }, { "lpt\xc2\xb3.mix", "lpt\xc2\xb3_.mix" }, { "Com\xc2\xb2 . .", "Com\xc2\xb2_" },
        { "CONIN$", "CONIN$_" }, { "conout$.v2", "conout$_.v2" }, { "NUL .take", "NUL _.take" },
        { "COM\xe2\x81\xb4", "COM\xe2\x81\xb4" }, { "CONIN", "CONIN" }, { "LPT", "LPT" },   // superscript four: no device
    };
    for (const auto& [name, fileName] : cases)
        EXPECT_EQ (KitLibrary::getKitFile ("Pack", juce::String::fromUTF8 (name)).getFileName(),
                   juce::String::fromUTF8 (fileName) + ".v52kit") << name;
    // Pack folder names follow the same rule.
    EXPECT_EQ (KitLibrary::getKitFile ("Com9", "Kit").getParentDirectory().getFileName(), "Com9_");
    EXPECT_EQ (KitLibrary::getSoundFile (kick, "AUX.").getFileName(), "AUX_.v52sound");

    // A kit named like a device is a file of its own that the library lists again.
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    EXPECT_TRUE (juce::File (library.saveKit ("CON", "NUL")).existsAsFile());
    ASSERT_EQ (library.userKits.size(), 1u);
    // Listed names are read back from the adjusted file and folder names, not from the names
    // passed to saveKit.
    EXPECT_EQ (library.userKits[0].pack, "NUL_");
    EXPECT_EQ (library.userKits[0].name, "CON_");

    // Numbering a repeated name never makes a device name of it.
    const auto pack = currentTestHome().getChildFile ("Ports.v52pack");
    // Two kits each named COM and LPT come in the same pack, so the second of each needs a number.
    pack.replaceWithText ("<VANTREL52_PACK name=\"Ports\"><VANTREL52_KIT name=\"COM\"/><VANTREL52_KIT name=\"COM\"/>"
                          "<VANTREL52_KIT name=\"LPT\"/><VANTREL52_KIT name=\"LPT\"/></VANTREL52_PACK>");
    EXPECT_EQ (describeImport (library.importFile (pack)), "4 items imported.");
    // The second copy gets 10 and not 2, because COM2 to COM9 and LPT2 to LPT9 would be device
    // names.
    EXPECT_EQ (listFilesBelow (KitLibrary::getKitsFolder().getChildFile ("Ports")),
               juce::StringArray ({ "COM.v52kit", "COM10.v52kit", "LPT.v52kit", "LPT10.v52kit" }));
}

TEST (KitLibrary, WithoutADocumentsFolderNothingIsWrittenAnywhere)
{
    // After this the user data folder resolves to an empty juce::File, so every path built from it
    // is empty too.
    loseDocumentsFolder();
    EXPECT_EQ (KitLibrary::getUserDataFolder(), juce::File());
    EXPECT_EQ (KitLibrary::getKitFile ("Live", "Funk"), juce::File());
    EXPECT_EQ (KitLibrary::getSoundFile (kick, "Boom"), juce::File());

    const auto outside = currentTestHome().getChildFile ("Funk.v52kit");
    ASSERT_TRUE (outside.replaceWithText ("<VANTREL52_KIT name=\"Funk\" pack=\"Live\" version=\"1\"/>"));

    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    EXPECT_TRUE (library.userKits.empty());
    EXPECT_EQ (library.saveKit ("Funk", "Live"), "");
    EXPECT_EQ (library.saveSound (kick, "Boom"), "");
    const auto imported = library.importFile (outside);
    EXPECT_EQ (imported.imported, 0);
    // An import with nowhere to write counts the kit as not written instead of imported.
    EXPECT_EQ (imported.notWritten, 1);
    EXPECT_TRUE (library.listSounds (kick).empty());
    EXPECT_EQ (withLibraryFolderNote (kitNotSavedMessage),
               juce::String (kitNotSavedMessage) + "\n" + noDocumentsFolderMessage);

    // JUCE puts the child of juce::File() at the root of the drive.
    auto root = juce::File::getCurrentWorkingDirectory();
    // Walks up from the working directory to the root of its drive.
    while (! root.isRoot())
        root = root.getParentDirectory();
    for (auto* name : { "VANTREL 52", "Kits", "Sounds" })
        EXPECT_FALSE (root.getChildFile (name).exists()) << root.getChildFile (name).getFullPathName();
    // The kit written outside the library must be the only .v52 file anywhere below the test home.
    EXPECT_EQ (currentTestHome().findChildFiles (juce::File::findFiles, true, "*.v52*").size(), 1);
}

TEST (KitLibrary, AScanRemovesTemporariesThatWritesLeftADayAgoAndNothingElse)
{
    const auto library = KitLibrary::getUserDataFolder();
    const auto now = juce::Time::getCurrentTime();
    const auto twoDaysAgo = now - juce::RelativeTime::days (2.0);
    // The truncated XML makes each file look like an interrupted write that could never load as a
    // kit.
    const auto write = [] (const juce::File& file, juce::Time modified)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<?xml version=\"1.0\"?><VANTREL52_KIT");   // a write cut short
        EXPECT_TRUE (file.setLastModificationTime (modified));
        return file;
    };

    // The test expects a removable name to be a leading dot, "v52-", 1 to 16 lowercase hex digits
    // and ".partial". Each name in others breaks exactly one part of that: upper case, a non-hex
    // letter, no digits, no dot, 17 digits, another prefix, or an added suffix.
    const juce::StringArray leftovers { "Kits/Live/.v52-1f2e3d4c5b6a7980.partial", "Kits/.v52-0.partial", "Sounds/KICK/.v52-abc.partial" };
    const juce::StringArray others { "Kits/.v52-CAFE.partial", "Kits/.v52-xyz.partial", "Kits/.v52-.partial", "Kits/v52-ab.partial",
                                     "Kits/.v52-11112222333344445.partial", "Kits/Live/take.partial", "Kits/.v52-ab.partial.bak" };
    for (const auto& path : leftovers)
        write (library.getChildFile (path), twoDaysAgo);
    for (const auto& path : others)
        write (library.getChildFile (path), twoDaysAgo);
    // At 23 hours old the file is still within a day of now, so it is kept.
    const auto stillBeingWritten = write (library.getChildFile ("Kits/Live/.v52-77.partial"), now - juce::RelativeTime::hours (23.0));

    // Nothing reached through a link out of the library goes, whatever its name.
    const auto outside = write (currentTestHome().getChildFile ("Elsewhere/.v52-ab.partial"), twoDaysAgo);
    // Kits/Live/Linked points at the outside folder, and a link with a leftover's name points at
    // the outside file.
    const bool linked = outside.getParentDirectory().createSymbolicLink (library.getChildFile ("Kits/Live/Linked"), false)
                     && outside.createSymbolicLink (library.getChildFile ("Kits/.v52-cd.partial"), false);

    VantrelAudioProcessor processor;
    for (const auto& path : leftovers)
        EXPECT_FALSE (library.getChildFile (path).exists()) << path;
    for (const auto& path : others)
        EXPECT_TRUE (library.getChildFile (path).existsAsFile()) << path;
    EXPECT_TRUE (stillBeingWritten.existsAsFile());
    // Only files go, and Live stays even though it holds no kit.
    EXPECT_TRUE (library.getChildFile ("Kits/Live").isDirectory());
    EXPECT_TRUE (processor.kitLibrary.userKits.empty());

    // The guard comes after the checks that need no links, so those still run everywhere.
    VANTREL_LINUX_ONLY ("symbolic links");
    ASSERT_TRUE (linked);
    EXPECT_TRUE (outside.existsAsFile());
    // The link itself is kept, not just its target.
    EXPECT_TRUE (library.getChildFile ("Kits/.v52-cd.partial").isSymbolicLink());
}

namespace
{
juce::File writeLeftover (const juce::File& file, juce::Time modified)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<?xml version=\"1.0\"?><VANTREL52_KIT");   // a write cut short
    EXPECT_TRUE (file.setLastModificationTime (modified));
    return file;
}
} // namespace

// A clock that was wrong dated them ahead: no write now running gives a date a day away from now.
TEST (KitLibrary, AScanRemovesTemporariesDatedMoreThanADayFromNowEitherWay)
{
    const auto now = juce::Time::getCurrentTime();
    // Offsets in hours from now. -23 through 23 stay, while 48 hours back, 48 hours ahead and ten
    // years ahead are removed.
    const std::pair<double, bool> hoursFromNowAndRemoved[] = {
        { -48.0, true }, { -23.0, false }, { 0.0, false }, { 2.0, false }, { 23.0, false }, { 48.0, true }, { 10 * 365 * 24.0, true },
    };
    juce::Array<juce::File> files;
    for (const auto& [hours, removed] : hoursFromNowAndRemoved)
        files.add (writeLeftover (KitLibrary::getKitsFolder().getChildFile ("Live/.v52-" + juce::String (files.size()) + ".partial"),
                                  now + juce::RelativeTime::hours (hours)));

    VantrelAudioProcessor processor;
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ (files[i].exists(), ! hoursFromNowAndRemoved[i].second) << hoursFromNowAndRemoved[i].first << " hours from now";
}

// The Kits folder, a pack folder and a drum's sound folder may be links to where the user keeps them:
// kits and sounds are saved through them.
TEST (KitLibrary, AScanRemovesTemporariesInLibraryFoldersThatAreLinks)
{
    VANTREL_LINUX_ONLY ("symbolic links");
    const auto elsewhere = currentTestHome().getChildFile ("Library elsewhere");
    const auto outside = currentTestHome().getChildFile ("Outside");
    const auto twoDaysAgo = juce::Time::getCurrentTime() - juce::RelativeTime::days (2.0);
    // The third leftover sits in the folder that the KICK sound folder will link to.
    const juce::File leftovers[] = { writeLeftover (elsewhere.getChildFile ("Kits/.v52-1.partial"), twoDaysAgo),
                                     writeLeftover (elsewhere.getChildFile ("Kits/Live/.v52-2.partial"), twoDaysAgo),
                                     writeLeftover (elsewhere.getChildFile ("KICK/.v52-3.partial"), twoDaysAgo) };
    // Outside becomes the pack folder Kits/Linked through a link, so its leftover lies directly in
    // a pack folder.
    const auto beyondAPackLink = writeLeftover (outside.getChildFile (".v52-4.partial"), twoDaysAgo);
    elsewhere.getChildFile ("Kits/Live/Groove.v52kit").replaceWithText ("<VANTREL52_KIT/>");

    // The Sounds folder must exist before the link for KICK can be made inside it.
    KitLibrary::getSoundsFolder (kick).getParentDirectory().createDirectory();
    ASSERT_TRUE (elsewhere.getChildFile ("Kits").createSymbolicLink (KitLibrary::getKitsFolder(), false));
    ASSERT_TRUE (elsewhere.getChildFile ("KICK").createSymbolicLink (KitLibrary::getSoundsFolder (kick), false));
    ASSERT_TRUE (outside.createSymbolicLink (KitLibrary::getKitsFolder().getChildFile ("Linked"), false));

    VantrelAudioProcessor processor;
    // Groove is found through the linked Kits folder, so the scan follows these links.
    ASSERT_EQ (processor.kitLibrary.userKits.size(), 1u);
    EXPECT_EQ (processor.kitLibrary.userKits[0].name, "Groove");
    for (const auto& leftover : leftovers)
        EXPECT_FALSE (leftover.exists()) << leftover.getFullPathName();
    EXPECT_FALSE (beyondAPackLink.exists());
}

// The library writes directly into Kits, its pack folders, the folders of listed kits and the drums'
// sound folders, and nowhere below them: a scan looks into each of those alone, whether a folder below
// is a link or not. A sound folder linked to a large tree of the system thus costs a scan no walk.
TEST (KitLibrary, AScanLooksForTemporariesOnlyDirectlyInTheFoldersTheLibraryWritesInto)
{
    VANTREL_LINUX_ONLY ("symbolic links");
    const auto twoDaysAgo = juce::Time::getCurrentTime() - juce::RelativeTime::days (2.0);
    const auto kits = KitLibrary::getKitsFolder();
    const auto linkedDrumFolder = currentTestHome().getChildFile ("Drum elsewhere");
    const auto linkedBelowAPack = currentTestHome().getChildFile ("Below a pack");
    writeKit ("Live/Old/Groove.v52kit", {});

    // Live/Old holds a listed kit, and the linked drum folder is the kick's sound folder itself,
    // so both are cleaned.
    const juce::File removed[] = { writeLeftover (kits.getChildFile ("Live/Old/.v52-1.partial"), twoDaysAgo),
                                   writeLeftover (linkedDrumFolder.getChildFile (".v52-2.partial"), twoDaysAgo) };
    // Live/Empty and Live/Linked lie below a pack but hold no listed kit. Deeper and both Sub
    // folders lie below folders the library writes into, so none of these is scanned.
    const juce::File kept[] = { writeLeftover (kits.getChildFile ("Live/Empty/.v52-3.partial"), twoDaysAgo),
                                writeLeftover (kits.getChildFile ("Live/Old/Deeper/.v52-4.partial"), twoDaysAgo),
                                writeLeftover (linkedDrumFolder.getChildFile ("Sub/.v52-5.partial"), twoDaysAgo),
                                writeLeftover (linkedBelowAPack.getChildFile (".v52-6.partial"), twoDaysAgo),
                                writeLeftover (KitLibrary::getSoundsFolder (snare).getChildFile ("Sub/.v52-7.partial"), twoDaysAgo) };
    KitLibrary::getSoundsFolder (kick).getParentDirectory().createDirectory();
    ASSERT_TRUE (linkedDrumFolder.createSymbolicLink (KitLibrary::getSoundsFolder (kick), false));
    ASSERT_TRUE (linkedBelowAPack.createSymbolicLink (kits.getChildFile ("Live/Linked"), false));

    VantrelAudioProcessor processor;
    ASSERT_EQ (processor.kitLibrary.userKits.size(), 1u);
    for (const auto& file : removed)
        EXPECT_FALSE (file.exists()) << file.getFullPathName();
    for (const auto& file : kept)
        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
}

// JUCE's own listing writes past the name it makes of some bytes (the overlong C0 80): a scan lists no
// folder that holds such a name, and cleans none, and leaves the process whole. Such a name is made and
// removed here by its bytes alone: JUCE cannot hold it either.
TEST (KitLibrary, AScanCleansNoFolderThatJuceCannotList)
{
    VANTREL_LINUX_ONLY ("file names of any bytes");
    const auto twoDaysAgo = juce::Time::getCurrentTime() - juce::RelativeTime::days (2.0);
    // The scan must skip these folders, which are also where a leftover would otherwise be
    // removed.
    const juce::File folders[] = { KitLibrary::getKitsFolder(), KitLibrary::getSoundsFolder (kick) };
    std::vector<std::string> oddNames;
    for (const auto& folder : folders)
    {
        writeLeftover (folder.getChildFile (".v52-9.partial"), twoDaysAgo);
        // JUCE would read these bytes as fewer characters than they are.
        oddNames.push_back (folder.getFullPathName().toStdString() + "/odd\xc0\x80\xc0\x80\xc0\x80\xc0\x80.partial");
        std::filesystem::copy_file (folder.getChildFile (".v52-9.partial").getFullPathName().toStdString(), oddNames.back());
    }

    VantrelAudioProcessor processor;
    EXPECT_TRUE (processor.kitLibrary.userKits.empty());
    for (const auto& folder : folders)
        EXPECT_TRUE (folder.getChildFile (".v52-9.partial").existsAsFile()) << folder.getFullPathName();

    // remove returns true only if the file was still there, so this also checks that the scan left
    // it alone.
    for (const auto& odd : oddNames)   // the test home is removed through JUCE's listing
        EXPECT_TRUE (std::filesystem::remove (odd));
}

/*
 * Tests deleting a user kit by its index in userKits. The kit file goes to the user's trash, which
 * is the freedesktop.org layout on Linux and the system recycle bin elsewhere. A pack folder the
 * kit leaves empty goes with it, while Kits itself stays and the list is rescanned. A kit that
 * cannot be moved stays listed, and any index outside the list returns false.
 */
#include "kits/LibraryFileTestSupport.h"
#include "kits/UserTrash.h"
#include "support/LinuxOnly.h"

#include <gtest/gtest.h>

namespace
{
// The home trash when XDG_DATA_HOME is unset, which is $HOME/.local/share/Trash under the test
// home.
juce::File trashFolder()
{
    return currentTestHome().getChildFile (".local/share/Trash");
}
} // namespace

TEST (KitDeletion, TheKitGoesToTheTrashAndAnEmptyPackFolderGoes)
{
    VANTREL_LINUX_ONLY ("the freedesktop.org trash");
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    // saveKit takes the name and then the pack, and returns the path as a string; this kit lands
    // in Kits/Live/Funk.v52kit.
    const auto packKit = juce::File (library.saveKit ("Funk", "Live"));
    const auto looseKit = KitLibrary::getKitsFolder().getChildFile ("Loose.v52kit");
    ASSERT_TRUE (packKit.copyFileTo (looseKit));
    // The copy was made past the library, so without this rescan userKits would not hold Loose.
    library.rescanKits();
    const auto packText = packKit.loadFileAsString();

    // Pack "Live" sorts before "My Kits", the pack of a kit lying directly in Kits, so index 0 is
    // Funk.
    ASSERT_EQ (library.userKits[0].file, packKit);
    EXPECT_TRUE (library.deleteKit (0));
    // Live held only Funk, so the now empty pack folder must be gone.
    EXPECT_FALSE (packKit.getParentDirectory().exists());
    ASSERT_EQ (library.userKits.size(), 1u);

    // The trashed file goes to files/, and its record goes to info/ under the same name plus
    // ".trashinfo".
    const auto trashed = trashFolder().getChildFile ("files/Funk.v52kit");
    EXPECT_EQ (trashed.loadFileAsString(), packText);
    const auto info = juce::StringArray::fromLines (trashFolder().getChildFile ("info/Funk.v52kit.trashinfo").loadFileAsString());
    ASSERT_GE (info.size(), 3);
    EXPECT_EQ (info[0], "[Trash Info]");
    EXPECT_EQ (info[1], "Path=" + packKit.getFullPathName().replace (" ", "%20"));
    // The date is matched only up to the day and the "T", since the time of deletion is not known
    // exactly.
    EXPECT_TRUE (info[2].startsWith ("DeletionDate=" + juce::Time::getCurrentTime().formatted ("%Y-%m-%dT")));

    // The last kit lying directly in Kits leaves Kits; a second Funk gets a name of its own in the trash.
    EXPECT_TRUE (library.deleteKit (0));
    EXPECT_TRUE (KitLibrary::getKitsFolder().isDirectory());
    EXPECT_TRUE (library.userKits.empty());

    library.saveKit ("Funk", "Live");
    EXPECT_TRUE (library.deleteKit (0));
    // The first Funk.v52kit already sits in the trash, so ".2" is put before the extension of both
    // the file and its info record.
    EXPECT_TRUE (trashFolder().getChildFile ("files/Funk.2.v52kit").existsAsFile());
    EXPECT_TRUE (trashFolder().getChildFile ("info/Funk.2.v52kit.trashinfo").existsAsFile());
    EXPECT_TRUE (trashFolder().getChildFile ("files/Funk.v52kit").existsAsFile());
}

TEST (KitDeletion, AKitThatCannotGoToTheTrashStays)
{
    VANTREL_LINUX_ONLY ("the freedesktop.org trash");
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    const auto kit = juce::File (library.saveKit ("Funk", "Live"));
    // A plain file where the Trash folder belongs makes the move fail.
    trashFolder().getParentDirectory().createDirectory();
    trashFolder().replaceWithText ("a file where the trash should be");

    EXPECT_FALSE (library.deleteKit (0));
    EXPECT_TRUE (kit.existsAsFile());
    ASSERT_EQ (library.userKits.size(), 1u);

    // Out of range on both sides: -1, and 1 with one kit listed.
    EXPECT_FALSE (library.deleteKit (-1));
    EXPECT_FALSE (library.deleteKit (1));
    EXPECT_TRUE (kit.existsAsFile());
}

TEST (KitDeletion, TheTrashFollowsXdgDataHome)
{
    VANTREL_LINUX_ONLY ("the freedesktop.org trash");
#if JUCE_LINUX || JUCE_BSD
    const auto dataHome = currentTestHome().getChildFile ("data");
    // The variable is unset again before the checks, because the last check needs the default
    // trash back.
    setTestEnvironment ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8());
    const auto trash = getHomeTrashFolder();
    setTestEnvironment ("XDG_DATA_HOME", nullptr);
    EXPECT_EQ (trash, dataHome.getChildFile ("Trash"));
    EXPECT_EQ (getHomeTrashFolder(), trashFolder());
#endif
}

// On Windows the kit goes to the recycle bin through juce::File::moveToTrash; the bin is the
// system's own, so the test sees that the kit and its empty pack folder left the library.
TEST (KitDeletion, TheKitLeavesTheLibraryForTheRecycleBin)
{
    // No platform guard here, so this part also runs where the trash is not the freedesktop.org
    // one.
    VantrelAudioProcessor processor;
    auto& library = processor.kitLibrary;
    const auto kit = juce::File (library.saveKit ("Funk", "Live"));
    ASSERT_TRUE (kit.existsAsFile());

    EXPECT_TRUE (library.deleteKit (0));
    EXPECT_FALSE (kit.exists());
    EXPECT_FALSE (kit.getParentDirectory().exists());
    EXPECT_TRUE (library.userKits.empty());
}

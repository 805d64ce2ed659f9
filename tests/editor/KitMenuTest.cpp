/*
 * Checks the kit menu's items and the editor's menu handlers by calling them directly, with no
 * dialogs opened. linesOf flattens a PopupMenu into one string per entry so a whole menu can be
 * compared to a list. KitMenuFixture stops the editor's timer, and tests call timerCallback
 * themselves when the kit boxes must catch up with the processor. The handlers covered are item
 * dispatch, currentUserKitFile, saveKitAction and kitDeleteConfirmed, each checked against the
 * files on disk and the processor's current kit.
 */
#include "EditorTestSupport.h"
#include "KitTestSupport.h"
#include "editor/KitMenu.h"
#include "kits/UserTrash.h"

#include <gtest/gtest.h>

namespace
{
// The menu as lines: "<id> <text>" with " (disabled)" where it is, "---" for a separator, and a
// submenu as "> <text>" followed by its items indented.
std::vector<std::string> linesOf (const juce::PopupMenu& menu, const std::string& indent = {})
{
    std::vector<std::string> lines;
    for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
    {
        const auto& entry = item.getItem();
        // The suffix is added to submenu headers as well as to items.
        const auto disabled = entry.isEnabled ? std::string() : " (disabled)";
        if (entry.isSeparator)
            lines.push_back (indent + "---");
        else if (entry.subMenu != nullptr)
        {
            lines.push_back (indent + "> " + entry.text.toStdString() + disabled);
            // Recursion adds two spaces per level, e.g. "> Export Pack" followed by "  100 Drums".
            for (const auto& line : linesOf (*entry.subMenu, indent + "  "))
                lines.push_back (line);
        }
        else
            lines.push_back (indent + std::to_string (entry.itemID) + " " + entry.text.toStdString() + disabled);
    }
    return lines;
}

struct KitMenuFixture : EditorFixture
{
    // Without the timer, the kit boxes follow the processor only through explicit timerCallback
    // calls.
    KitMenuFixture() { editor->stopTimer(); }

    VantrelAudioProcessor& processor() { return *EditorFixture::processor; }
};
} // namespace

TEST (KitMenu, HoldsTheLibraryActionsEnabledWhenTheyCanRun)
{
    const std::vector<std::string> withoutPacks {
        "1 Save Kit...", "2 Import Kit, Sound or Pack...", "> Export Pack (disabled)", "3 Delete Current Kit (disabled)",
        "---", "4 Open VANTREL 52 Folder", "5 Refresh Lists",
    };
    // With no packs the Export submenu is disabled; the second argument enables Delete.
    EXPECT_EQ (linesOf (buildKitMenu ({}, false)), withoutPacks);

    const std::vector<std::string> withPacks {
        "1 Save Kit...", "2 Import Kit, Sound or Pack...", "> Export Pack", "  100 Drums", "  101 My Kits",
        "3 Delete Current Kit", "---", "4 Open VANTREL 52 Folder", "5 Refresh Lists",
    };
    // Pack items are numbered from 100 in the order of the names given.
    EXPECT_EQ (linesOf (buildKitMenu ({ "Drums", "My Kits" }, true)), withPacks);
}

TEST (KitMenu, OnlyAUserKitCanBeDeletedAsTheCurrentKit)
{
    KitMenuFixture fixture;
    auto& processor = fixture.processor();
    auto& editor = *fixture.editor;
    const auto kitFile = saveUserKit (processor, "mine");

    // An empty File means there is no user kit to delete.
    EXPECT_EQ (editor.currentUserKitFile(), juce::File()) << "a factory kit";
    ASSERT_TRUE (processor.loadKit (12));
    EXPECT_EQ (editor.currentUserKitFile(), kitFile);
    processor.diceKit();
    EXPECT_EQ (editor.currentUserKitFile(), juce::File()) << "no kit of the list";
}

TEST (KitMenu, RefreshAndOpenFolderDoTheirWorkAndOtherResultsNothing)
{
    KitMenuFixture fixture;
    auto& editor = *fixture.editor;
    juce::Array<juce::File> opened;
    // Replaces opening the folder on the desktop with a recorder.
    editor.openFolder = [&] (const juce::File& folder) { opened.add (folder); };

    const auto userFolder = KitLibrary::getUserDataFolder();
    ASSERT_FALSE (userFolder.exists());
    editor.kitMenuItemChosen (KitMenuItem::openFolder, {});
    // Opening the folder creates it first when it is missing.
    EXPECT_TRUE (userFolder.isDirectory());
    EXPECT_EQ (opened, juce::Array<juce::File> { userFolder });

    const auto kitFile = KitLibrary::getKitFile ("My Kits", "new");
    ASSERT_TRUE (kitFile.create().wasOk());
    ASSERT_TRUE (kitFile.replaceWithText ("<VANTREL52_KIT name=\"new\"/>"));
    // Refresh rescans the disk, so a kit file written from outside is listed at index 12.
    editor.kitMenuItemChosen (KitMenuItem::refreshLists, {});
    EXPECT_EQ (editor.kitBox.getItemText (12), "new");

    ParameterWriteCounter counter (fixture.processor());
    // A dismissed menu, ids of no item, and export items beyond the packs the menu was opened with.
    for (const int result : { 0, 6, 99, 101 })
        editor.kitMenuItemChosen (result, { "My Kits" });
    editor.kitMenuItemChosen (100, {});
    EXPECT_EQ (editor.fileChooser, nullptr);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // None of these results opened a chooser, opened a dialog or wrote a parameter.
    EXPECT_EQ (counter.writes, 0);
}

TEST (KitMenu, ASavedKitBecomesTheCurrentKitByItsFileNeverAnotherOfItsName)
{
    struct Case
    {
        const char* what;
        // A kit with the same name already saved in another pack, or nullptr for none.
        const char* existingPack;   // a kit of the same name already there, or nullptr
        const char* name;
        const char* pack;
        // The name the processor reports afterwards, which can differ from the typed name.
        const char* listedName;
    };
    const Case cases[] {
        { "the same name in a pack sorted first", "A", "Kit", "B", "Kit" },
        { "a factory kit's name", nullptr, "NEON 808", "My Kits", "NEON 808" },
        { "a name a file cannot hold", nullptr, "Left/Right", "My Kits", "LeftRight" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        KitMenuFixture fixture;
        auto& processor = fixture.processor();
        if (c.existingPack != nullptr)
            saveUserKit (processor, c.name, c.existingPack);
        fixture.editor->refreshKitLists();

        // Saves without any dialog, as if the Save Kit dialog had been confirmed.
        fixture.editor->saveKitAction (c.name, c.pack);

        const auto written = KitLibrary::getKitFile (c.pack, c.name);
        ASSERT_TRUE (written.existsAsFile());
        // The current kit is found by the written file, so a same-named kit in pack "A" or a
        // factory kit is never selected instead.
        EXPECT_EQ (processor.currentKitIndex, processor.findKitByFile (written));
        EXPECT_GE (processor.currentKitIndex, 12);
        EXPECT_EQ (processor.currentKitName, c.listedName);
        EXPECT_EQ (fixture.editor->currentUserKitFile(), written);
        EXPECT_EQ (fixture.editor->lastPackName, c.pack);
        // The kit box holds as many entries as the processor has kits, so the lists were
        // refreshed.
        EXPECT_EQ (fixture.editor->kitBox.getNumItems(), processor.getNumKits()) << "the lists were refreshed";
    }
}

TEST (KitMenu, ADeletedKitGoesToTheTrashByItsFileEvenWhenTheListMovedMeanwhile)
{
    KitMenuFixture fixture;
    auto& processor = fixture.processor();
    auto& editor = *fixture.editor;
    const auto kitFile = saveUserKit (processor, "m");
    editor.refreshKitLists();
    ASSERT_TRUE (processor.loadKit (12));
    // Brings the kit boxes in line with the loaded kit before the list changes.
    editor.timerCallback();

    // A kit sorted before it arrives between the question and the answer.
    saveUserKit (processor, "a");
    // Kit "a" sorts before "m", so "m" is no longer at index 12; the delete must go by file.
    editor.kitDeleteConfirmed (kitFile);

    EXPECT_FALSE (kitFile.exists());
    const auto trash = getHomeTrashFolder();
    EXPECT_TRUE (trash.getChildFile ("files/m.v52kit").existsAsFile());
    EXPECT_TRUE (trash.getChildFile ("info/m.v52kit.trashinfo").existsAsFile());
    EXPECT_TRUE (KitLibrary::getKitFile ("My Kits", "a").existsAsFile());
    EXPECT_EQ (processor.currentKitIndex, -1);
    EXPECT_EQ (processor.currentKitName, "(deleted)");

    editor.timerCallback();
    EXPECT_EQ (editor.kitBox.getSelectedId(), 0);
    EXPECT_EQ (editor.kitBox.getTextWhenNothingSelected(), "(deleted)");
    // Each box ends with "a" under id 13, that is index 12, now that "m" is gone.
    for (auto* box : { &editor.kitBox, &editor.fromKitBox, &editor.toKitBox })
        EXPECT_EQ (entriesOf (*box).back(), "13 a");

    // A kit file already gone: nothing more happens.
    editor.kitDeleteConfirmed (kitFile);
    // A second delete of the same file changes neither the library nor the current kit.
    EXPECT_EQ (processor.kitLibrary.userKits.size(), 1u);
    EXPECT_EQ (processor.currentKitName, "(deleted)");
}

TEST (KitMenu, DeletingAKitThatIsNotCurrentKeepsTheCurrentKit)
{
    KitMenuFixture fixture;
    auto& processor = fixture.processor();
    const auto kitFile = saveUserKit (processor, "m");
    fixture.editor->refreshKitLists();
    ASSERT_TRUE (processor.loadKit (2));

    fixture.editor->kitDeleteConfirmed (kitFile);
    EXPECT_FALSE (kitFile.exists());
    // Index 2 is a factory kit, so deleting a user kit leaves it current.
    EXPECT_EQ (processor.currentKitIndex, 2);
    EXPECT_EQ (processor.currentKitName, "SIMMONS NIGHT");
}

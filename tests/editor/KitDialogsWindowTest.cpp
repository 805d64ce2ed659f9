/*
 * Drives the kit menu's save, delete, import and export actions through the real modal JUCE
 * dialogs and answers them from the test, then checks the files on disk and the processor's
 * current kit. SetUp turns off the editor's timer and native file choosers, so every chooser is a
 * JUCE component the helpers can find. openAlert and openChooser dispatch pending messages and
 * then take whichever component is modal now. answer clicks a button by its text and pumps
 * messages until that dialog is destroyed. TearDown destroys the editor and expects no modal
 * component to be left.
 */
#include "EditorTestSupport.h"
#include "KitTestSupport.h"
#include "XErrorsForTests.h"
#include "editor/KitMenu.h"
#include "kits/UserTrash.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// The kit menu's dialogs and file choosers, answered from the tests. They need an X display: ctest
// runs them under xvfb-run. The choosers are JUCE's own, whatever dialog programs the machine has.
class EditorWindowKitDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp stops the test body from running, so without a display every
        // test here fails with this hint rather than hanging on a dialog.
        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()) << "run under xvfb-run";
        ignoreXErrors();
        // Keeps the editor's periodic callback from running during the message pumping below, so
        // the kit boxes change only through the actions under test.
        editor().stopTimer();
        // With native choosers there is no component to find, and openChooser would return
        // nullptr.
        editor().useNativeFileChoosers = false;
    }

    void TearDown() override
    {
        // The editor is destroyed first so the check below also proves that the dialogs it opened
        // close with it.
        fixture.editor.reset();
        // Modal components may be removed through the message queue, so the queue is drained
        // before counting.
        dispatchPendingMessages();
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }

    VantrelAudioProcessorEditor& editor() { return *fixture.editor; }
    VantrelAudioProcessor& processor() { return *fixture.processor; }

    // The dialog that is open now, when it is an alert window.
    static juce::AlertWindow* openAlert()
    {
        // A dialog launched or dismissed through posted messages has appeared or gone only after
        // this dispatch.
        dispatchPendingMessages();
        // Yields nullptr when nothing is modal or when the modal component is a chooser or a menu.
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    static juce::String messageOf (const juce::AlertWindow& alert)
    {
        // Takes the text after the first "<name>. " in the description, e.g. "Save Kit. Please
        // type a name for your kit." gives "Please type a name for your kit."; without that prefix
        // the result is empty.
        return alert.getDescription().fromFirstOccurrenceOf (alert.getName() + ". ", false, false);
    }

    // "<text>=<result>" and the shortcut keys of each button.
    static std::vector<std::string> buttonsOf (juce::AlertWindow& alert)
    {
        // Each entry looks like "Save=1 Return": the number is the button's command ID, and the
        // keys follow it in that order. Entries follow the alert's child order.
        std::vector<std::string> buttons;
        for (auto* child : alert.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                buttons.push_back ((button->getButtonText() + "=" + juce::String (button->getCommandID())
                                    + (button->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)) ? " Return" : "")
                                    + (button->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)) ? " Escape" : ""))
                                       .toStdString());
        return buttons;
    }

    // Clicks a button of a dialog and runs the message loop until the dialog is gone.
    static void answer (juce::Component* dialog, const juce::String& buttonText)
    {
        // A failed assertion here returns only from this helper, and the calling test goes on.
        ASSERT_NE (dialog, nullptr);
        // The SafePointer turns null once the dialog is deleted, which is how the wait below sees
        // it close.
        juce::Component::SafePointer<juce::Component> open (dialog);
        // Alerts click by button text themselves; other dialogs, such as a chooser, have their
        // button searched for among all their descendants.
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (dialog))
            alert->triggerButtonClick (buttonText);
        else
            findButton (*dialog, buttonText)->triggerClick();
        // Fails the test if the dialog is still open when the pump gives up.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return open == nullptr; }));
        // Lets whatever the closed dialog's answer posted run now, such as the next dialog it
        // opens.
        dispatchPendingMessages();
    }

    static juce::TextButton* findButton (juce::Component& parent, const juce::String& text)
    {
        for (auto* child : parent.getChildren())
        {
            // Depth first: a child is checked before its own children, and the first match in
            // child order wins.
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
                return button;
            if (auto* found = findButton (*child, text))
                return found;
        }
        return nullptr;
    }

    static juce::FileBrowserComponent* findBrowser (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            // Same depth-first search as findButton, stopping at the first browser found.
            if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (child))
                return browser;
            if (auto* found = findBrowser (*child))
                return found;
        }
        return nullptr;
    }

    // The file chooser dialog that is open now.
    static juce::FileChooserDialogBox* openChooser()
    {
        dispatchPendingMessages();
        // Null when the modal component is an alert, a menu or nothing.
        return dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
    }

    // Chooses a file in the open chooser dialog, as typed into its file name box.
    static void choose (const juce::File& folder, const juce::String& fileName, const juce::String& buttonText)
    {
        auto* chooser = openChooser();
        ASSERT_NE (chooser, nullptr);
        auto* browser = findBrowser (*chooser);
        ASSERT_NE (browser, nullptr);
        // Moving the browser to the folder first makes the typed file name resolve inside that
        // folder.
        browser->setRoot (folder);
        browser->setFileName (fileName);
        // The chooser reports the folder plus typed name, exactly as if the user had typed it and
        // pressed the button.
        answer (chooser, buttonText);
    }

    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        // A missing file leaves the block empty, so comparing a deleted file's bytes does not
        // throw.
        file.loadFileAsData (bytes);
        return bytes;
    }

    juce::File tempFolder() const
    {
        // A folder in the test home outside the kits folder; creating it again on each call leaves
        // an existing one as it is.
        auto folder = currentTestHome().getChildFile ("elsewhere");
        folder.createDirectory();
        return folder;
    }

    // Owns the processor and the editor; tests reset the editor to close its window.
    EditorFixture fixture;
};

TEST_F (EditorWindowKitDialogs, SaveKitProposesTheKitAsMineAndAsksBeforeReplacingAFile)
{
    // The first save proposes the current factory kit's name with " (mine)" and the default pack
    // "My Kits".
    editor().saveKitButton.onClick();
    auto* dialog = openAlert();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Save Kit");
    EXPECT_EQ (dialog->getAlertType(), juce::MessageBoxIconType::NoIcon);
    EXPECT_EQ (messageOf (*dialog), "Give your kit a name and choose a pack.\n"
                                    "A pack is a folder of kits that you can export and share (.v52pack).");
    EXPECT_EQ (dialog->getTextEditorContents ("name"), "NEON 808 (mine)");
    EXPECT_EQ (dialog->getTextEditorContents ("pack"), "My Kits");
    EXPECT_EQ (buttonsOf (*dialog), (std::vector<std::string> { "Save=1 Return", "Cancel=0 Escape" }));
    answer (dialog, "Save");

    const auto kitFile = KitLibrary::getUserDataFolder().getChildFile ("Kits/My Kits/NEON 808 (mine).v52kit");
    ASSERT_TRUE (kitFile.existsAsFile());
    // Index 12 is the first entry after the factory kits, so the new kit is now the selected one.
    EXPECT_EQ (processor().currentKitIndex, 12);
    EXPECT_EQ (processor().currentKitName, "NEON 808 (mine)");
    EXPECT_EQ (editor().kitBox.getItemText (12), "NEON 808 (mine)");

    // Saving again proposes the same kit and pack, and asks before it replaces the file.
    processor().setParameterValue ("REV_SIZE", 0.2f);
    const auto savedBytes = bytesOf (kitFile);
    // Cancel runs first and must leave the file alone; Replace then rewrites it.
    for (const auto* replyToReplace : { "Cancel", "Replace" })
    {
        SCOPED_TRACE (replyToReplace);
        editor().saveKitClicked();
        dialog = openAlert();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getTextEditorContents ("name"), "NEON 808 (mine)");
        EXPECT_EQ (dialog->getTextEditorContents ("pack"), "My Kits");
        // Once a user pack exists, the message lists the packs after a blank line.
        EXPECT_TRUE (messageOf (*dialog).endsWith ("(.v52pack).\n\nYour packs: My Kits"));
        answer (dialog, "Save");

        auto* question = openAlert();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->getName(), "Replace Kit?");
        EXPECT_EQ (question->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
        EXPECT_EQ (messageOf (*question), "\"NEON 808 (mine)\" already exists in the pack \"My Kits\". Replace it?");
        EXPECT_EQ (buttonsOf (*question), (std::vector<std::string> { "Replace=1 Return", "Cancel=0 Escape" }));
        answer (question, replyToReplace);
    }
    EXPECT_NE (bytesOf (kitFile), savedBytes);
    EXPECT_EQ (processor().currentKitIndex, 12);
    // Replacing rewrites the same file and adds no second user kit.
    EXPECT_EQ (processor().kitLibrary.userKits.size(), 1u);
}

TEST_F (EditorWindowKitDialogs, SavingAKitNamedInLatin1AsProposedAsksAndReplacesItsOwnFile)
{
    // A kit unpacked from an archive made on a Latin-1 system: Bässe/Crème, as bytes that are not UTF-8.
    const auto seed = saveUserKit (processor(), "seed", "seed");
    // The paths are built as std::string so their bytes reach the file system without conversion;
    // JUCE would encode a juce::String as UTF-8.
    const auto pack = KitLibrary::getKitsFolder().getFullPathName().toStdString() + "/B\xe4sse";
    const auto kitPath = pack + "/Cr\xe8me.v52kit";
    // The seed kit was saved into pack "seed", so its parent directory is the pack folder that
    // gets renamed.
    ASSERT_EQ (std::rename (seed.getParentDirectory().getFullPathName().toRawUTF8(), pack.c_str()), 0);
    ASSERT_EQ (std::rename ((pack + "/seed.v52kit").c_str(), kitPath.c_str()), 0);
    // The library and the editor's lists only see the renamed file after a rescan and a refresh.
    processor().kitLibrary.rescanKits();
    editor().refreshKitLists();
    ASSERT_TRUE (processor().loadKit (12));
    processor().setParameterValue ("REV_SIZE", 0.2f);
    const auto savedBytes = bytesOf (processor().kitLibrary.userKits[0].file);

    editor().saveKitClicked();
    auto* dialog = openAlert();
    ASSERT_NE (dialog, nullptr);
    // The dialog shows the names as proper text even though the bytes on disk are not UTF-8.
    EXPECT_EQ (dialog->getTextEditorContents ("name"), juce::String::fromUTF8 ("Cr\xc3\xa8me"));
    EXPECT_EQ (dialog->getTextEditorContents ("pack"), juce::String::fromUTF8 ("B\xc3\xa4sse"));
    answer (dialog, "Save");
    auto* question = openAlert();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getName(), "Replace Kit?");
    answer (question, "Replace");

    ASSERT_EQ (processor().kitLibrary.userKits.size(), 1u);
    // The replaced file is the original Latin-1 path, not a new UTF-8-named file next to it.
    EXPECT_EQ (processor().kitLibrary.userKits[0].file.getFullPathName().toStdString(), kitPath);
    EXPECT_NE (bytesOf (processor().kitLibrary.userKits[0].file), savedBytes);
    EXPECT_EQ (processor().currentKitIndex, 12);
}

TEST_F (EditorWindowKitDialogs, CancellingTheReplaceQuestionLeavesTheFileAsItWas)
{
    const auto kitFile = saveUserKit (processor(), "Kit");
    editor().refreshKitLists();
    ASSERT_TRUE (processor().loadKit (12));
    processor().setParameterValue ("REV_SIZE", 0.2f);
    const auto savedBytes = bytesOf (kitFile);

    editor().saveKitClicked();
    // The first answer saves under the proposed name; the second cancels the "Replace Kit?"
    // question that follows.
    answer (openAlert(), "Save");
    answer (openAlert(), "Cancel");

    // Unchanged bytes show that cancelling wrote nothing, even though the parameter was changed.
    EXPECT_EQ (bytesOf (kitFile), savedBytes);
    EXPECT_EQ (processor().currentKitIndex, 12);
    EXPECT_EQ (processor().currentKitName, "Kit");
}

TEST_F (EditorWindowKitDialogs, SaveKitAsksForANameAndSavesABlankPackIntoMyKits)
{
    // A dice kit is no listed kit, so the proposed name falls back to "My Kit".
    processor().diceKit();
    editor().saveKitClicked();
    auto* dialog = openAlert();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getTextEditorContents ("name"), "My Kit");
    dialog->getTextEditor ("name")->setText ("   ");
    // A name made only of spaces counts as empty: the user is told, and nothing is written.
    answer (dialog, "Save");

    auto* message = openAlert();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->getName(), "Save Kit");
    EXPECT_EQ (message->getAlertType(), juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (messageOf (*message), "Please type a name for your kit.");
    EXPECT_EQ (buttonsOf (*message), (std::vector<std::string> { "OK=1 Return Escape" }));
    answer (message, "OK");
    // Not even the kits folder is created by the rejected save.
    EXPECT_FALSE (KitLibrary::getKitsFolder().exists());
    EXPECT_EQ (processor().currentKitName, "(dice kit)");

    editor().saveKitClicked();
    dialog = openAlert();
    ASSERT_NE (dialog, nullptr);
    // Leading and trailing spaces are trimmed from the name, and a blank pack falls back to "My
    // Kits".
    dialog->getTextEditor ("name")->setText ("  Night Drive ");
    dialog->getTextEditor ("pack")->setText ("   ");
    answer (dialog, "Save");
    EXPECT_TRUE (KitLibrary::getKitsFolder().getChildFile ("My Kits/Night Drive.v52kit").existsAsFile());
    EXPECT_EQ (processor().currentKitName, "Night Drive");
}

TEST_F (EditorWindowKitDialogs, SaveKitProposesTheCurrentUserKitsPackFromThenOn)
{
    // Saving into pack "Drums" makes it the pack proposed from then on.
    saveUserKit (processor(), "Groove", "Drums");
    editor().refreshKitLists();
    ASSERT_TRUE (processor().loadKit (12));

    editor().saveKitClicked();
    auto* dialog = openAlert();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getTextEditorContents ("name"), "Groove");
    EXPECT_EQ (dialog->getTextEditorContents ("pack"), "Drums");
    answer (dialog, "Cancel");

    ASSERT_TRUE (processor().loadKit (1));
    editor().saveKitClicked();
    dialog = openAlert();
    ASSERT_NE (dialog, nullptr);
    // A factory kit proposes its own name with " (mine)", but keeps the last pack used.
    EXPECT_EQ (dialog->getTextEditorContents ("name"), "LINN DRIVE (mine)");
    EXPECT_EQ (dialog->getTextEditorContents ("pack"), "Drums");
    answer (dialog, "Cancel");
    // Both dialogs were cancelled, so only the seed kit exists.
    EXPECT_EQ (processor().kitLibrary.userKits.size(), 1u);
}

TEST_F (EditorWindowKitDialogs, DeleteCurrentKitAsksThenMovesTheKitToTheTrash)
{
    const auto kitFile = saveUserKit (processor(), "Groove");
    editor().refreshKitLists();
    ASSERT_TRUE (processor().loadKit (12));

    // Cancel runs first and must keep the kit; Delete then removes it.
    for (const auto* reply : { "Cancel", "Delete" })
    {
        SCOPED_TRACE (reply);
        editor().kitMenuItemChosen (KitMenuItem::deleteCurrentKit, {});
        auto* question = openAlert();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->getName(), "Delete Kit?");
        EXPECT_EQ (question->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
        EXPECT_EQ (messageOf (*question), "Move \"Groove\" to the recycle bin?");
        EXPECT_EQ (buttonsOf (*question), (std::vector<std::string> { "Delete=1 Return", "Cancel=0 Escape" }));
        answer (question, reply);
        if (juce::String (reply) == "Cancel")
        {
            EXPECT_TRUE (kitFile.existsAsFile());
            EXPECT_EQ (processor().currentKitIndex, 12);
        }
    }

    EXPECT_FALSE (kitFile.exists());
    // The trashed kit follows the freedesktop trash layout: the file in files/ and its record in
    // info/.
    EXPECT_TRUE (getHomeTrashFolder().getChildFile ("files/Groove.v52kit").existsAsFile());
    EXPECT_TRUE (getHomeTrashFolder().getChildFile ("info/Groove.v52kit.trashinfo").existsAsFile());
    // A deleted current kit leaves no kit selected, and the name shows "(deleted)".
    EXPECT_EQ (processor().currentKitIndex, -1);
    EXPECT_EQ (processor().currentKitName, "(deleted)");
    // A successful delete shows no message afterwards.
    EXPECT_EQ (openAlert(), nullptr);
}

TEST_F (EditorWindowKitDialogs, AKitThatCannotGoToTheTrashStaysCurrentAndTheUserIsTold)
{
    const auto kitFile = saveUserKit (processor(), "Groove");
    editor().refreshKitLists();
    ASSERT_TRUE (processor().loadKit (12));
    ASSERT_TRUE (getHomeTrashFolder().getParentDirectory().createDirectory().wasOk());
    // A plain file where the trash folder should be makes the move fail.
    ASSERT_TRUE (getHomeTrashFolder().replaceWithText ("a file where the trash should be"));

    editor().kitMenuItemChosen (KitMenuItem::deleteCurrentKit, {});
    answer (openAlert(), "Delete");

    auto* message = openAlert();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->getName(), "Delete Kit");
    EXPECT_EQ (message->getAlertType(), juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (messageOf (*message), "The kit could not be moved to the recycle bin.");
    answer (message, "OK");

    EXPECT_TRUE (kitFile.existsAsFile());
    EXPECT_EQ (processor().currentKitIndex, 12);
    EXPECT_EQ (processor().currentKitName, "Groove");
    // On failure the kit keeps its file, its place in the list and its current status.
    EXPECT_EQ (editor().kitBox.getItemText (12), "Groove");
}

TEST_F (EditorWindowKitDialogs, ImportChoosesAFileAndReportsWhatTheLibraryWrote)
{
    for (const auto* name : { "a", "b", "c" })
        saveUserKit (processor(), name, "Shared");
    const auto packFile = tempFolder().getChildFile ("shared.v52pack");
    // Exports three kits into a pack, then removes the kits folder so the import must restore all
    // of them.
    ASSERT_EQ (processor().kitLibrary.exportPack ("Shared", packFile), packFile);
    ASSERT_TRUE (KitLibrary::getKitsFolder().deleteRecursively());
    editor().refreshKitLists();

    editor().kitMenuItemChosen (KitMenuItem::import, {});
    auto* chooser = openChooser();
    ASSERT_NE (chooser, nullptr);
    EXPECT_EQ (chooser->getName(), "Import a kit, a sound or a pack");
    // The chooser starts in the user's Documents folder.
    EXPECT_EQ (findBrowser (*chooser)->getRoot(), juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
    choose (tempFolder(), "shared.v52pack", "Open");

    auto* message = openAlert();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->getName(), "Import");
    EXPECT_EQ (messageOf (*message), "3 items imported.");
    answer (message, "OK");
    // 15 entries are the 12 kits before index 12 plus the three imported kits.
    EXPECT_EQ (editor().kitBox.getNumItems(), 15);
    // Importing does not change which kit is current.
    EXPECT_EQ (processor().currentKitIndex, 0);

    // A cancelled chooser says nothing.
    editor().kitMenuItemChosen (KitMenuItem::import, {});
    answer (openChooser(), "Cancel");
    EXPECT_EQ (openAlert(), nullptr);
}

TEST_F (EditorWindowKitDialogs, ImportSaysWhatItFoundInTheChosenFile)
{
    const auto folder = tempFolder();
    saveUserKit (processor(), "one");
    // saveSound stores slot 3's sound as "Boom", and the path it returns is imported below.
    const auto soundFile = juce::File (processor().kitLibrary.saveSound (3, "Boom"));
    const auto foreignFile = folder.getChildFile ("foreign.v52kit");
    // Valid XML with an unknown root element must be reported as containing nothing importable.
    ASSERT_TRUE (foreignFile.replaceWithText ("<?xml version=\"1.0\"?>\n<SOMETHING_ELSE/>\n"));

    struct Case
    {
        juce::File file;
        const char* message;
    };
    const Case cases[] {
        { KitLibrary::getKitFile ("My Kits", "one"), "1 item imported." },
        { soundFile, "1 item imported." },
        { foreignFile, "No VANTREL 52 kit, sound or pack was found in this file." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        editor().importFileChosen (c.file);
        auto* message = openAlert();
        ASSERT_NE (message, nullptr);
        EXPECT_EQ (message->getName(), "Import");
        EXPECT_EQ (messageOf (*message), c.message);
        answer (message, "OK");
    }
    // The kit list is checked only at the end, after all three imports.
    EXPECT_EQ (editor().kitBox.getNumItems(), 14) << "the imported kit is listed";

    // A folder or a missing file is no choice.
    editor().importFileChosen (folder);
    editor().importFileChosen (folder.getChildFile ("missing.v52pack"));
    EXPECT_EQ (openAlert(), nullptr);
}

TEST_F (EditorWindowKitDialogs, ExportWritesThePackWhereTheUserChoseAndNamesAChangedFileName)
{
    saveUserKit (processor(), "a");
    editor().refreshKitLists();

    editor().kitMenuItemChosen (KitMenuItem::firstExportPack, { "My Kits" });
    auto* chooser = openChooser();
    ASSERT_NE (chooser, nullptr);
    EXPECT_EQ (chooser->getName(), "Export the pack \"My Kits\"");
    // The default file is the pack name plus ".v52pack" inside Documents.
    EXPECT_EQ (findBrowser (*chooser)->getSelectedFile (0),
               juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("My Kits.v52pack"));
    // The ".zip" name is changed to ".v52pack", and the message says so.
    choose (tempFolder(), "backup.zip", "Save");

    auto* message = openAlert();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->getName(), "Export Pack");
    EXPECT_EQ (messageOf (*message), "The pack \"My Kits\" was exported. It was saved as \"backup.v52pack\".");
    answer (message, "OK");
    EXPECT_TRUE (tempFolder().getChildFile ("backup.v52pack").existsAsFile());

    // A pack name the library does not have makes the export fail and show the error message.
    editor().exportFileChosen (tempFolder().getChildFile ("none.v52pack"), "No Such Pack");
    message = openAlert();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (messageOf (*message), "The pack could not be exported.");
    answer (message, "OK");

    editor().kitMenuItemChosen (KitMenuItem::firstExportPack, { "My Kits" });
    // A cancelled save chooser exports nothing and says nothing.
    answer (openChooser(), "Cancel");
    EXPECT_EQ (openAlert(), nullptr);
}

TEST_F (EditorWindowKitDialogs, TheMenuOpensOnMENUAndRunsTheChosenItem)
{
    editor().menuButton.onClick();
    auto* menu = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (menu, nullptr);
    // The popup menu is a modal child of the editor, not a separate window.
    EXPECT_EQ (menu->getParentComponent(), &editor());

    // Down then Return picks the first item, Save Kit.
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The chosen item runs after the menu closes through the message loop, so the test waits for
    // the dialog to appear.
    EXPECT_TRUE (pumpMessagesUntil ([] { return openAlert() != nullptr; }));
    auto* dialog = openAlert();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Save Kit");
    answer (dialog, "Cancel");
}

TEST_F (EditorWindowKitDialogs, ClosingTheWindowClosesItsDialogsAndNothingTheyHeldRuns)
{
    const auto kitFile = saveUserKit (processor(), "Groove");
    editor().refreshKitLists();
    ASSERT_TRUE (processor().loadKit (12));

    // The delete question, the Save Kit dialog and a chooser, each left open when the window closes.
    const std::function<void (VantrelAudioProcessorEditor&)> openers[] {
        [] (auto& e) { e.kitMenuItemChosen (KitMenuItem::deleteCurrentKit, {}); },
        [] (auto& e) { e.saveKitClicked(); },
        [] (auto& e) { e.kitMenuItemChosen (KitMenuItem::import, {}); },
    };
    for (const auto& open : openers)
    {
        // A fresh editor for each case; reset destroys the one closed before it.
        auto* window = dynamic_cast<VantrelAudioProcessorEditor*> (processor().createEditor());
        fixture.editor.reset (window);
        // A new editor starts with native choosers again, so this is set once more.
        editor().useNativeFileChoosers = false;
        open (editor());
        ASSERT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);

        fixture.editor.reset();
        dispatchPendingMessages();
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        // No window of any kind is left on the desktop.
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
    }

    // None of the destroyed dialogs' actions ran: the kit was neither deleted nor saved again.
    EXPECT_TRUE (kitFile.existsAsFile());
    EXPECT_EQ (processor().kitLibrary.userKits.size(), 1u);
    EXPECT_EQ (processor().currentKitName, "Groove");
}

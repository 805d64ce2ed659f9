/*
 * Drives the editor's real dialogs and JUCE's own file choosers on a display. Each test opens a
 * dialog through a button or an editor method and finds it as the single modal component. It
 * answers by button caption or by typing into the browser, then pumps messages until the dialog
 * closes before checking processor state and files. The WindowEditor fixture turns native choosers
 * off so the choosers are JUCE components the helpers can reach. The last tests destroy the editor
 * while a dialog, chooser or menu is open and check that it closes without acting.
 */
#include "ComponentTestSupport.h"
#include "EditorTestSupport.h"
#include "EditorWindowFixture.h"
#include "editor/SoundMenu.h"
#include "kits/KitLibrary.h"
#include "support/ParameterAccess.h"
#include "support/TestHome.h"

// The sound dialogs, the sound and sample file choosers (JUCE's own, whatever dialog programs the
// machine has) and their messages: these need an X display (suite EditorWindow, run under xvfb-run).

namespace
{
const juce::String notASound = "This file is not a VANTREL 52 sound.";

// Counts every open modal component, whether alert, chooser or menu.
int numModals()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents();
}

juce::AlertWindow* openDialog()
{
    auto& modals = *juce::ModalComponentManager::getInstance();
    // Returns the alert only when exactly one modal component is open. Two stacked dialogs, or a
    // chooser, give nullptr, and the caller's assertion then fails.
    return modals.getNumModalComponents() == 1 ? dynamic_cast<juce::AlertWindow*> (modals.getModalComponent (0)) : nullptr;
}

void answer (const juce::String& button)
{
    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr) << "no dialog to answer with " << button;
    // The SafePointer turns null once the alert is deleted, which is how the wait below knows the
    // answer has been handled.
    juce::Component::SafePointer<juce::AlertWindow> answered (dialog);
    dialog->triggerButtonClick (button);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return answered == nullptr; }));
    // Runs messages posted while answering, such as the opening of a follow-up dialog like the
    // replace question.
    dispatchPendingMessages();
}

void expectDialog (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon)
{
    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr) << "expected \"" << title << "\": " << message;
    EXPECT_EQ (dialog->getName(), title);
    // The alert's description is expected to be the title, a full stop and a space, then the
    // message.
    EXPECT_EQ (dialog->getDescription(), title + ". " + message);
    EXPECT_EQ (dialog->getAlertType(), icon);
}

void expectMessage (const juce::String& title, const juce::String& message)
{
    expectDialog (title, message, juce::MessageBoxIconType::InfoIcon);
    // Information messages are closed with OK, so a test can check several in a row.
    answer ("OK");
}

template <typename ComponentType>
ComponentType* findChild (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<ComponentType*> (child))
            return found;
        if (auto* found = findChild<ComponentType> (*child))
            return found;
    }
    return nullptr;
}

// Clicks the first text button of that caption inside the component.
bool pressButton (juce::Component& parent, const juce::String& caption)
{
    for (auto* child : parent.getChildren())
    {
        // Matches the caption exactly and stops at the first match, searching depth-first like
        // findChild.
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == caption)
        {
            button->triggerClick();
            return true;
        }
        if (pressButton (*child, caption))
            return true;
    }
    return false;
}

juce::FileChooserDialogBox* openChooser()
{
    // Only JUCE's own dialog box is a component here, so this returns nullptr when nothing or
    // something else is modal.
    return dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
}

// Picks the file in JUCE's open dialog, as a user types its name and presses Open.
void chooseInDialog (const juce::File& file)
{
    auto* chooser = openChooser();
    ASSERT_NE (chooser, nullptr);
    auto* browser = findChild<juce::FileBrowserComponent> (*chooser);
    ASSERT_NE (browser, nullptr);
    // Moves the browser to the file's folder and types its name, as a user would, before pressing
    // Open.
    browser->setRoot (file.getParentDirectory());
    browser->setFileName (file.getFileName());
    ASSERT_TRUE (pressButton (*chooser, "Open"));
    // The chooser closes through the message loop; waiting for it and then dispatching lets the
    // editor's result callback run.
    EXPECT_TRUE (pumpMessagesUntil ([] { return openChooser() == nullptr; }));
    dispatchPendingMessages();
}

void click (juce::Button& button)
{
    button.triggerClick();
    dispatchPendingMessages();
}

struct WindowEditor : EditorFixture
{
    // Native choosers would not be components the helpers could find, so every test here uses
    // JUCE's own.
    WindowEditor() { editor->useNativeFileChoosers = false; }
};

juce::File writeText (const juce::String& fileName, const juce::String& text)
{
    // Replaces any earlier content of a file of that name in the test home.
    auto file = currentTestHome().getChildFile (fileName);
    file.replaceWithText (text);
    return file;
}
} // namespace

TEST_F (EditorWindow, SaveSoundProposesANameWritesTheFileAndAsksBeforeReplacing)
{
    WindowEditor fixture;
    auto& processor = *fixture.processor;
    auto& strip = *fixture.editor->strips[closedHat];
    // The proposed name "My cl hat" decides the file name, plus the .v52sound extension.
    const auto file = KitLibrary::getSoundsFolder (closedHat).getChildFile ("My cl hat.v52sound");

    click (strip.saveSoundButton);
    expectDialog ("Save CL HAT Sound", "This sound can then be loaded into the CL HAT of any kit (button LOAD).",
                  juce::MessageBoxIconType::NoIcon);
    EXPECT_EQ (openDialog()->getTextEditorContents ("name"), "My cl hat");
    answer ("Save");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (processor.currentKitName, "NEON 808") << "saving a sound leaves the kit as it was";
    const auto saved = file.loadFileAsString();

    // Changing the tune makes a replaced file differ from the first save.
    setPlain (processor, "CHAT_TUNE", 7.0f);
    click (strip.saveSoundButton);
    answer ("Save");
    // Saving under an existing name asks first; Cancel must leave the file's content unchanged.
    expectDialog ("Replace Sound?", "\"My cl hat\" already exists. Replace it?", juce::MessageBoxIconType::QuestionIcon);
    answer ("Cancel");
    EXPECT_EQ (file.loadFileAsString(), saved);

    click (strip.saveSoundButton);
    // Leading and trailing spaces are trimmed, so this name hits the existing file and reaches the
    // replace question.
    openDialog()->getTextEditor ("name")->setText ("  My cl hat  ");
    answer ("Save");
    answer ("Replace");
    EXPECT_NE (file.loadFileAsString(), saved);

    click (strip.saveSoundButton);
    // A name of only spaces saves nothing and shows no message; the folder still holds just the
    // one file.
    openDialog()->getTextEditor ("name")->setText ("   ");
    answer ("Save");
    EXPECT_EQ (numModals(), 0) << "a blank name ends without a message";
    EXPECT_EQ (KitLibrary::getSoundsFolder (closedHat).getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (EditorWindow, ASoundThatCannotBeWrittenIsReported)
{
    WindowEditor fixture;
    ASSERT_TRUE (KitLibrary::getSoundsFolder (kick).getParentDirectory().createDirectory());
    // A plain file where the kick's sounds folder should be makes the write fail, which must be
    // reported.
    ASSERT_TRUE (KitLibrary::getSoundsFolder (kick).replaceWithText ("a file where the folder should be"));
    fixture.editor->saveSoundDialogFinished (kick, "Boom");
    expectMessage ("Save Sound", "The sound could not be saved.");
}

TEST_F (EditorWindow, ASoundOfAnotherDrumLoadsFromAFileWithAWarning)
{
    WindowEditor fixture;
    auto& processor = *fixture.processor;
    setPlain (processor, "SNARE_TUNE", 4.0f);
    const juce::File snareSound (processor.kitLibrary.saveSound (snare, "Crack"));
    ASSERT_TRUE (snareSound.existsAsFile());

    // loadFromFile(0) is the file item of an empty menu. The file picked holds a snare sound,
    // which is loaded into the kick with a warning.
    fixture.editor->soundMenuItemChosen (SoundMenuItem::loadFromFile (0), kick, {});
    ASSERT_NE (openChooser(), nullptr);
    EXPECT_EQ (openChooser()->getName(), "Load a sound");
    chooseInDialog (snareSound);

    EXPECT_NEAR (plainValue (processor, "KICK_TUNE"), 4.0f, 1.0e-4);
    EXPECT_EQ (processor.currentKitIndex, -1);
    EXPECT_EQ (processor.currentKitName, "(edited)");
    expectMessage ("Load Sound", "This sound was made for the SNARE. It was loaded anyway: it may sound different here.");
}

TEST_F (EditorWindow, AFileThatIsNoSoundIsRefusedAndChangesNothing)
{
    WindowEditor fixture;
    auto& processor = *fixture.processor;
    const auto soundOf = [] (const juce::String& instrument)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANTREL52_SOUND " + instrument
               + " name=\"x\"><PARAM id=\"TUNE\" value=\"9\"/></VANTREL52_SOUND>";
    };
    // 100000 nested <a> tags, 300000 bytes, make a very deeply nested document.
    const auto deep = juce::String::repeatedString ("<a>", 100000);

    auto oversized = currentTestHome().getChildFile ("huge.v52sound");
    {
        juce::FileOutputStream out (oversized);
        out.write (soundOf ("instrument=\"0\"").toRawUTF8(), soundOf ("instrument=\"0\"").getNumBytesAsUTF8());
        // Seeking past 65 MiB and writing one byte makes the file that large while only its start
        // holds the sound.
        out.setPosition (65 * 1024 * 1024);
        out.writeByte (' ');
    }

    // Each must be refused: instruments 11 and -1, a missing instrument, a kit file, text that is
    // not XML, the nested document and the oversized file.
    const juce::File refused[] {
        writeText ("eleven.v52sound", soundOf ("instrument=\"11\"")),
        writeText ("negative.v52sound", soundOf ("instrument=\"-1\"")),
        writeText ("missing.v52sound", soundOf ("")),
        writeText ("kit.v52sound", "<VANTREL52_KIT name=\"k\" instrument=\"0\"><PARAM id=\"KICK_TUNE\" value=\"9\"/></VANTREL52_KIT>"),
        writeText ("garbage.v52sound", "not xml at all"),
        writeText ("deep.v52sound", "<VANTREL52_SOUND instrument=\"0\">" + deep),
        oversized,
    };

    // allValues takes a snapshot of every parameter, so even a partial load of any refused file
    // would show.
    const auto before = allValues (processor);
    for (const auto& file : refused)
    {
        SCOPED_TRACE (file.getFileName());
        fixture.editor->soundFileChosen (file, kick);
        EXPECT_EQ (allValues (processor), before);
        EXPECT_EQ (processor.currentKitName, "NEON 808");
        expectMessage ("Load Sound", notASound);
    }
}

TEST_F (EditorWindow, ASavedSoundThatVanishedChangesNothingAndSaysSo)
{
    WindowEditor fixture;
    auto& processor = *fixture.processor;
    ASSERT_TRUE (processor.kitLibrary.saveSound (rim, "Tick").isNotEmpty());
    const auto sounds = processor.kitLibrary.listSounds (rim);
    ASSERT_EQ (sounds.size(), 1u);
    // Deleting the file after listing leaves a menu entry that points at nothing.
    ASSERT_TRUE (sounds[0].file.deleteFile());

    const auto before = allValues (processor);
    fixture.editor->soundMenuItemChosen (1, rim, sounds);
    EXPECT_EQ (allValues (processor), before);
    // The vanished file must not mark the kit edited: the index and name stay those of the loaded
    // kit.
    EXPECT_EQ (processor.currentKitIndex, 0);
    EXPECT_EQ (processor.currentKitName, "NEON 808");
    expectMessage ("Load Sound", notASound);
}

TEST_F (EditorWindow, LoadSampleGoesToTheDrumSelectedWhenPressedAndReportsTheLoader)
{
    WindowEditor fixture;
    auto& processor = *fixture.processor;
    auto& editor = *fixture.editor;
    // The clap is selected when LOAD is pressed. Clicking the kick strip while the chooser is open
    // must not redirect the file chosen afterwards.
    processor.selectedDrum = clap;

    click (editor.loadSampleButton);
    ASSERT_NE (openChooser(), nullptr);
    EXPECT_EQ (openChooser()->getName(), "Choose a sample for the CLAP");
    editor.strips[kick]->mouseDown (mouseEventAt (*editor.strips[kick], 20, 5));
    chooseInDialog (writeSineWav ("two seconds.wav", 2.0));
    ASSERT_NE (processor.getDrumSample (clap), nullptr);
    EXPECT_EQ (processor.getDrumSample (kick), nullptr);
    EXPECT_EQ (plainValue (processor, "CLAP_SMODE"), 1.0f);
    // A two-second file needs no notice, so no dialog follows.
    EXPECT_EQ (numModals(), 0) << "a file within 3 seconds loads silently";

    // The kick is selected now, so this and the next loads go to the kick.
    click (editor.loadSampleButton);
    chooseInDialog (writeSineWav ("five seconds.wav", 5.0));
    // The five-second file is cut to 3 s: 132300 frames is 3 s at 44100 Hz.
    EXPECT_EQ (processor.getDrumSample (kick)->samples.size(), 132300u);
    expectMessage ("Sample", "The file is longer than 3 seconds: only the first 3 seconds are used.");

    const auto kept = processor.getDrumSample (kick);
    click (editor.loadSampleButton);
    // A WAV whose header claims gigabytes is refused, and the kick keeps its previous sample.
    chooseInDialog (writeWavClaimingGigabytes ("crafted.wav"));
    EXPECT_EQ (processor.getDrumSample (kick), kept);
    expectMessage ("Sample", "This file could not be read. Use a WAV, AIFF or FLAC file.");

    // Cancelling the chooser must not count as a sample change.
    const auto changes = processor.sampleChangeCount.load();
    click (editor.loadSampleButton);
    ASSERT_NE (openChooser(), nullptr);
    pressButton (*openChooser(), "Cancel");
    EXPECT_TRUE (pumpMessagesUntil ([] { return numModals() == 0; }));
    EXPECT_EQ (processor.sampleChangeCount.load(), changes);
}

TEST_F (EditorWindow, ChoosersOpenInTheNearestFolderThatExistsWithNoFileNameTyped)
{
    WindowEditor fixture;
    auto& editor = *fixture.editor;
    // Checks the chooser's folder, that no name is typed and nothing is selected, then cancels and
    // waits for it to close.
    auto expectOpenIn = [] (const juce::File& folder)
    {
        auto* chooser = openChooser();
        ASSERT_NE (chooser, nullptr);
        auto* browser = findChild<juce::FileBrowserComponent> (*chooser);
        auto* fileName = browser != nullptr ? findChild<juce::TextEditor> (*browser) : nullptr;
        ASSERT_NE (fileName, nullptr);
        EXPECT_EQ (browser->getRoot().getFullPathName(), folder.getFullPathName());
        EXPECT_EQ (fileName->getText(), "");
        EXPECT_EQ (browser->getNumSelectedFiles(), 0);
        pressButton (*chooser, "Cancel");
        EXPECT_TRUE (pumpMessagesUntil ([] { return numModals() == 0; }));
    };
    auto openSampleChooser = [&editor] { click (editor.loadSampleButton); };
    auto openSoundChooser = [&editor] { editor.showSoundFileChooser (kick); };
    auto openImportChooser = [&editor] { editor.showImportChooser(); };

    // A new user: no Documents folder yet, then no library in it, then a library with sounds.
    const auto home = currentTestHome();
    const auto documents = home.getChildFile ("Documents");
    const auto sounds = KitLibrary::getUserDataFolder().getChildFile ("Sounds");
    ASSERT_FALSE (documents.exists());
    // Each step lists what to create, then the folder expected for the sample and import choosers,
    // then the folder expected for the sound chooser. The sample and import choosers open in
    // Documents once it exists and in home before that. The sound chooser opens in Sounds only
    // once that folder exists.
    const std::tuple<std::function<void()>, juce::File, juce::File> steps[] {
        { [] {}, home, home },
        { [&] { documents.createDirectory(); }, documents, documents },
        { [&] { sounds.getChildFile ("KICK").createDirectory(); }, documents, sounds },
    };
    for (const auto& [prepare, sampleFolder, soundFolder] : steps)
    {
        // Steps build on each other: the Documents folder created in the second step is still
        // there in the third.
        prepare();
        SCOPED_TRACE (sampleFolder.getFullPathName() + " / " + soundFolder.getFullPathName());
        openSampleChooser();
        expectOpenIn (sampleFolder);
        openImportChooser();
        expectOpenIn (sampleFolder);
        openSoundChooser();
        expectOpenIn (soundFolder);
    }
}

TEST_F (EditorWindow, ClosingTheEditorClosesItsSoundDialogsAndChoosersWithoutActing)
{
    WindowEditor fixture;
    auto& processor = *fixture.processor;
    const auto file = KitLibrary::getSoundsFolder (tambourine).getChildFile ("My tamb.v52sound");

    // The save dialog is open when the editor is destroyed; it must close and nothing may be
    // written, even after pending messages have run.
    fixture.editor->showSaveSoundDialog (tambourine);
    ASSERT_NE (openDialog(), nullptr);
    fixture.editor.reset();
    EXPECT_EQ (numModals(), 0);
    dispatchPendingMessages();
    EXPECT_FALSE (file.existsAsFile());

    ASSERT_TRUE (processor.kitLibrary.saveSound (tambourine, "My tamb").isNotEmpty());
    const auto saved = file.loadFileAsString();
    setPlain (processor, "TAMB_TUNE", 6.0f);
    // A fresh editor reaches the replace question for an existing sound; destroying it there must
    // leave the saved file unchanged.
    fixture.editor.reset (dynamic_cast<VantrelAudioProcessorEditor*> (processor.createEditor()));
    fixture.editor->saveSoundDialogFinished (tambourine, "My tamb");
    expectDialog ("Replace Sound?", "\"My tamb\" already exists. Replace it?", juce::MessageBoxIconType::QuestionIcon);
    fixture.editor.reset();
    EXPECT_EQ (numModals(), 0);
    dispatchPendingMessages();
    EXPECT_EQ (file.loadFileAsString(), saved);

    // The sample chooser and the sound chooser must each close with the editor.
    for (const bool sampleChooser : { true, false })
    {
        fixture.editor.reset (dynamic_cast<VantrelAudioProcessorEditor*> (processor.createEditor()));
        fixture.editor->useNativeFileChoosers = false;
        if (sampleChooser)
            fixture.editor->loadSampleClicked();
        else
            fixture.editor->showSoundFileChooser (kick);
        ASSERT_NE (openChooser(), nullptr);
        fixture.editor.reset();
        EXPECT_EQ (numModals(), 0);
        dispatchPendingMessages();
    }
    // No window of the editor, its dialogs or its choosers stays on the desktop.
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
}

TEST_F (EditorWindow, LoadOpensTheDrumsSoundMenuAndRunsTheChosenItem)
{
    WindowEditor fixture;
    auto& processor = *fixture.processor;
    setPlain (processor, "MTOM_TUNE", 5.0f);
    ASSERT_TRUE (processor.kitLibrary.saveSound (midTom, "Deep").isNotEmpty());
    setPlain (processor, "MTOM_TUNE", -2.0f);

    const auto openMenuAndPick = [&] (int downs)
    {
        // Calling onClick directly opens the menu as a modal component inside the editor rather
        // than as a desktop window, which the next check confirms.
        fixture.editor->strips[midTom]->loadSoundButton.onClick();
        auto* menu = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE (menu, nullptr);
        EXPECT_EQ (menu->getParentComponent(), fixture.editor.get());
        // Headings and separators are skipped by the arrow keys, so one press lands on Deep and
        // two land on Load from file.
        for (int i = 0; i < downs; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        dispatchPendingMessages();
    };

    openMenuAndPick (1);
    EXPECT_NEAR (plainValue (processor, "MTOM_TUNE"), 5.0f, 1.0e-4);
    EXPECT_EQ (processor.currentKitName, "(edited)");

    openMenuAndPick (2);
    // Choosing the file item opens the chooser only after messages are pumped.
    EXPECT_TRUE (pumpMessagesUntil ([] { return openChooser() != nullptr; }));
    EXPECT_EQ (openChooser()->getName(), "Load a sound");
    // Destroying the editor here also closes the chooser opened from the menu.
    fixture.editor.reset();
    EXPECT_EQ (numModals(), 0);

    // A menu still open when the window closes is dismissed and runs nothing.
    fixture.editor.reset (dynamic_cast<VantrelAudioProcessorEditor*> (processor.createEditor()));
    fixture.editor->strips[midTom]->loadSoundButton.onClick();
    ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr);
    // The menu is still open when the editor is destroyed; it must be dismissed without running
    // any item.
    fixture.editor.reset();
    dispatchPendingMessages();
    EXPECT_EQ (numModals(), 0);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
}

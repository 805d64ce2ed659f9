/*
 * Runs the save, delete, import and export flows on the user kit library. Each flow opens an
 * asynchronous dialog, confirmation or chooser, and its answer reaches a Finished, Confirmed or
 * Chosen method. That method calls kitLibrary, then refreshKitLists so the kit boxes match the
 * files on disk, then tells the user the outcome. currentUserKitFile turns the current kit index
 * into its user kit file; SAVE uses it to choose a default pack and Delete to choose the file it
 * removes. After a save or a delete, these methods set currentKitIndex and currentKitName
 * themselves.
 */
#include "editor/ChooserStartFolder.h"
#include "editor/EditorDialogs.h"
#include "editor/VantrelAudioProcessorEditor.h"
#include "kits/LibraryMessages.h"
#include "kits/LibraryNames.h"

// SAVE and the kit menu's actions on the user library: the dialogs and choosers they open, the names
// and files they hand to the library, what they do to the current kit and what they tell the user.
// Every callback that may arrive after the window closed holds a SafePointer to the editor.

namespace
{
juce::File documentsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}
} // namespace

juce::File VantrelAudioProcessorEditor::currentUserKitFile() const
{
    // User kits are listed after the programs, so the user index is the kit index less the program
    // count: with 10 programs, kit 12 is user kit 2. A factory kit or -1 gives an index out of
    // range and thus an empty File.
    const int userIndex = audioProcessor.currentKitIndex - audioProcessor.getNumPrograms();
    const auto& userKits = audioProcessor.kitLibrary.userKits;
    return juce::isPositiveAndBelow (userIndex, (int) userKits.size()) ? userKits[(size_t) userIndex].file : juce::File();
}

void VantrelAudioProcessorEditor::saveKitClicked()
{
    showSaveKitDialog();
}

void VantrelAudioProcessorEditor::showSaveKitDialog()
{
    const int kit = audioProcessor.currentKitIndex;
    // A factory kit's name gets " (mine)" so the save does not offer the factory name unchanged.
    auto defaultName = audioProcessor.currentKitName + (audioProcessor.isFactoryKit (kit) ? " (mine)" : "");
    if (defaultName.startsWith ("("))   // "(dice)", "(edited)", "(deleted)" ...
        defaultName = "My Kit";

    // When a user kit is current, its own pack is offered; otherwise the last pack saved to stays.
    if (currentUserKitFile() != juce::File())
        lastPackName = audioProcessor.getKitGroup (kit);

    juce::String message ("Give your kit a name and choose a pack.\n"
                          "A pack is a folder of kits that you can export and share (.v52pack).");
    // The list of existing packs is added to the message only when there is at least one.
    if (const auto packs = audioProcessor.kitLibrary.getPackNames(); ! packs.isEmpty())
        message << "\n\nYour packs: " << packs.joinIntoString (", ");

    auto* dialog = new juce::AlertWindow ("Save Kit", message, juce::MessageBoxIconType::NoIcon, this);
    dialog->addTextEditor ("name", defaultName, "Kit name:");
    dialog->addTextEditor ("pack", lastPackName, "Pack:");
    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // Both pointers are checked in the callback: the editor may have closed, and the typed texts
    // are read from the window.
    juce::Component::SafePointer<VantrelAudioProcessorEditor> editor (this);
    juce::Component::SafePointer<juce::AlertWindow> window (dialog);
    auto finished = [editor, window] (int result)
    {
        if (result == 1 && editor != nullptr && window != nullptr)
            editor->saveKitDialogFinished (window->getTextEditorContents ("name"), window->getTextEditorContents ("pack"));
    };
    // The dialog is modal, takes keyboard focus and is deleted when dismissed; dialogs.keep then
    // ties it to the window.
    dialog->enterModalState (true, juce::ModalCallbackFunction::create (std::move (finished)), true);
    dialogs.keep (*dialog);
}

void VantrelAudioProcessorEditor::saveKitDialogFinished (const juce::String& typedName, const juce::String& typedPack)
{
    const auto name = typedName.trim();
    // Both texts are trimmed, and a blank pack falls back to defaultPackName.
    const auto pack = typedPack.trim().isEmpty() ? juce::String (defaultPackName) : typedPack.trim();

    if (name.isEmpty())
    {
        showMessage (*this, "Save Kit", "Please type a name for your kit.");
        return;
    }

    // An existing file for this pack and name asks first, and only Replace writes over it.
    if (audioProcessor.kitLibrary.fileForKit (pack, name).existsAsFile())
    {
        const auto question = quoted (name) + " already exists in the pack " + quoted (pack) + ". Replace it?";
        // The name and pack are captured by value, so a later Replace saves exactly what was
        // typed.
        askToConfirm (*this, "Replace Kit?", question, "Replace", [this, name, pack] { saveKitAction (name, pack); });
        return;
    }

    saveKitAction (name, pack);
}

void VantrelAudioProcessorEditor::saveKitAction (const juce::String& kitName, const juce::String& packName)
{
    // An empty path means the library wrote no kit.
    const auto savedPath = audioProcessor.kitLibrary.saveKit (kitName, packName);
    if (savedPath.isEmpty())
    {
        showMessage (*this, "Save Kit", withLibraryFolderNote (kitNotSavedMessage));
        return;
    }

    // This is remembered so that the next Save dialog proposes the same pack.
    lastPackName = packName;
    // The lists are rescanned before the lookup below, so the new file has a kit index.
    refreshKitLists();

    // The current kit is the file just written, never another kit of the same name: the next SAVE,
    // Replace or Delete Current Kit acts on this file.
    const int saved = audioProcessor.findKitByFile (juce::File (savedPath));
    audioProcessor.currentKitIndex = saved;
    // If the file is not in the list, the kit counts as no listed kit (-1) under toLibraryName of
    // the typed name.
    audioProcessor.currentKitName = saved >= 0 ? audioProcessor.getKitName (saved) : toLibraryName (kitName);
}

void VantrelAudioProcessorEditor::confirmDeleteCurrentKit()
{
    // The question names the kit by its file, so the answer deletes that kit whatever the list holds by then.
    const auto kitFile = currentUserKitFile();
    // Only a user kit can be deleted; with a factory kit or no current kit the menu action does
    // nothing.
    if (kitFile == juce::File())
        return;

    askToConfirm (*this, "Delete Kit?", "Move " + quoted (audioProcessor.currentKitName) + " to the recycle bin?",
                  "Delete", [this, kitFile] { kitDeleteConfirmed (kitFile); });
}

void VantrelAudioProcessorEditor::kitDeleteConfirmed (const juce::File& kitFile)
{
    auto& library = audioProcessor.kitLibrary;
    // The file is looked up again when the answer comes; if it has left the library by then,
    // nothing happens.
    const int userIndex = library.indexOfKitFile (kitFile);
    if (userIndex < 0)
        return;

    // This is checked before deleting, because the indexes shift once the kit is gone and the
    // lists are rescanned.
    const bool wasCurrent = audioProcessor.findKitByFile (kitFile) == audioProcessor.currentKitIndex;
    const bool trashed = library.deleteKit (userIndex);
    refreshKitLists();

    if (! trashed)
    {
        // The kit is still in its place and stays current.
        showMessage (*this, "Delete Kit", "The kit could not be moved to the recycle bin.");
        return;
    }

    if (wasCurrent)
    {
        // A -1 index with a name in parentheses leaves the kit box showing that name with nothing
        // selected, and the Save dialog turns such a name into "My Kit".
        audioProcessor.currentKitIndex = -1;
        audioProcessor.currentKitName = "(deleted)";
    }
}

void VantrelAudioProcessorEditor::openUserDataFolder()
{
    const auto folder = KitLibrary::getUserDataFolder();
    // The folder is created first so it can open even before anything was saved; opening is left
    // to the openFolder handler, and without one nothing opens.
    folder.createDirectory();
    if (folder.isDirectory() && openFolder)
        openFolder (folder);
}

void VantrelAudioProcessorEditor::showImportChooser()
{
    // The chooser is kept in a member so it lives while the asynchronous dialog is open, and a new
    // chooser replaces the last.
    fileChooser = std::make_unique<juce::FileChooser> ("Import a kit, a sound or a pack", chooserStartFolder (documentsFolder()),
                                                       "*.v52kit;*.v52sound;*.v52pack", useNativeFileChoosers);

    juce::Component::SafePointer<VantrelAudioProcessorEditor> editor (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [editor] (const juce::FileChooser& chooser)
                              {
                                  if (editor != nullptr)
                                      editor->importFileChosen (chooser.getResult());
                              });
}

void VantrelAudioProcessorEditor::importFileChosen (const juce::File& chosenFile)
{
    // A cancelled chooser gives an empty File. A path that is not an existing file is ignored too.
    if (chosenFile == juce::File() || ! chosenFile.existsAsFile())
        return;

    const auto result = audioProcessor.kitLibrary.importFile (chosenFile);
    // The lists are refreshed before the message, so the boxes already hold whatever the import
    // added.
    refreshKitLists();
    showMessage (*this, "Import", withLibraryFolderNote (describeImport (result)));
}

void VantrelAudioProcessorEditor::showExportChooser (const juce::String& packName)
{
    // The suggested name is the pack name made legal as a file name, with the pack extension, in
    // Documents.
    const auto startFile = documentsFolder().getChildFile (juce::File::createLegalFileName (packName) + packFileExtension);
    fileChooser = std::make_unique<juce::FileChooser> ("Export the pack " + quoted (packName), startFile, "*.v52pack",
                                                       useNativeFileChoosers);

    // The dialog itself asks before it lets the user choose a file that exists.
    juce::Component::SafePointer<VantrelAudioProcessorEditor> editor (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [editor, packName] (const juce::FileChooser& chooser)
                              {
                                  if (editor != nullptr)
                                      editor->exportFileChosen (chooser.getResult(), packName);
                              });
}

void VantrelAudioProcessorEditor::exportFileChosen (const juce::File& chosenFile, const juce::String& packName)
{
    if (chosenFile == juce::File())
        return;

    // exportPack returns the file it wrote, and describeExport words the message from the pack,
    // the chosen file and that result.
    const auto writtenFile = audioProcessor.kitLibrary.exportPack (packName, chosenFile);
    showMessage (*this, "Export Pack", describeExport (packName, chosenFile, writtenFile));
}

/*
 * Saves a drum's sound under a name the user types. showSaveSoundDialog opens a modal AlertWindow
 * and registers it with dialogs so it closes with the editor. On Save, it passes the typed name to
 * saveSoundDialogFinished, which asks before replacing an existing sound file. saveSoundAction
 * then saves and reports a failure.
 */
#include "editor/EditorDialogs.h"
#include "editor/Palette.h"
#include "editor/VantrelAudioProcessorEditor.h"
#include "kits/LibraryMessages.h"

void VantrelAudioProcessorEditor::saveSoundRequested (int drum)
{
    showSaveSoundDialog (drum);
}

void VantrelAudioProcessorEditor::showSaveSoundDialog (int drum)
{
    // Clamped before it indexes drumDisplayNames and before the lambda captures it for the save.
    drum = clampDrumIndex (drum);
    const juce::String drumName (drumDisplayNames[drum]);

    auto* dialog = new juce::AlertWindow ("Save " + drumName + " Sound",
                                          "This sound can then be loaded into the " + drumName + " of any kit (button LOAD).",
                                          juce::MessageBoxIconType::NoIcon, this);
    dialog->addTextEditor ("name", "My " + drumName.toLowerCase(), "Sound name:");
    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The dialog is read in its callback, before it is deleted; once the window is gone, or the
    // dialog was closed with it, nothing is saved.
    juce::Component::SafePointer<VantrelAudioProcessorEditor> editor (this);
    juce::Component::SafePointer<juce::AlertWindow> window (dialog);
    auto finished = [editor, window, drum] (int result)
    {
        // Cancel, Escape or a dismissal by dismissAll all give 0, so nothing is saved.
        if (result == 1 && editor != nullptr && window != nullptr)
            editor->saveSoundDialogFinished (drum, window->getTextEditorContents ("name"));
    };
    // The last true lets the window delete itself when dismissed, which is the kind of dialog
    // OwnedDialogs::keep is for.
    dialog->enterModalState (true, juce::ModalCallbackFunction::create (std::move (finished)), true);
    dialogs.keep (*dialog);
}

void VantrelAudioProcessorEditor::saveSoundDialogFinished (int drum, const juce::String& typedName)
{
    const auto name = typedName.trim();
    // A blank name, or one of spaces only, cancels without a message.
    if (name.isEmpty())
        return;

    if (audioProcessor.kitLibrary.fileForSound (drum, name).existsAsFile())
    {
        juce::Component::SafePointer<VantrelAudioProcessorEditor> editor (this);
        // The save waits for the answer; the lambda captures the name already trimmed.
        askToConfirm (*this, "Replace Sound?", "\"" + name + "\" already exists. Replace it?", "Replace",
                      [editor, drum, name]
                      {
                          if (editor != nullptr)
                              editor->saveSoundAction (drum, name);
                      });
        return;
    }
    saveSoundAction (drum, name);
}

void VantrelAudioProcessorEditor::saveSoundAction (int drum, const juce::String& soundName)
{
    // An empty result from saveSound counts as a failure.
    if (audioProcessor.kitLibrary.saveSound (drum, soundName).isEmpty())
        showMessage (*this, "Save Sound", withLibraryFolderNote (soundNotSavedMessage));
}

/*
 * Builds modal alert windows parented to the editor, entered so that they delete themselves when
 * dismissed, and hands each to the editor's dialogs list so it closes along with the editor.
 */
#include "editor/EditorDialogs.h"

#include "editor/VantrelAudioProcessorEditor.h"

void askToConfirm (VantrelAudioProcessorEditor& editor, const juce::String& title, const juce::String& message,
                   const juce::String& buttonText, std::function<void()> action)
{
    auto* dialog = new juce::AlertWindow (title, message, juce::MessageBoxIconType::QuestionIcon, &editor);
    dialog->addButton (buttonText, 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // A SafePointer turns null once the editor is deleted, so a late answer runs nothing.
    juce::Component::SafePointer<VantrelAudioProcessorEditor> owner (&editor);
    auto confirmCallback = [owner, action = std::move (action)] (int result)
    {
        // Result 1 is the confirm button or Return; Cancel and Escape give 0.
        if (result == 1 && action && owner != nullptr)
            action();
    };
    dialog->enterModalState (true, juce::ModalCallbackFunction::create (std::move (confirmCallback)), true);
    editor.dialogs.keep (*dialog);
}

void showMessage (VantrelAudioProcessorEditor& editor, const juce::String& title, const juce::String& message)
{
    auto* dialog = new juce::AlertWindow (title, message, juce::MessageBoxIconType::InfoIcon, &editor);
    dialog->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    dialog->enterModalState (true, nullptr, true);
    editor.dialogs.keep (*dialog);
}

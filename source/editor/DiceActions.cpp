#include "editor/VantrelAudioProcessorEditor.h"

// The processor names the rolled or restored kit ("(dice)", "(dice kit)", "(dice undone)"); the
// timer shows it and enables UNDO while there is a roll to undo.

void VantrelAudioProcessorEditor::rollSoundClicked()
{
    audioProcessor.diceSound (audioProcessor.selectedDrum.load());
}

void VantrelAudioProcessorEditor::rollKitClicked()
{
    audioProcessor.diceKit();
}

void VantrelAudioProcessorEditor::undoClicked()
{
    audioProcessor.undoDice();
}

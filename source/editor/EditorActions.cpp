/*
 * Wires each strip's save and load sound callbacks, passing the strip's drum index through, and
 * the sample and dice buttons to the editor's handlers.
 */
#include "editor/VantrelAudioProcessorEditor.h"

void VantrelAudioProcessorEditor::connectSoundAndSampleActions()
{
    for (auto& strip : strips)
    {
        strip->onSaveSound = [this] (int drum) { saveSoundRequested (drum); };
        strip->onLoadSound = [this] (int drum) { loadSoundRequested (drum); };
    }

    loadSampleButton.onClick = [this] { loadSampleClicked(); };
    clearSampleButton.onClick = [this] { clearSampleClicked(); };
    rollSoundButton.onClick = [this] { rollSoundClicked(); };
    rollKitButton.onClick = [this] { rollKitClicked(); };
    undoButton.onClick = [this] { undoClicked(); };
}

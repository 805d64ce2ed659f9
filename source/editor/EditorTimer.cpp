/*
 * Each timer tick refreshes the window by calling its show steps in this fixed order.
 */
#include "editor/VantrelAudioProcessorEditor.h"

void VantrelAudioProcessorEditor::timerCallback()
{
    showHits();
    showSampleModes();
    showSampleSection();
    showSelectedDrum();
    showDependentControls();
    showCurrentKit();
    showDisplays();
}
